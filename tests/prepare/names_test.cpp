// Replacement-number lists, the fixed clean-up lists and the name passes.

#include "prepare_test_util.h"

using namespace morvane;
using namespace morvane::test;

namespace {

// Checks how replacement numbers are spread and cleaned and how the name passes rewrite PriceNew
// tables. A test stages rows, opens the file, runs one or more passes in sequence on the same
// state and compares the whole result in ID order. Nulls are printed as ~, so the expected lines
// tell a column that was emptied from one that was never filled. The splitting of a list into
// pieces is also tested alone, without a file.
class NamesTest : public PrepareTest {
protected:
    void SetUp() override { makeFile({1}, {1, 2}); }
};

}  // namespace

TEST(AltNumberList, SplitCutsAtEveryCommaAndKeepsTheFirstFive)
{
    // Pieces are trimmed and empty ones close up: in "A1, , C3" the C3 moves to the second place.
    // Pieces after the fifth, F6 and G7 here, are dropped.
    const std::pair<const char*, std::array<const char*, 5>> cases[] = {
        {"A1, B2, C3", {"A1", "B2", "C3", "", ""}},
        {"A1, B2, C3, D4, E5", {"A1", "B2", "C3", "D4", "E5"}},
        {"A1, B2, C3, D4, E5, F6, G7", {"A1", "B2", "C3", "D4", "E5"}},
        {"A1, , C3", {"A1", "C3", "", "", ""}},
        {"A1 ,  B2", {"A1", "B2", "", "", ""}},
        {"A1,B2", {"A1", "B2", "", "", ""}},
        {"A1, B2,", {"A1", "B2", "", "", ""}},
        {"A1, B2 ,  ", {"A1", "B2", "", "", ""}},
    };
    for (const auto& [list, expected] : cases) {
        const auto pieces = prepare::SplitAltNumberList(QString::fromUtf8(list));
        // All five places are compared, so a leftover value behind a short list fails too. Qt
        // treats a null string and an empty one as equal, so either form of an unused place
        // passes.
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(pieces[k], QString::fromUtf8(expected[k])) << list << " piece " << k + 1;
    }
}

TEST_F(NamesTest, AltNumberListsAreSpreadAndFirstNumbersCleaned)
{
    // P1 holds a list, so its old AltNO_5 is replaced along with the rest. P2 holds a single
    // number, so KEEP must survive. The replacement kinds are emptied in both rows.
    insert(QStringLiteral("PriceNew_1"),
           {{{"PartNO", "P1"}, {"AKind_1", "1"}, {"AltNO_1", "A1, B2,C3"}, {"AltNO_5", "OLD"}},
            {{"PartNO", "P2"}, {"AKind_2", "1"}, {"AltNO_1", "56-78/9"}, {"AltNO_2", "KEEP"}}});
    openFile();
    prepare::SplitAltNumberLists(s_, p_);
    EXPECT_EQ(lines(QStringLiteral("SELECT AKind_1, AKind_2, AltNO_1, AltNO_2, AltNO_3, AltNO_4, AltNO_5 FROM PriceNew_1 "
                                   "ORDER BY ID")),
              (QStringList{"||A1|B2|C3||", "||56-78/9|KEEP|||"}));

    // Puts a list back into AltNO_1 after the split: the cleaning must leave a value with commas
    // alone, while 56-78/9 becomes 56789.
    exec(QStringLiteral("UPDATE PriceNew_1 SET AltNO_1 = 'X1, Y2' WHERE ID = 1"));
    // A second raw table, with a Null number, shows that the pass goes on past table 1 and turns
    // the Null into empty text.
    insert(QStringLiteral("PriceNew_2"), {{{"PartNO", "P3"}}});
    prepare::CleanFirstAltNumbers(s_, p_);
    EXPECT_EQ(lines(QStringLiteral("SELECT AltNO_1 FROM PriceNew_1 ORDER BY ID")), (QStringList{"X1, Y2", "56789"}));
    EXPECT_EQ(lines(QStringLiteral("SELECT AltNO_1 FROM PriceNew_2")), (QStringList{""}));
    EXPECT_TRUE(ui_.progress.isEmpty());
}

TEST_F(NamesTest, CleanUpListsOnPriceNew)
{
    insert(QStringLiteral("PriceNew_1"),
           {{{"PartNO", "1"}, {"TName", "????"}, {"Model_1", "."}, {"Model_12", "."}},
            {{"PartNO", "2"}, {"TName", " ????"}, {"Model_1", ".."}},
            {{"PartNO", "3"}, {"TName", "2018 ABC"}, {"Model_2", " ."}},
            {{"PartNO", "4"}, {"TName", "2019 ABC"}},
            {{"PartNO", "5"}, {"TName", "Yellow"}},
            {{"PartNO", "6"}, {"TName", "Quartz"}},
            {{"PartNO", "7"}, {"TName", "ไส้กรอง"}},
            {{"PartNO", "8"}, {"TName", "brake"}},
            {{"EName", "ONLY NAME"}},
            {{"PartNO", ""}},
            {{"PartNO", "9"}},
            {{"PartNO", ""}, {"TName", "ไทย"}}});
    openFile();
    prepare::ClearQuestionMarkTNames(s_, p_);
    prepare::ClearDotModels(s_, p_);
    prepare::ClearLatinTNames(s_, p_);
    // Of the rows without a number, the one with neither name is deleted; a single name is enough
    // to keep the others. ONLY NAME is also copied to the empty TName. Rows whose names were
    // cleared above stay because they have a number.
    prepare::TidyPriceNewNames(s_, p_);
    EXPECT_EQ(lines(QStringLiteral("SELECT PartNO, EName, TName, Model_1, Model_2, Model_12 FROM PriceNew_1 ORDER BY ID")),
              (QStringList{"1||||~|", "2|| ????|..|~|~", "3|||~| .|~", "4||2019 ABC|~|~|~", "5|||~|~|~",
                           "6||Quartz|~|~|~", "7||ไส้กรอง|~|~|~", "8|||~|~|~", "|ONLY NAME|ONLY NAME|~|~|~",
                           "9|||~|~|~", "||ไทย|~|~|~"}));
}

