// Every preparation command that writes, stopped half way through its work: the
// file is left byte for byte as it was. And after a command that ends, the file's
// schema is as it was (the indexes a command makes for itself are gone).

#include "price_list_fixture.h"
#include "price_list_rows.h"
#include "test_support.h"
#include "tools_run.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace morvane::test;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A row of PriceList_New without Nulls.
QVariantMap newListRow(const char* partNo, const char* folded, double price)
{
    return part(QStringLiteral("0"), QLatin1String(partNo), price, price,
                {{QStringLiteral("FPartNew"), QLatin1String(folded)}});
}

// A file with something for every command to change: decimal and Null kinds, short
// and long numbers with separators, a comma list, names with "*", "PAD" names, "."
// models, Thai names "????" and Latin ones, a garbled English name, a row without
// number or names, an incremental list and an older list.
void makeRichFile(const QString& path)
{
    prices::createPrepareFile(path, {1, 2}, {1}, {1});
    prices::insertNamed(
        path, QStringLiteral("PriceNew_1"),
        {{{"Kind", "0.00"}, {"PartNO", "SHORT1"}, {"AltNO_1", "A1, B2"}, {"AKind_1", "1.00"}, {"EName", "BOLT*"},
          {"TName", "????"}, {"Model_1", "."}, {"Price", 10}},
         {{"Kind", "1.00"}, {"PartNO", "LONGNUMBER12"}, {"AltNO_1", "X-1"}, {"AltNO_2", "SHORTALT"}, {"EName", "OLD"},
          {"TName", "ABC"}, {"Model_5", "."}, {"Price", 20}},
         {{"PartNO", "P-3/B"}, {"EName", "NUT*"}, {"TName", "M123"}, {"Price", 30}},
         {{"Kind", "0"}, {"PartNO", "P4 "}, {"EName", "เธเธ"}, {"TName", ""}, {"Price", 40}},
         {{"Kind", "0"}, {"Price", 1}}});
    prices::insertNamed(path, QStringLiteral("PriceNew_O"),
                        {{{"PartNO", "LONGNUMBER12"}, {"EName", "PAD ONE"}}, {{"PartNO", "SHORT1"}, {"EName", "PAD TWO"}}});
    prices::insertNamed(path, QStringLiteral("PriceList_1"),
                        {{{"Kind", "0"}, {"PartNO", "K-1"}, {"FPartNew", "K1"}, {"Price", 5}, {"Sale", 5}}});
    insertListRows(path, QStringLiteral("PriceList_New"),
                   {newListRow("K-1", "K1", 6), newListRow("M-2", "M2", 7), newListRow("SHORT1", "SHORT1", 11),
                    newListRow("Z9", "Z9", 12)});
    prices::insertNamed(path, QStringLiteral("PriceLast_1"),
                        {{{"Kind", "0"}, {"PartNO", "LONG-NUMBER12"}, {"EName", "LAST"}, {"Price", 21}},
                         {{"Kind", "0"}, {"PartNO", "NEW-1"}, {"Price", 22}}});
}

