// The window on a machine with no driver registered under the SQL Server name:
// the SQL option reaches the server named in its box through FreeTDS.

#include "app/frm_morvane.h"
#include "app_environment.h"
#include "core/messages.h"
#include "free_tds.h"
#include "window_controls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::test;

namespace {

[[maybe_unused]] testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(
    new AppEnvironment<QApplication>("app_free_tds_tests", registerOnlyFreeTds));

const QString kPassword = QStringLiteral("Zq-71;secret");

// A price-list file that opens: the click reaches the shop database after it.
QString makePriceListFile(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("PriceList_VADUDA.mdb"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("price-list"));
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        EXPECT_TRUE(QSqlQuery(db).exec(QStringLiteral("Create Table PriceList_Count (ChunkNo Integer)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("price-list"));
    return path;
}

}  // namespace

// The connection timeout is the one the click leaves as it is: a server that takes
// the connection and never answers ends the click within it.
TEST(WindowWithoutSqlServerDriver, TheSqlOptionReachesTheServerByItsAddressAndEndsWithMessageH)
{
    for (const auto mode : {TestListener::AcceptAndClose, TestListener::AcceptAndKeepSilent}) {
        SCOPED_TRACE(mode == TestListener::AcceptAndClose ? "accepts and closes" : "accepts and never answers");
        QTemporaryDir dir;
        const QString priceList = makePriceListFile(dir);
        TestListener listener(mode);

        frmMorvane w(BuildSettings{QStringLiteral("VADUDA"), QStringLiteral("1/4/2568"), QString(),
                                   QStringLiteral("db-host"), QStringLiteral("WIXE-SRV")},
                     Secrets{});
        w.show();
        QStringList shown;
        w.setMessageSink([&](const QString& t, MessageStyle) { shown << t; });
        control<QLineEdit>(w, "txtPriceList")->setText(priceList);
        control<QRadioButton>(w, "optSQL")->setChecked(true);
        control<QLineEdit>(w, "txtServer")->setText(QStringLiteral("127.0.0.1,%1").arg(listener.port()));
        control<QLineEdit>(w, "txtdbq")->setText(QStringLiteral("Zentavo"));
        control<QLineEdit>(w, "txtuid")->setText(QStringLiteral("sa"));
        control<QLineEdit>(w, "txtpwd")->setText(kPassword);

        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(control<QPushButton>(w, "cmdUpDate"), Qt::LeftButton);
        EXPECT_LT(clock.elapsed(), 30000);

        EXPECT_GT(listener.connections(), 0);
        EXPECT_EQ(shown, QStringList{messages::cannotSave()});
        EXPECT_TRUE(control<QPushButton>(w, "cmdUpDate")->isEnabled());
        EXPECT_FALSE(w.state().cnADO2 && w.state().cnADO2->isOpen());
        EXPECT_FALSE(w.state().cnPriceList && w.state().cnPriceList->isOpen());
        for (const char* box : {"txtQTY", "txtPartNO"})
            EXPECT_FALSE(text(w, box).contains(QStringLiteral("secret"))) << box;
    }
}
