// Every column reaches its own place: the last of the twelve models, the two price
// texts, the fifth replacement pair, cleaned kinds; and the small statements that a
// tool runs besides its walk (the delete of empty numbers, the Null fixes, the
// letters of a list).

#include "prepare_test_util.h"

using namespace morvane;
using namespace morvane::test;

namespace {

// Two chunks, one raw table and one older list. The file is already open when a test starts, so
// rows are inserted and tools run in turn on the same open file.
class ColumnsTest : public PrepareTest {
protected:
    void SetUp() override
    {
        makeFile({1, 2}, {1}, {1});
        openFile();
    }
};

}  // namespace

TEST_F(ColumnsTest, ListRowsKeepPriceTextsAndLastModelsInPlace)
{
    // Chunk 2 takes the rows no chunk holds.
    QVariantMap row = listRow("0", "NEW-1", "NEW1", 30);
    // Each column gets a text of its own, so a value written one place off shows up in the joined
    // line.
    row[QStringLiteral("DisPrice")] = QStringLiteral("dp");
    row[QStringLiteral("DisSale")] = QStringLiteral("ds");
    row[QStringLiteral("Model_11")] = QStringLiteral("M11");
    row[QStringLiteral("Model_12")] = QStringLiteral("M12");
    row[QStringLiteral("AKind_5")] = QStringLiteral("5");
    row[QStringLiteral("AltNO_5")] = QStringLiteral("ALT5");
    insert(QStringLiteral("PriceList_New"), {row});
    prepare::MergeNewPricesToChunks(s_, p_);
    EXPECT_EQ(lines(QStringLiteral("SELECT PartNO, AKind_5, AltNO_5, Model_11, Model_12, DisPrice, DisSale "
                                   "FROM PriceList_2")),
              (QStringList{"NEW-1|5|ALT5|M11|M12|dp|ds"}));

    // The staged row reaches its chunk with the same columns.
    insert(QStringLiteral("PriceNew_1"),
           {{{"Kind", "0"}, {"PartNO", "ABCDEFGHIJ"}, {"AKind_5", "5"}, {"AltNO_5", "KLMNOPQRST"}, {"Model_11", "M11"},
             {"Model_12", "M12"}, {"Price", 10}, {"DisPrice", "dp"}, {"Sale", 9}, {"DisSale", "ds"}}});
    // The build cleans as it moves: the number and its fifth replacement are regrouped by five
    // characters, KLMNOPQRST to KLMNO-PQRST, while models and price texts pass unchanged.
    prepare::BuildPriceListChunks(s_, p_);
    EXPECT_EQ(lines(QStringLiteral("SELECT PartNO, AKind_5, AltNO_5, Model_11, Model_12, DisPrice, DisSale "
                                   "FROM PriceList_1")),
              (QStringList{"ABCDE-FGHIJ|5|KLMNO-PQRST|M11|M12|dp|ds"}));
}

// Kinds lose blanks and signs on both ways in: " 1*" is staged as 1 and "2-" as 2, and the older
// list's "3." and " 4 " arrive as 3 and 4.
TEST_F(ColumnsTest, KindsAreCleanedWhenStagedAndWhenAnOlderListAddsARow)
{
    insert(QStringLiteral("PriceNew_1"), {{{"Kind", " 1*"}, {"PartNO", "ABCDEFGHIJ"}, {"AKind_5", "2-"}, {"Price", 10}}});
    prepare::BuildPriceListChunks(s_, p_);
    EXPECT_EQ(lines(QStringLiteral("SELECT Kind, AKind_5 FROM PriceList_1")), (QStringList{"1|2"}));

    // The raw table has no row for 56789 yet, so the merge adds one, with the number and its
    // replacement stripped: "A 1/2-3" becomes A123.
    insert(QStringLiteral("PriceLast_1"),
           {{{"Kind", "3."}, {"PartNO", "56-789"}, {"AKind_5", " 4 "}, {"AltNO_5", "A 1/2-3"}, {"Price", 5}}});
    prepare::MergeFordPriceLast(s_, p_);
    EXPECT_EQ(lines(QStringLiteral("SELECT Kind, AKind_5, AltNO_5 FROM PriceNew_1 WHERE PartNO = '56789'")),
              (QStringList{"3|4|A123"}));
    // A second list row of the key brings its fifth replacement number.
    exec(QStringLiteral("DELETE FROM PriceLast_1"));
    // Kind 3 and number 56789 are the cleaned key of the row added above. The merge therefore
    // updates that row instead of adding another: one line comes back, with A123 replaced by B9.
    insert(QStringLiteral("PriceLast_1"), {{{"Kind", "3"}, {"PartNO", "56789"}, {"AltNO_5", "B-9"}, {"Price", 5}}});
    prepare::MergeFordPriceLast(s_, p_);
    EXPECT_EQ(lines(QStringLiteral("SELECT AltNO_5 FROM PriceNew_1 WHERE PartNO = '56789'")), (QStringList{"B9"}));
}

