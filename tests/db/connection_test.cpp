/*
 * Checks the database layer on two routes, a file opened with the embedded SQLite engine and one
 * reached through an ODBC driver. The RouteTest cases run once for each route by way of the
 * instantiation at the end, so what they expect must hold on both unless they ask GetParam(). The
 * other cases cover embedded files, connection strings and quoting. Where stored data matters, the
 * file is read again by its path through queryRows, apart from the connection under test.
 */
#include "db_test_util.h"

#include "db/connection_string.h"
#include "db/db_error.h"
#include "db/recordset.h"
#include "db/sql_text.h"

#include <QDir>
#include <QFile>

using namespace morvane;
using namespace morvane::test;

TEST_P(RouteTest, ExecuteCountsChangedRowsAndCloseClosesRecordsets)
{
    db::Connection cn;
    open(cn);
    EXPECT_EQ(cn.state(), db::StateOpen);
    EXPECT_EQ(cn.engine(), GetParam() == Route::Embedded ? db::Engine::EmbeddedSqlite : db::Engine::Odbc);
    EXPECT_EQ(cn.execute(QStringLiteral("Insert Into T Values( 1, 'a', 1 )")), 1);
    EXPECT_EQ(cn.execute(QStringLiteral("Insert Into T Values( ?, ?, ? )"), {2, QStringLiteral("b"), 2}), 1);
    // There is no Where, so both rows inserted above are counted.
    EXPECT_EQ(cn.execute(QStringLiteral("Update T Set Name = 'x'")), 2);
    // Creating a table counts as 0, the same as a delete that matches nothing, so 0 does not tell
    // the two apart.
    EXPECT_EQ(cn.execute(QStringLiteral("Create Table U (A Long)")), 0);
    EXPECT_EQ(cn.execute(QStringLiteral("Delete From T Where ID = 9")), 0);

    db::Recordset rs;
    rs.open(QStringLiteral("Select ID From T"), cn);
    ASSERT_TRUE(rs.isOpen());
    // The recordset is still open at this point, and the connection has to close it along with
    // itself.
    cn.close();
    EXPECT_FALSE(rs.isOpen());
    EXPECT_EQ(cn.state(), db::StateClosed);
    EXPECT_THROW(cn.execute(QStringLiteral("Delete From T")), db::DbError);
    cn.close();  // harmless when closed
}

