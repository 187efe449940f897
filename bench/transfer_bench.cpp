// What a shop waits for in a transfer of a large price list into a "V.31" shop file:
// the transfer through the real window (offscreen) beside the same transfer without
// a screen, set against the very statements it ran replayed through the sqlite3 C
// API (each prepared on its own, and each text prepared once with its values bound
// as the data layer does) and against a set-based refresh doing the same work.
// Also: statements per list row, the longest wait between two moments the window
// let its events through, the SQL option through the ODBC stand-in, the addition's
// walk over the staged rows beside other brands' rows, and the peak memory of a
// transfer of twice the rows.
//
//   transfer_bench [rows] [--odbc-rows n]   default 100000; the ODBC run takes
//                                           n rows (default min(rows, 10000)) and
//                                           a file run of as many rows beside it
//   transfer_bench --memory <rows>          one transfer, prints its peak memory
//                                           (the full run starts this itself)
//   transfer_bench --walk                   the staged-row walk only
//   transfer_bench --window|--screenless <rows>   one transfer alone (for a profiler)

#include "bench_sqlite.h"
#include "addition/addition.h"
#include "app/frm_morvane.h"
#include "app/transfer.h"
#include "core/connections.h"
#include "core/ui_port.h"
#include "shop_layouts.h"
#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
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
// price, half of them renamed; one in ten a new part, half of those with a new
// replacement number of another kind.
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
        const bool renamed = !isNew && i % 2 == 0;
        const bool withReplacement = isNew && i % 2 == 1;
        in.text(1, "1").text(2, no).text(3, no).text(4, folded);
        in.text(5, withReplacement ? "2" : "").text(6, withReplacement ? no + "R" : "");
        const std::string thai = "\xE0\xB8\x99\xE0\xB9\x87\xE0\xB8\xAD\xE0\xB8\x95 ";
        in.text(7, (renamed || isNew ? "NUT " : "BOLT ") + std::to_string(i % 977))
            .text(8, thai + (renamed || isNew ? "NEW " : "") + std::to_string(i % 977));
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

