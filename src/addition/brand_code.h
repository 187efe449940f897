#pragma once
// The brand-code family of the addition ("P.66 (Bar)", "P.68 (Bar)"): what it
// derives from a staged row (keys, cleaned names and models) and the name IDs of a
// turn. The procedure (addition_procedure.cpp) calls these for LookupFamily::BrandCode.

#include "addition/layout.h"
#include "core/run_state.h"
#include "text/part_numbers.h"

#include <QString>
#include <array>

namespace morvane::addition {

struct BrandCodeRow {
    // The keys by place: 0 the part's (the PartKey), k replacement number k's,
    // empty when that number is not taken up.
    std::array<QString, 6> key;
    // CleanText of the names (TName falls back to EName) and of the models, each
    // model cut to 30 characters.
    QString eName, tName;
    ModelFields models;

    // The turn's name IDs and index letters, worked out at its first new PartID.
    bool namesWorkedOut = false;
    qint32 eNameId = 0, tNameId = 0;
    QString eIndexLetter, tIndexLetter;
};

// The values of a staged row, as read (trimmed; tName before any fall-back).
struct StagedTexts {
    const QString& kind;
    const QString& partNo;
    const std::array<QString, 5>& altKind;
    const std::array<QString, 5>& altNo;
    const QString& eName;
    const QString& tName;
    const ModelFields& models;
};
BrandCodeRow brandCodeRow(const RunState& s, const Layout& layout, const StagedTexts& staged);

// Whether a staged number names a part of the brand-code family: a number that
// folds to nothing names none, whatever its kind.
bool brandCodeNumber(const QString& number);

// Works out the turn's name IDs once: a name takes the ID of its first row in the
// brand's parts table, or a new one from the counter of all brands. A counter that
// gives no ID for a name is an error of the row.
void workOutNameIds(RunState& s, BrandCodeRow& row);

// txtPartNO: the part's key, the Thai name and the first model.
QString brandCodeItemText(const BrandCodeRow& row);

}  // namespace morvane::addition
