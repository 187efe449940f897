/*
 * Drives the window through its named controls and checks the presets, texts and messages that
 * come back. The cases that run a transfer point the two path boxes at a bench's files, collect
 * messages through a sink set before the click, and press cmdUpDate; the click returns only when
 * the transfer has ended. The cases on event handling give the window or its gate times chosen by
 * the test and count the events let through, so their results do not hang on how fast the machine
 * is.
 */
#include "app/frm_morvane.h"
#include "app/transfer.h"
#include "app_test_util.h"
#include "window_controls.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

// An empty profile gives the default preset. The last two fields are both server names:
// NamedProfilesPreset expects db-host for QOM_New and WODU, and WIXE-SRV for WIXE.
BuildSettings settings(const QString& profile = {}, const QString& brand = QStringLiteral("VADUDA"))
{
    return BuildSettings{brand, QStringLiteral("1/4/2568"), profile, QStringLiteral("db-host"),
                         QStringLiteral("WIXE-SRV")};
}

// The two passwords differ so that a test can tell which of them a profile put into the password
// box.
Secrets secrets()
{
    Secrets s;
    s.profileSqlPassword = QStringLiteral("abc1234");
    s.profileSqlPassword2 = QStringLiteral("abcd1234");
    return s;
}

// The window shown over a bench's files, with a staged row of the brand, its
// messages collected.
struct WindowOnBench {
    // Declared before w: members are destroyed in reverse order, so the bench outlives the window
    // that works on its files.
    Bench b;
    frmMorvane w{settings(), Secrets{}};
    QList<Message> shown;

    WindowOnBench()
    {
        // The single row that ClosingDuringATransferStopsItAtOnce counts afterwards to see that
        // the table was left alone.
        insertRows(b.shop, QStringLiteral("PriceList"), {{7, "111", "A"}});
        w.show();
        // The lambda keeps this, so the struct must stay where it was built. The window member
        // already rules out copying it.
        w.setMessageSink([this](const QString& t, MessageStyle style) { shown.append({t, style}); });
        // Replaces the default preset's drive paths, with which a click would end in a not-found
        // message instead of a transfer.
        control<QLineEdit>(w, "txtPriceList")->setText(b.priceList);
        control<QLineEdit>(w, "txtDataZentavo")->setText(b.shop);
    }
};

}  // namespace

// Without a profile the Access option is on and both paths are fixed ones on drive E. The folder
// and the passwords handed over here must leave no trace: the SQL boxes stay empty although
// secrets() holds values.
TEST(Window, StartsWithTheDefaultPreset)
{
    frmMorvane w(settings(), secrets(), QStringLiteral("/opt/morvane"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorwel VADUDA  1/4/2568"));
    EXPECT_EQ(control<QLabel>(w, "lblBrandName")->text(), QStringLiteral("Quorwel VADUDA  1/4/2568"));
    EXPECT_EQ(control<QCheckBox>(w, "chkLikelAt")->text(), QStringLiteral("จัดระเบียบเบอร์แทน  VADUDA"));
    EXPECT_FALSE(control<QCheckBox>(w, "chkLikelAt")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(w, "chkCreateTable")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(w, "optAccess")->isChecked());
    EXPECT_FALSE(control<QRadioButton>(w, "optSQL")->isChecked());
    EXPECT_EQ(text(w, "txtDataZentavo"), QStringLiteral("E:\\DataZentavo\\Zentavo.accdb"));
    EXPECT_EQ(text(w, "txtPriceList"), QStringLiteral("E:\\DataZentavo\\PriceList_VADUDA.mdb"));
    for (const char* box : {"txtServer", "txtdbq", "txtuid", "txtpwd", "txtQTY", "txtPartNO"})
        EXPECT_EQ(text(w, box), QString()) << box;
    auto* pwd = control<QLineEdit>(w, "txtpwd");
    EXPECT_EQ(pwd->echoMode(), QLineEdit::Password);
    // The mask character comes from the widget style and not from the line edit, so the style is
    // asked, with the box passed along in case it answers for that box alone.
    EXPECT_EQ(pwd->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, pwd), u'*');
    EXPECT_TRUE(control<QLineEdit>(w, "txtQTY")->isReadOnly());
    EXPECT_TRUE(control<QLineEdit>(w, "txtPartNO")->isReadOnly());
    EXPECT_EQ(w.state().strBrandName, QStringLiteral("VADUDA"));
    EXPECT_EQ(w.state().intUpdateNames, 1);
    EXPECT_EQ(w.state().intTryFoldedNo, 0);
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);

    // Places and sizes: twips at 15 a pixel.
    EXPECT_EQ(w.size(), QSize(1008, 693));
    EXPECT_EQ(control<QPushButton>(w, "cmdUpDate")->geometry(), QRect(928, 248, 57, 49));
    EXPECT_EQ(control<QLineEdit>(w, "txtPriceList")->geometry(), QRect(304, 208, 681, 25));
    EXPECT_EQ(control<QWidget>(w, "Shape2")->geometry(), QRect(8, 64, 993, 245));

    auto* grid = control<QTableWidget>(w, "msgDetail");
    EXPECT_EQ(w.gridRows(), 30);
    EXPECT_EQ(grid->columnCount(), 8);
    const QStringList header{QString(),
                             QStringLiteral("     ลำดับ"),
                             QStringLiteral("  สินค้าใหม่"),
                             QStringLiteral("               รหัสสินค้า"),
                             QStringLiteral("                                      รายการ"),
                             QStringLiteral("             รุ่น"),
                             QStringLiteral("     ราคาเก่า"),
                             QStringLiteral("    ราคาใหม่")};
    // frmMorvane::px turns these twips into pixels: 1200 at 15 a pixel make 80, 2700 make 180, and
    // the single twip of column 0 makes 0.
    const int widthsTwips[] = {1, 1200, 1200, 2700, 5005, 1800, 1300, 1300};
    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE(c);
        // gridText counts the captions as row 0. Their leading blanks are part of the comparison,
        // so trimming a caption fails here.
        EXPECT_EQ(w.gridText(0, c), header[c]);
        EXPECT_EQ(grid->columnWidth(c), frmMorvane::px(widthsTwips[c]));
    }
    EXPECT_EQ(grid->columnWidth(0), 0);  // in effect hidden
}

