// A price list rebuilt from its raw tables by the preparation tool, then carried
// into a shop file by a click.

#include "prepare/prepare.h"
#include "price_list_fixture.h"
#include "whole_transfer_util.h"

using namespace morvane;
using namespace morvane::test;

// Three raw rows become two parts, because ABCDEFGHIJ and ABCDE FGHIJ are spellings of one number.
TEST(PreparedTransfer, RebuiltChunksAreCarriedIntoTheShop)
{
    WholeTransfer t(QStringLiteral("V.31"), {1, 2});
    createTables(t.priceList, {layouts::listRowTable(QStringLiteral("PriceList")).description(),
                               prices::countTable(QStringLiteral("PriceNew")), prices::priceNewTable(1)});
    insertRows(t.priceList, QStringLiteral("PriceNew_Count"), {{1}});
    prices::insertNamed(t.priceList, QStringLiteral("PriceNew_1"),
                        {{{"Kind", "1"}, {"PartNO", "ZZZ11"}, {"TName", u8("น็อต")}, {"Price", 50}, {"Sale", 45}},
                         {{"Kind", "0"}, {"PartNO", "ABCDEFGHIJ"}, {"EName", "BOLT"}, {"Price", 100}},
                         {{"Kind", "0"}, {"PartNO", "ABCDE FGHIJ"}, {"EName", "CHEAPER"}, {"Price", 90}}});
    // A leftover row from before the rebuild. The parts expected at the end have no STALE, so a
    // rebuild that let old chunk rows through would fail there.
    insertListRows(t.priceList, QStringLiteral("PriceList_2"), {part("9", "STALE", 1, 1)});

    {
        // The preparation has its own run state and connection, closed before the click works on
        // the same file.
        RunState prep;
        prep.strBrandName = QStringLiteral("VADUDA");
        prep.priceList().setConnectionString(accessConnectionString(t.priceList));
        prep.priceList().open();
        prepare::PrepareState p;
        prepare::BuildPriceListChunks(prep, p);
        prep.priceList().close();
    }
    ASSERT_EQ(t.click(), (QList<Message>{{messages::finished(), MessageStyle::Plain}}));

    QStringList parts;
    for (const Row& r : queryRows(t.shop, QStringLiteral("Select Kind, PartNO, EName, TName, Price, Sale From Pta7 "
                                                         "Order By PartID")))
        parts << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(),
                          r[5].toString());
    // ABCDEFGHIJ gets a hyphen after five characters and keeps the price 100, not the 90 of its
    // other spelling. Its missing TName is filled from EName and its missing Sale from Price.
    // ZZZ11 comes second although it was inserted first, and its missing EName stays empty.
    EXPECT_EQ(parts, (QStringList{"0|ABCDE-FGHIJ|BOLT|BOLT|100|100", u8("1|ZZZ11||น็อต|50|45")}));
}
