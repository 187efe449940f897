#pragma once

#include "text/errors.h"

#include <QSqlError>
#include <QString>

#include <string>

namespace morvane::db {

// A failure of the data layer or of the database behind it.
struct DbError : morvane::Error {
    using morvane::Error::Error;
    explicit DbError(const char* message) : morvane::Error(std::string(message)) {}
};

// What a failed statement or connection says: the database's own text, else the driver's.
inline QString errorText(const QSqlError& e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.driverText();
    return t;
}

}  // namespace morvane::db
