// An embedded file worked with a write-ahead log while a connection holds it, and
// put back into its own journal mode when the connection closes it.

#include "db/connection.h"
#include "db/recordset.h"
#include "db_test_util.h"

#include <QFile>

using namespace morvane;
using namespace morvane::test;

namespace {

class WriteAheadLog : public testing::Test {
protected:
    void SetUp() override
    {
        path_ = dir_.file(QStringLiteral("Zentavo.accdb"));
        createTables(path_, {QStringLiteral("T(ID Long, Name Text(40))")});
    }
    QString journalMode() const { return queryValue(path_, QStringLiteral("PRAGMA journal_mode")).toString(); }
    QString note() const { return path_ + QStringLiteral("-morvane-journal"); }
    void open(db::Connection& cn, bool wal = true) const
    {
        cn.setConnectionString(accessConnectionString(path_));
        cn.setWriteAheadLog(wal);
        cn.open();
    }
    void setMode(const char* mode) const
    {
        execSql(path_, QStringLiteral("PRAGMA journal_mode = %1").arg(QLatin1String(mode)));
    }

    // The sync level the connection commits with (1 normal, 2 full).
    static int syncLevel(db::Connection& cn)
    {
        db::Recordset rs;
        rs.openReadOnly(QStringLiteral("PRAGMA synchronous"), cn);
        return rs.field(0).asInt32();
    }

    TempDir dir_;
    QString path_;
};

}  // namespace

TEST_F(WriteAheadLog, WhileOpenOnlyAndThenTheFileIsAsItWasFound)
{
    // A file's own journal mode is a write-ahead log or a rollback journal ("delete").
    for (int round = 0; round < 2; ++round) {
        {
            db::Connection cn;
            open(cn);
            EXPECT_EQ(journalMode(), "wal");
            EXPECT_TRUE(QFile::exists(note()));
            EXPECT_EQ(queryValue(path_, QStringLiteral("Select count(*) From T")).toInt(), 0);
            cn.execute(QStringLiteral("Insert Into T Values (1, 'a')"));
            cn.close();
        }
        EXPECT_EQ(journalMode(), "delete");
        EXPECT_FALSE(QFile::exists(note()));
        EXPECT_FALSE(QFile::exists(path_ + QStringLiteral("-wal")));
        EXPECT_EQ(queryValue(path_, QStringLiteral("Select count(*) From T")).toInt(), 1);
        execSql(path_, QStringLiteral("Delete From T"));
    }
}

TEST_F(WriteAheadLog, FileAlreadyInWalModeStaysSoAndWithoutTheOptionNothingChanges)
{
    {
        db::Connection cn;
        open(cn, false);
        EXPECT_EQ(journalMode(), "delete");
        EXPECT_FALSE(QFile::exists(note()));
    }
    setMode("wal");
    {
        db::Connection cn;
        open(cn);
        EXPECT_FALSE(QFile::exists(note()));
    }
    EXPECT_EQ(journalMode(), "wal");
}

TEST_F(WriteAheadLog, NoteLeftByAKilledProgramIsHonoured)
{
    // What a program killed while it held the file leaves: the file in WAL mode, and the note.
    setMode("wal");
    {
        QFile f(note());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("delete");
    }
    {
        db::Connection cn;
        open(cn);
        EXPECT_EQ(journalMode(), "wal");
    }
    EXPECT_EQ(journalMode(), "delete");
    EXPECT_FALSE(QFile::exists(note()));
}

TEST_F(WriteAheadLog, OnlyAFileWorkedWithTheLogCommitsAtTheNormalSyncLevel)
{
    {
        db::Connection cn;
        open(cn, false);
        EXPECT_EQ(syncLevel(cn), 2);
    }
    for (const char* mode : {"delete", "wal"}) {
        SCOPED_TRACE(mode);
        setMode(mode);
        db::Connection cn;
        open(cn);
        EXPECT_EQ(syncLevel(cn), 1);
    }
    // Another program in the middle of a write refuses the switch: the file keeps its
    // rollback journal and its own sync level.
    setMode("delete");
    db::Connection other;
    open(other, false);
    other.beginTrans();
    other.execute(QStringLiteral("Insert Into T Values (1, 'a')"));
    db::Connection cn;
    open(cn);
    EXPECT_EQ(journalMode(), "delete");
    EXPECT_FALSE(QFile::exists(note()));
    EXPECT_EQ(syncLevel(cn), 2);
}

TEST_F(WriteAheadLog, FileStillInUseElsewhereKeepsItsNoteForTheNextConnection)
{
    db::Connection other;
    open(other, false);
    other.execute(QStringLiteral("Insert Into T Values (1, 'a')"));
    {
        db::Connection cn;
        open(cn);
        // A reader in the middle of a walk keeps the log from being taken away.
        db::Recordset rs;
        rs.open(QStringLiteral("Select ID From T"), other);
        cn.close();
        rs.close();
    }
    other.close();
    EXPECT_TRUE(QFile::exists(note()));
    {
        db::Connection cn;
        open(cn);
    }
    EXPECT_EQ(journalMode(), "delete");
    EXPECT_FALSE(QFile::exists(note()));
}

TEST_F(WriteAheadLog, ClosedToBeOpenedAgainTheFileKeepsItsLog)
{
    {
        db::Connection cn;
        open(cn);
        cn.execute(QStringLiteral("Insert Into T Values (1, 'a')"));
        cn.closeKeepingLog();
    }
    EXPECT_EQ(journalMode(), "wal");
    EXPECT_TRUE(QFile::exists(note()));
    EXPECT_EQ(queryValue(path_, QStringLiteral("Select count(*) From T")).toInt(), 1);
    {
        db::Connection cn;
        open(cn);
        cn.execute(QStringLiteral("Insert Into T Values (2, 'b')"));
    }
    EXPECT_EQ(journalMode(), "delete");
    EXPECT_FALSE(QFile::exists(note()));
    EXPECT_FALSE(QFile::exists(path_ + QStringLiteral("-wal")));
    EXPECT_EQ(queryValue(path_, QStringLiteral("Select count(*) From T")).toInt(), 2);
}