// A trigger that refuses a change once the command has made others before it.
QStringList refuse(const char* when)
{
    static int n = 0;
    return {QStringLiteral("CREATE TRIGGER refuse%1 %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
        .arg(++n)
        .arg(QString::fromUtf8(when))};
}

struct Case {
    const char* command;
    QStringList stop;   // what makes the command stop half way
    const char* cause;  // what its error names
    bool readsShop = false;
};

std::vector<Case> cases()
{
    const QStringList missingRaw = {QStringLiteral("INSERT INTO PriceNew_Count VALUES (2)")};
    return {
        {"build-price-list-chunks", missingRaw, "PriceNew_2"},
        {"clear-price-list-chunks", {QStringLiteral("INSERT INTO PriceList_Count VALUES (9)")}, "PriceList_9"},
        {"merge-new-prices-to-price-new", refuse("BEFORE INSERT ON PriceNew_1 WHEN NEW.PartNO = 'Z9'"), "refused"},
        // K-1 is found in chunk 1; M-2 is then looked for in the missing chunk 2.
        {"merge-new-prices-to-chunks",
         {QStringLiteral("CREATE TABLE PriceList_3 AS SELECT * FROM PriceList_2"), QStringLiteral("DROP TABLE PriceList_2"),
          QStringLiteral("INSERT INTO PriceList_Count VALUES (3)")},
         "PriceList_2"},
        // The list is read as it is merged: a Null in its second row stops the merge of the third.
        {"merge-new-prices-to-chunks", {QStringLiteral("UPDATE PriceList_New SET DisSale = NULL WHERE PartNO = 'SHORT1'")},
         "Null"},
        {"merge-ford-price-last", {QStringLiteral("INSERT INTO PriceLast_Count VALUES (2)")}, "PriceLast_2"},
        {"fix-kind-codes", refuse("BEFORE UPDATE OF AKind_3 ON PriceNew_1"), "refused"},
        {"fix-kind-codes-all-tables", missingRaw, "PriceNew_2"},
        {"restore-blank-kinds", missingRaw, "PriceNew_2", true},
        {"remove-short-part-numbers", missingRaw, "PriceNew_2"},
        {"strip-ford-part-numbers", missingRaw, "PriceNew_2"},
        {"fill-honda-part-new", missingRaw, "PriceNew_2", true},
        {"split-alt-number-lists", missingRaw, "PriceNew_2"},
        {"clean-first-alt-numbers", missingRaw, "PriceNew_2"},
        {"trim-price-new-kinds", missingRaw, "PriceNew_2"},
        // One statement: the database itself takes it whole or not at all.
        {"clear-question-mark-t-names", refuse("BEFORE UPDATE OF TName ON PriceNew_1"), "refused"},
        {"clear-dot-models", refuse("BEFORE UPDATE OF Model_5 ON PriceNew_1"), "refused"},
        {"clear-latin-t-names", refuse("BEFORE UPDATE OF TName ON PriceNew_1 WHEN OLD.TName LIKE 'M%'"), "refused"},
        {"tidy-price-new-names", refuse("BEFORE DELETE ON PriceNew_1"), "refused"},
        {"clear-garbled-e-names", refuse("BEFORE UPDATE OF TName ON PriceNew_1"), "refused"},
        {"copy-pad-e-names", refuse("BEFORE UPDATE OF EName ON PriceNew_1 WHEN NEW.EName = 'PAD TWO'"), "refused"},
        {"strip-star-from-e-names", refuse("BEFORE UPDATE OF EName ON PriceNew_1 WHEN NEW.EName = 'BOLT'"), "refused"},
    };
}

class PrepareRollbackTest : public testing::Test {
protected:
    void SetUp() override
    {
        config_ = dir_.file(QStringLiteral("config"));
        QDir().mkpath(config_);
        shop_ = dir_.file(QStringLiteral("Zentavo.accdb"));
        prices::createToolShop(shop_, QStringLiteral("V.31"));
        prices::insertNamed(shop_, QStringLiteral("Pta7"),
                            {{{"PartNO", "SHORT1"}, {"FPartNO", "SHORT1"}, {"Kind", "K"}},
                             {{"PartNO", "P-3/B"}, {"FPartNO", "P3B"}, {"Kind", "K"}}});
    }
    ToolRun run(const Case& c, const QString& file) const
    {
        QStringList args = {QLatin1String(c.command), QStringLiteral("--price-list"), file, QStringLiteral("--yes")};
        if (c.readsShop)
            args << QStringLiteral("--shop-file") << shop_;
        return runTools(config_, args);
    }
    // A rich file of its own for the case in hand.
    QString freshFile(const char* what)
    {
        const QString file = dir_.file(QStringLiteral("%1%2/PriceList_VADUDA.mdb").arg(QLatin1String(what)).arg(++files_));
        QDir().mkpath(QFileInfo(file).path());
        makeRichFile(file);
        return file;
    }
    QString schema(const QString& file) const
    {
        QStringList out;
        for (const Row& r : queryRows(file, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                                           "ORDER BY name")))
            out << r[0].toString() + u'|' + r[1].toString() + u'|' + r[2].toString() + u'|' + r[3].toString();
        return out.join(u'\n');
    }

    TempDir dir_;
    QString config_;
    QString shop_;
    int files_ = 0;
};

}  // namespace

TEST_F(PrepareRollbackTest, ACommandStoppedHalfWayLeavesTheFileByteForByteAsItWas)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.command);
        const QString file = freshFile("stop");
        for (const QString& sql : c.stop)
            execSql(file, sql);
        const QByteArray before = bytesOf(file);
        ASSERT_FALSE(before.isEmpty());
        const ToolRun r = run(c, file);
        EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.cause))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("Nothing was changed"))) << r.err.toStdString();
        EXPECT_TRUE(bytesOf(file) == before);
    }
}

TEST_F(PrepareRollbackTest, ACommandThatEndsLeavesTheSchemaAsItWas)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.command);
        const QString file = freshFile("done");
        const QString before = schema(file);
        const QByteArray bytes = bytesOf(file);
        const ToolRun r = run(c, file);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(schema(file), before);
        // Each of them finds something to change in the file.
        EXPECT_FALSE(bytesOf(file) == bytes);
    }
}
