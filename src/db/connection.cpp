#include "db/connection.h"

#include "db/connection_string.h"
#include "db/db_error.h"
#include "db/recordset.h"
#include "db/sql_server_driver.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlResult>
#include <QStringList>
#include <QUuid>
#include <algorithm>
#include <list>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>
#include <unistd.h>
#include <unordered_map>

namespace morvane::db {

namespace {

constexpr auto kPasswordTable = "MorvaneFilePassword";

QString newConnectionName()
{
    return QStringLiteral("morvane-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString passwordHash(const QString& salt, const QString& password)
{
    QByteArray data = salt.toUtf8();
    data += '\0';
    data += password.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

bool looksLikeSqliteFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(16);
    return head == QByteArray("SQLite format 3\0", 16);
}

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(v.data());
    return nullptr;
}

// The journal modes a file can be put back into; anything else in a note is ignored.
bool isJournalMode(const QString& mode)
{
    static const QStringList modes{QStringLiteral("delete"), QStringLiteral("truncate"), QStringLiteral("persist"),
                                   QStringLiteral("wal")};
    return modes.contains(mode);
}

QString pragmaText(const QSqlDatabase& db, const QString& pragma)
{
    QSqlQuery q(db);
    if (!q.exec(pragma))
        throw DbError(QStringLiteral("%1 [%2]").arg(errorText(q.lastError()), pragma));
    return q.next() ? q.value(0).toString().toLower() : QString();
}

QString readJournalNote(const QString& note)
{
    QFile f(note);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString mode = QString::fromLatin1(f.read(32)).trimmed().toLower();
    return isJournalMode(mode) ? mode : QString();
}

void writeJournalNote(const QString& note, const QString& mode)
{
    QFile f(note);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(mode.toLatin1()) != mode.size() || !f.flush() ||
        ::fsync(f.handle()) != 0)
        throw DbError(QStringLiteral("Could not write '%1'").arg(note));
}

// SQL_DBMS_NAME of the driver behind an open QODBC connection ("" when it does not say).
QString odbcDbmsName(const QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || !(h.metaType() == QMetaType::fromType<SQLHANDLE>() || qstrcmp(h.typeName(), "SQLHANDLE") == 0))
        return {};
    SQLHANDLE dbc = *static_cast<const SQLHANDLE*>(h.constData());
    if (!dbc)
        return {};
    SQLWCHAR name[256] = {};
    SQLSMALLINT bytes = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(dbc, SQL_DBMS_NAME, name, sizeof(name), &bytes)))
        return {};
    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));
    const qsizetype units = std::min<qsizetype>(bytes / qsizetype(sizeof(SQLWCHAR)), std::size(name) - 1);
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(name), units);
    return text.left(text.indexOf(QChar(0)));
}

}  // namespace

// Statements by their text, most recently used first, at most
// Connection::kCachedStatements of them; `drop` lets go of one that leaves.
template <class T>
class RecentlyUsed {
public:
    explicit RecentlyUsed(void (*drop)(T&)) : drop_(drop) {}
    ~RecentlyUsed() { clear(); }

    T* find(const QString& sql)
    {
        auto it = bySql_.find(sql);
        if (it == bySql_.end())
            return nullptr;
        recent_.splice(recent_.begin(), recent_, it->second);
        return &it->second->second;
    }
    void put(const QString& sql, T value)
    {
        if (recent_.size() >= Connection::kCachedStatements) {
            bySql_.erase(recent_.back().first);
            drop_(recent_.back().second);
            recent_.pop_back();
        }
        recent_.emplace_front(sql, std::move(value));
        bySql_.emplace(sql, recent_.begin());
    }
    void forget(const QString& sql)
    {
        auto it = bySql_.find(sql);
        if (it == bySql_.end())
            return;
        drop_(it->second->second);
        recent_.erase(it->second);
        bySql_.erase(it);
    }
    void clear()
    {
        for (auto& entry : recent_)
            drop_(entry.second);
        recent_.clear();
        bySql_.clear();
    }
    size_t size() const { return recent_.size(); }

private:
    void (*drop_)(T&);
    std::list<std::pair<QString, T>> recent_;
    std::unordered_map<QString, typename std::list<std::pair<QString, T>>::iterator> bySql_;
};