// A named profile turns the SQL option on, empties the shop box and fills in server, login and
// password; the profile's name doubles as the database name. The price-list path is built from the
// folder and the brand: for WIXE with "ISUZU (ใหม่)" the bracketed word becomes _New and the
// profile adds _1, giving PriceList_ISUZU_New_1.mdb.
TEST(Window, NamedProfilesPreset)
{
    const QString folder = QStringLiteral("/opt/morvane");
    const struct {
        const char* profile;
        const char* brand;
        const char* server;
        const char* password;
        const char* priceList;
        // Depends on profile and brand together: WODU gives 1 for VADUDA and TOYOTA but 0 for
        // HONDA, and QOM_New gives 0 for VADUDA.
        qint16 tryFolded;
    } cases[] = {
        {"QOM_New", "VADUDA", "db-host", "abc1234", "/opt/morvane/PriceList_VADUDA.mdb", 0},
        {"WODU", "VADUDA", "db-host", "abc1234", "/opt/morvane/PriceList_VADUDA.mdb", 1},
        {"WODU", "TOYOTA", "db-host", "abc1234", "/opt/morvane/PriceList_TOYOTA.mdb", 1},
        {"WODU", "HONDA", "db-host", "abc1234", "/opt/morvane/PriceList_HONDA.mdb", 0},
        {"WIXE", "VADUDA", "WIXE-SRV", "abcd1234", "/opt/morvane/PriceList_VADUDA_1.mdb", 0},
        {"WIXE", "ISUZU (ใหม่)", "WIXE-SRV", "abcd1234", "/opt/morvane/PriceList_ISUZU_New_1.mdb", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " " + c.brand);
        // The folder ends in a slash here and the expected paths hold just one at that place, so
        // the window must not add a second.
        frmMorvane w(settings(QString::fromUtf8(c.profile), QString::fromUtf8(c.brand)), secrets(), folder + u'/');
        EXPECT_FALSE(control<QRadioButton>(w, "optAccess")->isChecked());
        EXPECT_TRUE(control<QRadioButton>(w, "optSQL")->isChecked());
        EXPECT_EQ(text(w, "txtDataZentavo"), QString());
        EXPECT_EQ(text(w, "txtServer"), QString::fromUtf8(c.server));
        EXPECT_EQ(text(w, "txtdbq"), QString::fromUtf8(c.profile));
        EXPECT_EQ(text(w, "txtuid"), QStringLiteral("sa"));
        EXPECT_EQ(text(w, "txtpwd"), QString::fromUtf8(c.password));
        // The box may hold the platform's own separators, so they are turned into forward slashes
        // before the comparison.
        EXPECT_EQ(QDir::fromNativeSeparators(text(w, "txtPriceList")), QString::fromUtf8(c.priceList));
        EXPECT_EQ(w.state().intTryFoldedNo, c.tryFolded);
    }
    // With no profile the brand still shapes the file name, but the folder argument is not used
    // and no _1 is added.
    frmMorvane isuzu(settings(QString(), QStringLiteral("ISUZU (ใหม่)")), secrets(), folder);
    EXPECT_EQ(text(isuzu, "txtPriceList"), QStringLiteral("E:\\DataZentavo\\PriceList_ISUZU_New.mdb"));
}

