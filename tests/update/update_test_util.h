#pragma once
// A shop file of one version tag (the shared layouts), a run state opened on it as a transfer opens it (the Access option through the file
// driver, the SQL option through the ODBC driver manager), and list rows to apply.
//
// Rows are inserted and read by column name, so the tests hold whatever the
// column order of the layouts.

#include "core/run_state.h"
#include "core/ui_port.h"
#include "test_support.h"
#include "test_text.h"
#include "update/update.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <ostream>

inline void PrintTo(const QVariant& v, std::ostream* os)
{
    if (v.isNull())
        *os << "Null";
    else if (v.typeId() == QMetaType::QString)
        *os << '"' << v.toString().toStdString() << '"';
    else
        *os << v.toString().toStdString();
}

namespace morvane::test {

class MessageUi : public QuietUi {
public:
    QStringList messages;

    void showMessage(const QString& text, MessageStyle) override { messages << text; }
};

class UpdateDb {
    TempDir dir_;

public:
    // The shop of `tag`; strVer holds `tag` until a test sets it otherwise.
    UpdateDb(const QString& tag, bool optAccess, qint32 brandId = 7, const QList<qint32>& otherBrands = {});

    // Inserts rows naming their columns: insert("Pta7", "PartID, Kind, PartNO", {{1, "K", "A-1"}}).
    void insert(const QString& table, const QString& columns, const Rows& rows);
    void exec(const QString& sql) { execSql(path, sql); }
    Rows rows(const QString& sql) const { return queryRows(path, sql); }
    QVariant value(const QString& sql) const { return queryValue(path, sql); }

    MessageUi ui;
    RunState s;
    QString path;
};

inline const char* optionName(bool optAccess)
{
    return optAccess ? "Access option (file)" : "SQL option (ODBC)";
}

// A list row as the passes hand it over: texts trimmed, replacement numbers blank.
ListValues listRow(const QString& kind, const QString& partNo, const QString& price = {},
                   const QString& sale = {});

// A full list row of a brake pad, with an apostrophe or Thai text in every text
// and the new number N'1 as its first replacement number.
ListValues brakePadRow(const char* kind, const char* number);

}  // namespace morvane::test
