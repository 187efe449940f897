#pragma once
// The passes over the price-list file: every chunk row handed to the update step
// with the addition after each chunk, the check that refills PriceListAll with what
// still differs, the second pass over it and the change report into the grid.

#include "core/run_state.h"
#include "db/currency.h"

#include <QString>

namespace morvane {

void MovePriceListChunks(RunState& s);
void MovePriceListAll(RunState& s);
void FindChangedPartsByVersion(RunState& s);
void ListChangedPartsByVersion(RunState& s);

// The two members of the check and of the report: the brand-ID scheme and the
// brand-code scheme (which works the brand code out once before its first chunk).
void FindChangedParts(RunState& s);
void FindChangedPartsP66P68(RunState& s);
void ListChangedParts(RunState& s);
void ListChangedPartsP66P68(RunState& s);

// One list row judged against the shop database.
enum class PriceVerdict {
    Skipped,    // list price and sale both 0, or a number that names no part: no look-up
    Missing,    // no stored row
    Changed,    // stored, priced differently
    Unchanged,  // stored, priced the same
};

struct StoredPrice {
    PriceVerdict verdict = PriceVerdict::Skipped;
    // What the first stored row holds (Changed and Unchanged only).
    db::Currency price;
    db::Currency sale;
};

// Looks the part up on cnADO2 with rsFind (closed again before it returns) by the
// key of strVer's layout and compares the first stored row's price and sale with
// the list's. `brandCode` serves the brand-code scheme; "" works it out.
StoredPrice CompareStoredPrice(RunState& s, const QString& kind, const QString& partNo, db::Currency price,
                               db::Currency sale, const QString& brandCode = {});

}  // namespace morvane
