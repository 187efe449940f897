#pragma once
// Part identity services: named ID counters, replacement-number groups and their
// reorganise pass, links of parts to car models, and the repair of parts stored
// with an empty number. All work on the shop connection of the run state.

#include "core/run_state.h"

#include <QString>
#include <array>
#include <vector>

namespace morvane {

// Named counters of table LastID. 0 means no ID was handed out.
qint32 GetNextID(RunState& s, const QString& name);
qint32 GetNextIDSql(RunState& s, const QString& name);
qint32 GetNextIDAccess(RunState& s, const QString& name);

// Readers of a part's stored partners and Fac links. Called on their own they catch
// their own errors and answer 0; the Open* readers leave rsFind open on the first row
// when they answer 1. Within a save a failing read goes to the caller instead.
qint32 CountAltMembersByVersion(RunState& s, qint32 brandId, qint32 partId);
qint32 CountAltMembers(RunState& s, qint32 brandId, qint32 partId);
qint32 CountAltMembersP66P68(RunState& s, qint32 partId);
qint16 OpenAltMembersByVersion(RunState& s, qint32 brandId, qint32 partId);
qint16 OpenAltMembers(RunState& s, qint32 brandId, qint32 partId);
qint16 OpenAltMembersP66P68(RunState& s, qint32 partId);
qint32 CountFacLinks(RunState& s, qint32 brandId, qint32 partId);
qint16 OpenFacLinks(RunState& s, qint32 brandId, qint32 partId);

void DedupeAltGroup(RunState& s);
void DedupeFacList(RunState& s);

// Saves the group of partId with up to five replacement IDs (0 = none). Errors,
// those of its reads included, travel to the caller. Always answers 0.
qint16 SaveAltGroupByVersion(RunState& s, qint32 partId, qint32 r1, qint32 r2, qint32 r3, qint32 r4, qint32 r5);
qint16 SaveAltGroup(RunState& s, qint32 partId, qint32 r1, qint32 r2, qint32 r3, qint32 r4, qint32 r5);
qint16 SaveAltGroupP66P68(RunState& s, qint32 partId, qint32 r1, qint32 r2, qint32 r3, qint32 r4, qint32 r5);

// Rewrites every replacement group of the brand, one transaction per group.
void ReorganiseAltGroupsByVersion(RunState& s);
void ReorganiseAltGroups(RunState& s);
void ReorganiseAltGroupsP66P68(RunState& s);

// Links a part to its car models (brand-code scheme). Always answers 0.
using ModelTexts = std::array<QString, 12>;
qint16 LinkPartModels(RunState& s, qint32 partId, const ModelTexts& models);
qint16 FindModelID(RunState& s, const QString& brandAndModel);
qint16 HasBrandCarLink(RunState& s, qint32 partId, qint32 brandId, qint32 modelId);

// The steps of the repair of parts with an empty number.
enum class RepairStep {
    None,          // no step failed
    FindingParts,  // reading the next part with an empty number
    RemovingPart,  // removing the part in hand (partInHand)
    SettingCounter,
};

// What the repair of parts with an empty number did.
struct BlankNumberRepair {
    std::vector<qint32> removedPartIds;  // in the order they were removed
    bool counterSet = false;             // false when the parts table is empty
    qint32 greatestPartId = 0;           // the value the counter was set to
    RepairStep failedStep = RepairStep::None;  // the step an error stopped
    qint32 partInHand = 0;               // the part whose removal failed
};

// Removes the brand's parts whose number is the empty text, with their number and
// group rows (each part in one transaction of its own), and sets the brand's part
// counter to the greatest PartID left. Answers the number of parts removed.
// A part whose delete removes no row of the parts table (its stored PartID does
// not match the one read) stops the repair with an error naming the PartID; a
// stored PartID that is not a whole number is an error where it is read.
qint32 DeleteBlankPartNumbers(RunState& s, BlankNumberRepair* report = nullptr);

}  // namespace morvane
