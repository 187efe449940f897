#pragma once
// Small pieces shared by the identity routines.

#include "app/state/run_state.h"
#include "text/errors.h"

#include <QString>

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

// Runs strSQL on the shop connection after setting it.
inline void run(RunState& s, const QString& sql)
{
    s.strSQL = sql;
    s.shop().execute(s.strSQL);
}

}  // namespace morvane::identity_detail
