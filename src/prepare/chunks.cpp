// Rebuilding the chunk tables PriceList_<k> from the raw tables PriceNew_<n>:
// emptying, staging under the brand's rules, dropping lower-priced duplicates and
// the split, 10,000 rows a table in part-number order.

#include "prepare/prepare_internal.h"

#include "db/connection.h"
#include "text/mdu_value.h"
#include "text/part_numbers.h"

#include <set>

namespace morvane::prepare {

using namespace detail;

namespace {

const QString kStaging = QStringLiteral("PriceList");

// Empties every chunk table that PriceList_Count lists; answers the numbers listed
// (none when the list has no row).
std::set<int> emptyListedChunks(RunState& s, PrepareState& p)
{
    std::set<int> listed;
    if (!ReadCountList(s, p, QStringLiteral("PriceList"), p.arrPriceListNo, p.lngPriceListCount))
        return listed;
    for (qint32 i = 0; i < p.lngPriceListCount; ++i) {
        Exec(s, QStringLiteral("Delete From ") + TableName(QStringLiteral("PriceList"), p.arrPriceListNo[i]));
        listed.insert(p.arrPriceListNo[i]);
    }
    return listed;
}

// Inserts a list row into a table and confirms it; an insert that reports its row
// is not repeated.
void insertListRow(RunState& s, const QString& table, const PriceRow& r)
{
    const QString insert = QStringLiteral("Insert Into ") + table + QStringLiteral(" ") + ListRowValues(r);
    const QString check = QStringLiteral("Select PartNO From ") + table + ByKindAndPartNo(r.Kind, r.PartNO);
    WriteAndConfirm([&] { return Exec(s, insert); }, [&] { return HasRow(s, check); },
                    table + QStringLiteral(" ") + FullPartNo(trimBlanks(r.Kind), r.PartNO));
}

void cleanRawTable(RunState& s, const QString& t, const QString& brand)
{
    NullFixTexts(s, t, {QStringLiteral("Kind"), QStringLiteral("PartNO")});
    for (int k = 1; k <= 5; ++k)
        NullFixTexts(s, t, {KindColumn(k), AltColumn(k)});
    if (brand == u"ISUZU") {
        for (const QString& k : {QStringLiteral("Kind"), KindColumn(1), KindColumn(2), KindColumn(3), KindColumn(4),
                                 KindColumn(5)}) {
            Exec(s, QStringLiteral("Update ") + t + QStringLiteral(" Set ") + k + QStringLiteral(" = '0' Where ") + k +
                        QStringLiteral(" = '0.00' "));
            Exec(s, QStringLiteral("Update ") + t + QStringLiteral(" Set ") + k + QStringLiteral(" = '1' Where ") + k +
                        QStringLiteral(" = '1.00' "));
        }
    }
    NullFixTexts(s, t, {QStringLiteral("EName"), QStringLiteral("TName")});
    for (const QString& m : ModelColumns())
        NullFixText(s, t, m);
    NullFixTexts(s, t, {QStringLiteral("Description"), QStringLiteral("Import")});
    NullFixNumber(s, t, QStringLiteral("Price"));
    NullFixText(s, t, QStringLiteral("DisPrice"));
    NullFixNumber(s, t, QStringLiteral("Sale"));
    NullFixText(s, t, QStringLiteral("DisSale"));
    Exec(s, QStringLiteral("Delete From ") + t + QStringLiteral(" Where PartNO = ''"));
    for (const char* placeholder : {"-", "xxxx"}) {
        for (const QString& m : ModelColumns())
            Exec(s, QStringLiteral("Update ") + t + QStringLiteral(" Set ") + m + QStringLiteral(" = '' Where ") + m +
                        QStringLiteral(" = '") + QString::fromLatin1(placeholder) + QStringLiteral("'"));
    }
}

// Stage 2 for one raw table: every row cleaned, given its brand numbers and staged.
void stageRawTable(RunState& s, int n)
{
    const QString t = TableName(QStringLiteral("PriceNew"), n);
    cleanRawTable(s, t, s.strBrandName);
    OpenWalk(s, s.rsData, QStringLiteral("Select ") + ListColumns(false) + QStringLiteral(" From ") + t);
    const qint64 total = s.rsData.recordCount();
    qint64 done = 0;
    const auto raw = [&](const QString& c) { return s.rsData.field(c).value(); };
    while (!s.rsData.eof()) {
        PriceRow r;
        r.Kind = CleanVarText(raw(QStringLiteral("Kind")));
        std::array<QVariant, 5> alts;
        for (int k = 1; k <= 5; ++k)
            alts[k - 1] = raw(AltColumn(k));
        const BrandNumbers numbers = BrandPartNoRule(s.strBrandName, raw(QStringLiteral("PartNO")), alts);
        r.PartNO = numbers.partNo;
        r.PartNew = numbers.partNew;
        r.FPartNew = numbers.fPartNew;
        r.AltNO = numbers.altNo;
        for (int k = 1; k <= 5; ++k)
            r.AKind[k - 1] = CleanVarText(raw(KindColumn(k)));
        r.EName = cutToLength(CleanVarText(raw(QStringLiteral("EName"))), 40);
        r.TName = cutToLength(CleanVarText(raw(QStringLiteral("TName"))), 60);
        for (int k = 1; k <= 12; ++k)
            r.Model[k - 1] = cutToLength(CleanVarText(raw(ModelColumn(k))), 30);
        r.Description = cutToLength(CleanVarText(raw(QStringLiteral("Description"))), 60);
        r.Import = cutToLength(CleanVarText(raw(QStringLiteral("Import"))), 20);
        r.DisPrice = CleanVarText(raw(QStringLiteral("DisPrice")));
        r.DisSale = CleanVarText(raw(QStringLiteral("DisSale")));
        r.Price = s.rsData.field(QStringLiteral("Price")).asCurrency();
        r.Sale = s.rsData.field(QStringLiteral("Sale")).asCurrency();
        if (r.Sale.isZero())
            r.Sale = r.Price;
        r.ModelText = JoinModels(r.Model);

        ++done;
        ShowProgress(s, ProgressFormA(QStringLiteral("กำลังสร้าง FPartNew  "), s.strBrandName, n, total, done),
                     ItemLine(r.Kind, r.PartNO, r.TName, r.ModelText));
        if (!trimBlanks(r.FPartNew).isEmpty())
            insertListRow(s, kStaging, r);
        s.rsData.moveNext();
    }
    s.rsData.close();
}

// Where of the staged rows of one pair; by the folded number alone for a blank kind.
QString byKindAndFolded(const QString& kind, const QString& folded)
{
    if (trimBlanks(kind).isEmpty())
        return QStringLiteral(" Where FPartNew = ") + sqlQuote(folded);
    return QStringLiteral(" Where Kind = ") + sqlQuote(kind) + QStringLiteral(" And FPartNew = ") + sqlQuote(folded);
}

// Of the staged rows of one pair only those at the highest price stay.
void keepTopPriceOfPair(RunState& s, PrepareState& p, const DupKey& key, qint64 pairs, qint64 done)
{
    const bool blankKind = trimBlanks(key.Kind).isEmpty();
    ShowProgress(s, ProgressFormANoNumber(QStringLiteral("กำลังหา PartNO ซ้ำ  "), s.strBrandName, pairs, done),
                 blankKind ? key.FPartNew : key.Kind + QStringLiteral("-") + key.FPartNew);
    OpenQuery(s, s.rsCheck, QStringLiteral("Select Kind, FPartNew, Price From PriceList") +
                                byKindAndFolded(key.Kind, key.FPartNew) + QStringLiteral(" Order By Price Desc"));
    if (s.rsCheck.eof()) {
        s.rsCheck.close();
        return;
    }
    const db::Currency top = s.rsCheck.field(QStringLiteral("Price")).asCurrency();
    s.rsCheck.moveNext();
    p.arrDupRows.clear();
    while (!s.rsCheck.eof()) {
        p.arrDupRows.push_back({s.rsCheck.field(QStringLiteral("Kind")).asText(),
                                s.rsCheck.field(QStringLiteral("FPartNew")).asText(),
                                s.rsCheck.field(QStringLiteral("Price")).asCurrency()});
        s.rsCheck.moveNext();
    }
    s.rsCheck.close();
    p.lngDupRowMax = qint32(p.arrDupRows.size());
    for (const DupRow& row : p.arrDupRows) {
        if (trimBlanks(row.FPartNew).isEmpty() || row.Price == top)
            continue;
        Exec(s, QStringLiteral("Delete From PriceList") + byKindAndFolded(row.Kind, row.FPartNew) +
                    QStringLiteral(" And Price = ") + row.Price.toString());
    }
}

// Stage 3: of the staged rows of one kind and folded number only those at the
// highest price stay. The pairs are walked as the query gives them; the pairs of
// one folded number are held until the walk has passed that number, since their
// deletes reach only rows of that number, which the walk has then read.
void removeLowerPricedDuplicates(RunState& s, PrepareState& p)
{
    OpenWalk(s, s.rsData, QStringLiteral("Select Distinct Kind, FPartNew From PriceList Order By FPartNew"));
    if (s.rsData.eof()) {
        s.rsData.close();
        return;
    }
    const qint64 pairs = s.rsData.recordCount();
    p.lngDupKeyCount = qint32(pairs);
    qint64 done = 0;
    WalkByKey(
        s.rsData, p.arrDupKeys,
        [](const db::Recordset& rs) {
            return DupKey{rs.field(QStringLiteral("Kind")).asText(), rs.field(QStringLiteral("FPartNew")).asText()};
        },
        [](const DupKey& a, const DupKey& b) { return a.FPartNew == b.FPartNew; },
        [&](const std::vector<DupKey>& held) {
            for (const DupKey& key : held)
                keepTopPriceOfPair(s, p, key, pairs, ++done);
        });
}

// Stage 4: every staged row moved, in part-number order, into its chunk table.
// The rows are walked as the query gives them. A row's delete from the staging
// table waits until the walk has passed its part number: it reaches every staged
// row of that number, and each of them must have been moved first.
void splitIntoChunks(RunState& s, PrepareState& p, const std::set<int>& listed)
{
    OpenWalk(s, s.rsData, QStringLiteral("Select ") + ListColumns(true) + QStringLiteral(" From PriceList Order By PartNO"));
    const qint64 total = s.rsData.eof() ? 0 : s.rsData.recordCount();
    p.lngPriceRowCount = qint32(total);
    p.arrPriceRows.clear();

    // A chunk that PriceList_Count does not list was not emptied and is not read by
    // the transfer: refuse before the first row moves.
    for (int k = 1; k <= ChunksNeeded(total); ++k) {
        if (!listed.count(k))
            throw PrepareError(QStringLiteral("The list needs the chunk table PriceList_%1, which PriceList_Count "
                                              "does not list")
                                   .arg(k));
    }

    struct Delete {
        QString partNo;  // the number it reaches
        QString sql;
    };
    std::vector<Delete> waiting;
    const auto runPassed = [&](const QString* current) {
        std::erase_if(waiting, [&](const Delete& d) {
            if (current && d.partNo >= *current)
                return false;
            Exec(s, d.sql);
            return true;
        });
    };
    qint64 position = 0;
    while (!s.rsData.eof()) {
        const PriceRow r = ReadListRow(s.rsData, true);
        runPassed(&r.PartNO);
        ShowProgress(s, ProgressFormB(QStringLiteral("กำลังแยกรายการสินค้า  ("), total, position + 1),
                     ItemLine(r.Kind, r.PartNO, r.TName, r.ModelText));
        insertListRow(s, TableName(QStringLiteral("PriceList"), ChunkOfPosition(position)), r);
        waiting.push_back({trimBlanks(r.PartNO), QStringLiteral("Delete From PriceList") + ByKindAndPartNo(r.Kind, r.PartNO)});
        ++position;
        s.rsData.moveNext();
    }
    s.rsData.close();
    runPassed(nullptr);
}

}  // namespace

void ClearPriceListChunks(RunState& s, PrepareState& p)
{
    RunTool(s, [&] { emptyListedChunks(s, p); });
}

void BuildPriceListChunks(RunState& s, PrepareState& p)
{
    RunTool(s, [&](WorkIndexes& indexes) {
        ShowLabel(s, QStringLiteral("กำลังหา PartNO ซ้ำ"), false, true);
        Exec(s, QStringLiteral("Delete From PriceList"));
        // The staged rows are read back, deleted and grouped by part number and by
        // folded number with kind.
        indexes.add(kStaging, {QStringLiteral("PartNO"), QStringLiteral("Kind")});
        indexes.add(kStaging, {QStringLiteral("FPartNew"), QStringLiteral("Kind")});
        const std::set<int> listed = emptyListedChunks(s, p);
        if (ReadCountList(s, p, QStringLiteral("PriceNew"), p.arrNewTableNo, p.lngNewTableCount)) {
            for (qint32 i = 0; i < p.lngNewTableCount; ++i)
                stageRawTable(s, p.arrNewTableNo[i]);
        }
        removeLowerPricedDuplicates(s, p);
        splitIntoChunks(s, p, listed);
    });
}

}  // namespace morvane::prepare
