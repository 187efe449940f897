#include "db/sql_text.h"

namespace morvane::db {

namespace {

// The value between open and close, each close inside it doubled.
QString enclose(const QString& value, QChar open, QChar close)
{
    QString out;
    out.reserve(value.size() + 2);
    out += open;
    for (QChar c : value) {
        if (c == close)
            out += close;
        out += c;
    }
    out += close;
    return out;
}

}  // namespace

QString sqlQuote(const QString& value)
{
    return enclose(value, u'\'', u'\'');
}

QString odbcValue(const QString& value)
{
    // Blanks at either end are braced too: unbraced, a driver may drop them.
    const bool blankAtEnd = !value.isEmpty() && (value.front() == u' ' || value.back() == u' ');
    if (!blankAtEnd && !value.contains(u';') && !value.contains(u'{') && !value.contains(u'}'))
        return value;
    return enclose(value, u'{', u'}');
}

}  // namespace morvane::db
