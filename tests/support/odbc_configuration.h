#pragma once
// Points the ODBC driver manager of a test program at a configuration of its own:
// the drivers given (odbcinst.ini text) and no data sources. The driver manager
// reads it once: call before the program's first ODBC use.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <stdexcept>

namespace morvane::test {

inline void useOdbcConfiguration(const QString& folder, const QByteArray& drivers)
{
    const QDir dir(folder);
    QFile ini(dir.filePath(QStringLiteral("odbcinst.ini")));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write odbcinst.ini");
    ini.write(drivers);
    ini.close();
    QFile odbc(dir.filePath(QStringLiteral("odbc.ini")));
    odbc.open(QIODevice::WriteOnly | QIODevice::Truncate);
    odbc.close();
    qputenv("ODBCSYSINI", QFile::encodeName(dir.path()));
    qputenv("ODBCINSTINI", "odbcinst.ini");
    qputenv("ODBCINI", QFile::encodeName(dir.filePath(QStringLiteral("odbc.ini"))));
}

}  // namespace morvane::test
