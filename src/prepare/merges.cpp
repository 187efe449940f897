// Merging the incremental list PriceList_New into PriceNew_1 and into the chunk
// tables, and the older lists PriceLast_<n> into PriceNew_1.

#include "prepare/prepare_internal.h"

#include "text/mdu_value.h"
#include "text/part_numbers.h"

namespace morvane::prepare {

using namespace detail;

namespace {

// The 28 text columns of a list row before its prices (without PartNew, FPartNew).
QStringList textColumnsBeforePrices()
{
    // The same names in the same order as the front of ListColumns(false). A text column added
    // there needs its Null fix through this list.
    QStringList c = {QStringLiteral("Kind"), QStringLiteral("PartNO")};
    for (int k = 1; k <= 5; ++k)
        c << KindColumn(k) << AltColumn(k);
    c << QStringLiteral("EName") << QStringLiteral("TName") << ModelColumns() << QStringLiteral("Description")
      << QStringLiteral("Import");
    return c;
}

// The Null fixes of the 32 list-row columns without PartNew and FPartNew.
void nullFixListColumns(RunState& s, const QString& table)
{
    for (const QString& c : textColumnsBeforePrices())
        NullFixText(s, table, c);
    NullFixNumber(s, table, QStringLiteral("Price"));
    NullFixText(s, table, QStringLiteral("DisPrice"));
    NullFixNumber(s, table, QStringLiteral("Sale"));
    NullFixText(s, table, QStringLiteral("DisSale"));
}

// Walks the rows of a list query as it gives them, one at a time; answers how many
// it selects.
template <typename Each>
qint64 walkListRows(RunState& s, const QString& sql, bool withNewNumbers, Each&& each)
{
    // The callback gets each row as a value of its own, with done counting from 1. It may use
    // HasRow and Exec but must not open rsData, which holds the walk. A return inside it ends the
    // work on that row only.
    OpenWalk(s, s.rsData, sql);
    const qint64 total = s.rsData.eof() ? 0 : s.rsData.recordCount();
    qint64 done = 0;
    while (!s.rsData.eof()) {
        const PriceRow r = ReadListRow(s.rsData, withNewNumbers);
        each(r, ++done, total);
        s.rsData.moveNext();
    }
    s.rsData.close();
    return total;
}

QString priceTerms(const PriceRow& r)
{
    // All four terms are written, empty discount texts included, so an old discount is cleared
    // when the new row has none.
    return QStringLiteral("Price = ") + r.Price.toString() + QStringLiteral(", DisPrice = ") + sqlQuote(r.DisPrice) +
           QStringLiteral(", Sale = ") + r.Sale.toString() + QStringLiteral(", DisSale = ") + sqlQuote(r.DisSale);
}

// The same 32 columns in the same order as ListColumns(false). ListRowValues fills them by
// position, so the three must change together.
const QString kPriceNewColumns = QStringLiteral(
    "Kind, PartNO, AKind_1, AltNO_1, AKind_2, AltNO_2, AKind_3, AltNO_3, AKind_4, AltNO_4, AKind_5, AltNO_5, EName, "
    "TName, Model_1, Model_2, Model_3, Model_4, Model_5, Model_6, Model_7, Model_8, Model_9, Model_10, Model_11, "
    "Model_12, Description, Import, Price, DisPrice, Sale, DisSale");

}  // namespace

void MergeNewPricesToPriceNew(RunState& s, PrepareState& p)
{
    // Brings PriceNew_1 to hold each list row's key at that row's prices and at no others: a known
    // key is repriced, a missing one copied in, and the result read back. A row with a blank kind
    // reprices its number under every kind. If the list repeats a key, the row walked later sets
    // the final prices.
    RunTool(s, [&](WorkIndexes& indexes) {
        // Runs before the list is read, so that a Null price enters the comparisons and the
        // written terms as 0.
        nullFixListColumns(s, QStringLiteral("PriceList_New"));
        indexes.add(QStringLiteral("PriceNew_1"), {QStringLiteral("PartNO"), QStringLiteral("Kind")});
        indexes.add(QStringLiteral("PriceList_New"), {QStringLiteral("PartNO"), QStringLiteral("Kind")});
        const QString list =
            QStringLiteral("Select ") + ListColumns(false) + QStringLiteral(" From PriceList_New Order By PartNO");
        // The list is read once for the reading line and walked again for the merge:
        // the merge writes only PriceNew_1, so the second walk gives the same rows.
        p.arrPriceRows.clear();
        // This walk only shows the rows and yields their count; arrPriceRows stays empty.
        p.lngPriceRowCount = qint32(walkListRows(s, list, false, [&](const PriceRow& r, qint64 done, qint64 total) {
            ShowProgress(s, ProgressFormB(QStringLiteral("กำลังดึงข้อมูลมาแก้  ("), total, done),
                         ItemLine(r.Kind, r.PartNO, r.TName, r.ModelText));
        }));
        walkListRows(s, list, false, [&](const PriceRow& r, qint64 done, qint64 total) {
            ShowProgress(s, ProgressFormB(QStringLiteral("กำลังแก้ไขราคา  ("), total, done),
                         ItemLine(r.Kind, r.PartNO, r.TName, r.ModelText));
            // A blank number would match the rows without one.
            if (isBlank(r.PartNO))
                return;
            const QString kind = trimBlanks(r.Kind);
            const QString partNo = trimBlanks(r.PartNO);
            const QString key = ByKindAndPartNo(r.Kind, r.PartNO);
            // Price and Sale alone decide whether a key is up to date; the discount texts are
            // written along with them but not compared.
            const QString atPrices = QStringLiteral(" And Price = ") + r.Price.toString() + QStringLiteral(" And Sale = ") +
                                     r.Sale.toString();
            // The parentheses are needed: And binds tighter than Or, so without them the Sale test
            // would match rows of other numbers.
            const QString atOtherPrices = QStringLiteral(" And (Price <> ") + r.Price.toString() +
                                          QStringLiteral(" Or Sale <> ") + r.Sale.toString() + QStringLiteral(")");
            // The copy of a missing key is made from the list row as read (its kind and
            // number stand as the key has them). A row whose kind or number has blanks
            // around it is copied from the values read with both trimmed, so that the
            // check by the trimmed key finds the copy.
            QString copy;
            if (kind == r.Kind && partNo == r.PartNO) {
                copy = QStringLiteral("Insert Into PriceNew_1 (") + kPriceNewColumns + QStringLiteral(") Select ") +
                       kPriceNewColumns + QStringLiteral(" From PriceList_New") + key;
            } else {
                PriceRow trimmed = r;
                trimmed.Kind = kind;
                trimmed.PartNO = partNo;
                copy = QStringLiteral("Insert Into PriceNew_1 (") + kPriceNewColumns + QStringLiteral(") ") +
                       ListRowValues(trimmed, false);
            }
            bool merged = false;
            // Each turn checks first and writes only if the check fails. Were kReadBackRounds 2,
            // the order would be check, write, check, write, check: the last turn only checks, so
            // no write goes without a read-back.
            for (int round = 0; round <= kReadBackRounds && !merged; ++round) {
                // Done once the key stands at the row's prices, and at no other.
                if (HasRow(s, QStringLiteral("Select PartNO From PriceNew_1") + key + atPrices) &&
                    !HasRow(s, QStringLiteral("Select PartNO From PriceNew_1") + key + atOtherPrices)) {
                    merged = true;
                    break;
                }
                if (round == kReadBackRounds)
                    break;
                // Asked anew in each turn, because the copy may have brought in several rows of
                // the key at different prices. The next turn that writes then updates them all to
                // this row's.
                if (HasRow(s, QStringLiteral("Select PartNO From PriceNew_1") + key))
                    Exec(s, QStringLiteral("Update PriceNew_1 Set ") + priceTerms(r) + key);
                else
                    Exec(s, copy);
            }
            if (!merged)
                throw PrepareError(
                    QStringLiteral("PriceNew_1 does not take the prices of %1").arg(FullPartNo(kind, partNo)));
        });
    });
}

void MergeNewPricesToChunks(RunState& s, PrepareState& p)
{
    // Each list row updates the first chunk table, by ascending number, that holds its kind and
    // folded number; a row found in none is added to the highest. With chunks 1, 2 and 3, a part
    // found in 2 is repriced there and 3 is not searched, while an unknown part goes into 3.
    RunTool(s, [&](WorkIndexes& indexes) {
        if (!ReadCountList(s, p, QStringLiteral("PriceList"), p.arrPriceListNo, p.lngPriceListCount))
            return;
        // Starts at 0, so a count list with nothing above 0 is caught by the check below.
        int insertChunk = 0;
        for (qint16 n : p.arrPriceListNo)
            insertChunk = std::max<int>(insertChunk, n);
        const QString list =
            QStringLiteral("Select ") + ListColumns(true) + QStringLiteral(" From PriceList_New Order By PartNO");
        // Whether there are rows, before anything is made or written.
        const bool empty = !HasRow(s, list);
        p.arrPriceRows.clear();
        p.lngPriceRowCount = 0;
        if (empty)
            return;
        // The chunk that takes the rows no chunk holds must be there before anything is written.
        if (insertChunk <= 0)
            throw PrepareError(QStringLiteral("PriceList_Count lists no chunk table above 0 to add rows to"));
        const QString insertTable = TableName(QStringLiteral("PriceList"), insertChunk);
        // Selects no rows and its answer is not used; it is run because the statement has to find
        // the table.
        HasRow(s, QStringLiteral("Select PartNO From ") + insertTable + QStringLiteral(" Where 0 = 1"));
        // Any chunk may be searched for any list row, so each gets an index on the search key.
        for (qint32 c = 0; c < p.lngPriceListCount; ++c)
            indexes.add(TableName(QStringLiteral("PriceList"), p.arrPriceListNo[c]),
                        {QStringLiteral("FPartNew"), QStringLiteral("Kind")});

        p.lngPriceRowCount = qint32(walkListRows(s, list, true, [&](const PriceRow& r, qint64 done, qint64 total) {
            ShowProgress(s, ProgressFormB(QStringLiteral("กำลังแก้ไขราคา  ("), total, done),
                         ItemLine(r.Kind, r.PartNO, r.TName, r.ModelText));
            // A blank folded number would match, and overwrite, unrelated rows.
            if (r.PartNO.isEmpty() || isBlank(r.FPartNew))
                return;
            const QString kind = trimBlanks(r.Kind);
            const QString folded = trimBlanks(r.FPartNew);
            // The match is on FPartNew, not PartNO; a blank kind lets the number match under any
            // kind.
            const QString key = kind.isEmpty() ? QStringLiteral(" Where FPartNew = ") + sqlQuote(folded)
                                               : QStringLiteral(" Where Kind = ") + sqlQuote(kind) +
                                                     QStringLiteral(" And FPartNew = ") + sqlQuote(folded);
            for (qint32 c = 0; c < p.lngPriceListCount; ++c) {
                const QString table = TableName(QStringLiteral("PriceList"), p.arrPriceListNo[c]);
                // The return leaves this row's callback only. Further chunks that hold the same
                // key are not changed.
                if (HasRow(s, QStringLiteral("Select PartNO From ") + table + key)) {
                    Exec(s, QStringLiteral("Update ") + table + QStringLiteral(" Set ") + priceTerms(r) + key);
                    return;
                }
            }
            // Appended with the kind and folded number it is found by.
            PriceRow added = r;
            added.Kind = kind;
            added.FPartNew = folded;
            // No columns are named, so the values must fit the table's own columns in number and
            // order. The insert table is among those searched, so a later list row of the same key
            // updates this one instead of adding another.
            Exec(s, QStringLiteral("Insert Into ") + insertTable + QStringLiteral(" ") + ListRowValues(added));
        }));
    });
}

void MergeFordPriceLast(RunState& s, PrepareState& p)
{
    // Merges by stripped number alone, whatever the kind. Tables come in ascending order, so where
    // several hold a number the highest has the last word on Price and Sale, and on each updated
    // text it has filled. PriceNew_1 is compared as stored: its numbers match only in the stripped
    // form that StripFordPartNumbers leaves.
    RunTool(s, [&](WorkIndexes& indexes) {
        if (!ReadCountList(s, p, QStringLiteral("PriceLast"), p.arrLastTableNo, p.lngLastTableCount))
            return;
        indexes.add(QStringLiteral("PriceNew_1"), {QStringLiteral("PartNO")});
        for (qint32 slot = 0; slot < p.lngLastTableCount; ++slot) {
            const QString t = TableName(QStringLiteral("PriceLast"), p.arrLastTableNo[slot]);
            // Comes before the delete, which looks for the empty text and would pass over Null
            // numbers.
            nullFixListColumns(s, t);
            Exec(s, QStringLiteral("Delete From ") + t + QStringLiteral(" Where PartNO = ''"));
            // Once emptied, a lone dash is left out of the updates below and cannot replace a
            // model already in PriceNew_1.
            for (const QString& m : ModelColumns())
                Exec(s, QStringLiteral("Update ") + t + QStringLiteral(" Set ") + m + QStringLiteral(" = '' Where ") + m +
                            QStringLiteral(" = '-'"));
            OpenWalk(s, s.rsData, QStringLiteral("Select ") + ListColumns(false) + QStringLiteral(" From ") + t +
                                      QStringLiteral(" Order By PartNO"));
            const qint64 total = s.rsData.recordCount();
            qint64 done = 0;
            while (!s.rsData.eof()) {
                const auto raw = [&](const QString& c) { return s.rsData.field(c).value(); };
                const QString key = StripSeparators(s.rsData.field(QStringLiteral("PartNO")).asText());
                // Columns in the order they are written: the texts, then the prices.
                QStringList names = {QStringLiteral("Kind")};
                QStringList values = {sqlQuote(CleanVarText(raw(QStringLiteral("Kind"))))};
                // names and values build the insert of a new number; these two hold what may
                // change on a known one.
                QStringList updateNames;
                QStringList updateValues;
                // Every column goes into the insert, empty or not. The update takes only filled
                // values, so a gap in the older list does not erase what stands. values is quoted
                // here, updateValues only when its statement is built.
                const auto add = [&](const QString& column, const QString& value, bool updated) {
                    names << column;
                    values << sqlQuote(value);
                    if (updated && !value.isEmpty()) {
                        updateNames << column;
                        updateValues << value;
                    }
                };
                // Added without the helper, since the number is the key and is not among the
                // updated columns.
                names << QStringLiteral("PartNO");
                values << sqlQuote(key);
                for (int k = 1; k <= 5; ++k) {
                    // Passed with false, so a row already in PriceNew_1 keeps its own kinds.
                    add(KindColumn(k), CleanVarText(raw(KindColumn(k))), false);
                    add(AltColumn(k), StripSeparators(s.rsData.field(AltColumn(k)).asText()), true);
                }
                const QString tName = CleanVarText(raw(QStringLiteral("TName")));
                add(QStringLiteral("EName"), CleanVarText(raw(QStringLiteral("EName"))), true);
                add(QStringLiteral("TName"), tName, true);
                add(QStringLiteral("Import"), CleanVarText(raw(QStringLiteral("Import"))), true);
                for (const QString& m : ModelColumns())
                    add(m, CleanVarText(raw(m)), true);
                const db::Currency price = s.rsData.field(QStringLiteral("Price")).asCurrency();
                const db::Currency sale = s.rsData.field(QStringLiteral("Sale")).asCurrency();
                const QString disPrice = CleanVarText(raw(QStringLiteral("DisPrice")));
                const QString disSale = CleanVarText(raw(QStringLiteral("DisSale")));

                ++done;
                ShowProgress(s, ProgressFormB(QStringLiteral("กำลังรวมข้อมูล FORD ("), total, done),
                             key + QStringLiteral(" - ") + tName);
                // A number of separators only folds to nothing: it names no part.
                if (!key.isEmpty()) {
                    const QString where = QStringLiteral(" Where PartNO = ") + sqlQuote(key);
                    if (!HasRow(s, QStringLiteral("Select PartNO From PriceNew_1") + where)) {
                        names << QStringLiteral("Price") << QStringLiteral("DisPrice") << QStringLiteral("Sale")
                              << QStringLiteral("DisSale");
                        values << price.toString() << sqlQuote(disPrice) << sale.toString() << sqlQuote(disSale);
                        Exec(s, QStringLiteral("Insert Into PriceNew_1 (") + names.join(QStringLiteral(", ")) +
                                    QStringLiteral(") Values (") + values.join(QStringLiteral(", ")) +
                                    QStringLiteral(")"));
                    } else {
                        if (!disPrice.isEmpty()) {
                            updateNames << QStringLiteral("DisPrice");
                            updateValues << disPrice;
                        }
                        // One statement for each column. A row with only TName and DisPrice filled
                        // runs two updates here, then the one for the prices.
                        for (int c = 0; c < updateNames.size(); ++c)
                            Exec(s, QStringLiteral("Update PriceNew_1 Set ") + updateNames[c] + QStringLiteral(" = ") +
                                        sqlQuote(updateValues[c]) + where);
                        // Written in any case, 0 included, unlike the texts, which are skipped
                        // when empty.
                        Exec(s, QStringLiteral("Update PriceNew_1 Set Price = ") + price.toString() +
                                    QStringLiteral(", Sale = ") + sale.toString() + where);
                        if (!disSale.isEmpty())
                            Exec(s, QStringLiteral("Update PriceNew_1 Set DisSale = ") + sqlQuote(disSale) + where);
                    }
                }
                s.rsData.moveNext();
            }
            s.rsData.close();
        }
    });
}

}  // namespace morvane::prepare
