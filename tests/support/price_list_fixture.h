#pragma once
// Brand price-list files for the preparation tools: the chunk tables and their
// count list, the file's own staging table PriceList, the raw tables PriceNew_<n>,
// PriceNew_O, PriceList_New, the older lists PriceLast_<n>, and a small shop
// parts table that two of the tools read.

#include "test_support.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace morvane::test::prices {

// PriceNew_<n>: ID (the file's own row number), then the raw columns.
QString priceNewTable(int n);
// PriceLast_<n>: the 32 list-row columns without PartNew and FPartNew.
QString priceLastTable(int n);
// <prefix>_Count(Count Integer).
QString countTable(const QString& prefix);
// PriceNew_O(PartNO, EName).
QString priceNewOTable();
// Pta<B>(PartID, PartNO, FPartNO, Kind, TName): what the tools read of the shop.
QString shopPartsTable(qint32 brandId);

// A price-list file with the chunk tables `chunks` listed in PriceList_Count,
// PriceListAll, the staging table PriceList, PriceList_New, PriceNew_O, the raw
// tables `raw` listed in PriceNew_Count and the older lists `last` in PriceLast_Count.
void createPrepareFile(const QString& path, const QList<int>& chunks, const QList<int>& raw,
                       const QList<int>& last = {});

// Inserts rows by column name; a column a row does not name keeps its default (Null).
void insertNamed(const QString& path, const QString& table, const QList<QVariantMap>& rows);

// A shop file of the given version with the brand "VADUDA" under brandId
// and the small parts table Pta<brandId>.
void createToolShop(const QString& path, const QString& version, qint32 brandId = 7);

}  // namespace morvane::test::prices
