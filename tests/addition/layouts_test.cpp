// Every first-generation tag: one staged row with a new part and two new
// replacement numbers becomes exactly the rows its layout gives, value by value.

#include "addition_test_util.h"

using namespace morvane;
using namespace morvane::test;

namespace {

// The staged row of every case: replacement 1 and 2 are new, 3 repeats the part
// number, 4 has no number.
Staged brakePad()
{
    Staged r;
    r.kind = QStringLiteral("K");
    r.partNo = QStringLiteral("12345-67890");
    r.alts = {{{QStringLiteral("A"), QStringLiteral("ALT0001")},
               {QString(), QStringLiteral("22222-33333")},
               {QStringLiteral("X"), QStringLiteral("12345-67890")},
               {QStringLiteral("Q"), QString()},
               {QString(), QString()}}};
    r.eName = QStringLiteral("BRAKE PAD");
    r.tName = QStringLiteral("ผ้าเบรก");
    r.models = {QStringLiteral("CWM330"), QString(), QStringLiteral("CWB450")};
    r.description = QStringLiteral("FRONT");
    r.import = QStringLiteral("JP");
    r.price = 1234.5;
    r.sale = 1100.25;
    return r;
}

// Values 1 to 19 of the base rows (up to Sale) and the values from the BrandID on,
// as stored. In a replacement row %1 is its PartID, %2 its kind, %3 its short
// number, %4 its number and %5 its full number.
const QString kPartHead = QStringLiteral(
    "0, 1, 'K', '12345-678', '12345-67890', 'A', 'ALT0001', '', 'BRAKE PAD', 'ผ้าบเรก', 'ผ้าเบรก', 'FRONT', "
    "'CWM330, CWB450', '', 'JP', '', 1234.5, 0, 1100.25");
const QString kReplacementHead = QStringLiteral(
    "0, %1, %2, %3, %4, '', '', '', 'BRAKE PAD', 'ผ้าบเรก', 'ผ้าเบรก', '', 'CWM330, CWB450', '', '', '', 1234.5, 0, "
    "1100.25");
const QString kPartTail = QStringLiteral("7, 0, 0, 'K-12345-67890', 0, 0, 0, 0, 0, 0, 0");
const QString kReplacementTail = QStringLiteral("7, 0, 0, %5, 0, 0, 0, 0, 0, 0, 0");

// "V.45": an empty text behind the name, the model text before the description,
// each of the later values one place further on.
const QString kV45PartHead = QStringLiteral(
    "0, 1, 'K', '12345-678', '12345-67890', 'A', 'ALT0001', '', 'BRAKE PAD', 'ผ้าบเรก', 'ผ้าเบรก', '', "
    "'CWM330, CWB450', 'FRONT', '', 'JP', '', 1234.5, 0, 1100.25");
const QString kV45ReplacementHead = QStringLiteral(
    "0, %1, %2, %3, %4, '', '', '', 'BRAKE PAD', 'ผ้าบเรก', 'ผ้าเบรก', '', 'CWM330, CWB450', '', '', '', '', 1234.5, "
    "0, 1100.25");

struct LayoutCase {
    const char* tag;
    QString partHead, replacementHead;
    // The stretch between the comma behind Sale and the comma before the BrandID,
    // True and False stored as 1 and 0.
    QString partStretch, replacementStretch;
};

QString replacementRow(const LayoutCase& c, int id, const char* kind, const char* shortNo, const char* number,
                       const char* full)
{
    return (c.replacementHead + c.replacementStretch + kReplacementTail)
        .arg(QString::number(id), QString::fromUtf8(kind), QString::fromUtf8(shortNo), QString::fromUtf8(number),
             QString::fromUtf8(full));
}

std::vector<LayoutCase> cases()
{
    // "Ver 3.1 SQL" writes 0, 1, 0, ... and "V.31" 0, True, False, ...: stored alike.
    const QString v31 = QStringLiteral(", 0, 1, 0, '', 0, 0, 0, 0, 0, ");
    std::vector<LayoutCase> out;
    const auto add = [&](const char* tag, const QString& part, const QString& replacement) {
        out.push_back({tag, kPartHead, kReplacementHead, part, replacement});
    };
    add("Ver 3.1 SQL", v31, v31);
    for (const char* tag : {"V.31", "V.32", "V.41", "V.51", "V.61", "P.42"})
        add(tag, v31, v31);
    add("V.33", QStringLiteral(", 0, 1, 0, 0, '', 0, 0, 0, 0, 0, "), QStringLiteral(", 0, 1, 0, 0, '', 0, 0, 0, 0, 0, "));
    // Price and Sale differ: PriceDiffFlag 1; the 1 before it only in the part's row.
    add("V.34", QStringLiteral(", 0, 0, 0, 0, 1, 1, '', 0, 0, 0, 0, 0, "),
        QStringLiteral(", 0, 0, 0, 0, 0, 1, '', 0, 0, 0, 0, 0, "));
    add("V.42", QStringLiteral(", 0, 0, 0, 1, 0, '', 0, 0, 0, 0, 0, "), QStringLiteral(", 0, 0, 0, 1, 0, '', 0, 0, 0, 0, 0, "));
    add("V.43", QStringLiteral(", 0, 0, 0, 0, 1, 0, '', 0, 0, 0, 0, 0, "),
        QStringLiteral(", 0, 0, 0, 0, 1, 0, '', 0, 0, 0, 0, 0, "));
    out.push_back({"V.45", kV45PartHead, kV45ReplacementHead, v31, v31});
    return out;
}

void expectBrakePadAdded(const AdditionShop& shop, const LayoutCase& c)
{
    EXPECT_EQ(shop.ptaRows(), QStringList({c.partHead + c.partStretch + kPartTail,
                                           replacementRow(c, 2, "'A'", "'ALT0001'", "'ALT0001'", "'A-ALT0001'"),
                                           replacementRow(c, 3, "''", "'22222-333'", "'22222-33333'",
                                                          "'22222-33333'")}));
    // The placeholder row comes from the dispatcher's clean-up.
    EXPECT_EQ(shop.altRows(), QStringList({QStringLiteral("0, '', '', 0"), QStringLiteral("1, 'K', '12345-67890', 1234.5"),
                                           QStringLiteral("2, 'A', 'ALT0001', 1234.5"),
                                           QStringLiteral("3, '', '22222-33333', 1234.5")}));
    EXPECT_EQ(shop.groupRows(), QStringList({QStringLiteral("1, 2"), QStringLiteral("1, 3"), QStringLiteral("2, 1"),
                                             QStringLiteral("2, 3"), QStringLiteral("3, 1"), QStringLiteral("3, 2")}));
    EXPECT_EQ(shop.stagedRows(), QStringList());
    EXPECT_EQ(shop.counter().toInt(), 3);
}

}  // namespace

