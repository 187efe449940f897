// A transfer's addition as a shop meets it, one tag of each later layout: stored
// parts written in full in the tag's own layout, two staged rows in one call (the
// second names a number that the first added, and a stored part), and afterwards
// every row of the brand's parts, number and group tables compared with rows
// written out value by value, the stored ones unchanged.

#include "later_bench.h"
#include "run_fixture.h"

#include "text/mdu_date.h"

#include <algorithm>

namespace morvane::test {
namespace {

const QString Z = QStringLiteral("0");
const QString One = QStringLiteral("1");
const QString E;

// The values of one row of a new (or stored) number, by their meaning.
struct RowValues {
    QString first = QStringLiteral("0");  // "P.49 (Bar)": 1 in the rows of replacement numbers 2 to 5
    QString id, kind, number, key, full;   // key: the short or the folded number
    QString aKind1, altNo1;
    QString eName, sortKey, name, eFind, tFind;
    QString description, model, import;
    QString price, sale, disPrice, disSale;
    QString dateKey;
    QString brand = QStringLiteral("7");
};

// The rows of each layout, position by position.
QStringList zeros(int n)
{
    return QStringList(n, Z);
}

QStringList rowV46(const RowValues& r)
{
    return QStringList{Z, r.id, r.kind, r.key, r.number, r.aKind1, r.altNo1, E,            // 1-8
                       r.eName, r.sortKey, r.name, r.description, r.model, E, r.import, E,  // 9-16
                       r.price, Z, r.sale, Z, One, Z, E, E}                               // 17-24 (True, False)
           + zeros(5) + QStringList{r.brand, Z, Z, r.full} + zeros(7) + QStringList{r.dateKey};  // 25-41
}

QStringList rowP46(const RowValues& r, const QString& flag1, const QString& flag2)
{
    return QStringList{Z, r.id, r.kind, r.key, r.number, r.aKind1, r.altNo1, E,
                       r.eName, r.sortKey, r.name, r.description, r.model, E, r.import, E,
                       r.price, r.disPrice, r.sale, r.disSale, Z, Z, Z, flag1, flag2, E}  // 17-26
           + zeros(5) + QStringList{r.brand, Z, Z, r.full} + zeros(7);                   // 27-42
}

QStringList rowP46(const RowValues& r)
{
    return rowP46(r, One, Z);  // True, False
}

QStringList rowP61(const RowValues& r)
{
    return rowP46(r, One, Z);  // the numbers 1 and 0
}

QStringList rowP52(const RowValues& r)
{
    return QStringList{Z, r.id, r.kind, r.key, r.number, r.aKind1, r.altNo1, E,             // 1-8
                       r.eFind, r.eName, r.tFind, r.name, r.description, r.model, E, r.import,  // 9-16
                       r.price, Z, r.sale, Z, Z, E, Z, Z, Z, Z, E, Z,                        // 17-28
                       r.brand, Z, Z, r.full}                                               // 29-32
           + zeros(6);                                                                      // 33-38
}

QStringList rowP45(const RowValues& r)
{
    return QStringList{Z, r.id, r.kind, r.key, r.number, r.aKind1, r.altNo1, E,              // 1-8
                       r.number, r.eName, r.sortKey, r.name, r.description, r.model, E, r.import,  // 9-16
                       r.price, Z, Z, Z, r.sale}                                            // 17-21
           + zeros(6) + QStringList{E, E, E, E} + zeros(5)                                  // 22-36
           + QStringList{r.brand, Z, Z, r.full} + zeros(7);                                 // 37-47
}

QStringList rowP64(const RowValues& r)
{
    return QStringList{Z, Z, r.id, r.kind, r.key, r.number, r.aKind1, r.altNo1, E,           // 1-9
                       r.number, r.eFind, r.eName, r.tFind, r.name, r.description, r.model, E,  // 10-17
                       r.import, r.price, Z, r.sale, Z, Z, E}                               // 18-24
           + zeros(5) + QStringList{E, E, Z, Z, Z, E, E};                                   // 25-36
}

QStringList rowP48(const RowValues& r)
{
    return QStringList{Z, r.id, r.kind, r.key, r.number, r.number, r.aKind1, r.altNo1, E,    // 1-9
                       r.eName, r.sortKey, r.name, r.description, r.model, E, r.import, E,  // 10-17
                       r.price, r.disPrice, r.sale, r.disSale, Z, Z, Z, One, Z, E}          // 18-27
           + zeros(5) + QStringList{r.brand, Z, Z, r.full} + zeros(7);                      // 28-43
}

QStringList rowP49(const RowValues& r)
{
    return QStringList{r.first, r.id, r.kind, r.key, r.number, r.number, r.aKind1, r.altNo1, E,  // 1-9
                       r.eName, r.sortKey, r.name, r.description, r.model, E, r.import, E,      // 10-17
                       r.price, r.disPrice, r.sale, r.disSale, E, One}                          // 18-23
           + zeros(4);                                                                          // 24-27
}

struct ChainCase {
    const char* tag;
    QStringList (*row)(const RowValues&);
    bool foldedLookup;  // parts found by their folded number
    bool foldedKey;     // the folded number stored where others store the short one
    bool sqlOption;
};

void PrintTo(const ChainCase& c, std::ostream* os)
{
    *os << c.tag << (c.sqlOption ? " SQL" : " file");
}

// A number of the data below: as staged (or stored), its short and folded forms.
struct Number {
    QString kind, number, shortKey, folded;
    QString full() const { return kind.isEmpty() ? number : kind + u'-' + number; }
};

// The window's progress lines, every one of them.
class RecordingUi : public TestUi {
public:
    QStringList progress, items;
    void setProgressText(const QString& text) override { progress << text; }
    void setItemText(const QString& text) override { items << text; }
};

class LaterChain : public testing::TestWithParam<ChainCase> {};

TEST_P(LaterChain, TwoStagedRowsOnStoredParts)
{
    const ChainCase& c = GetParam();
    const bool folded = c.foldedLookup;
    LaterShop shop(QString::fromUtf8(c.tag), !c.sqlOption);
    const FixedClock clock(QDate(2024, 2, 29));
    shop.s.clock = &clock;
    RecordingUi ui;
    shop.s.ui = &ui;
    const bool p49 = shop.tag == u"P.49 (Bar)";
    const auto keyOf = [&](const Number& n) { return c.foldedKey ? n.folded : n.shortKey; };

    // Stored: S (50), found as replacement 2 of the first row, and T (60), found as
    // replacement 1 of the second; in the folded layouts under other kinds and
    // other separators than staged.
    const Number s = folded ? Number{QStringLiteral("C"), QStringLiteral("555-55"), E, QStringLiteral("55555")}
                            : Number{QStringLiteral("A"), QStringLiteral("55555"), QStringLiteral("55555"),
                                     QStringLiteral("55555")};
    const Number t = folded ? Number{QStringLiteral("B"), QStringLiteral("666/66"), E, QStringLiteral("66666")}
                            : Number{QStringLiteral("B"), QStringLiteral("66666"), QStringLiteral("66666"),
                                     QStringLiteral("66666")};
    const auto storedRow = [&](const QString& id, const Number& n) {
        RowValues r;
        r.id = id;
        r.kind = n.kind;
        r.number = n.number;
        r.key = keyOf(n);
        r.full = n.full();
        r.eName = r.name = r.sortKey = r.eFind = r.tFind = QStringLiteral("OLD ") + id;
        r.model = QStringLiteral("M");
        r.price = QStringLiteral("99");
        r.sale = QStringLiteral("90");
        r.dateKey = QStringLiteral("25600101");
        return c.row(r);
    };
    const QStringList storedS = storedRow(QStringLiteral("50"), s);
    const QStringList storedT = storedRow(QStringLiteral("60"), t);
    const auto asRow = [](const QStringList& values) {
        Row row;
        for (const QString& v : values)
            row << v;
        return row;
    };
    insertRows(shop.path, QStringLiteral("Pta7"), {asRow(storedS), asRow(storedT)});
    const auto altOf = [&](const QString& id, const Number& n, const QString& price, const QString& sale) {
        return p49 ? QStringList{id, One, n.kind, n.number, price, sale} : QStringList{id, n.kind, n.number, price};
    };
    const QStringList altS = altOf(QStringLiteral("50"), s, QStringLiteral("99"), QStringLiteral("90"));
    const QStringList altT = altOf(QStringLiteral("60"), t, QStringLiteral("99"), QStringLiteral("90"));
    insertRows(shop.path, QStringLiteral("Alt7"), {asRow(altS), asRow(altT)});
    insertRows(shop.path, QStringLiteral("AltG7"), {{0, 50, 0}, {0, 60, 0}});
    shop.setCounter(100);

    // The first staged row: a new part, new replacement numbers 1, 4 and 5, the
    // stored S as replacement 2, slot 3 blank.
    const Number part{QStringLiteral("A"), QStringLiteral("12345-67890"), QStringLiteral("12345-678"),
                      QStringLiteral("1234567890")};
    const Number alt1{QStringLiteral("B"), QStringLiteral("ABC/12 3"), QStringLiteral("ABC/12 3"),
                      QStringLiteral("ABC123")};
    const Number alt2 = folded ? Number{QStringLiteral("A"), QStringLiteral("555 55"), E, E} : s;
    const Number alt4{E, QStringLiteral("X'Y-9"), QStringLiteral("X'Y-9"), QStringLiteral("X'Y9")};
    const Number alt5 = folded ? Number{QStringLiteral("A"), QStringLiteral("777 01"), QStringLiteral("777 01"),
                                        QStringLiteral("77701")}
                               : Number{QStringLiteral("A"), QStringLiteral("777-01"), QStringLiteral("777-01"),
                                        QStringLiteral("77701")};
    Staged first;
    first.kind = part.kind;
    first.partNo = part.number;
    first.alts = {{alt1.kind, alt1.number}, {alt2.kind, alt2.number}, {E, E}, {alt4.kind, alt4.number},
                  {alt5.kind, alt5.number}};
    first.eName = QStringLiteral(" O'RING ");
    first.tName = QStringLiteral("ปะเก็นแหวน");
    first.models = {QStringLiteral("  "), QStringLiteral("HILUX "), E, QStringLiteral(" VIGO")};
    first.description = QStringLiteral("Front's");
    first.import = QStringLiteral(" JP ");
    first.price = 150.5;
    first.sale = 120;
    first.disPrice = QStringLiteral(" 10%' ");
    shop.stage(first);

    // The second: its part is replacement 5 of the first (stored by then), T under
    // another kind in the folded layouts, one new number and the part's own number.
    const Number second5{QStringLiteral("A"), QStringLiteral("777-01"), E, E};
    const Number secondT = folded ? Number{QStringLiteral("D"), QStringLiteral("66666"), E, E} : t;
    const Number alt88{E, QStringLiteral("88888"), QStringLiteral("88888"), QStringLiteral("88888")};
    Staged second;
    second.kind = second5.kind;
    second.partNo = second5.number;
    second.alts = {{secondT.kind, secondT.number}, {alt88.kind, alt88.number}, {second5.kind, second5.number}};
    second.eName = QStringLiteral("NUT");
    second.description = QStringLiteral("D2");
    second.price = 20;
    second.disSale = QStringLiteral("3%");
    shop.stage(second);

    shop.run(2);

    // The rows of the new numbers, as the layout lays them out.
    const auto newRow = [&](const QString& id, const Number& n, int slot, bool ofFirst) {
        RowValues r;
        r.first = p49 && slot >= 2 ? One : Z;
        r.id = id;
        r.kind = n.kind;
        r.number = n.number;
        r.key = keyOf(n);
        r.full = n.full();
        if (ofFirst) {
            r.eName = QStringLiteral("O'RING");
            r.name = QStringLiteral("ปะเก็นแหวน");
            r.sortKey = QStringLiteral("ปะกเ็นหแวน");
            r.model = QStringLiteral(", HILUX, VIGO");
            r.eFind = QStringLiteral("O'RING  , HILUX, VIGO");
            r.tFind = QStringLiteral("ปะเก็นแหวน  , HILUX, VIGO");
            r.price = QStringLiteral("150.5");
            r.sale = QStringLiteral("120");
            r.disPrice = QStringLiteral("10%'");
        } else {
            r.eName = r.name = r.sortKey = r.eFind = r.tFind = QStringLiteral("NUT");
            r.price = QStringLiteral("20");
            r.sale = Z;
            r.disSale = QStringLiteral("3%");
        }
        if (slot == 0) {
            r.aKind1 = alt1.kind;
            r.altNo1 = alt1.number;
            r.description = QStringLiteral("Front's");
            r.import = QStringLiteral("JP");
        }
        r.dateKey = QStringLiteral("25670229");
        return c.row(r);
    };
    const std::vector<QStringList> wantPta{
        storedS,
        storedT,
        newRow(QStringLiteral("101"), part, 0, true),
        newRow(QStringLiteral("102"), alt1, 1, true),
        newRow(QStringLiteral("103"), alt4, 4, true),
        newRow(QStringLiteral("104"), alt5, 5, true),
        newRow(QStringLiteral("105"), alt88, 2, false),
    };
    const auto gotPta = shop.rows(QStringLiteral("Select * From Pta7 Order By PartID"));
    ASSERT_EQ(gotPta.size(), int(wantPta.size()));
    for (std::size_t i = 0; i < wantPta.size(); ++i)
        EXPECT_EQ(gotPta[int(i)], wantPta[i]) << "row " << i;

    const QString listPrice = QStringLiteral("150.5");
    const QString listSale = QStringLiteral("120");
    const std::vector<QStringList> wantAlt{
        p49 ? QStringList{Z, Z, E, E, Z, Z} : QStringList{Z, E, E, Z},  // the placeholder
        altS,
        altT,
        altOf(QStringLiteral("101"), part, listPrice, listSale),
        altOf(QStringLiteral("102"), alt1, listPrice, listSale),
        altOf(QStringLiteral("103"), alt4, listPrice, listSale),
        altOf(QStringLiteral("104"), alt5, listPrice, listSale),
        altOf(QStringLiteral("105"), alt88, QStringLiteral("20"), Z),
    };
    const auto gotAlt = shop.rows(QStringLiteral("Select * From Alt7 Order By AltID"));
    ASSERT_EQ(gotAlt.size(), int(wantAlt.size()));
    for (std::size_t i = 0; i < wantAlt.size(); ++i)
        EXPECT_EQ(gotAlt[int(i)], wantAlt[i]) << "row " << i;

    // One group: the first row's five, then the second's part with T and 88888
    // joined to it; the lone rows of S and T are gone.
    const std::vector<int> members{50, 60, 101, 102, 103, 104, 105};
    std::vector<std::pair<int, int>> wantPairs;
    for (int m : members)
        for (int p : members)
            if (m != p)
                wantPairs.emplace_back(m, p);
    EXPECT_EQ(shop.groupPairs(), wantPairs);

    EXPECT_EQ(shop.stagedCount(), 0);
    EXPECT_EQ(shop.counter(), 105);
    EXPECT_EQ(ui.progress, (QStringList{QStringLiteral("กำลังเพิ่มข้อมูลใหม่  VADUDA_2  (1)  50 %"),
                                        QStringLiteral("กำลังเพิ่มข้อมูลใหม่  VADUDA_2  (0)  100 %")}));
    EXPECT_EQ(ui.items, (QStringList{QStringLiteral("A-12345-67890 - ปะเก็นแหวน   , HILUX, VIGO"),
                                     QStringLiteral("A-777-01 - NUT   ")}));
}

const ChainCase kChains[] = {
    {"V.46 (Bar)", rowV46, false, false, false}, {"D.47 (Bar)", rowP46, false, false, false},
    {"P.52", rowP52, false, false, false},       {"P.61 (Bar)", rowP61, false, true, false},
    {"P.45 (Bar)", rowP45, true, true, false},   {"P.64 (Bar)", rowP64, true, true, false},
    {"P.48 (Bar)", rowP48, true, true, false},   {"P.49 (Bar)", rowP49, true, true, false},
    // The SQL Server option through the driver manager, for the True/False pair.
    {"D.47 (Bar)", rowP46, false, false, true},  {"P.48 (Bar)", rowP48, true, true, true},
};

INSTANTIATE_TEST_SUITE_P(Tags, LaterChain, testing::ValuesIn(kChains));

}  // namespace
}  // namespace morvane::test
