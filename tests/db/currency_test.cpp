/*
 * Checks that Currency keeps an exact count of ten-thousandths on the way from text to storage and
 * back. The first two tests convert between text and units with no database, covering rounding,
 * the 64-bit limits, malformed input and a default locale that writes a decimal comma. The last
 * test uses the RouteTest fixture: it inserts values as decimal text, reads them back in ID order
 * and finds each one again by equality.
 */
#include "db_test_util.h"

#include "db/currency.h"
#include "db/db_error.h"
#include "db/recordset.h"

#include <QLocale>

using namespace morvane;
using namespace morvane::test;
using db::Currency;

TEST(Currency, TextFormsAreExact)
{
    struct Case {
        const char16_t* text;
        // Ten-thousandths, so 123.45 is 1234500.
        qint64 units;
        const char16_t* written;
    } cases[] = {
        {u"0.0001", 1, u"0.0001"},
        {u"123.45", 1234500, u"123.45"},
        {u"-5", -50000, u"-5"},
        {u"922337203685477.5807", std::numeric_limits<qint64>::max(), u"922337203685477.5807"},
        {u"-922337203685477.5808", std::numeric_limits<qint64>::min(), u"-922337203685477.5808"},
        {u"  7.50  ", 75000, u"7.5"},
        {u"1.0E-4", 1, u"0.0001"},
        {u"1.5e+3", 15000000, u"1500"},
        {u"0.00005", 0, u"0"},        // half to even
        {u"0.00015", 2, u"0.0002"},
        {u"0.000151", 2, u"0.0002"},
        {u"-0.00015", -2, u"-0.0002"},
        {u"000012.3400", 123400, u"12.34"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        auto v = Currency::parse(QString::fromUtf16(c.text));
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(v->units(), c.units);
        EXPECT_EQ(v->toString(), QString::fromUtf16(c.written));
    }
    for (const char16_t* bad : {u"", u"abc", u"1,5", u"1.2.3", u"--1", u"1e", u"."}) {
        SCOPED_TRACE(QString::fromUtf16(bad).toStdString());
        EXPECT_FALSE(Currency::parse(QString::fromUtf16(bad)).has_value());
    }
    // One unit past the largest positive value overflows, though the same digits fit with a minus
    // sign. Well-formed text out of range throws, while malformed text gives an empty optional.
    EXPECT_THROW(Currency::parse(u"922337203685477.5808"), OverflowError);
    EXPECT_THROW(Currency::fromDouble(1e300), OverflowError);
}

TEST(Currency, WrittenWithPointWhateverTheLocale)
{
    // Copies the current default locale, which is process-wide and has to be put back for later
    // tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Currency::fromUnits(1234500).toString(), QStringLiteral("123.45"));
    EXPECT_EQ(Currency::parse(u"123.45")->units(), 1234500);
    QLocale::setDefault(saved);
}

TEST_P(RouteTest, CurrencyRoundTripsThroughTheDatabase)
{
    const Currency values[] = {Currency::fromUnits(1), *Currency::parse(u"123.45"), Currency::fromWhole(-5),
                               *Currency::parse(u"99999999.9999"), Currency::fromWhole(0)};
    db::Connection cn;
    open(cn);
    int id = 0;
    // IDs run from 1 in array order, so the select ordered by ID lines up with the second loop.
    for (const Currency& v : values) {
        // Written into the statement as plain decimal text, as the shop code does.
        cn.execute(QStringLiteral("Insert Into T Values( %1, 'x', %2 )").arg(++id).arg(v.toString()));
    }
    db::Recordset rs;
    rs.open(QStringLiteral("Select ID, Price From T Order By ID"), cn);
    for (const Currency& v : values) {
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.field(QStringLiteral("Price")).asCurrency(), v) << v.toString().toStdString();
        // And selected again by equality, as the price checks do.
        db::Recordset check;
        check.open(QStringLiteral("Select ID From T Where Price = ") + v.toString(), cn);
        EXPECT_FALSE(check.eof()) << v.toString().toStdString();
        rs.moveNext();
    }
}
