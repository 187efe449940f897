#pragma once
// The shop database's staging table PriceList: the price-list rows that the update
// step did not find, waiting for the addition step. One table for all brands; the
// column BrandID tells them apart.

#include "core/run_state.h"

namespace morvane {

// Drop PriceList and create it again with its three indexes, in the Access or the
// SQL Server dialect. Every brand's staged rows go with the drop. No error handling:
// without a PriceList table the drop fails and nothing else runs.
void CreatePriceListAccess(RunState& s);
void CreatePriceListSql(RunState& s);

// Removes the brand's staged rows ("Delete From PriceList Where BrandID = <id>").
void DeleteStagedRows(RunState& s);

// A PriceList column to filter on in the walk, delete and read-back of staged rows.
// On an embedded file it is written "+Column": SQLite then keeps that column's index
// out of the plan and the PartNO index serves, instead of visiting every staged row
// of the brand for each row. Other engines get the column as it stands.
QString StagingFilterColumn(const RunState& s, const char* column);

}  // namespace morvane
