#pragma once
// Thai Buddhist-era date texts ("1/4/2568") and date keys (25680401).

#include <QDate>
#include <QString>

namespace morvane {

// Day "/" month "/" Buddhist-era year (Gregorian + 543), no leading zeros.
// "" for an invalid date.
QString FormatThaiDate(const QDate& date);

// The parts of a Thai date text; 0 for a part that is missing or not a number.
// Throw OverflowError for a part outside the 16-bit range.
qint16 GetDayFromText(const QString& text);
qint16 GetMonthFromText(const QString& text);
qint16 GetYearFromText(const QString& text);

// The year, the two-digit month and the two-digit day joined and read as a
// number: "1/4/2568" gives 25680401. Throws OverflowError when a part is
// negative or the joined digits leave the 32-bit range.
qint32 MakeDateKey(const QString& text);

// Where today's date comes from.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
};

// The machine's local date.
class SystemClock final : public Clock {
public:
    QDate today() const override;
};

// Always the same date; for tests and repeatable runs.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDate date) : date_(date) {}
    QDate today() const override { return date_; }
    void set(QDate date) { date_ = date; }

private:
    QDate date_;
};

const Clock& systemClock();

// Today's date key: MakeDateKey(FormatThaiDate(today)).
qint32 BuddhistDateKey(const Clock& clock = systemClock());

}  // namespace morvane
