#pragma once
// One transfer, as the UpDate button starts it: check both paths, open both
// databases, tell the version tag and the brand, run the transfer steps, close.

#include "core/messages.h"
#include "core/run_state.h"

namespace morvane {

// The Click of cmdUpDate: one whole transfer through s.ui. Every exit leaves the
// window idle (normal pointer, button enabled) with both connections closed. Errors
// end in rolling back, closing and message H; nothing is thrown to the caller.
void ClickUpDate(RunState& s);

// The body of a transfer once both databases are open, the version tag is known and
// lngBrandID is not 0: the staging table, the passes, the reorganise pass.
// Handles no errors.
void RunTransfer(RunState& s);

}  // namespace morvane
