#pragma once
// Money as the shop databases keep it: a signed 64-bit count of ten-thousandths.

#include <QString>
#include <QStringView>
#include <QVariant>
#include <compare>
#include <optional>

namespace morvane::db {

class Currency {
public:
    static constexpr qint64 kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromUnits(qint64 units) { Currency c; c.units_ = units; return c; }
    // Whole currency units (e.g. fromWhole(5) is 5.0000); throws OverflowError out of range.
    static Currency fromWhole(qint64 whole);
    // Exact decimal text: optional blanks and sign, digits, optionally "." and up to
    // four decimals (further decimals must be zeros), an optional exponent as the
    // drivers write doubles; nullopt for anything else. Throws OverflowError out of range.
    static std::optional<Currency> parse(QStringView text);
    // Rounds to four decimals (half away from zero); throws OverflowError out of range.
    static Currency fromDouble(double value);
    // A driver value: text, integer or floating point; throws DbError for other kinds.
    static Currency fromVariant(const QVariant& value);

    constexpr qint64 units() const { return units_; }
    double toDouble() const { return double(units_) / double(kScale); }
    // Plain decimal text with "." and no grouping, whatever the locale:
    // "123.45", "-5", "0.0001", "922337203685477.5807".
    QString toString() const;
    bool isZero() const { return units_ == 0; }

    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    qint64 units_ = 0;
};

}  // namespace morvane::db
