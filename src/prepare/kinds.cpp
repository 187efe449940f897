// The tools that rewrite kind codes and part numbers of the raw tables
// PriceNew_<n>, two of them with the help of the shop's parts table.

#include "prepare/prepare_internal.h"

#include "db/connection.h"
#include "text/mdu_value.h"
#include "text/part_numbers.h"

namespace morvane::prepare {

using namespace detail;

namespace {

const QString kRaw = QStringLiteral("PriceNew");

QStringList kindColumns()
{
    return {QStringLiteral("Kind"), KindColumn(1), KindColumn(2), KindColumn(3), KindColumn(4), KindColumn(5)};
}

// The parts table is chosen by brand: id 3 reads Pta3.
QString shopParts(const RunState& s)
{
    return QStringLiteral("Pta") + QString::number(s.lngBrandID);
}

// A count of the shop's parts table, 0 when the query yields no row.
qint64 shopCount(RunState& s, const QString& sql, const QVariantList& params)
{
    // The query must name its count Rec_Count. It runs in rsCheck on the shop's connection, so
    // rsCheck has to be free when this is called.
    s.strSQL = sql;
    s.rsCheck.open(s.strSQL, s.shop(), params);
    const qint64 n = s.rsCheck.eof() || s.rsCheck.field(QStringLiteral("Rec_Count")).isNull()
                         ? 0
                         : s.rsCheck.field(QStringLiteral("Rec_Count")).asInt64();
    s.rsCheck.close();
    return n;
}

// The kind the shop stores a number under, when the match rule finds exactly one;
// nullopt otherwise. Null kinds count for nothing.
std::optional<QString> shopKind(RunState& s, const QString& number, const QString& tName)
{
    // Tries the number alone, then number and name together. Say a number stands in three rows
    // with kinds 1, 2 and Null: Count(Kind) gives 2, so the name must decide, and does so only if
    // it leaves exactly one row with a kind. Two rows of the same kind also count as 2.
    const QString table = shopParts(s);
    const qint64 byNumber = shopCount(
        s, QStringLiteral("Select Count(Kind) As Rec_Count From ") + table + QStringLiteral(" Where PartNO = ? "),
        {number});
    s.strSQL = QStringLiteral("Select Kind From ") + table + QStringLiteral(" Where PartNO = ? And Kind Is Not Null");
    s.rsCheck.open(s.strSQL, s.shop(), {number});
    // If no row of this number has a kind, adding the name cannot find one either.
    if (s.rsCheck.eof()) {
        s.rsCheck.close();
        return std::nullopt;
    }
    if (byNumber == 1) {
        const QString kind = s.rsCheck.field(QStringLiteral("Kind")).asText();
        s.rsCheck.close();
        return kind;
    }
    // Closed first because shopCount opens rsCheck again.
    s.rsCheck.close();
    const qint64 byName = shopCount(s,
                                    QStringLiteral("Select Count(Kind) As Rec_Count From ") + table +
                                        QStringLiteral(" Where PartNO = ? And TName = ?"),
                                    {number, tName});
    s.strSQL = QStringLiteral("Select Kind From ") + table +
               QStringLiteral(" Where PartNO = ? And TName = ? And Kind Is Not Null");
    s.rsCheck.open(s.strSQL, s.shop(), {number, tName});
    std::optional<QString> kind;
    if (!s.rsCheck.eof() && byName == 1)
        kind = s.rsCheck.field(QStringLiteral("Kind")).asText();
    s.rsCheck.close();
    return kind;
}

// Fills the blank kinds of one kind column from the shop, then sets the rest to 0.
void restoreKinds(RunState& s, const QString& t, int n, const QString& kindColumn, const QString& numberColumn,
                  const QString& label)
{
    // Selects the empty text only, so Nulls must be fixed before this runs. Opened for update, as
    // a kind that is found is written back into the row being walked.
    OpenQuery(s, s.rsData, QStringLiteral("Select ") + kindColumn + QStringLiteral(", ") + numberColumn +
                               QStringLiteral(", TName From ") + t + QStringLiteral(" Where ") + kindColumn +
                               QStringLiteral(" = '' Order By PartNO"));
    if (!s.rsData.eof()) {
        const qint64 total = s.rsData.recordCount();
        qint64 done = 0;
        while (!s.rsData.eof()) {
            const QString number = s.rsData.field(numberColumn).asText();
            const QString tName = s.rsData.field(QStringLiteral("TName")).asText();
            ++done;
            // The label ends inside an open parenthesis. With n = 2, total 40 and done 10 it is
            // followed by "2)  (30)  25 %".
            ShowProgress(s, ProgressFormC(label, n, total, done), number + QStringLiteral(" - ") + tName);
            // A blank number would take the kind of some part without a number.
            if (!isBlank(number)) {
                // The shop is searched through rsCheck, so the walk in rsData keeps its place.
                if (const auto kind = shopKind(s, number, tName)) {
                    s.rsData.setField(kindColumn, TextValue(*kind));
                    s.rsData.update();
                }
            }
            s.rsData.moveNext();
        }
    }
    s.rsData.close();
    // Catches what the walk left empty: rows with a blank number, rows without a single match, and
    // rows whose kind in the shop is itself empty.
    Exec(s, QStringLiteral("Update ") + t + QStringLiteral(" Set ") + kindColumn + QStringLiteral(" = 0 Where ") +
                kindColumn + QStringLiteral(" = '' "));
}

}  // namespace

void FixKindCodes(RunState& s, PrepareState&)
{
    // Works on PriceNew_1 alone and asks no count list. Null kinds become 0 here, not the empty
    // text that NullFixText would write.
    RunTool(s, [&] {
        const QString t = TableName(kRaw, 1);
        for (const QString& k : kindColumns())
            Exec(s, QStringLiteral("Update ") + t + QStringLiteral(" Set ") + k + QStringLiteral(" = 0 Where ") + k +
                        QStringLiteral(" Is Null "));
        KindCodeFixes(s, t);
    });
}

void FixKindCodesAllTables(RunState& s, PrepareState& p)
{
    // Unlike FixKindCodes, this leaves Null kinds as they are; only the .00 forms change, in each
    // listed table.
    RunTool(s, [&] {
        ShowLabel(s, QStringLiteral("กำลังแก้ไข Kind ของ ISUZU"), true, true);
        // An empty count list ends the tool here, since arrNewTableNo may still hold the numbers
        // of an earlier run.
        if (!ReadCountList(s, p, kRaw, p.arrNewTableNo, p.lngNewTableCount))
            return;
        for (qint32 i = 0; i < p.lngNewTableCount; ++i)
            KindCodeFixes(s, TableName(kRaw, p.arrNewTableNo[i]));
    });
}

void RestoreBlankKinds(RunState& s, PrepareState& p)
{
    RunTool(s, [&] {
        if (!ReadCountList(s, p, kRaw, p.arrNewTableNo, p.lngNewTableCount))
            return;
        for (qint32 i = 0; i < p.lngNewTableCount; ++i) {
            const int n = p.arrNewTableNo[i];
            const QString t = TableName(kRaw, n);
            // Nulls go first, because restoreKinds finds its rows by the empty text.
            NullFixTexts(s, t, {QStringLiteral("Kind"), QStringLiteral("PartNO")});
            for (int k = 1; k <= 5; ++k)
                NullFixTexts(s, t, {KindColumn(k), AltColumn(k)});
            NullFixText(s, t, QStringLiteral("TName"));
            KindCodeFixes(s, t);
            // Only Kind and AKind_1 are looked up in the shop; AKind_2 to AKind_5 get the Null and
            // .00 fixes and may stay empty. Each call ends by setting what is still empty in its
            // column to 0.
            restoreKinds(s, t, n, QStringLiteral("Kind"), QStringLiteral("PartNO"),
                         QStringLiteral("กำลังแก้ไข Kind (ISUZU_ "));
            restoreKinds(s, t, n, KindColumn(1), AltColumn(1), QStringLiteral("กำลังแก้ไข AKind (ISUZU_ "));
        }
    });
}

void RemoveShortPartNumbers(RunState& s, PrepareState& p)
{
    // Deletes rows whose PartNO has fewer than 10 characters and clears alternative numbers that
    // short, together with their kinds. The length is that of the stored text, so separators and
    // blanks count: 123456789 goes, 12345-6789 stays.
    RunTool(s, [&](WorkIndexes& indexes) {
        const QString label = QStringLiteral("กำลัง PartNO ที่จำนวนเพียง 9 ตัวอักษร ของ ISUZU");
        ShowLabel(s, label, true, true);
        if (!ReadCountList(s, p, kRaw, p.arrNewTableNo, p.lngNewTableCount))
            return;
        for (qint32 i = 0; i < p.lngNewTableCount; ++i) {
            const QString t = TableName(kRaw, p.arrNewTableNo[i]);
            // Null numbers become empty here, so that the delete below takes them as well.
            NullFixTexts(s, t, {QStringLiteral("PartNO"), QStringLiteral("Kind")}, true);
            for (int k = 1; k <= 5; ++k)
                NullFixTexts(s, t, {AltColumn(k), KindColumn(k)}, true);
            Exec(s, QStringLiteral("Delete From ") + t + QStringLiteral(" Where PartNO = '' "));
            // Done before the walk, because Kind is part of the key that rows are grouped and
            // deleted by: '0.00' and '0' would otherwise make two groups of one number.
            KindCodeFixes(s, t);
            // The first index serves the delete by kind and number, the second the update by ID;
            // both statements run inside the walk.
            indexes.add(t, {QStringLiteral("PartNO"), QStringLiteral("Kind")});
            indexes.add(t, {QStringLiteral("ID")});

            // The rows are walked in kind and number order. What is decided for a row
            // reaches only rows of its kind and number (or the row itself), so the rows
            // of one kind and number are held until the walk has passed them all: every
            // decision is taken on the values read.
            OpenWalk(s, s.rsData,
                     QStringLiteral("Select ID, Kind, PartNO, AKind_1, AltNO_1, AKind_2, AltNO_2, AKind_3, AltNO_3, "
                                    "AKind_4, AltNO_4, AKind_5, AltNO_5 From ") +
                         t + QStringLiteral(" Order By Kind, PartNO"));
            const qint64 total = s.rsData.eof() ? 0 : s.rsData.recordCount();
            p.lngPriceRowCount = qint32(total);
            qint64 done = 0;
            // Takes just the columns this query selects; ReadListRow would also ask for names,
            // models and prices.
            const auto readRow = [](const db::Recordset& rs) {
                PriceRow r;
                r.ID = rs.field(QStringLiteral("ID")).asInt32();
                r.Kind = rs.field(QStringLiteral("Kind")).asText();
                r.PartNO = rs.field(QStringLiteral("PartNO")).asText();
                for (int k = 1; k <= 5; ++k) {
                    r.AKind[k - 1] = rs.field(KindColumn(k)).asText();
                    r.AltNO[k - 1] = rs.field(AltColumn(k)).asText();
                }
                return r;
            };
            // Compares the texts exactly as read, the same values the delete below looks for, so a
            // group and the reach of its delete agree.
            const auto sameKey = [](const PriceRow& a, const PriceRow& b) {
                return a.Kind == b.Kind && a.PartNO == b.PartNO;
            };
            WalkByKey(s.rsData, p.arrPriceRows, readRow, sameKey, [&](const std::vector<PriceRow>& held) {
                for (const PriceRow& r : held) {
                    ShowProgress(s, ProgressFormB(label + QStringLiteral(" ("), total, ++done),
                                 FullPartNo(trimBlanks(r.Kind).isEmpty() ? QString() : r.Kind, r.PartNO));
                    // Numbers made up of blanks are left alone; the delete before the walk was for
                    // the empty text.
                    if (isBlank(r.PartNO))
                        continue;
                    if (r.PartNO.size() < 10) {
                        // Removes all rows of this kind and number at once. Further held rows of
                        // the group run the same delete and find nothing left.
                        Exec(s, QStringLiteral("Delete From ") + t + QStringLiteral(" Where Kind = ") +
                                    sqlQuote(r.Kind) + QStringLiteral(" And PartNO = ") + sqlQuote(r.PartNO) +
                                    QStringLiteral(" "));
                        continue;
                    }
                    // Each pair is judged by itself and keeps its slot: a short AltNO_2 empties
                    // AKind_2 and AltNO_2, and AltNO_3 does not move up.
                    for (int k = 1; k <= 5; ++k) {
                        const QString& alt = r.AltNO[k - 1];
                        // Only the row that holds the short number loses it.
                        if (!isBlank(alt) && alt.size() < 10)
                            Exec(s, QStringLiteral("Update ") + t + QStringLiteral(" Set ") + KindColumn(k) +
                                        QStringLiteral(" = '', ") + AltColumn(k) + QStringLiteral(" = '' Where ID = ") +
                                        QString::number(r.ID) + QStringLiteral(" "));
                    }
                }
            });
        }
    });
}

void StripFordPartNumbers(RunState& s, PrepareState& p)
{
    // Passes PartNO and the five alternative numbers of every row through StripSeparators and
    // writes them back in place, changed or not.
    RunTool(s, [&] {
        const QString label = QStringLiteral("กำลังแก้ไข PartNO (FORD)");
        // Leaves the item text standing and lets no events through; the first row's ShowProgress
        // does both jobs.
        ShowLabel(s, label, false, false);
        if (!ReadCountList(s, p, kRaw, p.arrNewTableNo, p.lngNewTableCount))
            return;
        for (qint32 i = 0; i < p.lngNewTableCount; ++i) {
            const QString t = TableName(kRaw, p.arrNewTableNo[i]);
            NullFixText(s, t, QStringLiteral("PartNO"));
            for (int k = 1; k <= 5; ++k)
                NullFixText(s, t, AltColumn(k));
            OpenQuery(s, s.rsData,
                      QStringLiteral("Select PartNO, AltNO_1, AltNO_2, AltNO_3, AltNO_4, AltNO_5 From ") + t +
                          QStringLiteral(" Order By PartNO"));
            const qint64 total = s.rsData.eof() ? 0 : s.rsData.recordCount();
            qint64 done = 0;
            while (!s.rsData.eof()) {
                const QString partNo = s.rsData.field(QStringLiteral("PartNO")).asText();
                std::array<QString, 5> alts;
                // All five are read before a field of the row is set, so each result comes from
                // the stored text. A blank one becomes the empty text.
                for (int k = 1; k <= 5; ++k) {
                    const QString alt = s.rsData.field(AltColumn(k)).asText();
                    alts[k - 1] = isBlank(alt) ? QString() : StripSeparators(alt);
                }
                ++done;
                ShowProgress(s, ProgressFormB(label + QStringLiteral("  ("), total, done), partNo);
                // The six fields are set first and then written by one update for the row.
                s.rsData.setField(QStringLiteral("PartNO"), TextValue(StripSeparators(partNo)));
                for (int k = 1; k <= 5; ++k)
                    s.rsData.setField(AltColumn(k), TextValue(alts[k - 1]));
                s.rsData.update();
                s.rsData.moveNext();
            }
            s.rsData.close();
        }
    });
}

void FillHondaPartNew(RunState& s, PrepareState& p)
{
    // Gives each row without a PartNew the shop's form of its number: PartNO is folded by
    // StripSeparators, and the folded form is looked up in FPartNO of the brand's parts table.
    // Rows that already have a PartNew are not visited, so their FPartNO keeps its value apart
    // from the Null fix.
    RunTool(s, [&] {
        const QString label = QStringLiteral("กำลังแก้ไข PartNO (HONDA)");
        ShowLabel(s, label, false, false);
        if (!ReadCountList(s, p, kRaw, p.arrNewTableNo, p.lngNewTableCount))
            return;
        for (qint32 i = 0; i < p.lngNewTableCount; ++i) {
            const QString t = TableName(kRaw, p.arrNewTableNo[i]);
            // PartNew must be empty rather than Null for the query below to pick up the unfilled
            // rows. The names, models and prices are cleared of Nulls as well, though the walk
            // does not read them.
            NullFixTexts(s, t, {QStringLiteral("Kind"), QStringLiteral("FPartNO"), QStringLiteral("PartNew"),
                                QStringLiteral("PartNO")});
            for (int k = 1; k <= 5; ++k)
                NullFixTexts(s, t, {KindColumn(k), AltColumn(k)});
            NullFixTexts(s, t, {QStringLiteral("EName"), QStringLiteral("TName")});
            for (const QString& m : ModelColumns())
                NullFixText(s, t, m);
            NullFixText(s, t, QStringLiteral("Import"));
            NullFixNumber(s, t, QStringLiteral("Price"));
            NullFixText(s, t, QStringLiteral("DisPrice"));
            NullFixNumber(s, t, QStringLiteral("Sale"));
            NullFixText(s, t, QStringLiteral("DisSale"));

            OpenQuery(s, s.rsData,
                      QStringLiteral("Select FPartNO, PartNew, PartNO From ") + t +
                          QStringLiteral(" Where PartNew = '' Order By PartNO"));
            const qint64 total = s.rsData.eof() ? 0 : s.rsData.recordCount();
            qint64 done = 0;
            while (!s.rsData.eof()) {
                const QString partNo = s.rsData.field(QStringLiteral("PartNO")).asText();
                const QString folded = StripSeparators(partNo);
                ++done;
                ShowProgress(s, ProgressFormB(label + QStringLiteral("  ("), total, done), partNo);
                QString shopNumber;
                // A number that folds to nothing would take some part's number without one.
                if (!folded.isEmpty()) {
                    s.strSQL = QStringLiteral("Select PartNO From ") + shopParts(s) + QStringLiteral(" Where FPartNO = ?");
                    // Uses rsFind, apart from the walk. If several parts share the folded number,
                    // the first row returned is taken; the query sets no order.
                    s.rsFind.open(s.strSQL, s.shop(), {folded});
                    if (!s.rsFind.eof() && !s.rsFind.field(QStringLiteral("PartNO")).isNull())
                        shopNumber = trimBlanks(s.rsFind.field(QStringLiteral("PartNO")).asText());
                    s.rsFind.close();
                }
                // Written even if the shop does not know the number.
                s.rsData.setField(QStringLiteral("FPartNO"), TextValue(folded));
                // Stays empty when nothing was found, which marks the row for the update after the
                // walk.
                s.rsData.setField(QStringLiteral("PartNew"), TextValue(shopNumber));
                s.rsData.update();
                s.rsData.moveNext();
            }
            s.rsData.close();
            // Rows the shop gave no number for fall back on their own PartNO, separators included.
            Exec(s, QStringLiteral("Update ") + t + QStringLiteral(" Set PartNew = PartNO Where PartNew = '' "));
        }
    });
}

void TrimPriceNewKinds(RunState& s, PrepareState& p)
{
    // Cuts each of the six kind codes to its first character: 10 becomes 1, and 0.00 becomes 0.
    RunTool(s, [&] {
        // The numbers of PriceNew_Count go into arrPriceListNo, the list that
        // MergeNewPricesToChunks fills from PriceList_Count. Each tool reads its own before use
        // and must not rely on what the other left there.
        if (!ReadCountList(s, p, kRaw, p.arrPriceListNo, p.lngPriceListCount))
            return;
        for (qint32 i = 0; i < p.lngPriceListCount; ++i) {
            const int n = p.arrPriceListNo[i];
            const QString t = TableName(kRaw, n);
            for (const QString& k : kindColumns())
                NullFixText(s, t, k);
            NullFixTexts(s, t, {QStringLiteral("PartNO"), QStringLiteral("TName")});
            for (const QString& m : ModelColumns())
                NullFixText(s, t, m);
            OpenQuery(s, s.rsData,
                      QStringLiteral("Select Kind, AKind_1, AKind_2, AKind_3, AKind_4, AKind_5, PartNO, TName, ") +
                          ModelColumns().join(QStringLiteral(", ")) + QStringLiteral(" From ") + t);
            const qint64 total = s.rsData.eof() ? 0 : s.rsData.recordCount();
            qint64 done = 0;
            while (!s.rsData.eof()) {
                QString kind;
                for (const QString& k : kindColumns()) {
                    // Trimmed first, so that a leading blank is not taken for the kind.
                    const QString cut = cutToLength(trimBlanks(s.rsData.field(k).asText()), 1);
                    s.rsData.setField(k, TextValue(cut));
                    if (k == u"Kind")
                        kind = cut;
                }
                // Number, name and models are read for the progress line alone; the update changes
                // only the kinds.
                const QString partNo = s.rsData.field(QStringLiteral("PartNO")).asText();
                const QString tName = s.rsData.field(QStringLiteral("TName")).asText();
                ModelFields models;
                for (int k = 1; k <= 12; ++k)
                    models[k - 1] = s.rsData.field(ModelColumn(k)).asText();
                s.rsData.update();
                ++done;
                ShowProgress(s, ProgressFormA(QStringLiteral("กำลังแก้ Kind  "), s.strBrandName, n, total, done),
                             ItemLine(kind, partNo, tName, JoinModels(models)));
                s.rsData.moveNext();
            }
            s.rsData.close();
        }
    });
}

}  // namespace morvane::prepare
