// BuildPriceListChunks end to end on a small raw list, and ClearPriceListChunks.

#include "prepare_test_util.h"

using namespace morvane;
using namespace morvane::test;

namespace {

QString times(char c, int n) { return QString(n, QLatin1Char(c)); }

class BuildChunksTest : public PrepareTest {
protected:
    // Two raw tables, two listed chunks holding stale rows.
    void SetUp() override
    {
        makeFile({1, 2}, {2, 1});
        insert(QStringLiteral("PriceNew_1"),
               {{{"Kind", "0"}, {"PartNO", "ABCDEFGHIJ"}, {"AltNO_1", "QRSTUVWXYZ"}, {"EName", times('E', 41)},
                 {"TName", times('T', 61)}, {"Model_1", "-"}, {"Model_2", "xxxx"}, {"Model_3", times('M', 31)},
                 {"Description", times('D', 61)}, {"Import", times('I', 21)}, {"Price", 100}},
                {{"Kind", "0"}, {"PartNO", "ABCDE FGHIJ"}, {"Price", 90}, {"Sale", 80}},
                {{"Kind", "1"}, {"PartNO", "ZZZ11"}, {"TName", "O'RING"}, {"Price", 50.25}, {"Sale", 45}},
                {{"Kind", "0"}, {"Price", 7}},
                {{"Kind", "0"}, {"PartNO", "***"}, {"Price", 8}}});
        insert(QStringLiteral("PriceNew_2"),
               {{{"Kind", ""}, {"PartNO", "BBBBB"}, {"Price", 10}},
                {{"Kind", "0"}, {"PartNO", "BBBBB"}, {"Price", 12}},
                {{"Kind", "0.00"}, {"PartNO", "CCCCC1"}, {"Price", 5}}});
        exec(QStringLiteral("INSERT INTO PriceList_1 (Kind, PartNO) VALUES ('9', 'STALE1')"));
        exec(QStringLiteral("INSERT INTO PriceList_2 (Kind, PartNO) VALUES ('9', 'STALE2')"));
        exec(QStringLiteral("INSERT INTO PriceList (Kind, PartNO) VALUES ('9', 'STAGED')"));
        openFile();
    }
    Rows chunk(int k) const
    {
        return rows(QStringLiteral("SELECT Kind, PartNO, PartNew, FPartNew, AltNO_1, Price, Sale FROM PriceList_%1 "
                                   "ORDER BY rowid")
                        .arg(k));
    }
};

}  // namespace

