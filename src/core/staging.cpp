/*
 * Prepares the PriceList staging table in the shop database, either by building it anew for the
 * engine in use or by clearing one brand's rows. The two Create functions differ only in the
 * column types they pass to recreate, which runs the statements one after another through strSQL.
 */
#include "core/staging.h"

namespace morvane {

namespace {

void run(RunState& s, const QString& sql)
{
    s.strSQL = sql;
    s.shop().execute(s.strSQL);
}

void recreate(RunState& s, const QString& createTable)
{
    run(s, QStringLiteral("DROP TABLE PriceList"));
    run(s, createTable);
    // Dropping the table took its indexes with it, so they are made again each time.
    run(s, QStringLiteral("CREATE INDEX PriceList_BrandID ON PriceList (BrandID) "));
    run(s, QStringLiteral("CREATE INDEX PriceList_PartNO ON PriceList (PartNO) "));
    run(s, QStringLiteral("CREATE INDEX PriceList_Kind ON PriceList (Kind) "));
}

}  // namespace

void CreatePriceListAccess(RunState& s)
{
    // Has the same columns, order and text lengths as the SQL Server statement in
    // CreatePriceListSql; a change to one belongs in both.
    recreate(s, QStringLiteral(
        "Create Table PriceList (BrandID Long, PartNO Text(40), Kind Text(1), AltNO_1 Text(40), "
        "AKind_1 Text(1), AltNO_2 Text(40), AKind_2 Text(1), AltNO_3 Text(40), AKind_3 Text(1), "
        "AltNO_4 Text(40), AKind_4 Text(1), AltNO_5 Text(40), AKind_5 Text(1), EName Text(40), "
        "TName Text(60), Model_1 Text(30), Model_2 Text(30), Model_3 Text(30), Model_4 Text(30), "
        "Model_5 Text(30), Model_6 Text(30), Model_7 Text(30), Model_8 Text(30), Model_9 Text(30), "
        "Model_10 Text(30), Model_11 Text(30), Model_12 Text(30), Description Text(60), "
        "Import Text(20), Price Currency, DisPrice Text(30), Sale Currency, DisSale Text(30))"));
}

void CreatePriceListSql(RunState& s)
{
    recreate(s, QStringLiteral(
        "Create Table PriceList (BrandID int, PartNO nvarchar(40), Kind nvarchar(1), "
        "AltNO_1 nvarchar(40), AKind_1 nvarchar(1), AltNO_2 nvarchar(40), AKind_2 nvarchar(1), "
        "AltNO_3 nvarchar(40), AKind_3 nvarchar(1), AltNO_4 nvarchar(40), AKind_4 nvarchar(1), "
        "AltNO_5 nvarchar(40), AKind_5 nvarchar(1), EName nvarchar(40), TName nvarchar(60), "
        "Model_1 nvarchar(30), Model_2 nvarchar(30), Model_3 nvarchar(30), Model_4 nvarchar(30), "
        "Model_5 nvarchar(30), Model_6 nvarchar(30), Model_7 nvarchar(30), Model_8 nvarchar(30), "
        "Model_9 nvarchar(30), Model_10 nvarchar(30), Model_11 nvarchar(30), Model_12 nvarchar(30), "
        "Description nvarchar(60), Import nvarchar(20), Price money, DisPrice nvarchar(30), "
        "Sale money, DisSale nvarchar(30))"));
}

// In SQLite a unary plus leaves the value as it is but keeps the term from using an index on that
// column. "BrandID" therefore becomes "+BrandID" on the embedded engine and stays "BrandID"
// elsewhere, or when there is no shop connection object.
QString StagingFilterColumn(const RunState& s, const char* column)
{
    const QString name = QString::fromLatin1(column);
    return s.cnADO2 && s.cnADO2->engine() == db::Engine::EmbeddedSqlite ? QLatin1Char('+') + name : name;
}

void DeleteStagedRows(RunState& s)
{
    // The BrandID is an integer, so it can be joined to the statement without quoting. Rows staged
    // for other brands stay.
    run(s, QStringLiteral("Delete From PriceList Where BrandID = ") + QString::number(s.lngBrandID));
}

}  // namespace morvane
