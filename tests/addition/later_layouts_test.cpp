// New parts of the later layouts, value by value: one staged row with a new part,
// two new replacement numbers and a stored one, through the Access option and the
// SQL Server option, for each of the fourteen tags.

#include "later_bench.h"

#include "text/mdu_date.h"

#include <map>

namespace morvane::test {
namespace {

// The staged row and what its numbers become. The counter stands at 100, so the
// part gets 101, replacement number 1 gets 102 and replacement number 2 gets 103;
// replacement number 3 is the stored part 50.
const QString Z = QStringLiteral("0");
// A default QString is null, and Qt's == treats null and empty texts as equal, so E matches a
// column read back either way.
const QString E;
const QString kPart = QStringLiteral("12345-67890");
const QString kPartShort = QStringLiteral("12345-678");  // sixth character "-": its first nine
// The hyphen drops out. P.61 also writes this form at position 4, though its look-up goes by
// PartNO at position 5.
const QString kPartFolded = QStringLiteral("1234567890");
// Kind, hyphen and number in one text. With a blank kind the hyphen goes too, so the second
// replacement's row expects plain kAlt2 at this position.
const QString kPartFull = QStringLiteral("A-12345-67890");
const QString kAlt1 = QStringLiteral("ABC/12 3");  // kind B; short number unchanged
// Both the slash and the blank are dropped: "ABC/12 3" gives "ABC123".
const QString kAlt1Folded = QStringLiteral("ABC123");
const QString kAlt1Full = QStringLiteral("B-ABC/12 3");
const QString kAlt2 = QStringLiteral("X'Y-9");  // blank kind; short number unchanged
// Folding takes out the hyphen but keeps the apostrophe.
const QString kAlt2Folded = QStringLiteral("X'Y9");
const QString kEName = QStringLiteral("O'RING");
const QString kTName = QStringLiteral("แหวนยาง");
// The first two characters of kTName change places, so the key begins with the consonant and not
// with the vowel sign written before it.
const QString kSortKey = QStringLiteral("หแวนยาง");
// The three non-blank models joined by ", " and cut at 30 characters: "D21, D22, " is 10 and
// "KDH222 COMMUTER 2.5 " is 20, so "DIESEL" falls away and the blank before it stays.
const QString kModels = QStringLiteral("D21, D22, KDH222 COMMUTER 2.5 ");  // 30 characters, the last a blank
// The trimmed name, two blanks and the cut model text. The blank that ends kModels is gone here,
// because the find text has no blank at its end.
const QString kEFind = QStringLiteral("O'RING  D21, D22, KDH222 COMMUTER 2.5");
const QString kTFind = QStringLiteral("แหวนยาง  D21, D22, KDH222 COMMUTER 2.5");
// An apostrophe ends a text literal in SQL. This value, kAlt2, kEName and kDisPrice come back
// whole only if the insert escapes it.
const QString kDescription = QStringLiteral("Front's");
const QString kImport = QStringLiteral("JP");
// Prices are compared as text after QVariant::toString, so the staged double 150.5 must read
// "150.5" and 120 must read "120", without decimals.
const QString kPrice = QStringLiteral("150.5");
const QString kSale = QStringLiteral("120");
const QString kDisPrice = QStringLiteral("10%'");
const QString kDisSale = QStringLiteral("5%");
const QString kBrand = QStringLiteral("7");
// Buddhist year, month and day: 2025 + 543 = 2568, then 04 and 01. It holds only with the clock
// fixed in the test.
const QString kDateKey = QStringLiteral("25680401");  // 1 April 2025

// Builds the same row at each call, which the second run of the test relies on. Several fields
// carry extra blanks that the expected rows do not have.
Staged stagedRow()
{
    Staged r;
    r.kind = QStringLiteral("A");
    r.partNo = kPart;
    // Pairs of kind and number. The third names the part stored under ID 50, so it must join the
    // group without getting a row or an ID of its own.
    r.alts = {{QStringLiteral("B"), kAlt1}, {QString(), kAlt2}, {QStringLiteral("A"), QStringLiteral("55555")}};
    r.eName = QStringLiteral(" O'RING ");
    r.tName = kTName;
    // The blank third entry must leave no empty item or doubled comma in the joined text, and the
    // blanks around "D21" must go.
    r.models = {QStringLiteral(" D21 "), QStringLiteral("D22"), QStringLiteral("  "),
                QStringLiteral("KDH222 COMMUTER 2.5 DIESEL")};
    r.description = kDescription;
    r.import = kImport;
    r.price = 150.5;
    r.sale = 120;
    r.disPrice = kDisPrice;
    r.disSale = QStringLiteral(" 5% ");
    return r;
}

using Changes = std::map<int, QString>;  // 1-based position, value

// The row is taken by value, so the part's row stays as it was for the next call. Positions count
// from 1: {33, x} sets index 32. A position must lie within the row, since operator[] does not
// extend it.
QStringList with(QStringList row, const Changes& changes)
{
    for (const auto& [pos, value] : changes)
        row[pos - 1] = value;
    return row;
}

// The expected rows of one tag: the part's and the replacement numbers', whose
// differences from the part's row are the positions the layout lists.
struct Expected {
    QStringList part, alt1, alt2;
};

// Positions 6 and 7 of the part's row hold the kind and number of its first replacement. Position
// 41, the last, holds the date key, which the other layouts' rows here do not have.
Expected v46()
{
    // The "1" and "0" at positions 21 and 22 are the flag pair. The file option writes it as True,
    // False and the SQL Server option as 1, 0, yet both must read back alike.
    const QStringList part{Z,  QStringLiteral("101"), QStringLiteral("A"), kPartShort, kPart, QStringLiteral("B"),
                           kAlt1, E, kEName, kSortKey, kTName, kDescription, kModels, E, kImport, E,
                           kPrice, Z, kSale, Z, QStringLiteral("1"), QStringLiteral("0"), E, E,
                           Z, Z, Z, Z, Z, kBrand, Z, Z, kPartFull, Z, Z, Z, Z, Z, Z, Z, kDateKey};
    // A replacement row empties the replacement pair, the description (12) and the import text
    // (15), and takes its own numbers. Names, models, prices and date key stay as in the part's
    // row.
    return {part,
            with(part, {{2, QStringLiteral("102")}, {3, QStringLiteral("B")}, {4, kAlt1}, {5, kAlt1}, {6, E}, {7, E},
                        {12, E}, {15, E}, {33, kAlt1Full}}),
            with(part, {{2, QStringLiteral("103")}, {3, E}, {4, kAlt2}, {5, kAlt2}, {6, E}, {7, E}, {12, E},
                        {15, E}, {33, kAlt2}})};
}

// Here the sale price stands at 21, four places after the price, and the flag pair at 25 and 26.
// This moves the full number to 36.
Expected p43()
{
    const QStringList part{Z, QStringLiteral("101"), QStringLiteral("A"), kPartShort, kPart, QStringLiteral("B"),
                           kAlt1, E, kEName, kSortKey, kTName, kDescription, kModels, E, kImport, E,
                           kPrice, Z, Z, Z, kSale, Z, Z, Z, QStringLiteral("1"), QStringLiteral("0"), E,
                           Z, Z, Z, Z, Z, kBrand, Z, Z, kPartFull, Z, Z, Z, Z, Z, Z, Z};
    return {part,
            with(part, {{2, QStringLiteral("102")}, {3, QStringLiteral("B")}, {4, kAlt1}, {5, kAlt1}, {6, E}, {7, E},
                        {12, E}, {15, E}, {36, kAlt1Full}}),
            with(part, {{2, QStringLiteral("103")}, {3, E}, {4, kAlt2}, {5, kAlt2}, {6, E}, {7, E}, {12, E},
                        {15, E}, {36, kAlt2}})};
}

// Positions 18 and 20, beside the two prices, stay 0 although the staged row has discount texts.
Expected p44()
{
    const QStringList part{Z, QStringLiteral("101"), QStringLiteral("A"), kPartShort, kPart, QStringLiteral("B"),
                           kAlt1, E, kEName, kSortKey, kTName, kDescription, kModels, E, kImport, E,
                           kPrice, Z, kSale, Z, Z, Z, Z, QStringLiteral("1"), QStringLiteral("0"), E,
                           Z, Z, Z, Z, Z, kBrand, Z, Z, kPartFull, Z, Z, Z, Z, Z, Z, Z};
    return {part,
            with(part, {{2, QStringLiteral("102")}, {3, QStringLiteral("B")}, {4, kAlt1}, {5, kAlt1}, {6, E}, {7, E},
                        {12, E}, {15, E}, {35, kAlt1Full}}),
            with(part, {{2, QStringLiteral("103")}, {3, E}, {4, kAlt2}, {5, kAlt2}, {6, E}, {7, E}, {12, E},
                        {15, E}, {35, kAlt2}})};
}

// Same positions as p44, but with the discount texts at 18 and 20. Four tags of kTags share this
// row, so a change here changes what is expected of all four.
Expected p46()
{
    const QStringList part{Z, QStringLiteral("101"), QStringLiteral("A"), kPartShort, kPart, QStringLiteral("B"),
                           kAlt1, E, kEName, kSortKey, kTName, kDescription, kModels, E, kImport, E,
                           kPrice, kDisPrice, kSale, kDisSale, Z, Z, Z, QStringLiteral("1"), QStringLiteral("0"), E,
                           Z, Z, Z, Z, Z, kBrand, Z, Z, kPartFull, Z, Z, Z, Z, Z, Z, Z};
    return {part,
            with(part, {{2, QStringLiteral("102")}, {3, QStringLiteral("B")}, {4, kAlt1}, {5, kAlt1}, {6, E}, {7, E},
                        {12, E}, {15, E}, {35, kAlt1Full}}),
            with(part, {{2, QStringLiteral("103")}, {3, E}, {4, kAlt2}, {5, kAlt2}, {6, E}, {7, E}, {12, E},
                        {15, E}, {35, kAlt2}})};
}

// The find texts stand before the names at 9 and 11, and there is no sort key. Description and
// import therefore move on by one, to 13 and 16. Replacement rows keep the part's find texts
// unchanged.
Expected p52()
{
    const QStringList part{Z, QStringLiteral("101"), QStringLiteral("A"), kPartShort, kPart, QStringLiteral("B"),
                           kAlt1, E, kEFind, kEName, kTFind, kTName, kDescription, kModels, E, kImport,
                           kPrice, Z, kSale, Z, Z, E, Z, Z, Z, Z, E, Z,
                           kBrand, Z, Z, kPartFull, Z, Z, Z, Z, Z, Z};
    return {part,
            with(part, {{2, QStringLiteral("102")}, {3, QStringLiteral("B")}, {4, kAlt1}, {5, kAlt1}, {6, E}, {7, E},
                        {13, E}, {16, E}, {32, kAlt1Full}}),
            with(part, {{2, QStringLiteral("103")}, {3, E}, {4, kAlt2}, {5, kAlt2}, {6, E}, {7, E}, {13, E},
                        {16, E}, {32, kAlt2}})};
}

// Differs from p46 only at position 4, which has the folded number in place of the short one, in
// the replacement rows as well.
Expected p61()
{
    const QStringList part{Z, QStringLiteral("101"), QStringLiteral("A"), kPartFolded, kPart, QStringLiteral("B"),
                           kAlt1, E, kEName, kSortKey, kTName, kDescription, kModels, E, kImport, E,
                           kPrice, kDisPrice, kSale, kDisSale, Z, Z, Z, QStringLiteral("1"), QStringLiteral("0"), E,
                           Z, Z, Z, Z, Z, kBrand, Z, Z, kPartFull, Z, Z, Z, Z, Z, Z, Z};
    return {part,
            with(part, {{2, QStringLiteral("102")}, {3, QStringLiteral("B")}, {4, kAlt1Folded}, {5, kAlt1}, {6, E},
                        {7, E}, {12, E}, {15, E}, {35, kAlt1Full}}),
            with(part, {{2, QStringLiteral("103")}, {3, E}, {4, kAlt2Folded}, {5, kAlt2}, {6, E}, {7, E}, {12, E},
                        {15, E}, {35, kAlt2}})};
}

// The number as written appears twice, at 5 and 9, so the replacement rows must change both. The
// second copy moves the names and what follows on by one.
Expected p45()
{
    const QStringList part{Z, QStringLiteral("101"), QStringLiteral("A"), kPartFolded, kPart, QStringLiteral("B"),
                           kAlt1, E, kPart, kEName, kSortKey, kTName, kDescription, kModels, E, kImport,
                           kPrice, Z, Z, Z, kSale, Z, Z, Z, Z, Z, Z, E, E, E, E,
                           Z, Z, Z, Z, Z, kBrand, Z, Z, kPartFull, Z, Z, Z, Z, Z, Z, Z};
    return {part,
            with(part, {{2, QStringLiteral("102")}, {3, QStringLiteral("B")}, {4, kAlt1Folded}, {5, kAlt1}, {6, E},
                        {7, E}, {9, kAlt1}, {13, E}, {16, E}, {40, kAlt1Full}}),
            with(part, {{2, QStringLiteral("103")}, {3, E}, {4, kAlt2Folded}, {5, kAlt2}, {6, E}, {7, E},
                        {9, kAlt2}, {13, E}, {16, E}, {40, kAlt2}})};
}

// A second leading 0 moves the ID to 3, the kind to 4 and the folded number to 5, in step with the
// shift in shapeOf. This row has neither the full number nor the brand.
Expected p64()
{
    const QStringList part{Z, Z, QStringLiteral("101"), QStringLiteral("A"), kPartFolded, kPart,
                           QStringLiteral("B"), kAlt1, E, kPart, kEFind, kEName, kTFind, kTName, kDescription,
                           kModels, E, kImport, kPrice, Z, kSale, Z, Z, E, Z, Z, Z, Z, Z, E, E, Z, Z, Z, E, E};
    return {part,
            with(part, {{3, QStringLiteral("102")}, {4, QStringLiteral("B")}, {5, kAlt1Folded}, {6, kAlt1}, {7, E},
                        {8, E}, {10, kAlt1}, {15, E}, {18, E}}),
            with(part, {{3, QStringLiteral("103")}, {4, E}, {5, kAlt2Folded}, {6, kAlt2}, {7, E}, {8, E},
                        {10, kAlt2}, {15, E}, {18, E}})};
}

// The second copy of the number follows the first directly, at 5 and 6, so the replacement pair
// moves to 7 and 8. Position 9 is already empty in the part's row; listing it changes nothing.
Expected p48()
{
    const QStringList part{Z, QStringLiteral("101"), QStringLiteral("A"), kPartFolded, kPart, kPart,
                           QStringLiteral("B"), kAlt1, E, kEName, kSortKey, kTName, kDescription, kModels, E,
                           kImport, E, kPrice, kDisPrice, kSale, kDisSale, Z, Z, Z, QStringLiteral("1"),
                           QStringLiteral("0"), E, Z, Z, Z, Z, Z, kBrand, Z, Z, kPartFull, Z, Z, Z, Z, Z, Z, Z};
    return {part,
            with(part, {{2, QStringLiteral("102")}, {3, QStringLiteral("B")}, {4, kAlt1Folded}, {5, kAlt1},
                        {6, kAlt1}, {7, E}, {8, E}, {9, E}, {13, E}, {16, E}, {36, kAlt1Full}}),
            with(part, {{2, QStringLiteral("103")}, {3, E}, {4, kAlt2Folded}, {5, kAlt2}, {6, kAlt2}, {7, E},
                        {8, E}, {9, E}, {13, E}, {16, E}, {36, kAlt2}})};
}

// Position 1 depends on the slot: 0 for the part and replacement number 1, but 1 for replacement
// number 2.
Expected p49()
{
    const QStringList part{Z, QStringLiteral("101"), QStringLiteral("A"), kPartFolded, kPart, kPart,
                           QStringLiteral("B"), kAlt1, E, kEName, kSortKey, kTName, kDescription, kModels, E,
                           kImport, E, kPrice, kDisPrice, kSale, kDisSale, E, QStringLiteral("1"), Z, Z, Z, Z};
    return {part,
            with(part, {{1, QStringLiteral("0")}, {2, QStringLiteral("102")}, {3, QStringLiteral("B")},
                        {4, kAlt1Folded}, {5, kAlt1}, {6, kAlt1}, {7, E}, {8, E}, {9, E}, {13, E}, {16, E}}),
            with(part, {{1, QStringLiteral("1")}, {2, QStringLiteral("103")}, {3, E}, {4, kAlt2Folded},
                        {5, kAlt2}, {6, kAlt2}, {7, E}, {8, E}, {9, E}, {13, E}, {16, E}})};
}

struct TagCase {
    const char* tag;
    // A function, so that tags with equal rows can share one and the rows are built only when a
    // test asks for them.
    Expected (*expected)();
    bool sqlOption;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of TagCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const TagCase& c, std::ostream* os)
{
    *os << c.tag << (c.sqlOption ? " SQL" : " file");
}

class LaterLayoutRows : public testing::TestWithParam<TagCase> {};

TEST_P(LaterLayoutRows, NewPartAndReplacementsValueByValue)
{
    const TagCase& c = GetParam();
    LaterShop shop(QString::fromUtf8(c.tag), !c.sqlOption);
    const FixedClock clock(QDate(2025, 4, 1));
    // The run state keeps a pointer, so the clock must live until the last run of this test.
    shop.s.clock = &clock;
    // The expected rows have the IDs 101 to 103 written in, so they depend on this start value.
    shop.setCounter(100);
    shop.storePart(50, QStringLiteral("A"), QStringLiteral("55555"));
    shop.stage(stagedRow());

    shop.run();

    const Expected want = c.expected();
    // Checks the expectation itself before the rows are compared: a miscounted list stops the test
    // here. In the comparisons below, ptaRow gives "<n rows>" if an ID does not have exactly one
    // row.
    ASSERT_EQ(want.part.size(), shop.shape.ptaWidth);
    EXPECT_EQ(shop.ptaRow(101), want.part);
    EXPECT_EQ(shop.ptaRow(102), want.alt1);
    EXPECT_EQ(shop.ptaRow(103), want.alt2);
    EXPECT_EQ(shop.ptaCount(), 4);  // the stored part and the three new numbers

    // Alt7 of this layout has six values, with a 1 after the ID and the sale price at the end. The
    // others have four and no sale price.
    const bool p49 = shop.tag == u"P.49 (Bar)";
    const auto alt = [&](const QString& id, const QString& kind, const QString& number) {
        return p49 ? QStringList{id, QStringLiteral("1"), kind, number, kPrice, kSale}
                   : QStringList{id, kind, number, kPrice};
    };
    EXPECT_EQ(shop.altRow(101), alt(QStringLiteral("101"), QStringLiteral("A"), kPart));
    EXPECT_EQ(shop.altRow(102), alt(QStringLiteral("102"), QStringLiteral("B"), kAlt1));
    EXPECT_EQ(shop.altRow(103), alt(QStringLiteral("103"), E, kAlt2));
    // storePart wrote part 50 to Pta7 alone, and a number that is found gets no row in Alt7.
    EXPECT_EQ(shop.altRow(50), QStringList{QStringLiteral("<0 rows>")});
    // The dispatcher's one placeholder row.
    EXPECT_EQ(shop.altRow(0), p49 ? (QStringList{Z, Z, E, E, Z, Z}) : (QStringList{Z, E, E, Z}));

    // One group of the four parts.
    EXPECT_EQ(shop.partnersOf(101), (std::vector<int>{50, 102, 103}));
    EXPECT_EQ(shop.partnersOf(50), (std::vector<int>{101, 102, 103}));
    // Each of the four parts is paired with the other three, in both directions: 4 * 3 = 12.
    EXPECT_EQ(shop.groupPairs().size(), 12u);
    EXPECT_EQ(shop.stagedCount(), 0);
    EXPECT_EQ(shop.counter(), 103);

    // The same list row staged again finds every number.
    shop.stage(stagedRow());
    shop.run();
    EXPECT_EQ(shop.ptaCount(), 4);
    // The rows 101 to 103 and the placeholder with ID 0, which a second run must not add again.
    EXPECT_EQ(shop.count(QStringLiteral("Select Count(*) From Alt7")), 4);
    EXPECT_EQ(shop.groupPairs().size(), 12u);
    EXPECT_EQ(shop.stagedCount(), 0);
    // No number was new, so no ID may be used up.
    EXPECT_EQ(shop.counter(), 103);
}

// TablesFitTheRows walks this table too and looks only at the tag, so the tags listed for both
// options are checked there twice.
const TagCase kTags[] = {
    {"V.46 (Bar)", v46, false},    {"P.43", p43, false},          {"P.44 (Bar)", p44, false},
    {"P.46 (Bar)", p46, false},    {"P.47001 (Bar)", p46, false}, {"P.62 (Bar)", p46, false},
    {"D.47 (Bar)", p46, false},    {"P.52", p52, false},          {"P.61 (Bar)", p61, false},
    {"P.45 (Bar)", p45, false},    {"P.64 (Bar)", p64, false},    {"P.65 (Bar)", p64, false},
    {"P.48 (Bar)", p48, false},    {"P.49 (Bar)", p49, false},
    // The SQL Server option through the driver manager.
    {"V.46 (Bar)", v46, true},     {"P.61 (Bar)", p61, true},     {"P.49 (Bar)", p49, true},
    {"P.64 (Bar)", p64, true},
};

INSTANTIATE_TEST_SUITE_P(Tags, LaterLayoutRows, testing::ValuesIn(kTags));

// The shared shop fixture has as many columns as the rows have values, with the
// look-up columns where the rows put their values.
TEST(LaterLayoutShops, TablesFitTheRows)
{
    for (const TagCase& c : kTags) {
        const QString tag = QString::fromUtf8(c.tag);
        const ShopShape shape = shapeOf(tag);
        const QStringList pta = layouts::ptaColumns(tag);
        const QStringList alt = layouts::altColumns(tag);
        // Must stop the test, because the lines below index into the list. A tag that shapeOf does
        // not know has width 0 and fails here.
        ASSERT_EQ(pta.size(), shape.ptaWidth) << c.tag;
        // The shape counts from 1 and the list from 0: for P.64 the ID is at 3, which is pta[2].
        EXPECT_EQ(pta[shape.idAt - 1], QStringLiteral("PartID")) << c.tag;
        EXPECT_EQ(pta[shape.kindAt - 1], QStringLiteral("Kind")) << c.tag;
        EXPECT_EQ(pta[shape.numberAt - 1], QString::fromLatin1(shape.numberColumn)) << c.tag;
        ASSERT_EQ(alt.size(), shape.altWidth) << c.tag;
        EXPECT_EQ(alt[0], QStringLiteral("AltID")) << c.tag;
    }
}

}  // namespace
}  // namespace morvane::test
