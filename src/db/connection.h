#pragma once
// A connection to one database, opened from an ODBC connection string.
//
// When the string names a driver registered with the ODBC driver manager the
// connection goes through it, with the string as it stands. When it names one of
// the Access drivers and none is registered, the file at dbq= is opened as an
// embedded SQLite database; the file must exist and be a database. When it names
// "SQL Server" and none is registered, it goes through FreeTDS (sql_server_driver.h).

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

class QSqlQuery;
struct sqlite3;

namespace morvane::db {

class Recordset;

enum class Engine { None, EmbeddedSqlite, Odbc };

enum ObjectState { StateClosed = 0, StateOpen = 1 };

// What Connection::execute answers when the driver does not know how many rows a
// statement changed: a caller that judges a write by its count reads the row back.
inline constexpr qint64 kRowCountUnknown = -1;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setConnectionString(const QString& text) { connectionString_ = text; }
    const QString& connectionString() const { return connectionString_; }
    // How long an open through ODBC waits for the server's login (0: as long as
    // the driver waits); 15 seconds unless set.
    void setConnectionTimeout(int seconds) { connectionTimeout_ = seconds; }
    int connectionTimeout() const { return connectionTimeout_; }
    void setCommandTimeout(int seconds) { commandTimeout_ = seconds; }
    int commandTimeout() const { return commandTimeout_; }
    void setCursorLocation(int location) { cursorLocation_ = location; }
    int cursorLocation() const { return cursorLocation_; }
    void setMode(int mode) { mode_ = mode; }
    int mode() const { return mode_; }
    // Set before open: an embedded file is then worked in write-ahead-log mode with
    // the normal sync level, so a statement's commit costs no disk flush, and is put
    // back into its own journal mode when the connection closes it. Until then a
    // note beside the file ("<file>-morvane-journal") keeps that mode, so a program
    // killed meanwhile leaves it for the next connection to restore.
    void setWriteAheadLog(bool on) { writeAheadLog_ = on; }
    bool writeAheadLog() const { return writeAheadLog_; }

    // Opens with the connection string set beforehand. Throws DbError; the error
    // text never holds the connection string or a password.
    void open();
    ObjectState state() const { return isOpen() ? StateOpen : StateClosed; }
    bool isOpen() const;
    Engine engine() const { return engine_; }
    // The name the ODBC driver gives its database product; empty for embedded files.
    const QString& dbmsName() const { return dbmsName_; }
    // Makes execute answer kRowCountUnknown for every statement, as a driver does
    // that keeps no row counts; lets its callers' read-backs be tried on any driver.
    void setRowCountsUnknown(bool on) { rowCountsUnknown_ = on; }

    // Runs one statement; answers the number of rows it changed (0 for statements
    // that change no rows), or kRowCountUnknown when the driver does not know it.
    // Values in params are bound to "?" placeholders.
    qint64 execute(const QString& sql, const QVariantList& params = {});

    void beginTrans();
    void commitTrans();
    // Harmless when no transaction is open.
    void rollbackTrans();
    bool inTransaction() const { return inTransaction_; }

    // Closes what is open on the connection, rolls back an open transaction, then
    // closes the connection. Harmless when closed.
    void close();
    // The same for a connection that is opened again at once: a file worked with a
    // write-ahead log keeps it, unmerged, with its note, for the next connection to
    // go on with; that one's close puts the file back into its own mode.
    void closeKeepingLog();

    // For recordsets of this connection.
    QSqlDatabase database() const;
    // The primary-key columns of a table as the driver names them, asked once per
    // connection.
    const QStringList& primaryKeyOf(const QString& table);

    // Every statement is prepared once per connection and kept, ready for new
    // bound values, in a cache of at most this many (the least recently used
    // goes first); a statement that fails is let go, and closing the connection
    // empties the cache.
    static constexpr size_t kCachedStatements = 64;
    size_t cachedStatements() const;

private:
    friend class Recordset;
    // Readies q for sql: through ODBC the statement is prepared and its handle
    // takes the command timeout as its query timeout, so a statement blocked by
    // another user's lock fails after the timeout instead of waiting for ever.
    // Answers false when the statement cannot be prepared (q holds the error).
    // Embedded files time out through their busy timeout and prepare nothing here.
    bool prepareWithTimeout(QSqlQuery& q, const QString& sql) const;
    void attach(Recordset* rs);
    void detach(Recordset* rs);
    void requireOpen() const;
    // A statement prepared for sql, ready for new bound values: the cache's when
    // it holds one that no recordset has in hand, else a new one, which the cache
    // keeps (the least recently used one goes when it is full). Throws DbError
    // when the statement cannot be prepared; nothing is kept then.
    std::shared_ptr<QSqlQuery> preparedQuery(const QString& sql);
    // Drops the cache's statement of sql after it failed: the next use prepares
    // the text afresh.
    void forgetQuery(const QString& sql);
    qint64 executeEmbedded(const QString& sql, const QVariantList& params);
    void openEmbedded(const QString& path, const QString& password);
    void openOdbc(const QString& text);
    void checkEmbeddedPassword(const QString& path, const QString& password);
    void enterWriteAheadLog(const QString& path);
    void restoreJournalMode();
    void closeConnection(bool keepLog);
    QString switchJournalMode(const QString& mode);

    QString connectionString_;
    int connectionTimeout_ = 15;
    int commandTimeout_ = 30;
    int cursorLocation_ = 2;
    int mode_ = 0;
    Engine engine_ = Engine::None;
    QString name_;
    // The open database and, for embedded files, its SQLite handle; kept so that
    // a statement does not look the connection up by name.
    QSqlDatabase db_;
    sqlite3* sqlite_ = nullptr;
    bool inTransaction_ = false;
    bool writeAheadLog_ = false;
    bool rowCountsUnknown_ = false;
    QString dbmsName_;
    // The file's own journal mode and the note that keeps it, while it is changed.
    QString ownJournalMode_;
    QString journalNote_;
    std::vector<Recordset*> recordsets_;
    // Prepared statements and primary keys of this connection; emptied when it closes.
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

// Whether a connection to the database product named so is sent "SET NOCOUNT OFF"
// once it is open: SQL Server, whose login or server options may set NOCOUNT on,
// then reports no row counts, and every write would look as if it changed nothing.
bool needsNoCountOff(const QString& dbmsName);

// Puts a password on an embedded database file (an empty password removes it).
// The file keeps only a salted hash of it.
void setEmbeddedFilePassword(const QString& path, const QString& password);

}  // namespace morvane::db
