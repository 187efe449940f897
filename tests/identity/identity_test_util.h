#pragma once
// A shop database file with the group, counter and model tables, and a run state
// opened on it the way a transfer opens it: the Access option through the file
// driver, the SQL option through the ODBC driver manager.

#include "core/run_state.h"
#include "shop_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <ostream>
#include <utility>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace morvane::test {

// The window as far as the identity routines use it.
class RecordingUi : public UiPort {
public:
    QStringList progressTexts;
    QStringList itemTexts;

    TransferInputs readInputs() override { return {}; }
    void setShopFilePath(const QString&) override {}
    void setProgressText(const QString& text) override { progressTexts << text; }
    void setItemText(const QString& text) override { itemTexts << text; }
    void letEventsThrough() override {}
    void showMessage(const QString&, MessageStyle) override {}
    void setBusyPointer(bool) override {}
    void setUpdateEnabled(bool) override {}
    int gridRows() const override { return 0; }
    void setGridRows(int) override {}
    void setGridText(int, int, const QString&) override {}
    QString gridText(int, int) const override { return {}; }
};

using Pair = std::pair<int, int>;
using Pairs = std::vector<Pair>;

inline Pairs sorted(Pairs p)
{
    std::sort(p.begin(), p.end());
    return p;
}

// A fresh shop file and a run state for brand 7 of the build's brand name.
class ShopDb {
    TempDir dir_;

public:
    ShopDb(const QString& versionTag, const QStringList& tables, bool optAccess = true)
    {
        path = dir_.file(QStringLiteral("shop.accdb"));
        createTables(path, tables);
        s.ui = &ui;
        s.strBrandName = QStringLiteral("VADUDA");
        s.strVer = versionTag;
        s.lngBrandID = 7;
        s.inputs.optAccess = optAccess;
        if (optAccess) {
            s.shop().setConnectionString(accessConnectionString(path));
        } else {
            registerSqlServerOdbcDriver();
            s.shop().setConnectionString(sqlServerConnectionString(path));
        }
        s.shop().open();
    }

    void insert(const QString& table, const Rows& rows) { insertRows(path, table, rows); }
    void exec(const QString& sql) { execSql(path, sql); }

    // Two whole-number columns of a query, as pairs.
    Pairs pairs(const QString& sql) const
    {
        Pairs out;
        for (const Row& r : queryRows(path, sql))
            out.emplace_back(r.value(0).toInt(), r.value(1).toInt());
        return out;
    }

    RecordingUi ui;
    RunState s;
    QString path;
};

}  // namespace morvane::test
