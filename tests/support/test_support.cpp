/*
 * Builds SQLite files for tests and reads them back, and registers the SQLite ODBC driver under
 * another name. Each file helper opens its own short-lived connection through Direct and sends its
 * statements through run, which turns any SQL error into an exception, so a broken fixture stops
 * the test at once. Since no connection outlives its helper, a file can be written by one call and
 * read by the next. The driver registration happens during static initialization, and its
 * configuration folder lives until the program ends.
 */
#include "test_support.h"

#include "odbc_configuration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <clocale>
#include <cstdlib>
#include <stdexcept>

namespace morvane::test {

namespace {

// A direct connection to a file, removed when it goes out of scope.
class Direct {
public:
    explicit Direct(const QString& path)
        : name_(QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        // addDatabase replaces a connection of the same name, so the UUID in the name keeps
        // simultaneous Direct objects apart.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        if (!db.open())
            throw std::runtime_error(("cannot open " + path + ": " + db.lastError().text()).toStdString());
    }
    ~Direct()
    {
        {
            // The inner block ends this handle before removeDatabase runs; Qt warns about a
            // connection still in use if a handle outlives it. Queries made by the callers must be
            // gone by then too, so they are declared after the Direct.
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

private:
    QString name_;
};

void run(QSqlQuery& q, const QString& sql, const QVariantList& params)
{
    bool ok;
    if (params.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        // Values bind to the ? marks by 0-based index. The loop and the exec are skipped once
        // prepare has failed, so lastError still describes the prepare.
        for (int i = 0; ok && i < params.size(); ++i)
            q.bindValue(i, params[i]);
        ok = ok && q.exec();
    }
    if (!ok)
        throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
}

}  // namespace

TempDir::TempDir()
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

void createTables(const QString& path, const QStringList& descriptions)
{
    Direct d(path);
    QSqlQuery q(d.db());
    for (const QString& desc : descriptions)
        run(q, QStringLiteral("CREATE TABLE ") + desc, {});
}

void execSql(const QString& path, const QString& sql, const QVariantList& params)
{
    Direct d(path);
    QSqlQuery q(d.db());
    run(q, sql, params);
}

void insertRows(const QString& path, const QString& table, const Rows& rows)
{
    if (rows.isEmpty())
        return;
    Direct d(path);
    QSqlDatabase db = d.db();
    // One transaction covers the whole batch. If a row fails, run throws before the commit, and
    // closing the connection rolls back the rows already inserted.
    db.transaction();
    QSqlQuery q(db);
    for (const Row& r : rows) {
        QStringList marks;
        for (int i = 0; i < r.size(); ++i)
            marks << QStringLiteral("?");
        run(q, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(u',')), r);
    }
    db.commit();
}

void insertNamed(const QString& path, const QString& table, const QString& columns, const Rows& rows)
{
    QStringList marks;
    // One mark more than there are commas: "PartID, Kind, PartNO" has two commas and gets "?,?,?".
    // A column list must therefore contain no other commas.
    for (int i = 0; i <= int(columns.count(u',')); ++i)
        marks << QStringLiteral("?");
    for (const Row& r : rows)
        execSql(path, QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(table, columns, marks.join(u',')), r);
}

Rows queryRows(const QString& path, const QString& sql, const QVariantList& params)
{
    Direct d(path);
    Rows out;
    {
        QSqlQuery q(d.db());
        run(q, sql, params);
        while (q.next()) {
            Row r;
            for (int i = 0; i < q.record().count(); ++i)
                r << q.value(i);
            out << r;
        }
    }
    return out;
}

QVariant queryValue(const QString& path, const QString& sql, const QVariantList& params)
{
    const Rows rows = queryRows(path, sql, params);
    if (rows.isEmpty() || rows.first().isEmpty())
        return {};
    return rows.first().first();
}

QString accessConnectionString(const QString& path, const QString& password)
{
    return QStringLiteral("driver={Microsoft Access Driver (*.mdb)};dbq=") + path +
           QStringLiteral(";UID=admin;PWD=") + password;
}

QString sqlServerConnectionString(const QString& path)
{
    return QStringLiteral("driver={SQL Server};server=localhost;uid=sa;pwd=;database=") + path +
           QStringLiteral(";");
}

void registerSqlServerOdbcDriver()
{
    // Set only at the very end, so a call that threw is tried again by the next one instead of
    // counting as done.
    static bool done = false;
    if (done)
        return;
    QString driver = QString::fromLocal8Bit(qgetenv("MORVANE_TEST_ODBC_DRIVER"));
    if (driver.isEmpty() || !QFileInfo::exists(driver)) {
        for (const char* p : {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so",
                              "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/odbc/libsqlite3odbc.so",
                              "/usr/lib64/libsqlite3odbc.so"}) {
            if (QFileInfo::exists(QString::fromLatin1(p))) {
                driver = QString::fromLatin1(p);
                break;
            }
        }
    }
    if (driver.isEmpty())
        throw std::runtime_error("the SQLite ODBC driver is not installed");
    // Static, because the driver manager needs the configuration file after this function has
    // returned.
    static QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("cannot create the ODBC configuration folder");
    // The section name must equal the driver name in sqlServerConnectionString; that match is what
    // leads such a connection to the SQLite driver.
    useOdbcConfiguration(dir.path(), "[SQL Server]\nDescription=SQLite3 ODBC driver under the SQL Server name\nDriver=" +
                                         driver.toLocal8Bit() + "\nThreading=2\n");
    done = true;
}

}  // namespace morvane::test

namespace {
// The driver manager reads its configuration once: register before anything in
// the test program touches ODBC.
// The driver manager hands text to the SQLite driver in the character set of the
// locale, as it does in the program, whose Qt start-up takes the user's locale.
const bool odbcRegistered = (std::setlocale(LC_ALL, "C.UTF-8"), morvane::test::registerSqlServerOdbcDriver(), true);
}  // namespace
