#pragma once
// Rows of one query, walked forward one at a time. Only the row in hand is held,
// so a walk over a large table costs the memory of one row.
//
// A recordset opened on a select of plain columns of one table is a keyset: at
// open it takes the keys of the selected rows in query order (the rowid of an
// embedded file, the primary key through ODBC), reads each row by its key when it
// comes up (a row deleted since is passed over) and counts that snapshot. It can
// also add a row or change the row in hand (addNew / setField / update); the
// change of a stored row goes by its key and is made optimistically: it applies
// only while the row still holds the values read. Without a key (another kind of
// select, or a table without a primary key through ODBC) rows are walked as the
// query returns them and a change finds its row by all the values read.

#include "db/db_error.h"
#include "db/field.h"

#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

class QSqlQuery;

namespace morvane::db {

class Connection;

// A forward-only, read-only recordset walks the query's rows as they come, with
// none of the keyset's key snapshot: the form for look-ups and walks that change
// no row through the recordset.
enum CursorType { OpenForwardOnly = 0, OpenKeyset = 1 };
enum LockType { LockReadOnly = 1, LockOptimistic = 3 };

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Opens on a statement; the recordset is on its first row, or at its end when
    // there is none. Throws DbError. Opening an open recordset closes it first.
    void open(const QString& sql, Connection& connection, const QVariantList& params = {},
              CursorType cursor = OpenKeyset, LockType lock = LockOptimistic);
    // open(sql, connection, params, OpenForwardOnly, LockReadOnly).
    void openReadOnly(const QString& sql, Connection& connection, const QVariantList& params = {})
    {
        open(sql, connection, params, OpenForwardOnly, LockReadOnly);
    }
    bool isOpen() const { return connection_ != nullptr; }
    bool eof() const;
    // Exact number of rows the statement selects.
    qint64 recordCount();

    int fieldCount() const;
    QString fieldName(int index) const;
    // Value of the row in hand; throws DbError at the end or for an unknown name.
    Field field(const QString& name) const;
    Field field(int index) const;
    Field operator[](const QString& name) const { return field(name); }

    void moveNext();

    void addNew();
    void setField(const QString& name, const QVariant& value);
    void update();

    // Harmless when closed.
    void close();

private:
    friend class Connection;
    void detachFromConnection();
    void start(const QString& sql, Connection& connection, const QVariantList& params);
    void fetch();
    void takeRow(const QSqlQuery& q);
    void setRow(const QSqlRecord& r);
    const QSqlRecord& currentRow();
    int indexOf(const QString& name) const;
    DbError failure(QSqlQuery& q);
    bool openKeyset(const QString& sql, Connection& connection, const QVariantList& params);

    Connection* connection_ = nullptr;
    bool readOnly_ = false;
    // Statements of the connection's cache, in hand while the recordset is open.
    std::shared_ptr<QSqlQuery> query_;
    QString sql_;
    QVariantList params_;
    bool eof_ = true;
    // The row in hand: its column names and values, and its record for editing
    // (behind the values while rowStale_).
    QStringList names_;
    QVariantList values_;
    QSqlRecord row_;
    bool rowShaped_ = false;  // the query's columns are taken
    bool rowStale_ = false;
    // Columns looked up by name, as asked.
    mutable QHash<QString, int> columnByName_;
    // Editing
    enum class Edit { None, Adding, Changing } edit_ = Edit::None;
    QSqlRecord original_;
    QSqlRecord edited_;
    QString table_;
    // Keyset
    bool keyset_ = false;
    QStringList keyColumns_;
    std::vector<QVariantList> keys_;
    size_t position_ = 0;
    std::shared_ptr<QSqlQuery> rowQuery_;
};

}  // namespace morvane::db