TEST_F(BuildChunksTest, RefillsTheListedChunksFromTheRawTables)
{
    prepare::BuildPriceListChunks(s_, p_);

    const Rows expected = {
        {"0", "ABCDE-FGHIJ", "ABCDE-FGHIJ", "ABCDEFGHIJ", "QRSTU-VWXYZ", 100, 100},
        {"0", "BBBBB", "BBBBB", "BBBBB", "", 12, 12},
        {"0.00", "CCCCC-1", "CCCCC-1", "CCCCC1", "", 5, 5},
        {"1", "ZZZ11", "ZZZ11", "ZZZ11", "", 50.25, 45},
    };
    EXPECT_EQ(chunk(1), expected);
    EXPECT_TRUE(chunk(2).isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM PriceList")).toInt(), 0);

    const Rows cut = rows(QStringLiteral("SELECT EName, TName, Model_1, Model_2, Model_3, Description, Import "
                                         "FROM PriceList_1 WHERE PartNO = 'ABCDE-FGHIJ'"));
    EXPECT_EQ(cut, (Rows{{times('E', 40), times('T', 60), "", "", times('M', 30), times('D', 60), times('I', 20)}}));
    EXPECT_EQ(value(QStringLiteral("SELECT TName FROM PriceList_1 WHERE PartNO = 'ZZZ11'")).toString(),
              QStringLiteral("O RING"));

    // The raw tables keep their clean-ups: the row without a number is gone, the one
    // whose number cleans away stays, unstaged.
    EXPECT_EQ(rows(QStringLiteral("SELECT PartNO, Sale FROM PriceNew_1 ORDER BY ID")),
              (Rows{{"ABCDEFGHIJ", 0}, {"ABCDE FGHIJ", 80}, {"ZZZ11", 45}, {"***", 0}}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Model_1, Model_2 FROM PriceNew_1 WHERE ID = 1")), (Rows{{"", ""}}));

    // Progress: the opening label, each raw row, each pair, each row split.
    ASSERT_FALSE(ui_.progress.isEmpty());
    EXPECT_EQ(ui_.progress.first(), QStringLiteral("กำลังหา PartNO ซ้ำ"));
    EXPECT_TRUE(ui_.progress.contains(QStringLiteral("กำลังสร้าง FPartNew  VADUDA_2  (1)  66 %")));
    EXPECT_TRUE(ui_.progress.contains(QStringLiteral("กำลังสร้าง FPartNew  VADUDA_1  (0)  100 %")));
    EXPECT_TRUE(ui_.progress.contains(QStringLiteral("กำลังหา PartNO ซ้ำ  VADUDA  (0)  100 %")));
    EXPECT_EQ(ui_.progress.last(), QStringLiteral("กำลังแยกรายการสินค้า  (0)  100 %"));
    EXPECT_EQ(ui_.items.last(), QStringLiteral("1-ZZZ11  O RING  "));
}

TEST_F(BuildChunksTest, DuplicatesKeepTheHighestPriceKindByKind)
{
    // A kind 1 row beside the kind 0 rows of one folded number stays at its lower price.
    // (Its price is that of a lower-priced kind 0 row, which goes by kind and price.)
    insert(QStringLiteral("PriceNew_1"), {{{"Kind", "1"}, {"PartNO", "ABCDEFGHIJ"}, {"Price", 90}},
                                          {{"Kind", "0"}, {"PartNO", "ABCDEFGHIJ"}, {"Price", 100}}});
    prepare::BuildPriceListChunks(s_, p_);
    EXPECT_EQ(rows(QStringLiteral("SELECT Kind, Price FROM PriceList_1 WHERE FPartNew = 'ABCDEFGHIJ' "
                                  "ORDER BY Kind, rowid")),
              (Rows{{"0", 100}, {"0", 100}, {"1", 90}}));
    // A blank kind among them: the highest of all kinds decides.
    EXPECT_EQ(rows(QStringLiteral("SELECT Kind, Price FROM PriceList_1 WHERE FPartNew = 'BBBBB'")),
              (Rows{{"0", 12}}));
}

TEST_F(BuildChunksTest, StopsAndRollsBackWhenTheListCannotBeSplitSafely)
{
    struct Case {
        const char* what;
        const char* setup;
    };
    const Case cases[] = {
        // Chunk 1 is needed but not listed: it was not emptied and the transfer skips it.
        {"needed chunk not listed", "DELETE FROM PriceList_Count WHERE Count = 1"},
        {"count beyond the Integer range", "INSERT INTO PriceList_Count VALUES (40000)"},
        {"negative count", "INSERT INTO PriceNew_Count VALUES (-1)"},
        {"empty count", "INSERT INTO PriceNew_Count VALUES (NULL)"},
        {"listed raw table missing", "INSERT INTO PriceNew_Count VALUES (3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        exec(QString::fromLatin1(c.setup));
        const Rows rawBefore = rows(QStringLiteral("SELECT * FROM PriceNew_1 ORDER BY ID"));
        EXPECT_ANY_THROW(prepare::BuildPriceListChunks(s_, p_));
        EXPECT_EQ(rows(QStringLiteral("SELECT PartNO FROM PriceList_1")), (Rows{{"STALE1"}}));
        EXPECT_EQ(rows(QStringLiteral("SELECT PartNO FROM PriceList_2")), (Rows{{"STALE2"}}));
        EXPECT_EQ(value(QStringLiteral("SELECT PartNO FROM PriceList")).toString(), QStringLiteral("STAGED"));
        EXPECT_EQ(rows(QStringLiteral("SELECT * FROM PriceNew_1 ORDER BY ID")), rawBefore);
        // The connection is usable again for the next tool.
        EXPECT_FALSE(s_.rsData.isOpen());
        EXPECT_FALSE(s_.rsCheck.isOpen());
    }
}

TEST_F(BuildChunksTest, TenThousandRowsATableInPartNumberOrder)
{
    exec(QStringLiteral("DELETE FROM PriceNew_1"));
    exec(QStringLiteral("DELETE FROM PriceNew_2"));
    // 10,001 numbers, inserted in reverse order.
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                        "INSERT INTO PriceNew_1 (Kind, PartNO, Price) SELECT '0', printf('P%05d', 10000 - i), 1 FROM n"));
    prepare::BuildPriceListChunks(s_, p_);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM PriceList_1")).toInt(), 10000);
    EXPECT_EQ(value(QStringLiteral("SELECT min(PartNO) FROM PriceList_1")).toString(), QStringLiteral("P0000-0"));
    EXPECT_EQ(value(QStringLiteral("SELECT max(PartNO) FROM PriceList_1")).toString(), QStringLiteral("P0999-9"));
    EXPECT_EQ(rows(QStringLiteral("SELECT PartNO FROM PriceList_2")), (Rows{{"P1000-0"}}));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM PriceList")).toInt(), 0);

    // The same list with chunk 2 not listed: the 10,001st row has no chunk the
    // transfer reads, so the run stops and nothing is moved.
    exec(QStringLiteral("DELETE FROM PriceList_Count WHERE Count = 2"));
    exec(QStringLiteral("DELETE FROM PriceList_2"));
    exec(QStringLiteral("INSERT INTO PriceList_1 (Kind, PartNO) VALUES ('9', 'STALE1')"));
    EXPECT_THROW(prepare::BuildPriceListChunks(s_, p_), prepare::PrepareError);
    EXPECT_EQ(rows(QStringLiteral("SELECT PartNO FROM PriceList_1 WHERE Kind = '9'")), (Rows{{"STALE1"}}));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM PriceList_2")).toInt(), 0);
}

TEST_F(BuildChunksTest, ARowWithABlankKindDoesNotTakeTheOtherRowsOfItsNumberAlong)
{
    // Both BBBBB rows at one price stay; the blank-kind row's delete by number alone
    // reaches the other one as well, which still moves to the chunk.
    exec(QStringLiteral("UPDATE PriceNew_2 SET Price = 12 WHERE PartNO = 'BBBBB'"));
    prepare::BuildPriceListChunks(s_, p_);
    EXPECT_EQ(rows(QStringLiteral("SELECT Kind, Price FROM PriceList_1 WHERE PartNO = 'BBBBB' ORDER BY Kind")),
              (Rows{{"", 12}, {"0", 12}}));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM PriceList")).toInt(), 0);
}

TEST_F(BuildChunksTest, ClearEmptiesOnlyTheListedChunks)
{
    exec(QStringLiteral("DELETE FROM PriceList_Count WHERE Count = 2"));
    prepare::ClearPriceListChunks(s_, p_);
    EXPECT_TRUE(chunk(1).isEmpty());
    EXPECT_EQ(chunk(2).size(), 1);
    EXPECT_TRUE(ui_.progress.isEmpty());
}

TEST_F(BuildChunksTest, DecimalKindCodesAreRewrittenOnlyForIsuzu)
{
    s_.strBrandName = QStringLiteral("ISUZU");
    prepare::BuildPriceListChunks(s_, p_);
    // The ISUZU rule keeps the numbers as they are cleaned: no five-character groups.
    EXPECT_EQ(lines(QStringLiteral("SELECT Kind, PartNO FROM PriceList_1 WHERE PartNO LIKE 'CCCCC%'")),
              (QStringList{"0|CCCCC1"}));
    EXPECT_EQ(lines(QStringLiteral("SELECT Kind FROM PriceNew_2 WHERE PartNO = 'CCCCC1'")), (QStringList{"0"}));
    EXPECT_TRUE(ui_.progress.contains(QStringLiteral("กำลังสร้าง FPartNew  ISUZU_2  (0)  100 %")));
}
