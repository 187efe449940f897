#include "db/sql_text.h"

namespace morvane::db {

QString sqlQuote(const QString& value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += u'\'';
    for (QChar c : value) {
        if (c == u'\'')
            out += u'\'';
        out += c;
    }
    out += u'\'';
    return out;
}

QString odbcValue(const QString& value)
{
    // Blanks at either end are braced too: unbraced, a driver may drop them.
    const bool blankAtEnd = !value.isEmpty() && (value.front() == u' ' || value.back() == u' ');
    if (!blankAtEnd && !value.contains(u';') && !value.contains(u'{') && !value.contains(u'}'))
        return value;
    QString out = QStringLiteral("{");
    for (QChar c : value) {
        if (c == u'}')
            out += u'}';
        out += c;
    }
    out += u'}';
    return out;
}

}  // namespace morvane::db
