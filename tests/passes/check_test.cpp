// The check that refills PriceListAll and the change report in the grid, against
// stored parts of a first-generation shop file.

#include "passes/passes.h"
#include "passes_test_util.h"

using namespace morvane;
using namespace morvane::test;

namespace {

const QString kPta = QStringLiteral("Pta7");
const QString kPtaColumns = QStringLiteral("PartID, Kind, PartNO, Price, Sale");

// Gives "Kind|PartNO" in the order the check inserted the rows, so a comparison also pins the
// order of the walk. A blank kind leaves the bar in front, as in "|F600".
QStringList priceListAllNumbers(const QString& path)
{
    QStringList numbers;
    for (const Row& r : queryRows(path, QStringLiteral("Select Kind, PartNO From PriceListAll Order By rowid")))
        numbers << r[0].toString() + u'|' + r[1].toString();
    return numbers;
}

// The texts shown each time events were let through, and the last one.
struct Shown {
    QStringList progress, items;
};

void record(PassDb& db, Shown& shown)
{
    // The handler keeps references to db and shown, so both must outlive the pass. It adds to both
    // lists at once, so one index gives the two texts of the same moment. A text set after the
    // last event call is not recorded.
    db.ui.onEvents = [&] {
        shown.progress << db.ui.progressText;
        shown.items << db.ui.itemText;
    };
}

// Rows as texts, one per row with its values between "|", Null as "<Null>"; sorted.
QStringList texts(const Rows& rows)
{
    QStringList t;
    for (const Row& r : rows) {
        QStringList values;
        for (const QVariant& v : r)
            values << (v.isNull() ? QStringLiteral("<Null>") : v.toString());
        t << values.join(u'|');
    }
    t.sort();
    return t;
}

// Reads columns 1 to 7 of a report row: running number, "New" mark, kind and number, name, model,
// stored value and list value.
QStringList gridRow(const PassDb& db, int row)
{
    QStringList cols;
    for (int c = 1; c <= 7; ++c)
        cols << db.ui.gridText(row, c);
    return cols;
}

}  // namespace

TEST(Check, RefillsPriceListAllWithTheRowsThatStillDiffer)
{
    for (bool counted : {true, false}) {
        // A driver that keeps no row counts: each inserted row is judged by its read-back.
        SCOPED_TRACE(counted ? "row counts" : "no row counts");
        PassDb db(QStringLiteral("V.31"), {1});
        // Against the list below, A100 differs by price (240 against 250) and B200 by sale (200
        // against 220), while E500 agrees in both and drops out. C300 is not stored, so it is
        // listed. D400 is not stored either, but its price and sale are both 0 and it is left out,
        // as is the row without a number.
        insertNamed(db.shop, kPta, kPtaColumns,
                    {{1, "1", "A100", 240, 0}, {2, "1", "B200", 250, 200}, {3, "1", "E500", 250, 250},
                     {4, "2", "F600", 90, 0}});
        const QVariantMap missing = part("1", "C300", 250, 0,
                                         {{"PartNew", "C-300"}, {"FPartNew", "C300"}, {"AKind_1", "2"},
                                          {"AltNO_1", "C301"}, {"AltNO_5", "C305"}, {"EName", "CLAMP"},
                                          {"TName", u8("แคลมป์")}, {"Model_1", "ZX"}, {"Model_12", "ZY"},
                                          {"Description", "d"}, {"Import", "JP"}, {"DisPrice", "5%"},
                                          {"DisSale", "7%"}});
        // Rows out of order: the check walks them in PartNO order.
        insertListRows(db.priceList, QStringLiteral("PriceList_1"),
                       {part("", "F600", 100, 0), part("1", "B200", 250, 220), missing, part("1", "D400", 0, 0),
                        part("1", "E500", 250, 250), part("1", "A100", 250, 0), part("1", "", 100, 0)});
        // A leftover row: "9|OLD" is not in the expected list, so the check has to empty the table
        // before filling it.
        insertListRows(db.priceList, QStringLiteral("PriceListAll"), {part("9", "OLD", 1, 1)});
        db.open();
        db.s.priceList().setRowCountsUnknown(!counted);

        FindChangedPartsByVersion(db.s);

        EXPECT_EQ(priceListAllNumbers(db.priceList),
                  (QStringList{"1|A100", "1|B200", "1|C300", "|F600"}));
        // A row goes over with all 34 values as read, its Sale of 0 included.
        EXPECT_EQ(texts(queryRows(db.priceList, QStringLiteral("Select * From PriceListAll Where PartNO = 'C300'"))),
                  texts({listRow(missing)}));
        EXPECT_FALSE(db.s.rsData.isOpen());
        EXPECT_FALSE(db.s.rsCheck.isOpen());
        EXPECT_FALSE(db.s.rsFind.isOpen());
    }
}

