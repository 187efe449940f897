// The shop files of every version: each positional table has as many columns as
// a new row of that version has values, with the named columns where the rows
// put them.

#include "shop_layouts.h"
#include "test_support.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <gtest/gtest.h>

namespace morvane::test {
namespace {

using layouts::altColumns;
using layouts::ptaColumns;

// Stored column names of a table of a file, read from the file itself.
QStringList storedColumns(const QString& path, const QString& table)
{
    QStringList out;
    for (const Row& r : queryRows(path, QStringLiteral("Select name From pragma_table_info('%1') Order By cid").arg(table)))
        out << r.at(0).toString();
    return out;
}

// What one version tag must produce for BrandID 7, written as literals so that the layouts are
// checked against something other than themselves. The positions count from 1, so each use as a
// list index subtracts 1: partId 2 is index 1.
struct Expected {
    const char* tag;
    const char* pta;     // parts table of BrandID 7
    int ptaCount;
    const char* alt;
    int altCount;
    int partId, kind, number, price, sale;  // 1-based; kind 0: no Kind column
    const char* numberColumn;
    const char* priceColumn;
    const char* saleColumn;
};

// Counts and positions as the new-part rows of each version lay them out.
const Expected kExpected[] = {
    {"Ver 3.1 SQL", "Pta7", 39, "Alt7", 4, 2, 3, 5, 17, 19, "PartNO", "Price", "Sale"},
    {"V.31", "Pta7", 39, "Alt7", 4, 2, 3, 5, 17, 19, "PartNO", "Price", "Sale"},
    {"V.32", "Pta7", 39, "Alt7", 4, 2, 3, 5, 17, 19, "PartNO", "Price", "Sale"},
    {"V.33", "Pta7", 40, "Alt7", 4, 2, 3, 5, 17, 19, "PartNO", "Price", "Sale"},
    {"V.34", "Pta7", 42, "Alt7", 4, 2, 3, 5, 17, 19, "PartNO", "Price", "Sale"},
    {"V.41", "Pta7", 39, "Alt7", 4, 2, 3, 5, 17, 19, "PartNO", "Price", "Sale"},
    {"V.42", "Pta7", 41, "Alt7", 4, 2, 3, 5, 17, 19, "PartNO", "Price", "Sale"},
    {"V.43", "Pta7", 42, "Alt7", 4, 2, 3, 5, 17, 19, "PartNO", "Price", "Sale"},
    {"V.45", "Pta7", 40, "Alt7", 4, 2, 3, 5, 18, 20, "PartNO", "Price", "Sale"},
    {"V.46 (Bar)", "Pta7", 41, "Alt7", 4, 2, 3, 5, 17, 19, "PartNO", "Price", "Sale"},
    {"V.51", "Pta7", 39, "Alt7", 4, 2, 3, 5, 17, 19, "PartNO", "Price", "Sale"},
    {"V.61", "Pta7", 39, "Alt7", 4, 2, 3, 5, 17, 19, "PartNO", "Price", "Sale"},
    {"P.42", "Pta7", 39, "Alt7", 4, 2, 3, 5, 17, 19, "PartNO", "Price", "Sale"},
    {"P.43", "Pta7", 43, "Alt7", 4, 2, 3, 5, 17, 21, "PartNO", "Price", "Sale"},
    {"P.44 (Bar)", "Pta7", 42, "Alt7", 4, 2, 3, 5, 17, 19, "PartNO", "Price", "Sale"},
    {"P.45 (Bar)", "Pta7", 47, "Alt7", 4, 2, 3, 4, 18, 22, "FPartNO", "Price1", "Sale1"},
    {"P.46 (Bar)", "Pta7", 42, "Alt7", 4, 2, 3, 5, 17, 19, "PartNO", "Price", "Sale"},
    {"P.47001 (Bar)", "Pta7", 42, "Alt7", 4, 2, 3, 5, 17, 19, "PartNO", "Price", "Sale"},
    {"P.48 (Bar)", "Pta7", 43, "Alt7", 4, 2, 3, 4, 18, 20, "FPartNO", "Price", "Sale"},
    {"P.49 (Bar)", "Pta7", 27, "Alt7", 6, 2, 3, 4, 18, 20, "FPartNO", "Price", "Sale"},
    {"P.52", "Pta7", 38, "Alt7", 4, 2, 3, 5, 17, 19, "PartNO", "Price", "Sale"},
    {"P.61 (Bar)", "Pta7", 42, "Alt7", 4, 2, 3, 5, 17, 19, "PartNO", "Price", "Sale"},
    {"P.62 (Bar)", "Pta7", 42, "Alt7", 4, 2, 3, 5, 17, 19, "PartNO", "Price", "Sale"},
    {"P.64 (Bar)", "Pta7", 36, "Alt7", 4, 3, 4, 5, 19, 21, "FPartNO", "Price", "Sale"},
    {"P.65 (Bar)", "Pta7", 36, "Alt7", 4, 3, 4, 5, 19, 21, "FPartNO", "Price", "Sale"},
    {"P.66 (Bar)", "Pta_07", 47, "Pta_Alt_07", 10, 11, 0, 19, 31, 33, "FPartNO", "Price", "Sale"},
    {"P.68 (Bar)", "Pta_007", 59, "Pta_Alt_007", 11, 14, 0, 23, 37, 40, "FPartNO", "Price", "Sale"},
    {"D.47 (Bar)", "Pta7", 42, "Alt7", 4, 2, 3, 5, 17, 19, "PartNO", "Price", "Sale"},
};

// Ties the two lists of tags together. With 28 distinct tags, 28 expected rows and a row found for
// each tag, no expected row is spare or repeated, so the loop over kExpected in the next test
// covers every tag. A new tag needs a new row and both counts raised.
TEST(ShopLayouts, EveryTagHasItsExpectedRow)
{
    EXPECT_EQ(layouts::allTags().size(), 28);
    EXPECT_EQ(int(std::size(kExpected)), 28);
    for (const QString& tag : layouts::allTags()) {
        bool found = false;
        for (const Expected& e : kExpected)
            found = found || tag == QLatin1String(e.tag);
        EXPECT_TRUE(found) << tag.toStdString();
    }
}

// Creates a real file for each tag and checks it from three sides: the column names read from the
// file, the positions in kExpected, and an insert without column names.
TEST(ShopLayouts, CreatedShopHasThePositionalTablesOfItsTag)
{
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.tag);
        // A fresh folder for each tag, so createShop starts without a file from the previous
        // round.
        TempDir dir;
        const QString path = dir.file(QStringLiteral("shop.db"));
        layouts::createShop(path, QString::fromLatin1(e.tag), 7);

