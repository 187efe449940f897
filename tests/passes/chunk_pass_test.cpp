// The main pass over the chunk tables and the second pass over PriceListAll, with
// the real update and addition steps on first-generation shop files.

#include "passes/list_rows.h"
#include "passes/passes.h"
#include "passes_test_util.h"

using namespace morvane;
using namespace morvane::test;

namespace {

const QString kPta = QStringLiteral("Pta7");

// "Kind|PartNO|Price|Sale" of every stored part, in PartID order.
QStringList stored(const PassDb& db)
{
    QStringList parts;
    // The arg() call with four texts fills all places in one go, so a part number that itself
    // contained "%1" would not be expanded again.
    for (const Row& r : queryRows(db.shop, QStringLiteral("Select Kind, PartNO, Price, Sale From Pta7 Order By PartID")))
        parts << QStringLiteral("%1|%2|%3|%4").arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString());
    return parts;
}

// Writes the five slots as kind plus number, with "." for a slot without a number. The kind of
// such a slot is lost here, which is why one check below reads altKind directly.
QString pairs(const passes::ListRow& r)
{
    QString t;
    for (int i = 0; i < 5; ++i)
        t += (r.altNo[i].isEmpty() ? QStringLiteral(".") : r.altKind[i] + r.altNo[i]) + u' ';
    return t.trimmed();
}

}  // namespace

TEST(ChunkPass, PackingMovesPairsToTheFront)
{
    // Pairs move as a whole: in the second case A and B reach slots 1 and 2 with their kinds 4 and
    // 5. The first case shows that a blank can remain between pairs: C moves from slot 4 to slot
    // 3, but D keeps slot 5. The first blank is therefore not a sure end of the list.
    const struct {
        std::array<const char*, 5> numbers;
        const char* expected;
    } cases[] = {
        {{"A", "B", "", "C", "D"}, "1A 2B 4C . 5D"},
        {{"", "", "", "A", "B"}, "4A 5B . . ."},
        {{"A", "", "B", "", "C"}, "1A 3B 5C . ."},
        {{"A", "B", "C", "", "D"}, "1A 2B 3C 5D ."},
        {{"", "A", "", "", ""}, "2A . . . ."},
        {{"A", "B", "C", "D", "E"}, "1A 2B 3C 4D 5E"},
    };
    for (const auto& c : cases) {
        passes::ListRow r;
        for (int i = 0; i < 5; ++i) {
            r.altKind[i] = QString::number(i + 1);  // each number travels with its kind
            r.altNo[i] = QString::fromLatin1(c.numbers[i]);
        }
        passes::PackReplacementPairs(r);
        EXPECT_EQ(pairs(r), QString::fromLatin1(c.expected));
    }
    // A pair with a kind and no number counts as blank and keeps its kind until overwritten.
    passes::ListRow r;
    r.altKind = {QStringLiteral("9"), QString(), QString(), QString(), QString()};
    r.altNo = {QString(), QString(), QString(), QString(), QString()};
    passes::PackReplacementPairs(r);
    EXPECT_EQ(r.altKind[0], QStringLiteral("9"));
}

TEST(ChunkPass, WhichReplacementPairsAreSent)
{
    EXPECT_FALSE(passes::PairQualifies("1", "A", "2", "A"));  // same number
    EXPECT_FALSE(passes::PairQualifies("1", "A", "1", "B"));  // same kind
    EXPECT_TRUE(passes::PairQualifies("1", "A", "2", "B"));
    EXPECT_TRUE(passes::PairQualifies("1", "A", "", "B"));
    EXPECT_FALSE(passes::PairQualifies("1", "A", "2", ""));
    // Both kinds are blank, yet the pair is sent: equal kinds rule a pair out only when they are
    // filled in.
    EXPECT_TRUE(passes::PairQualifies("", "A", "", "B"));
}

TEST(ChunkPass, ProgressTextOfALargeChunk)
{
    RunState s;
    s.strBrandName = QStringLiteral("VADUDA");
    const QString label = u8("กำลังเปลี่ยนราคา  ");
    // The bracket holds the rows still to come, here 10000 - 1. The percentage is cut, not rounded
    // up: row 1 of 10000 gives 0 and row 3334 gives 33.
    EXPECT_EQ(passes::progressText(label, s, "_3", "  ", 10000, 1), u8("กำลังเปลี่ยนราคา  VADUDA_3  (9999)  0 %"));
    EXPECT_EQ(passes::progressText(label, s, "_3", "  ", 10000, 3334), u8("กำลังเปลี่ยนราคา  VADUDA_3  (6666)  33 %"));
    EXPECT_EQ(passes::progressText(label, s, "_3", "  ", 200, 200), u8("กำลังเปลี่ยนราคา  VADUDA_3  (0)  100 %"));
}