// Chunks are not compared with each other: the shop has no A100, so the rows at 250 and at 260
// both go in. Once the shop and both chunks say 250, the second run leaves the table empty,
// without the rows of the first run.
TEST(Check, PartInTwoChunksIsInsertedTwiceAndNothingDifferingLeavesItEmpty)
{
    PassDb db(QStringLiteral("V.31"), {1, 2});
    insertListRows(db.priceList, QStringLiteral("PriceList_1"), {part("1", "A100", 250, 0)});
    insertListRows(db.priceList, QStringLiteral("PriceList_2"), {part("1", "A100", 260, 0)});
    db.open();
    FindChangedPartsByVersion(db.s);
    EXPECT_EQ(priceListAllNumbers(db.priceList), (QStringList{"1|A100", "1|A100"}));

    insertNamed(db.shop, kPta, kPtaColumns, {{1, "1", "A100", 250, 0}});
    execSql(db.priceList, QStringLiteral("Update PriceList_2 Set Price = 250"));
    FindChangedPartsByVersion(db.s);
    EXPECT_TRUE(priceListAllNumbers(db.priceList).isEmpty());
}

TEST(Check, ProgressTexts)
{
    PassDb db(QStringLiteral("V.31"), {3});
    insertListRows(db.priceList, QStringLiteral("PriceList_3"),
                   {part("1", "A1", 1, 0, {{"EName", "E"}, {"TName", "T"}, {"Model_2", "M2"}}),
                    part("", "A2", 1, 0, {{"EName", "BOLT"}}), part("1", "A3", 1, 0), part("1", "A4", 1, 0)});
    db.open();
    Shown shown;
    record(db, shown);
    FindChangedPartsByVersion(db.s);
    // With four rows, each adds 25 % and the bracket counts those still to come. The last row's
    // text is seen twice because events are let through once more after it. The closing text is
    // set later still, so it is read from the ui below and not from this list.
    EXPECT_EQ(shown.progress, (QStringList{u8("กำลังครวจสอบข้อมูล  VADUDA"),
                                           u8("กำลังตรวจสอบข้อมูล  VADUDA_3 (3)  25 %"),
                                           u8("กำลังตรวจสอบข้อมูล  VADUDA_3 (2)  50 %"),
                                           u8("กำลังตรวจสอบข้อมูล  VADUDA_3 (1)  75 %"),
                                           u8("กำลังตรวจสอบข้อมูล  VADUDA_3 (0)  100 %"),
                                           u8("กำลังตรวจสอบข้อมูล  VADUDA_3 (0)  100 %")}));
    // Index 0 belongs to the opening text, so index 1 is the first row. A1 has both names and
    // shows TName; A2 has only EName and falls back to it. A blank Model_1 leaves the comma of
    // Model_2 in front, and a blank kind drops the prefix with its dash.
    EXPECT_EQ(shown.items[1], QStringLiteral("1-A1 - T   , M2"));
    EXPECT_EQ(shown.items[2], QStringLiteral("A2 - BOLT   "));
    EXPECT_EQ(db.ui.progressText, u8("กำลังตรวจสอบข้อมูล  VADUDA  100 %"));
}

