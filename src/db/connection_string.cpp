/*
 * Splits ODBC connection strings into ordered key/value pairs and asks the driver manager which
 * drivers are registered. parse() makes one pass from left to right and fills pairs_, which
 * value() and valueOr() then search in order, ignoring letter case. The driver functions share no
 * state with the class: isOdbcDriverInstalled() reads the list anew through installedOdbcDrivers()
 * on each call.
 */
#include "db/connection_string.h"

#include "db/db_error.h"

#include <odbcinst.h>

namespace morvane::db {

namespace {

QString trimBlanksOnly(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
}

}  // namespace

ConnectionString ConnectionString::parse(const QString& text)
{
    ConnectionString cs;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        // key up to '='
        qsizetype eq = text.indexOf(u'=', i);
        qsizetype semi = text.indexOf(u';', i);
        // Both searches start at i, so a ';' before the '=' marks a piece without a key. In
        // "abc;k=v" semi is 3 and eq is 5, so i moves to 4 and the next round reads "k".
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // A piece without '=': skip it.
            if (semi < 0)
                break;
            i = semi + 1;
            continue;
        }
        const QString key = trimBlanksOnly(text.mid(i, eq - i));
        i = eq + 1;
        QString value;
        // Blanks before a brace are allowed.
        qsizetype j = i;
        while (j < n && text[j] == u' ')
            ++j;
        if (j < n && text[j] == u'{') {
            j++;
            bool closed = false;
            while (j < n) {
                if (text[j] == u'}') {
                    // A doubled "}}" stands for one "}" and does not end the value: "{a}}b}" gives
                    // "a}b".
                    if (j + 1 < n && text[j + 1] == u'}') {
                        value += u'}';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                value += text[j];
                ++j;
            }
            if (!closed)
                throw DbError("Connection string: unterminated brace");
            // Skip up to the next ';'
            while (j < n && text[j] != u';')
                ++j;
            i = j < n ? j + 1 : n;
        } else {
            // An unbraced value keeps its blanks: "k= v;" gives " v".
            const qsizetype end = semi < 0 ? n : semi;
            value = text.mid(i, end - i);
            i = semi < 0 ? n : semi + 1;
        }
        // An empty key is dropped only after its value was consumed, so i already stands on the
        // next piece.
        if (key.isEmpty())
            continue;
        bool seen = false;
        for (const auto& p : cs.pairs_) {
            if (p.first.compare(key, Qt::CaseInsensitive) == 0) {
                seen = true;
                break;
            }
        }
        if (!seen)
            cs.pairs_.append({key, value});
    }
    return cs;
}

std::optional<QString> ConnectionString::value(const QString& key) const
{
    for (const auto& p : pairs_) {
        if (p.first.compare(key, Qt::CaseInsensitive) == 0)
            return p.second;
    }
    return std::nullopt;
}

QString ConnectionString::valueOr(const QString& key, const QString& fallback) const
{
    auto v = value(key);
    return v ? *v : fallback;
}

QStringList installedOdbcDrivers()
{
    QStringList drivers;
    QByteArray buffer(64 * 1024, '\0');
    WORD used = 0;
    // The size passed is 65535, the largest a WORD holds; 65536 would wrap to 0.
    if (!SQLGetInstalledDrivers(buffer.data(), WORD(buffer.size() - 1), &used))
        return drivers;
    const char* p = buffer.constData();
    const char* end = p + qMin<qsizetype>(used, buffer.size());
    // Each name ends with a zero byte and an empty name ends the list, so a zero at p stops the
    // walk.
    while (p < end && *p) {
        const QString name = QString::fromUtf8(p);
        drivers.append(name);
        p += qstrlen(p) + 1;
    }
    return drivers;
}

bool isOdbcDriverInstalled(const QString& name)
{
    QString n = name;
    if (n.startsWith(u'{') && n.endsWith(u'}'))
        n = n.mid(1, n.size() - 2);
    for (const QString& d : installedOdbcDrivers()) {
        if (d.compare(n, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isAccessDriverName(const QString& name)
{
    return name.compare(u"Microsoft Access Driver (*.mdb)", Qt::CaseInsensitive) == 0 ||
           name.compare(u"Microsoft Access Driver (*.mdb, *.accdb)", Qt::CaseInsensitive) == 0;
}

}  // namespace morvane::db
