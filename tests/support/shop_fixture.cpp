/*
 * Composes table descriptions of the form "Name(column type, ...)" as plain text; no database is
 * touched here. The single-table functions put a brand number or a brand code into the table name,
 * and the two group functions at the end collect them for one brand. shop_layouts.cpp takes
 * several of these texts apart again at the brackets and commas, so the form matters as well as
 * the column order.
 */
#include "shop_fixture.h"

namespace morvane::test::shop {

namespace {

QString n(qint32 v)
{
    return QString::number(v);
}

}  // namespace

QString lastIdTable()
{
    return QStringLiteral("LastID(NameID Text(50), LastID Long)");
}

QString systemTable()
{
    return QStringLiteral("System(Ver Text(50))");
}

QString brandTable()
{
    return QStringLiteral("Brand(BrandID Long, BrandName Text(50))");
}

QString ptaBrandIdTable()
{
    return QStringLiteral("Pta_BrandID(BrandID Long, BrandCar Text(50))");
}

QString ptaTable(qint32 brandId)
{
    return QStringLiteral("Pta%1(PartID Long, PartNO Text(50))").arg(n(brandId));
}

QString altTable(qint32 brandId)
{
    return QStringLiteral("Alt%1(AltID Long)").arg(n(brandId));
}

QString altGTable(qint32 brandId)
{
    return QStringLiteral("AltG%1(ID Long, PartID Long, AltID Long)").arg(n(brandId));
}

QString facDTable(qint32 brandId)
{
    return QStringLiteral("FacD%1(ID Long, PartID Long, FacID Long)").arg(n(brandId));
}

QString facTable()
{
    return QStringLiteral("Fac(FacID Long)");
}

QString altGXTable()
{
    return QStringLiteral("AltGX(PartID Long)");
}

QString ptaCodeTable(const QString& code)
{
    return QStringLiteral("Pta_%1(PartID Long)").arg(code);
}

// Has no ID column, unlike AltG<B>: a row written by position begins with PartID.
QString ptaAltGTable(const QString& code)
{
    return QStringLiteral("Pta_AltG_%1(PartID Long, AltID Long)").arg(code);
}

QString ptaAltGXTable()
{
    return QStringLiteral("Pta_AltGX(PartID Long)");
}

QString ptaModelIdTable()
{
    return QStringLiteral(
        "Pta_ModelID(ID Long, BrandID Long, ModelID Long, FBModel Text(255), BModel Text(255), Model Text(255), Flag Long)");
}

QString ptaBrandCarTable()
{
    return QStringLiteral("Pta_BrandCar(PartID Long, BrandID Long, ModelID Long, BrandCar Text(50), Model Text(255))");
}

QString ptaModelTable()
{
    return QStringLiteral("Pta_Model(PartID Long, NoModel Long)");
}

// The brand look-up and System are not part of the group; a file that needs them has to add
// brandTable() and systemTable() itself.
QStringList brandIdGroupTables(qint32 brandId)
{
    return {lastIdTable(), ptaTable(brandId), altTable(brandId), altGTable(brandId),
            facDTable(brandId), facTable(), altGXTable()};
}

// The code goes into the names unchanged, so it must arrive with its leading zeros: "07" gives
// Pta_07, "7" would give Pta_7.
QStringList brandCodeGroupTables(const QString& code)
{
    return {lastIdTable(), ptaCodeTable(code), ptaAltGTable(code), ptaAltGXTable(),
            ptaModelIdTable(), ptaBrandCarTable(), ptaModelTable()};
}

}  // namespace morvane::test::shop
