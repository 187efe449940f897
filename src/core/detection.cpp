/*
 * Answers the questions a transfer asks before and between its writes, by short read-only queries.
 * CheckVersion fills strVer, the brand lookup picks its table by it and stores the result in
 * lngBrandID, and 0 there tells the caller to stop. Each recordset is closed again once its answer
 * is taken, because rsFind and rsData are shared through RunState.
 */
#include "core/detection.h"

#include "db/sql_text.h"
#include "text/mdu_value.h"

namespace morvane {

namespace {

// Runs a BrandID query on the shop database; takes the first row's BrandID.
bool lookUpBrandID(RunState& s, const QString& brandColumnTest, qint32& id)
{
    s.strSQL = brandColumnTest;
    s.rsFind.openReadOnly(s.strSQL, s.shop());
    const bool found = !s.rsFind.eof();
    // Without a row id keeps its old value, so callers have to go by the returned flag.
    if (found)
        id = s.rsFind[QStringLiteral("BrandID")].asWholeInt32();
    s.rsFind.close();
    return found;
}

QString brandQuery(const QString& name)
{
    return QStringLiteral("Select BrandID From Brand Where BrandName = ") + db::sqlQuote(name);
}

}  // namespace

qint16 CheckVersion(RunState& s)
{
    s.strSQL = QStringLiteral("Select Ver From System ");
    s.rsFind.openReadOnly(s.strSQL, s.shop());
    if (s.rsFind.eof()) {
        s.rsFind.close();
        return 0;
    }
    s.strVer = trimBlanks(s.rsFind[QStringLiteral("Ver")].asText());
    s.rsFind.close();
    return s.version() ? 1 : 0;
}

void FindBrandIDByVersion(RunState& s)
{
    if (s.brandCodeScheme())
        FindBrandIDP66P68(s);
    else
        FindBrandID(s);
}

void FindBrandID(RunState& s)
{
    // RunState outlives a transfer, so the BrandID of an earlier run is cleared before the search.
    s.lngBrandID = 0;
    qint32 id = 0;
    // The search stops at the first hit: when both "X" and "X_U" exist, "X" wins.
    if (lookUpBrandID(s, brandQuery(s.strBrandName), id) ||
        lookUpBrandID(s, brandQuery(s.strBrandName + QStringLiteral("_U")), id)) {
        s.lngBrandID = id;
        return;
    }
    if (trimBlanks(s.strBrandName) == u"UD_VOLVO" && lookUpBrandID(s, brandQuery(QStringLiteral("UD")), id))
        s.lngBrandID = id;
}

void FindBrandIDP66P68(RunState& s)
{
    s.lngBrandID = 0;
    qint32 id = 0;
    const QString sql =
        QStringLiteral("Select BrandID From Pta_BrandID Where BrandCar = ") + db::sqlQuote(s.strBrandName);
    // The brand's tables are named by its code; a BrandID without one has no tables.
    if (lookUpBrandID(s, sql, id) && !brandCodeFor(s.strVer, id).isEmpty())
        s.lngBrandID = id;
}

qint16 HasPriceListAllRows(RunState& s)
{
    // One row is enough for the answer, so nothing is counted.
    s.strSQL = QStringLiteral("Select PartNO From PriceListAll");
    s.rsData.openReadOnly(s.strSQL, s.priceList());
    const bool any = !s.rsData.eof();
    s.rsData.close();
    return any ? 1 : 0;
}

}  // namespace morvane
