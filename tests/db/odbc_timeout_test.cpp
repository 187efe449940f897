// Statements sent through the ODBC driver manager carry the connection's command
// timeout on their statement handle. The driver manager's own trace shows what
// each statement handle was given before it ran.

#include "db_test_util.h"

#include "db/db_error.h"
#include "db/recordset.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <sql.h>
#include <sqlext.h>

using namespace morvane;
using namespace morvane::test;

namespace {

SQLHANDLE connectionHandle(const db::Connection& cn)
{
    const QVariant h = cn.database().driver()->handle();
    if (!h.isValid() || (h.metaType() != QMetaType::fromType<SQLHANDLE>() && qstrcmp(h.typeName(), "SQLHANDLE") != 0))
        return nullptr;
    return *static_cast<const SQLHANDLE*>(h.constData());
}

// The query timeout each executed statement had, in the order they ran (-1: none set).
QList<long> timeoutsOfExecutedStatements(const QString& tracePath)
{
    QFile f(tracePath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QStringList records = QString::fromUtf8(f.readAll()).split(QStringLiteral("[ODBC]["), Qt::SkipEmptyParts);
    static const QRegularExpression stmt(QStringLiteral("Statement = (0x[0-9a-f]+)"));
    static const QRegularExpression output(QStringLiteral("Output Handle = (0x[0-9a-f]+)"));
    static const QRegularExpression value(QStringLiteral("Value = (0x[0-9a-f]+|\\d+)"));
    QHash<QString, long> timeouts;
    QList<long> executed;
    for (const QString& r : records) {
        if (const auto m = output.match(r); m.hasMatch())
            timeouts.remove(m.captured(1));  // a new handle has no timeout yet
        if (!r.contains(QStringLiteral("Entry:")))
            continue;
        const auto s = stmt.match(r);
        if (!s.hasMatch())
            continue;
        if (r.contains(QStringLiteral("[SQLSetStmtAttr.c]")) && r.contains(QStringLiteral("SQL_ATTR_QUERY_TIMEOUT"))) {
            const QString v = value.match(r).captured(1);
            timeouts[s.captured(1)] = v.startsWith(QStringLiteral("0x")) ? v.mid(2).toLong(nullptr, 16) : v.toLong();
        } else if (r.contains(QStringLiteral("[SQLExecute.c]")) || r.contains(QStringLiteral("[SQLExecDirect"))) {
            executed << timeouts.value(s.captured(1), -1);
        }
    }
    return executed;
}

}  // namespace

TEST(OdbcStatements, EveryStatementCarriesTheCommandTimeout)
{
    registerSqlServerOdbcDriver();
    TempDir dir;
    const QString path = dir.file(QStringLiteral("shop.db"));
    createTables(path, {QStringLiteral("T(ID Long, Name Text(40))")});
    const QString trace = dir.file(QStringLiteral("odbc.trace"));

    db::Connection cn;
    cn.setConnectionString(sqlServerConnectionString(path));
    cn.setCommandTimeout(37);
    cn.open();
    SQLHANDLE dbc = connectionHandle(cn);
    ASSERT_NE(dbc, nullptr);
    const QByteArray traceFile = QFile::encodeName(trace);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLSetConnectAttr(dbc, SQL_ATTR_TRACEFILE, (SQLPOINTER)traceFile.constData(), SQL_NTS)));
    ASSERT_TRUE(SQL_SUCCEEDED(SQLSetConnectAttr(dbc, SQL_ATTR_TRACE, (SQLPOINTER)SQL_OPT_TRACE_ON, 0)));

    // Statements as text and with bound values (the second one reuses its statement),
    // recordsets and their count, and a statement inside a transaction.
    cn.execute(QStringLiteral("Insert Into T Values( 1, 'a' )"));
    cn.execute(QStringLiteral("Insert Into T Values( ?, ? )"), {2, QStringLiteral("b")});
    cn.execute(QStringLiteral("Insert Into T Values( ?, ? )"), {3, QStringLiteral("c")});
    db::Recordset rs;
    rs.open(QStringLiteral("Select ID From T"), cn);
    EXPECT_EQ(rs.recordCount(), 3);
    rs.open(QStringLiteral("Select ID From T Where ID = ?"), cn, {2});
    EXPECT_FALSE(rs.eof());
    rs.close();
    cn.beginTrans();
    cn.execute(QStringLiteral("Delete From T Where ID = 1"));
    cn.commitTrans();

    SQLSetConnectAttr(dbc, SQL_ATTR_TRACE, (SQLPOINTER)SQL_OPT_TRACE_OFF, 0);
    cn.close();

    EXPECT_EQ(timeoutsOfExecutedStatements(trace), (QList<long>{37, 37, 37, 37, 37, 37, 37}));
}

