#pragma once
// Whole transfers on real shop and price-list files of a version tag: the files,
// list rows by column name, and the state of a file as text for comparisons.

#include "app/transfer.h"
#include "price_list_rows.h"
#include "run_fixture.h"
#include "shop_layouts.h"
#include "test_text.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>

namespace morvane::test {

// Every table of a file with its rows, sorted, one text per row; read on one
// connection of its own.
inline QStringList dumpFile(const QString& path, const QStringList& skip = {})
{
    QStringList out;
    const QString name = QStringLiteral("dump-") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery tables(db);
        tables.exec(QStringLiteral("Select name From sqlite_master Where type = 'table' And name Not Like 'sqlite%' "
                                   "Order By name"));
        QStringList names;
        while (tables.next())
            names << tables.value(0).toString();
        tables.finish();
        for (const QString& table : names) {
            if (skip.contains(table))
                continue;
            QSqlQuery q(db);
            q.exec(QStringLiteral("Select * From \"%1\"").arg(table));
            QStringList rows;
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < q.record().count(); ++i)
                    values << (q.value(i).isNull() ? QStringLiteral("<Null>") : q.value(i).toString());
                rows << values.join(u'|');
            }
            rows.sort();
            out << table + u':';
            out += rows;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

// A shop file of a tag and a price-list file, and the window state over them.
class WholeTransfer {
public:
    explicit WholeTransfer(const QString& tag, const QList<int>& chunks = {1, 2}, bool optAccess = true)
    {
        shop = dir.file(QStringLiteral("Zentavo.accdb"));
        priceList = dir.file(QStringLiteral("PriceList_VADUDA.mdb"));
        layouts::createShop(shop, tag, 7);
        layouts::createPriceList(priceList, chunks);
        ui.inputs.priceListPath = priceList;
        setShopInputs(ui.inputs, shop, optAccess);
        s.ui = &ui;
        s.strBrandName = QStringLiteral("VADUDA");
        s.intUpdateNames = 1;
    }
    WholeTransfer(const WholeTransfer&) = delete;
    WholeTransfer& operator=(const WholeTransfer&) = delete;

    QList<Message> click()
    {
        ui.messages.clear();
        ClickUpDate(s);
        EXPECT_FALSE(ui.busy);
        EXPECT_TRUE(ui.updateEnabled);
        EXPECT_FALSE((s.cnPriceList && s.cnPriceList->isOpen()) || (s.cnADO2 && s.cnADO2->isOpen()));
        return ui.messages;
    }
    QStringList gridRow(int row) const { return gridLine(ui, row); }

    TempDir dir;
    QString shop, priceList;
    TestUi ui;
    RunState s;
};

}  // namespace morvane::test
