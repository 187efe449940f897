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
    if (!value.contains(u';') && !value.contains(u'{') && !value.contains(u'}'))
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
