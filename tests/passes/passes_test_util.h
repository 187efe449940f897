#pragma once
// A shop file of one version tag and a price-list file, with a run state opened on
// both as a transfer opens them, and list rows written by column name.

#include "core/run_state.h"
#include "price_list_rows.h"
#include "run_fixture.h"
#include "shop_layouts.h"
#include "test_support.h"
#include "test_text.h"

namespace morvane::test {

class PassDb {
    TempDir dir_;

public:
    explicit PassDb(const QString& tag, const QList<int>& chunks = {1}, bool optAccess = true, qint32 brandId = 7);
    PassDb(const PassDb&) = delete;
    PassDb& operator=(const PassDb&) = delete;

    // Opens both connections, as the click does before the passes run.
    void open();
    void close();

    QString file(const QString& name) const { return dir_.file(name); }

    QString tag;
    QString shop, priceList;
    TestUi ui;
    RunState s;
};

}  // namespace morvane::test
