// A whole transfer of a large price list into a "V.31" shop file, measured against
// the very statements it ran replayed directly through the sqlite3 C API, and
// against a set-based refresh of the same data (a few UPDATE ... FROM statements
// and inserts). Also reports the longest wait between two moments the window's
// events were let through, and the peak memory of a transfer of twice the rows.
//
//   transfer_bench [rows]             default 100000; the memory run uses 2 x rows
//   transfer_bench --memory <rows>    one transfer, prints its peak memory (the
//                                     timing run starts this itself)

#include "bench_sqlite.h"
#include "app/transfer.h"
#include "core/ui_port.h"
#include "shop_layouts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>

namespace {

using morvane::bench::check;
using morvane::bench::exec;
using morvane::bench::openFile;

using Clock = std::chrono::steady_clock;
namespace layouts = morvane::test::layouts;

constexpr int kChunks = 10;
constexpr int kBrand = 7;

double seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Runs a statement once per row of values, all in one transaction.
class Inserter {
public:
    Inserter(sqlite3* db, const std::string& sql) : db_(db)
    {
        check(sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr), db, sql);
    }
    ~Inserter() { sqlite3_finalize(st_); }
    Inserter& text(int i, const std::string& v)
    {
        sqlite3_bind_text(st_, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Inserter& num(int i, long long v)
    {
        sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    void run()
    {
        check(sqlite3_step(st_), db_, "insert");
        sqlite3_reset(st_);
    }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

std::string partNo(int i)
{
    char b[32];
    std::snprintf(b, sizeof b, "40206-JX%06d", i);
    return b;
}

std::string newNo(int i)
{
    char b[32];
    std::snprintf(b, sizeof b, "55010-NW%06d", i);
    return b;
}

// A shop file of `parts` stored parts, with the indexes a shop database keeps on
// the columns the transfer looks parts up by.
void makeShop(const QString& path, int parts)
{
    sqlite3* db = openFile(path);
    exec(db, "BEGIN");
    for (const layouts::TableLayout& t : layouts::shopTables(QStringLiteral("V.31"), kBrand))
        exec(db, "CREATE TABLE " + t.description().toStdString());
    exec(db, "INSERT INTO System VALUES ('V.31')");
    exec(db, "INSERT INTO Brand VALUES (7, 'VADUDA')");
    exec(db, "INSERT INTO LastID VALUES ('Pta7', " + std::to_string(parts) + ")");
    {
        Inserter pta(db, "INSERT INTO Pta7 (UpRec, PartID, Kind, V4, PartNO, V6, lAtNO, V8, EName, IndTName, TName, "
                         "Description, Model, V14, Import, V16, Price, V18, Sale, V20) "
                         "VALUES (?, ?, '1', '', ?, '', '', '', ?, ?, ?, '', ?, '', 'JP', '', ?, 0, ?, 0)");
        Inserter alt(db, "INSERT INTO Alt7 VALUES (?, '1', ?, ?)");
        Inserter group(db, "INSERT INTO AltG7 VALUES (0, ?, 0)");
        Inserter stock(db, "INSERT INTO MovementStock VALUES (?, 7, ?, ?, ?)");
        Inserter spg(db, "INSERT INTO SPG VALUES (7, ?, ?, ?, ?, ?)");
        for (int i = 1; i <= parts; ++i) {
            const std::string no = partNo(i);
            const std::string e = "BOLT " + std::to_string(i % 977);
            const std::string t = "\xE0\xB8\x99\xE0\xB9\x87\xE0\xB8\xAD\xE0\xB8\x95 " + std::to_string(i % 977);
            const long long price = 100 + i % 5000;
            pta.num(1, i % 7 == 0 ? 1 : 0).num(2, i).text(3, no).text(4, e).text(5, t).text(6, t).text(7, "CW 530")
                .num(8, price).num(9, price).run();
            alt.num(1, i).text(2, no).num(3, price).run();
            group.num(1, i).run();
            stock.num(1, i).text(2, e).text(3, t).text(4, "CW 530").run();
            spg.num(1, i).text(2, e).text(3, t).text(4, "CW 530").num(5, price).run();
        }
    }
    for (const char* sql :
         {"CREATE INDEX Pta7_PartID ON Pta7 (PartID)", "CREATE INDEX Pta7_PartNO ON Pta7 (PartNO)",
          "CREATE INDEX Pta7_Kind_PartNO ON Pta7 (Kind, PartNO)", "CREATE INDEX Alt7_AltID ON Alt7 (AltID)",
          "CREATE INDEX AltG7_PartID ON AltG7 (PartID)", "CREATE INDEX AltG7_AltID ON AltG7 (AltID)",
          "CREATE INDEX FacD7_PartID ON FacD7 (PartID)", "CREATE INDEX LastID_NameID ON LastID (NameID)",
          "CREATE INDEX MovementStock_PartID ON MovementStock (PartID, BrandID)",
          "CREATE INDEX SPG_PartID ON SPG (PartID, BrandID)", "CREATE INDEX Price_PartID ON Price (PartID, BrandID)",
          "CREATE INDEX Sale_PartID ON Sale (PartID, BrandID)"})
        exec(db, sql);
    exec(db, "COMMIT");
    exec(db, "ANALYZE");
    sqlite3_close(db);
}

// The list: `rows` rows over the chunk tables; nine in ten are stored parts with a new
// price, one in ten a new part with a new replacement number of another kind.
void makePriceList(const QString& path, int rows)
{
    sqlite3* db = openFile(path);
    exec(db, "BEGIN");
    exec(db, "CREATE TABLE PriceList_Count (Count Integer)");
    for (int n = 1; n <= kChunks; ++n) {
        exec(db, "INSERT INTO PriceList_Count VALUES (" + std::to_string(n) + ")");
        const QString name = QStringLiteral("PriceList_%1").arg(n);
        exec(db, "CREATE TABLE " + layouts::listRowTable(name).description().toStdString());
        exec(db, "CREATE INDEX " + name.toStdString() + "_PartNO ON " + name.toStdString() + " (PartNO)");
    }
    exec(db, "CREATE TABLE " + layouts::listRowTable(QStringLiteral("PriceListAll")).description().toStdString());
    std::vector<std::unique_ptr<Inserter>> chunks;
    for (int n = 1; n <= kChunks; ++n)
        chunks.push_back(std::make_unique<Inserter>(
            db, "INSERT INTO PriceList_" + std::to_string(n) +
                    " VALUES (?, ?, ?, ?, ?, ?, '', '', '', '', '', '', '', '', ?, ?, ?, '', '', '', '', '', '', '', "
                    "'', '', '', '', 'NEW DESCRIPTION', 'JP', ?, '', ?, '')"));
    int stored = 0, added = 0;
    for (int k = 0; k < rows; ++k) {
        // Blocks of ten rows take the chunks in turn, so that every chunk holds its tenth of new parts.
        Inserter& in = *chunks[(k / 10) % kChunks];
        const bool isNew = k % 10 == 9;
        const int i = isNew ? ++added : ++stored;
        const std::string no = isNew ? newNo(i) : partNo(i);
        const std::string folded = no.substr(0, 5) + no.substr(6);
        in.text(1, "1").text(2, no).text(3, no).text(4, folded);
        in.text(5, isNew ? "2" : "").text(6, isNew ? no + "R" : "");
        in.text(7, "BOLT " + std::to_string(i % 977)).text(8, "\xE0\xB8\x99\xE0\xB9\x87\xE0\xB8\xAD\xE0\xB8\x95 NEW");
        in.text(9, "CW 530");
        const long long price = 100 + i % 5000 + 5;
        in.num(10, price).num(11, k % 3 == 0 ? 0 : price - 3).run();
    }
    chunks.clear();
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// The window without a screen: counts how long the transfer runs between two
// moments it lets events through.
class BenchUi : public morvane::QuietUi {
public:
    morvane::TransferInputs inputs;
    QString message;
    int rows = 30;
    Clock::time_point last = Clock::now();
    double longestWait = 0;
    long long eventsLetThrough = 0;

    void start() { last = Clock::now(); }
    QString progress, before, waitedFrom, waitedTo;
    void letEventsThrough() override
    {
        const auto now = Clock::now();
        const double wait = std::chrono::duration<double>(now - last).count();
        if (wait > longestWait) {
            longestWait = wait;
            waitedFrom = before;
            waitedTo = progress;
        }
        before = progress;
        last = now;
        ++eventsLetThrough;
    }
    morvane::TransferInputs readInputs() override { return inputs; }
    void setShopFilePath(const QString& text) override { inputs.shopFilePath = text; }
    void setProgressText(const QString& text) override { progress = text; }
    void showMessage(const QString& text, morvane::MessageStyle) override { message = text; }
    int gridRows() const override { return rows; }
    void setGridRows(int r) override { rows = r; }
};

struct TransferRun {
    double seconds = 0;
    double longestWait = 0;
    long long events = 0;
    QString message;
    QString waitedFrom, waitedTo;  // the progress texts around the longest wait
};

TransferRun runTransfer(const QString& shop, const QString& priceList)
{
    BenchUi ui;
    ui.inputs.optAccess = true;
    ui.inputs.shopFilePath = shop;
    ui.inputs.priceListPath = priceList;
    ui.inputs.createTable = true;
    morvane::RunState s;
    s.ui = &ui;
    s.strBrandName = QStringLiteral("VADUDA");
    s.intUpdateNames = 1;
    const auto t0 = Clock::now();
    ui.start();
    morvane::ClickUpDate(s);
    TransferRun r;
    r.seconds = seconds(t0);
    r.longestWait = std::max(ui.longestWait, std::chrono::duration<double>(Clock::now() - ui.last).count());
    r.events = ui.eventsLetThrough;
    r.message = ui.message;
    r.waitedFrom = ui.waitedFrom;
    r.waitedTo = ui.waitedTo;
    return r;
}

// The statements of a traced transfer, each with the file it ran on and, once it
// finished, the number of rows the transfer took from it.
//   S|P <index> <length>\n<sql>\n     a statement started
//   C <index> <rows>\n                 it finished
struct Trace {
    std::string shopName;
    FILE* out = nullptr;
    long long statements = 0;
    std::map<sqlite3_stmt*, std::pair<long long, long long>> running;  // index, rows
} trace;

int onTrace(unsigned event, void*, void* p, void*)
{
    if (!trace.out)
        return 0;
    auto* st = static_cast<sqlite3_stmt*>(p);
    if (event == SQLITE_TRACE_ROW) {
        ++trace.running[st].second;
        return 0;
    }
    if (event == SQLITE_TRACE_PROFILE) {
        const auto it = trace.running.find(st);
        if (it != trace.running.end()) {
            std::fprintf(trace.out, "C %lld %lld\n", it->second.first, it->second.second);
            trace.running.erase(it);
        }
        return 0;
    }
    char* sql = sqlite3_expanded_sql(st);
    if (!sql)
        return 0;
    const char* file = sqlite3_db_filename(sqlite3_db_handle(st), "main");
    const char tag = file && trace.shopName == file ? 'S' : 'P';
    const size_t n = std::strlen(sql);
    const long long index = trace.statements++;
    std::fprintf(trace.out, "%c %lld %zu\n", tag, index, n);
    std::fwrite(sql, 1, n, trace.out);
    std::fputc('\n', trace.out);
    sqlite3_free(sql);
    trace.running[st] = {index, 0};
    return 0;
}

int watchConnection(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW | SQLITE_TRACE_PROFILE, onTrace, nullptr);
    return SQLITE_OK;
}

// Runs every traced statement on its file: prepared, stepped for as many rows as the
// transfer took from it, finalized. Only the statements' own time is counted.
double replay(const QString& traceFile, const QString& shop, const QString& priceList, long long& count)
{
    const QByteArray name = QFile::encodeName(traceFile);
    std::vector<long long> rowsTaken;
    {
        FILE* in = std::fopen(name.constData(), "rb");
        char tag;
        long long index, value;
        while (std::fscanf(in, "%c %lld %lld\n", &tag, &index, &value) == 3) {
            if (tag == 'C') {
                if (index >= qint64(rowsTaken.size()))
                    rowsTaken.resize(index + 1, 0);
                rowsTaken[index] = value;
            } else {
                std::fseek(in, long(value) + 1, SEEK_CUR);
            }
        }
        std::fclose(in);
    }
    sqlite3* s = openFile(shop);
    sqlite3* p = openFile(priceList);
    // With MORVANE_BENCH_PROFILE set: the time of each kind of statement (literals masked).
    const bool profile = std::getenv("MORVANE_BENCH_PROFILE") != nullptr;
    std::map<std::string, std::pair<double, long long>> kinds;
    static const std::regex literal("'(?:[^']|'')*'|\\b[0-9]+(?:\\.[0-9]+)?\\b");
    double total = 0;
    count = 0;
    FILE* in = std::fopen(name.constData(), "rb");
    char tag;
    long long index, value;
    std::string sql;
    while (std::fscanf(in, "%c %lld %lld\n", &tag, &index, &value) == 3) {
        if (tag == 'C')
            continue;
        sql.assign(size_t(value), '\0');
        if (std::fread(sql.data(), 1, sql.size(), in) != sql.size())
            break;
        std::fgetc(in);
        ++count;
        const long long rows = index < qint64(rowsTaken.size()) ? rowsTaken[index] : 0;
        const auto s0 = Clock::now();
        sqlite3* db = tag == 'S' ? s : p;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st, nullptr) == SQLITE_OK) {
            long long got = 0;
            do {
                if (sqlite3_step(st) != SQLITE_ROW)
                    break;
            } while (++got < rows);
        }
        sqlite3_finalize(st);
        const double took = seconds(s0);
        total += took;
        if (profile) {
            auto& k = kinds[tag + std::string(" ") + std::regex_replace(sql.substr(0, 160), literal, "?")];
            k.first += took;
            ++k.second;
        }
    }
    std::fclose(in);
    if (profile) {
        std::vector<std::pair<double, std::string>> top;
        for (const auto& [k, v] : kinds)
            top.emplace_back(v.first, k + "  x" + std::to_string(v.second));
        std::sort(top.rbegin(), top.rend());
        for (size_t i = 0; i < top.size() && i < 25; ++i)
            std::printf("%8.3f s  %s\n", top[i].first, top[i].second.c_str());
    }
    sqlite3_close(s);
    sqlite3_close(p);
    return total;
}

// The same refresh and the same new parts, set-based.
double setBased(const QString& shop, const QString& priceList)
{
    sqlite3* db = openFile(shop);
    const auto t0 = Clock::now();
    exec(db, "PRAGMA journal_mode = WAL");
    exec(db, "PRAGMA synchronous = NORMAL");
    exec(db, "ATTACH DATABASE '" + QFile::encodeName(priceList).toStdString() + "' AS pl");
    exec(db, "BEGIN");
    std::string all;
    for (int n = 1; n <= kChunks; ++n)
        all += (n > 1 ? " UNION ALL " : "") + std::string("SELECT * FROM pl.PriceList_") + std::to_string(n);
    exec(db, "CREATE TEMP TABLE L AS SELECT Kind, PartNO, AKind_1, AltNO_1, EName, TName, Model_1 AS Model, "
             "Description, Import, Price, CASE WHEN Sale = 0 THEN Price ELSE Sale END AS Sale FROM (" + all + ")");
    exec(db, "CREATE INDEX temp.L_PartNO ON L (Kind, PartNO)");
    exec(db, "UPDATE Pta7 SET Price = L.Price, Sale = L.Sale, "
             "EName = CASE WHEN Pta7.UpRec = 0 THEN L.EName ELSE Pta7.EName END, "
             "TName = CASE WHEN Pta7.UpRec = 0 THEN L.TName ELSE Pta7.TName END, "
             "IndTName = CASE WHEN Pta7.UpRec = 0 THEN L.TName ELSE Pta7.IndTName END, "
             "Model = CASE WHEN Pta7.UpRec = 0 THEN L.Model ELSE Pta7.Model END, "
             "Description = CASE WHEN Pta7.UpRec = 0 THEN L.Description ELSE Pta7.Description END "
             "FROM L WHERE Pta7.Kind = L.Kind AND Pta7.PartNO = L.PartNO");
    exec(db, "UPDATE Alt7 SET APrice = P.Price FROM Pta7 P WHERE Alt7.AltID = P.PartID");
    exec(db, "UPDATE MovementStock SET EName = P.EName, TName = P.TName, Model = P.Model FROM Pta7 P "
             "WHERE MovementStock.PartID = P.PartID AND P.UpRec = 0");
    exec(db, "UPDATE SPG SET EName = P.EName, TName = P.TName, Model = P.Model, Price = P.Price FROM Pta7 P "
             "WHERE SPG.PartID = P.PartID");
    // New parts and their new replacement numbers, numbered on from the counter.
    exec(db, "CREATE TEMP TABLE N AS SELECT L.Kind, L.PartNO, L.AKind_1, L.AltNO_1, L.EName, L.TName, L.Model, "
             "L.Description, L.Import, L.Price, L.Sale FROM L WHERE NOT EXISTS (SELECT 1 FROM Pta7 P WHERE "
             "P.Kind = L.Kind AND P.PartNO = L.PartNO)");
    exec(db, "CREATE TEMP TABLE A AS SELECT (SELECT LastID FROM LastID WHERE NameID = 'Pta7') + row_number() OVER "
             "(ORDER BY PartNO) * 2 - 1 AS MainID, (SELECT LastID FROM LastID WHERE NameID = 'Pta7') + "
             "row_number() OVER (ORDER BY PartNO) * 2 AS AltID, * FROM N");
    exec(db, "INSERT INTO Pta7 (UpRec, PartID, Kind, V4, PartNO, V6, lAtNO, V8, EName, IndTName, TName, Description, "
             "Model, V14, Import, V16, Price, V18, Sale, V20) SELECT 0, MainID, Kind, PartNO, PartNO, AKind_1, "
             "AltNO_1, '', EName, TName, TName, Description, Model, '', Import, '', Price, 0, Sale, 0 FROM A "
             "UNION ALL SELECT 0, AltID, AKind_1, AltNO_1, AltNO_1, '', '', '', EName, TName, TName, '', Model, '', "
             "'', '', Price, 0, Sale, 0 FROM A");
    exec(db, "INSERT INTO Alt7 SELECT MainID, Kind, PartNO, Price FROM A UNION ALL "
             "SELECT AltID, AKind_1, AltNO_1, Price FROM A");
    exec(db, "INSERT INTO AltG7 SELECT 0, MainID, AltID FROM A UNION ALL SELECT 0, AltID, MainID FROM A");
    exec(db, "UPDATE LastID SET LastID = (SELECT max(PartID) FROM Pta7) WHERE NameID = 'Pta7'");
    exec(db, "COMMIT");
    exec(db, "PRAGMA journal_mode = DELETE");
    const double t = seconds(t0);
    sqlite3_close(db);
    return t;
}

long peakKilobytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

int memoryRun(int rows)
{
    QTemporaryDir dir;
    const QString shop = dir.filePath(QStringLiteral("Zentavo.accdb"));
    const QString list = dir.filePath(QStringLiteral("PriceList_VADUDA.mdb"));
    makeShop(shop, rows);
    makePriceList(list, rows);
    const TransferRun r = runTransfer(shop, list);
    std::printf("%ld %.1f %.3f %s\n", peakKilobytes(), r.seconds, r.longestWait, r.message.toUtf8().constData());
    std::fprintf(stderr, "longest wait between \"%s\" and \"%s\"\n", qPrintable(r.waitedFrom), qPrintable(r.waitedTo));
    return 0;
}

void copyFiles(const QString& fromShop, const QString& fromList, const QString& toShop, const QString& toList)
{
    QFile::remove(toShop);
    QFile::remove(toList);
    if (!QFile::copy(fromShop, toShop) || !QFile::copy(fromList, toList)) {
        std::fprintf(stderr, "cannot copy the files\n");
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == u"--memory")
        return memoryRun(args[2].toInt());
    const int rows = args.size() > 1 ? args[1].toInt() : 100000;

    QTemporaryDir dir;
    const auto file = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    std::printf("Setting up a %d-part \"V.31\" shop file and a %d-row list in %d chunks ...\n", rows, rows, kChunks);
    makeShop(file("base.accdb"), rows);
    makePriceList(file("base.mdb"), rows);

    copyFiles(file("base.accdb"), file("base.mdb"), file("run.accdb"), file("run.mdb"));
    const TransferRun run = runTransfer(file("run.accdb"), file("run.mdb"));
    sqlite3* check = openFile(file("run.accdb"));
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(check, "SELECT count(*) FROM Pta7", -1, &st, nullptr);
    sqlite3_step(st);
    const long long stored = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(check);

    // The same transfer once more, its statements traced, for the replay.
    copyFiles(file("base.accdb"), file("base.mdb"), file("traced.accdb"), file("traced.mdb"));
    trace.shopName = QFile::encodeName(QFileInfo(file("traced.accdb")).canonicalFilePath()).toStdString();
    trace.out = std::fopen(QFile::encodeName(file("trace.sql")).constData(), "wb");
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(watchConnection));
    runTransfer(file("traced.accdb"), file("traced.mdb"));
    sqlite3_reset_auto_extension();
    std::fclose(trace.out);
    trace.out = nullptr;

    copyFiles(file("base.accdb"), file("base.mdb"), file("replay.accdb"), file("replay.mdb"));
    long long replayed = 0;
    const double replaySeconds = replay(file("trace.sql"), file("replay.accdb"), file("replay.mdb"), replayed);

    copyFiles(file("base.accdb"), file("base.mdb"), file("set.accdb"), file("set.mdb"));
    const double setSeconds = setBased(file("set.accdb"), file("set.mdb"));

    std::printf("transfer:           %8.2f s  (%s, %lld parts stored after it, %lld statements)\n", run.seconds,
                run.message.toUtf8().constData(), stored, replayed);
    std::printf("replay (sqlite3):   %8.2f s  -> transfer / replay    = %5.2f  (target <= 2)\n", replaySeconds,
                run.seconds / replaySeconds);
    std::printf("set-based ideal:    %8.2f s  -> transfer / set-based = %5.1f  (target <= 20)\n", setSeconds,
                run.seconds / setSeconds);
    std::printf("events let through: %lld times, longest wait %.0f ms  (target <= 100 ms), between \"%s\" and "
                "\"%s\"\n",
                run.events, run.longestWait * 1000, run.waitedFrom.toUtf8().constData(),
                run.waitedTo.toUtf8().constData());
    std::fflush(stdout);

    // Peak memory of a transfer of twice the rows, in a process of its own.
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), QString::number(rows * 2)});
    child.waitForFinished(-1);
    const QStringList m = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(u' ');
    if (m.size() >= 3)
        std::printf("memory (%d rows):   peak %.0f MB  (target <= 150 MB); that transfer %s s, longest wait %.0f ms\n",
                    rows * 2, m[0].toDouble() / 1024.0, qPrintable(m[1]), m[2].toDouble() * 1000);
    std::printf("%s", child.readAllStandardError().constData());
    return 0;
}
