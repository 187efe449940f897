#pragma once
// ODBC connection strings: keys are case-insensitive, values may be braced.

#include <QString>
#include <QList>
#include <optional>
#include <utility>

namespace morvane::db {

class ConnectionString {
public:
    // Parses "key=value;key={value;with;semicolons};..."; keys keep their first
    // occurrence as ODBC does. Throws DbError on an unterminated brace.
    static ConnectionString parse(const QString& text);

    // Value of a key (case-insensitive), braces removed and "}}" undone.
    std::optional<QString> value(const QString& key) const;
    QString valueOr(const QString& key, const QString& fallback = {}) const;
    const QList<std::pair<QString, QString>>& pairs() const { return pairs_; }

private:
    QList<std::pair<QString, QString>> pairs_;
};

// Drivers registered with the ODBC driver manager (odbcinst.ini in use).
QStringList installedOdbcDrivers();
bool isOdbcDriverInstalled(const QString& name);

// The two Access drivers the shop files are opened with.
bool isAccessDriverName(const QString& name);

}  // namespace morvane::db
