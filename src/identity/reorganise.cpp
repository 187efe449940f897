// The reorganise pass: every replacement group of the brand is written again as
// a full mesh, one group per transaction, driven by a work table of PartIDs.

#include "identity/identity.h"

#include "core/connections.h"
#include "identity/identity_internal.h"

namespace morvane {

using namespace identity_detail;

namespace {

struct RegroupTables {
    QString work;   // AltGX or Pta_AltGX
    QString group;  // AltG<B> or Pta_AltG_<C>
};

void showItem(RunState& s, const QString& text)
{
    if (s.ui) {
        s.ui->letEventsThrough();
        s.ui->setItemText(text);
    }
}

// Deletes the rows of a part taken from the work table. When that removes none
// (a stored value the delete cannot match), the same row would be taken again on
// every turn: that is an error.
void takeOut(RunState& s, const QString& work, qint32 p)
{
    if (DeleteRows(s, QStringLiteral(" From %1 Where PartID = ?").arg(work), {p}) == 0)
        throw Error(QStringLiteral("PartID %1 was taken from %2, but its delete removed no row; "
                                   "the stored value does not match it")
                        .arg(num(p), work));
}

void reorganise(RunState& s, const RegroupTables& t)
{
    run(s, QStringLiteral("Delete From ") + t.work);
    run(s, QStringLiteral("Delete From %1 Where PartID = 0").arg(t.group));
    run(s, QStringLiteral("Insert Into %1(PartID) Select PartID From %2").arg(t.work, t.group));

    for (;;) {
        s.strSQL = QStringLiteral("Select PartID From ") + t.work;
        s.rsData.open(s.strSQL, s.shop());
        if (s.rsData.eof())
            break;
        const qint32 p = s.rsData.field(QStringLiteral("PartID")).asWholeInt32();
        s.rsData.close();

        // Only IDs above 0 are group members: a PartID below 1 is not rewritten,
        // only taken out of the work table, so it cannot keep the loop turning.
        if (p <= 0) {
            takeOut(s, t.work, p);
            continue;
        }

        s.shop().beginTrans();
        showItem(s, num(p));

        s.arrRegroup.assign(1, p);
        if (OpenAltMembersByVersion(s, s.lngBrandID, p) == 1) {
            s.lngRegroupCount = takeColumn(s.rsFind, QStringLiteral("PartID"), s.arrRegroup);
        } else {
            s.lngRegroupCount = 1;
            s.arrRegroup.push_back(0);
        }

        SaveAltGroupByVersion(s, p, 0, 0, 0, 0, 0);

        // The part taken must leave the work table; its partners leave it when they stand there.
        takeOut(s, t.work, p);
        for (qint32 i = 1; i < s.lngRegroupCount; ++i) {
            const qint32 v = s.arrRegroup[i];
            if (v > 0)
                run(s, QStringLiteral("Delete From %1 Where PartID = ?").arg(t.work), {v});
        }
        s.shop().commitTrans();
    }
    s.rsData.close();
}

}  // namespace

void ReorganiseAltGroupsByVersion(RunState& s)
{
    if (s.brandCodeScheme())
        ReorganiseAltGroupsP66P68(s);
    else
        ReorganiseAltGroups(s);
}

void ReorganiseAltGroups(RunState& s)
{
    s.progress(QStringLiteral("จัดระเบียบเบอร์แทนใหม่  ") + s.strBrandName);
    reorganise(s, {QStringLiteral("AltGX"), QStringLiteral("AltG") + num(s.lngBrandID)});
}

void ReorganiseAltGroupsP66P68(RunState& s)
{
    s.progress(QStringLiteral("จัดระเบียบเบอร์แทนใหม่  ") + s.strBrandName);
    const QString c = requireBrandCode(s);
    reorganise(s, {QStringLiteral("Pta_AltGX"), QStringLiteral("Pta_AltG_") + c});
}

}  // namespace morvane
