#pragma once
// A value read from a row. Reading a Null as text or as a number is an error,
// and narrowing conversions raise on overflow, as the shop code expects.

#include "db/currency.h"

#include <QString>
#include <QVariant>

namespace morvane::db {

class Field {
public:
    Field() = default;
    Field(QString name, QVariant value) : name_(std::move(name)), value_(std::move(value)) {}

    const QString& name() const { return name_; }
    const QVariant& value() const { return value_; }
    bool isNull() const { return value_.isNull(); }

    // Text of the value; numbers are written as plain decimals. Null raises InvalidUseOfNull.
    QString asText() const;
    // Whole numbers; a text or floating value is rounded half to even as the
    // original conversions did. Null raises InvalidUseOfNull, out of range OverflowError.
    qint16 asInt16() const;
    qint32 asInt32() const;
    qint64 asInt64() const;
    // An ID: a whole number only. A value with a fraction (4.5) is an error, not
    // rounded; a text must read as a whole number. Null raises InvalidUseOfNull,
    // out of range OverflowError.
    qint32 asWholeInt32() const;
    double asDouble() const;
    Currency asCurrency() const;

private:
    QString name_;
    QVariant value_;
};

}  // namespace morvane::db
