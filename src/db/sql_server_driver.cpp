#include "db/sql_server_driver.h"

#include "db/db_error.h"
#include "db/sql_text.h"

#include <QFileInfo>
#include <odbcinst.h>

namespace morvane::db {

namespace {

// The library a registered driver loads, as odbcinst.ini gives it.
QString driverLibrary(const QString& driver)
{
    QByteArray value(4096, '\0');
    const int n = SQLGetPrivateProfileString(driver.toUtf8().constData(), "Driver", "", value.data(),
                                             int(value.size() - 1), "odbcinst.ini");
    return n > 0 ? QString::fromLocal8Bit(value.constData()) : QString();
}

bool isPort(const QString& text)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    return ok && port >= 1 && port <= 65535 && !text.startsWith(u'+') && !text.startsWith(u'-');
}

}  // namespace

bool isSqlServerDriverName(const QString& name)
{
    return name.compare(u"SQL Server", Qt::CaseInsensitive) == 0;
}

SqlServerAddress parseSqlServerAddress(const QString& server)
{
    SqlServerAddress a;
    QString rest = server.trimmed();
    if (rest.startsWith(u"tcp:", Qt::CaseInsensitive))
        rest = rest.mid(4).trimmed();
    if (const qsizetype comma = rest.indexOf(u','); comma >= 0) {
        a.port = rest.mid(comma + 1).trimmed();
        rest = rest.left(comma).trimmed();
        if (!isPort(a.port))
            throw DbError(QStringLiteral("The server '%1' names no valid port").arg(server));
    }
    if (const qsizetype slash = rest.indexOf(u'\\'); slash >= 0) {
        a.instance = rest.mid(slash + 1).trimmed();
        rest = rest.left(slash).trimmed();
    }
    if (rest == u"." || rest.compare(u"(local)", Qt::CaseInsensitive) == 0)
        rest = QStringLiteral("localhost");
    a.host = rest;
    return a;
}

QString freeTdsDriverName()
{
    const QStringList drivers = installedOdbcDrivers();
    for (const QString& d : drivers) {
        if (d.compare(u"FreeTDS", Qt::CaseInsensitive) == 0)
            return d;
    }
    for (const QString& d : drivers) {
        if (QFileInfo(driverLibrary(d)).fileName().startsWith(u"libtdsodbc"))
            return d;
    }
    return {};
}

QString freeTdsConnectionString(const ConnectionString& cs, const QString& driverName)
{
    const SqlServerAddress a = parseSqlServerAddress(cs.valueOr(QStringLiteral("server")));
    // FreeTDS asks the server's browser for an instance's port; a port given wins.
    const QString server = a.port.isEmpty() && !a.instance.isEmpty() ? a.host + u'\\' + a.instance : a.host;
    QString text = QStringLiteral("DRIVER={") + driverName + QStringLiteral("};Server=") + odbcValue(server) +
                   u';';
    if (!a.port.isEmpty())
        text += QStringLiteral("Port=") + a.port + u';';
    for (const auto& [key, value] : cs.pairs()) {
        if (key.compare(u"driver", Qt::CaseInsensitive) == 0 || key.compare(u"server", Qt::CaseInsensitive) == 0)
            continue;
        text += key + u'=' + odbcValue(value) + u';';
    }
    // Unless the string says otherwise: the protocol of SQL Server (a server of an
    // older one answers with its own), so that the login timeout holds for the one
    // attempt, without a second one in another protocol that waits on; and texts
    // that are not Unicode on the wire go as UTF-8.
    if (!cs.value(QStringLiteral("TDS_Version")))
        text += QStringLiteral("TDS_Version=7.4;");
    if (!cs.value(QStringLiteral("ClientCharset")))
        text += QStringLiteral("ClientCharset=UTF-8;");
    return text;
}

QString sqlServerFallbackConnectionString(const ConnectionString& cs)
{
    const QString driver = freeTdsDriverName();
    if (driver.isEmpty())
        throw DbError(
            "Data source name not found and no default driver specified (SQL Server; FreeTDS is not registered "
            "either)");
    return freeTdsConnectionString(cs, driver);
}

}  // namespace morvane::db
