#pragma once
// The two connections of a transfer: cnPriceList to the brand price-list file and
// cnADO2 to the shop database (an Access file or SQL Server). Every connection is
// made from the inputs read when the transfer started (RunState::inputs), so a box
// edited during a transfer does not reach its later reconnects.
//
// A value spliced into a connection string is braced (see db::odbcValue) when it
// holds ";", "{" or "}", so a box cannot add keys to the string.

#include "core/run_state.h"

#include <QString>
#include <QVariantList>

namespace morvane {

inline constexpr auto kAccessDriverAccdb = u"{Microsoft Access Driver (*.mdb, *.accdb)}";
inline constexpr auto kAccessDriverMdb = u"{Microsoft Access Driver (*.mdb)}";
inline constexpr auto kSqlServerDriver = u"{SQL Server}";

// The Access driver of both Access connections, chosen by the shop-file box: the
// accdb driver when the trimmed box ends in "accdb" (case-sensitive), else the mdb one.
QString AccessDriverRule(const QString& shopFilePath);

// The connection strings as the connections are opened with them.
QString PriceListConnectionString(const TransferInputs& in, const Secrets& secrets);
QString ShopAccessConnectionString(const TransferInputs& in, const QString& password);
QString ShopSqlConnectionString(const TransferInputs& in);

// Sets up and opens cnPriceList on the trimmed price-list path. Throws on failure.
void OpenPriceListConnection(RunState& s);

// Opens cnADO2 as the option chooses. Precondition: cnADO2 is closed or holds no
// object. Throws when it cannot be opened.
void OpenShopConnection(RunState& s);

// The Access branch: ShopFilePassword first, and once more with ShopFilePassword2
// when the first attempt fails for any reason. A failure of the retry is thrown.
void OpenShopConnectionAccess(RunState& s);

// Renews cnADO2: an open connection is closed and released, then a fresh one is
// opened with OpenShopConnection. Never called while a transaction is open. A shop
// file keeps its write-ahead log from the one to the other.
void ReconnectShop(RunState& s);

// Runs "Delete" & fromWhere (" From <table> Where ...") on cnADO2 through strSQL and
// answers the rows it removed. A driver that keeps no count is asked again: 0 when
// "Select *" & fromWhere still finds a row, otherwise 1.
qint64 DeleteRows(RunState& s, const QString& fromWhere, const QVariantList& params = {});

}  // namespace morvane
