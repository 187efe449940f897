// The preparation commands of morvane-tools, run as a user runs them.

#include "price_list_fixture.h"
#include "test_support.h"
#include "tools_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace morvane::test;

namespace {

using Result = ToolRun;

// Fixture that gives each test its own price-list file and settings folder in a temporary
// directory, so the tests share no state. A test arranges the file with SQL, starts morvane-tools
// through run(), then compares the exit code, the printed text and the rows left in the file.
// Refusals and failures are checked by taking contents() before and after the run, so the snapshot
// must come after the test's own changes to the file.
class PrepareCommandTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The file name matters to the output: the progress lines of the first test name the raw
        // table VADUDA_1.
        path_ = dir_.file(QStringLiteral("PriceList_VADUDA.mdb"));
        prices::createPrepareFile(path_, {1, 2}, {1});
        // The numbers stand in descending order and the first row has no Sale, so a build has to
        // sort and to fill in a sale price before the expected chunk comes out.
        prices::insertNamed(path_, QStringLiteral("PriceNew_1"),
                            {{{"Kind", "0"}, {"PartNO", "BBBBBBB"}, {"TName", "ไส้กรอง"}, {"Price", 20}},
                             {{"Kind", "0"}, {"PartNO", "AAAAAA"}, {"Price", 10}, {"Sale", 9}}});
        // A leftover in the second chunk. No new row lands there, so it disappears only if a
        // command empties chunks it does not refill.
        execSql(path_, QStringLiteral("INSERT INTO PriceList_2 (Kind, PartNO) VALUES ('9', 'STALE')"));
        config_ = dir_.file(QStringLiteral("config"));
        QDir().mkpath(config_);
    }

    // Without input the command gets nothing on standard input. A command that needs confirming
    // and has no --yes then ends as "not confirmed" and does not wait for an answer.
    Result run(const QStringList& args, const QByteArray& input = {}) const { return runTools(config_, args, input); }

    // Reads in rowid order, so a comparison checks the order in which the rows were written as
    // well as their values.
    Rows chunk(int k) const
    {
        return queryRows(path_, QStringLiteral("SELECT PartNO, Price, Sale FROM PriceList_%1 ORDER BY rowid").arg(k));
    }
    // Everything the commands may change.
    Rows contents() const
    {
        // The rows of the four tables are joined into one list, always in the same table order, so
        // one comparison covers them. The count tables are not part of it.
        Rows all;
        for (const QString& t : {QStringLiteral("PriceList_1"), QStringLiteral("PriceList_2"), QStringLiteral("PriceList"),
                                 QStringLiteral("PriceNew_1")})
            all << queryRows(path_, QStringLiteral("SELECT * FROM ") + t);
        return all;
    }

    TempDir dir_;
    QString path_;
    QString config_;
};

}  // namespace

TEST_F(PrepareCommandTest, BuildPriceListChunksRefillsTheChunksAndPrintsItsProgress)
{
    const Result r = run({QStringLiteral("build-price-list-chunks"), QStringLiteral("--price-list"), path_,
                          QStringLiteral("--yes")});
    // Stops here on failure: the checks below describe a finished build and would only add noise
    // after a failed one.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // AAAAAA becomes AAAAA-A and BBBBBBB becomes BBBBB-BB, with a dash after the fifth character.
    // The first keeps its own Sale of 9; the second had none and takes its Price, 20.
    EXPECT_EQ(chunk(1), (Rows{{"AAAAA-A", 10, 9}, {"BBBBB-BB", 20, 20}}));
    EXPECT_TRUE(chunk(2).isEmpty());
    // PriceList holds rows only while the command works, so it must be empty again at the end.
    EXPECT_EQ(queryValue(path_, QStringLiteral("SELECT count(*) FROM PriceList")).toInt(), 0);
    // Skipping empty parts drops the piece after the final line break; otherwise last() would be
    // an empty string and not the closing message.
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.first(), QStringLiteral("กำลังหา PartNO ซ้ำ"));
    // The number in brackets is what remains: after one of the two rows it is 1 at 50 %, after the
    // second 0 at 100 %.
    EXPECT_TRUE(lines.contains(QStringLiteral("กำลังสร้าง FPartNew  VADUDA_1  (1)  50 %")));
    EXPECT_TRUE(lines.contains(QStringLiteral("กำลังสร้าง FPartNew  VADUDA_1  (0)  100 %")));
    EXPECT_TRUE(lines.contains(QStringLiteral("กำลังแยกรายการสินค้า  (0)  100 %")));
    EXPECT_EQ(lines.last(), QStringLiteral("Done: build-price-list-chunks"));
}

