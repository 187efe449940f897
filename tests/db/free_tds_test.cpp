// On a machine with no driver registered under the SQL Server name, "{SQL Server}"
// connections go through FreeTDS, registered as the distribution registers it.

#include "db/connection.h"
#include "db/db_error.h"
#include "db/sql_server_driver.h"
#include "free_tds.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::test;

namespace {

// The driver manager reads its configuration once: in place before the first use.
const bool freeTdsOnly = (registerOnlyFreeTds(), true);

// The semicolon makes the braces in shopString necessary: unquoted, the value would end there and
// the rest would read as another key. The timeout test searches error texts for the part after it.
const QString kPassword = QStringLiteral("Zq-71;secret");

QString shopString(const QString& server)
{
    return QStringLiteral("driver={SQL Server};server=") + server + QStringLiteral(";uid=sa;pwd={") + kPassword +
           QStringLiteral("};database=Zentavo;");
}

}  // namespace

// Walks the lookup through three driver configurations: the section named FreeTDS, the same entry
// under another name, and no such entry at all. The order matters, since each step replaces the
// configuration the one before it used.
TEST(FreeTdsFallback, FreeTdsIsFoundByItsNameElseByItsLibrary)
{
    EXPECT_FALSE(db::isOdbcDriverInstalled(QStringLiteral("SQL Server")));
    EXPECT_EQ(db::freeTdsDriverName(), QStringLiteral("FreeTDS"));

    const QString folder = qEnvironmentVariable("ODBCSYSINI");
    QFile ini(QDir(folder).filePath(QStringLiteral("odbcinst.ini")));
    // Stops here before anything is replaced, so a failed read leaves the configuration as it was.
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray registered = ini.readAll();
    ini.close();
    QByteArray renamed = registered;
    // Only the section header changes. The driver library line under it stays, and is what still
    // identifies the entry, so the lookup returns the new section name.
    renamed.replace("[FreeTDS]", "[TDS 1.3]");
    useOdbcConfiguration(folder, "[SQLite3]\nDriver=libsqlite3odbc.so\n" + renamed);
    EXPECT_EQ(db::freeTdsDriverName(), QStringLiteral("TDS 1.3"));
    useOdbcConfiguration(folder, "[SQLite3]\nDriver=libsqlite3odbc.so\n");
    // With neither name nor library to go by, the lookup gives an empty string, and building a
    // fallback connection string throws instead of naming no driver.
    EXPECT_EQ(db::freeTdsDriverName(), QString());
    EXPECT_THROW(db::sqlServerFallbackConnectionString(db::ConnectionString::parse(shopString(QStringLiteral("h")))),
                 db::DbError);
    // The connection tests in this process need the FreeTDS entry back.
    useOdbcConfiguration(folder, registered);
}

TEST(FreeTdsFallback, AnUnreachableServerFailsThroughFreeTdsWithinTheConnectionTimeout)
{
    struct Case {
        const char* name;
        TestListener::Mode mode;
        // When false, the port is still used in the connection string but no connection is
        // expected to arrive on it.
        bool listening;
    };
    for (const Case& c : {Case{"accepts and closes", TestListener::AcceptAndClose, true},
                          Case{"accepts and never answers", TestListener::AcceptAndKeepSilent, true},
                          Case{"nothing listens", TestListener::AcceptAndClose, false}}) {
        SCOPED_TRACE(c.name);
        TestListener listener(c.mode, c.listening);
        const QString server = QStringLiteral("127.0.0.1,%1").arg(listener.port());
        db::Connection cn;
        cn.setConnectionString(shopString(server));
        // Seconds, while the elapsed check below is in milliseconds; the gap between 2 and 15
        // seconds leaves room for a slow machine.
        cn.setConnectionTimeout(2);
        QElapsedTimer clock;
        clock.start();
        QString error;
        try {
            cn.open();
            // Records the failure without leaving the test, so the checks below still run.
            ADD_FAILURE() << "opened";
        } catch (const db::DbError& e) {
            error = QString::fromUtf8(e.what());
        }
        // Well inside the minute FreeTDS waits for a login on its own.
        EXPECT_LT(clock.elapsed(), 15000);
        EXPECT_FALSE(cn.isOpen());
        // The driver's own tag shows that FreeTDS was loaded and made the attempt. Together with
        // the next check it rules out a driver manager error about a driver it could not find.
        EXPECT_TRUE(error.contains(QStringLiteral("[FreeTDS]"))) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("not found"), Qt::CaseInsensitive)) << error.toStdString();
        EXPECT_TRUE(error.contains(server)) << error.toStdString();
        // Catches a password cut at its semicolon as well as one shown whole.
        EXPECT_FALSE(error.contains(QStringLiteral("secret"))) << error.toStdString();
        // Ties the outcome to the network: a listening server must have been reached, and a closed
        // port must have seen nothing.
        EXPECT_EQ(listener.connections() > 0, c.listening);
    }
}

