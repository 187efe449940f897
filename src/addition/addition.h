#pragma once
// Addition of new parts: the staged rows of PriceList become parts, each with its
// new IDs, number rows and replacement group, one transaction per staged row.

#include "core/run_state.h"

namespace morvane {

// Calls the addition routine of the trimmed strVer with the chunk number, then
// (outside the brand-code scheme) renews the brand's placeholder rows. Answers 0.
qint16 AddNewPartsByVersion(RunState& s, qint16 chunkNo);

// The brand's staged rows: how many, and rsData opened on the first in PartNO
// order (1) or nothing staged (0).
qint32 CountStagedParts(RunState& s);
qint16 OpenStagedParts(RunState& s);

}  // namespace morvane
