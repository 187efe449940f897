// The merges of PriceList_New and of the older lists PriceLast_<n>.

#include "prepare_test_util.h"

using namespace morvane;
using namespace morvane::test;

namespace {

// Runs the three merges on a file built for each test and checks the rows they leave. SetUp
// creates the tables but opens no connection; a test stages its rows through helpers that work on
// the file path, then calls openFile, which sets the window, brand and connection the merges run
// with. The results are read back by path as well, so the tests see what reached the file. The
// list merges look rows up by kind and number, or by kind and folded number in the chunks, and
// append what they do not find.
class MergeTest : public PrepareTest {
protected:
    // Chunk 7 is the highest number but stands neither first nor last in the list, so a merge that
    // took the listed order for the chunk order would put new rows in the wrong table.
    void SetUp() override { makeFile({3, 7, 5}, {1}, {1}); }
};

}  // namespace

TEST_F(MergeTest, NewPricesReachEveryRowOfTheKeyInPriceNew)
{
    // The first A1 row already holds the list's prices and the second does not. A merge that
    // stopped at the first match with equal prices would leave the second at 99.
    insert(QStringLiteral("PriceNew_1"),
           {{{"Kind", "0"}, {"PartNO", "A1"}, {"EName", "OLD"}, {"Price", 12.5}, {"Sale", 12}},
            {{"Kind", "0"}, {"PartNO", "A1"}, {"EName", "OLD"}, {"Price", 99}, {"Sale", 99}},
            {{"Kind", "1"}, {"PartNO", "B1"}, {"Price", 5}, {"Sale", 5}},
            {{"Kind", "0"}, {"PartNO", ""}, {"Price", 1}, {"Sale", 1}}});
    // B1 has a blank kind in the list and kind 1 in the table: a blank kind does not narrow the
    // match. N1 stands twice in the list and is missing from the table; two copies must result,
    // not four.
    insert(QStringLiteral("PriceList_New"),
           {{{"Kind", "0"}, {"PartNO", "A1"}, {"EName", "NEW"}, {"Price", 12.5}, {"Sale", 12}, {"DisPrice", "d"}},
            {{"Kind", ""}, {"PartNO", "B1"}, {"Price", 6}, {"Sale", 6}},
            {{"Kind", "2"}, {"PartNO", "N1"}, {"TName", "ใหม่"}, {"Price", 7}},
            {{"Kind", "2"}, {"PartNO", "N1"}, {"TName", "ใหม่"}, {"Price", 7}},
            {{"Kind", "0"}, {"PartNO", "  "}, {"Price", 3}, {"Sale", 3}}});
    openFile();
    prepare::MergeNewPricesToPriceNew(s_, p_);

    // The row at other prices is brought in line; names stay.
    EXPECT_EQ(lines(QStringLiteral("SELECT EName, Price, Sale, DisPrice FROM PriceNew_1 WHERE PartNO = 'A1' ORDER BY ID")),
              (QStringList{"OLD|12.5|12|d", "OLD|12.5|12|d"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Kind, Price, Sale FROM PriceNew_1 WHERE PartNO = 'B1'")), (Rows{{"1", 6, 6}}));
    // Both list rows of a missing key come across with the first insert (Sale was Null: 0).
    EXPECT_EQ(rows(QStringLiteral("SELECT Kind, TName, Price, Sale FROM PriceNew_1 WHERE PartNO = 'N1'")),
              (Rows{{"2", "ใหม่", 7, 0}, {"2", "ใหม่", 7, 0}}));
    // A blank number is not looked up as the rows without one.
    EXPECT_EQ(rows(QStringLiteral("SELECT Price FROM PriceNew_1 WHERE PartNO = ''")), (Rows{{1}}));
    // Five list rows are read, the blank number included: after the first, 4 are left and 1 of 5
    // is 20 %.
    EXPECT_EQ(ui_.progress.first(), QStringLiteral("กำลังดึงข้อมูลมาแก้  (4)  20 %"));
    EXPECT_EQ(ui_.progress.last(), QStringLiteral("กำลังแก้ไขราคา  (0)  100 %"));
}

TEST_F(MergeTest, ARowWithBlanksAroundItsNumberIsCopiedTrimmed)
{
    // AltNO_5, Model_12 and DisSale are filled because they are the ends of their column groups,
    // where a column left out of the copy would show.
    QVariantMap padded = listRow(" 2 ", " Z9 ", "", 4, "PADDED");
    padded[QStringLiteral("AltNO_5")] = QStringLiteral("ALT5");
    padded[QStringLiteral("Model_12")] = QStringLiteral("M12");
    padded[QStringLiteral("DisSale")] = QStringLiteral("ds");
    // Y8 has an empty kind and no row to match, so it is added with the kind still empty.
    insert(QStringLiteral("PriceList_New"), {padded, listRow("", "  Y8", "", 6)});
    openFile();
    prepare::MergeNewPricesToPriceNew(s_, p_);

    // Kind and number arrive without their blanks, so a later lookup by the trimmed key finds the
    // copied row. Sale equals Price because listRow fills both from one argument.
    EXPECT_EQ(lines(QStringLiteral("SELECT Kind, PartNO, EName, AltNO_5, Model_12, Price, Sale, DisSale FROM PriceNew_1 "
                                   "ORDER BY PartNO")),
              (QStringList{"|Y8||||6|6|", "2|Z9|PADDED|ALT5|M12|4|4|ds"}));
}

TEST_F(MergeTest, NewPricesThatNeverTakeStopTheToolInsteadOfLooping)
{
    // A file that silently refuses new rows: the check never finds the copy.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON PriceNew_1 BEGIN SELECT RAISE(IGNORE); END"));
    // DisSale is not given, so it starts as Null; the last check of this test relies on that.
    insert(QStringLiteral("PriceList_New"), {{{"Kind", "0"}, {"PartNO", "Z9"}, {"Price", 4}, {"Sale", 4}}});
    openFile();
    // RAISE(IGNORE) skips the insert without an SQL error, so the statement itself reports no
    // failure. The throw has to come from looking for the copy again.
    EXPECT_THROW(prepare::MergeNewPricesToPriceNew(s_, p_), prepare::PrepareError);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM PriceNew_1")).toInt(), 0);
    // The Null is still there after the throw, so the stopped run leaves no filled-in value behind
    // in the list.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM PriceList_New WHERE DisSale IS NULL")).toInt(), 1);
}

TEST_F(MergeTest, NewPricesGoToTheFirstChunkHoldingTheKeyOrToTheLast)
{
    // Row X has an empty folded number and must keep its price of 2, although the list also brings
    // a row with an empty folded number.
    insert(QStringLiteral("PriceList_3"), {{{"Kind", "0"}, {"PartNO", "K-1"}, {"FPartNew", "K1"}, {"EName", "E3"}, {"Price", 1}},
                                           {{"Kind", "0"}, {"PartNO", "X"}, {"FPartNew", ""}, {"Price", 2}}});
    // K1 stands here under kind 1 while the list asks for kind 0, so this row must stay at 1: the
    // kind is part of the key.
    insert(QStringLiteral("PriceList_5"), {{{"Kind", "1"}, {"PartNO", "K-1"}, {"FPartNew", "K1"}, {"Price", 1}},
                                           {{"Kind", "0"}, {"PartNO", "L-1"}, {"FPartNew", "L1"}, {"Price", 1}}});
    // K1 is found in chunk 3 and L1, with a blank kind, in chunk 5. M1 is in no chunk; its two
    // rows, one with blanks around the key, must end as one row at the later price of 13. The last
    // two rows lack a folded number or a number and change nothing, otherwise X would show 14 or
    // K-1 would show 15.
    insert(QStringLiteral("PriceList_New"), {listRow("0", "K-1", "K1", 10), listRow("", "L-1", "L1", 11),
                                             listRow(" 2 ", "M-1", " M1 ", 12), listRow("2", "M-1", "M1", 13),
                                             listRow("0", "Y", "", 14), listRow("0", "", "K1", 15)});
    openFile();
    prepare::MergeNewPricesToChunks(s_, p_);

    EXPECT_EQ(lines(QStringLiteral("SELECT PartNO, EName, Price FROM PriceList_3 ORDER BY rowid")),
              (QStringList{"K-1|E3|10", "X|~|2"}));
    // Kind 1 of K-1 keeps its 1, and L-1 goes from 1 to 11 under its own kind 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT Kind, Price FROM PriceList_5 ORDER BY rowid")), (Rows{{"1", 1}, {"0", 11}}));
    // Appended once to the highest chunk, with the kind and folded number it is found by.
    EXPECT_EQ(rows(QStringLiteral("SELECT Kind, PartNO, FPartNew, Price FROM PriceList_7")), (Rows{{"2", "M-1", "M1", 13}}));
}

TEST_F(MergeTest, NewPricesToChunksRefuseAMissingInsertChunkBeforeWriting)
{
    exec(QStringLiteral("DELETE FROM PriceList_Count"));
    exec(QStringLiteral("INSERT INTO PriceList_Count VALUES (3)"));
    exec(QStringLiteral("INSERT INTO PriceList_Count VALUES (0)"));
    // Chunk 3 is now the highest listed number but has no table, so a row without a match would
    // have nowhere to go.
    exec(QStringLiteral("DROP TABLE PriceList_3"));
    insert(QStringLiteral("PriceList_New"), {listRow("0", "K-1", "K1", 1)});
    openFile();
    EXPECT_ANY_THROW(prepare::MergeNewPricesToChunks(s_, p_));
    exec(QStringLiteral("DELETE FROM PriceList_Count WHERE Count = 3"));
    // With 3 gone from the list the highest number is 0, which is refused with the tool's own
    // error.
    EXPECT_THROW(prepare::MergeNewPricesToChunks(s_, p_), prepare::PrepareError);
    // Covers both refusals: each comes before the first progress text.
    EXPECT_TRUE(ui_.progress.isEmpty());
}

TEST_F(MergeTest, OlderListsMergeUnderTheirFoldedNumbers)
{
    // Both numbers fold to 56789B once dash, slash and blank are gone, so the second row updates
    // what the first one added. The row goes from 987.5 and 900 to 0 and 0, takes the name NEW,
    // and keeps NUT and M2 because the second row has nothing to put there. Kind stays 0 from the
    // first row.
    insert(QStringLiteral("PriceLast_1"),
           {{{"Kind", "0"}, {"PartNO", "56-789 /B"}, {"TName", "O'RING*"}, {"EName", "NUT-"}, {"AltNO_2", "A 1/2-3"},
             {"Model_1", "-"}, {"Model_2", "M2"}, {"Price", 987.5}, {"Sale", 900}, {"Description", "not carried"}},
            {{"Kind", "1"}, {"PartNO", "56789 B"}, {"TName", "NEW"}, {"EName", ""}, {"Model_1", "-"}, {"Price", 0}},
            {{"Kind", "0"}, {"TName", "no number"}},
            {{"Kind", "0"}, {"PartNO", "/-"}, {"TName", "separators"}}});
    // This row matches nothing and must keep its Nulls: the clean-up of the older list does not
    // reach PriceNew_1.
    insert(QStringLiteral("PriceNew_1"), {{{"Kind", "5"}, {"PartNO", "OTHER"}, {"Price", 3}}});
    openFile();
    prepare::MergeFordPriceLast(s_, p_);

    EXPECT_EQ(lines(QStringLiteral("SELECT Kind, PartNO, AltNO_2, EName, TName, Model_1, Model_2, Description, Price, "
                                   "Sale FROM PriceNew_1 ORDER BY ID")),
              (QStringList{"5|OTHER|~|~|~|~|~|~|3|~", "0|56789B|A123|NUT|NEW||M2|~|0|0"}));
    // The older list keeps its cleaning: no Nulls, no rows without a number, no lone "-".
    EXPECT_EQ(rows(QStringLiteral("SELECT PartNO, Model_1 FROM PriceLast_1 ORDER BY rowid")),
              (Rows{{"56-789 /B", ""}, {"56789 B", ""}, {"/-", ""}}));
    EXPECT_EQ(ui_.progress.last(), QStringLiteral("กำลังรวมข้อมูล FORD (0)  100 %"));
    // The name is shown after cleaning: the apostrophe of O'RING* has become a blank and the star
    // is gone.
    EXPECT_TRUE(ui_.items.contains(QStringLiteral("56789B - O RING")));
}
