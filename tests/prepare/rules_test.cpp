// The part-number layouts, the brand rule, the chunk of a position and the
// progress lines, from the examples of the preparation tools.

#include "prepare/prepare.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::prepare;

namespace {

// Checks the rules the preparation tools share as plain functions from arguments to results, with
// no file, window or connection. Tables of examples cover the number layouts and the brand rule
// built on such layouts; the chunk arithmetic and the progress texts follow. Inputs are QVariants
// because a number read from a table can be Null, which the default-constructed value here stands
// for.
const QVariant kNull;
QVariant t(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(PartNoLayout, FormattersFollowTheirExamples)
{
    // One signature for all three formatters lets a single loop run them, so an example is added
    // as one more row.
    struct Case {
        QString (*f)(const QVariant&);
        QVariant in;
        const char* out;
    };
    // A dash goes in after five characters and a blank after ten: 12 characters become ABCDE-FGHIJ
    // KL, and a dash or blank already there is not doubled. Four characters, or a number with a
    // dot or an opening bracket, pass unchanged. The V form puts V in front of whatever results,
    // but Null and blanks stay empty, with no lone V.
    const Case cases[] = {
        {FormatPartNo, t("ABCDEFGHIJ"), "ABCDE-FGHIJ"},
        {FormatPartNo, t("ABCDEFGHIJKL"), "ABCDE-FGHIJ KL"},
        {FormatPartNo, t("ABCDE-FGHIJKL"), "ABCDE-FGHIJ KL"},
        {FormatPartNo, t("ABCDE-FGHIJ"), "ABCDE-FGHIJ"},
        {FormatPartNo, t("ABCDEF"), "ABCDE-F"},
        {FormatPartNo, t("ABCDE FGHIJ"), "ABCDE-FGHIJ"},
        {FormatPartNo, t("ABCD"), "ABCD"},
        {FormatPartNo, t("AB.CDEFGH"), "AB.CDEFGH"},
        {FormatPartNo, t("AB(CDEFGH"), "AB(CDEFGH"},
        {FormatPartNo, kNull, ""},
        {FormatPartNo, t("   "), ""},
        {FormatPartNoV, t("ABCDEFGHIJ"), "VABCDE-FGHIJ"},
        {FormatPartNoV, t("ABCD"), "VABCD"},
        {FormatPartNoV, t("AB.CDEFGH"), "VAB.CDEFGH"},
        {FormatPartNoV, kNull, ""},
        {FormatPartNoV, t("   "), ""},
        {MakeFindKeyVar, t("KL-MN OP/QR"), "KLMNOPQR"},
        {MakeFindKeyVar, kNull, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toString().toStdString());
        EXPECT_EQ(c.f(c.in), QString::fromUtf8(c.out));
    }
}

TEST(PartNoLayout, BrandRuleGivesStoredNumberPartNewAndFolded)
{
    struct Case {
        const char* brand;
        const char* raw;
        const char* stored;
        const char* partNew;
        const char* folded;
    };
    // The brand is compared as a whole: UD gets no V although UD_VOLVO does, and plain ISUZU keeps
    // its separators in the stored number. For BENZ, PartNew leaves out the first three
    // characters, so XYZ has none left and both PartNew and the folded number are empty.
    const Case cases[] = {
        {"VADUDA", "ABCDE FGHIJ KL", "ABCDE-FGHIJ KL", "ABCDE-FGHIJ KL", "ABCDEFGHIJKL"},
        {"BENZ", "XY 12 CD 3", "XY 12 CD 3", "12 CD 3", "12CD3"},
        {"BENZ", "XYZ", "XYZ", "", ""},
        {"FORD", "  KX11-PQ65-RS  ", "KX11PQ65RS", "KX11PQ65RS", "KX11PQ65RS"},
        {"FORD", "AB'12*", "AB'12*", "AB'12*", "AB'12*"},
        {"UD_VOLVO", "ABCDEFGHIJ", "VABCDE-FGHIJ", "VABCDE-FGHIJ", "VABCDEFGHIJ"},
        {"UD", "ABCDEFGHIJ", "ABCDE-FGHIJ", "ABCDE-FGHIJ", "ABCDEFGHIJ"},
        {"ISUZU (ใหม่)", "8-97 123/45", "89712345", "89712345", "89712345"},
        {"ISUZU", "8-97 123/45", "8-97 123/45", "8-97 123/45", "89712345"},
        {"HONDA", "AB-123*", "AB-123", "AB-123", "AB123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.brand) + " " + c.raw);
        // The raw number is also passed as the first replacement number, which must come out in
        // the stored layout. The empty ones must stay empty, so UD_VOLVO adds no V there.
        const BrandNumbers n =
            BrandPartNoRule(QString::fromUtf8(c.brand), t(c.raw), {t(c.raw), t(""), t(""), t(""), t("")});
        EXPECT_EQ(n.partNo, QString::fromUtf8(c.stored));
        EXPECT_EQ(n.partNew, QString::fromUtf8(c.partNew));
        EXPECT_EQ(n.fPartNew, QString::fromUtf8(c.folded));
        EXPECT_EQ(n.altNo[0], QString::fromUtf8(c.stored));
        EXPECT_EQ(n.altNo[1], QString());
    }
}

TEST(ChunkSplit, PositionGivesItsChunkTable)
{
    // Positions count from 0 with 10000 to a chunk: 24999 / 10000 is 2, plus 1 gives chunk 3. From
    // 500000 on everything lands in chunk 51, however high the position.
    const std::pair<qint64, int> cases[] = {{0, 1},      {9999, 1},    {10000, 2},   {24999, 3},
                                            {499999, 50}, {500000, 51}, {599999, 51}, {2000000, 51}};
    for (const auto& [position, chunk] : cases)
        EXPECT_EQ(ChunkOfPosition(position), chunk) << position;
    // This takes a number of rows, not a position, so 10000 rows still fit one chunk and 10001
    // need two. 600000 rows would make 60 chunks but stop at 51.
    EXPECT_EQ(ChunksNeeded(0), 0);
    EXPECT_EQ(ChunksNeeded(10000), 1);
    EXPECT_EQ(ChunksNeeded(10001), 2);
    EXPECT_EQ(ChunksNeeded(25000), 3);
    EXPECT_EQ(ChunksNeeded(600000), 51);
}

TEST(ToolProgress, FormsAndItemLine)
{
    const QString brand = QStringLiteral("VADUDA");
    // The arguments after the brand are table number, total and done: 4 - 1 leaves 3 in brackets,
    // and 1 of 4 is 25 %.
    EXPECT_EQ(ProgressFormA(QStringLiteral("กำลังแก้ Kind  "), brand, 3, 4, 1),
              QStringLiteral("กำลังแก้ Kind  VADUDA_3  (3)  25 %"));
    EXPECT_EQ(ProgressFormANoNumber(QStringLiteral("กำลังหา PartNO ซ้ำ  "), brand, 3, 3),
              QStringLiteral("กำลังหา PartNO ซ้ำ  VADUDA  (0)  100 %"));
    // 1 of 3 is 33.3 %, shown as 33 without decimals.
    EXPECT_EQ(ProgressFormB(QStringLiteral("กำลังแยกรายการสินค้า  ("), 3, 1),
              QStringLiteral("กำลังแยกรายการสินค้า  (2)  33 %"));
    // Here 119 is the total; with 0 done all 119 are left.
    EXPECT_EQ(ProgressFormC(QStringLiteral("กำลังแก้ไข Kind (ISUZU_ "), 3, 119, 0),
              QStringLiteral("กำลังแก้ไข Kind (ISUZU_ 3)  (119)  0 %"));
    EXPECT_EQ(ItemLine(QStringLiteral("1"), QStringLiteral("A-1"), QStringLiteral("ไส้กรอง"), QStringLiteral("M1")),
              QStringLiteral("1-A-1  ไส้กรอง  M1"));
    // A blank kind drops out with its dash. The two blanks before name and model stay even when
    // both are empty, which gives the four at the end.
    EXPECT_EQ(ItemLine(QStringLiteral(" "), QStringLiteral("A-1"), QString(), QString()),
              QStringLiteral("A-1    "));
}