// The connection's prepared statements: for recordsets and ODBC as QtSql
// queries; for statements run on an embedded file, the file's own statements,
// run through the SQLite API as QtSql would run them. Also the primary keys
// asked of the driver.
struct Connection::Cache {
    RecentlyUsed<std::shared_ptr<QSqlQuery>> queries{[](std::shared_ptr<QSqlQuery>&) {}};
    RecentlyUsed<sqlite3_stmt*> statements{[](sqlite3_stmt*& st) { sqlite3_finalize(st); }};
    std::unordered_map<QString, QStringList> keys;

    void clear()
    {
        queries.clear();
        statements.clear();
        keys.clear();
    }
};

Connection::Connection() : cache_(std::make_unique<Cache>()) {}

Connection::~Connection()
{
    close();
}

bool Connection::isOpen() const
{
    return engine_ != Engine::None && db_.isOpen();
}

QSqlDatabase Connection::database() const
{
    return db_;
}

bool Connection::prepareWithTimeout(QSqlQuery& q, const QString& sql) const
{
    if (engine_ != Engine::Odbc)
        return true;
    if (!q.prepare(sql))
        return false;
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    // QODBC hands out its handles as SQLHANDLE, a void pointer.
    if (h.isValid() && (h.metaType() == QMetaType::fromType<SQLHANDLE>() || qstrcmp(h.typeName(), "SQLHANDLE") == 0)) {
        SQLHANDLE stmt = *static_cast<const SQLHANDLE*>(h.constData());
        // A driver that cannot time out statements answers with an error or a
        // changed value; the statement then runs as the driver allows.
        if (stmt)
            SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT,
                           reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(std::max(0, commandTimeout_))), 0);
    }
    return true;
}

void Connection::requireOpen() const
{
    if (!isOpen())
        throw DbError("Operation is not allowed when the connection is closed");
}

void Connection::open()
{
    if (isOpen())
        throw DbError("Operation is not allowed when the connection is open");
    const ConnectionString cs = ConnectionString::parse(connectionString_);
    const QString driver = cs.valueOr(QStringLiteral("driver"));
    if (!driver.isEmpty() && isOdbcDriverInstalled(driver)) {
        openOdbc(connectionString_);
    } else if (isAccessDriverName(driver)) {
        openEmbedded(cs.valueOr(QStringLiteral("dbq")), cs.valueOr(QStringLiteral("pwd")));
    } else if (isSqlServerDriverName(driver)) {
        openOdbc(sqlServerFallbackConnectionString(cs));
    } else if (driver.isEmpty() && cs.value(QStringLiteral("dsn"))) {
        openOdbc(connectionString_);
    } else {
        throw DbError(QStringLiteral("Data source name not found and no default driver specified (%1)")
                          .arg(driver));
    }
}

void Connection::openEmbedded(const QString& path, const QString& password)
{
    if (path.isEmpty())
        throw DbError("No database file given");
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw DbError(QStringLiteral("Could not find file '%1'").arg(path));
    if (!looksLikeSqliteFile(path))
        throw DbError(QStringLiteral("Unrecognized database format '%1'").arg(path));

    name_ = newConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        const int timeoutMs = std::max(1, commandTimeout_) * 1000;
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(timeoutMs));
        if (!db.open()) {
            const QString why = errorText(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name_);
            throw DbError(QStringLiteral("Could not open '%1': %2").arg(path, why));
        }
        db_ = db;
    }
    sqlite_ = sqliteHandle(db_);
    engine_ = Engine::EmbeddedSqlite;
    // A file that carries a password opens only with that password.
    try {
        checkEmbeddedPassword(path, password);
        if (writeAheadLog_)
            enterWriteAheadLog(path);
    } catch (...) {
        close();
        throw;
    }
}

