#pragma once
// A shop database file with the group, counter and model tables, and a run state
// opened on it the way a transfer opens it: the Access option through the file
// driver, the SQL option through the ODBC driver manager.

#include "core/run_state.h"
#include "core/ui_port.h"
#include "shop_fixture.h"
#include "test_support.h"
#include "test_text.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <ostream>
#include <utility>
#include <vector>

namespace morvane::test {

// The window as far as the identity routines use it.
class RecordingUi : public QuietUi {
public:
    QStringList progressTexts;
    QStringList itemTexts;

    void setProgressText(const QString& text) override { progressTexts << text; }
    void setItemText(const QString& text) override { itemTexts << text; }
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