        const QStringList pta = storedColumns(path, QLatin1String(e.pta));
        // An assertion rather than an expectation, because the at() calls below would run out of
        // range on a shorter list. It leaves the whole test, so the tags after a failing one are
        // not checked.
        ASSERT_EQ(pta.size(), e.ptaCount);
        EXPECT_EQ(pta, ptaColumns(QLatin1String(e.tag)));
        EXPECT_EQ(pta.at(e.partId - 1), QStringLiteral("PartID"));
        // The two brand-code tags have kind 0, which would give index -1.
        if (e.kind > 0) {
            EXPECT_EQ(pta.at(e.kind - 1), QStringLiteral("Kind"));
        }
        EXPECT_EQ(pta.at(e.number - 1), QLatin1String(e.numberColumn));
        EXPECT_EQ(pta.at(e.price - 1), QLatin1String(e.priceColumn));
        EXPECT_EQ(pta.at(e.sale - 1), QLatin1String(e.saleColumn));
        EXPECT_TRUE(pta.contains(QStringLiteral("UpRec")));
        QStringList unique = pta;
        // removeDuplicates changes the list in place and returns how many entries it dropped,
        // hence the copy; 0 means that all column names differ.
        EXPECT_EQ(unique.removeDuplicates(), 0);

        const QStringList alt = storedColumns(path, QLatin1String(e.alt));
        ASSERT_EQ(alt.size(), e.altCount);
        EXPECT_EQ(alt.at(0), QStringLiteral("AltID"));
        EXPECT_TRUE(alt.contains(QStringLiteral("APrice")));

        EXPECT_EQ(queryValue(path, QStringLiteral("Select Ver From System")).toString(), QLatin1String(e.tag));
        EXPECT_EQ(storedColumns(path, QStringLiteral("PriceList")).size(), 33);
        // Checks two things: a missing LastID would make queryRows throw, and a present one must
        // have no rows.
        EXPECT_EQ(queryRows(path, QStringLiteral("Select * From LastID")).size(), 0);

        // A row of exactly that many values goes in without column names.
        QStringList marks;
        // Puts 5 at the PartID position and 0 everywhere else. For "V.31", with partId 2 and 39
        // columns, the list is 0,5,0 and so on up to 39 values.
        for (int i = 0; i < e.ptaCount; ++i)
            marks << QString::number(i == e.partId - 1 ? 5 : 0);
        // SQLite refuses an insert without column names when the number of values differs from the
        // number of columns, and execSql then throws. Reading 5 back from PartID also proves that
        // the position is right, not just the count.
        execSql(path, QStringLiteral("Insert Into %1 Values( %2 )").arg(QLatin1String(e.pta), marks.join(u',')));
        EXPECT_EQ(queryValue(path, QStringLiteral("Select PartID From %1").arg(QLatin1String(e.pta))).toInt(), 5);
    }
}