// The transfer without a screen; with `sql` the shop file is reached as a SQL
// Server database through the ODBC driver manager and the SQLite ODBC driver.
TransferRun runTransfer(const QString& shop, const QString& priceList, bool sql = false)
{
    BenchUi ui;
    ui.inputs.optAccess = !sql;
    ui.inputs.shopFilePath = sql ? QString() : shop;
    ui.inputs.priceListPath = priceList;
    if (sql) {
        morvane::test::registerSqlServerOdbcDriver();
        ui.inputs.server = QStringLiteral("localhost");
        ui.inputs.login = QStringLiteral("sa");
        ui.inputs.database = shop;
    }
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

// Marks the moments the window lets its events through: posted anew each time it
// runs, it runs once at each of them.
class LetThroughWatch : public QObject {
public:
    Clock::time_point last = Clock::now();
    double longestWait = 0;
    long long count = 0;
    bool armed = false;

    void start()
    {
        armed = true;
        last = Clock::now();
        post();
    }
    void stop()
    {
        armed = false;
        longestWait = std::max(longestWait, seconds(last));
    }

private:
    void post()
    {
        QMetaObject::invokeMethod(this, [this] {
            if (!armed)
                return;
            const auto now = Clock::now();
            longestWait = std::max(longestWait, std::chrono::duration<double>(now - last).count());
            last = now;
            ++count;
            post();
        }, Qt::QueuedConnection);
    }
};

// The transfer as the user starts it: the real window on the offscreen platform,
// its boxes typed in, one click of UpDate, until the closing message.
TransferRun runWindowTransfer(const QString& shop, const QString& priceList)
{
    morvane::frmMorvane w(morvane::BuildSettings{QStringLiteral("VADUDA"), QStringLiteral("1/4/2568"), QString(),
                                                 QString(), QString()});
    w.show();
    QCoreApplication::processEvents();
    TransferRun r;
    LetThroughWatch watch;
    w.setMessageSink([&](const QString& text, morvane::MessageStyle) {
        watch.stop();
        r.message = text;
    });
    w.findChild<QLineEdit*>(QStringLiteral("txtPriceList"))->setText(priceList);
    w.findChild<QLineEdit*>(QStringLiteral("txtDataZentavo"))->setText(shop);
    w.findChild<QCheckBox*>(QStringLiteral("chkCreateTable"))->setChecked(true);
    auto* button = w.findChild<QPushButton*>(QStringLiteral("cmdUpDate"));
    const auto t0 = Clock::now();
    watch.start();
    button->click();
    r.seconds = seconds(t0);
    watch.stop();
    r.longestWait = watch.longestWait;
    r.events = watch.count;
    return r;
}

// The addition's walk over `own` staged rows of the brand, beside `others` staged
// rows of other brands whose part numbers lie below, among and above the brand's.
double walk(const QString& dir, int own, int others)
{
    const QString path = dir + QStringLiteral("/walk-%1.accdb").arg(others);
    QFile::remove(path);
    makeShop(path, 1000);
    sqlite3* db = openFile(path);
    exec(db, "BEGIN");
    exec(db, "DROP TABLE PriceList");
    exec(db, "CREATE TABLE " + layouts::stagingTable().description().toStdString());
    exec(db, "CREATE INDEX PriceList_BrandID ON PriceList (BrandID)");
    exec(db, "CREATE INDEX PriceList_PartNO ON PriceList (PartNO)");
    exec(db, "CREATE INDEX PriceList_Kind ON PriceList (Kind)");
    {
        Inserter in(db, "INSERT INTO PriceList VALUES (?, ?, '1', '', '', '', '', '', '', '', '', '', '', 'NUT', "
                        "'NUT', 'CW 530', '', '', '', '', '', '', '', '', '', '', '', '', 'JP', 120, '', 110, '')");
        for (int i = 0; i < own; ++i)
            in.num(1, kBrand).text(2, newNo(i * 40 + 20)).run();
        for (int i = 0; i < others; ++i)
            in.num(1, 8 + i % 3).text(2, newNo(int(qint64(i) * own * 44 / std::max(1, others)) - own * 2)).run();
    }
    exec(db, "COMMIT");
    exec(db, "ANALYZE");
    sqlite3_close(db);

    BenchUi ui;
    morvane::RunState s;
    s.ui = &ui;
    s.strBrandName = QStringLiteral("VADUDA");
    s.strVer = QStringLiteral("V.31");
    s.lngBrandID = kBrand;
    s.inputs.optAccess = true;
    s.inputs.shopFilePath = path;
    const auto t0 = Clock::now();
    morvane::AddNewPartsByVersion(s, 1);
    const double t = seconds(t0);
    if (s.cnADO2)
        s.cnADO2->close();
    return t;
}

// The statements of a traced transfer, each with the file it ran on, its text as
// prepared and as run (its bound values written in), and, once it finished, the
// number of rows the transfer took from it.
//   S|P <index> <prepared length> <run length>\n<prepared>\n<run>\n   a statement started
//   C <index> <rows>\n                                                 it finished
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
    const char* prepared = sqlite3_sql(st);
    if (!sql || !prepared)
        return 0;
    const char* file = sqlite3_db_filename(sqlite3_db_handle(st), "main");
    const char tag = file && trace.shopName == file ? 'S' : 'P';
    const size_t n = std::strlen(sql);
    const size_t m = std::strlen(prepared);
    const long long index = trace.statements++;
    std::fprintf(trace.out, "%c %lld %zu %zu\n", tag, index, m, n);
    std::fwrite(prepared, 1, m, trace.out);
    std::fputc('\n', trace.out);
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

// Binds to st the values that `run` holds where `prepared` holds its markers ("?"
// or ":<n>"), as
// sqlite3_expanded_sql wrote them (texts quoted, numbers plain, NULL). False when
// the two texts do not line up.
bool bindFromRunText(sqlite3_stmt* st, const std::string& prepared, const std::string& run)
{
    size_t i = 0, j = 0;
    int marker = 0;
    while (i < prepared.size()) {
        const char c = prepared[i];
        if (c == '\'') {
            // A literal of the prepared text stands as it is in the run text.
            size_t end = i + 1;
            while (end < prepared.size() && !(prepared[end] == '\'' && (end + 1 >= prepared.size() || prepared[end + 1] != '\'')))
                end += prepared[end] == '\'' ? 2 : 1;
            const size_t len = end + 1 - i;
            if (run.compare(j, len, prepared, i, len) != 0)
                return false;
            i += len;
            j += len;
            continue;
        }
        // A marker: "?", or ":<n>" as Qt writes it.
        const bool named = c == ':' && i + 1 < prepared.size() && std::isdigit(static_cast<unsigned char>(prepared[i + 1]));
        if (c != '?' && !named) {
            if (j >= run.size() || run[j] != c)
                return false;
            ++i;
            ++j;
            continue;
        }
        ++i;
        while (named && i < prepared.size() && std::isdigit(static_cast<unsigned char>(prepared[i])))
            ++i;
        ++marker;
        if (j < run.size() && run[j] == '\'') {
            std::string text;
            size_t k = j + 1;
            for (;; ++k) {
                if (k >= run.size())
                    return false;
                if (run[k] == '\'') {
                    if (k + 1 < run.size() && run[k + 1] == '\'') {
                        text += '\'';
                        ++k;
                        continue;
                    }
                    break;
                }
                text += run[k];
            }
            sqlite3_bind_text(st, marker, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
            j = k + 1;
        } else if (run.compare(j, 4, "NULL") == 0) {
            sqlite3_bind_null(st, marker);
            j += 4;
        } else {
            size_t k = j;
            bool real = false;
            while (k < run.size() && (std::isdigit(static_cast<unsigned char>(run[k])) || run[k] == '-' ||
                                      run[k] == '+' || run[k] == '.' || run[k] == 'e' || run[k] == 'E')) {
                real = real || run[k] == '.' || run[k] == 'e' || run[k] == 'E';
                ++k;
            }
            if (k == j)
                return false;
            const std::string number = run.substr(j, k - j);
            if (real)
                sqlite3_bind_double(st, marker, std::strtod(number.c_str(), nullptr));
            else
                sqlite3_bind_int64(st, marker, std::strtoll(number.c_str(), nullptr, 10));
            j = k;
        }
    }
    return j == run.size();
}

// Reads a trace record by record: a finished statement's index and rows, or a
// started statement's file tag, index and, when asked for, its two texts.
class TraceReader {
public:
    explicit TraceReader(const QString& path) : in_(std::fopen(QFile::encodeName(path).constData(), "rb")) {}
    ~TraceReader()
    {
        if (in_)
            std::fclose(in_);
    }
    TraceReader(const TraceReader&) = delete;
    TraceReader& operator=(const TraceReader&) = delete;

    char tag = 0;
    long long index = 0;
    long long rows = 0;         // of a 'C' record
    std::string prepared, run;  // of a started statement, when read with its texts

    // The next record; false at the end of the trace or where it breaks off.
    bool next(bool withTexts)
    {
        long long a = 0, b = 0;
        if (!in_ || std::fscanf(in_, "%c %lld %lld", &tag, &index, &a) != 3)
            return false;
        if (tag == 'C') {
            rows = a;
            std::fgetc(in_);
            return true;
        }
        if (std::fscanf(in_, " %lld", &b) != 1)
            return false;
        std::fgetc(in_);
        if (!withTexts)
            return std::fseek(in_, long(a + b) + 2, SEEK_CUR) == 0;
        return readLine(prepared, a) && readLine(run, b);
    }

private:
    // `size` bytes and the newline after them.
    bool readLine(std::string& text, long long size)
    {
        text.assign(size_t(size), '\0');
        if (std::fread(text.data(), 1, text.size(), in_) != text.size())
            return false;
        std::fgetc(in_);
        return true;
    }

    FILE* in_;
};

struct Replay {
    double seconds = 0;
    long long statements = 0;
    long long prepared = 0;  // statements prepared
};

// Runs every traced statement on its file and steps it for as many rows as the
// transfer took from it. Each on its own: prepared, stepped, finalized. Prepared
// once: each prepared text is prepared the first time and run again with the
// values of the run text bound, as the data layer's cache runs it. Only the
// statements' own time is counted.
Replay replay(const QString& traceFile, const QString& shop, const QString& priceList, bool preparedOnce)
{
    std::vector<long long> rowsTaken;
    for (TraceReader in(traceFile); in.next(false);) {
        if (in.tag != 'C')
            continue;
        if (in.index >= qint64(rowsTaken.size()))
            rowsTaken.resize(in.index + 1, 0);
        rowsTaken[in.index] = in.rows;
    }
    sqlite3* s = openFile(shop);
    sqlite3* p = openFile(priceList);
    // With MORVANE_BENCH_PROFILE set: the time of each kind of statement (literals masked).
    const bool profile = std::getenv("MORVANE_BENCH_PROFILE") != nullptr && !preparedOnce;
    std::map<std::string, std::pair<double, long long>> kinds;
    static const std::regex literal("'(?:[^']|'')*'|\\b[0-9]+(?:\\.[0-9]+)?\\b");
    std::map<std::pair<char, std::string>, sqlite3_stmt*> cache;
    Replay r;
    for (TraceReader in(traceFile); in.next(true);) {
        if (in.tag == 'C')
            continue;
        const char tag = in.tag;
        const long long index = in.index;
        const std::string& prepared = in.prepared;
        const std::string& sql = in.run;
        ++r.statements;
        const long long rows = index < qint64(rowsTaken.size()) ? rowsTaken[index] : 0;
        sqlite3* db = tag == 'S' ? s : p;
        const auto s0 = Clock::now();
        sqlite3_stmt* st = nullptr;
        bool cached = false;
        if (preparedOnce) {
            sqlite3_stmt*& slot = cache[{tag, prepared}];
            if (!slot && sqlite3_prepare_v2(db, prepared.c_str(), int(prepared.size()), &slot, nullptr) == SQLITE_OK)
                ++r.prepared;
            if (slot && bindFromRunText(slot, prepared, sql)) {
                st = slot;
                cached = true;
            }
        }
        if (!st && sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st, nullptr) == SQLITE_OK)
            ++r.prepared;
        if (st) {
            long long got = 0;
            do {
                if (sqlite3_step(st) != SQLITE_ROW)
                    break;
            } while (++got < rows);
        }
        if (cached) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        } else {
            sqlite3_finalize(st);
        }
        const double took = seconds(s0);
        r.seconds += took;
        if (profile) {
            auto& k = kinds[tag + std::string(" ") + std::regex_replace(sql.substr(0, 160), literal, "?")];
            k.first += took;
            ++k.second;
        }
    }
    for (auto& [key, st] : cache)
        sqlite3_finalize(st);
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
    return r;
}