// A SQL Server with NOCOUNT on reports no row counts, so it is the one to be told otherwise. The
// name is compared exactly, case included, and an empty or unknown name means that nothing is
// sent.
TEST(RowCounts, OnlyASqlServerIsToldToCountRows)
{
    const struct {
        const char* dbms;
        bool noCountOff;
    } cases[] = {
        {"Microsoft SQL Server", true},
        {"SQLite", false},
        {"", false},
        {"ACCESS", false},
        {"microsoft sql server", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::needsNoCountOff(QString::fromLatin1(c.dbms)), c.noCountOff) << c.dbms;
}

TEST_P(RouteTest, TheStandInDriverIsNotSqlServerAndKeepsItsCounts)
{
    db::Connection cn;
    open(cn);
    // The stand-in names itself, is sent nothing, and counts as before.
    EXPECT_EQ(cn.dbmsName(), GetParam() == Route::Embedded ? QString() : QStringLiteral("SQLite"));
    EXPECT_FALSE(db::needsNoCountOff(cn.dbmsName()));
    EXPECT_EQ(cn.execute(QStringLiteral("Insert Into T Values( 1, 'a', 1 )")), 1);
    cn.close();
    // The name goes with the open connection. On the file route it was empty from the start.
    EXPECT_EQ(cn.dbmsName(), QString());
}

TEST_P(RouteTest, FailedStatementRaisesAndLeavesConnectionUsable)
{
    db::Connection cn;
    open(cn);
    // execute is tried without and with parameters, since both forms must raise and neither may
    // leave the connection unusable for the insert that follows.
    EXPECT_THROW(cn.execute(QStringLiteral("Delete From NoSuchTable")), db::DbError);
    EXPECT_THROW(cn.execute(QStringLiteral("Insert Into NoSuchTable Values( ? )"), {1}), db::DbError);
    EXPECT_EQ(cn.execute(QStringLiteral("Insert Into T Values( 1, 'a', 1 )")), 1);
}

TEST_P(RouteTest, Transactions)
{
    db::Connection cn;
    open(cn);
    cn.rollbackTrans();  // none open: harmless
    EXPECT_FALSE(cn.inTransaction());

    cn.beginTrans();
    cn.execute(QStringLiteral("Insert Into T Values( 1, 'kept', 1 )"));
    cn.commitTrans();

    cn.beginTrans();
    cn.execute(QStringLiteral("Insert Into T Values( 2, 'undone', 2 )"));
    cn.rollbackTrans();
    // The rollback before it ended the transaction, so this one finds none and must do nothing.
    cn.rollbackTrans();

    cn.beginTrans();
    cn.execute(QStringLiteral("Insert Into T Values( 3, 'open at close', 3 )"));
    // Transactions do not nest. The refused call leaves the first one open, with row 3 still
    // pending in it.
    EXPECT_THROW(cn.beginTrans(), db::DbError);
    cn.close();  // an open transaction is not committed

    // Unlike rollbackTrans, commitTrans with nothing open is an error, so a caller cannot take
    // unsaved rows for saved ones.
    EXPECT_THROW(cn.commitTrans(), db::DbError);
    const Rows rows = queryRows(path_, QStringLiteral("SELECT ID, Name FROM T ORDER BY ID"));
    // Of the three rows only the first remains: row 2 was rolled back and row 3 was lost with the
    // close.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("kept"));
}

TEST_P(RouteTest, ReadsInsideTransactionSeeOwnWrites)
{
    db::Connection cn;
    open(cn);
    cn.beginTrans();
    cn.execute(QStringLiteral("Insert Into T Values( 7, 'new', 1 )"));
    db::Recordset rs;
    rs.open(QStringLiteral("Select ID From T Where ID = 7"), cn);
    EXPECT_FALSE(rs.eof());
    // Closed before the rollback, because SQLite may abort a read that is still under way when its
    // transaction is rolled back.
    rs.close();
    cn.rollbackTrans();
    rs.open(QStringLiteral("Select ID From T Where ID = 7"), cn);
    EXPECT_TRUE(rs.eof());
}

// SQLite by itself can create a missing file and takes an empty one for a new database, so open
// has to turn both away. A folder, an empty path and a text file must fail the same way and leave
// the connection closed.
TEST(EmbeddedFiles, MissingFolderEmptyOrForeignFilesAreErrorsAndCreateNothing)
{
    TempDir dir;
    const QString missing = dir.file(QStringLiteral("missing.accdb"));
    const QString empty = dir.file(QStringLiteral("empty.mdb"));
    const QString text = dir.file(QStringLiteral("text.mdb"));
    // The temporary closes the file at once, which leaves it there with no bytes in it.
    QFile(empty).open(QIODevice::WriteOnly);
    {
        QFile f(text);
        f.open(QIODevice::WriteOnly);
        // Begins like the signature of a Jet file but is no SQLite database, so a familiar start
        // is not enough to open it.
        f.write("Standard Jet DB, but not really");
    }
    for (const QString& path : {missing, empty, text, dir.path(), QString()}) {
        SCOPED_TRACE(path.toStdString());
        db::Connection cn;
        cn.setConnectionString(accessConnectionString(path));
        EXPECT_THROW(cn.open(), db::DbError);
        EXPECT_EQ(cn.state(), db::StateClosed);
    }
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(QFile(empty).size(), 0);
}

// A file without a password opens whatever is given. One that carries a password needs exactly
// that text, and leaving it out fails like a wrong one.
TEST(EmbeddedFiles, PasswordIsCheckedWhenTheFileCarriesOne)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("shop.accdb"));
    createTables(path, {QStringLiteral("T(ID Long)")});

    struct Case {
        QString filePassword;
        QString given;
        bool opens;
    } cases[] = {
        {{}, {}, true},
        {{}, QStringLiteral("anything"), true},
        {QStringLiteral("s3cr;et'9"), QStringLiteral("s3cr;et'9"), true},
        {QStringLiteral("s3cr;et'9"), QStringLiteral("wrong"), false},
        {QStringLiteral("s3cr;et'9"), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.filePassword + " / " + c.given).toStdString());
        // Set in each round, the empty one included, so no round depends on the one before.
        db::setEmbeddedFilePassword(path, c.filePassword);
        db::Connection cn;
        // The password holds a semicolon, which would end the PWD value early; odbcValue braces it
        // as {s3cr;et'9}.
        cn.setConnectionString(QStringLiteral("driver={Microsoft Access Driver (*.mdb, *.accdb)};dbq=") + path +
                               QStringLiteral(";UID=admin;PWD=") + db::odbcValue(c.given));
        if (c.opens) {
            EXPECT_NO_THROW(cn.open());
        } else {
            try {
                cn.open();
                ADD_FAILURE() << "opened with a wrong password";
            } catch (const db::DbError& e) {
                // Meaningful only with a password on the file, which each failing case has:
                // contains() is true for an empty text.
                EXPECT_FALSE(QString::fromUtf8(e.what()).contains(c.filePassword));
            }
            EXPECT_EQ(cn.state(), db::StateClosed);
        }
    }
}

