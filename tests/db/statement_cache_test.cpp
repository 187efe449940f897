// The connection's prepared statements: a text that repeats is prepared once and
// run again with new values; a failure, a close and a schema change leave the
// cache sound, and it holds only so many statements.

#include "db_test_util.h"

#include "db/db_error.h"
#include "db/recordset.h"

#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

using namespace morvane;
using namespace morvane::test;

namespace {

// Counts how often the statements of one connection were prepared.
class PrepareCounter {
public:
    // Make the counter after the connection is open, since both branches work on the live driver
    // handle, and before the first statement to be counted. SQLite reports through a callback; the
    // ODBC driver manager writes its calls to a file that is read later.
    PrepareCounter(db::Connection& cn, const QString& traceFile) : trace_(traceFile)
    {
        // The variant holds the native handle itself, so its data pointer points at the handle and
        // must be cast and dereferenced: sqlite3* on the embedded route, SQLHANDLE on the other.
        const QVariant h = cn.database().driver()->handle();
        if (cn.engine() == db::Engine::EmbeddedSqlite) {
            // A statement that ran before shows it in its run count; a new one starts at 0.
            sqlite3* db = *static_cast<sqlite3* const*>(h.data());
            sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &PrepareCounter::onStatement, this);
        } else {
            dbc_ = *static_cast<const SQLHANDLE*>(h.constData());
            const QByteArray file = QFile::encodeName(trace_);
            // The file is named before tracing is switched on, so that the records land there from
            // the first call.
            SQLSetConnectAttr(dbc_, SQL_ATTR_TRACEFILE, (SQLPOINTER)file.constData(), SQL_NTS);
            SQLSetConnectAttr(dbc_, SQL_ATTR_TRACE, (SQLPOINTER)SQL_OPT_TRACE_ON, 0);
        }
    }
    // The statements prepared so far.
    int prepared()
    {
        // Without an ODBC handle this is the SQLite route, where the callback has kept the count
        // up to date.
        if (!dbc_)
            return fresh_;
        // Tracing is not switched on again, so on this route a statement prepared after the first
        // call goes uncounted. Ask at the end of a test.
        SQLSetConnectAttr(dbc_, SQL_ATTR_TRACE, (SQLPOINTER)SQL_OPT_TRACE_OFF, 0);
        QFile f(trace_);
        // No expected count equals -1, so an unreadable trace fails the test and is not taken for
        // zero prepares.
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        int n = 0;
        // A call leaves an entry and an exit record, and only the entry is counted. The name is
        // matched without a closing bracket, so SQLPrepareW counts too.
        for (const QString& r : QString::fromUtf8(f.readAll()).split(QStringLiteral("[ODBC]["), Qt::SkipEmptyParts))
            if (r.contains(QStringLiteral("[SQLPrepare")) && r.contains(QStringLiteral("Entry:")))
                ++n;
        return n;
    }

private:
    // SQLite hands back the pointer given at registration as the second argument and the statement
    // about to run as the third.
    static int onStatement(unsigned, void* self, void* stmt, void*)
    {
        // Only a first run adds to the count: a statement run five times adds one, and one
        // prepared but never run adds none.
        if (sqlite3_stmt_status(static_cast<sqlite3_stmt*>(stmt), SQLITE_STMTSTATUS_RUN, 0) == 0)
            ++static_cast<PrepareCounter*>(self)->fresh_;
        return 0;
    }
    QString trace_;
    SQLHANDLE dbc_ = nullptr;
    int fresh_ = 0;
};

// Reads from the current row to the end and leaves the recordset open there; closing it is up to
// the caller.
QList<int> ids(db::Recordset& rs)
{
    QList<int> out;
    for (; !rs.eof(); rs.moveNext())
        out << rs.field(QStringLiteral("ID")).asInt32();
    return out;
}

class StatementCacheTest : public RouteTest {};

}  // namespace

TEST_P(StatementCacheTest, ARepeatedStatementIsPreparedOnceAndRunsWithNewValues)
{
    db::Connection cn;
    open(cn);
    PrepareCounter counter(cn, dir_.file(QStringLiteral("odbc.trace")));
    for (int i = 1; i <= 5; ++i)
        cn.execute(QStringLiteral("Insert Into T Values( ?, ?, 1 )"), {i, QStringLiteral("n%1").arg(i)});
    db::Recordset rs;
    for (int i = 1; i <= 5; ++i) {
        rs.openReadOnly(QStringLiteral("Select ID From T Where ID >= ?"), cn, {i});
        // The table holds IDs 1 to 5, so i = 2 finds 2, 3, 4 and 5, which is 6 - 2 = 4 rows. A
        // value left over from the round before would give the wrong size.
        EXPECT_EQ(ids(rs).size(), 6 - i);
        rs.close();
    }
    // Two recordsets on one text at once each walk their own rows.
    db::Recordset other;
    rs.openReadOnly(QStringLiteral("Select ID From T Where ID >= ?"), cn, {4});
    // The first recordset is still open on this text. Running its statement again would restart
    // its walk, so a second copy is needed; reading the later recordset first would show a shared
    // cursor.
    other.openReadOnly(QStringLiteral("Select ID From T Where ID >= ?"), cn, {2});
    EXPECT_EQ(ids(other), (QList<int>{2, 3, 4, 5}));
    EXPECT_EQ(ids(rs), (QList<int>{4, 5}));
    rs.close();
    other.close();
    // Twelve runs in all: five inserts, five selects in the loop and the two overlapping ones.
    EXPECT_EQ(counter.prepared(), 3);  // the insert, the select, and the select's second copy
}

