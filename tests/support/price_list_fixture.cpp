/*
 * Builds small database files for the price-list preparation tools. Most functions here just
 * compose a table description as text; createPrepareFile and createToolShop hand such texts to
 * createTables and then fill the count lists or look-up tables. createPrepareFile starts from
 * layouts::createPriceList and adds the raw and older tables at the same path.
 */
#include "price_list_fixture.h"

#include "shop_fixture.h"
#include "shop_layouts.h"

#include <QStringList>

namespace morvane::test::prices {

namespace {

// Gives 32 columns, or 34 when PartNew and FPartNO follow PartNO. As in listRowTable, AKind_k
// stands before AltNO_k, but that table calls its fourth column FPartNew.
QString columnsOf(bool withPartNew)
{
    const QString text = QStringLiteral(" Text(255)");
    QStringList c = {QStringLiteral("Kind") + text, QStringLiteral("PartNO") + text};
    if (withPartNew)
        c << QStringLiteral("PartNew") + text << QStringLiteral("FPartNO") + text;
    for (int k = 1; k <= 5; ++k)
        c << QStringLiteral("AKind_%1").arg(k) + text << QStringLiteral("AltNO_%1").arg(k) + text;
    c << QStringLiteral("EName") + text << QStringLiteral("TName") + text;
    for (int k = 1; k <= 12; ++k)
        c << QStringLiteral("Model_%1").arg(k) + text;
    c << QStringLiteral("Description") + text << QStringLiteral("Import") + text << QStringLiteral("Price Currency")
      << QStringLiteral("DisPrice") + text << QStringLiteral("Sale Currency") << QStringLiteral("DisSale") + text;
    return c.join(QStringLiteral(", "));
}

}  // namespace

QString priceNewTable(int n)
{
    return QStringLiteral("PriceNew_%1(ID Integer Primary Key, %2)").arg(n).arg(columnsOf(true));
}

QString priceLastTable(int n)
{
    return QStringLiteral("PriceLast_%1(%2)").arg(n).arg(columnsOf(false));
}

QString countTable(const QString& prefix)
{
    return prefix + QStringLiteral("_Count(Count Integer)");
}

QString priceNewOTable()
{
    return QStringLiteral("PriceNew_O(PartNO Text(255), EName Text(255))");
}

QString shopPartsTable(qint32 brandId)
{
    return QStringLiteral("Pta%1(PartID Long, PartNO Text(50), FPartNO Text(50), Kind Text(5), TName Text(100))")
        .arg(brandId);
}

void createPrepareFile(const QString& path, const QList<int>& chunks, const QList<int>& raw, const QList<int>& last)
{
    // This already makes PriceList_Count, PriceListAll and the chunk tables, so the list below
    // leaves them out.
    layouts::createPriceList(path, chunks);
    QStringList d = {layouts::listRowTable(QStringLiteral("PriceList")).description(),
                     layouts::listRowTable(QStringLiteral("PriceList_New")).description(), priceNewOTable(),
                     countTable(QStringLiteral("PriceNew")), countTable(QStringLiteral("PriceLast"))};
    QList<int> made;
    // A repeated number names one table but keeps its count rows: raw {1, 1, 2} makes PriceNew_1
    // and PriceNew_2, and PriceNew_Count gets 1, 1, 2.
    for (int n : raw) {
        if (!made.contains(n))
            d << priceNewTable(n);
        made << n;
    }
    // Without this, PriceLast_1 would be skipped whenever PriceNew_1 was made.
    made.clear();
    for (int n : last) {
        if (!made.contains(n))
            d << priceLastTable(n);
        made << n;
    }
    createTables(path, d);
    Rows rawRows, lastRows;
    for (int n : raw)
        rawRows << Row{n};
    for (int n : last)
        lastRows << Row{n};
    insertRows(path, QStringLiteral("PriceNew_Count"), rawRows);
    insertRows(path, QStringLiteral("PriceLast_Count"), lastRows);
}

void insertNamed(const QString& path, const QString& table, const QList<QVariantMap>& rows)
{
    // One statement per row, since rows may name different columns. QVariantMap sorts its keys, so
    // keys() and values() run in the same order and each mark meets its own value.
    for (const QVariantMap& row : rows) {
        QStringList marks;
        for (int i = 0; i < row.size(); ++i)
            marks << QStringLiteral("?");
        execSql(path,
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, row.keys().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                row.values());
    }
}

void createToolShop(const QString& path, const QString& version, qint32 brandId)
{
    createTables(path, {shop::systemTable(), shop::brandTable(), shopPartsTable(brandId)});
    insertRows(path, QStringLiteral("System"), {{version}});
    insertRows(path, QStringLiteral("Brand"), {{brandId, QStringLiteral("VADUDA")}});
}

}  // namespace morvane::test::prices
