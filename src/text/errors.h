#pragma once
// Errors that the helpers raise to their callers. Every layer derives its own
// errors from morvane::Error so the transfer's one handler can catch them all.

#include <QString>
#include <stdexcept>
#include <string>

namespace morvane {

struct Error : std::runtime_error {
    explicit Error(const std::string& message) : std::runtime_error(message) {}
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}

    QString message() const { return QString::fromUtf8(what()); }
};

// A Null value reached a routine that needs a text.
struct InvalidUseOfNull : Error {
    InvalidUseOfNull() : Error(std::string("Invalid use of Null")) {}
    using Error::Error;
};

// A number does not fit the result's range.
struct OverflowError : Error {
    OverflowError() : Error(std::string("Overflow")) {}
    using Error::Error;
};

}  // namespace morvane
