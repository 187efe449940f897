// Whole transfers into shop files of the brand-code scheme: the list's new parts
// come out of the click with exactly their rows, groups, bar-code rows and model
// links, and nothing stays staged.

#include "app_test_util.h"
#include "brand_code_rows.h"
#include "shop_layouts.h"
#include "whole_transfer_util.h"
#include "text/mdu_date.h"

using namespace morvane;
using namespace morvane::test;
using namespace morvane::test::brand_code;

namespace {

// Runs one click of a transfer against shop files in two layouts and reads the resulting tables
// back through SQL. Both tests feed the list from the single map of columns below, and the
// expected rows are the stored forms of those values: AB-12/3 of kind X comes out as AB123-X. The
// first test follows two list rows to three stored parts and an emptied staging table. The second
// starts from a counter at its limit and expects the opposite: empty parts tables and a row still
// staged. Every pass of a loop builds its own bench and files.
QVariantMap filterColumns()
{
    return {{QStringLiteral("Kind"), QStringLiteral("X")},
            {QStringLiteral("PartNO"), QStringLiteral("AB-12/3")},
            {QStringLiteral("EName"), QStringLiteral("Oil filter")},
            {QStringLiteral("TName"), QStringLiteral("ไส้กรองน้ำมัน")},
            {QStringLiteral("Model_1"), QStringLiteral("CITY 1.5")},
            {QStringLiteral("Description"), QStringLiteral("Front")},
            {QStringLiteral("Import"), QStringLiteral("JP")},
            {QStringLiteral("Price"), 1250.5},
            {QStringLiteral("DisPrice"), QStringLiteral("1,250.50")},
            {QStringLiteral("Sale"), 990},
            {QStringLiteral("DisSale"), QStringLiteral("990.00")}};
}

}  // namespace