// What the set-based ideal does, statement by statement, on the same files.
const char* const kSetBasedWork =
    "stored parts refreshed in Pta7 (prices; names, sort key as the Thai name stands, model, description, import "
    "note and replacement number where UpRec is 0), their Alt7 prices, the companion tables MovementStock, SPG, "
    "Price and Sale; new parts and their new replacement numbers numbered on from LastID into Pta7 and Alt7 with "
    "their AltG7 pairs or lone rows; the placeholder rows of AltG7/Alt7; the check's refill of PriceListAll";

// The same work as the transfer, set-based: a few UPDATE ... FROM and INSERT ... SELECT.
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
        all += (n > 1 ? " UNION ALL " : "") + std::string("SELECT *, ") + std::to_string(n) +
               " AS Chunk FROM pl.PriceList_" + std::to_string(n);
    exec(db, "CREATE TEMP TABLE L AS SELECT Chunk, Kind, PartNO, AKind_1, AltNO_1, EName, TName, Model_1 AS Model, "
             "Description, Import, Price, CASE WHEN Sale = 0 THEN Price ELSE Sale END AS Sale FROM (" + all + ")");
    exec(db, "CREATE INDEX temp.L_PartNO ON L (Kind, PartNO)");
    // The stored parts of the list, with their rows.
    exec(db, "CREATE TEMP TABLE S AS SELECT P.PartID, P.UpRec, L.* FROM L JOIN Pta7 P ON P.Kind = L.Kind AND "
             "P.PartNO = L.PartNO");
    exec(db, "CREATE INDEX temp.S_PartID ON S (PartID)");
    exec(db, "UPDATE Pta7 SET Price = S.Price, Sale = S.Sale, "
             "lAtNO = CASE WHEN S.UpRec = 0 AND S.AltNO_1 <> '' THEN S.AltNO_1 ELSE Pta7.lAtNO END, "
             "EName = CASE WHEN S.UpRec = 0 THEN S.EName ELSE Pta7.EName END, "
             "TName = CASE WHEN S.UpRec = 0 THEN S.TName ELSE Pta7.TName END, "
             "IndTName = CASE WHEN S.UpRec = 0 THEN S.TName ELSE Pta7.IndTName END, "
             "Model = CASE WHEN S.UpRec = 0 THEN S.Model ELSE Pta7.Model END, "
             "Description = CASE WHEN S.UpRec = 0 THEN S.Description ELSE Pta7.Description END, "
             "Import = CASE WHEN S.UpRec = 0 THEN S.Import ELSE Pta7.Import END "
             "FROM S WHERE Pta7.PartID = S.PartID");
    exec(db, "UPDATE Alt7 SET APrice = S.Price FROM S WHERE Alt7.AltID = S.PartID");
    exec(db, "UPDATE MovementStock SET EName = S.EName, TName = S.TName, Model = S.Model FROM S "
             "WHERE MovementStock.PartID = S.PartID AND MovementStock.BrandID = 7 AND S.UpRec = 0");
    exec(db, "UPDATE SPG SET EName = CASE WHEN S.UpRec = 0 THEN S.EName ELSE SPG.EName END, "
             "TName = CASE WHEN S.UpRec = 0 THEN S.TName ELSE SPG.TName END, "
             "Model = CASE WHEN S.UpRec = 0 THEN S.Model ELSE SPG.Model END, Price = S.Price FROM S "
             "WHERE SPG.PartID = S.PartID AND SPG.BrandID = 7");
    for (const char* table : {"Price", "Sale"})
        exec(db, std::string("UPDATE ") + table + " SET TName = S.TName, Model = S.Model FROM S WHERE " + table +
                     ".PartID = S.PartID AND " + table + ".BrandID = 7 AND S.UpRec = 0");
    // New parts chunk by chunk in PartNO order, each followed by its new replacement number when it has one.
    exec(db, "CREATE TEMP TABLE N AS SELECT L.*, AltNO_1 <> '' AS HasAlt FROM L WHERE NOT EXISTS (SELECT 1 FROM "
             "Pta7 P WHERE P.Kind = L.Kind AND P.PartNO = L.PartNO)");
    exec(db, "CREATE TEMP TABLE A AS SELECT (SELECT LastID FROM LastID WHERE NameID = 'Pta7') + sum(1 + HasAlt) "
             "OVER (ORDER BY Chunk, PartNO ROWS UNBOUNDED PRECEDING) - HasAlt AS MainID, * FROM N");
    exec(db, "INSERT INTO Pta7 (UpRec, PartID, Kind, V4, PartNO, V6, lAtNO, V8, EName, IndTName, TName, Description, "
             "Model, V14, Import, V16, Price, V18, Sale, V20) SELECT 0, MainID, Kind, PartNO, PartNO, AKind_1, "
             "AltNO_1, '', EName, TName, TName, Description, Model, '', Import, '', Price, 0, Sale, 0 FROM A "
             "UNION ALL SELECT 0, MainID + 1, AKind_1, AltNO_1, AltNO_1, '', '', '', EName, TName, TName, '', Model, "
             "'', '', '', Price, 0, Sale, 0 FROM A WHERE HasAlt");
    exec(db, "INSERT INTO Alt7 SELECT MainID, Kind, PartNO, Price FROM A UNION ALL "
             "SELECT MainID + 1, AKind_1, AltNO_1, Price FROM A WHERE HasAlt");
    // Groups: the pairs of a part and its replacement number, and a lone row for every part
    // without one and for the replacement number's own staged row.
    exec(db, "INSERT INTO AltG7 SELECT 0, MainID, MainID + 1 FROM A WHERE HasAlt UNION ALL "
             "SELECT 0, MainID + 1, MainID FROM A WHERE HasAlt UNION ALL SELECT 0, MainID, 0 FROM A WHERE NOT HasAlt "
             "UNION ALL SELECT 0, MainID + 1, 0 FROM A WHERE HasAlt");
    exec(db, "UPDATE LastID SET LastID = (SELECT max(PartID) FROM Pta7) WHERE NameID = 'Pta7'");
    exec(db, "DELETE FROM AltG7 WHERE PartID = 0");
    exec(db, "DELETE FROM Alt7 WHERE AltID = 0");
    exec(db, "INSERT INTO Alt7 VALUES (0, '', '', 0)");
    // The check: the list rows still missing or priced otherwise.
    exec(db, "DELETE FROM pl.PriceListAll");
    std::string chunks;
    for (int n = 1; n <= kChunks; ++n)
        chunks += (n > 1 ? " UNION ALL " : "") + std::string("SELECT * FROM pl.PriceList_") + std::to_string(n);
    exec(db, "INSERT INTO pl.PriceListAll SELECT C.* FROM (" + chunks + ") C WHERE NOT (C.Price = 0 AND C.Sale = 0) "
             "AND NOT EXISTS (SELECT 1 FROM Pta7 P WHERE P.Kind = C.Kind AND P.PartNO = C.PartNO AND "
             "(C.Price = 0 OR P.Price = C.Price) AND (C.Sale = 0 OR P.Sale = C.Sale OR P.Price <> C.Price))");
    exec(db, "COMMIT");
    exec(db, "PRAGMA journal_mode = DELETE");
    const double t = seconds(t0);
    sqlite3_close(db);
    return t;
}

