// The command line of the preparation commands: wrong lines, confirming, the
// progress lines a command prints, and a shop look-up run from the command line.

#include "price_list_fixture.h"
#include "test_support.h"
#include "tools_run.h"

#include <QDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace morvane::test;

namespace {

using Result = ToolRun;

class CommandLineTest : public testing::Test {
protected:
    void SetUp() override
    {
        path_ = dir_.file(QStringLiteral("PriceList_VADUDA.mdb"));
        prices::createPrepareFile(path_, {1}, {1, 2});
        prices::insertNamed(path_, QStringLiteral("PriceNew_1"),
                            {{{"Kind", "0.00"}, {"PartNO", "12-345"}, {"AltNO_1", "A1, B2"}, {"EName", "BOLT*"},
                              {"TName", "????"}, {"Model_1", "."}}});
        execSql(path_, QStringLiteral("INSERT INTO PriceList_1 (Kind, PartNO) VALUES ('0', 'STALE')"));
        shop_ = dir_.file(QStringLiteral("Zentavo.accdb"));
        prices::createToolShop(shop_, QStringLiteral("V.31"));
        config_ = dir_.file(QStringLiteral("config"));
        QDir().mkpath(config_);
    }

    // Runs the program; stdin is `inputFile` when given, else a pipe fed with `input`.
    Result run(const QStringList& args, const QByteArray& input = {}, const QString& inputFile = {}) const
    {
        return runTools(config_, args, input, inputFile);
    }
    QStringList onFile(const QString& command, const QStringList& more = {}) const
    {
        return QStringList{command, QStringLiteral("--price-list"), path_} + more;
    }
    Rows contents() const
    {
        Rows all;
        for (const QString& t : {QStringLiteral("PriceList_1"), QStringLiteral("PriceNew_1"), QStringLiteral("PriceNew_2")})
            all << queryRows(path_, QStringLiteral("SELECT * FROM ") + t);
        return all;
    }

    TempDir dir_;
    QString path_;
    QString shop_;
    QString config_;
};

}  // namespace

TEST_F(CommandLineTest, AWrongCommandLineExitsWithTwoAndChangesNothing)
{
    const Rows before = contents();
    const std::vector<std::pair<const char*, QStringList>> cases = {
        {"unknown option", onFile(QStringLiteral("clear-dot-models"), {QStringLiteral("--yes"), QStringLiteral("--bogus")})},
        {"option without its value", {QStringLiteral("clear-dot-models"), QStringLiteral("--yes"), QStringLiteral("--price-list")}},
        {"two commands", onFile(QStringLiteral("clear-dot-models"), {QStringLiteral("clear-latin-t-names"), QStringLiteral("--yes")})},
        {"no command", {QStringLiteral("--price-list"), path_, QStringLiteral("--yes")}},
        {"shop option for a file command", onFile(QStringLiteral("clear-dot-models"), {QStringLiteral("--yes"), QStringLiteral("--shop-file"), shop_})},
    };
    for (const auto& [what, args] : cases) {
        SCOPED_TRACE(what);
        const Result r = run(args);
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_EQ(contents(), before);
    }
}

TEST_F(CommandLineTest, OnlyTheFourCommandsThatFillValuesRunUnconfirmedFromAScript)
{
    const Rows before = contents();
    for (const char* name :
         {"build-price-list-chunks", "clear-price-list-chunks", "merge-new-prices-to-price-new",
          "merge-new-prices-to-chunks", "merge-ford-price-last", "remove-short-part-numbers", "strip-ford-part-numbers",
          "split-alt-number-lists", "clean-first-alt-numbers", "trim-price-new-kinds", "clear-question-mark-t-names",
          "clear-dot-models", "clear-latin-t-names", "tidy-price-new-names", "clear-garbled-e-names",
          "copy-pad-e-names", "strip-star-from-e-names"}) {
        SCOPED_TRACE(name);
        const Result r = run(onFile(QLatin1String(name)), "yes\n");  // piped, not typed: no answer is read
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QStringLiteral("was not confirmed"))) << r.err.toStdString();
        EXPECT_EQ(contents(), before);
    }
    for (const auto& [name, shop] : std::vector<std::pair<const char*, bool>>{
             {"fix-kind-codes", false}, {"fix-kind-codes-all-tables", false}, {"restore-blank-kinds", true},
             {"fill-honda-part-new", true}}) {
        SCOPED_TRACE(name);
        const Result r = run(onFile(QLatin1String(name), shop ? QStringList{QStringLiteral("--shop-file"), shop_}
                                                             : QStringList{}));
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    EXPECT_EQ(queryRows(path_, QStringLiteral("SELECT Kind, PartNew, FPartNO FROM PriceNew_1")),
              (Rows{{"0", "12-345", "12345"}}));
}

