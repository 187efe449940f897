#pragma once
// What the transfer must know of the shop database before it writes anything: its
// version tag and the brand's BrandID; and whether the price-list check left rows
// for a second pass.

#include "core/run_state.h"

namespace morvane {

// Reads System.Ver into strVer (trimmed); 1 when it is one of the 28 version tags,
// else 0. An empty System table gives 0 and leaves strVer as it was.
qint16 CheckVersion(RunState& s);

// Sets lngBrandID from the brand table of strVer's table scheme; 0 = not found.
void FindBrandIDByVersion(RunState& s);
// Brand, by the brand's name, then the name followed by "_U" (and "UD" for UD_VOLVO).
void FindBrandID(RunState& s);
// Pta_BrandID, by BrandCar. A BrandID without a brand code counts as not found.
void FindBrandIDP66P68(RunState& s);

// 1 when PriceListAll of the price-list file has a row, else 0.
qint16 HasPriceListAllRows(RunState& s);

}  // namespace morvane
