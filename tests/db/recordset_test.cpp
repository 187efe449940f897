/*
 * Exercises Recordset over both routes to the same kind of SQLite file: walking forward,
 * converting fields, and adding or changing rows. The fixture seeds table T by path before a test
 * opens its connection, and the tests often read results back by path too, so what is checked is
 * the stored data and not the recordset's own view of it. A recordset stands on its first row
 * after open, moves with moveNext until eof, and can be opened again for another select.
 */
#include "db_test_util.h"

#include "db/db_error.h"
#include "db/recordset.h"

#include <limits>
#include <optional>

using namespace morvane;
using namespace morvane::test;

namespace {

// Seeds three rows that the tests count on: non-ASCII text with a fraction, a row with null Name
// and Price, and a negative whole price.
class RecordsetTest : public RouteTest {
protected:
    void SetUp() override
    {
        // Has to come first, since it sets path_ and creates T.
        RouteTest::SetUp();
        insertRows(path_, QStringLiteral("T"),
                   {{1, QStringLiteral("เบรก"), 10.5}, {2, QVariant(), QVariant()}, {3, QStringLiteral("C"), -5}});
    }
};

}  // namespace

TEST_P(RecordsetTest, WalksForwardWithExactCountAndFields)
{
    db::Connection cn;
    open(cn);
    db::Recordset rs;
    rs.open(QStringLiteral("Select ID, Name, Price From T Order By ID"), cn);
    // The count is complete before the walk has moved.
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.fieldCount(), 3);
    EXPECT_EQ(rs.fieldName(1), QStringLiteral("Name"));
    EXPECT_EQ(rs.field(QStringLiteral("ID")).asInt32(), 1);
    // Field names match without regard to case.
    EXPECT_EQ(rs.field(QStringLiteral("name")).asText(), QStringLiteral("เบรก"));
    EXPECT_EQ(rs[QStringLiteral("Price")].asCurrency().toString(), QStringLiteral("10.5"));
    rs.moveNext();
    // On the second row, isNull can be asked freely, but converting a null throws instead of
    // giving an empty text or zero.
    EXPECT_TRUE(rs.field(1).isNull());
    EXPECT_THROW(rs.field(1).asText(), InvalidUseOfNull);
    EXPECT_THROW(rs.field(QStringLiteral("Price")).asCurrency(), InvalidUseOfNull);
    EXPECT_THROW(rs.field(QStringLiteral("Nope")), db::DbError);
    rs.moveNext();
    EXPECT_EQ(rs.field(2).asCurrency(), db::Currency::fromWhole(-5));
    // Steps off the third and last row. That move is allowed and sets eof; a further move, or
    // reading a field there, throws.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.moveNext(), db::DbError);
    EXPECT_THROW(rs.field(0), db::DbError);
    rs.close();
    // Closing twice is allowed, and a closed recordset reports eof.
    rs.close();
    EXPECT_TRUE(rs.eof());

    rs.open(QStringLiteral("Select ID From T Where ID > ?"), cn, {5});
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_THROW(rs.open(QStringLiteral("Select ID From NoSuchTable"), cn), db::DbError);
    // The failed open also ends the selection that was open before it, so no old rows remain to be
    // read by mistake.
    EXPECT_FALSE(rs.isOpen());
}

TEST_P(RecordsetTest, WholeNumbersRaiseOnOverflow)
{
    // 40000 is above the 16-bit limit of 32767 but fits 32 bits; 5000000000 is above 2147483647
    // and needs 64. The narrow conversions throw rather than wrap, and the value can still be read
    // at the wider size afterwards.
    execSql(path_, QStringLiteral("INSERT INTO T VALUES (?, 'big', 0)"), {qint64(40000)});
    execSql(path_, QStringLiteral("INSERT INTO T VALUES (?, 'huge', 0)"), {qint64(5000000000)});
    db::Connection cn;
    open(cn);
    db::Recordset rs;
    rs.open(QStringLiteral("Select ID From T Where Name = 'big'"), cn);
    EXPECT_THROW(rs.field(0).asInt16(), OverflowError);
    EXPECT_EQ(rs.field(0).asInt32(), 40000);
    rs.open(QStringLiteral("Select ID From T Where Name = 'huge'"), cn);
    EXPECT_THROW(rs.field(0).asInt32(), OverflowError);
    EXPECT_EQ(rs.field(0).asInt64(), 5000000000LL);
}

