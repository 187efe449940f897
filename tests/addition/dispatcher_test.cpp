// The dispatcher's clean-up of the brand's placeholder rows.

#include "addition_test_util.h"

#include "core/connections.h"

using namespace morvane;
using namespace morvane::test;

TEST(AdditionDispatcher, TheCleanUpLeavesExactlyOnePlaceholderRowHoweverOftenItRuns)
{
    AdditionShop shop(QStringLiteral("V.42"));
    execSql(shop.path, QStringLiteral("INSERT INTO Alt7 VALUES (0, 'X', 'OLD', 5), (0, '', '', 0), (4, 'K', 'P-4', 10)"));
    execSql(shop.path, QStringLiteral("INSERT INTO AltG7 VALUES (0, 0, 0), (0, 0, 4), (0, 4, 0)"));
    // Nothing staged: the routine still renews the connection and finds no row.
    EXPECT_EQ(AddNewPartsByVersion(shop.s, 1), 0);
    ASSERT_TRUE(shop.s.cnADO2 && shop.s.cnADO2->isOpen());
    EXPECT_EQ(AddNewPartsByVersion(shop.s, 2), 0);
    EXPECT_EQ(shop.altRows(), QStringList({QStringLiteral("0, '', '', 0"), QStringLiteral("4, 'K', 'P-4', 10")}));
    EXPECT_EQ(shop.groupRows(), QStringList(QStringLiteral("4, 0")));
    EXPECT_EQ(shop.ui.progressTexts, QStringList());
}

TEST(AdditionDispatcher, TheSixValueNumberTableGetsTheSixValuePlaceholder)
{
    AdditionShop shop(QStringLiteral("P.49 (Bar)"));
    execSql(shop.path, QStringLiteral("INSERT INTO Alt7 VALUES (0, 1, 'X', 'OLD', 5, 4)"));
    ReconnectShop(shop.s);  // as the pass leaves it
    AddNewPartsByVersion(shop.s, 1);
    EXPECT_EQ(shop.altRows(), QStringList(QStringLiteral("0, 0, '', '', 0, 0")));
}

TEST(AdditionDispatcher, TheBrandCodeSchemeGetsNoCleanUp)
{
    for (const char* tag : {"P.66 (Bar)", "P.68 (Bar)"}) {
        SCOPED_TRACE(tag);
        AdditionShop shop(QString::fromUtf8(tag));
        // Its tables are named with the brand code: a clean-up of Alt7 or AltG7 would fail.
        EXPECT_NO_THROW(AddNewPartsByVersion(shop.s, 1));
        EXPECT_FALSE(shop.s.strSQL.contains(u"Alt7"));
    }
}