TEST(ChunkPass, RefreshesStoredPartsAndAddsNewOnesPerChunk)
{
    PassDb db(QStringLiteral("V.31"), {2, 1, 5});
    // UpRec decides about the names: A100 with 0 takes CLAMP from the list, while B200 with 1
    // keeps KEEP although its price changes all the same.
    insertNamed(db.shop, kPta, QStringLiteral("PartID, UpRec, Kind, PartNO, EName, TName, Price, Sale"),
                {{1, 0, "1", "A100", "OLD", "OLD", 200, 150}, {2, 1, "1", "B200", "KEEP", "KEEP", 90, 80}});
    insertNamed(db.shop, QStringLiteral("Alt7"), QStringLiteral("AltID, APrice"), {{1, 200}, {2, 90}});
    // The counter stands at the highest stored PartID, so C300, C301 and C302 get 3, 4 and 5. The
    // group rows expected below rely on these numbers.
    insertNamed(db.shop, QStringLiteral("LastID"), QStringLiteral("NameID, LastID"), {{"Pta7", 2}});
    // Chunk 1's rows stand out of order: the pass walks them in PartNO order.
    insertListRows(db.priceList, QStringLiteral("PriceList_1"),
                   {part("1", "C300", 300, 280,
                         {{"EName", "NUT"}, {"AKind_2", "2"}, {"AltNO_2", "C301"}, {"AKind_3", "1"},
                          {"AltNO_3", "C302"}, {"AKind_4", ""}, {"AltNO_4", "B200"}}),
                    part("1", "A100", 250, 0, {{"EName", "CLAMP"}, {"TName", u8("แคลมป์")}})});
    // B200 is priced twice: first through C300's fourth pair, then from its own row here. Chunk 2
    // runs later, so 95 wins, and a list sale of 0 makes the stored sale equal to the price.
    insertListRows(db.priceList, QStringLiteral("PriceList_2"),
                   {part("1", "B200", 95, 0, {{"EName", "BOLT"}})});
    db.open();
    QStringList shown, items;
    // Events are let through in other steps too, so item texts are kept only while the price label
    // shows. Cutting at the first space leaves the kind and number, such as "1-A100".
    db.ui.onEvents = [&] {
        shown << db.ui.progressText;
        if (shown.last().contains(u8("กำลังเปลี่ยนราคา")))
            items << db.ui.itemText.section(u' ', 0, 0);
    };

    MovePriceListChunks(db.s);

    // A100 refreshed with its names (UpRec 0) and Sale = Price; B200 refreshed by C300's pair and
    // by chunk 2; C300 added with its new replacement numbers C301 and C302.
    EXPECT_EQ(stored(db), (QStringList{"1|A100|250|250", "1|B200|95|95", "1|C300|300|280", "2|C301|300|280",
                                       "1|C302|300|280"}));
    EXPECT_EQ(queryValue(db.shop, QStringLiteral("Select EName From Pta7 Where PartID = 1")).toString(), "CLAMP");
    EXPECT_EQ(queryValue(db.shop, QStringLiteral("Select EName From Pta7 Where PartID = 2")).toString(), "KEEP");
    // C300's pairs, packed to the front, give it its first replacement number.
    EXPECT_EQ(queryValue(db.shop, QStringLiteral("Select lAtNO From Pta7 Where PartID = 3")).toString(), "C301");
    // The new part's group: C300, C301, C302 and the stored B200 replace each other; C301's own
    // staged row (sent as a replacement number) finds it stored and adds its lone-part row.
    QStringList groupRows;
    for (const Row& r : queryRows(db.shop, QStringLiteral("Select PartID, AltID From AltG7 Order By PartID, AltID")))
        groupRows << r[0].toString() + u'-' + r[1].toString();
    // Four members with three others each make 12 rows, and 4-0 is the thirteenth. There is no
    // 5-0: C302 has the same kind as C300, so its pair does not qualify to be sent as a row of its
    // own, and it comes in only as a member of C300's group.
    EXPECT_EQ(groupRows, (QStringList{"2-3", "2-4", "2-5", "3-2", "3-4", "3-5", "4-0", "4-2", "4-3", "4-5", "5-2", "5-3", "5-4"}));
    EXPECT_EQ(queryValue(db.shop, QStringLiteral("Select count(*) From PriceList")).toInt(), 0);
    // Chunks in ascending order, the empty chunk 5 included.
    QStringList chunks;
    for (const QString& t : shown)
        if (t.contains(u8("กำลังเปลี่ยนราคา")))
            chunks << t.section(u'_', 1, 1).left(1);
    // Chunk 5 has no rows and so shows no price text. The first of each repeated entry is kept, so
    // the order in which the chunks first appear is still checked.
    chunks.removeDuplicates();
    EXPECT_EQ(chunks, (QStringList{"1", "2"}));
    items.removeDuplicates();
    EXPECT_EQ(items, (QStringList{"1-A100", "1-C300", "1-B200"}));
    EXPECT_TRUE(shown.contains(u8("กำลังเปลี่ยนราคา  VADUDA_1  (1)  50 %")));
    EXPECT_EQ(db.ui.progressText, u8("กำลังเพิ่มข้อมูลใหม่  VADUDA  100 %"));
    // This row comes from the addition step, and there is just one although two chunks brought
    // rows. Its presence or absence tells the tests below whether that step ran.
    EXPECT_EQ(queryValue(db.shop, QStringLiteral("Select count(*) From Alt7 Where AltID = 0")).toInt(), 1);
    EXPECT_TRUE(db.s.cnADO2->isOpen());
    EXPECT_FALSE(db.s.rsData.isOpen());
}

