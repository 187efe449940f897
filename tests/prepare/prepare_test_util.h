#pragma once
// A price-list file opened as a tool finds it, and a window that records what the
// tools show.

#include "core/run_state.h"
#include "core/ui_port.h"
#include "db/connection.h"
#include "prepare/prepare.h"
#include "price_list_fixture.h"
#include "test_support.h"
#include "test_text.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace morvane::test {

// Records every text put into the two progress boxes.
class RecordingUi : public QuietUi {
public:
    void setProgressText(const QString& text) override { progress << text; }
    void setItemText(const QString& text) override { items << text; }
    void letEventsThrough() override { ++eventsLetThrough; }

    QStringList progress;
    QStringList items;
    int eventsLetThrough = 0;
};

// A list row of PriceList_New without Nulls.
inline QVariantMap listRow(const char* kind, const char* partNo, const char* folded, double price,
                           const char* eName = "")
{
    QVariantMap r;
    for (const QString& c : {QStringLiteral("PartNew"), QStringLiteral("TName"), QStringLiteral("Description"),
                             QStringLiteral("Import"), QStringLiteral("DisPrice"), QStringLiteral("DisSale")})
        r[c] = QStringLiteral("");
    for (int k = 1; k <= 5; ++k)
        r[QStringLiteral("AKind_%1").arg(k)] = r[QStringLiteral("AltNO_%1").arg(k)] = QStringLiteral("");
    for (int k = 1; k <= 12; ++k)
        r[QStringLiteral("Model_%1").arg(k)] = QStringLiteral("");
    r[QStringLiteral("Kind")] = QString::fromUtf8(kind);
    r[QStringLiteral("PartNO")] = QString::fromUtf8(partNo);
    r[QStringLiteral("FPartNew")] = QString::fromUtf8(folded);
    r[QStringLiteral("EName")] = QString::fromUtf8(eName);
    r[QStringLiteral("Price")] = price;
    r[QStringLiteral("Sale")] = price;
    return r;
}

class PrepareTest : public testing::Test {
protected:
    // A file with the given chunk tables, raw tables and older lists.
    void makeFile(const QList<int>& chunks, const QList<int>& raw, const QList<int>& last = {})
    {
        path_ = dir_.file(QStringLiteral("PriceList_VADUDA_%1.mdb").arg(++files_));
        prices::createPrepareFile(path_, chunks, raw, last);
    }
    void openFile()
    {
        s_.ui = &ui_;
        s_.strBrandName = QStringLiteral("VADUDA");
        s_.priceList().setConnectionString(accessConnectionString(path_));
        s_.priceList().open();
    }
    // Opens the shop file as the shop connection, with the brand found.
    void openShop(const QString& shopPath, qint32 brandId)
    {
        s_.shop().setConnectionString(accessConnectionString(shopPath));
        s_.shop().open();
        s_.lngBrandID = brandId;
    }
    void TearDown() override
    {
        if (s_.cnPriceList)
            s_.cnPriceList->close();
        if (s_.cnADO2)
            s_.cnADO2->close();
    }
    Rows rows(const QString& sql) const { return queryRows(path_, sql); }
    // The rows of a query as "a|b|c" lines, a Null written as ~.
    QStringList lines(const QString& sql) const
    {
        QStringList out;
        for (const Row& r : queryRows(path_, sql)) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << (v.isNull() ? QStringLiteral("~") : v.toString());
            out << cells.join(u'|');
        }
        return out;
    }
    QVariant value(const QString& sql) const { return queryValue(path_, sql); }
    void exec(const QString& sql, const QVariantList& params = {}) const { execSql(path_, sql, params); }
    void insert(const QString& table, const QList<QVariantMap>& list) const
    {
        prices::insertNamed(path_, table, list);
    }

    TempDir dir_;
    int files_ = 0;
    QString path_;
    RecordingUi ui_;
    RunState s_;
    prepare::PrepareState p_;
};

}  // namespace morvane::test