TEST(ConnectionStrings, ParseLikeOdbc)
{
    // Keys are matched without regard to case and lose their blanks, while values keep theirs. Of
    // a repeated key the first counts, so Driver=ignored has no effect. Within braces a semicolon
    // is plain text and }} stands for one brace: {a;b}}c} gives a;b}c.
    const auto cs = db::ConnectionString::parse(
        QStringLiteral("driver={Microsoft Access Driver (*.mdb, *.accdb)};DBQ=E:\\Data\\Shop.accdb;UID=admin;"
                       "pwd={a;b}}c};Driver=ignored; spaced = x ;empty=;noequals;"));
    EXPECT_EQ(cs.valueOr(QStringLiteral("DRIVER")), QStringLiteral("Microsoft Access Driver (*.mdb, *.accdb)"));
    EXPECT_EQ(cs.valueOr(QStringLiteral("dbq")), QStringLiteral("E:\\Data\\Shop.accdb"));
    EXPECT_EQ(cs.valueOr(QStringLiteral("PWD")), QStringLiteral("a;b}c"));
    EXPECT_EQ(cs.valueOr(QStringLiteral("spaced")), QStringLiteral(" x "));
    // A key with nothing after its = is present with an empty value, so the fallback is not used.
    // A piece without = is no entry at all.
    EXPECT_EQ(cs.valueOr(QStringLiteral("empty"), QStringLiteral("none")), QString());
    EXPECT_FALSE(cs.value(QStringLiteral("noequals")));
    // A brace that is never closed is an error, not a value that runs to the end.
    EXPECT_THROW(db::ConnectionString::parse(QStringLiteral("pwd={abc")), db::DbError);
}

TEST(ConnectionStrings, OdbcValueCannotAddKeys)
{
    struct Case {
        QString value;
        // Braces go on for a blank at either end, a semicolon or a brace; a blank in the middle
        // needs none. {x} becomes {{x}}}: its own closing brace doubled, then the one that ends
        // the value.
        QString expected;
    } cases[] = {
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral(" blanks kept "), QStringLiteral("{ blanks kept }")},
        {QStringLiteral("lead"), QStringLiteral("lead")},
        {QStringLiteral(" lead"), QStringLiteral("{ lead}")},
        {QStringLiteral("trail "), QStringLiteral("{trail }")},
        {QStringLiteral("in side"), QStringLiteral("in side")},
        {QStringLiteral(" "), QStringLiteral("{ }")},
        {QString(), QString()},
        {QStringLiteral("x;database=other"), QStringLiteral("{x;database=other}")},
        {QStringLiteral("a}b"), QStringLiteral("{a}}b}")},
        {QStringLiteral("{x}"), QStringLiteral("{{x}}}")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(db::odbcValue(c.value), c.expected);
        // The value stands ahead of database=real because the first of two equal keys wins: if
        // x;database=other went in unbraced, the last check would read other.
        const auto cs = db::ConnectionString::parse(QStringLiteral("pwd=") + db::odbcValue(c.value) +
                                                    QStringLiteral(";database=real;"));
        EXPECT_EQ(cs.valueOr(QStringLiteral("pwd")), c.value);
        EXPECT_EQ(cs.valueOr(QStringLiteral("database")), QStringLiteral("real"));
    }
}

TEST(SqlText, QuoteDoublesApostrophes)
{
    // A null string becomes an empty SQL text and not the word Null.
    EXPECT_EQ(db::sqlQuote(QString()), QStringLiteral("''"));
    EXPECT_EQ(db::sqlQuote(QStringLiteral("O'Brien's")), QStringLiteral("'O''Brien''s'"));
    // All four apostrophes are doubled, so the whole stays one text and the Or never becomes part
    // of the statement.
    EXPECT_EQ(db::sqlQuote(QStringLiteral("x' Or '1'='1")), QStringLiteral("'x'' Or ''1''=''1'"));
}

TEST_P(RouteTest, QuotedTextsRoundTrip)
{
    QStringList texts = {QStringLiteral("x' Or '1'='1"), QStringLiteral("ผ้าเบรก 'หน้า'"), QStringLiteral("a'';--b")};
    // The SQLite ODBC driver is an ANSI driver: the driver manager passes it
    // UCS-2, so characters outside the basic plane are tried on the file route only.
    if (GetParam() == Route::Embedded)
        texts << QString::fromUtf16(u"\U0001F697 car");
    // Created by path before the connection opens, so both routes find the table in place.
    createTables(path_, {QStringLiteral("N(Name Text(60))")});
    db::Connection cn;
    open(cn);
    // The texts go into the statement through sqlQuote and not as parameters, as the quoting is
    // what has to survive the trip.
    for (const QString& t : texts)
        cn.execute(QStringLiteral("Insert Into N Values( ") + db::sqlQuote(t) + QStringLiteral(" )"));
    db::Recordset rs;
    rs.open(QStringLiteral("Select Name From N"), cn);
    for (const QString& t : texts) {
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.field(0).asText(), t);
        rs.moveNext();
    }
    rs.close();
    cn.close();
    // Read once more by path after the close: if the connection garbled a text the same way in
    // both directions, the first loop would miss it.
    const Rows rows = queryRows(path_, QStringLiteral("SELECT Name FROM N ORDER BY rowid"));
    // Stops the test on a wrong count, before the loop indexes rows that may not exist.
    ASSERT_EQ(rows.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(rows[i][0].toString(), texts[i]);
}

// The TEST_P cases run only for the routes listed here, so a new Route value has to be added to
// this list.
INSTANTIATE_TEST_SUITE_P(Routes, RouteTest, testing::Values(Route::Embedded, Route::Odbc), routeName);
