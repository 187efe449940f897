// A select of one table walks a keyset: the rows' keys taken at open, each row read
// and changed by its key, so rows with equal values are told apart.

#include "db_test_util.h"

#include "db/db_error.h"
#include "db/recordset.h"

using namespace morvane;
using namespace morvane::test;

namespace {

class KeysetTest : public RouteTest {
protected:
    void SetUp() override
    {
        RouteTest::SetUp();
        // Through ODBC the key is the primary key; the embedded file uses the rowid.
        createTables(path_, {QStringLiteral("K(ID Integer Primary Key, PartNO Text(20), Kind Text(5))")});
        insertRows(path_, QStringLiteral("K"),
                   {{1, QStringLiteral("A"), QStringLiteral("")},
                    {2, QStringLiteral("A"), QStringLiteral("")},
                    {3, QStringLiteral("B"), QStringLiteral("1")},
                    {4, QStringLiteral("C"), QStringLiteral("")}});
    }
    QStringList kinds() const
    {
        QStringList list;
        for (const Row& r : queryRows(path_, QStringLiteral("SELECT Kind FROM K ORDER BY ID")))
            list << r[0].toString();
        return list;
    }
};

}  // namespace

TEST_P(KeysetTest, DuplicateRowsAreChangedOneByOneAndTheWalkKeepsItsRows)
{
    db::Connection cn;
    open(cn);
    db::Recordset rs;
    // The change takes each row out of the Where; the walk still reaches every one.
    rs.open(QStringLiteral("Select Kind, PartNO From K Where Kind = '' Order By PartNO"), cn);
    EXPECT_EQ(rs.recordCount(), 3);
    QStringList seen;
    int n = 0;
    while (!rs.eof()) {
        seen << rs.field(QStringLiteral("PartNO")).asText();
        rs.setField(QStringLiteral("Kind"), QString::number(++n));
        ASSERT_NO_THROW(rs.update());
        rs.moveNext();
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(kinds(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(rs.recordCount(), 3);
}

TEST_P(KeysetTest, RowsReadByKeyWhenTheyComeUp)
{
    db::Connection cn;
    open(cn);
    db::Recordset rs;
    rs.open(QStringLiteral("Select PartNO, Kind From K Order By ID"), cn);
    ASSERT_EQ(rs.field(QStringLiteral("PartNO")).asText(), QStringLiteral("A"));
    cn.execute(QStringLiteral("DELETE FROM K WHERE ID = 2"));
    cn.execute(QStringLiteral("UPDATE K SET Kind = '9' WHERE ID = 3"));
    // The count is that of the snapshot; a deleted row is passed over, a changed one
    // is read as it is now.
    EXPECT_EQ(rs.recordCount(), 4);
    rs.moveNext();
    EXPECT_EQ(rs.field(QStringLiteral("PartNO")).asText(), QStringLiteral("B"));
    EXPECT_EQ(rs.field(QStringLiteral("Kind")).asText(), QStringLiteral("9"));
    rs.moveNext();
    EXPECT_EQ(rs.field(QStringLiteral("PartNO")).asText(), QStringLiteral("C"));
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
}

TEST_P(KeysetTest, ChangeAppliesOnlyWhileTheRowHoldsTheValuesRead)
{
    db::Connection cn;
    open(cn);
    db::Recordset rs;
    rs.open(QStringLiteral("Select PartNO, Kind From K Where ID = 1"), cn);
    cn.execute(QStringLiteral("UPDATE K SET Kind = '7' WHERE ID = 1"));
    rs.setField(QStringLiteral("Kind"), QStringLiteral("5"));
    EXPECT_THROW(rs.update(), db::DbError);
    EXPECT_EQ(kinds().first(), QStringLiteral("7"));
}

TEST_P(KeysetTest, EmptySelectionStillAddsRows)
{
    db::Connection cn;
    open(cn);
    db::Recordset rs;
    rs.open(QStringLiteral("Select ID, PartNO, Kind From K Where PartNO = 'none'"), cn);
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.recordCount(), 0);
    rs.addNew();
    rs.setField(QStringLiteral("ID"), 5);
    rs.setField(QStringLiteral("PartNO"), QStringLiteral("D"));
    rs.update();
    EXPECT_EQ(queryValue(path_, QStringLiteral("SELECT PartNO FROM K WHERE ID = 5")).toString(), QStringLiteral("D"));
}

INSTANTIATE_TEST_SUITE_P(Routes, KeysetTest, testing::Values(Route::Embedded, Route::Odbc), routeName);
