/*
 * Converts whole numbers, decimal text, doubles and driver values into a 64-bit count of
 * ten-thousandths, and writes that count back as text. fromVariant() picks the route by the type
 * of the value: integers go through fromWhole(), floating values through fromDouble(), which
 * prints them and hands the text to parse(). Intermediate results are held in 128 bits and checked
 * against the qint64 range before they are narrowed, so an amount that does not fit raises
 * OverflowError instead of wrapping.
 */
#include "db/currency.h"

#include "db/db_error.h"

#include <cmath>
#include <limits>

namespace morvane::db {

namespace {

constexpr __int128 kMax = std::numeric_limits<qint64>::max();
constexpr __int128 kMin = std::numeric_limits<qint64>::min();

[[noreturn]] void overflow()
{
    throw OverflowError(std::string("Overflow: value out of the currency range"));
}

}  // namespace

Currency Currency::fromWhole(qint64 whole)
{
    // whole * 10000 can exceed 64 bits, so the product is formed in 128 and narrowed only after
    // the range check.
    __int128 u = __int128(whole) * kScale;
    if (u > kMax || u < kMin)
        overflow();
    return fromUnits(qint64(u));
}

// Gathers the digits without the point and counts the decimals, so the amount is worked out in
// integers only. nullopt means malformed text, while OverflowError means well-formed text that is
// out of range. Places beyond the fourth decimal are rounded half to even.
std::optional<Currency> Currency::parse(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    QString digits;  // all significant digits, integer and decimal part
    qsizetype decimals = 0;
    bool seenPoint = false;
    bool anyDigit = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            anyDigit = true;
            digits.append(c);
            if (seenPoint)
                ++decimals;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    qint64 exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == u'-' || text[i] == u'+')) {
            expNegative = text[i] == u'-';
            ++i;
        }
        bool expDigit = false;
        for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
            expDigit = true;
            exponent = exponent * 10 + (text[i].unicode() - u'0');
            // Capped so that a long run of exponent digits cannot overflow the counter.
            if (exponent > 1000)
                exponent = 1000;
        }
        if (!expDigit)
            return std::nullopt;
        if (expNegative)
            exponent = -exponent;
    }
    while (i < n && text[i] == u' ')
        ++i;
    if (i != n)
        return std::nullopt;

    // value = digits * 10^(exponent - decimals); units = value * 10^4
    const qint64 shift = exponent - decimals + 4;
    // Strip leading zeros so the length check below means magnitude.
    qsizetype first = 0;
    // One digit is left standing, so "000" becomes "0" and not an empty string.
    while (first < digits.size() - 1 && digits[first] == u'0')
        ++first;
    digits = digits.mid(first);
    // "1.5" has digits 15 and one decimal, so shift is 3 and units become 15000. "0.00015" is down
    // to digits 15 with shift -1, so 1 is kept and 5 dropped.
    __int128 units = 0;
    if (shift >= 0) {
        // The sum is the length of the result. A qint64 has at most 19 digits, so more than 20 is
        // refused before the 128-bit product can overflow. Zero is exempt: "0e30" is still zero.
        if (digits != QStringLiteral("0") && digits.size() + shift > 20)
            overflow();
        for (QChar c : digits) {
            units = units * 10 + (c.unicode() - u'0');
        }
        for (qint64 k = 0; k < shift && units != 0; ++k)
            units *= 10;
    } else {
        // Drop -shift digits from the right, rounding half to even.
        const qsizetype drop = qsizetype(-shift);
        const qsizetype keep = digits.size() - drop;
        QString kept = keep > 0 ? digits.left(keep) : QString();
        // With more places to drop than digits, zeros go in front so that dropped[0] is the first
        // place after the cut: "7" with drop 3 gives "007", which is below half.
        QString dropped = keep > 0 ? digits.mid(keep) : QString(drop - digits.size(), u'0') + digits;
        if (kept.size() > 20)
            overflow();
        for (QChar c : kept)
            units = units * 10 + (c.unicode() - u'0');
        // Compare the dropped part with one half.
        int cmp = 0;
        if (!dropped.isEmpty()) {
            if (dropped[0] > u'5') {
                cmp = 1;
            } else if (dropped[0] < u'5') {
                cmp = -1;
            } else {
                cmp = 0;
                for (qsizetype k = 1; k < dropped.size(); ++k) {
                    if (dropped[k] != u'0') {
                        cmp = 1;
                        break;
                    }
                }
            }
        } else {
            cmp = -1;
        }
        // An exact half goes to the even neighbour: 0.00015 and 0.00025 both become 2 units.
        if (cmp > 0 || (cmp == 0 && (units % 2) != 0))
            units += 1;
    }
    // The sign is applied before the range check because the negative side reaches one unit
    // further: -922337203685477.5808 fits, its positive counterpart does not.
    if (negative)
        units = -units;
    if (units > kMax || units < kMin)
        overflow();
    return fromUnits(qint64(units));
}

Currency Currency::fromDouble(double value)
{
    if (!std::isfinite(value))
        overflow();
    // Fifteen significant digits: what the databases keep of a floating value.
    const QString text = QString::number(value, 'g', 15);
    // Going through text drops binary noise: 0.1 + 0.2 prints as "0.3" and gives 3000 units.
    auto parsed = parse(text);
    if (!parsed)
        overflow();
    return *parsed;
}

Currency Currency::fromVariant(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return fromWhole(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = value.toULongLong();
        // A larger value would turn negative in the cast to qint64.
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            overflow();
        return fromWhole(qint64(u));
    }
    case QMetaType::Bool:
        return fromWhole(value.toBool() ? -1 : 0);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        auto parsed = parse(value.toString());
        if (!parsed)
            throw DbError("Type mismatch: not a currency value");
        return *parsed;
    }
    default:
        if (value.canConvert<double>())
            return fromDouble(value.toDouble());
        throw DbError("Type mismatch: not a currency value");
    }
}

QString Currency::toString() const
{
    const bool negative = units_ < 0;
    // Negating as unsigned also covers the smallest qint64, whose magnitude has no signed form.
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(units_) : static_cast<unsigned long long>(units_);
    const unsigned long long whole = magnitude / kScale;
    unsigned long long frac = magnitude % kScale;
    QString text = negative ? QStringLiteral("-") : QString();
    text += QString::number(whole);
    if (frac != 0) {
        // The padding keeps the place value: 500 units give frac 500, then "0500", then ".05".
        QString f = QString::number(frac).rightJustified(4, u'0');
        while (f.endsWith(u'0'))
            f.chop(1);
        text += u'.';
        text += f;
    }
    return text;
}

}  // namespace morvane::db
