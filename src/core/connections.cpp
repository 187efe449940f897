/*
 * Builds the connection strings and opens, retries and renews the two connections held in
 * RunState. The strings come from the copied inputs and the secrets, and the option chooses
 * between an Access file and SQL Server for the shop side. Settings are applied to a connection
 * before it is opened, and ReconnectShop goes through the same path as the first opening, so both
 * end up configured alike.
 */
#include "core/connections.h"

#include "db/sql_text.h"
#include "text/mdu_value.h"

#include <exception>

namespace morvane {

namespace {

constexpr int kAccessCommandTimeout = 20;
constexpr int kSqlCommandTimeout = 100;
constexpr int kServerSideCursor = 2;
constexpr int kModeReadWrite = 3;

QString accessConnectionString(const QString& shopFilePath, const QString& file, const QString& password)
{
    // The path is trimmed but the password is not, since a blank at its end may belong to it.
    return QStringLiteral("driver=") + AccessDriverRule(shopFilePath) + QStringLiteral(";dbq=") +
           db::odbcValue(trimBlanks(file)) + QStringLiteral(";UID=admin;PWD=") + db::odbcValue(password);
}

void openShopAccessWith(RunState& s, const QString& password)
{
    db::Connection& cn = s.shop();
    cn.setConnectionString(ShopAccessConnectionString(s.inputs, password));
    cn.setCommandTimeout(kAccessCommandTimeout);
    cn.setCursorLocation(kServerSideCursor);
    // A shop file is worked with a write-ahead log while the transfer holds it.
    cn.setWriteAheadLog(true);
    cn.open();
}

}  // namespace

QString AccessDriverRule(const QString& shopFilePath)
{
    const QString path = trimBlanks(shopFilePath);
    // For example " /data/shop.accdb " is trimmed and matches, while "/data/shop.ACCDB" and an
    // empty path fall through to the mdb driver.
    if (path.size() >= 5 && path.right(5) == u"accdb")
        return QString::fromUtf16(kAccessDriverAccdb);
    return QString::fromUtf16(kAccessDriverMdb);
}

QString PriceListConnectionString(const TransferInputs& in, const Secrets& secrets)
{
    // The driver follows the shop file, not the price list: an .mdb price list used with an .accdb
    // shop file is opened with the accdb driver.
    return accessConnectionString(in.shopFilePath, in.priceListPath, secrets.priceListPassword);
}

QString ShopAccessConnectionString(const TransferInputs& in, const QString& password)
{
    return accessConnectionString(in.shopFilePath, in.shopFilePath, password);
}

QString ShopSqlConnectionString(const TransferInputs& in)
{
    return QStringLiteral("driver=") + QString::fromUtf16(kSqlServerDriver) + QStringLiteral(";server=") +
           db::odbcValue(in.server) + QStringLiteral(";uid=") + db::odbcValue(in.login) +
           QStringLiteral(";pwd=") + db::odbcValue(in.password) + QStringLiteral(";database=") +
           db::odbcValue(in.database) + QStringLiteral(";");
}

void OpenPriceListConnection(RunState& s)
{
    db::Connection& cn = s.priceList();
    cn.setConnectionString(PriceListConnectionString(s.inputs, s.secrets));
    cn.setCommandTimeout(kAccessCommandTimeout);
    cn.setCursorLocation(kServerSideCursor);
    cn.open();
}

void OpenShopConnection(RunState& s)
{
    if (s.inputs.optAccess) {
        OpenShopConnectionAccess(s);
        return;
    }
    db::Connection& cn = s.shop();
    cn.setConnectionString(ShopSqlConnectionString(s.inputs));
    cn.setCommandTimeout(kSqlCommandTimeout);
    cn.setCursorLocation(kServerSideCursor);
    cn.setMode(kModeReadWrite);
    cn.open();
}

void OpenShopConnectionAccess(RunState& s)
{
    try {
        openShopAccessWith(s, s.secrets.shopFilePassword);
        return;
    } catch (const std::exception&) {
        // Any failure of the first attempt: one more with the second password.
    }
    // Works on the same cnADO2 object as the first attempt, with all its settings applied again
    // and just the password changed.
    openShopAccessWith(s, s.secrets.shopFilePassword2);
}

void ReconnectShop(RunState& s)
{
    if (s.cnADO2 && s.cnADO2->isOpen()) {
        // Opened again at once: a shop file keeps its write-ahead log meanwhile.
        s.cnADO2->closeKeepingLog();
        // Releasing the object makes shop() create a new one, so no setting of the old connection
        // carries over.
        s.cnADO2.reset();
    }
    OpenShopConnection(s);
}

qint64 DeleteRows(RunState& s, const QString& fromWhere, const QVariantList& params)
{
    // The text is joined without a separator, so fromWhere has to begin with a blank.
    s.strSQL = QStringLiteral("Delete") + fromWhere;
    const qint64 removed = s.shop().execute(s.strSQL, params);
    if (removed != db::kRowCountUnknown)
        return removed;
    // Without a count the result is a yes or no: after five rows are removed it is 1, and it is
    // also 1 when no row matched in the first place. Using rsCheck leaves a walk that the caller
    // has open on rsData or rsFind undisturbed.
    s.strSQL = QStringLiteral("Select *") + fromWhere;
    s.rsCheck.openReadOnly(s.strSQL, s.shop(), params);
    const bool stays = !s.rsCheck.eof();
    s.rsCheck.close();
    return stays ? 0 : 1;
}

}  // namespace morvane
