// The data layer against the sqlite3 C API: the same 100,000 single-row updates
// by primary key on a SQLite file, once through Connection::execute and once
// directly, in one run. Prints both times and their ratio: for statements whose
// values are written into their texts (each text prepared on its own on both
// sides), and for one text run with new bound values (prepared once on both sides).
//
//   layer_bench [rows] [--autocommit]
//
// By default each side runs its updates inside one transaction, so the disk's
// flush per statement does not hide the layer's own cost; --autocommit runs
// every statement on its own, as the update step of a transfer does.

#include "db/connection.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>

namespace {

using Clock = std::chrono::steady_clock;

void check(int rc, sqlite3* db, const char* what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

void makeTable(const QString& path, int rows)
{
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
    check(sqlite3_exec(db, "CREATE TABLE Pta7 (PartID INTEGER PRIMARY KEY, PartNO TEXT, Price Currency)", nullptr,
                       nullptr, nullptr),
          db, "create");
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO Pta7 VALUES (?, ?, 0)", -1, &st, nullptr), db, "prepare");
    for (int i = 1; i <= rows; ++i) {
        sqlite3_bind_int(st, 1, i);
        const QByteArray no = QByteArray("40206-JX") + QByteArray::number(i);
        sqlite3_bind_text(st, 2, no.constData(), int(no.size()), SQLITE_TRANSIENT);
        check(sqlite3_step(st), db, "insert");
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
}

QString statement(int i, int round)
{
    return QStringLiteral("Update Pta7 Set Price = %1.25 Where PartID = %2").arg(i % 997 + round).arg(i);
}

const QString kBound = QStringLiteral("Update Pta7 Set Price = ? Where PartID = ?");

double viaLayer(const QString& path, int rows, bool autocommit, int round, bool bound)
{
    morvane::db::Connection cn;
    cn.setConnectionString(QStringLiteral("driver={Microsoft Access Driver (*.mdb)};dbq=") + path);
    cn.open();
    const auto t0 = Clock::now();
    if (!autocommit)
        cn.beginTrans();
    for (int i = 1; i <= rows; ++i) {
        if (bound)
            cn.execute(kBound, {QString::number(i % 997 + round) + QStringLiteral(".25"), i});
        else
            cn.execute(statement(i, round));
    }
    if (!autocommit)
        cn.commitTrans();
    const auto t1 = Clock::now();
    cn.close();
    return std::chrono::duration<double>(t1 - t0).count();
}

double direct(const QString& path, int rows, bool autocommit, int round, bool bound)
{
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
    const auto t0 = Clock::now();
    if (!autocommit)
        check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt* once = nullptr;
    if (bound)
        check(sqlite3_prepare_v2(db, kBound.toUtf8().constData(), -1, &once, nullptr), db, "prepare");
    for (int i = 1; i <= rows; ++i) {
        if (bound) {
            // One statement, run with new values each time.
            const QByteArray price = QByteArray::number(i % 997 + round) + ".25";
            sqlite3_bind_text(once, 1, price.constData(), int(price.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(once, 2, i);
            check(sqlite3_step(once), db, "step");
            sqlite3_reset(once);
            continue;
        }
        // The same statement text, prepared, run and finished each time.
        const QByteArray sql = statement(i, round).toUtf8();
        sqlite3_stmt* st = nullptr;
        check(sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr), db, "prepare");
        check(sqlite3_step(st), db, "step");
        sqlite3_finalize(st);
    }
    sqlite3_finalize(once);
    if (!autocommit)
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    const auto t1 = Clock::now();
    sqlite3_close(db);
    return std::chrono::duration<double>(t1 - t0).count();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int rows = 100000;
    bool autocommit = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--autocommit")
            autocommit = true;
        else
            rows = a.toInt();
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.accdb"));
    makeTable(path, rows);

    // Warm the file cache, then alternate the two sides.
    direct(path, std::min(rows, 1000), autocommit, 0, false);
    std::printf("%d single-row updates by primary key (%s), mean of 3 rounds\n", rows,
                autocommit ? "each its own transaction" : "one transaction");
    for (const bool bound : {false, true}) {
        double layer = 0, raw = 0;
        const int rounds = 3;
        for (int r = 1; r <= rounds; ++r) {
            raw += direct(path, rows, autocommit, r, bound);
            layer += viaLayer(path, rows, autocommit, r + 10, bound);
        }
        layer /= rounds;
        raw /= rounds;
        std::printf("%s\n", bound ? "one text with bound values, prepared once:" : "values in the texts, each prepared:");
        std::printf("  sqlite3 C API : %8.3f s  (%6.2f us/statement)\n", raw, raw * 1e6 / rows);
        std::printf("  Connection    : %8.3f s  (%6.2f us/statement)\n", layer, layer * 1e6 / rows);
        std::printf("  ratio         : %8.2f%s\n", layer / raw, bound ? "  (target <= 1.3)" : "");
    }
    return 0;
}
