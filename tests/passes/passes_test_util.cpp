/*
 * Sets up what a pass test runs on: a shop file and a price-list file in a temporary directory,
 * and a run state naming the brand. The constructor only creates files and fills settings, so a
 * test can insert rows before open() connects to both; close() shuts whichever connections exist.
 */
#include "passes_test_util.h"

#include "core/connections.h"

namespace morvane::test {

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
        // In server mode the shop file's path is passed as the database name.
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
    // The inputs are taken over here, so changes to ui.inputs count only when made before open().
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