// Four tools work on one row in turn, each starting from what the one before left, so the order of
// the blocks matters.
TEST_F(ColumnsTest, TheFifthPairIsWorkedLikeTheOthers)
{
    insert(QStringLiteral("PriceNew_1"),
           {{{"Kind", "1.00"}, {"PartNO", "LONGNUMBER-1"}, {"AKind_5", "1.00"}, {"AltNO_5", "SHORT 5"},
             {"AKind_4", "0"}, {"AltNO_4", "LONGNUMBER-4"}}});
    prepare::TrimPriceNewKinds(s_, p_);
    EXPECT_EQ(lines(QStringLiteral("SELECT Kind, AKind_5 FROM PriceNew_1")), (QStringList{"1|1"}));

    // Stripping comes before the length test below. It leaves LONGNUMBER1 and LONGNUMBER4 with 11
    // characters and SHORT5 with 6.
    prepare::StripFordPartNumbers(s_, p_);
    EXPECT_EQ(lines(QStringLiteral("SELECT PartNO, AltNO_4, AltNO_5 FROM PriceNew_1")),
              (QStringList{"LONGNUMBER1|LONGNUMBER4|SHORT5"}));

    // Only the fifth replacement is too short. Its kind is emptied along with it, while the fourth
    // pair stays in place.
    prepare::RemoveShortPartNumbers(s_, p_);
    EXPECT_EQ(lines(QStringLiteral("SELECT AKind_4, AltNO_4, AKind_5, AltNO_5 FROM PriceNew_1")),
              (QStringList{"0|LONGNUMBER4||"}));

    // The list is spread over all five columns, so D4 takes the place of the LONGNUMBER4 still
    // standing in AltNO_4.
    exec(QStringLiteral("UPDATE PriceNew_1 SET AltNO_1 = 'A1, B2, C3, D4, E5'"));
    prepare::SplitAltNumberLists(s_, p_);
    EXPECT_EQ(lines(QStringLiteral("SELECT AltNO_1, AltNO_2, AltNO_3, AltNO_4, AltNO_5 FROM PriceNew_1")),
              (QStringList{"A1|B2|C3|D4|E5"}));
}

// The find key drops the star, the hyphen and the quote without leaving a space: "O'12-3" becomes
// O123.
TEST_F(ColumnsTest, FirstAltNumbersTakeTheirFindKey)
{
    insert(QStringLiteral("PriceNew_1"), {{{"PartNO", "A"}, {"AltNO_1", "AB*12"}}, {{"PartNO", "B"}, {"AltNO_1", "O'12-3"}}});
    prepare::CleanFirstAltNumbers(s_, p_);
    EXPECT_EQ(lines(QStringLiteral("SELECT AltNO_1 FROM PriceNew_1 ORDER BY ID")), (QStringList{"AB12", "O123"}));
}

// The first row has a long replacement number but a Null PartNO, and it is the PartNO that
// decides: the row is deleted.
TEST_F(ColumnsTest, ShortNumberRemovalDeletesRowsWithoutANumber)
{
    insert(QStringLiteral("PriceNew_1"), {{{"Kind", "0"}, {"AltNO_1", "LONGNUMBER-9"}}, {{"Kind", "0"}, {"PartNO", "LONGNUMBER-1"}}});
    prepare::RemoveShortPartNumbers(s_, p_);
    EXPECT_EQ(lines(QStringLiteral("SELECT PartNO FROM PriceNew_1")), (QStringList{"LONGNUMBER-1"}));
}

// Being Latin is not enough to be cleared: CAR and BUS are emptied, QUEEN stays. A change to the
// letters the tool works through shows here.
TEST_F(ColumnsTest, LatinThaiNamesAreClearedLetterByLetter)
{
    insert(QStringLiteral("PriceNew_1"),
           {{{"PartNO", "1"}, {"TName", "CAR"}}, {{"PartNO", "2"}, {"TName", "QUEEN"}}, {{"PartNO", "3"}, {"TName", "BUS"}}});
    prepare::ClearLatinTNames(s_, p_);
    EXPECT_EQ(lines(QStringLiteral("SELECT TName FROM PriceNew_1 ORDER BY ID")), (QStringList{"", "QUEEN", ""}));
}

TEST_F(ColumnsTest, HondaPartNewLeavesNoNullInTheColumnsItFixes)
{
    const QString shop = dir_.file(QStringLiteral("Zentavo.accdb"));
    prices::createToolShop(shop, QStringLiteral("V.31"));
    openShop(shop, 7);
    insert(QStringLiteral("PriceNew_1"), {{{"PartNO", "P1"}}});
    prepare::FillHondaPartNew(s_, p_);
    // The twelve tests are joined with OR, so a row counts as soon as one model is Null. A count
    // of 0 therefore covers every model column.
    QStringList nulls;
    for (int k = 1; k <= 12; ++k)
        nulls << QStringLiteral("Model_%1 IS NULL").arg(k);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM PriceNew_1 WHERE ") + nulls.join(QStringLiteral(" OR "))).toInt(),
              0);
    // No part was put in the shop, so the row's own number fills PartNew and FPartNO. The "~" is a
    // Null: Description is left as it was.
    EXPECT_EQ(lines(QStringLiteral("SELECT PartNew, FPartNO, Description FROM PriceNew_1")), (QStringList{"P1|P1|~"}));
}