// Three clicks on one window: a failing one, a file transfer and one with the SQL option. Running
// them in a row also shows that neither a failed nor a finished transfer blocks the next.
TEST(Window, UpDateButtonRunsATransfer)
{
    Bench b;
    frmMorvane w(settings(), Secrets{});
    w.show();
    QList<Message> shown;
    bool busyDuringMessage = false;
    // Button and cursor are sampled inside the sink, because they are back to normal by the time
    // the click returns. Each message overwrites the flag.
    w.setMessageSink([&](const QString& t, MessageStyle style) {
        shown.append({t, style});
        busyDuringMessage = !control<QPushButton>(w, "cmdUpDate")->isEnabled() && w.cursor().shape() == Qt::BusyCursor;
    });
    auto* button = control<QPushButton>(w, "cmdUpDate");

    // The default preset's Windows paths are not there.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(shown, (QList<Message>{{messages::priceListNotFound(QStringLiteral("VADUDA")), MessageStyle::Warning}}));
    EXPECT_TRUE(busyDuringMessage);

    shown.clear();
    control<QLineEdit>(w, "txtPriceList")->setText(b.priceList);
    control<QLineEdit>(w, "txtDataZentavo")->setText(b.shop);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(shown, (QList<Message>{{messages::finished(), MessageStyle::Plain}}));
    // The whole transfer ran: the check's closing text is the last one shown.
    EXPECT_EQ(text(w, "txtQTY"), QString::fromUtf8("กำลังตรวจสอบข้อมูล  VADUDA  100 %"));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);

    // The SQL option empties the shop box and reaches the shop file through ODBC.
    shown.clear();
    control<QRadioButton>(w, "optSQL")->setChecked(true);
    control<QLineEdit>(w, "txtServer")->setText(QStringLiteral("localhost"));
    // This box goes into the connection string as database=, and here it gets the shop file's
    // path, so that the same bench serves both options.
    control<QLineEdit>(w, "txtdbq")->setText(b.shop);
    control<QCheckBox>(w, "chkCreateTable")->setChecked(true);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(shown, (QList<Message>{{messages::finished(), MessageStyle::Plain}}));
    // The shop path was typed into this box before the second click; choosing the option is what
    // removed it.
    EXPECT_EQ(text(w, "txtDataZentavo"), QString());
    // After a full transfer the run still holds its connection object, closed, so it can be asked
    // without a null test.
    EXPECT_FALSE(w.state().cnADO2->isOpen());
}

TEST(Window, ClosingDuringATransferStopsItAtOnce)
{
    WindowOnBench on;
    frmMorvane& w = on.w;
    const QList<Message>& shown = on.shown;
    const Bench& b = on.b;

    // The close arrives when the transfer first lets events through.
    QMetaObject::invokeMethod(&w, &QWidget::close, Qt::QueuedConnection);
    // click() runs the transfer before it returns, so the queued close can be handled in time only
    // if the transfer itself processes events.
    control<QPushButton>(w, "cmdUpDate")->click();
    // A transfer stopped by closing ends silently, without even the finished message.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(w.isVisible());
    // The transfer may stop before a connection object exists, hence the null test in front of
    // isOpen.
    EXPECT_FALSE(w.state().cnPriceList && w.state().cnPriceList->isOpen());
    EXPECT_FALSE(w.state().cnADO2 && w.state().cnADO2->isOpen());
    EXPECT_EQ(queryValue(b.shop, QStringLiteral("Select count(*) From PriceList")).toInt(), 1);
}

