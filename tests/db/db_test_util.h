#pragma once

#include "db/connection.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace morvane::test {

enum class Route { Embedded, Odbc };

inline std::string routeName(const testing::TestParamInfo<Route>& info)
{
    return info.param == Route::Embedded ? "Embedded" : "Odbc";
}

// A SQLite file reached either as an Access file (embedded) or through the
// ODBC driver manager as a SQL Server database.
class RouteTest : public testing::TestWithParam<Route> {
protected:
    void SetUp() override
    {
        registerSqlServerOdbcDriver();
        path_ = dir_.file(QStringLiteral("shop.db"));
        createTables(path_, {QStringLiteral("T(ID Long, Name Text(40), Price Currency)")});
    }
    QString connectionString() const
    {
        return GetParam() == Route::Embedded ? accessConnectionString(path_) : sqlServerConnectionString(path_);
    }
    void open(db::Connection& cn) const
    {
        cn.setConnectionString(connectionString());
        cn.open();
    }

    TempDir dir_;
    QString path_;
};

}  // namespace morvane::test