TEST(FirstGenerationLayouts, EveryTagAddsThePartAndItsNewReplacementNumbersAsItsLayoutSays)
{
    for (const LayoutCase& c : cases()) {
        SCOPED_TRACE(c.tag);
        AdditionShop shop(QString::fromUtf8(c.tag));
        shop.stage(brakePad());
        EXPECT_EQ(AddNewPartsByVersion(shop.s, 3), 0);
        expectBrakePadAdded(shop, c);
        EXPECT_FALSE(shop.s.rsData.isOpen());
        EXPECT_FALSE(shop.s.rsFind.isOpen());
        ASSERT_TRUE(shop.s.cnADO2 && shop.s.cnADO2->isOpen());
        EXPECT_FALSE(shop.s.cnADO2->inTransaction());
        EXPECT_EQ(shop.ui.progressTexts, QStringList(QStringLiteral("กำลังเพิ่มข้อมูลใหม่  VADUDA_3  (0)  100 %")));
        EXPECT_EQ(shop.ui.itemTexts, QStringList(QStringLiteral("K-12345-67890 - ผ้าเบรก   CWM330, CWB450")));
    }
}

// The SQL Server option reaches the shop through the ODBC driver manager; its
// rows are the same (True and False go in as 1 and 0 there).
TEST(FirstGenerationLayouts, TheSqlServerOptionWritesTheSameRows)
{
    for (const LayoutCase& c : cases()) {
        const QString tag = QString::fromUtf8(c.tag);
        if (tag != u"Ver 3.1 SQL" && tag != u"V.31" && tag != u"V.43")
            continue;
        SCOPED_TRACE(c.tag);
        AdditionShop shop(tag, false);
        shop.stage(brakePad());
        AddNewPartsByVersion(shop.s, 3);
        ASSERT_TRUE(shop.s.cnADO2);
        EXPECT_EQ(shop.s.cnADO2->engine(), db::Engine::Odbc);
        expectBrakePadAdded(shop, c);
    }
}

TEST(FirstGenerationLayouts, PriceDiffFlagIsZeroForEqualPricesInEveryRowOfTheStagedRow)
{
    AdditionShop shop(QStringLiteral("V.34"));
    Staged r = brakePad();
    r.price = 100;
    r.sale = 100;
    shop.stage(r);
    AddNewPartsByVersion(shop.s, 1);
    // Values 24 and 25 of each row: the 1 of a part's row (0 in a replacement's), the flag.
    const QStringList rows = shop.literalRows(QStringLiteral("Pta7"), {QStringLiteral("PartID"), QStringLiteral("V24"),
                                                                       QStringLiteral("V25")},
                                              QStringLiteral("PartID"));
    EXPECT_EQ(rows, QStringList({QStringLiteral("1, 1, 0"), QStringLiteral("2, 0, 0"), QStringLiteral("3, 0, 0")}));
}
