// The tools that rewrite kinds and part numbers of the raw tables; two of them
// read the shop's parts table.

#include "prepare_test_util.h"

using namespace morvane;
using namespace morvane::test;

namespace {

// SetUp only creates the file, with one chunk and raw tables 1 and 2. Each test inserts its rows
// first and calls openFile() itself before running a tool.
class KindsTest : public PrepareTest {
protected:
    void SetUp() override { makeFile({1}, {1, 2}); }
    // A shop with the parts table Pta7 holding (PartNO, Kind, TName, FPartNO) rows.
    void makeShop(const QList<QVariantMap>& parts)
    {
        // The parts are written before the shop is opened, and brand 7 is what makes the tools
        // read Pta7.
        shop_ = dir_.file(QStringLiteral("Zentavo.accdb"));
        prices::createToolShop(shop_, QStringLiteral("V.31"));
        prices::insertNamed(shop_, QStringLiteral("Pta7"), parts);
        openShop(shop_, 7);
    }
    QString shop_;
};

}  // namespace

// Only the exact texts 0.00 and 1.00 are rewritten, to 0 and 1; 2.00 and 0.000 stay. In the first
// raw table a Null kind also becomes 0, while an empty text stays empty.
TEST_F(KindsTest, KindCodesRewriteOnlyTheTwoDecimalTexts)
{
    insert(QStringLiteral("PriceNew_1"), {{{"PartNO", "A"}, {"Kind", "0.00"}, {"AKind_3", "1.00"}},
                                          {{"PartNO", "B"}},
                                          {{"PartNO", "C"}, {"Kind", "2.00"}, {"AKind_1", "0.000"}, {"AKind_2", ""}}});
    insert(QStringLiteral("PriceNew_2"), {{{"PartNO", "D"}, {"AKind_5", "1.00"}}});
    openFile();
    prepare::FixKindCodes(s_, p_);
    EXPECT_EQ(lines(QStringLiteral("SELECT Kind, AKind_1, AKind_2, AKind_3 FROM PriceNew_1 ORDER BY ID")),
              (QStringList{"0|0|0|1", "0|0|0|0", "2.00|0.000||0"}));
    // FixKindCodes leaves the second table alone: Kind is still Null, shown as "~", and AKind_5 is
    // still 1.00.
    EXPECT_EQ(lines(QStringLiteral("SELECT Kind, AKind_5 FROM PriceNew_2")), (QStringList{"~|1.00"}));

    // The variant for all tables reaches PriceNew_2 but rewrites codes only, so its Null kind
    // stays Null.
    prepare::FixKindCodesAllTables(s_, p_);
    EXPECT_EQ(lines(QStringLiteral("SELECT Kind, AKind_5 FROM PriceNew_2")), (QStringList{"~|1"}));
    EXPECT_EQ(ui_.progress, (QStringList{"กำลังแก้ไข Kind ของ ISUZU"}));
}

