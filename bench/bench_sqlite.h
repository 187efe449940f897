#pragma once
// What the benches use of the sqlite3 C API to build their files and replay
// statements: a failure ends the bench with the database's message.

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <string>

namespace morvane::bench {

inline void check(int rc, sqlite3* db, const std::string& what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what.c_str(), sqlite3_errmsg(db));
        std::exit(1);
    }
}

inline void exec(sqlite3* db, const std::string& sql)
{
    check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db, sql.substr(0, 200));
}

inline sqlite3* openFile(const QString& path)
{
    sqlite3* db = nullptr;
    check(sqlite3_open(QFile::encodeName(path).constData(), &db), db, "open");
    return db;
}

}  // namespace morvane::bench