TEST_F(NamesTest, GarbledEnglishNamesAreClearedThenCopiedToTheThaiNames)
{
    // TName ends as a copy of EName even where that is empty: T1 goes because its EName was
    // cleared, T4 because there was none. The leading blank in row 2 keeps its name from being
    // cleared.
    insert(QStringLiteral("PriceNew_1"),
           {{{"ID", 1}, {"EName", "เธอ"}, {"TName", "T1"}},
            {{"ID", 2}, {"EName", " เธอ"}, {"TName", "T2"}},
            {{"ID", 3}, {"EName", "BOLT"}, {"TName", "T3"}},
            {{"ID", 4}, {"TName", "T4"}},
            {{"ID", 5}, {"EName", "   "}}});
    // The name begins like the one cleared in row 1, but under a negative ID it is left alone. The
    // copy to TName still takes it.
    exec(QStringLiteral("INSERT INTO PriceNew_1 (ID, EName) VALUES (-1, 'เธ-')"));
    openFile();
    prepare::ClearGarbledENames(s_, p_);
    EXPECT_EQ(lines(QStringLiteral("SELECT ID, EName, TName FROM PriceNew_1 ORDER BY ID")),
              (QStringList{"-1|เธ-|เธ-", "1||", "2| เธอ| เธอ", "3|BOLT|BOLT", "4||", "5|   |   "}));
    // Five of the six rows are counted while loading: 1 of 5 is 20 % with 4 left.
    EXPECT_EQ(ui_.progress.first(), QStringLiteral("กำลังดึงข้อมูลมาแก้ไข (4)  20 %"));
    // Only the three rows with an ID and a name are counted while correcting.
    EXPECT_EQ(ui_.progress.last(), QStringLiteral("กำลังแก้ไข (2)  60 %"));
}

TEST_F(NamesTest, PadNamesAreGivenToEveryRowOfThePartNumber)
{
    // P1 has two names here and PAD A is the one its rows get. P9 has no row in PriceNew_1 and the
    // Null number matches none, so neither may add or change anything. PAD C loses its trailing
    // blank on the way.
    exec(QStringLiteral("INSERT INTO PriceNew_O VALUES ('P1', 'PAD A'), ('P1', 'pad b'), ('P9', 'PAD Z'), "
                        "(NULL, 'PAD N'), ('P2', 'PAD C ')"));
    // OTHER is overwritten and the Null name of P2 is filled: the name is given by number,
    // whatever the row held before.
    insert(QStringLiteral("PriceNew_1"), {{{"PartNO", "P1"}, {"EName", "PAD A"}},
                                          {{"PartNO", "P1"}, {"EName", "OTHER"}},
                                          {{"PartNO", "P2"}}});
    openFile();
    prepare::CopyPadENames(s_, p_);
    EXPECT_EQ(lines(QStringLiteral("SELECT PartNO, EName FROM PriceNew_1 ORDER BY ID")),
              (QStringList{"P1|PAD A", "P1|PAD A", "P2|PAD C"}));
    EXPECT_TRUE(ui_.progress.contains(QStringLiteral("กำลังเตรียมรายการ EName นำมาแก้ไข  (0)  100 %")));
    EXPECT_EQ(ui_.progress.last(), QStringLiteral("กำลังแก้ไขรายการ EName (0)  100 %"));
}

TEST_F(NamesTest, TrailingStarsAreDroppedForEveryRowOfThePartNumber)
{
    // The star goes together with the blank before it, and all rows of S1 take the result, even
    // OTHER. One star is removed per run, so NUT** becomes NUT*. A name that is just a star stays,
    // as does a star inside a name.
    insert(QStringLiteral("PriceNew_1"), {{{"PartNO", "S1"}, {"EName", "BOLT *"}},
                                          {{"PartNO", "S1"}, {"EName", "BOLT"}},
                                          {{"PartNO", "S1"}, {"EName", "OTHER"}},
                                          {{"PartNO", "S2"}, {"EName", "*"}},
                                          {{"PartNO", "S3"}, {"EName", "NUT**"}},
                                          {{"PartNO", "S4"}, {"EName", "A*B"}}});
    openFile();
    prepare::StripStarFromENames(s_, p_);
    EXPECT_EQ(lines(QStringLiteral("SELECT PartNO, EName FROM PriceNew_1 ORDER BY ID")),
              (QStringList{"S1|BOLT", "S1|BOLT", "S1|BOLT", "S2|*", "S3|NUT*", "S4|A*B"}));
}