TEST(ChunkPass, EmptyCountListDoesNothingMore)
{
    PassDb db(QStringLiteral("V.31"), {});
    db.open();
    QStringList shown;
    db.ui.onEvents = [&] { shown << db.ui.progressText; };
    MovePriceListChunks(db.s);
    EXPECT_EQ(shown, QStringList{u8("กำลังย้ายข้อมูล  VADUDA")});
    EXPECT_EQ(queryValue(db.shop, QStringLiteral("Select count(*) From Alt7")).toInt(), 0);  // no addition step
}

TEST(ChunkPass, ItemTextAndBrandBenz)
{
    // The brand name is compared with its case: "Benz" goes by PartNO like VADUDA, and "BENZ"
    // takes PartNew, both in the item text and as the number under which the new part is stored.
    const struct {
        const char* brand;
        const char* expectedItem;
        const char* expectedPart;
    } cases[] = {
        {"VADUDA", "1-A100 - BOLT   ZX", "1|A100"},
        {"Benz", "1-A100 - BOLT   ZX", "1|A100"},
        {"BENZ", "1-A 100 - BOLT   ZX", "1|A 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brand);
        PassDb db(QStringLiteral("V.31"));
        db.s.strBrandName = QString::fromLatin1(c.brand);
        insertListRows(db.priceList, QStringLiteral("PriceList_1"),
                       {part("1", "A100", 10, 0, {{"PartNew", "A 100"}, {"EName", "BOLT"}, {"Model_1", "ZX"}})});
        db.open();
        QStringList items;
        db.ui.onEvents = [&] { items << db.ui.itemText; };
        MovePriceListChunks(db.s);
        // Entry 0 is the item text seen with the opening label, entry 1 that of the first row. If
        // there is no second entry, value() gives an empty text, so the check fails without an
        // index error.
        EXPECT_EQ(items.value(1), QString::fromLatin1(c.expectedItem));
        QStringList parts;
        for (const QString& p : stored(db))
            parts << p.section(u'|', 0, 1);
        EXPECT_EQ(parts, QStringList{QString::fromLatin1(c.expectedPart)});
    }
}

TEST(ChunkPass, FailuresEndThePass)
{
    {
        SCOPED_TRACE("listed chunk without its table");
        PassDb db(QStringLiteral("V.31"), {1});
        // Chunk 4 comes after chunk 1, so the pass has already written something when it fails.
        insertRows(db.priceList, QStringLiteral("PriceList_Count"), {{4}});
        insertListRows(db.priceList, QStringLiteral("PriceList_1"), {part("1", "A100", 10, 0)});
        db.open();
        EXPECT_ANY_THROW(MovePriceListChunks(db.s));
        EXPECT_EQ(stored(db), QStringList{"1|A100|10|10"});  // the chunk before it stays done
    }
    {
        SCOPED_TRACE("Null in a list column");
        PassDb db(QStringLiteral("V.31"), {1});
        insertNamed(db.shop, kPta, QStringLiteral("PartID, UpRec, Kind, PartNO, Price, Sale"), {{1, 0, "1", "A100", 5, 5}});
        // A100 sorts before B200, so its new price is written before the Null in B200 ends the
        // pass. B200 itself must not be in the shop afterwards.
        insertListRows(db.priceList, QStringLiteral("PriceList_1"),
                       {part("1", "A100", 10, 0), part("1", "B200", 10, 0, {{"AltNO_3", QVariant()}})});
        db.open();
        EXPECT_ANY_THROW(MovePriceListChunks(db.s));
        // What ran before the failure stays written, and no transaction is left open.
        EXPECT_FALSE(db.s.cnADO2->inTransaction());
        db.close();
        EXPECT_EQ(stored(db), QStringList{"1|A100|10|10"});
    }
}

TEST(PriceListAllPass, EveryRowOnceWithoutReplacementNumbers)
{
    PassDb db(QStringLiteral("V.31"), {1});
    insertNamed(db.shop, kPta, QStringLiteral("PartID, UpRec, Kind, PartNO, Price, Sale"), {{1, 0, "1", "A1", 90, 90}});
    insertNamed(db.shop, QStringLiteral("LastID"), QStringLiteral("NameID, LastID"), {{"Pta7", 1}});
    // Unlike in the chunk pass, the replacement number N2 does not become a part: four list rows
    // end as four stored parts, A1 refreshed and three added. N1 keeps its sale of 40, and the
    // rows with sale 0 are stored with sale equal to price.
    insertListRows(db.priceList, QStringLiteral("PriceListAll"),
                   {part("1", "A1", 100, 0), part("1", "N1", 50, 40, {{"AKind_1", "2"}, {"AltNO_1", "N2"}}),
                    part("", "N3", 5, 0), part("1", "N4", 7, 0)});
    db.open();
    QStringList shown;
    db.ui.onEvents = [&] { shown << db.ui.progressText; };
    MovePriceListAll(db.s);
    EXPECT_EQ(stored(db), (QStringList{"1|A1|100|100", "1|N1|50|40", "|N3|5|5", "1|N4|7|7"}));
    // With repeats dropped, the first five entries are the opening text and one text for each of
    // the four rows.
    shown.removeDuplicates();
    EXPECT_EQ(shown.mid(0, 5), (QStringList{u8("กำลังย้ายข้อมูล  VADUDA"), u8("กำลังเปลี่ยนราคา  VADUDA_All  (3)  25 %"),
                                  u8("กำลังเปลี่ยนราคา  VADUDA_All  (2)  50 %"), u8("กำลังเปลี่ยนราคา  VADUDA_All  (1)  75 %"),
                                  u8("กำลังเปลี่ยนราคา  VADUDA_All  (0)  100 %")}));
    EXPECT_EQ(db.ui.progressText, u8("กำลังเพิ่มข้อมูลใหม่  VADUDA  100 %"));
    EXPECT_EQ(queryValue(db.shop, QStringLiteral("Select count(*) From Alt7 Where AltID = 0")).toInt(), 1);
}

TEST(PriceListAllPass, RowsOfP61GoToTheDefaultRoutineWithTheFindKeyRetry)
{
    for (qint16 flag : {1, 0}) {
        SCOPED_TRACE(flag);
        PassDb db(QStringLiteral("P.61 (Bar)"), {1});
        db.s.intTryFoldedNo = flag;
        insertNamed(db.shop, kPta, QStringLiteral("PartID, UpRec, Kind, PartNO, Price, Sale"),
                    {{1, 0, "1", "AB123", 90, 90}});
        // Without the flag, AB-123 gets the next ID, 2, and so stands after the untouched part 1
        // in the expected list.
        insertNamed(db.shop, QStringLiteral("LastID"), QStringLiteral("NameID, LastID"), {{"Pta7", 1}});
        insertListRows(db.priceList, QStringLiteral("PriceListAll"),
                       {part("1", "AB-123", 100, 0)});
        db.open();
        MovePriceListAll(db.s);
        // Under the flag the part stored as AB123 is found by its find key, as in the
        // chunk pass; without it AB-123 is a new part.
        EXPECT_EQ(stored(db), flag ? QStringList{"1|AB123|100|100"} : (QStringList{"1|AB123|90|90", "1|AB-123|100|100"}));
    }
}