TEST_F(KindsTest, BlankKindsComeFromTheShopByNumberThenByName)
{
    // Each number stands for one situation: P1 has a single part, P2 two kinds told apart by name,
    // P3 two identical parts, and P4 one part without a kind beside one with kind E. The part with
    // an empty number is there to show that it is not matched.
    makeShop({{{"PartNO", "P1"}, {"Kind", "A"}, {"TName", "x"}},
              {{"PartNO", "P2"}, {"Kind", "B"}, {"TName", "n1"}},
              {{"PartNO", "P2"}, {"Kind", "C"}, {"TName", "n2"}},
              {{"PartNO", "P3"}, {"Kind", "D"}, {"TName", "m"}},
              {{"PartNO", "P3"}, {"Kind", "D"}, {"TName", "m"}},
              {{"PartNO", "P4"}, {"TName", "z"}},
              {{"PartNO", "P4"}, {"Kind", "E"}, {"TName", "z"}},
              {{"PartNO", ""}, {"Kind", "Z"}}});
    // P1 takes A although the names differ, since one part has that number. P2 named n2 takes C,
    // but named "none" it falls back to 0. P3 also gets 0, because number and name still fit two
    // parts. P4 gets E, as the part without a kind does not count. The empty number gets 0 and not
    // Z.
    insert(QStringLiteral("PriceNew_1"),
           {{{"Kind", ""}, {"PartNO", "P1"}, {"TName", "other"}, {"AltNO_1", "P1"}},
            {{"PartNO", "P2"}, {"TName", "n2"}, {"AKind_1", "", }, {"AltNO_1", ""}},
            {{"Kind", ""}, {"PartNO", "P2"}, {"TName", "none"}, {"AKind_1", "7"}},
            {{"Kind", ""}, {"PartNO", "P3"}, {"TName", "m"}, {"AKind_1", "7"}},
            {{"Kind", ""}, {"PartNO", "P4"}, {"TName", "z"}, {"AKind_1", "7"}},
            {{"Kind", "0.00"}, {"PartNO", "P1"}, {"AKind_1", "1.00"}},
            {{"Kind", ""}, {"PartNO", ""}, {"AKind_1", "7"}}});
    openFile();
    prepare::RestoreBlankKinds(s_, p_);
    EXPECT_EQ(lines(QStringLiteral("SELECT Kind, AKind_1, AKind_2 FROM PriceNew_1 ORDER BY ID")),
              (QStringList{"A|A|", "C|0|", "0|7|", "0|7|", "E|7|", "0|1|", "0|7|"}));
    // Six of the seven rows have a blank kind; the one with 0.00 is not counted. After the first,
    // five are left and 1 of 6 is 16 percent, cut to a whole number.
    EXPECT_TRUE(ui_.progress.contains(QStringLiteral("กำลังแก้ไข Kind (ISUZU_ 1)  (5)  16 %")));
    EXPECT_EQ(ui_.progress.last(), QStringLiteral("กำลังแก้ไข AKind (ISUZU_ 1)  (0)  100 %"));
    EXPECT_EQ(ui_.items.first(), QStringLiteral(" - "));
}

TEST_F(KindsTest, ShortPartNumbersGoAndShortReplacementsAreEmptiedInTheirOwnRow)
{
    // Nine characters are too short and ten are enough, counted without trimming: "123456789" is
    // deleted, but the same number with a trailing space stays. A number of blanks alone also
    // stays.
    insert(QStringLiteral("PriceNew_1"),
           {{{"Kind", "0"}, {"PartNO", "123456789"}, {"AltNO_1", "LONGENOUGH1"}},
            {{"Kind", "0"}, {"PartNO", "1234567890"}},
            {{"Kind", "0"}, {"PartNO", "123456789 "}},
            {{"Kind", "0.00"}, {"PartNO", "ABCDEFGHIJ"}, {"AKind_1", "1"}, {"AltNO_1", "SHORT"}, {"AKind_2", "1"},
             {"AltNO_2", "LONGENOUGH2"}},
            {{"Kind", "0"}, {"PartNO", "ABCDEFGHIJ"}, {"AKind_1", "1"}, {"AltNO_1", "LONGENOUGH3"}},
            {{"Kind", "0"}, {"PartNO", "   "}}});
    openFile();
    prepare::RemoveShortPartNumbers(s_, p_);
    // Two rows end up with the same kind and number, since 0.00 becomes 0. Only the one holding
    // SHORT loses its first pair, so the emptying must go by the row and not by kind and number.
    // Its second pair does not move up.
    EXPECT_EQ(lines(QStringLiteral("SELECT Kind, PartNO, AKind_1, AltNO_1, AKind_2, AltNO_2 FROM PriceNew_1 ORDER BY ID")),
              (QStringList{"0|1234567890||||", "0|123456789 ||||", "0|ABCDEFGHIJ|||1|LONGENOUGH2",
                           "0|ABCDEFGHIJ|1|LONGENOUGH3||", "0|   ||||"}));
    EXPECT_EQ(ui_.progress.first(), QStringLiteral("กำลัง PartNO ที่จำนวนเพียง 9 ตัวอักษร ของ ISUZU"));
    EXPECT_EQ(ui_.progress.last(), QStringLiteral("กำลัง PartNO ที่จำนวนเพียง 9 ตัวอักษร ของ ISUZU (0)  100 %"));
}