// Runs its queries to the end, so that none holds the file when the caller goes on.
void Connection::checkEmbeddedPassword(const QString& path, const QString& password)
{
    {
        QSqlQuery probe(database());
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
            throw DbError(QStringLiteral("Unrecognized database format '%1'").arg(path));
        QSqlQuery q(database());
        q.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"));
        q.addBindValue(QString::fromLatin1(kPasswordTable));
        if (q.exec() && q.next()) {
            QSqlQuery p(database());
            if (!p.exec(QStringLiteral("SELECT Salt, Hash FROM %1").arg(QString::fromLatin1(kPasswordTable))))
                throw DbError("Not a valid password");
            bool ok = false;
            bool anyRow = false;
            while (p.next()) {
                anyRow = true;
                if (passwordHash(p.value(0).toString(), password) == p.value(1).toString())
                    ok = true;
            }
            if (anyRow && !ok)
                throw DbError("Not a valid password");
        }
    }
}

void Connection::enterWriteAheadLog(const QString& path)
{
    const QString note = path + QStringLiteral("-morvane-journal");
    // A note left by a connection that never closed names the file's own mode.
    QString own = readJournalNote(note);
    const bool noted = !own.isEmpty();
    if (!noted)
        own = pragmaText(database(), QStringLiteral("PRAGMA journal_mode"));
    if (own != u"wal" || noted) {
        if (!noted)
            writeJournalNote(note, own);
        ownJournalMode_ = own;
        journalNote_ = note;
        // Another program using the file keeps it in its own mode: no waiting for it.
        if (switchJournalMode(QStringLiteral("wal")) != u"wal") {
            if (!noted)
                QFile::remove(note);
            ownJournalMode_.clear();
            journalNote_.clear();
            // Without the log a commit is safe only at the file's own sync level.
            return;
        }
        if (sqlite_) {
            // Closed to be opened again, the file keeps its log as it stands; the
            // merge into the file waits for the close that puts it back.
            sqlite3_db_config(sqlite_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
    }
    pragmaText(database(), QStringLiteral("PRAGMA synchronous = NORMAL"));
    // The log is merged into the file in steps of about 4 MB, each a short pause;
    // steps of 1 MB cost a transfer a fifth of its time in flushes.
    pragmaText(database(), QStringLiteral("PRAGMA wal_autocheckpoint = 1024"));
}

// Changes the journal mode without waiting for other users of the file; answers
// the mode the file is in afterwards ("" when the change failed).
QString Connection::switchJournalMode(const QString& mode)
{
    const QString timeout = QString::number(std::max(1, commandTimeout_) * 1000);
    QString now;
    try {
        pragmaText(db_, QStringLiteral("PRAGMA busy_timeout = 0"));
        now = pragmaText(db_, QStringLiteral("PRAGMA journal_mode = ") + mode);
    } catch (const DbError&) {
        now.clear();
    }
    try {
        pragmaText(db_, QStringLiteral("PRAGMA busy_timeout = ") + timeout);
    } catch (const DbError&) {
    }
    return now;
}

// Puts the file back into its own journal mode; a file still in use elsewhere keeps
// its note, and the next connection puts it back.
void Connection::restoreJournalMode()
{
    const QString mode = ownJournalMode_;
    const QString note = journalNote_;
    ownJournalMode_.clear();
    journalNote_.clear();
    if (mode.isEmpty() || !db_.isOpen())
        return;
    if (switchJournalMode(mode) == mode)
        QFile::remove(note);
}

void Connection::openOdbc(const QString& text)
{
    name_ = newConnectionName();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name_);
    db.setDatabaseName(text);
    if (connectionTimeout_ > 0)
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(connectionTimeout_));
    if (!db.open()) {
        const QString why = errorText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        name_.clear();
        // The server is named as the string gave it; the string, which holds the
        // password, is not.
        const auto server = ConnectionString::parse(connectionString_).value(QStringLiteral("server"));
        throw DbError(server ? QStringLiteral("Could not connect to '%1': %2").arg(*server, why)
                             : QStringLiteral("Could not connect: %1").arg(why));
    }
    db_ = db;
    engine_ = Engine::Odbc;
    dbmsName_ = odbcDbmsName(db_);
    if (needsNoCountOff(dbmsName_)) {
        try {
            execute(QStringLiteral("SET NOCOUNT OFF"));
        } catch (...) {
            close();
            throw;
        }
    }
}

bool needsNoCountOff(const QString& dbmsName)
{
    return dbmsName == u"Microsoft SQL Server";
}

