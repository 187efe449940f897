// Edge cases of the chunk rebuild and of the three merges, on small files built
// value by value: brand numbers as staged, price ties among duplicates, count lists
// without rows or with a number twice, and the keys the merges match by.

#include "prepare_test_util.h"

using namespace morvane;
using namespace morvane::test;

namespace {

class ListEdgesTest : public PrepareTest {
protected:
    // A new file with the given chunk and raw tables, opened for the next tool.
    void startFile(const QList<int>& chunks, const QList<int>& raw, const QList<int>& last = {})
    {
        TearDown();
        makeFile(chunks, raw, last);
        ui_.progress.clear();
        ui_.items.clear();
        openFile();
    }
};

}  // namespace

TEST_F(ListEdgesTest, StagedNumbersFollowTheBrandRule)
{
    struct Case {
        const char* brand;
        const char* partNo;
        const char* altNo;
        // In PriceList_1: PartNO, PartNew, FPartNew, AltNO_1; nullptr: not staged.
        const char* stored;
        const char* partNew;
        const char* folded;
        const char* storedAlt;
    };
    const Case cases[] = {
        // Nothing cleaned under FORD: the apostrophe stays in the numbers.
        {"FORD", "  KX11-PQ65-RS  ", "A 1/2-3", "KX11PQ65RS", "KX11PQ65RS", "KX11PQ65RS", "A123"},
        {"FORD", "O'R-1", "", "O'R1", "O'R1", "O'R1", ""},
        {"BENZ", "XY 12 CD 3", "AB'C*", "XY 12 CD 3", "12 CD 3", "12CD3", "AB C"},
        {"BENZ", "XYZ", "", nullptr, nullptr, nullptr, nullptr},
        {"UD_VOLVO", "ABCDEFGHIJ", "ABCD", "VABCDE-FGHIJ", "VABCDE-FGHIJ", "VABCDEFGHIJ", "VABCD"},
        {"UD", "ABCDE FGHIJ KL", "ab.cdefgh", "ABCDE-FGHIJ KL", "ABCDE-FGHIJ KL", "ABCDEFGHIJKL", "ab.cdefgh"},
        {"HONDA", "AB-123*", "-", "AB-123", "AB-123", "AB123", ""},
        {"ISUZU (ใหม่)", "KL-MN OP/QR", "", "KLMNOPQR", "KLMNOPQR", "KLMNOPQR", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.brand) + " " + c.partNo);
        startFile({1}, {1});
        s_.strBrandName = QString::fromUtf8(c.brand);
        insert(QStringLiteral("PriceNew_1"), {{{"Kind", "0"}, {"PartNO", QString::fromUtf8(c.partNo)},
                                               {"AltNO_1", QString::fromUtf8(c.altNo)}, {"Price", 10}}});
        prepare::BuildPriceListChunks(s_, p_);
        const Rows staged = rows(QStringLiteral("SELECT PartNO, PartNew, FPartNew, AltNO_1 FROM PriceList_1"));
        if (!c.stored) {
            EXPECT_TRUE(staged.isEmpty());
        } else {
            EXPECT_EQ(staged, (Rows{{QString::fromUtf8(c.stored), QString::fromUtf8(c.partNew),
                                     QString::fromUtf8(c.folded), QString::fromUtf8(c.storedAlt)}}));
        }
        // Counted and shown whether staged or not; the raw row itself stays.
        EXPECT_TRUE(ui_.progress.contains(QStringLiteral("กำลังสร้าง FPartNew  %1_1  (0)  100 %")
                                              .arg(QString::fromUtf8(c.brand))));
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM PriceNew_1")).toInt(), 1);
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM PriceList")).toInt(), 0);
    }
}

