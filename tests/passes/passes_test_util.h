#pragma once
// A shop file of one version tag and a price-list file, with a run state opened on
// both as a transfer opens them, and list rows written by column name.

#include "core/run_state.h"
#include "run_fixture.h"
#include "shop_layouts.h"
#include "test_support.h"

#include <QVariantMap>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace morvane::test {

inline QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// A list row: every text column "", Price and Sale 0, unless given.
Row listRow(const QVariantMap& values);
void insertListRows(const QString& path, const QString& table, const QList<QVariantMap>& rows);

// Inserts rows naming their columns: insertNamed(path, "Pta7", "PartID, Kind, PartNO", {{1, "K", "A-1"}}).
void insertNamed(const QString& path, const QString& table, const QString& columns, const Rows& rows);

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