TEST_F(CommandLineTest, ATerminalAnswerOfYesConfirms)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const QString terminal = QString::fromLocal8Bit(ptsname(master));
    const Rows before = contents();

    ASSERT_EQ(write(master, "no\n", 3), 3);
    const Result refused = run(onFile(QStringLiteral("clear-dot-models")), {}, terminal);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Type yes to go on"))) << refused.err.toStdString();
    EXPECT_EQ(contents(), before);

    ASSERT_EQ(write(master, "yes\n", 4), 4);
    const Result done = run(onFile(QStringLiteral("clear-dot-models")), {}, terminal);
    EXPECT_EQ(done.exitCode, 0) << done.err.toStdString();
    EXPECT_EQ(queryValue(path_, QStringLiteral("SELECT Model_1 FROM PriceNew_1")).toString(), QString());
    close(master);
}

TEST_F(CommandLineTest, ProgressIsPrintedWhenTheTableOrTheWholePercentChanges)
{
    // 200 rows: the percent moves every second row; the second table starts again.
    QList<QVariantMap> many;
    for (int i = 0; i < 200; ++i)
        many << QVariantMap{{"PartNO", QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'))}};
    prices::insertNamed(path_, QStringLiteral("PriceNew_1"), many);
    prices::insertNamed(path_, QStringLiteral("PriceNew_2"), {{{"Kind", "1.00"}, {"PartNO", "Q"}}});
    execSql(path_, QStringLiteral("DELETE FROM PriceNew_1 WHERE PartNO = '12-345'"));
    Result r = run(onFile(QStringLiteral("trim-price-new-kinds"), {QStringLiteral("--yes")}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 101 + 1 + 1);
    EXPECT_EQ(lines[0], QStringLiteral("กำลังแก้ Kind  VADUDA_1  (199)  0 %"));
    EXPECT_EQ(lines[1], QStringLiteral("กำลังแก้ Kind  VADUDA_1  (198)  1 %"));
    EXPECT_EQ(lines[100], QStringLiteral("กำลังแก้ Kind  VADUDA_1  (0)  100 %"));
    EXPECT_EQ(lines[101], QStringLiteral("กำลังแก้ Kind  VADUDA_2  (0)  100 %"));
    EXPECT_EQ(lines[102], QStringLiteral("Done: trim-price-new-kinds"));

    // A form without the table number: the second table's four rows count from the start.
    execSql(path_, QStringLiteral("DELETE FROM PriceNew_1 WHERE ID > 4"));
    prices::insertNamed(path_, QStringLiteral("PriceNew_2"),
                        {{{"PartNO", "R-1"}}, {{"PartNO", "R-2"}}, {{"PartNO", "R-3"}}});
    r = run(onFile(QStringLiteral("strip-ford-part-numbers"), {QStringLiteral("--yes")}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString label = QStringLiteral("กำลังแก้ไข PartNO (FORD)");
    EXPECT_EQ(r.out.split(u'\n', Qt::SkipEmptyParts),
              (QStringList{label, label + QStringLiteral("  (2)  33 %"), label + QStringLiteral("  (1)  66 %"),
                           label + QStringLiteral("  (0)  100 %"), label + QStringLiteral("  (3)  25 %"),
                           label + QStringLiteral("  (2)  50 %"), label + QStringLiteral("  (1)  75 %"),
                           label + QStringLiteral("  (0)  100 %"), QStringLiteral("Done: strip-ford-part-numbers")}));
}

TEST_F(CommandLineTest, ABlankKindTakesTheOneKindTheShopCounts)
{
    // Null kinds in the shop are not counted, nor copied; a kind is copied as stored.
    prices::insertNamed(shop_, QStringLiteral("Pta7"),
                        {{{"PartNO", "NUL"}, {"TName", "q"}},
                         {{"PartNO", "NUL"}, {"Kind", "N"}, {"TName", "q"}},
                         {{"PartNO", "NONE"}, {"TName", "q"}},
                         {{"PartNO", "SP"}, {"Kind", " K "}}});
    execSql(path_, QStringLiteral("DELETE FROM PriceNew_1"));
    prices::insertNamed(path_, QStringLiteral("PriceNew_2"),
                        {{{"Kind", ""}, {"PartNO", "NUL"}, {"TName", "q"}, {"AltNO_1", "SP"}},
                         {{"Kind", ""}, {"PartNO", "NONE"}, {"TName", "q"}, {"AltNO_1", "NUL"}}});
    const Result r = run(onFile(QStringLiteral("restore-blank-kinds"), {QStringLiteral("--shop-file"), shop_}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(queryRows(path_, QStringLiteral("SELECT Kind, AKind_1 FROM PriceNew_2 ORDER BY ID")),
              (Rows{{"N", " K "}, {"0", "N"}}));
    EXPECT_TRUE(r.out.contains(QStringLiteral("กำลังแก้ไข AKind (ISUZU_ 2)  (0)  100 %"))) << r.out.toStdString();
}