TEST_F(ListEdgesTest, DuplicatesAtTheHighestPriceAllStay)
{
    startFile({1}, {1});
    struct Case {
        const char* partNo;
        QList<double> prices;  // staged, kind 0 each
        QList<double> left;    // in the chunk, highest first
    };
    const Case cases[] = {
        {"PA", {100, 100, 90}, {100, 100}},
        {"PB", {90, 100, 90}, {100}},
        {"PC", {100, 100.0001}, {100.0001}},
        {"PD", {50, 50}, {50, 50}},
        {"PE", {7}, {7}},
    };
    for (const Case& c : cases) {
        for (double price : c.prices)
            insert(QStringLiteral("PriceNew_1"), {{{"Kind", "0"}, {"PartNO", c.partNo}, {"Price", price}}});
    }
    // A blank kind and kind 1 at one price: both stay, and the move of the blank one,
    // whose delete from the staging table takes both, still brings both across.
    insert(QStringLiteral("PriceNew_1"), {{{"Kind", ""}, {"PartNO", "PF"}, {"Price", 30}},
                                          {{"Kind", "1"}, {"PartNO", "PF"}, {"Price", 30}}});
    prepare::BuildPriceListChunks(s_, p_);
    EXPECT_EQ(rows(QStringLiteral("SELECT Kind, Price FROM PriceList_1 WHERE PartNO = 'PF' ORDER BY Kind")),
              (Rows{{"", 30}, {"1", 30}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partNo);
        QList<double> left;
        for (const Row& r : rows(QStringLiteral("SELECT Price FROM PriceList_1 WHERE PartNO = '%1' ORDER BY Price DESC")
                                     .arg(QString::fromLatin1(c.partNo))))
            left << r[0].toDouble();
        EXPECT_EQ(left, c.left);
    }
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM PriceList")).toInt(), 0);
}

TEST_F(ListEdgesTest, RawCountListWithoutRowsOrWithANumberTwice)
{
    // No raw table listed: nothing staged, the listed chunk and the staging table end empty.
    startFile({1}, {});
    exec(QStringLiteral("INSERT INTO PriceList_1 (Kind, PartNO) VALUES ('9', 'STALE1')"));
    exec(QStringLiteral("INSERT INTO PriceList (Kind, PartNO) VALUES ('9', 'STAGED')"));
    prepare::BuildPriceListChunks(s_, p_);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM PriceList_1")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM PriceList")).toInt(), 0);
    EXPECT_EQ(ui_.progress, (QStringList{QStringLiteral("กำลังหา PartNO ซ้ำ")}));

    // Raw table 1 listed twice is staged twice (one price: both stay); table 2 has
    // no rows and shows nothing.
    startFile({1}, {2, 1, 1});
    insert(QStringLiteral("PriceNew_1"), {{{"Kind", "0"}, {"PartNO", "ABCDEF"}, {"Price", 5}}});
    prepare::BuildPriceListChunks(s_, p_);
    EXPECT_EQ(rows(QStringLiteral("SELECT Kind, PartNO, Price, Sale FROM PriceList_1")),
              (Rows{{"0", "ABCDE-F", 5, 5}, {"0", "ABCDE-F", 5, 5}}));
    EXPECT_EQ(ui_.progress.count(QStringLiteral("กำลังสร้าง FPartNew  VADUDA_1  (0)  100 %")), 2);
    EXPECT_FALSE(ui_.progress.join(u'\n').contains(QStringLiteral("VADUDA_2")));
}

TEST_F(ListEdgesTest, NewPricesToPriceNewCompareOnlyPriceAndSale)
{
    startFile({1}, {1});
    insert(QStringLiteral("PriceNew_1"),
           {{{"Kind", "0"}, {"PartNO", "A1"}, {"EName", "keep"}, {"Price", 10}, {"DisPrice", "p"}, {"Sale", 9},
             {"DisSale", "s"}},
            {{"Kind", "0"}, {"PartNO", "D1"}, {"EName", "keep"}, {"Price", 5}, {"DisPrice", "p"}, {"Sale", 5},
             {"DisSale", "s"}}});
    insert(QStringLiteral("PriceList_New"),
           {// The same Price and Sale: nothing is written, whatever the price texts say.
            {{"Kind", "0"}, {"PartNO", "A1"}, {"Price", 10}, {"DisPrice", "new"}, {"Sale", 9}, {"DisSale", "new"}},
            // A price of 0 is written as 0.
            {{"Kind", "0"}, {"PartNO", "D1"}, {"Price", 0}, {"DisPrice", "z"}, {"Sale", 0}, {"DisSale", "z"}}});
    prepare::MergeNewPricesToPriceNew(s_, p_);

    EXPECT_EQ(lines(QStringLiteral("SELECT Kind, PartNO, EName, Price, DisPrice, Sale, DisSale FROM PriceNew_1 "
                                   "ORDER BY ID")),
              (QStringList{"0|A1|keep|10|p|9|s", "0|D1|keep|0|z|0|z"}));
    EXPECT_EQ(ui_.items.last(), QStringLiteral("0-D1    "));
}

