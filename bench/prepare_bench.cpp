// The preparation commands that used to look rows up by scanning whole tables, run
// as a user runs them (morvane-tools <command> --price-list <file> --yes) on
// generated price-list files of two sizes: the wall time of each, the ratio of the
// two (four times the rows should take at most about five times as long) and the
// command's peak memory. build-price-list-chunks is also run on 50,000 and 200,000
// raw rows, whose peaks should differ little.
//
//   prepare_bench [rows]      default 25000; the second size is 4 x rows
//   prepare_bench --only <command> [rows]

#include "bench_sqlite.h"
#include "price_list_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using morvane::bench::check;
using morvane::bench::exec;
using morvane::bench::openFile;

using Clock = std::chrono::steady_clock;
namespace prices = morvane::test::prices;

std::string number(const char* prefix, long long n, int digits)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s%0*lld", prefix, digits, n);
    return buffer;
}

// One row of a list table by column name; the columns it does not name stay Null.
struct Row {
    std::vector<std::pair<std::string, std::string>> texts;
    double price = 0;
    double sale = 0;
    // Sets a column, replacing the value it was given before.
    Row& set(const std::string& column, const std::string& value)
    {
        for (auto& [c, v] : texts) {
            if (c == column) {
                v = value;
                return *this;
            }
        }
        texts.emplace_back(column, value);
        return *this;
    }
};

// Inserts rows into a table in one transaction.
void fill(sqlite3* db, const std::string& table, long long count, const std::function<Row(long long)>& make)
{
    exec(db, "BEGIN");
    for (long long i = 0; i < count; ++i) {
        const Row r = make(i);
        std::string columns = "Price, Sale";
        std::string values = std::to_string(r.price) + ", " + std::to_string(r.sale);
        for (const auto& [c, v] : r.texts) {
            columns += ", " + c;
            std::string quoted;
            for (char ch : v)
                quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
            values += ", '" + quoted + "'";
        }
        exec(db, "INSERT INTO " + table + " (" + columns + ") VALUES (" + values + ")");
    }
    exec(db, "COMMIT");
}

// A raw or work row of a full width: numbers, five replacement pairs, names, models.
Row listRow(const std::string& kind, const std::string& partNo, long long i, double price)
{
    Row r;
    r.set("Kind", kind).set("PartNO", partNo);
    for (int k = 1; k <= 5; ++k)
        r.set("AKind_" + std::to_string(k), "0").set("AltNO_" + std::to_string(k), number("ALT", i * 5 + k, 9));
    r.set("EName", "FILTER ASSY " + std::to_string(i)).set("TName", "ไส้กรองน้ำมัน " + std::to_string(i));
    for (int k = 1; k <= 12; ++k)
        r.set("Model_" + std::to_string(k), "MODEL " + std::to_string(k));
    r.set("Description", "desc").set("Import", "imp").set("DisPrice", "").set("DisSale", "");
    r.price = price;
    r.sale = price * 0.9;
    return r;
}

// A file with chunk 1 and raw table 1 whose PriceNew_1 holds rows made by make;
// more(db) adds what else the command reads.
void makeRawFile(const QString& path, long long rows, const std::function<Row(long long)>& make,
                 const std::function<void(sqlite3*)>& more = {})
{
    prices::createPrepareFile(path, {1}, {1});
    sqlite3* db = openFile(path);
    fill(db, "PriceNew_1", rows, make);
    if (more)
        more(db);
    sqlite3_close(db);
}

struct Fixture {
    const char* command;
    // Creates the file for that many rows.
    std::function<void(const QString& path, long long rows)> make;
};

QList<int> chunksFor(long long rows)
{
    QList<int> list;
    for (int k = 1; k <= int(rows / 10000) + 2 && k <= 51; ++k)
        list << k;
    return list;
}