// Exit code 2 stands for a call that is wrong or incomplete (no confirmation, no file option,
// unknown command), 1 for a well-formed call whose file cannot be found.
TEST_F(PrepareCommandTest, RefusesWithoutChangingAnything)
{
    const Rows before = contents();
    struct Case {
        const char* what;
        QStringList args;
        int exitCode;
        // A part of the text expected on standard error, not the whole of it.
        QString message;
    };
    // Lies in the temporary directory and is never created, so it is certain not to exist.
    const QString missing = dir_.file(QStringLiteral("none.mdb"));
    const std::vector<Case> cases = {
        {"not confirmed from a script", {QStringLiteral("build-price-list-chunks"), QStringLiteral("--price-list"), path_},
         2, QStringLiteral("not confirmed")},
        {"no price-list file given", {QStringLiteral("build-price-list-chunks"), QStringLiteral("--yes")}, 2,
         QStringLiteral("ยังมิได้กำหนดที่อยู่ข้อมูล  PriceList_VADUDA.mdb")},
        {"price-list file missing",
         {QStringLiteral("build-price-list-chunks"), QStringLiteral("--price-list"), missing, QStringLiteral("--yes")},
         1, QStringLiteral("ที่จัดเก็บข้อมูล  ") + missing + QStringLiteral("  หาไม่พบ")},
        // The file is checked before a confirmation is asked for.
        {"price-list file missing, not confirmed",
         {QStringLiteral("build-price-list-chunks"), QStringLiteral("--price-list"), missing}, 1,
         QStringLiteral("ที่จัดเก็บข้อมูล  ") + missing + QStringLiteral("  หาไม่พบ")},
        {"unknown command", {QStringLiteral("build-everything"), QStringLiteral("--price-list"), path_}, 2,
         QStringLiteral("Unknown command: build-everything\nCommands:\n  build-price-list-chunks")},
    };
    // The cases run on the same file and are compared with the one snapshot taken at the start, so
    // a change made by any of them fails its own case and the ones after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_EQ(contents(), before);
    }
}