TEST(Window, EventGateOpensOncePerInterval)
{
    using namespace std::chrono_literals;
    // Zero on the clock: a new gate must be due even here, so it cannot treat a last let-through
    // of zero as real and wait 20 ms from it.
    const EventGate::Clock::time_point t0{};
    EventGate gate(20ms);
    EXPECT_TRUE(gate.due(t0));  // a new transfer lets its first events through at once
    // due only asks; the interval starts with letThrough, so whoever lets events through has to
    // report it.
    gate.letThrough(t0);
    struct Case {
        std::chrono::milliseconds at;
        bool due;
    };
    // 20 ms is the first due moment, as the bound is inclusive. 90 ms is due as well, since asking
    // at 20 ms did not start a new interval.
    for (const Case& c : {Case{0ms, false}, Case{5ms, false}, Case{19ms, false}, Case{20ms, true}, Case{90ms, true}})
        EXPECT_EQ(gate.due(t0 + c.at), c.due) << c.at.count() << " ms";
    gate.letThrough(t0 + 30ms);  // the interval runs from the last let-through
    // 45 ms is 15 ms after the let-through at 30 ms, and 50 ms is exactly 20 ms after it.
    EXPECT_FALSE(gate.due(t0 + 45ms));
    EXPECT_TRUE(gate.due(t0 + 50ms));
    gate.reset();
    // One millisecond after the last let-through this would not be due; it is because reset
    // forgets that let-through.
    EXPECT_TRUE(gate.due(t0 + 31ms));
}

// Counts the times the window lets its pending events through: each time it runs
// once and posts itself again for the next one.
struct LetThroughCounter : QObject {
    int count = 0;
    // Cleared at the end of a test so that a call still in the queue does not post another.
    bool armed = true;
    void post()
    {
        // With this as context object, Qt drops a queued call when the counter is destroyed.
        QMetaObject::invokeMethod(this, [this] {
            ++count;
            if (armed)
                post();
        }, Qt::QueuedConnection);
    }
};

TEST(Window, LetsEventsThroughByTimeNotByRow)
{
    using namespace std::chrono_literals;
    frmMorvane w(settings(), Secrets{});
    w.show();
    EventGate::Clock::time_point now{};
    // The lambda reads now by reference, so each step added below is what the window sees on its
    // next look.
    w.setEventClock([&] { return now; });
    LetThroughCounter events;
    events.post();

    w.letEventsThrough();
    EXPECT_EQ(events.count, 1);
    // Within the interval the call returns at once; the window keeps the newest
    // text and the box shows it when the window next repaints.
    now += 5ms;
    w.setProgressText(QStringLiteral("1"));
    w.letEventsThrough();
    w.setProgressText(QStringLiteral("2"));
    w.setItemText(QStringLiteral("item 2"));
    w.letEventsThrough();
    EXPECT_EQ(events.count, 1);
    EXPECT_EQ(text(w, "txtQTY"), QString());
    // 5 + 15 ms put the clock 20 ms past the first let-through, which opens the gate again.
    now += 15ms;
    w.letEventsThrough();
    EXPECT_EQ(events.count, 2);
    EXPECT_EQ(text(w, "txtQTY"), QStringLiteral("2"));
    EXPECT_EQ(text(w, "txtPartNO"), QStringLiteral("item 2"));
    // A message shows the newest texts behind it.
    QString behindMessage;
    w.setMessageSink([&](const QString&, MessageStyle) { behindMessage = text(w, "txtQTY"); });
    // The clock does not move from here on, so it is the message and not the gate that must bring
    // "3" into the box.
    w.setProgressText(QStringLiteral("3"));
    w.showMessage(QStringLiteral("m"), MessageStyle::Plain);
    EXPECT_EQ(behindMessage, QStringLiteral("3"));
    events.armed = false;
}

TEST(Window, ATransferInOneIntervalLetsEventsThroughOnceAndEndsOnItsLastTexts)
{
    WindowOnBench on;
    frmMorvane& w = on.w;
    const QList<Message>& shown = on.shown;
    // The clock stands still: only the transfer's first let-through is due.
    const EventGate::Clock::time_point now{};
    w.setEventClock([&] { return now; });
    LetThroughCounter events;
    events.post();
    control<QPushButton>(w, "cmdUpDate")->click();
    events.armed = false;
    EXPECT_EQ(shown, (QList<Message>{{messages::finished(), MessageStyle::Plain}}));
    // The one is the first opening of the gate; neither the work on the rows nor the closing
    // message may let events through again.
    EXPECT_EQ(events.count, 1);
    // The gate cannot have brought this text to the box, since it stayed shut after its first
    // opening.
    EXPECT_EQ(text(w, "txtQTY"), QString::fromUtf8("กำลังตรวจสอบข้อมูล  VADUDA  100 %"));
}