TEST_F(KindsTest, FordNumbersLoseTheirSeparators)
{
    // Two rows alike in every column read: each is rewritten through its own key.
    insert(QStringLiteral("PriceNew_1"), {{{"PartNO", "56-789 /B"}, {"AltNO_1", " AB 12 "}, {"AltNO_3", "   "}},
                                          {{"PartNO", "987.5*A"}, {"AltNO_1", "56789B"}},
                                          {{"PartNO", "56789B"}},
                                          {{"PartNO", "56-789 /B"}, {"AltNO_1", " AB 12 "}, {"AltNO_3", "   "}}});
    // A number made only of separators becomes an empty text, and its row is kept.
    insert(QStringLiteral("PriceNew_2"), {{{"PartNO", "/-"}}});
    openFile();
    prepare::StripFordPartNumbers(s_, p_);
    // Hyphens, slashes and blanks go, dots and stars stay, as in "987.5*A". Three rows now share
    // the number 56789B and are not merged.
    EXPECT_EQ(lines(QStringLiteral("SELECT PartNO, AltNO_1, AltNO_2, AltNO_3 FROM PriceNew_1 ORDER BY ID")),
              (QStringList{"56789B|AB12||", "987.5*A|56789B||", "56789B|||", "56789B|AB12||"}));
    EXPECT_EQ(lines(QStringLiteral("SELECT PartNO FROM PriceNew_2")), (QStringList{""}));
    // The item label shows the number as it was before stripping.
    EXPECT_TRUE(ui_.items.contains(QStringLiteral("56-789 /B")));
    EXPECT_EQ(ui_.progress.last(), QStringLiteral("กำลังแก้ไข PartNO (FORD)  (0)  100 %"));
}

TEST_F(KindsTest, HondaPartNewComesFromTheShopOrTheRowItself)
{
    // The first part is stored with a trailing blank, which must not reach PartNew. The second has
    // an empty FPartNO, which a raw row without a number would match if it were looked up.
    makeShop({{{"PartNO", "56789-B "}, {"FPartNO", "56789B"}}, {{"PartNO", "EMPTY"}, {"FPartNO", ""}}});
    insert(QStringLiteral("PriceNew_1"), {{{"PartNO", "56-789/B"}, {"PartNew", ""}},
                                          {{"PartNO", "X-1"}},
                                          {{"PartNO", "KEEPS"}, {"PartNew", "OWN"}},
                                          {{"PartNO", ""}}});
    openFile();
    prepare::FillHondaPartNew(s_, p_);
    // "56-789/B" folds to 56789B, finds the part and takes its number, trimmed. X-1 is not in the
    // shop, so it keeps its own number and folds to X1. A PartNew that is already filled stays,
    // and FPartNO is then only turned from Null to empty. The row without a number gets nothing
    // from the part EMPTY.
    EXPECT_EQ(lines(QStringLiteral("SELECT PartNO, PartNew, FPartNO, Description FROM PriceNew_1 ORDER BY ID")),
              (QStringList{"56-789/B|56789-B|56789B|~", "X-1|X-1|X1|~", "KEEPS|OWN||~", "|||~"}));
    EXPECT_EQ(ui_.progress.first(), QStringLiteral("กำลังแก้ไข PartNO (HONDA)"));
    EXPECT_EQ(ui_.progress.last(), QStringLiteral("กำลังแก้ไข PartNO (HONDA)  (0)  100 %"));
}

// Trimming has to come before the cut: " 1" gives 1, whereas its first character alone would be a
// blank. A Null kind becomes an empty text.
TEST_F(KindsTest, KindsAreCutToTheirFirstCharacterAfterTrimming)
{
    insert(QStringLiteral("PriceNew_1"), {{{"Kind", "0.00"}, {"PartNO", "A"}, {"AKind_2", "1.00"}, {"Model_2", "M2"}},
                                          {{"Kind", " 1"}, {"PartNO", "B"}, {"TName", "ไส้"}},
                                          {{"PartNO", "C"}, {"AKind_1", "2"}},
                                          {{"Kind", " 1"}, {"PartNO", "B"}, {"TName", "ไส้"}}});
    openFile();
    prepare::TrimPriceNewKinds(s_, p_);
    EXPECT_EQ(lines(QStringLiteral("SELECT Kind, AKind_1, AKind_2 FROM PriceNew_1 ORDER BY ID")),
              (QStringList{"0||1", "1||", "|2|", "1||"}));
    EXPECT_EQ(ui_.progress.last(), QStringLiteral("กำลังแก้ Kind  VADUDA_1  (0)  100 %"));
    // The labels carry the kind already cut, and a row without a kind shows its number with no
    // hyphen. The two identical rows each have a label, so both were visited.
    EXPECT_EQ(ui_.items, (QStringList{"0-A    , M2", "1-B  ไส้  ", "C    ", "1-B  ไส้  "}));
}