std::shared_ptr<QSqlQuery> Connection::preparedQuery(const QString& sql)
{
    std::shared_ptr<QSqlQuery>* kept = cache_->queries.find(sql);
    // A statement that a recordset still has in hand is not lent twice.
    if (kept && kept->use_count() == 1)
        return *kept;
    auto q = std::make_shared<QSqlQuery>(database());
    q->setForwardOnly(true);
    q->setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!(engine_ == Engine::Odbc ? prepareWithTimeout(*q, sql) : q->prepare(sql)))
        throw DbError(QStringLiteral("%1 [%2]").arg(errorText(q->lastError()), sql));
    if (!kept)
        cache_->queries.put(sql, q);
    return q;
}

void Connection::forgetQuery(const QString& sql)
{
    cache_->queries.forget(sql);
}

size_t Connection::cachedStatements() const
{
    return cache_->queries.size() + cache_->statements.size();
}

const QStringList& Connection::primaryKeyOf(const QString& table)
{
    const QString id = table.toLower();
    auto it = cache_->keys.find(id);
    if (it == cache_->keys.end()) {
        QStringList names;
        const QSqlIndex index = database().primaryIndex(table);
        for (int i = 0; i < index.count(); ++i)
            names << index.fieldName(i);
        it = cache_->keys.emplace(id, names).first;
    }
    return it->second;
}

namespace {

QString sqliteError(sqlite3* db)
{
    return QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(db)));
}

// Binds one value as QtSql's SQLite driver binds it: Null (a null text too) as
// NULL, whole numbers and truth values as integers, doubles as reals, byte arrays
// as blobs, everything else as its text.
int bindValue(sqlite3_stmt* st, int i, const QVariant& v)
{
    const int type = v.userType();
    if (v.isNull() || (type == QMetaType::QString && v.toString().isNull()) ||
        (type == QMetaType::QByteArray && v.toByteArray().isNull()))
        return sqlite3_bind_null(st, i);
    switch (type) {
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(st, i, v.toInt());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QString text = v.toString();
        return sqlite3_bind_text16(st, i, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    }
}

}  // namespace

// A statement on an embedded file: prepared once and kept, then run with new
// values straight through the SQLite API.
qint64 Connection::executeEmbedded(const QString& sql, const QVariantList& params)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_stmt** kept = cache_->statements.find(sql)) {
        st = *kept;
    } else {
        const void* tail = nullptr;
        const int rc = sqlite3_prepare16_v2(sqlite_, sql.utf16(), int(sql.size() * sizeof(QChar)), &st, &tail);
        if (rc != SQLITE_OK) {
            const QString why = sqliteError(sqlite_);
            sqlite3_finalize(st);
            throw DbError(QStringLiteral("%1 [%2]").arg(why, sql));
        }
        const QString rest =
            tail ? QString::fromUtf16(static_cast<const char16_t*>(tail)).trimmed() : QString();
        if (!st || !rest.isEmpty()) {
            sqlite3_finalize(st);
            throw DbError(QStringLiteral("%1 [%2]")
                              .arg(st ? QStringLiteral("Unable to execute multiple statements at a time")
                                      : QStringLiteral("No statement"),
                                   sql));
        }
        cache_->statements.put(sql, st);
    }
    const auto fail = [&](const QString& why) {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        cache_->statements.forget(sql);
        return DbError(QStringLiteral("%1 [%2]").arg(why, sql));
    };
    if (sqlite3_bind_parameter_count(st) != params.size())
        throw fail(QStringLiteral("Parameter count mismatch"));
    for (int i = 0; i < params.size(); ++i) {
        if (bindValue(st, i + 1, params[i]) != SQLITE_OK)
            throw fail(sqliteError(sqlite_));
    }
    const qint64 before = sqlite3_total_changes64(sqlite_);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw fail(sqliteError(sqlite_));
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return sqlite3_total_changes64(sqlite_) - before;
}