TEST(OdbcStatements, KeysetRecordsetsCarryTheCommandTimeoutOnTheirKeyAndRowQueries)
{
    registerSqlServerOdbcDriver();
    TempDir dir;
    const QString path = dir.file(QStringLiteral("shop.db"));
    // A table with a primary key: a select of its plain columns takes the keys first.
    createTables(path, {QStringLiteral("K(ID Long Primary Key, Name Text(40))")});
    insertRows(path, QStringLiteral("K"), {{1, QStringLiteral("a")}, {2, QStringLiteral("b")}});
    const QString trace = dir.file(QStringLiteral("odbc.trace"));

    db::Connection cn;
    cn.setConnectionString(sqlServerConnectionString(path));
    cn.setCommandTimeout(41);
    cn.open();
    SQLHANDLE dbc = connectionHandle(cn);
    ASSERT_NE(dbc, nullptr);
    const QByteArray traceFile = QFile::encodeName(trace);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLSetConnectAttr(dbc, SQL_ATTR_TRACEFILE, (SQLPOINTER)traceFile.constData(), SQL_NTS)));
    ASSERT_TRUE(SQL_SUCCEEDED(SQLSetConnectAttr(dbc, SQL_ATTR_TRACE, (SQLPOINTER)SQL_OPT_TRACE_ON, 0)));

    // The key query, the row query for each row and the read at the end, a change
    // of the row in hand and an added row.
    db::Recordset rs;
    rs.open(QStringLiteral("Select ID, Name From K Where ID > 0 Order By ID"), cn);
    ASSERT_FALSE(rs.eof());
    rs.setField(QStringLiteral("Name"), QStringLiteral("c"));
    rs.update();
    rs.moveNext();
    ASSERT_FALSE(rs.eof());
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    rs.addNew();
    rs.setField(QStringLiteral("ID"), 3);
    rs.setField(QStringLiteral("Name"), QStringLiteral("d"));
    rs.update();
    rs.close();

    SQLSetConnectAttr(dbc, SQL_ATTR_TRACE, (SQLPOINTER)SQL_OPT_TRACE_OFF, 0);
    cn.close();

    QFile f(trace);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    ASSERT_TRUE(text.contains(QStringLiteral("WHERE ID = ?"))) << "the select was not walked by its keys";
    // Key query, three row reads (two rows and the read at the end), the change, the insert.
    EXPECT_EQ(timeoutsOfExecutedStatements(trace), (QList<long>{41, 41, 41, 41, 41, 41}));
    EXPECT_EQ(queryRows(path, QStringLiteral("SELECT ID, Name FROM K ORDER BY ID")),
              (Rows{{1, QStringLiteral("c")}, {2, QStringLiteral("b")}, {3, QStringLiteral("d")}}));
}

TEST(LockedDatabase, AStatementBlockedByAnotherConnectionFailsAfterTheTimeout)
{
    // The shop file route times out through its busy timeout. (The SQLite ODBC
    // driver the tests register under the SQL Server name ignores the statement's
    // query timeout, so the ODBC route is checked by the trace above.)
    TempDir dir;
    const QString path = dir.file(QStringLiteral("shop.accdb"));
    createTables(path, {QStringLiteral("T(ID Long)")});
    db::Connection holder;
    holder.setConnectionString(accessConnectionString(path));
    holder.open();
    holder.beginTrans();
    holder.execute(QStringLiteral("Insert Into T Values( 1 )"));  // holds the write lock

    db::Connection blocked;
    blocked.setConnectionString(accessConnectionString(path));
    blocked.setCommandTimeout(1);
    blocked.open();
    EXPECT_THROW(blocked.execute(QStringLiteral("Insert Into T Values( 2 )")), db::DbError);
    holder.rollbackTrans();
    EXPECT_EQ(blocked.execute(QStringLiteral("Insert Into T Values( 3 )")), 1);
}