TEST_F(ListEdgesTest, NewPricesToChunksTakeTheFirstChunkInAscendingOrder)
{
    startFile({3, 1, 2}, {});
    insert(QStringLiteral("PriceList_1"),
           {{{"Kind", "0"}, {"PartNO", "K-1"}, {"FPartNew", "K1"}, {"EName", "one"}, {"Price", 50}, {"Sale", 50}},
            {{"Kind", "0"}, {"PartNO", "K 1"}, {"FPartNew", "K1"}, {"EName", "one-b"}, {"Price", 2}, {"Sale", 2}}});
    insert(QStringLiteral("PriceList_2"),
           {{{"Kind", "0"}, {"PartNO", "K-1"}, {"FPartNew", "K1"}, {"EName", "two"}, {"Price", 1}, {"Sale", 1}}});
    QVariantMap k1 = listRow("0", "K-1", "K1", 50, "new");
    k1[QStringLiteral("DisPrice")] = QStringLiteral("dp");
    k1[QStringLiteral("Sale")] = 45;
    insert(QStringLiteral("PriceList_New"), {k1, listRow("5", "R-1", "R1", 70, "added")});
    prepare::MergeNewPricesToChunks(s_, p_);

    // Every row of the key in chunk 1 takes the prices (the first one already held
    // its Price); names stay; chunk 2 is not reached.
    EXPECT_EQ(lines(QStringLiteral("SELECT PartNO, EName, Price, DisPrice, Sale FROM PriceList_1 ORDER BY rowid")),
              (QStringList{"K-1|one|50|dp|45", "K 1|one-b|50|dp|45"}));
    EXPECT_EQ(lines(QStringLiteral("SELECT PartNO, EName, Price, DisPrice, Sale FROM PriceList_2 ORDER BY rowid")),
              (QStringList{"K-1|two|1|~|1"}));
    // A key no chunk holds goes whole to the highest listed chunk.
    EXPECT_EQ(lines(QStringLiteral("SELECT Kind, PartNO, FPartNew, EName, Price FROM PriceList_3")),
              (QStringList{"5|R-1|R1|added|70"}));
}

TEST_F(ListEdgesTest, OlderListUpdatesEveryKindOfTheNumberAlike)
{
    startFile({1}, {1}, {4});
    insert(QStringLiteral("PriceNew_1"),
           {{{"Kind", "0"}, {"PartNO", "KX11PQ"}, {"AKind_1", "Z"}, {"AltNO_1", "OLD"}, {"EName", "old0"},
             {"Model_3", "M3"}, {"Description", "d0"}, {"Price", 1}, {"Sale", 1}, {"DisSale", "keep"}},
            {{"Kind", "1"}, {"PartNO", "KX11PQ"}, {"AKind_1", "Z"}, {"AltNO_1", "OLD"}, {"EName", "old1"},
             {"Model_3", "M3"}, {"Description", "d1"}, {"Price", 2}, {"Sale", 2}, {"DisSale", "keep"}}});
    insert(QStringLiteral("PriceLast_4"),
           {{{"Kind", "9"}, {"PartNO", "KX11-PQ"}, {"AKind_1", "Y"}, {"AltNO_1", " N 1/2 "}, {"EName", ""},
             {"TName", "T,N"}, {"Import", "imp"}, {"Model_3", "-"}, {"Description", "desc"}, {"Price", 0},
             {"DisPrice", "dp"}, {"Sale", 0}}});
    prepare::MergeFordPriceLast(s_, p_);

    // Kinds, replacement kinds and descriptions stay; an empty name, model or DisSale
    // leaves the column; a Price of 0 is written.
    EXPECT_EQ(lines(QStringLiteral("SELECT Kind, PartNO, AKind_1, AltNO_1, EName, TName, Import, Model_3, "
                                   "Description, Price, DisPrice, Sale, DisSale FROM PriceNew_1 ORDER BY ID")),
              (QStringList{"0|KX11PQ|Z|N12|old0|T N|imp|M3|d0|0|dp|0|keep",
                           "1|KX11PQ|Z|N12|old1|T N|imp|M3|d1|0|dp|0|keep"}));

    // An empty PriceLast_Count runs nothing: the older list keeps its Nulls.
    exec(QStringLiteral("DELETE FROM PriceLast_Count"));
    exec(QStringLiteral("INSERT INTO PriceLast_4 (Kind, PartNO) VALUES (NULL, 'Q')"));
    ui_.progress.clear();
    prepare::MergeFordPriceLast(s_, p_);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM PriceLast_4 WHERE Kind IS NULL")).toInt(), 1);
    EXPECT_TRUE(ui_.progress.isEmpty());
}
