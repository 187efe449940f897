// Repair of parts stored with an empty number (brand-ID scheme).

#include "identity/identity.h"

#include "db/sql_text.h"
#include "core/connections.h"
#include "identity/identity_internal.h"

namespace morvane {

using namespace identity_detail;

qint32 DeleteBlankPartNumbers(RunState& s, BlankNumberRepair* report)
{
    const QString b = num(s.lngBrandID);
    // The report fills as the work goes, so after an error it tells what was done.
    BlankNumberRepair local;
    BlankNumberRepair& done = report ? *report : local;
    done = BlankNumberRepair{};

    for (;;) {
        done.failedStep = RepairStep::FindingParts;
        s.strSQL = QStringLiteral("Select PartID From Pta%1 Where PartNO = ''").arg(b);
        s.rsData.open(s.strSQL, s.shop());
        if (s.rsData.eof())
            break;
        const qint32 p = s.rsData.field(QStringLiteral("PartID")).asWholeInt32();
        s.rsData.close();

        // A part goes with its number and group rows or not at all.
        done.failedStep = RepairStep::RemovingPart;
        done.partInHand = p;
        s.shop().beginTrans();
        try {
            // A delete that removes nothing would bring the same row back on every turn.
            if (DeleteRows(s, QStringLiteral(" From Pta%1 Where PartID = %2").arg(b, num(p))) == 0)
                throw Error(QStringLiteral("Deleting PartID %1 from Pta%2 removed no row: the stored PartID of "
                                           "the part with an empty number does not match it")
                                .arg(num(p), b));
            run(s, QStringLiteral("Delete From Alt%1 Where AltID = %2").arg(b, num(p)));
            run(s, QStringLiteral("Delete From AltG%1 Where PartID = %2").arg(b, num(p)));
            run(s, QStringLiteral("Delete From AltG%1 Where AltID = %2").arg(b, num(p)));
            s.shop().commitTrans();
        } catch (...) {
            try {
                s.shop().rollbackTrans();
            } catch (...) {
            }
            throw;
        }
        done.removedPartIds.push_back(p);
        done.partInHand = 0;
    }
    s.rsData.close();

    done.failedStep = RepairStep::SettingCounter;
    s.strSQL = QStringLiteral("Select PartID From Pta%1 Order By PartID Desc").arg(b);
    s.rsData.open(s.strSQL, s.shop());
    if (!s.rsData.eof()) {
        const qint32 g = s.rsData.field(QStringLiteral("PartID")).asWholeInt32();
        s.rsData.close();
        run(s, QStringLiteral("Update LastID Set LastID = %1 Where NameID = %2").arg(num(g), db::sqlQuote(QStringLiteral("Pta") + b)));
        done.counterSet = true;
        done.greatestPartId = g;
    }
    s.rsData.close();
    done.failedStep = RepairStep::None;
    return qint32(done.removedPartIds.size());
}

}  // namespace morvane