TEST(FreeTdsConnectionStrings, ServerFormsReachTheDriverAsHostInstanceAndPort)
{
    struct Case {
        const char* box;
        const char* host;
        const char* instance;
        const char* port;
        const char* server;  // FreeTDS's Server= and Port= pieces
    };
    for (const Case& c : {
             Case{"shop-db", "shop-db", "", "", "Server=shop-db;"},
             Case{"shop-db\\SHOPSQL", "shop-db", "SHOPSQL", "", "Server=shop-db\\SHOPSQL;"},
             Case{"10.0.0.5,1533", "10.0.0.5", "", "1533", "Server=10.0.0.5;Port=1533;"},
             // A port given with an instance is where the instance listens.
             Case{"shop-db\\SHOPSQL,1533", "shop-db", "SHOPSQL", "1533", "Server=shop-db;Port=1533;"},
             Case{" tcp:shop-db , 1533 ", "shop-db", "", "1533", "Server=shop-db;Port=1533;"},
             Case{"(local)\\SQLEXPRESS", "localhost", "SQLEXPRESS", "", "Server=localhost\\SQLEXPRESS;"},
             Case{".", "localhost", "", "", "Server=localhost;"},
         }) {
        SCOPED_TRACE(c.box);
        // Blanks around the parts and a tcp: prefix are dropped, and both (local) and a single dot
        // become localhost.
        const db::SqlServerAddress a = db::parseSqlServerAddress(QString::fromUtf8(c.box));
        EXPECT_EQ(a.host, QString::fromUtf8(c.host));
        EXPECT_EQ(a.instance, QString::fromUtf8(c.instance));
        EXPECT_EQ(a.port, QString::fromUtf8(c.port));
        const QString text = db::freeTdsConnectionString(
            db::ConnectionString::parse(shopString(QString::fromUtf8(c.box))), QStringLiteral("FreeTDS"));
        // Only the start is compared, because login, password and database follow. The closing
        // semicolon in the expected text matters: for host, instance and port 1533 together, it
        // proves that the instance is left out of Server= once a port is known.
        EXPECT_TRUE(text.startsWith(QStringLiteral("DRIVER={FreeTDS};") + QString::fromUtf8(c.server)))
            << text.toStdString();
    }

    // Login, password and database reach the driver as they stand, blanks and all,
    // and none of them can add a key.
    EXPECT_EQ(db::freeTdsConnectionString(
                  db::ConnectionString::parse(
                      QStringLiteral("driver={SQL Server};server=shop-db;uid= sa;pwd={a;b}}};database=Zen tavo;")),
                  QStringLiteral("FreeTDS")),
              QStringLiteral("DRIVER={FreeTDS};Server=shop-db;uid={ sa};pwd={a;b}}};database=Zen tavo;"
                             "TDS_Version=7.4;ClientCharset=UTF-8;"));

    // A port must be a whole number within the TCP range: empty, mixed with letters, zero, above
    // 65535 and negative are each refused.
    for (const char* box : {"shop-db,", "shop-db,14x3", "shop-db,0", "shop-db,70000", "shop-db,-1"}) {
        SCOPED_TRACE(box);
        EXPECT_THROW(db::parseSqlServerAddress(QString::fromUtf8(box)), db::DbError);
    }
}