const std::vector<Fixture>& fixtures()
{
    static const std::vector<Fixture> list = {
        {"build-price-list-chunks",
         [](const QString& path, long long rows) {
             prices::createPrepareFile(path, chunksFor(rows), {1});
             sqlite3* db = openFile(path);
             // One row in ten repeats an earlier number at a lower price.
             fill(db, "PriceNew_1", rows, [](long long i) {
                 const long long n = i % 10 == 9 ? i - 3 : i;
                 return listRow(i % 3 == 0 ? "1" : "0", number("AB", n, 8), i, i % 10 == 9 ? 50 : 100 + i % 700);
             });
             sqlite3_close(db);
         }},
        {"merge-new-prices-to-price-new",
         [](const QString& path, long long rows) {
             makeRawFile(
                 path, rows, [](long long i) { return listRow("0", number("P", i, 8), i, 100 + i % 500); },
                 [rows](sqlite3* db) {
                     // Half the list changes prices, one row in ten keeps them, the rest is new.
                     fill(db, "PriceList_New", rows, [](long long i) {
                         const int part = int(i % 10);
                         if (part < 5)
                             return listRow("0", number("P", i, 8), i, 200 + i % 500);
                         if (part < 6)
                             return listRow("0", number("P", i, 8), i, 100 + i % 500);
                         return listRow("0", number("Q", i, 8), i, 300);
                     });
                 });
         }},
        {"merge-new-prices-to-chunks",
         [](const QString& path, long long rows) {
             const QList<int> chunks = chunksFor(rows);
             prices::createPrepareFile(path, chunks, {});
             sqlite3* db = openFile(path);
             for (int k = 1; k <= int((rows + 9999) / 10000); ++k) {
                 const long long first = (k - 1) * 10000LL;
                 const long long count = std::min<long long>(10000, rows - first);
                 fill(db, "PriceList_" + std::to_string(k), count, [&](long long j) {
                     const std::string n = number("P", first + j, 8);
                     return listRow("0", n, first + j, 100).set("PartNew", n).set("FPartNew", n);
                 });
             }
             fill(db, "PriceList_New", rows, [](long long i) {
                 const std::string n = number(i % 10 < 6 ? "P" : "Q", i, 8);
                 return listRow("0", n, i, 200 + i % 500).set("PartNew", n).set("FPartNew", n);
             });
             sqlite3_close(db);
         }},
        {"merge-ford-price-last",
         [](const QString& path, long long rows) {
             prices::createPrepareFile(path, {1}, {1}, {1});
             sqlite3* db = openFile(path);
             fill(db, "PriceNew_1", rows, [](long long i) { return listRow("0", number("P", i, 8), i, 100); });
             // Half the older list is known to PriceNew_1 (under its folded number).
             fill(db, "PriceLast_1", rows, [](long long i) {
                 const std::string n = number(i % 2 == 0 ? "P" : "Q", i, 8);
                 return listRow("0", n.substr(0, 5) + "-" + n.substr(5), i, 150);
             });
             sqlite3_close(db);
         }},
        {"remove-short-part-numbers",
         [](const QString& path, long long rows) {
             // Half the numbers are short (9 characters); one kept row in five has a short replacement.
             makeRawFile(path, rows, [](long long i) {
                 Row r = listRow("0", i % 2 == 0 ? number("S", i, 8) : number("L", i, 9), i, 100);
                 if (i % 10 == 1)
                     r.set("AltNO_2", number("A", i, 6));
                 return r;
             });
         }},
        {"strip-star-from-e-names",
         [](const QString& path, long long rows) {
             // One name in ten ends with "*"; every part number is held by two rows.
             makeRawFile(path, rows, [](long long i) {
                 return listRow("0", number("P", i / 2, 8), i, 100)
                     .set("EName", "NAME " + std::to_string(i) + (i % 10 == 0 ? "*" : ""));
             });
         }},
        {"copy-pad-e-names",
         [](const QString& path, long long rows) {
             makeRawFile(
                 path, rows, [](long long i) { return listRow("0", number("P", i, 8), i, 100); },
                 [rows](sqlite3* db) {
                     exec(db, "BEGIN");
                     for (long long i = 0; i < rows; ++i)
                         exec(db, "INSERT INTO PriceNew_O (PartNO, EName) VALUES ('" + number("P", i, 8) + "', '" +
                                      (i % 10 == 0 ? "PAD " : "OTHER ") + std::to_string(i) + "')");
                     exec(db, "COMMIT");
                 });
         }},
    };
    return list;
}

struct Measure {
    double seconds = 0;
    long peakKb = 0;
    int status = -1;
};

// Runs morvane-tools on the file; its wall time and peak resident memory.
Measure runCommand(const char* command, const QString& path, const QString& configHome)
{
    const std::string file = QFile::encodeName(path).toStdString();
    const std::string config = QFile::encodeName(configHome).toStdString();
    std::fflush(stdout);
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (!std::freopen("/dev/null", "w", stdout))
            _exit(127);
        execl(MORVANE_TOOLS_EXE, MORVANE_TOOLS_EXE, command, "--price-list", file.c_str(), "--yes",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Measure m;
    m.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    m.peakKb = usage.ru_maxrss;
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m;
}

Measure measure(const Fixture& f, long long rows, QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("PriceList_VADUDA_%1_%2.mdb").arg(f.command).arg(rows));
    QFile::remove(path);
    f.make(path, rows);
    const Measure m = runCommand(f.command, path, dir.filePath(QStringLiteral("config")));
    QFile::remove(path);
    if (m.status != 0)
        std::fprintf(stderr, "%s on %lld rows ended with status %d\n", f.command, rows, m.status);
    return m;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    long long rows = 25000;
    const char* only = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else
            rows = std::atoll(argv[i]);
    }
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("config")));

    std::printf("%-32s %10s %10s %8s %10s %10s\n", "command", "s small", "s large", "ratio", "MB small",
                "MB large");
    std::printf("%-32s %10lld %10lld\n", "(rows)", rows, rows * 4);
    for (const Fixture& f : fixtures()) {
        if (only && std::strcmp(only, f.command) != 0)
            continue;
        const Measure small = measure(f, rows, dir);
        const Measure large = measure(f, rows * 4, dir);
        std::printf("%-32s %10.2f %10.2f %8.2f %10.1f %10.1f\n", f.command, small.seconds, large.seconds,
                    small.seconds > 0 ? large.seconds / small.seconds : 0.0, small.peakKb / 1024.0,
                    large.peakKb / 1024.0);
        std::fflush(stdout);
    }
    if (!only || std::strcmp(only, "build-price-list-chunks") == 0) {
        const Fixture& build = fixtures().front();
        const Measure m50 = measure(build, 50000, dir);
        const Measure m200 = measure(build, 200000, dir);
        std::printf("build-price-list-chunks peak memory: %.1f MB at 50,000 raw rows, %.1f MB at 200,000 (%.2fx); "
                    "%.1f s and %.1f s\n",
                    m50.peakKb / 1024.0, m200.peakKb / 1024.0, m50.peakKb ? double(m200.peakKb) / m50.peakKb : 0.0,
                    m50.seconds, m200.seconds);
    }
    return 0;
}