TEST_P(StatementCacheTest, AFailedStatementIsPreparedAfreshAndTheOthersStayUsable)
{
    db::Connection cn;
    open(cn);
    // The primary key makes the repeated value fail when the statement runs, not when it is
    // prepared.
    cn.execute(QStringLiteral("Create Table K (ID Long Primary Key)"));
    const QString insert = QStringLiteral("Insert Into K Values( ? )");
    cn.execute(insert, {1});
    // The first row was stored before this transaction, so the rollback leaves it in place for the
    // check of 1 and 2 below.
    cn.beginTrans();
    EXPECT_THROW(cn.execute(insert, {1}), db::DbError);
    cn.rollbackTrans();
    EXPECT_EQ(cn.execute(insert, {2}), 1);
    db::Recordset rs;
    // This one fails because the table does not exist. The same recordset object must stay closed
    // and be usable for the next open.
    EXPECT_THROW(rs.openReadOnly(QStringLiteral("Select ID From NoSuchTable Where ID = ?"), cn, {1}), db::DbError);
    EXPECT_FALSE(rs.isOpen());
    rs.openReadOnly(QStringLiteral("Select ID From K Where ID >= ?"), cn, {0});
    EXPECT_EQ(ids(rs), (QList<int>{1, 2}));
    rs.close();

    // A table made anew under the same name: the statements kept run on the new one.
    cn.execute(QStringLiteral("Drop Table K"));
    cn.execute(QStringLiteral("Create Table K (Name Text(10), ID Long)"));
    EXPECT_EQ(cn.execute(QStringLiteral("Insert Into K (ID) Values( ? )"), {7}), 1);
    // The text is the one used before the drop, when ID was the first column of K. It is now the
    // second, so 7 comes back only if the statement follows the new layout.
    rs.openReadOnly(QStringLiteral("Select ID From K Where ID >= ?"), cn, {0});
    EXPECT_EQ(ids(rs), (QList<int>{7}));
}

TEST_P(StatementCacheTest, TheCacheIsBoundedAndEmptiedWhenTheConnectionCloses)
{
    db::Connection cn;
    open(cn);
    const int many = int(db::Connection::kCachedStatements) + 10;
    // The number is written into the SQL itself, which makes each text different and gives it a
    // cache entry of its own.
    for (int i = 0; i < many; ++i)
        cn.execute(QStringLiteral("Insert Into T Values( ?, 'x%1', 1 )").arg(i), {i});
    EXPECT_EQ(cn.cachedStatements(), db::Connection::kCachedStatements);
    db::Recordset rs;
    // Left open on purpose: closing the connection must also close a recordset that is in the
    // middle of its rows.
    rs.openReadOnly(QStringLiteral("Select ID From T Where ID < ?"), cn, {3});
    cn.close();
    EXPECT_FALSE(rs.isOpen());
    EXPECT_EQ(cn.cachedStatements(), 0u);
    // Renewed, the connection prepares its statements again.
    open(cn);
    EXPECT_EQ(cn.execute(QStringLiteral("Insert Into T Values( ?, 'x0', 1 )"), {many}), 1);
    rs.openReadOnly(QStringLiteral("Select ID From T Where ID < ?"), cn, {3});
    EXPECT_EQ(ids(rs), (QList<int>{0, 1, 2}));
    // The insert and the select run since the reopening; none of the earlier texts came back.
    EXPECT_EQ(cn.cachedStatements(), 2u);
}

TEST_P(StatementCacheTest, ValuesAreBoundAsQtSqlBindsThem)
{
    db::Connection cn;
    open(cn);
    // Columns without a type keep each value as it was bound.
    cn.execute(QStringLiteral("Create Table V (Way Text(10), A, B, C, D, E, F, G, H, I)"));
    const QString insert = QStringLiteral("Insert Into V Values( ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )");
    // A null string and an empty one stand side by side because they must not be stored alike.
    const QVariantList values{QString(), QStringLiteral(""), qint16(5), qint32(6), qint64(7), 8.5, true,
                              QByteArray("b"), quint64(9)};
    cn.execute(insert, QVariantList{QStringLiteral("layer")} + values);
    {
        QSqlQuery q(cn.database());
        ASSERT_TRUE(q.prepare(insert));
        q.addBindValue(QStringLiteral("qt"));
        for (const QVariant& v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec());
    }
    cn.close();
    const QString select = QStringLiteral("Select typeof(A) || typeof(B) || typeof(C) || typeof(D) || typeof(E) || "
                                          "typeof(F) || typeof(G) || typeof(H) || typeof(I), A, B, C, D, E, F, G, "
                                          "H, I From V Where Way = ?");
    const Rows layer = queryRows(path_, select, {QStringLiteral("layer")});
    // Without this check two empty results would compare equal and the test would pass on nothing.
    ASSERT_EQ(layer.size(), 1);
    EXPECT_EQ(layer, queryRows(path_, select, {QStringLiteral("qt")}));
}

INSTANTIATE_TEST_SUITE_P(Routes, StatementCacheTest, testing::Values(Route::Embedded, Route::Odbc), routeName);
