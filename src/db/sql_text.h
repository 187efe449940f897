#pragma once
// The one way outside text enters a statement written as text.

#include <QString>

namespace morvane::db {

// A quoted text literal: the value between apostrophes, each embedded apostrophe doubled.
QString sqlQuote(const QString& value);

// A value for an ODBC connection string: wrapped in braces (with "}" doubled) when it
// holds ";", "{" or "}", so that it cannot add keys to the string, or when it begins or
// ends with a blank, so that the blanks reach the driver; otherwise as it is.
QString odbcValue(const QString& value);

}  // namespace morvane::db