TEST(BrandCodeTransfer, NewPartsOfTheListAreAdded)
{
    const Message G{messages::finished(), MessageStyle::Plain};
    for (const QString& tag : {kP66, kP68}) {
        SCOPED_TRACE(tag.toStdString());
        Bench b;
        FixedClock clock(QDate(2026, 12, 26));
        // A fixed day keeps the outcome the same whenever the test runs; it has to be set before
        // the click.
        b.s.clock = &clock;
        QFile::remove(b.shop);
        QFile::remove(b.priceList);
        layouts::createShop(b.shop, tag, 7);
        // Distinct starting values show which counter an id came from: the first new part is 101,
        // the first English name 21 and the first Thai name 31.
        insertRows(b.shop, QStringLiteral("LastID"),
                   {{QStringLiteral("PartID"), 100}, {QStringLiteral("ENameID"), 20}, {QStringLiteral("TNameID"), 30}});
        layouts::createPriceList(b.priceList, {1});
        // A part with a replacement number, and a part of a blank kind with the same names.
        QVariantMap first = filterColumns();
        first.insert(QStringLiteral("AltNO_1"), QStringLiteral("CD 45"));
        QVariantMap second = filterColumns();
        // With no kind the number gets no suffix, so ZZ 1 is stored as plain ZZ1.
        second.insert(QStringLiteral("Kind"), QStringLiteral(""));
        second.insert(QStringLiteral("PartNO"), QStringLiteral("ZZ 1"));
        insertRows(b.priceList, QStringLiteral("PriceList_1"), {listRow(first), listRow(second)});

        // Comparing the whole list also fails on a second message, not just on a wrong one.
        EXPECT_EQ(b.click(), QList<Message>{G});

        const QString code = layouts::brandCode(tag, 7);
        const QString brand = QStringLiteral("VADUDA");
        // All three parts expect the same pair 21 and 31: a name that repeats is reused and takes
        // no new id. The Thai initial is the consonant ส, although the name is written with the
        // vowel ไ in front of it.
        const Names names{21, 31, QStringLiteral("O"), QStringLiteral("Oilfilter"), QStringLiteral("Oil filter"),
                          QStringLiteral("ส"), QStringLiteral("ไส้กรองน้ำมัน"), QStringLiteral("ไส้กรองน้ำมัน")};
        const Texts texts{1250.5, 990, QStringLiteral("1,250.50"), QStringLiteral("990.00"), QStringLiteral("Front"),
                          QStringLiteral("JP"), QStringLiteral("CITY 1.5")};
        const auto all = [&](const QString& table, const QString& order) {
            return queryRows(b.shop, QStringLiteral("Select * From %1 Order By %2").arg(table, order));
        };
        // The replacement number was staged as a part of its own too: its turn finds it
        // and gives it the lone group row.
        EXPECT_EQ(all(QStringLiteral("Pta_") + code, QStringLiteral("rowid")),
                  Rows({ptaRow(tag, 7, brand, 101, QStringLiteral("AB123-X"), QStringLiteral("AB123X"), names, texts),
                        ptaRow(tag, 7, brand, 102, QStringLiteral("CD45"), QStringLiteral("CD45"), names, texts),
                        ptaRow(tag, 7, brand, 103, QStringLiteral("ZZ1"), QStringLiteral("ZZ1"), names, texts)}));
        EXPECT_EQ(all(QStringLiteral("Pta_Alt_") + code, QStringLiteral("rowid")),
                  Rows({altRow(tag, 7, 101, QStringLiteral("AB123-X"), texts),
                        altRow(tag, 7, 102, QStringLiteral("CD45"), texts),
                        altRow(tag, 7, 103, QStringLiteral("ZZ1"), texts)}));
        // 101 and 102 point at each other as replacements. 102 also has its lone row, and 103,
        // which has no replacement, has only that.
        EXPECT_EQ(all(QStringLiteral("Pta_AltG_") + code, QStringLiteral("PartID, AltID")),
                  Rows({{101, 102}, {102, 0}, {102, 101}, {103, 0}}));
        // These two tables are checked for this layout only. The replacement number 102 gets a
        // model link but no bar-code row.
        if (tag == kP68) {
            EXPECT_EQ(all(QStringLiteral("Pta_BarCode"), QStringLiteral("rowid")),
                      Rows({{101, 7, QStringLiteral("AB123-X")}, {103, 7, QStringLiteral("ZZ1")}}));
            const QString model = QStringLiteral("CITY 1.5");
            EXPECT_EQ(all(QStringLiteral("Pta_BrandCar"), QStringLiteral("PartID")),
                      Rows({{101, 7, 1, brand, model}, {102, 7, 1, brand, model}, {103, 7, 1, brand, model}}));
        }
        // Both staging tables must be empty, the one in the shop file and the one in the list
        // file.
        EXPECT_EQ(queryValue(b.shop, QStringLiteral("Select Count(*) From PriceList")).toInt(), 0);
        EXPECT_EQ(queryValue(b.priceList, QStringLiteral("Select Count(*) From PriceListAll")).toInt(), 0);
    }
}

// A counter that gives no PartID stops the transfer in the row: message H, nothing
// of the row is written and it stays staged.
TEST(BrandCodeTransfer, FailingCounterEndsWithMessageH)
{
    const Message H{messages::cannotSave(), MessageStyle::Plain};
    for (const QString& tag : {kP66, kP68}) {
        SCOPED_TRACE(tag.toStdString());
        Bench b;
        QFile::remove(b.shop);
        QFile::remove(b.priceList);
        layouts::createShop(b.shop, tag, 7);
        // The largest signed 32-bit value, so the next id would no longer fit.
        insertRows(b.shop, QStringLiteral("LastID"), {{QStringLiteral("PartID"), 2147483647}});
        layouts::createPriceList(b.priceList, {1});
        insertRows(b.priceList, QStringLiteral("PriceList_1"), {listRow(filterColumns())});

        EXPECT_EQ(b.click(), QList<Message>{H});

        const QString code = layouts::brandCode(tag, 7);
        for (const QString& table : {QStringLiteral("Pta_") + code, QStringLiteral("Pta_Alt_") + code,
                                     QStringLiteral("Pta_AltG_") + code}) {
            EXPECT_EQ(queryValue(b.shop, QStringLiteral("Select Count(*) From ") + table).toInt(), 0) << table.toStdString();
        }
        // The staged row still has the number as the list wrote it, AB-12/3, not the stored form
        // AB123-X.
        EXPECT_EQ(queryRows(b.shop, QStringLiteral("Select Kind, PartNO From PriceList")),
                  Rows({{QStringLiteral("X"), QStringLiteral("AB-12/3")}}));
    }
}
