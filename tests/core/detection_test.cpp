/*
 * Checks what a run finds out from its files: the shop's version, the brand's ID under the scheme
 * that version selects, and whether PriceListAll holds rows. open() connects the run to both
 * files; the cases then change tables by file path and ask again over the open connections.
 * Results also land in fields of s, so the cases look at what a call leaves there when it finds
 * nothing.
 */
#include "core/detection.h"
#include "run_fixture.h"

#include "core/connections.h"
#include "db/db_error.h"

using namespace morvane;
using namespace morvane::test;

namespace {

class DetectionTest : public RunTest {
protected:
    void open()
    {
        // Copied before either connection is opened, because the run works from s.inputs and not
        // from the window's own.
        s.inputs = ui.inputs;
        OpenPriceListConnection(s);
        OpenShopConnection(s);
    }
    void setVer(const QVariant& ver)
    {
        // The old row goes first, so System holds exactly one version when CheckVersion reads it.
        execSql(shop, QStringLiteral("Delete From System"));
        insertRows(shop, QStringLiteral("System"), {{ver}});
    }
};

}  // namespace

// strVer receives the trimmed text even for an unknown version, so only the result tells whether
// it was recognised: "v.31" gives 0 and still ends up in strVer. Trimming takes blanks but not
// tabs, and case counts.
TEST_F(DetectionTest, CheckVersionTrimsAndComparesExactly)
{
    open();
    const struct {
        const char* ver;
        qint16 result;
        const char* strVer;
    } cases[] = {
        {" V.31 ", 1, "V.31"},          {"D.47 (Bar)", 1, "D.47 (Bar)"}, {"v.31", 0, "v.31"},
        {"P.66 (bar)", 0, "P.66 (bar)"}, {"V.31\t", 0, "V.31\t"},         {"", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ver);
        setVer(QString::fromUtf8(c.ver));
        EXPECT_EQ(CheckVersion(s), c.result);
        EXPECT_EQ(s.strVer, QString::fromUtf8(c.strVer));
    }
    // No row: 0, strVer kept.
    setVer(QStringLiteral("P.68 (Bar)"));
    // Leaves a known text in strVer, so the next call can be seen not to touch it.
    ASSERT_EQ(CheckVersion(s), 1);
    execSql(shop, QStringLiteral("Delete From System"));
    EXPECT_EQ(CheckVersion(s), 0);
    EXPECT_EQ(s.strVer, QStringLiteral("P.68 (Bar)"));
    // A Null version is an error for the transfer's error path.
    insertRows(shop, QStringLiteral("System"), {{QVariant()}});
    EXPECT_THROW(CheckVersion(s), Error);
}

// Under V.31 the search goes through Brand by own name, then name with _U, then UD for UD_VOLVO
// alone: with 9 for UD and 10 for UD_VOLVO_U the answer is 10. P.66 (Bar) and P.68 (Bar) search
// Pta_BrandID by the exact name and accept different code ranges, so 100 is found under P.68 (Bar)
// but not under P.66 (Bar).
TEST_F(DetectionTest, FindBrandIDByScheme)
{
    createTables(shop, {QStringLiteral("Pta_BrandID(BrandID Long, BrandCar Text(50))")});
    open();
    const struct {
        const char* name;
        const char* ver;
        const char* brand;
        Rows brandRows;        // Brand (BrandID, BrandName)
        Rows brandCodeRows;    // Pta_BrandID (BrandID, BrandCar)
        qint32 expected;
    } cases[] = {
        {"own name first", "V.31", "VADUDA", {{8, "VADUDA_U"}, {7, "VADUDA"}}, {}, 7},
        {"name with _U", "V.31", "VADUDA", {{8, "VADUDA_U"}}, {}, 8},
        {"no UD fallback for others", "V.31", "VADUDA", {{9, "UD"}}, {}, 0},
        {"UD for UD_VOLVO", "V.31", "UD_VOLVO", {{9, "UD"}}, {}, 9},
        {"UD_VOLVO_U before UD", "V.31", "UD_VOLVO", {{9, "UD"}, {10, "UD_VOLVO_U"}}, {}, 10},
        {"brand with an apostrophe", "V.31", "O'NEIL", {{11, "O'NEIL"}}, {}, 11},
        {"brand-code scheme reads Pta_BrandID only", "P.66 (Bar)", "VADUDA", {{7, "VADUDA"}}, {{12, "VADUDA"}}, 12},
        {"no _U fallback in Pta_BrandID", "P.66 (Bar)", "VADUDA", {{7, "VADUDA"}}, {{12, "VADUDA_U"}}, 0},
        {"no two-digit code", "P.66 (Bar)", "VADUDA", {}, {{100, "VADUDA"}}, 0},
        {"three-digit code", "P.68 (Bar)", "VADUDA", {}, {{100, "VADUDA"}}, 100},
        {"no three-digit code", "P.68 (Bar)", "VADUDA", {}, {{1000, "VADUDA"}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        execSql(shop, QStringLiteral("Delete From Brand"));
        execSql(shop, QStringLiteral("Delete From Pta_BrandID"));
        insertRows(shop, QStringLiteral("Brand"), c.brandRows);
        insertRows(shop, QStringLiteral("Pta_BrandID"), c.brandCodeRows);
        // Set directly, without CheckVersion: the choice of scheme rests on this field alone.
        s.strVer = QString::fromUtf8(c.ver);
        s.strBrandName = QString::fromUtf8(c.brand);
        // No case expects 55, so an expected 0 proves that a failed search clears the ID of an
        // earlier one.
        s.lngBrandID = 55;
        FindBrandIDByVersion(s);
        EXPECT_EQ(s.lngBrandID, c.expected);
        EXPECT_FALSE(s.rsFind.isOpen());
    }
}

TEST_F(DetectionTest, HasPriceListAllRows)
{
    open();
    EXPECT_EQ(HasPriceListAllRows(s), 0);
    // Written by path while the run's connection is open; the second call has to query again to
    // see it.
    insertRows(priceList, QStringLiteral("PriceListAll"), {{"A", "111"}});
    EXPECT_EQ(HasPriceListAllRows(s), 1);
    EXPECT_FALSE(s.rsData.isOpen());
}