// The columns that the update step and the check name under each tag.
TEST(ShopLayouts, NamedColumnsOfTheUpdateExist)
{
    // Needed under every tag, so even the tags with FPartNO, Price1 or Sale1 must keep the plain
    // PartNO, Price and Sale beside them.
    const QStringList common{"PartID", "UpRec", "PartNO", "EName", "TName", "Model", "Description",
                             "Import", "Price", "Sale"};
    for (const QString& tag : layouts::allTags()) {
        SCOPED_TRACE(tag.toStdString());
        const QStringList pta = ptaColumns(tag);
        QStringList need = common;
        if (tag == u"P.66 (Bar)" || tag == u"P.68 (Bar)") {
            need << "FPartNO" << "BrandID" << "FEName" << "FTName" << "ENameID" << "TNameID" << "ChrEName"
                 << "ChrTName" << "DisPrice" << "DisSale";
            // Only the brand-code tags have their number-table columns checked by name here.
            for (const char* c : {"AltID", "APrice", "ASale", "AltNO"})
                EXPECT_TRUE(altColumns(tag).contains(QLatin1String(c))) << c;
        } else {
            need << "Kind" << "lAtNO";
            // These three tags must have EFind, TFind and FPartNO; the other tags of this branch
            // need IndTName instead.
            const bool search = tag == u"P.45 (Bar)" || tag == u"P.64 (Bar)" || tag == u"P.65 (Bar)";
            need << (search ? QStringList{"EFind", "TFind", "FPartNO"} : QStringList{"IndTName"});
            if (tag == u"P.45 (Bar)")
                need << "Price1" << "Sale1";
            // These two need FPartNO in addition to the IndTName added above.
            if (tag == u"P.48 (Bar)" || tag == u"P.49 (Bar)")
                need << "FPartNO";
            for (const char* t : {"P.46 (Bar)", "P.47001 (Bar)", "P.61 (Bar)", "P.62 (Bar)", "D.47 (Bar)",
                                  "P.48 (Bar)", "P.49 (Bar)"})
                if (tag == QLatin1String(t))
                    need << "DisPrice" << "DisSale";
        }
        // contains ignores position but is case-sensitive, so spellings such as lAtNO must match
        // the layout exactly.
        for (const QString& c : need)
            EXPECT_TRUE(pta.contains(c)) << c.toStdString();
    }
}

// Pins positions that kExpected does not hold. They fit together with it: under "P.66 (Bar)"
// PartID is 11 and UpRec 12, and Import at 30 comes just before Price at 31.
TEST(ShopLayouts, FixedPositionsOfTheUnnamedColumns)
{
    EXPECT_EQ(layouts::ptaPosition("P.66 (Bar)", "UpRec"), 12);
    EXPECT_EQ(layouts::ptaPosition("P.66 (Bar)", "Description"), 27);
    EXPECT_EQ(layouts::ptaPosition("P.66 (Bar)", "Model"), 29);
    EXPECT_EQ(layouts::ptaPosition("P.66 (Bar)", "Import"), 30);
    EXPECT_EQ(layouts::ptaPosition("P.68 (Bar)", "UpRec"), 15);
    EXPECT_EQ(layouts::altPosition("P.68 (Bar)", "AltNO"), 6);
    EXPECT_EQ(layouts::altPosition("P.66 (Bar)", "AltNO"), 6);
    EXPECT_EQ(layouts::ptaPosition("Ver 3.1 SQL", "UpRec"), 1);
    // Under "V.45" Price is at 18, one place later than the 17 of "V.31", so its positions are
    // pinned separately.
    EXPECT_EQ(layouts::ptaPosition("V.45", "Model"), 13);
    EXPECT_EQ(layouts::ptaPosition("V.45", "Description"), 14);
    // Index 5 is the sixth column, which no statement names, so it must carry the placeholder V6.
    EXPECT_EQ(ptaColumns("Ver 3.1 SQL").at(5), QStringLiteral("V6"));
}

