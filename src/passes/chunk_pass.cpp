// The main pass over the chunk tables and the second pass over PriceListAll: every
// row to the update step, the addition step after each table.

#include "passes/list_rows.h"
#include "passes/passes.h"
#include "passes/write_batch.h"

#include "addition/addition.h"
#include "core/connections.h"
#include "core/staging.h"
#include "text/mdu_date.h"
#include "update/update.h"

namespace morvane {

using passes::ListColumns;
using passes::ListRow;

namespace {

const QString kMoving = QStringLiteral("กำลังย้ายข้อมูล  ");
const QString kRepricing = QStringLiteral("กำลังเปลี่ยนราคา  ");
const QString kAdding = QStringLiteral("กำลังเพิ่มข้อมูลใหม่  ");

void movePair(ListRow& r, int from, int to)
{
    r.altKind[to] = r.altKind[from];
    r.altNo[to] = r.altNo[from];
    r.altKind[from].clear();
    r.altNo[from].clear();
}

// Moves the first pair with a number among places first..4 into place `to`.
void fillFrom(ListRow& r, int to, int first)
{
    for (int i = first; i < 5; ++i) {
        if (!r.altNo[i].isEmpty()) {
            movePair(r, i, to);
            return;
        }
    }
}

}  // namespace

namespace passes {

// Replacement pairs packed towards the front, so that pair 1 is the row's first
// pair with a number whenever it has one. A pair counts by its number alone.
void PackReplacementPairs(ListRow& r)
{
    if (r.altNo[0].isEmpty())
        fillFrom(r, 0, 1);
    if (r.altNo[1].isEmpty())
        fillFrom(r, 1, 2);
    if (r.altNo[2].isEmpty())
        fillFrom(r, 2, 3);
    else if (r.altNo[3].isEmpty() && !r.altNo[4].isEmpty())
        movePair(r, 4, 3);
}

// A replacement pair is sent on when it has a number that is not the part's own and
// a kind that is blank or not the part's own.
bool PairQualifies(const QString& kind, const QString& number, const QString& altKind, const QString& altNo)
{
    return !altNo.isEmpty() && altNo != number && (altKind.isEmpty() || altKind != kind);
}

}  // namespace passes

namespace {

ListValues partValues(const ListRow& r, const QString& number, qint32 dateKey)
{
    ListValues v;
    v.kind = r.kind;
    v.partNo = number;
    v.altKind = r.altKind;
    v.altNo = r.altNo;
    v.eName = r.eName;
    v.tName = r.tName;
    v.models = r.models;
    v.description = r.description;
    v.import = r.import;
    v.price = r.price;
    v.disPrice = r.disPrice;
    v.sale = r.sale;
    v.disSale = r.disSale;
    v.dateKey = dateKey;
    return v;
}

// The update routine of the pass over PriceListAll: the tag's own, except that
// "P.61 (Bar)" rows go to the default routine.
UpdateRoutine allPassRoutine(const RunState& s)
{
    const VersionTraits* traits = s.version();
    if (!traits || traits->update == UpdateRoutine::P61)
        return UpdateRoutine::Default;
    return traits->update;
}

}  // namespace

void MovePriceListChunks(RunState& s)
{
    s.progress(kMoving + s.strBrandName);
    const qint32 dateKey = s.clock ? BuddhistDateKey(*s.clock) : BuddhistDateKey();
    const std::vector<qint16> chunks = passes::readCountList(s);
    passes::WriteBatch batch(s);
    for (const qint16 n : chunks) {
        ReconnectShop(s);
        DeleteStagedRows(s);
        s.strSQL = passes::chunkSelect(s, ListColumns::Chunk, n);
        s.rsData.openReadOnly(s.strSQL, s.priceList());
        const qint64 total = s.rsData.recordCount();
        qint64 taken = 0;
        const QString chunk = u'_' + QString::number(n);
        while (!s.rsData.eof()) {
            ListRow r = passes::readListRow(s, s.rsData, ListColumns::Chunk);
            const QString number = passes::partNumberOf(s, r);
            const QString models = passes::modelText(r);
            passes::PackReplacementPairs(r);
            if (r.sale.isZero())
                r.sale = r.price;
            ++taken;
            passes::showRow(s, passes::progressText(kRepricing, s, chunk, QStringLiteral("  "), total, taken),
                            passes::itemText(r.kind, number, r, models));

            batch.beforeRow();
            ListValues v = partValues(r, number, dateKey);
            UpdatePartByVersion(s, v);
            for (int i = 0; i < 5; ++i) {
                if (!passes::PairQualifies(r.kind, number, r.altKind[i], r.altNo[i]))
                    continue;
                ListValues alt = v;
                alt.kind = r.altKind[i];
                alt.partNo = r.altNo[i];
                alt.altKind = {};
                alt.altNo = {};
                UpdatePartByVersion(s, alt);
            }
            batch.afterRow();
            s.rsData.moveNext();
        }
        s.rsData.close();
        batch.commit();
        AddNewPartsByVersion(s, n);
        passes::showProgress(s, kAdding + s.strBrandName + QStringLiteral("  100 %"));
    }
}

void MovePriceListAll(RunState& s)
{
    s.progress(kMoving + s.strBrandName);
    const qint32 dateKey = s.clock ? BuddhistDateKey(*s.clock) : BuddhistDateKey();
    DeleteStagedRows(s);
    const UpdateRoutine routine = allPassRoutine(s);
    passes::WriteBatch batch(s);
    s.strSQL = passes::listSelect(s, ListColumns::AllPass, QStringLiteral("PriceListAll"));
    s.rsData.openReadOnly(s.strSQL, s.priceList());
    const qint64 total = s.rsData.recordCount();
    qint64 taken = 0;
    while (!s.rsData.eof()) {
        ListRow r = passes::readListRow(s, s.rsData, ListColumns::AllPass);
        const QString number = passes::partNumberOf(s, r);
        const QString models = passes::modelText(r);
        if (r.sale.isZero())
            r.sale = r.price;
        ++taken;
        passes::showRow(s, passes::progressText(kRepricing, s, QStringLiteral("_All"), QStringLiteral("  "), total, taken),
                        passes::itemText(r.kind, number, r, models));
        batch.beforeRow();
        UpdatePartWith(s, routine, partValues(r, number, dateKey));
        batch.afterRow();
        s.rsData.moveNext();
    }
    s.rsData.close();
    batch.commit();
    AddNewPartsByVersion(s, 0);
    passes::showProgress(s, kAdding + s.strBrandName + QStringLiteral("  100 %"));
}

}  // namespace morvane
