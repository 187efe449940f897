// A click while a preparation command holds the price-list file's lock.

#include "app/transfer.h"
#include "app_test_util.h"

#include <QFileInfo>
#include <QLockFile>

using namespace morvane;
using namespace morvane::test;

TEST_F(TransferTest, ClickWhileThePriceListIsLockedEndsWithMessageHAndWritesNothing)
{
    insertRows(shop, QStringLiteral("PriceList"), {{7, "111", "A"}});
    {
        QLockFile lock(QFileInfo(priceList).canonicalFilePath() + QStringLiteral(".lock"));
        ASSERT_TRUE(lock.tryLock(0));
        EXPECT_EQ(click(), (QList<Message>{{messages::cannotSave(), MessageStyle::Plain}}));
        EXPECT_EQ(queryValue(shop, QStringLiteral("Select count(*) From PriceList")).toInt(), 1);
        EXPECT_TRUE(ui.progressText.isEmpty());
    }
    // Once the command has ended the click goes through, and leaves no lock behind.
    EXPECT_EQ(click(), (QList<Message>{{messages::finished(), MessageStyle::Plain}}));
    EXPECT_EQ(queryValue(shop, QStringLiteral("Select count(*) From PriceList")).toInt(), 0);
    EXPECT_FALSE(QFileInfo::exists(priceList + QStringLiteral(".lock")));
}