// A few sums over what a transfer writes, to tell whether two shop files came out the same.
std::string outcome(const QString& shop)
{
    sqlite3* db = openFile(shop);
    std::string out;
    for (const char* q :
         {"SELECT count(*) || '/' || total(Price) || '/' || total(Sale) || '/' || count(DISTINCT EName || TName) FROM Pta7",
          "SELECT count(*) || '/' || total(APrice) FROM Alt7", "SELECT count(*) || '/' || total(PartID + AltID) FROM AltG7",
          "SELECT total(Price) || '/' || count(DISTINCT TName) FROM SPG",
          "SELECT count(DISTINCT EName || TName || Model) FROM MovementStock", "SELECT LastID FROM LastID"}) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, q, -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            out += std::string(out.empty() ? "" : "  ") + reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// The process's own peak resident memory (VmHWM). The rusage figure is not used:
// Linux carries it over an exec, so a child started by a large parent would show
// the parent's size.
long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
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
    // The window runs on the offscreen platform unless another one is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == u"--memory")
        return memoryRun(args[2].toInt());
    QTemporaryDir dir;
    const auto file = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };

    // The walk over 2,000 staged rows of the brand, alone and beside 80,000 of other brands.
    const auto walkFigures = [&] {
        const double alone = walk(dir.path(), 2000, 0);
        const double beside = walk(dir.path(), 2000, 80000);
        std::printf("staged-row walk:    2,000 own rows %.2f s alone, %.2f s beside 80,000 other brands' rows -> "
                    "%.2f  (target <= 1.5)\n",
                    alone, beside, beside / alone);
        std::fflush(stdout);
    };
    if (args.size() == 2 && args[1] == u"--walk") {
        walkFigures();
        return 0;
    }
    // One transfer alone, through the window or without a screen (for a profiler).
    if (args.size() == 3 && (args[1] == u"--window" || args[1] == u"--screenless")) {
        const int n = args[2].toInt();
        makeShop(file("one.accdb"), n);
        makePriceList(file("one.mdb"), n);
        const TransferRun r = args[1] == u"--window" ? runWindowTransfer(file("one.accdb"), file("one.mdb"))
                                                     : runTransfer(file("one.accdb"), file("one.mdb"));
        std::printf("%s, %d rows: %.2f s (%s)\n", qPrintable(args[1].mid(2)), n, r.seconds,
                    r.message.toUtf8().constData());
        return 0;
    }
    int rows = 100000;
    int odbcRows = -1;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--odbc-rows" && i + 1 < args.size())
            odbcRows = args[++i].toInt();
        else
            rows = args[i].toInt();
    }
    if (odbcRows < 0)
        odbcRows = std::min(rows, 10000);

    std::printf("Setting up a %d-part \"V.31\" shop file and a %d-row list in %d chunks ...\n", rows, rows, kChunks);
    makeShop(file("base.accdb"), rows);
    makePriceList(file("base.mdb"), rows);

    // Through the real window, and without a screen.
    copyFiles(file("base.accdb"), file("base.mdb"), file("win.accdb"), file("win.mdb"));
    const TransferRun window = runWindowTransfer(file("win.accdb"), file("win.mdb"));
    copyFiles(file("base.accdb"), file("base.mdb"), file("run.accdb"), file("run.mdb"));
    const TransferRun run = runTransfer(file("run.accdb"), file("run.mdb"));
    const std::string transferOutcome = outcome(file("run.accdb"));

    // The same transfer once more, its statements traced, for the replays.
    copyFiles(file("base.accdb"), file("base.mdb"), file("traced.accdb"), file("traced.mdb"));
    trace.shopName = QFile::encodeName(QFileInfo(file("traced.accdb")).canonicalFilePath()).toStdString();
    const QString traceFile = qEnvironmentVariableIsEmpty("MORVANE_BENCH_TRACE")
                                  ? file("trace.sql")
                                  : qEnvironmentVariable("MORVANE_BENCH_TRACE");
    trace.out = std::fopen(QFile::encodeName(traceFile).constData(), "wb");
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(watchConnection));
    runTransfer(file("traced.accdb"), file("traced.mdb"));
    sqlite3_reset_auto_extension();
    std::fclose(trace.out);
    trace.out = nullptr;

    copyFiles(file("base.accdb"), file("base.mdb"), file("replay.accdb"), file("replay.mdb"));
    const Replay each = replay(traceFile, file("replay.accdb"), file("replay.mdb"), false);
    copyFiles(file("base.accdb"), file("base.mdb"), file("replay.accdb"), file("replay.mdb"));
    const Replay once = replay(traceFile, file("replay.accdb"), file("replay.mdb"), true);

    copyFiles(file("base.accdb"), file("base.mdb"), file("set.accdb"), file("set.mdb"));
    const double setSeconds = setBased(file("set.accdb"), file("set.mdb"));
    const std::string setOutcome = outcome(file("set.accdb"));

    std::printf("window (offscreen): %8.2f s  (%s) -> window / screenless = %5.2f  (target <= 1.1), "
                "window / set-based = %5.1f  (target <= 10)\n",
                window.seconds, window.message.toUtf8().constData(), window.seconds / run.seconds,
                window.seconds / setSeconds);
    std::printf("  events let through %lld times, longest wait %.0f ms  (target <= 100 ms)\n", window.events,
                window.longestWait * 1000);
    std::printf("screenless:         %8.2f s  (%s), %lld statements, %.1f per list row\n", run.seconds,
                run.message.toUtf8().constData(), each.statements, double(each.statements) / rows);
    std::printf("  longest wait between two let-throughs %.0f ms, between \"%s\" and \"%s\"\n", run.longestWait * 1000,
                run.waitedFrom.toUtf8().constData(), run.waitedTo.toUtf8().constData());
    std::printf("replay (sqlite3), each statement prepared:  %8.2f s  -> screenless / replay = %5.2f\n", each.seconds,
                run.seconds / each.seconds);
    std::printf("replay (sqlite3), each text prepared once:  %8.2f s  (%lld prepared) -> screenless / replay = %5.2f  "
                "(target <= 1.3)\n",
                once.seconds, once.prepared, run.seconds / once.seconds);
    std::printf("set-based ideal:    %8.2f s  -> screenless / set-based = %5.1f\n", setSeconds, run.seconds / setSeconds);
    std::printf("  it does: %s\n", kSetBasedWork);
    std::printf("  outcome  transfer:  %s\n           set-based: %s  (%s)\n", transferOutcome.c_str(), setOutcome.c_str(),
                transferOutcome == setOutcome ? "the same" : "they differ");
    std::fflush(stdout);

    // The SQL option through the ODBC stand-in, once, beside the shop file of as many rows.
    if (odbcRows > 0) {
        makeShop(file("obase.accdb"), odbcRows);
        makePriceList(file("obase.mdb"), odbcRows);
        copyFiles(file("obase.accdb"), file("obase.mdb"), file("ofile.accdb"), file("ofile.mdb"));
        const TransferRun onFile = runTransfer(file("ofile.accdb"), file("ofile.mdb"));
        copyFiles(file("obase.accdb"), file("obase.mdb"), file("odbc.accdb"), file("odbc.mdb"));
        const TransferRun viaOdbc = runTransfer(file("odbc.accdb"), file("odbc.mdb"), true);
        std::printf("SQL option (ODBC stand-in), %d rows: %.2f s (%s) beside the shop file's %.2f s -> %.2f\n",
                    odbcRows, viaOdbc.seconds, viaOdbc.message.toUtf8().constData(), onFile.seconds,
                    viaOdbc.seconds / onFile.seconds);
        std::fflush(stdout);
    }

    walkFigures();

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