qint64 Connection::execute(const QString& sql, const QVariantList& params)
{
    requireOpen();
    qint64 affected;
    if (sqlite_) {
        affected = executeEmbedded(sql, params);
    } else {
        const std::shared_ptr<QSqlQuery> q = preparedQuery(sql);
        for (int i = 0; i < params.size(); ++i)
            q->bindValue(i, params[i]);
        if (!q->exec()) {
            const QString why = errorText(q->lastError());
            q->finish();
            forgetQuery(sql);
            throw DbError(QStringLiteral("%1 [%2]").arg(why, sql));
        }
        affected = q->numRowsAffected();
        q->finish();
    }
    // A driver that does not know a statement's row count answers -1.
    return rowCountsUnknown_ || affected < 0 ? kRowCountUnknown : affected;
}

void Connection::beginTrans()
{
    requireOpen();
    if (inTransaction_)
        throw DbError("A transaction is already open");
    QSqlDatabase db = database();
    if (!db.transaction())
        throw DbError(QStringLiteral("Could not begin a transaction: %1").arg(errorText(db.lastError())));
    inTransaction_ = true;
}

void Connection::commitTrans()
{
    requireOpen();
    if (!inTransaction_)
        throw DbError("No transaction is open");
    QSqlDatabase db = database();
    if (!db.commit())
        throw DbError(QStringLiteral("Could not commit: %1").arg(errorText(db.lastError())));
    inTransaction_ = false;
}

void Connection::rollbackTrans()
{
    if (!inTransaction_ || !isOpen()) {
        inTransaction_ = false;
        return;
    }
    QSqlDatabase db = database();
    inTransaction_ = false;
    if (!db.rollback())
        throw DbError(QStringLiteral("Could not roll back: %1").arg(errorText(db.lastError())));
}

void Connection::attach(Recordset* rs)
{
    if (std::find(recordsets_.begin(), recordsets_.end(), rs) == recordsets_.end())
        recordsets_.push_back(rs);
}

void Connection::detach(Recordset* rs)
{
    recordsets_.erase(std::remove(recordsets_.begin(), recordsets_.end(), rs), recordsets_.end());
}

void Connection::close()
{
    closeConnection(false);
}

void Connection::closeKeepingLog()
{
    closeConnection(true);
}

void Connection::closeConnection(bool keepLog)
{
    // Close what is open on the connection first.
    auto open = recordsets_;
    for (Recordset* rs : open)
        rs->detachFromConnection();
    recordsets_.clear();
    cache_->clear();
    if (engine_ != Engine::None && !name_.isEmpty()) {
        if (db_.isOpen()) {
            if (inTransaction_)
                db_.rollback();
            if (keepLog) {
                ownJournalMode_.clear();
                journalNote_.clear();
            } else {
                if (sqlite_)
                    sqlite3_db_config(sqlite_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
                restoreJournalMode();
            }
            db_.close();
        }
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    inTransaction_ = false;
    engine_ = Engine::None;
    sqlite_ = nullptr;
    name_.clear();
    dbmsName_.clear();
}

void setEmbeddedFilePassword(const QString& path, const QString& password)
{
    Connection cn;
    cn.setConnectionString(QStringLiteral("driver={Microsoft Access Driver (*.mdb)};dbq=%1").arg(path));
    // Opening checks an existing password; go around it to replace the password.
    const QString name = newConnectionName();
    {
        if (!QFileInfo(path).isFile() || !looksLikeSqliteFile(path))
            throw DbError(QStringLiteral("Unrecognized database format '%1'").arg(path));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            throw DbError(QStringLiteral("Could not open '%1'").arg(path));
        QSqlQuery q(db);
        const QString table = QString::fromLatin1(kPasswordTable);
        bool ok = q.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
        if (ok && !password.isEmpty()) {
            const QString salt =
                QString::number(QRandomGenerator::system()->generate64(), 16) +
                QString::number(QRandomGenerator::system()->generate64(), 16);
            ok = q.exec(QStringLiteral("CREATE TABLE %1 (Salt TEXT, Hash TEXT)").arg(table));
            if (ok) {
                q.prepare(QStringLiteral("INSERT INTO %1 (Salt, Hash) VALUES (?, ?)").arg(table));
                q.addBindValue(salt);
                q.addBindValue(passwordHash(salt, password));
                ok = q.exec();
            }
        }
        q = QSqlQuery();
        db.close();
        if (!ok) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw DbError("Could not set the file password");
        }
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace morvane::db
