/*
 * Walks the rows of a select forward and writes changes to a row back as INSERT or UPDATE
 * statements. open() either runs the select as it stands or, for a keyset, reads all keys first
 * and then fetches one row per key; both ways end in start(), which attaches to the connection and
 * calls fetch(). The row read lives in names_ and values_, with row_ brought up to date on demand.
 * addNew() or setField() begins an edit in edited_, update() writes it, and moveNext() discards
 * it. close() gives back the queries and the connection.
 */
#include "db/recordset.h"

#include "db/connection.h"
#include "db/db_error.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>

#include <map>
#include <optional>

namespace morvane::db {

namespace {

// Binds by position, so params must be in the order of the '?' marks in the text.
void bindAll(QSqlQuery& q, const QVariantList& params)
{
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params[i]);
}

// The one table of a plain "select ... from <table> [where ...]".
QString singleTable(const QString& sql)
{
    // After the table name only a where, an order by or the end may follow, so a join, a comma
    // list or a table alias gives no match and an empty name, which the edit methods take as not
    // updatable.
    static const QRegularExpression re(
        QStringLiteral("^\\s*select\\s+.+?\\s+from\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*(where\\s.*|order\\s+by\\s.*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        return {};
    return m.captured(1);
}

// A select of plain columns (or *) of one table: the parts a keyset is made of.
struct KeysetSelect {
    QString columns;
    QString table;
    QString tail;  // "where ..." / "order by ...", or empty
};

std::optional<KeysetSelect> keysetSelect(const QString& sql)
{
    // Stricter than singleTable(): the select list must be * or bare column names, because
    // openKeyset() puts it into a second statement. With no expressions there, '?' marks can stand
    // only in the tail.
    static const QRegularExpression re(
        QStringLiteral("^\\s*select\\s+(\\*|[A-Za-z_][A-Za-z0-9_]*(?:\\s*,\\s*[A-Za-z_][A-Za-z0-9_]*)*)\\s+"
                       "from\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*((?:where\\s|order\\s+by\\s).*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression grouped(QStringLiteral("\\b(group\\s+by|union|having)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        return std::nullopt;
    const QString first = m.captured(1).section(u',', 0, 0).trimmed();
    if (first.compare(QStringLiteral("distinct"), Qt::CaseInsensitive) == 0 ||
        first.compare(QStringLiteral("all"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    const QString tail = m.captured(3);
    // Grouped or combined rows do not correspond to single table rows, so no key could find them
    // again. The words are searched in the whole tail, so one inside a quoted text also leads to
    // the plain query, which does no harm.
    if (grouped.match(tail).hasMatch())
        return std::nullopt;
    return KeysetSelect{m.captured(1), m.captured(2), tail};
}

// The key columns of a table: the rowid of an embedded file, the primary key
// through ODBC. Empty: no key.
QStringList keyColumnsOf(Connection& connection, const QString& table)
{
    if (connection.engine() == Engine::EmbeddedSqlite)
        return {QStringLiteral("rowid")};
    return connection.primaryKeyOf(table);
}

}  // namespace

Recordset::Recordset() = default;

Recordset::~Recordset()
{
    close();
}

void Recordset::open(const QString& sql, Connection& connection, const QVariantList& params, CursorType cursor,
                     LockType lock)
{
    // Closing first releases the queries and the registration of an earlier open, so one object
    // can be opened repeatedly.
    close();
    connection.requireOpen();
    readOnly_ = lock == LockReadOnly;
    // openKeyset() returns false before it has changed any member, so the plain query below starts
    // from the closed state.
    if (cursor == OpenKeyset && openKeyset(sql, connection, params))
        return;
    std::shared_ptr<QSqlQuery> q = connection.preparedQuery(sql);
    bindAll(*q, params);
    if (!q->exec()) {
        // The error text is read while the query still holds it, before finish() and before the
        // connection forgets the statement.
        const QString why = errorText(q->lastError());
        q->finish();
        connection.forgetQuery(sql);
        throw DbError(QStringLiteral("%1 [%2]").arg(why, sql));
    }
    if (!q->isSelect()) {
        q->finish();
        throw DbError(QStringLiteral("The statement returns no rows [%1]").arg(sql));
    }
    query_ = std::move(q);
    start(sql, connection, params);
}

// Returns false when the select cannot be walked by key, which lets open() run it plainly. It
// throws once the keys were being read and the reading failed, or when the row query cannot be
// prepared.
bool Recordset::openKeyset(const QString& sql, Connection& connection, const QVariantList& params)
{
    const auto parts = keysetSelect(sql);
    if (!parts)
        return false;
    const QStringList keyColumns = keyColumnsOf(connection, parts->table);
    if (keyColumns.isEmpty())
        return false;
    // The keys of the selected rows, in query order. A select the key cannot be
    // taken of (a view, say) is walked as it stands.
    const QString keySql = QStringLiteral("SELECT %1 FROM %2 %3")
                               .arg(keyColumns.join(QStringLiteral(", ")), parts->table, parts->tail);
    std::shared_ptr<QSqlQuery> keyQuery;
    try {
        keyQuery = connection.preparedQuery(keySql);
    } catch (const DbError&) {
        return false;
    }
    // The key query repeats the whole tail and the select list holds no '?', so the same params
    // fit both statements.
    bindAll(*keyQuery, params);
    // Not reported here: open() goes on to run the caller's own text, and any error then refers to
    // that.
    if (!keyQuery->exec()) {
        keyQuery->finish();
        connection.forgetQuery(keySql);
        return false;
    }
    std::vector<QVariantList> keys;
    while (keyQuery->next()) {
        QVariantList key;
        for (int i = 0; i < keyColumns.size(); ++i)
            key << keyQuery->value(i);
        keys.push_back(std::move(key));
    }
    // next() also returns false on an error, so without this check a broken read would pass for a
    // shorter result.
    const QSqlError keyError = keyQuery->lastError();
    keyQuery->finish();
    if (keyError.isValid()) {
        connection.forgetQuery(keySql);
        throw DbError(QStringLiteral("%1 [%2]").arg(errorText(keyError), sql));
    }

    // For key columns a and b the row query ends in "WHERE a = ? AND b = ?", in the order in which
    // the values were stored in each key.
    QStringList byKey;
    for (const QString& k : keyColumns)
        byKey << k + QStringLiteral(" = ?");
    const QString rowSql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                               .arg(parts->columns, parts->table, byKey.join(QStringLiteral(" AND ")));
    // Prepared into a local first: if this throws, no member has been set and the recordset stays
    // closed.
    std::shared_ptr<QSqlQuery> rowQuery = connection.preparedQuery(rowSql);

    rowQuery_ = std::move(rowQuery);
    keys_ = std::move(keys);
    keyColumns_ = keyColumns;
    position_ = 0;
    keyset_ = true;
    start(sql, connection, params);
    return true;
}

// Attaches the opened query to the connection and reads the first row; a failed
// first read closes the recordset again.
void Recordset::start(const QString& sql, Connection& connection, const QVariantList& params)
{
    // sql_ is kept for error messages, recordCount() and finding the table to edit; params_ is
    // kept so that recordCount() can run the select again.
    sql_ = sql;
    params_ = params;
    // Both belong to the columns of the previous select; kept over, they would give wrong names
    // and indexes.
    rowShaped_ = false;
    columnByName_.clear();
    // Set before fetch(), since failure() uses it to drop the statement and close() uses it to
    // detach.
    connection_ = &connection;
    connection.attach(this);
    edit_ = Edit::None;
    table_.clear();
    try {
        fetch();
    } catch (...) {
        close();
        throw;
    }
}

// The error of a statement in hand; the connection's cache lets go of it, so
// the next use prepares the text afresh.
DbError Recordset::failure(QSqlQuery& q)
{
    // The message is built before finish(), and it quotes the caller's select even when the
    // failing statement is the row query of a keyset.
    const DbError error(QStringLiteral("%1 [%2]").arg(errorText(q.lastError()), sql_));
    q.finish();
    // The text of the failing query itself is passed, since in a keyset it differs from sql_.
    if (connection_)
        connection_->forgetQuery(q.lastQuery());
    return error;
}

// The row the query stands on. The columns are taken once per open; each further
// row only brings its values, and the record of the row is brought up to date
// only when the row is edited.
void Recordset::takeRow(const QSqlQuery& q)
{
    if (!rowShaped_) {
        setRow(q.record());
        rowShaped_ = true;
        return;
    }
    // Relies on every row of one open having the same columns in the same order as the first.
    for (int i = 0; i < values_.size(); ++i)
        values_[i] = q.value(i);
    rowStale_ = true;
}

// Replaces names, values and record together, so all three agree afterwards and nothing is stale.
void Recordset::setRow(const QSqlRecord& r)
{
    row_ = r;
    rowStale_ = false;
    names_.clear();
    values_.clear();
    for (int i = 0; i < row_.count(); ++i) {
        const QSqlField f = row_.field(i);
        names_ << f.name();
        values_ << f.value();
    }
}

// Writes the values of the latest row into row_ if takeRow() left it behind. An edit must start
// from here and not from row_, or it would compare against an older row.
const QSqlRecord& Recordset::currentRow()
{
    if (rowStale_) {
        for (int i = 0; i < values_.size(); ++i)
            row_.setValue(i, values_[i]);
        rowStale_ = false;
    }
    return row_;
}

// Index of a column by name, as the database compares names (letter case aside).
int Recordset::indexOf(const QString& name) const
{
    // The cache is keyed by the spelling asked for, so "ID" and "id" get an entry each. Misses are
    // not stored, and of two columns with the same name the first is found.
    const auto it = columnByName_.constFind(name);
    if (it != columnByName_.constEnd())
        return *it;
    for (int i = 0; i < names_.size(); ++i) {
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) {
            columnByName_.insert(name, i);
            return i;
        }
    }
    return -1;
}

// Brings in the row at the current position, or sets eof_ and leaves a record of null values that
// still carries the column names. addNew() depends on that record when the select found no rows.
void Recordset::fetch()
{
    if (keyset_) {
        while (position_ < keys_.size()) {
            // position_ stays on the row that was found; only moveNext() and a vanished row
            // advance it. With three keys and the second row deleted, moving on from 0 tries 1,
            // finds nothing and stops at 2.
            bindAll(*rowQuery_, keys_[position_]);
            if (!rowQuery_->exec())
                throw failure(*rowQuery_);
            if (rowQuery_->next()) {
                eof_ = false;
                takeRow(*rowQuery_);
                // The values have been copied by now, so the statement can be released and bound
                // again for the next key.
                rowQuery_->finish();
                return;
            }
            if (rowQuery_->lastError().isValid())
                throw failure(*rowQuery_);
            // Deleted since the keys were taken.
            ++position_;
        }
        eof_ = true;
        // The names of the columns, for adding rows: a read that finds nothing.
        QVariantList none;
        for (int i = 0; i < keyColumns_.size(); ++i)
            none << QVariant();
        // In SQL a comparison with NULL is not true for any row, so the statement runs and
        // describes its columns but returns none.
        bindAll(*rowQuery_, none);
        if (!rowQuery_->exec())
            throw failure(*rowQuery_);
        QSqlRecord r = rowQuery_->record();
        rowQuery_->finish();
        for (int i = 0; i < r.count(); ++i)
            r.setNull(i);
        setRow(r);
        return;
    }
    if (query_->next()) {
        eof_ = false;
        takeRow(*query_);
        return;
    }
    // Tells a failed read from the normal end, as next() returns false for both.
    if (query_->lastError().isValid())
        throw failure(*query_);
    eof_ = true;
    // Keep the names of the columns for adding rows.
    QSqlRecord r = query_->record();
    for (int i = 0; i < r.count(); ++i)
        r.setNull(i);
    setRow(r);
}

bool Recordset::eof() const
{
    // A closed recordset reports the end, so a loop on eof() ends without an error.
    return !isOpen() || eof_;
}

qint64 Recordset::recordCount()
{
    if (!isOpen())
        throw DbError("Operation is not allowed when the object is closed");
    // The count is that of the keys taken by open(): rows deleted since are included, rows added
    // since are not.
    if (keyset_)
        return qint64(keys_.size());
    // A query of its own is used so that counting does not move the one being walked. It runs the
    // select again, so the number reflects the data at the time of the call.
    QSqlQuery q(connection_->database());
    q.setForwardOnly(true);
    if (connection_->engine() == Engine::EmbeddedSqlite) {
        const QString countSql = QStringLiteral("SELECT count(*) FROM (%1)").arg(sql_);
        bool ok = q.prepare(countSql);
        if (ok) {
            bindAll(q, params_);
            ok = q.exec();
        }
        if (!ok || !q.next())
            throw DbError(QStringLiteral("%1 [%2]").arg(errorText(q.lastError()), sql_));
        return q.value(0).toLongLong();
    }
    // bindAll() returns nothing, so the comma operator binds first and gives the result of exec();
    // both are skipped if preparing failed.
    const bool ok = connection_->prepareWithTimeout(q, sql_) && (bindAll(q, params_), q.exec());
    if (!ok)
        throw DbError(QStringLiteral("%1 [%2]").arg(errorText(q.lastError()), sql_));
    qint64 n = 0;
    // Here the rows are counted by stepping through the full result, so the cost grows with its
    // size.
    while (q.next())
        ++n;
    if (q.lastError().isValid())
        throw DbError(QStringLiteral("%1 [%2]").arg(errorText(q.lastError()), sql_));
    return n;
}

int Recordset::fieldCount() const
{
    return isOpen() ? int(names_.size()) : 0;
}

QString Recordset::fieldName(int index) const
{
    if (!isOpen() || index < 0 || index >= names_.size())
        throw DbError("Item cannot be found in the collection");
    return names_[index];
}

Field Recordset::field(const QString& name) const
{
    if (!isOpen())
        throw DbError("Operation is not allowed when the object is closed");
    // The index found in names_ also fits edited_, which is a copy of the same record.
    const int i = indexOf(name);
    if (i < 0)
        throw DbError(QStringLiteral("Item cannot be found in the collection (%1)").arg(name));
    return field(i);
}

Field Recordset::field(int index) const
{
    if (!isOpen())
        throw DbError("Operation is not allowed when the object is closed");
    // While an edit is open the pending values are returned, including those not yet written. This
    // comes before the end test so that a new row can be read back even at the end.
    if (edit_ != Edit::None) {
        if (index < 0 || index >= edited_.count())
            throw DbError("Item cannot be found in the collection");
        return Field(edited_.fieldName(index), edited_.value(index));
    }
    if (index < 0 || index >= names_.size())
        throw DbError("Item cannot be found in the collection");
    if (eof_)
        throw DbError("Either BOF or EOF is True, or the current record has been deleted");
    return Field(names_[index], values_[index]);
}

void Recordset::moveNext()
{
    if (!isOpen())
        throw DbError("Operation is not allowed when the object is closed");
    if (eof_)
        throw DbError("Either BOF or EOF is True, or the current record has been deleted");
    // A pending edit is dropped without being written; update() has to be called before moving on.
    edit_ = Edit::None;
    if (keyset_)
        ++position_;
    fetch();
}

void Recordset::addNew()
{
    if (!isOpen())
        throw DbError("Operation is not allowed when the object is closed");
    if (readOnly_)
        throw DbError("Current Recordset does not support updating");
    table_ = singleTable(sql_);
    if (table_.isEmpty())
        throw DbError("The recordset cannot be updated: not a select of one table");
    edit_ = Edit::Adding;
    // Only the column names matter here, as the values are nulled below. An edit already in
    // progress is replaced.
    edited_ = currentRow();
    for (int i = 0; i < edited_.count(); ++i) {
        edited_.setNull(i);
        // The generated flag serves as the mark "set by the caller": setField() raises it and
        // update() writes only the marked columns, leaving the others to the database's defaults.
        edited_.setGenerated(i, false);
    }
}

void Recordset::setField(const QString& name, const QVariant& value)
{
    if (!isOpen())
        throw DbError("Operation is not allowed when the object is closed");
    if (readOnly_)
        throw DbError("Current Recordset does not support updating");
    // The first setField() on a row begins the edit; later calls, and those after addNew(), only
    // add to edited_.
    if (edit_ == Edit::None) {
        if (eof_)
            throw DbError("Either BOF or EOF is True, or the current record has been deleted");
        table_ = singleTable(sql_);
        if (table_.isEmpty())
            throw DbError("The recordset cannot be updated: not a select of one table");
        edit_ = Edit::Changing;
        // The untouched copy is what update() compares with the database, so it must be taken
        // before any value changes.
        original_ = currentRow();
        edited_ = original_;
        for (int i = 0; i < edited_.count(); ++i)
            edited_.setGenerated(i, false);
    }
    const int i = edited_.indexOf(name);
    if (i < 0)
        throw DbError(QStringLiteral("Item cannot be found in the collection (%1)").arg(name));
    edited_.setValue(i, value);
    edited_.setGenerated(i, true);
}

void Recordset::update()
{
    if (!isOpen())
        throw DbError("Operation is not allowed when the object is closed");
    if (edit_ == Edit::None)
        return;
    QStringList names;
    QVariantList values;
    for (int i = 0; i < edited_.count(); ++i) {
        // names and values are filled in step, so the n-th value belongs to the n-th placeholder.
        if (edited_.isGenerated(i)) {
            names << edited_.fieldName(i);
            values << edited_.value(i);
        }
    }
    // Column names become part of the statement text and cannot be bound like values, so only
    // plain identifiers are accepted.
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (const QString& n : names) {
        if (!ident.match(n).hasMatch())
            throw DbError(QStringLiteral("The recordset cannot be updated (column %1)").arg(n));
    }
    if (edit_ == Edit::Adding) {
        if (names.isEmpty())
            throw DbError("No value was set for the new row");
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table_, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        connection_->execute(sql, values);
    } else {
        // An edit in which no column was set ends quietly without a statement.
        if (names.isEmpty()) {
            edit_ = Edit::None;
            return;
        }
        QStringList sets;
        for (const QString& n : names)
            sets << n + QStringLiteral(" = ?");
        QStringList where;
        // The order follows the placeholders: new values first, then the key, then the old values.
        QVariantList params = values;
        if (keyset_) {
            for (int i = 0; i < keyColumns_.size(); ++i) {
                where << keyColumns_[i] + QStringLiteral(" = ?");
                params << keys_[position_][i];
            }
        }
        // Comparing all old values detects a change made by someone else since the read. For a row
        // with id 7 and qty null in a keyset on id, setting qty to 3 gives "SET qty = ? WHERE id =
        // ? AND id = ? AND qty IS NULL" with 3, 7, 7.
        for (int i = 0; i < original_.count(); ++i) {
            const QString n = original_.fieldName(i);
            if (!ident.match(n).hasMatch())
                continue;
            // "= NULL" would match no row, so a null is tested with IS NULL and adds no parameter.
            if (original_.isNull(i)) {
                where << n + QStringLiteral(" IS NULL");
            } else {
                where << n + QStringLiteral(" = ?");
                params << original_.value(i);
            }
        }
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                .arg(table_, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
        // No row matched the old values. The edit stays pending after this throw, until
        // moveNext(), addNew() or close() ends it.
        if (connection_->execute(sql, params) == 0)
            throw DbError("The row cannot be located for updating; it was changed or deleted since it was read");
    }
    // The written values become the current row without reading it again, so a column filled in by
    // the database itself still shows as null after an insert.
    QSqlRecord r = edited_;
    for (int i = 0; i < r.count(); ++i)
        r.setGenerated(i, true);
    setRow(r);
    // After adding at the end there is a current row again, so field() can read it.
    eof_ = false;
    edit_ = Edit::None;
}

// Releases the queries and all keyset state without calling back into the connection; close() does
// that part. Calling it on a closed recordset has no effect.
void Recordset::detachFromConnection()
{
    if (query_) {
        query_->finish();
        query_.reset();
    }
    if (rowQuery_) {
        rowQuery_->finish();
        rowQuery_.reset();
    }
    keyset_ = false;
    keys_.clear();
    keyColumns_.clear();
    position_ = 0;
    connection_ = nullptr;
    eof_ = true;
    edit_ = Edit::None;
}

void Recordset::close()
{
    // The connection is told first, while connection_ is still set; the call below clears it,
    // which makes a second close() harmless.
    if (connection_)
        connection_->detach(this);
    detachFromConnection();
}

}  // namespace morvane::db
