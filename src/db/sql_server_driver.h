#pragma once
// "{SQL Server}" connections on a machine where no driver of that name is
// registered: they go through the FreeTDS ODBC driver, registered with the driver
// manager as the distribution does it, with the same server, database, login and
// password. A driver registered under "SQL Server" (a vendor driver or any other)
// is used as it stands and nothing here is asked.

#include "db/connection_string.h"

#include <QString>

namespace morvane::db {

// The name connection strings give the SQL Server driver (as ConnectionString
// hands it out, without its braces).
bool isSqlServerDriverName(const QString& name);

// Where a server box points, in the forms "host", "host\instance" and "host,port"
// (also "host\instance,port", where the port wins, and a "tcp:" in front). Blanks
// around the pieces are dropped; "." and "(local)" are this machine.
struct SqlServerAddress {
    QString host;
    QString instance;
    QString port;  // digits only, or empty for the driver's default
};
// Throws DbError when the port is not a number from 1 to 65535.
SqlServerAddress parseSqlServerAddress(const QString& server);

// The FreeTDS driver's name in the driver manager's list: the one named "FreeTDS",
// else the first whose library is FreeTDS's; "" when none is registered.
QString freeTdsDriverName();

// The connection string for driverName (FreeTDS) that reaches the server of cs:
// its server box as host, instance and port, every other key as it stands.
QString freeTdsConnectionString(const ConnectionString& cs, const QString& driverName);

// The same with the registered FreeTDS driver. Throws DbError when there is none.
QString sqlServerFallbackConnectionString(const ConnectionString& cs);

}  // namespace morvane::db
