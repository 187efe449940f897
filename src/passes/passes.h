#pragma once
// The passes over the price-list file: every chunk row handed to the update step
// with the addition after each chunk, the check that refills PriceListAll with what
// still differs, the second pass over it and the change report into the grid.

#include "core/run_state.h"

namespace morvane {

void MovePriceListChunks(RunState& s);
void MovePriceListAll(RunState& s);
void FindChangedPartsByVersion(RunState& s);
void ListChangedPartsByVersion(RunState& s);

}  // namespace morvane
