#pragma once
// Test databases: SQLite files made from compact table descriptions, read back
// directly (not through the layer under test), and the SQLite ODBC driver
// registered with the driver manager under the SQL Server driver name.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>

#include <initializer_list>

namespace morvane::test {

using Row = QVariantList;
using Rows = QList<Row>;

// A folder removed with the object.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// Creates (or extends) a SQLite file. Each description is "Name(col type, ...)",
// e.g. "LastID(NameID Text, LastID Long)".
void createTables(const QString& path, const QStringList& descriptions);

// Runs statements on the file directly.
void execSql(const QString& path, const QString& sql, const QVariantList& params = {});
// Inserts rows positionally.
void insertRows(const QString& path, const QString& table, const Rows& rows);
// Inserts rows naming their columns: insertNamed(path, "Pta7", "PartID, Kind, PartNO", {{1, "K", "A-1"}}).
void insertNamed(const QString& path, const QString& table, const QString& columns, const Rows& rows);
// Rows of a query, values as stored.
Rows queryRows(const QString& path, const QString& sql, const QVariantList& params = {});
// The first value of the first row, or an invalid QVariant.
QVariant queryValue(const QString& path, const QString& sql, const QVariantList& params = {});

// Connection strings as the shop code builds them.
QString accessConnectionString(const QString& path, const QString& password = {});
QString sqlServerConnectionString(const QString& path);

// Points the ODBC driver manager at a test-local configuration that registers the
// SQLite ODBC driver as "SQL Server". Idempotent; call before the first ODBC use.
void registerSqlServerOdbcDriver();

}  // namespace morvane::test
