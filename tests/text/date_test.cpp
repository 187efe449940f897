#include "text/errors.h"
#include "text/mdu_date.h"
#include "text_test_util.h"

#include <gtest/gtest.h>

using namespace morvane;

TEST(FormatThaiDate, BuddhistEraWithoutLeadingZeros) {
    struct Case {
        QDate date;
        const char16_t* want;
    };
    const Case cases[] = {
        {QDate(2025, 4, 1), u"1/4/2568"},
        {QDate(2024, 12, 31), u"31/12/2567"},
        {QDate(2025, 10, 9), u"9/10/2568"},
        {QDate(2024, 2, 29), u"29/2/2567"},
        {QDate(), u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(FormatThaiDate(c.date), S(c.want));
    }
}

TEST(MakeDateKey, ReadsPartsAndJoinsThem) {
    struct Case {
        const char16_t* text;
        qint16 day, month, year;
        qint32 key;
    };
    const Case cases[] = {
        {u"1/4/2568", 1, 4, 2568, 25680401},
        {u"31/12/2567", 31, 12, 2567, 25671231},
        {u"9/10/2568", 9, 10, 2568, 25681009},
        {u"", 0, 0, 0, 0},
        {u"/4/2568", 0, 0, 2568, 25680000},
        {u"1//2568", 1, 0, 2568, 25680001},
        {u"1/4/", 1, 4, 0, 401},
        {u"1/4", 1, 0, 0, 1},
        {u"12/3/2568/9", 12, 3, 0, 312},
        {u" 1/ 4/2568", 1, 4, 2568, 25680401},
        {u"1/4/2568 ", 1, 4, 2568, 25680401},
        {u"๑/4/2568", 0, 4, 2568, 25680400},
        {u"1\t/4/2568", 0, 4, 2568, 25680400},
        {u"100/4/2568", 100, 4, 2568, 256804100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(S(c.text).toStdString());
        const QString text = S(c.text);
        EXPECT_EQ(GetDayFromText(text), c.day);
        EXPECT_EQ(GetMonthFromText(text), c.month);
        EXPECT_EQ(GetYearFromText(text), c.year);
        EXPECT_EQ(MakeDateKey(text), c.key);
    }
}

TEST(MakeDateKey, OutOfRangePartsOverflow) {
    for (const char16_t* text : {u"1/4/99999", u"-1/4/2568", u"1/-4/2568", u"100/100/32767"}) {
        SCOPED_TRACE(S(text).toStdString());
        EXPECT_THROW(MakeDateKey(S(text)), OverflowError);
    }
}

TEST(BuddhistDateKey, TodayFromTheClock) {
    FixedClock clock(QDate(2025, 4, 1));
    EXPECT_EQ(BuddhistDateKey(clock), 25680401);
    clock.set(QDate(2024, 12, 31));
    EXPECT_EQ(BuddhistDateKey(clock), 25671231);
    clock.set(QDate());
    EXPECT_EQ(BuddhistDateKey(clock), 0);
    EXPECT_TRUE(systemClock().today().isValid());
}
