#pragma once
// Small pieces shared by the identity routines.

#include "core/run_state.h"
#include "text/errors.h"

#include <QString>
#include <vector>

namespace morvane::identity_detail {

// Closes a recordset, ignoring a failure to do so.
inline void closeQuietly(db::Recordset& rs)
{
    try {
        rs.close();
    } catch (...) {
    }
}

inline QString num(qint32 n)
{
    return QString::number(n);
}

// The BrandCode of lngBrandID under strVer, the suffix of the brand-code tables.
// A brand without a code has no tables: that is an error, never a table named "Pta_".
inline QString requireBrandCode(const RunState& s)
{
    const QString code = s.brandCode();
    if (code.isEmpty())
        throw Error(QStringLiteral("BrandID %1 has no brand code under version %2").arg(num(s.lngBrandID), s.strVer));
    return code;
}

// Appends the column of every row left in rs to list and closes rs.
inline void appendColumn(db::Recordset& rs, const QString& column, std::vector<qint32>& list)
{
    while (!rs.eof()) {
        list.push_back(rs.field(column).asWholeInt32());
        rs.moveNext();
    }
    rs.close();
}

// The same, then adds the one spare slot the work lists carry; answers the number
// of used slots.
inline qint32 takeColumn(db::Recordset& rs, const QString& column, std::vector<qint32>& list)
{
    appendColumn(rs, column, list);
    const qint32 used = qint32(list.size());
    list.push_back(0);
    return used;
}

// Runs strSQL on the shop connection after setting it; answers the rows it changed.
inline qint64 run(RunState& s, const QString& sql, const QVariantList& values = {})
{
    s.strSQL = sql;
    return s.shop().execute(s.strSQL, values);
}

}  // namespace morvane::identity_detail
