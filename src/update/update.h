#pragma once
// Update of stored parts: one list row applied to the shop database. A stored part
// gets its prices (and, where the row allows, its names, model text, description
// and import note) refreshed; a part that is not stored is staged in PriceList for
// the addition step. The routine is chosen by the version tag.

#include "core/run_state.h"
#include "db/currency.h"

#include <QString>
#include <array>

namespace morvane {

// The 33 values every update routine takes, in their order.
struct ListValues {
    QString kind;                       // 1
    QString partNo;                     // 2
    std::array<QString, 5> altKind;     // 3, 5, 7, 9, 11   (AKind_1 .. AKind_5)
    std::array<QString, 5> altNo;       // 4, 6, 8, 10, 12  (AltNO_1 .. AltNO_5)
    QString eName;                      // 13
    QString tName;                      // 14
    std::array<QString, 12> models;     // 15 .. 26         (Model_1 .. Model_12)
    QString description;                // 27
    QString import;                     // 28
    db::Currency price;                 // 29
    QString disPrice;                   // 30
    db::Currency sale;                  // 31
    QString disSale;                    // 32
    qint32 dateKey = 0;                 // 33, read by no update routine
};

// Calls the update routine of the trimmed strVer with the values; answers its result (0).
qint16 UpdatePartByVersion(RunState& s, const ListValues& v);

// The routines themselves; each answers 0 and handles no errors.
qint16 UpdatePart(RunState& s, const ListValues& v);
qint16 UpdatePartP45(RunState& s, const ListValues& v);
qint16 UpdatePartP48(RunState& s, const ListValues& v);
qint16 UpdatePartP49(RunState& s, const ListValues& v);
qint16 UpdatePartP61(RunState& s, const ListValues& v);
qint16 UpdatePartP64(RunState& s, const ListValues& v);
qint16 UpdatePartP65(RunState& s, const ListValues& v);
qint16 UpdatePartP66(RunState& s, const ListValues& v);
qint16 UpdatePartP68(RunState& s, const ListValues& v);

// The routine of a given choice (the pass over PriceListAll makes its own choice).
qint16 UpdatePartWith(RunState& s, UpdateRoutine routine, const ListValues& v);

}  // namespace morvane
