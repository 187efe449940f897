/*
 * Turns the variant held by a field into text, whole numbers, doubles or Currency. The readers
 * check for Null first, since a typed null variant would otherwise convert quietly to 0 or an
 * empty text. asInt16() and asInt32() narrow the result of asInt64(), which rounds through
 * wholeOf(), while asWholeInt32() refuses a fraction instead of rounding it. Numeric text is read
 * through Currency::parse(), so it shares that function's syntax and range.
 */
#include "db/field.h"

#include "db/db_error.h"

#include <QDateTime>
#include <cmath>
#include <limits>

namespace morvane::db {

namespace {

[[noreturn]] void nullUse(const QString& name)
{
    throw InvalidUseOfNull(QStringLiteral("Invalid use of Null (field %1)").arg(name).toStdString());
}

// Bool counts as integral here, so callers reach the -1 for True in wholeOf().
bool isIntegral(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::Short: case QMetaType::SChar: case QMetaType::Char:
    case QMetaType::Long: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::UShort:
    case QMetaType::UChar: case QMetaType::ULong: case QMetaType::ULongLong: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Whole value of a field, rounded half to even; out-of-range doubles raise.
qint64 wholeOf(const QVariant& v, const QString& name)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    if (isIntegral(v)) {
        // Checked as unsigned first, because toLongLong() could not represent the upper half of
        // the range.
        if (v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::ULong) {
            if (v.toULongLong() > qulonglong(std::numeric_limits<qint64>::max()))
                throw OverflowError();
        }
        return v.toLongLong();
    }
    double d = 0;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        d = v.toDouble();
    } else if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        // Exact decimal text, as a driver returns numeric columns.
        auto c = Currency::parse(v.toString());
        // Text that Currency cannot read gets a second try as a double; "inf" and "nan" pass that
        // and are stopped by the finite check below.
        if (!c) {
            bool ok = false;
            d = v.toString().toDouble(&ok);
            if (!ok)
                throw DbError(QStringLiteral("Type mismatch (field %1)").arg(name).toStdString());
        } else {
            const qint64 u = c->units();
            qint64 whole = u / Currency::kScale;
            // Division truncates toward zero and the remainder takes the sign of the amount, hence
            // the two mirrored branches. 2.5 gives whole 2 and rest 5000 and stays 2; 3.5 becomes
            // 4; -3.5 gives -3 and -5000 and becomes -4.
            const qint64 rest = u % Currency::kScale;
            const qint64 half = Currency::kScale / 2;
            if (rest > half || (rest == half && (whole % 2) != 0))
                ++whole;
            else if (rest < -half || (rest == -half && (whole % 2) != 0))
                --whole;
            return whole;
        }
    } else {
        bool ok = false;
        d = v.toDouble(&ok);
        if (!ok)
            throw DbError(QStringLiteral("Type mismatch (field %1)").arg(name).toStdString());
    }
    if (!std::isfinite(d))
        throw OverflowError();
    const double r = std::nearbyint(d);  // ties to even in the default rounding mode
    // The literal is 2^63, one more than the largest qint64, so the upper test needs >=. -2^63
    // itself fits, so the lower test is a plain <.
    if (r >= 9.2233720368547758e18 || r < -9.2233720368547758e18)
        throw OverflowError();
    return qint64(r);
}

}  // namespace

QString Field::asText() const
{
    if (isNull())
        nullUse(name_);
    switch (value_.typeId()) {
    case QMetaType::Bool:
        // Written out here because QVariant's own text for a bool is lower case.
        return value_.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value_.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        return QString::fromUtf8(value_.toByteArray());
    default:
        return value_.toString();
    }
}

qint64 Field::asInt64() const
{
    if (isNull())
        nullUse(name_);
    return wholeOf(value_, name_);
}

qint32 Field::asInt32() const
{
    const qint64 v = asInt64();
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        throw OverflowError();
    return qint32(v);
}

qint32 Field::asWholeInt32() const
{
    if (isNull())
        nullUse(name_);
    // Builds the error only when it is thrown; asText() cannot raise for Null at that point, as
    // Null was refused above.
    const auto notWhole = [this] {
        return DbError(QStringLiteral("The value %1 of field %2 is not a whole number").arg(asText(), name_).toStdString());
    };
    qint64 v = 0;
    if (isIntegral(value_)) {
        v = wholeOf(value_, name_);
    } else if (value_.typeId() == QMetaType::Double || value_.typeId() == QMetaType::Float) {
        const double d = value_.toDouble();
        // trunc() returns infinity unchanged, so the comparison alone would let it through.
        if (!std::isfinite(d) || d != std::trunc(d))
            throw notWhole();
        // The range must be tested before the cast, as converting a double that does not fit is
        // undefined.
        if (d >= 9.2233720368547758e18 || d < -9.2233720368547758e18)
            throw OverflowError();
        v = qint64(d);
    } else {
        const auto c = Currency::parse(value_.toString());
        // A remainder means a fraction: "4.0" is 40000 units and passes as 4, "4.5" leaves 5000
        // and is refused.
        if (!c || c->units() % Currency::kScale != 0)
            throw notWhole();
        v = c->units() / Currency::kScale;
    }
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        throw OverflowError();
    return qint32(v);
}

qint16 Field::asInt16() const
{
    const qint64 v = asInt64();
    if (v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
        throw OverflowError();
    return qint16(v);
}

double Field::asDouble() const
{
    if (isNull())
        nullUse(name_);
    bool ok = false;
    const double d = value_.toDouble(&ok);
    if (!ok)
        throw DbError(QStringLiteral("Type mismatch (field %1)").arg(name_).toStdString());
    return d;
}

Currency Field::asCurrency() const
{
    if (isNull())
        nullUse(name_);
    // The error for an unsuitable type comes from Currency and does not carry the field name.
    return Currency::fromVariant(value_);
}

}  // namespace morvane::db
