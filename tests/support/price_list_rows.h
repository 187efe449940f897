#pragma once
// Rows of a price-list file's chunk tables, given by column name.

#include "shop_layouts.h"
#include "test_support.h"

#include <QVariantMap>
#include <gtest/gtest.h>

namespace morvane::test {

// A list row: every text column "", Price and Sale 0, unless given.
inline Row listRow(const QVariantMap& values)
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

inline QVariantMap part(const QString& kind, const QString& partNo, double price, double sale, QVariantMap more = {})
{
    more.insert(QStringLiteral("Kind"), kind);
    more.insert(QStringLiteral("PartNO"), partNo);
    more.insert(QStringLiteral("Price"), price);
    more.insert(QStringLiteral("Sale"), sale);
    return more;
}

inline void insertListRows(const QString& path, const QString& table, const QList<QVariantMap>& rows)
{
    Rows all;
    for (const QVariantMap& r : rows)
        all << listRow(r);
    insertRows(path, table, all);
}

}  // namespace morvane::test