TEST(Check, HostileTextsAreStoredAsText)
{
    const QString hostile[] = {
        QStringLiteral("O'Brien"), QStringLiteral("'; Drop Table Pta7; --"), QStringLiteral("a\x01\tb\x7f"),
        u8("ไฟหน้า เ"), QString::fromUtf16(u"\U0001F697\U0001F527"), QString(300, u'x'), QStringLiteral("%_*?[]\"\\"),
    };
    PassDb db(QStringLiteral("V.31"));
    QList<QVariantMap> rows;
    int i = 0;
    for (const QString& t : hostile) {
        QVariantMap r = part("1", "", 100, 0);
        // The number added at the end keeps each PartNO distinct and different from the text in
        // the row's other columns.
        r.insert(QStringLiteral("PartNO"), t + QString::number(i++));
        for (const char* c : {"PartNew", "AltNO_1", "EName", "TName", "Model_1", "Description", "Import", "DisSale"})
            r.insert(QString::fromLatin1(c), t);
        rows << r;
    }
    insertListRows(db.priceList, QStringLiteral("PriceList_1"), rows);
    db.open();
    FindChangedPartsByVersion(db.s);
    db.close();
    Rows expected;
    for (const QVariantMap& r : rows)
        expected << listRow(r);
    EXPECT_EQ(texts(queryRows(db.priceList, QStringLiteral("Select * From PriceListAll Order By rowid"))),
              texts(expected));
    // The count can only be read while the table exists, so this also shows that the Drop Table
    // text was not run as a statement.
    EXPECT_EQ(queryValue(db.shop, QStringLiteral("Select count(*) From Pta7")).toInt(), 0);
}

TEST(Report, ListsWhatStillDiffers)
{
    PassDb db(QStringLiteral("V.31"), {2, 1});
    insertNamed(db.shop, kPta, kPtaColumns,
                {{1, "1", "A100", 240, 0}, {2, "1", "B200", 250, 200}, {3, "", "C300", 240, 0},
                 {4, "1", "E500", 250, 0}});
    // E500's row with 0 and 7 is not reported although the shop has 250 and 0; its second row
    // agrees with the shop. Of the parts not stored, D400 with 0 and 0 is left out, while N200 in
    // chunk 2, with 0 and 5, is listed as new.
    insertListRows(db.priceList, QStringLiteral("PriceList_1"),
                   {part("1", "A100", 250, 0, {{"EName", "CLAMP"}, {"TName", u8("แคลมป์")}, {"Model_1", "ZX"}}),
                    part("1", "B200", 250, 220, {{"EName", "BOLT"}}), part("", "C300", 250, 0),
                    part("1", "D400", 0, 0), part("1", "E500", 0, 7), part("1", "E500", 250, 0)});
    insertListRows(db.priceList, QStringLiteral("PriceList_2"),
                   {part("1", "N100", 250, 0, {{"TName", "T"}}), part("", "N200", 0, 5)});
    db.open();
    Shown shown;
    record(db, shown);
    ListChangedPartsByVersion(db.s);

    // Chunk 1 before chunk 2, whatever the order of PriceList_Count.
    EXPECT_EQ(gridRow(db, 1), (QStringList{"1", "", "1-A100", u8("แคลมป์"), "ZX", "240", "250"}));
    // Only the sale differs here, so the last two columns show sales, not prices. The name column
    // takes TName alone: BOLT, an EName, appears in the item text but not in the grid.
    EXPECT_EQ(gridRow(db, 2), (QStringList{"2", "", "1-B200", "", "", "200", "220"}));
    EXPECT_EQ(gridRow(db, 3), (QStringList{"3", "", "C300", "", "", "240", "250"}));
    EXPECT_EQ(gridRow(db, 4), (QStringList{"4", "New", "1 - N100", "T", "", "", "250"}));
    EXPECT_EQ(gridRow(db, 5), (QStringList{"5", "New", "N200", "", "", "", "0"}));
    EXPECT_EQ(gridRow(db, 6), QStringList(7));
    EXPECT_EQ(db.ui.gridRows(), 30);
    EXPECT_TRUE(shown.items.contains(QStringLiteral("1-B200 - BOLT   ")));
    // Chunk 1 has six rows. After the first, five are left, and one sixth is 16.7 %, cut to 16.
    EXPECT_TRUE(shown.progress.contains(u8("กำลังตรวจสอบข้อมูล  VADUDA_1  (5)  16 %")));
    EXPECT_EQ(db.ui.progressText, u8("กำลังตรวจสอบข้อมูล  VADUDA  100 %"));
    EXPECT_TRUE(db.s.cnADO2->isOpen());
    EXPECT_FALSE(db.s.rsData.isOpen());

    // A second report overwrites from row 1 on and keeps what stands below.
    execSql(db.shop, QStringLiteral("Update Pta7 Set Price = 250"));
    execSql(db.shop, QStringLiteral("Update Pta7 Set Sale = 220 Where PartNO = 'B200'"));
    // The shop now agrees with chunk 1, so the two new parts move up to rows 1 and 2. Row 3 still
    // shows C300 from the first report, since the grid is not cleared in between.
    ListChangedPartsByVersion(db.s);
    EXPECT_EQ(gridRow(db, 1), (QStringList{"1", "New", "1 - N100", "T", "", "", "250"}));
    EXPECT_EQ(gridRow(db, 2), (QStringList{"2", "New", "N200", "", "", "", "0"}));
    EXPECT_EQ(gridRow(db, 3), (QStringList{"3", "", "C300", "", "", "240", "250"}));
}