// asWholeInt32 takes a number or text but never rounds: 4.0 and " 4" give 4, while 4.5 is an error
// in either form.
TEST_P(RecordsetTest, IdsAreWholeNumbersOnly)
{
    struct Case {
        QVariant id;    // stored in column ID (a number column)
        QVariant text;  // stored in column Name (a text column)
        std::optional<qint32> expected;  // nullopt: an error
    };
    const Case cases[] = {
        {7, {}, 7},
        {-3, {}, -3},
        {4.5, {}, std::nullopt},
        {4.0, {}, 4},
        {{}, QStringLiteral(" 4"), 4},
        {{}, QStringLiteral("4.5"), std::nullopt},
        {{}, QStringLiteral("4x"), std::nullopt},
        {qint64(5000000000), {}, std::nullopt},
    };
    createTables(path_, {QStringLiteral("W(ID Long, Name Text(40))")});
    for (const Case& c : cases)
        execSql(path_, QStringLiteral("INSERT INTO W VALUES (?, ?)"), {c.id, c.text});
    db::Connection cn;
    open(cn);
    db::Recordset rs;
    // Rows are matched to cases by position, so this relies on them coming back in the order they
    // were inserted.
    rs.open(QStringLiteral("Select ID, Name From W"), cn);
    for (const Case& c : cases) {
        SCOPED_TRACE((c.id.toString() + u'/' + c.text.toString()).toStdString());
        ASSERT_FALSE(rs.eof());
        // Each case fills one column and leaves the other null; a null ID means the value under
        // test is in Name.
        const db::Field f = rs.field(c.id.isNull() ? 1 : 0);
        if (c.expected)
            EXPECT_EQ(f.asWholeInt32(), *c.expected);
        else
            EXPECT_THROW(f.asWholeInt32(), morvane::Error);
        rs.moveNext();
    }
    // The row with ID 7 was stored with a null Name, which raises the null error and not a
    // conversion error.
    rs.open(QStringLiteral("Select Name From W Where ID = 7"), cn);
    EXPECT_THROW(rs.field(0).asWholeInt32(), InvalidUseOfNull);
}

TEST_P(RecordsetTest, WalkSeesEveryRowOnceWhileRowsReadAreDeleted)
{
    // The staged-row walk deletes each row after handling it, one transaction a row.
    Rows many;
    // 500 rows on top of the fixture's three, giving the 503 expected below.
    for (int i = 10; i < 510; ++i)
        many.append({i, QStringLiteral("P%1").arg(i), 1});
    insertRows(path_, QStringLiteral("T"), many);
    db::Connection cn;
    open(cn);
    db::Recordset rs;
    rs.open(QStringLiteral("Select ID, Name From T Order By Name"), cn);
    QSet<int> seen;
    int walked = 0;
    while (!rs.eof()) {
        const int id = rs.field(QStringLiteral("ID")).asInt32();
        seen.insert(id);
        // Counts steps, while the set counts distinct IDs. A repeated row would make the two
        // differ, and a skipped one would leave both below 503.
        ++walked;
        cn.beginTrans();
        EXPECT_EQ(cn.execute(QStringLiteral("Delete From T Where ID = ?"), {id}), 1);
        cn.commitTrans();
        // Moves on from a row that is already deleted and committed, so the walk can't depend on
        // the current row still existing.
        rs.moveNext();
    }
    EXPECT_EQ(walked, 503);
    EXPECT_EQ(seen.size(), 503);
    EXPECT_EQ(queryValue(path_, QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);
}

TEST_P(RecordsetTest, AddNewAndUpdateOnOneTable)
{
    createTables(path_, {QStringLiteral("LastID(NameID Text, LastID Long)")});
    insertRows(path_, QStringLiteral("LastID"), {{QStringLiteral("Pta7"), 41}});
    db::Connection cn;
    open(cn);
    db::Recordset rs;
    rs.open(QStringLiteral("Select NameID, LastID From LastID Where NameID = 'Pta12'"), cn);
    ASSERT_TRUE(rs.eof());
    // An empty selection still knows its table and columns, so a row can be added through it.
    rs.addNew();
    rs.setField(QStringLiteral("NameID"), QStringLiteral("Pta12"));
    rs.setField(QStringLiteral("LastID"), 1);
    rs.update();
    // After the update the recordset stands on the row just added, though it was at eof before.
    EXPECT_EQ(rs.field(QStringLiteral("LastID")).asInt32(), 1);
    rs.close();

    rs.open(QStringLiteral("Select NameID, LastID From LastID Where NameID = 'Pta7'"), cn);
    // Reads the stored 41 and writes 42, the read-then-write pattern that the conflict check
    // further down protects.
    rs.setField(QStringLiteral("LastID"), rs.field(QStringLiteral("LastID")).asInt32() + 1);
    rs.update();
    rs.close();
    const Rows rows = queryRows(path_, QStringLiteral("SELECT NameID, LastID FROM LastID ORDER BY NameID"));
    // Guards the indexing below. Names sort as text, so Pta12 comes before Pta7 and is row 0.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("Pta12"));
    EXPECT_EQ(rows[0][1].toInt(), 1);
    EXPECT_EQ(rows[1][1].toInt(), 42);

    // A row changed behind the recordset's back is not overwritten.
    rs.open(QStringLiteral("Select NameID, LastID From LastID Where NameID = 'Pta7'"), cn);
    // Changes the row after the recordset has read 42 from it, so the update finds 99 instead,
    // throws, and leaves 99 in place.
    cn.execute(QStringLiteral("Update LastID Set LastID = 99 Where NameID = 'Pta7'"));
    rs.setField(QStringLiteral("LastID"), 43);
    EXPECT_THROW(rs.update(), db::DbError);
    EXPECT_EQ(queryValue(path_, QStringLiteral("SELECT LastID FROM LastID WHERE NameID = 'Pta7'")).toInt(), 99);

    // A join has no single table that a new row could go to, so addNew itself throws, before any
    // field is set.
    rs.open(QStringLiteral("Select T.ID From T Inner Join LastID On T.ID = LastID.LastID"), cn);
    EXPECT_THROW(rs.addNew(), db::DbError);
}

// Runs each test once per route, with the route's name in the test name.
INSTANTIATE_TEST_SUITE_P(Routes, RecordsetTest, testing::Values(Route::Embedded, Route::Odbc), routeName);
