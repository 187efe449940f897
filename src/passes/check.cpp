// The check that refills PriceListAll with the list rows that still differ, and
// the change report that lists them in the grid after the second pass.

#include "passes/list_rows.h"
#include "passes/passes.h"

#include "core/connections.h"
#include "db/db_error.h"

#include <QVariantList>

#include <functional>

namespace morvane {

using passes::ListColumns;
using passes::ListRow;

namespace {

const QString kCheckOpening = QStringLiteral("กำลังครวจสอบข้อมูล  ");
const QString kCheckLabel = QStringLiteral("กำลังตรวจสอบข้อมูล  ");

// Read-backs of a row just inserted before the check gives up on it.
constexpr int kReadBackRounds = 3;

// Rows with any other verdict are passed over by both the check and the report.
bool listed(PriceVerdict v)
{
    return v == PriceVerdict::Missing || v == PriceVerdict::Changed;
}

// Inserts the row into PriceListAll once, and confirms it is there.
void insertIntoPriceListAll(RunState& s, const ListRow& r)
{
    // The insert names no columns, so the order of these values must be the column order of
    // PriceListAll: 4 fields, 5 pairs, 2 names, 12 models and 6 closing fields, 34 values in all.
    QVariantList v{r.kind, r.partNo, r.partNew, r.fPartNew};
    for (int i = 0; i < 5; ++i)
        v << r.altKind[i] << r.altNo[i];
    v << r.eName << r.tName;
    for (const QString& m : r.models)
        v << m;
    v << r.description << r.import << r.price.toString() << r.disPrice << r.sale.toString() << r.disSale;
    // One mark stands first and the loop adds one for each further value, so 34 values get 34
    // marks whatever is appended above.
    QString marks = QStringLiteral("?");
    for (int i = 1; i < v.size(); ++i)
        marks += QStringLiteral(", ?");
    s.strSQL = QStringLiteral("Insert Into PriceListAll Values( ") + marks + QStringLiteral(" )");
    // An unknown row count is let through because the read-back below settles whether the row
    // arrived; any other count than 1 is an error at once.
    const qint64 added = s.priceList().execute(s.strSQL, v);
    if (added != 1 && added != db::kRowCountUnknown)
        throw db::DbError(QStringLiteral("PriceListAll did not take the row of %1").arg(r.partNo));

    // A row without a kind is looked for by its number alone, one with a kind by both.
    QVariantList key;
    if (r.kind.isEmpty()) {
        s.strSQL = QStringLiteral("Select PartNO From PriceListAll Where PartNO = ?");
    } else {
        s.strSQL = QStringLiteral("Select PartNO From PriceListAll Where Kind = ? And PartNO = ?");
        key << r.kind;
    }
    key << r.partNo;
    // Only the read is repeated, never the insert, so a slow read-back cannot lead to a double
    // row.
    for (int round = 0; round < kReadBackRounds; ++round) {
        s.rsCheck.openReadOnly(s.strSQL, s.priceList(), key);
        const bool found = !s.rsCheck.eof();
        s.rsCheck.close();
        if (found)
            return;
    }
    throw db::DbError(QStringLiteral("The row of %1 is not in PriceListAll after it was inserted").arg(r.partNo));
}

// Judges every row of the chunk tables against the shop, showing each on the way,
// and hands the rows still missing or changed to `onListed`. `reconnect` opens the
// shop connection afresh before each table.
using OnListed = std::function<void(const ListRow& row, const QString& number, const QString& models,
                                    const StoredPrice& judged)>;

// rsData stays open on the chunk table while onListed runs, so the callback must not use it;
// insertIntoPriceListAll reads through rsCheck for that reason.
void judgeListRows(RunState& s, const QString& brandCode, bool reconnect, const QString& separator,
                   const OnListed& onListed)
{
    // The chunk numbers are read to the end and rsData is closed before the first turn, which
    // leaves it free for the chunk tables.
    for (const qint16 n : passes::readCountList(s)) {
        if (reconnect)
            ReconnectShop(s);
        s.strSQL = passes::chunkSelect(s, ListColumns::Whole, n);
        s.rsData.openReadOnly(s.strSQL, s.priceList());
        const qint64 total = s.rsData.recordCount();
        qint64 done = 0;
        const QString chunk = u'_' + QString::number(n);
        while (!s.rsData.eof()) {
            const ListRow r = passes::readListRow(s, s.rsData, ListColumns::Whole);
            const QString models = passes::modelText(r);
            // This refers to a field of r and is good for this turn only.
            const QString& number = passes::partNumberOf(s, r);
            // Counted before the text is built, so the first of 3 rows shows 2 left and 33 %, and
            // the last shows 0 left and 100 %.
            ++done;
            passes::showRow(s, passes::progressText(kCheckLabel, s, chunk, separator, total, done),
                            passes::itemText(r.kind, number, r, models));
            const StoredPrice judged = CompareStoredPrice(s, r.kind, number, r.price, r.sale, brandCode);
            if (listed(judged.verdict))
                onListed(r, number, models, judged);
            s.rsData.moveNext();
        }
        s.rsData.close();
    }
    passes::letEventsThrough(s);
    passes::showProgress(s, kCheckLabel + s.strBrandName + QStringLiteral("  100 %"));
}

// Empties PriceListAll first, so that afterwards it holds just the rows this check listed. The
// shop connection is kept as it is for all tables.
void findChangedParts(RunState& s, const QString& brandCode)
{
    s.progress(kCheckOpening + s.strBrandName);
    s.strSQL = QStringLiteral("Delete From PriceListAll");
    s.priceList().execute(s.strSQL);
    judgeListRows(s, brandCode, false, QStringLiteral(" "),
                  [&s](const ListRow& r, const QString&, const QString&, const StoredPrice&) {
                      insertIntoPriceListAll(s, r);
                  });
}

// Writes one listed row into grid row r, growing the grid when r is its last row.
void listRow(RunState& s, int r, const QString& number, const ListRow& row, const QString& models,
             const StoredPrice& judged)
{
    // Needs a UI: the caller tests s.ui before coming here.
    UiPort& ui = *s.ui;
    // Keeps one free row below the one being written: with 2 grid rows and r = 1, the grid grows
    // to 3.
    if (ui.gridRows() == r + 1)
        ui.setGridRows(ui.gridRows() + 1);
    // One pair of values is shown per row, and a price difference goes before a sale difference.
    // With 100 stored against 120 in the list, the prices are shown even if the sale values differ
    // too; equal prices lead to the sale values.
    const bool missing = judged.verdict == PriceVerdict::Missing;
    const bool priceChange = !missing && judged.price != row.price;
    // Kind A with number 123 reads "A - 123" for a missing part and "A-123" for a changed one;
    // without a kind the number stands alone.
    QString partText;
    if (row.kind.isEmpty())
        partText = number;
    else
        partText = row.kind + (missing ? QStringLiteral(" - ") : QStringLiteral("-")) + number;
    QString stored, listValue;
    // A missing part has no stored value to show, so that cell is written empty.
    if (missing) {
        listValue = row.price.toString();
    } else if (priceChange) {
        stored = judged.price.toString();
        listValue = row.price.toString();
    } else {
        stored = judged.sale.toString();
        listValue = row.sale.toString();
    }
    ui.setGridText(r, 1, QString::number(r));
    ui.setGridText(r, 2, missing ? QStringLiteral("New") : QString());
    ui.setGridText(r, 3, partText);
    ui.setGridText(r, 4, row.tName);
    ui.setGridText(r, 5, models);
    ui.setGridText(r, 6, stored);
    ui.setGridText(r, 7, listValue);
    ui.letEventsThrough();
}

// Judges the chunk tables again rather than reading PriceListAll, with the shop connection opened
// afresh before each table. It writes to the grid only, not to PriceListAll.
void listChangedParts(RunState& s, const QString& brandCode)
{
    s.progress(kCheckOpening + s.strBrandName);
    // Grid row 0 is left untouched, and the row number also serves as the running number in column
    // 1.
    int reportRow = 1;
    judgeListRows(s, brandCode, true, QStringLiteral("  "),
                  [&s, &reportRow](const ListRow& r, const QString& number, const QString& models,
                                   const StoredPrice& judged) {
                      // Without a UI the rows are still judged, but nothing is listed and the row
                      // number stands still.
                      if (s.ui) {
                          listRow(s, reportRow, number, r, models, judged);
                          ++reportRow;
                      }
                  });
}

}  // namespace

void FindChangedPartsByVersion(RunState& s)
{
    if (s.brandCodeScheme())
        FindChangedPartsP66P68(s);
    else
        FindChangedParts(s);
}

void FindChangedParts(RunState& s)
{
    findChangedParts(s, QString());
}

// The brand code goes down unchanged to CompareStoredPrice for every row.
void FindChangedPartsP66P68(RunState& s)
{
    findChangedParts(s, s.brandCode());
}

void ListChangedPartsByVersion(RunState& s)
{
    if (s.brandCodeScheme())
        ListChangedPartsP66P68(s);
    else
        ListChangedParts(s);
}

void ListChangedParts(RunState& s)
{
    listChangedParts(s, QString());
}

void ListChangedPartsP66P68(RunState& s)
{
    listChangedParts(s, s.brandCode());
}

}  // namespace morvane
