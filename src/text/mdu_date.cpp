/*
 * Writes dates as day/month/year texts in the Buddhist era and turns such texts into integer keys
 * with the year first, so that later dates compare greater. Today's key takes the same route:
 * clock, text, parts, key.
 */
#include "text/mdu_date.h"

#include "text/errors.h"
#include "text/mdu_value.h"

#include <limits>

namespace morvane {

namespace {

constexpr int kBuddhistEraOffset = 543;

QString twoDigits(qint16 part) {
    const QString digits = QString::number(part);
    return digits.size() == 1 ? u'0' + digits : digits;
}

}  // namespace

QString FormatThaiDate(const QDate& date) {
    if (!date.isValid())
        return QString();
    return QString::number(date.day()) + u'/' + QString::number(date.month()) + u'/'
           + QString::number(date.year() + kBuddhistEraOffset);
}

qint16 GetDayFromText(const QString& text) {
    const qsizetype slash = text.indexOf(u'/');
    if (slash <= 0)
        return 0;
    return ConvertToInt(text.left(slash));
}

qint16 GetMonthFromText(const QString& text) {
    // Only the text between the first two slashes counts; a missing second slash or an empty month
    // gives 0.
    const qsizetype slash = text.indexOf(u'/');
    if (slash <= 0)
        return 0;
    const QString rest = text.mid(slash + 1);
    const qsizetype second = rest.indexOf(u'/');
    if (second <= 0)
        return 0;
    return ConvertToInt(rest.left(second));
}

qint16 GetYearFromText(const QString& text) {
    const qsizetype slash = text.indexOf(u'/');
    if (slash < 0)
        return 0;
    const QString rest = text.mid(slash + 1);
    const qsizetype second = rest.indexOf(u'/');
    if (second < 0)
        return 0;
    return ConvertToInt(rest.mid(second + 1));
}

qint32 MakeDateKey(const QString& text) {
    const qint16 day = GetDayFromText(text);
    const qint16 month = GetMonthFromText(text);
    const qint16 year = GetYearFromText(text);
    // A minus sign inside the joined digits would make toLongLong fail and answer 0, so negative
    // parts stop here.
    if (day < 0 || month < 0 || year < 0)
        throw OverflowError(std::string("Date key of a negative date part"));
    // Padding keeps month and day in fixed places: "5/3/2567" becomes 25670305. A text without
    // slashes has three zero parts and gives key 0.
    const QString joined = QString::number(year) + twoDigits(month) + twoDigits(day);
    const qint64 key = joined.toLongLong();  // at most 15 digits
    if (key > std::numeric_limits<qint32>::max())
        throw OverflowError(std::string("Date key out of range"));
    return static_cast<qint32>(key);
}

QDate SystemClock::today() const { return QDate::currentDate(); }

const Clock& systemClock() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const SystemClock clock;
    return clock;
}

qint32 BuddhistDateKey(const Clock& clock) { return MakeDateKey(FormatThaiDate(clock.today())); }

}  // namespace morvane