TEST(ShopLayouts, BrandRowsAndPartnerTables)
{
    TempDir dir;
    const QString byId = dir.file(QStringLiteral("a.db"));
    layouts::createShop(byId, QStringLiteral("P.46 (Bar)"), 7, {12});
    // Comparing the complete result shows that there are exactly two brand rows; the sorting makes
    // the order of insertion irrelevant.
    EXPECT_EQ(queryRows(byId, QStringLiteral("Select BrandID, BrandName From Brand Order By BrandID")),
              (Rows{{7, "VADUDA"}, {12, "BRAND12"}}));
    // The further brand 12 must get its own set of tables, next to those without a brand number in
    // their names.
    for (const char* t : {"Pta12", "Alt12", "AltG12", "FacD12", "MovementStock", "SPG", "Price", "Sale"})
        EXPECT_FALSE(storedColumns(byId, QLatin1String(t)).isEmpty()) << t;

    const QString byCode = dir.file(QStringLiteral("b.db"));
    // Here the table names carry a three-digit code, so brand 12 becomes "012" and brand 7 "007",
    // and the brand names are in Pta_BrandID.BrandCar instead of Brand.BrandName.
    layouts::createShop(byCode, QStringLiteral("P.68 (Bar)"), 7, {12});
    EXPECT_EQ(queryRows(byCode, QStringLiteral("Select BrandID, BrandCar From Pta_BrandID Order By BrandID")),
              (Rows{{7, "VADUDA"}, {12, "BRAND12"}}));
    for (const char* t : {"Pta_012", "Pta_Alt_012", "Pta_AltG_007", "Pta_AltG_012", "Pta_Doc", "DetailSaleRem",
                          "Pta_BarCode", "Pta_ModelID", "Pta_BrandCar", "Pta_Model", "Pta_AltGX"})
        EXPECT_FALSE(storedColumns(byCode, QLatin1String(t)).isEmpty()) << t;
    EXPECT_EQ(storedColumns(byCode, QStringLiteral("Pta_BarCode")).size(), 3);
    // The "P.46 (Bar)" shop above has MovementStock; this one must not, which shows as an empty
    // column list.
    EXPECT_TRUE(storedColumns(byCode, QStringLiteral("MovementStock")).isEmpty());

    // A brand beyond the two-digit code keeps its brand row and gets no tables.
    const QString noCode = dir.file(QStringLiteral("c.db"));
    layouts::createShop(noCode, QStringLiteral("P.66 (Bar)"), 7, {100});
    EXPECT_EQ(queryRows(noCode, QStringLiteral("Select BrandID From Pta_BrandID Order By BrandID")),
              (Rows{{7}, {100}}));
    // brandCode gives "" for 100 under this tag, so a table made by mistake could be named Pta_100
    // or, from the empty code, just Pta_. Both forms must be absent for all three name patterns.
    EXPECT_EQ(queryValue(noCode, QStringLiteral("Select Count(*) From sqlite_master Where name In "
                                                     "('Pta_100', 'Pta_Alt_100', 'Pta_AltG_100', 'Pta_', 'Pta_Alt_', 'Pta_AltG_')")).toInt(),
              0);
}

TEST(ShopLayouts, PriceListFile)
{
    const QStringList cols = layouts::listRowColumns();
    // Stops here on a wrong count, since the highest index read below is 33. The indexes are
    // 0-based and spread over the list, so a column added or lost in between shifts a later one.
    ASSERT_EQ(cols.size(), 34);
    EXPECT_EQ(cols.at(0), QStringLiteral("Kind"));
    EXPECT_EQ(cols.at(2), QStringLiteral("PartNew"));
    EXPECT_EQ(cols.at(4), QStringLiteral("AKind_1"));
    EXPECT_EQ(cols.at(13), QStringLiteral("AltNO_5"));
    EXPECT_EQ(cols.at(16), QStringLiteral("Model_1"));
    EXPECT_EQ(cols.at(30), QStringLiteral("Price"));
    EXPECT_EQ(cols.at(33), QStringLiteral("DisSale"));

    TempDir dir;
    const QString path = dir.file(QStringLiteral("list.db"));
    // The chunk numbers are out of order and skip 2, so tables numbered by a running counter
    // instead of the given values would fail the checks below.
    layouts::createPriceList(path, {3, 1});
    // Count holds a chunk number, not a quantity: {3, 1} is stored as two rows, read back sorted
    // as 1 and 3.
    EXPECT_EQ(queryRows(path, QStringLiteral("Select Count From PriceList_Count Order By Count")), (Rows{{1}, {3}}));
    for (const char* t : {"PriceList_1", "PriceList_3", "PriceListAll"}) {
        // Comparing whole lists checks names and order together, and requires the same layout in
        // the chunk tables and in PriceListAll.
        EXPECT_EQ(storedColumns(path, QLatin1String(t)), cols) << t;
        EXPECT_EQ(queryRows(path, QStringLiteral("Select * From %1").arg(QLatin1String(t))).size(), 0);
    }
}

}  // namespace
}  // namespace morvane::test