TEST(Report, GridGrowsFromRow29On)
{
    PassDb db(QStringLiteral("V.31"));
    QList<QVariantMap> rows;
    // Zero padding makes text order the same as number order, so N035 comes last.
    for (int i = 1; i <= 35; ++i)
        rows << part("1", QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1().constData(), 10, 0);
    insertListRows(db.priceList, QStringLiteral("PriceList_1"), rows);
    db.open();
    ListChangedPartsByVersion(db.s);
    // The grid has 30 rows to begin with, and each report row from 29 on adds one: rows 29 to 35
    // add 7, which makes 37.
    EXPECT_EQ(db.ui.gridRows(), 37);
    EXPECT_EQ(gridRow(db, 35)[2], QStringLiteral("1 - N035"));
}

TEST(CheckAndReport, BrandBenzUsesPartNew)
{
    PassDb db(QStringLiteral("V.31"));
    // For this brand the comparison uses PartNew: the list's A100 has PartNew "A 100", which the
    // shop stores, so it drops out. PriceListAll still receives PartNO as read, B200, while the
    // report shows "B 200".
    db.s.strBrandName = QStringLiteral("BENZ");
    insertNamed(db.shop, kPta, kPtaColumns, {{1, "1", "A 100", 250, 0}});
    insertListRows(db.priceList, QStringLiteral("PriceList_1"),
                   {part("1", "A100", 250, 0, {{"PartNew", "A 100"}}), part("1", "B200", 250, 0, {{"PartNew", "B 200"}})});
    db.open();
    FindChangedPartsByVersion(db.s);
    EXPECT_EQ(priceListAllNumbers(db.priceList), QStringList{"1|B200"});
    ListChangedPartsByVersion(db.s);
    EXPECT_EQ(gridRow(db, 1), (QStringList{"1", "New", "1 - B 200", "", "", "", "250"}));
    EXPECT_EQ(db.ui.gridText(2, 1), QString());
}

TEST(Check, FailuresEndTheCheck)
{
    {
        SCOPED_TRACE("Null in a chunk row");
        PassDb db(QStringLiteral("V.31"));
        // A Null name is an error here and is not taken as a blank text.
        insertListRows(db.priceList, QStringLiteral("PriceList_1"), {part("1", "A100", 250, 0, {{"TName", QVariant()}})});
        db.open();
        EXPECT_ANY_THROW(FindChangedPartsByVersion(db.s));
    }
    {
        SCOPED_TRACE("listed chunk without its table");
        PassDb db(QStringLiteral("V.31"), {1});
        // PriceList_Count now names chunk 4, but no PriceList_4 exists; both passes must throw and
        // not skip it.
        insertRows(db.priceList, QStringLiteral("PriceList_Count"), {{4}});
        db.open();
        EXPECT_ANY_THROW(FindChangedPartsByVersion(db.s));
        EXPECT_ANY_THROW(ListChangedPartsByVersion(db.s));
    }
}