TEST_F(PrepareCommandTest, ExitsWhileATransferHoldsTheFile)
{
    const Rows before = contents();
    // The lock name must be the one the command works out for itself, here the canonical path plus
    // ".lock". Any other spelling would lock a file the command never looks at. The canonical path
    // is empty for a file that does not exist, so SetUp must have created it.
    QLockFile lock(QFileInfo(path_).canonicalFilePath() + QStringLiteral(".lock"));
    // Does not wait. The lock stays held until the end of the test, and its owner is this running
    // process, so the command cannot take it for a stale one.
    ASSERT_TRUE(lock.tryLock(0));
    const Result r = run({QStringLiteral("build-price-list-chunks"), QStringLiteral("--price-list"), path_,
                          QStringLiteral("--yes")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Another command or a transfer is working on"))) << r.err.toStdString();
    EXPECT_EQ(contents(), before);
}

TEST_F(PrepareCommandTest, ALockThatCannotBeMadeIsToldApart)
{
    // A name of 251 characters: the file opens, but "<file>.lock" is too long a
    // name to create (as in a read-only folder, the lock cannot be made).
    const QString file = dir_.file(QString(247, u'p') + QStringLiteral(".mdb"));
    // 251 characters plus the five of ".lock" make 256, one more than the 255 that common file
    // systems allow for a name.
    ASSERT_TRUE(QFile::copy(path_, file));
    // This command would empty PriceList_2, so the STALE row found afterwards shows that it
    // stopped before its work.
    const Result r = run({QStringLiteral("clear-price-list-chunks"), QStringLiteral("--price-list"), file,
                          QStringLiteral("--yes")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot be created"))) << r.err.toStdString();
    // A lock that cannot be created must not be reported as one held by somebody else: the user
    // would wait for a transfer that is not running.
    EXPECT_FALSE(r.err.contains(QStringLiteral("Another command"))) << r.err.toStdString();
    EXPECT_EQ(queryRows(file, QStringLiteral("SELECT PartNO FROM PriceList_2")), (Rows{{"STALE"}}));
}

TEST_F(PrepareCommandTest, AFileWithoutTheTablesOfTheCommandNamesItsFirstStatement)
{
    // Emptying PriceList is the first statement of the build, so the missing table shows at once.
    // The error must carry both the database's own text and the statement, in square brackets.
    execSql(path_, QStringLiteral("DROP TABLE PriceList"));
    const Result r = run({QStringLiteral("build-price-list-chunks"), QStringLiteral("--price-list"), path_,
                          QStringLiteral("--yes")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no such table: PriceList"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("[Delete From PriceList]"))) << r.err.toStdString();
}

TEST_F(PrepareCommandTest, AnEmptyCountListIsToldAndTheCommandStillRuns)
{
    // The count table lists the numbers of the raw tables to read. With no row in it, PriceNew_1
    // still exists but is not visited.
    execSql(path_, QStringLiteral("DELETE FROM PriceNew_Count"));
    // SetUp leaves chunk 1 empty. Without this row, finding it empty after the run would prove
    // nothing.
    execSql(path_, QStringLiteral("INSERT INTO PriceList_1 (Kind, PartNO) VALUES ('1', 'OLD')"));
    const Result r = run({QStringLiteral("build-price-list-chunks"), QStringLiteral("--price-list"), path_,
                          QStringLiteral("--yes")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("PriceNew_Count has no row"))) << r.out.toStdString();
    // PriceList_Count still has its rows, so the notice must name only the list that is really
    // empty.
    EXPECT_FALSE(r.out.contains(QStringLiteral("PriceList_Count has no row"))) << r.out.toStdString();
    // Nothing is staged, and the listed chunks are still emptied.
    EXPECT_TRUE(chunk(1).isEmpty());
    EXPECT_TRUE(chunk(2).isEmpty());
    // The two raw rows stay where they were, since their table was not listed.
    EXPECT_EQ(queryRows(path_, QStringLiteral("SELECT count(*) FROM PriceNew_1")), (Rows{{2}}));
}

TEST_F(PrepareCommandTest, AFailureIsRolledBack)
{
    // The second raw table is listed but missing: the first was already cleaned and staged.
    execSql(path_, QStringLiteral("INSERT INTO PriceNew_Count VALUES (2)"));
    // contents() reads PriceNew_1 too, so a Sale written there before the failure and not taken
    // back would make the last comparison fail.
    execSql(path_, QStringLiteral("UPDATE PriceNew_1 SET Sale = NULL"));
    const Rows before = contents();
    const Result r = run({QStringLiteral("build-price-list-chunks"), QStringLiteral("--price-list"), path_,
                          QStringLiteral("--yes")});
    EXPECT_EQ(r.exitCode, 1);
    // The error names the table that stopped the work, and the next check wants the user told that
    // the file is unchanged.
    EXPECT_TRUE(r.err.contains(QStringLiteral("PriceNew_2"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Nothing was changed"))) << r.err.toStdString();
    EXPECT_EQ(contents(), before);
}

TEST_F(PrepareCommandTest, HelpListsEveryCommand)
{
    // Help needs neither a price-list file nor a command name.
    const Result r = run({QStringLiteral("--help")});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* name :
         {"build-price-list-chunks", "clear-price-list-chunks", "merge-new-prices-to-price-new",
          "merge-new-prices-to-chunks", "merge-ford-price-last", "fix-kind-codes", "fix-kind-codes-all-tables",
          "restore-blank-kinds", "remove-short-part-numbers", "strip-ford-part-numbers", "fill-honda-part-new",
          "split-alt-number-lists", "clean-first-alt-numbers", "trim-price-new-kinds", "clear-question-mark-t-names",
          "clear-dot-models", "clear-latin-t-names", "tidy-price-new-names", "clear-garbled-e-names",
          "copy-pad-e-names", "strip-star-from-e-names", "delete-blank-part-numbers"})
        EXPECT_TRUE(r.out.contains(QLatin1String(name))) << name;
}

TEST_F(PrepareCommandTest, EveryOtherCommandRunsOnItsFile)
{
    // A row with something for several commands: a decimal kind, two numbers in one field, a
    // starred English name and a Thai name of question marks. Its number has twelve characters and
    // has to outlast remove-short-part-numbers.
    prices::insertNamed(path_, QStringLiteral("PriceNew_1"),
                        {{{"Kind", "1.00"}, {"PartNO", "CCCCCCCCCCCC"}, {"AltNO_1", "XXXXXXXXX1, YYYYYYYYY2"}, {"EName", "BOLT*"},
                          {"TName", "????"}}});
    // The commands run on the same file, one after the other, so the order of this list decides
    // the final row. Those that need a shop file, and the build itself, have tests of their own.
    for (const char* name :
         {"clear-price-list-chunks", "merge-new-prices-to-price-new", "merge-new-prices-to-chunks",
          "merge-ford-price-last", "fix-kind-codes", "fix-kind-codes-all-tables", "remove-short-part-numbers",
          "strip-ford-part-numbers", "split-alt-number-lists", "clean-first-alt-numbers", "trim-price-new-kinds",
          "clear-question-mark-t-names", "clear-dot-models", "clear-latin-t-names", "tidy-price-new-names",
          "clear-garbled-e-names", "copy-pad-e-names", "strip-star-from-e-names"}) {
        SCOPED_TRACE(name);
        const Result r = run({QLatin1String(name), QStringLiteral("--price-list"), path_, QStringLiteral("--yes")});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.endsWith(QStringLiteral("Done: ") + QLatin1String(name) + QStringLiteral("\n")));
    }
    // What the commands left of the long row, one after the other.
    EXPECT_EQ(queryRows(path_, QStringLiteral("SELECT Kind, AltNO_1, AltNO_2, EName, TName FROM PriceNew_1 "
                                              "WHERE PartNO = 'CCCCCCCCCCCC'")),
              (Rows{{"1", "XXXXXXXXX1", "YYYYYYYYY2", "BOLT", "BOLT*"}}));
    // A command that only rewrites kind codes needs no confirming.
    const Result r = run({QStringLiteral("fix-kind-codes"), QStringLiteral("--price-list"), path_});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

TEST_F(PrepareCommandTest, ShopCommandsOpenTheShopAsATransferDoes)
{
    // Must come before the case that uses --sql, which passes the path of the shop file as the
    // database name.
    registerSqlServerOdbcDriver();
    struct Case {
        const char* what;
        const char* version;
        QStringList options;  // %1: the shop file
        // Standard input for the run; the SQL case sends the line that --password-stdin reads.
        QByteArray input;
        int exitCode;
        const char* kind;  // the kind the blank one ends with
        const char* message;
    };
    // The first two cases open the same kind of shop in two ways and must give the same result.
    // The next two are refused for their version with exit code 1, and the last is an incomplete
    // call, so it gives 2. The refused ones leave the kind blank.
    const std::vector<Case> cases = {
        {"Access option", "V.31", {QStringLiteral("--shop-file"), QStringLiteral("%1")}, {}, 0, "B", ""},
        {"SQL option",
         "V.31",
         {QStringLiteral("--sql"), QStringLiteral("--server"), QStringLiteral("localhost"), QStringLiteral("--database"),
          QStringLiteral("%1"), QStringLiteral("--login"), QStringLiteral("sa"), QStringLiteral("--password-stdin")},
         "\n",
         0,
         "B",
         ""},
        {"brand-code database", "P.68 (Bar)", {QStringLiteral("--shop-file"), QStringLiteral("%1")}, {}, 1, "",
         "version P.68 (Bar)"},
        {"unknown version", "V.99", {QStringLiteral("--shop-file"), QStringLiteral("%1")}, {}, 1, "",
         "กำหนด Vertion ของฐานข้อมูลผิด"},
        {"no shop option", "V.31", {}, {}, 2, "", "Give either --shop-file or --sql"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a new shop file, Zentavo1.accdb, Zentavo2.accdb and so on, because the
        // version differs between them.
        const QString shop = dir_.file(QStringLiteral("Zentavo%1.accdb").arg(++n));
        prices::createToolShop(shop, QString::fromLatin1(c.version));
        // Two stored rows of the number: the Thai name decides.
        prices::insertNamed(shop, QStringLiteral("Pta7"),
                            {{{"PartNO", "P2"}, {"Kind", "A"}, {"TName", "ไส้กรองอากาศ"}},
                             {{"PartNO", "P2"}, {"Kind", "B"}, {"TName", "ไส้กรองน้ำมัน"}}});
        // The price-list file is shared by the cases. The row an earlier case filled in must go,
        // so that the query at the end finds just the new row with its blank kind.
        execSql(path_, QStringLiteral("DELETE FROM PriceNew_1"));
        prices::insertNamed(path_, QStringLiteral("PriceNew_1"),
                            {{{"Kind", ""}, {"PartNO", "P2"}, {"TName", "ไส้กรองน้ำมัน"}, {"AKind_1", "1"}}});
        QStringList args = {QStringLiteral("restore-blank-kinds"), QStringLiteral("--price-list"), path_};
        for (const QString& o : c.options)
            args << QString(o).replace(QStringLiteral("%1"), shop);
        const Result r = run(args, c.input);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_EQ(queryValue(path_, QStringLiteral("SELECT Kind FROM PriceNew_1")).toString(), QString::fromUtf8(c.kind));
    }
}

TEST_F(PrepareCommandTest, FillHondaPartNewReadsTheShop)
{
    const QString shop = dir_.file(QStringLiteral("Zentavo.accdb"));
    prices::createToolShop(shop, QStringLiteral("V.31"));
    // The shop writes the number as 56789-B and also holds it without separators, as 56789B.
    prices::insertNamed(shop, QStringLiteral("Pta7"), {{{"PartNO", "56789-B"}, {"FPartNO", "56789B"}}});
    // The same number with its separators in other places. It can match the shop's row only
    // through the form without separators.
    execSql(path_, QStringLiteral("UPDATE PriceNew_1 SET PartNO = '56-789/B' WHERE PartNO = 'AAAAAA'"));
    const Result r = run({QStringLiteral("fill-honda-part-new"), QStringLiteral("--price-list"), path_,
                          QStringLiteral("--shop-file"), shop});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // 56-789/B is reduced to 56789B, found in the shop, and PartNew takes the shop's spelling,
    // 56789-B. BBBBBBB is not in the shop and keeps its own number in both fields.
    EXPECT_EQ(queryRows(path_, QStringLiteral("SELECT PartNO, PartNew, FPartNO FROM PriceNew_1 ORDER BY ID")),
              (Rows{{"BBBBBBB", "BBBBBBB", "BBBBBBB"}, {"56-789/B", "56789-B", "56789B"}}));
    EXPECT_TRUE(r.out.contains(QStringLiteral("กำลังแก้ไข PartNO (HONDA)  (0)  100 %")));

    // Brand not in the shop: refused before the price-list file is touched.
    execSql(shop, QStringLiteral("DELETE FROM Brand"));
    // Blanks what the first run wrote, so that anything the second run fills in would lower the
    // count of 2 checked at the end.
    execSql(path_, QStringLiteral("UPDATE PriceNew_1 SET PartNew = ''"));
    const Result missing = run({QStringLiteral("fill-honda-part-new"), QStringLiteral("--price-list"), path_,
                                QStringLiteral("--shop-file"), shop});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("ไม่สามารถหา Files "))) << missing.err.toStdString();
    EXPECT_EQ(queryValue(path_, QStringLiteral("SELECT count(*) FROM PriceNew_1 WHERE PartNew = ''")).toInt(), 2);
}
