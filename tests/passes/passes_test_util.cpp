#include "passes_test_util.h"

#include "core/connections.h"

namespace morvane::test {

Row listRow(const QVariantMap& values)
{
    Row row;
    for (const QString& c : layouts::listRowColumns()) {
        if (values.contains(c))
            row << values.value(c);
        else if (c == u"Price" || c == u"Sale")
            row << 0;
        else
            row << QStringLiteral("");  // empty, not Null
    }
    for (auto it = values.begin(); it != values.end(); ++it)
        EXPECT_TRUE(layouts::listRowColumns().contains(it.key())) << it.key().toStdString();
    return row;
}

void insertListRows(const QString& path, const QString& table, const QList<QVariantMap>& rows)
{
    Rows all;
    for (const QVariantMap& r : rows)
        all << listRow(r);
    insertRows(path, table, all);
}

void insertNamed(const QString& path, const QString& table, const QString& columns, const Rows& rows)
{
    const int n = int(columns.count(u',')) + 1;
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    for (const Row& r : rows)
        execSql(path, QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(table, columns, marks.join(u',')), r);
}

PassDb::PassDb(const QString& tag_, const QList<int>& chunks, bool optAccess, qint32 brandId) : tag(tag_)
{
    shop = dir_.file(QStringLiteral("Zentavo.accdb"));
    priceList = dir_.file(QStringLiteral("PriceList_VADUDA.mdb"));
    layouts::createShop(shop, tag, brandId);
    layouts::createPriceList(priceList, chunks);
    ui.inputs.optAccess = optAccess;
    ui.inputs.priceListPath = priceList;
    if (optAccess) {
        ui.inputs.shopFilePath = shop;
    } else {
        ui.inputs.server = QStringLiteral("localhost");
        ui.inputs.login = QStringLiteral("sa");
        ui.inputs.database = shop;
    }
    s.ui = &ui;
    s.strBrandName = QStringLiteral("VADUDA");
    s.strVer = tag;
    s.lngBrandID = brandId;
    s.intUpdateNames = 1;
}

void PassDb::open()
{
    s.inputs = ui.inputs;
    OpenPriceListConnection(s);
    OpenShopConnection(s);
}

void PassDb::close()
{
    if (s.cnPriceList)
        s.cnPriceList->close();
    if (s.cnADO2)
        s.cnADO2->close();
}

}  // namespace morvane::test
