#pragma once
// Rows of one query, walked forward one at a time. Only the row in hand is held,
// so a walk over a large table costs the memory of one row.
//
// A recordset opened on a select of plain columns of one table takes each row's
// key with it (the rowid of an embedded file, the primary key through ODBC); its
// count is taken once, so a walk's total stays what it was at the first count. It
// can also add a row or change the row in hand (addNew / setField / update); the
// change of a stored row goes by the row's key and is made optimistically: it
// applies only while the row still holds the values read, so rows with equal
// values are changed one at a time. Without a key (another kind of select, or a
// table without a primary key through ODBC) a change finds its row by all the
// values read.

#include "db/field.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

class QSqlQuery;

namespace morvane::db {

class Connection;

enum CursorType { OpenKeyset = 1 };
enum LockType { LockOptimistic = 3 };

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
    bool isOpen() const { return connection_ != nullptr; }
    bool eof() const;
    // Exact number of rows the statement selects, counted at the first call.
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
    void fetch();
    qint64 countRows();

    Connection* connection_ = nullptr;
    std::unique_ptr<QSqlQuery> query_;
    QString sql_;
    QVariantList params_;
    bool eof_ = true;
    QSqlRecord row_;
    // Editing
    enum class Edit { None, Adding, Changing } edit_ = Edit::None;
    QSqlRecord original_;
    QSqlRecord edited_;
    QString table_;
    // The key of the table walked, and the key of the row in hand.
    QStringList keyColumns_;
    QVariantList key_;
    qint64 count_ = -1;
};

}  // namespace morvane::db
