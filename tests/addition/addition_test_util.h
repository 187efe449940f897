#pragma once
// A shop file of one version tag with staged rows, a run state over it opened as a
// transfer opens it, and the stored rows read back as their SQL literals.

#include "addition/addition.h"
#include "core/run_state.h"
#include "core/ui_port.h"
#include "shop_layouts.h"
#include "test_support.h"
#include "test_text.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <array>
#include <ostream>
#include <utility>

namespace morvane::test {

// The window as far as the addition step uses it.
class AdditionUi : public QuietUi {
public:
    QStringList progressTexts;
    QStringList itemTexts;
    int eventsLetThrough = 0;
    // Times events were let through while a transaction was open on the shop connection.
    int eventsInTransaction = 0;
    const RunState* state = nullptr;
    // Set: the shop connection answers no row counts from the first row on.
    bool rowCountsUnknown = false;

    void setProgressText(const QString& text) override { progressTexts << text; }
    void setItemText(const QString& text) override { itemTexts << text; }
    void letEventsThrough() override
    {
        ++eventsLetThrough;
        if (state && state->cnADO2 && state->cnADO2->inTransaction())
            ++eventsInTransaction;
        if (state && state->cnADO2)
            state->cnADO2->setRowCountsUnknown(rowCountsUnknown);
    }
};

// One staged row of PriceList, in the values the update step stages.
struct Staged {
    QString kind;
    QString partNo;
    std::array<std::pair<QString, QString>, 5> alts{};  // (AKind_k, AltNO_k)
    QString eName;
    QString tName;
    QStringList models;  // Model_1 .. (the rest empty)
    QString description;
    QString import;
    QVariant price = 0;
    QVariant sale = 0;
    qint32 brandId = 7;

    // The update step stages empty texts, never Null.
    static QString text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }
    Row row() const
    {
        Row r{brandId, text(partNo), text(kind)};
        for (const auto& [k, n] : alts)
            r << text(n) << text(k);
        r << text(eName) << text(tName);
        for (int m = 0; m < 12; ++m)
            r << text(m < models.size() ? models[m] : QString());
        r << text(description) << text(import) << price << text({}) << sale << text({});
        return r;
    }
};

// The run state of brand 7 of VADUDA on the shop file at `path`, as a transfer
// sets it: the file's box filled under both options, and the server, login and
// database boxes under the SQL option.
inline void setRunState(RunState& s, UiPort& ui, const QString& path, const QString& tag, bool optAccess)
{
    s.ui = &ui;
    s.strBrandName = QStringLiteral("VADUDA");
    s.strVer = tag;
    s.lngBrandID = 7;
    s.inputs.optAccess = optAccess;
    s.inputs.shopFilePath = path;
    if (!optAccess) {
        registerSqlServerOdbcDriver();
        s.inputs.server = QStringLiteral("localhost");
        s.inputs.login = QStringLiteral("sa");
        s.inputs.database = path;
    }
}

class AdditionShop {
    TempDir dir_;

public:
    explicit AdditionShop(const QString& tag, bool optAccess = true)
    {
        path = dir_.file(QStringLiteral("Zentavo.accdb"));
        layouts::createShop(path, tag, 7);
        setRunState(s, ui, path, tag, optAccess);
        ui.state = &s;
    }

    void stage(const Staged& row) { insertRows(path, QStringLiteral("PriceList"), {row.row()}); }
    void exec(const QString& sql) { execSql(path, sql); }

    // What the transfer's handler does after an error: roll back, close the recordsets.
    void abandon()
    {
        if (s.cnADO2)
            s.cnADO2->rollbackTrans();
        s.rsData.close();
        s.rsFind.close();
    }

    // Each row of the table as its values' SQL literals joined with ", ".
    QStringList literalRows(const QString& table, const QStringList& columns, const QString& orderBy) const
    {
        QStringList quoted;
        for (const QString& c : columns)
            quoted << QStringLiteral("quote(\"%1\")").arg(c);
        QStringList out;
        for (const Row& r : queryRows(path, QStringLiteral("SELECT ") + quoted.join(QStringLiteral(" || ', ' || ")) +
                                                QStringLiteral(" FROM ") + table + QStringLiteral(" ORDER BY ") + orderBy))
            out << r.value(0).toString();
        return out;
    }
    QStringList ptaRows() const
    {
        return literalRows(QStringLiteral("Pta7"), layouts::ptaColumns(s.strVer), QStringLiteral("PartID"));
    }
    QStringList altRows() const
    {
        return literalRows(QStringLiteral("Alt7"), layouts::altColumns(s.strVer), QStringLiteral("AltID"));
    }
    QStringList groupRows() const
    {
        return literalRows(QStringLiteral("AltG7"), {QStringLiteral("PartID"), QStringLiteral("AltID")},
                           QStringLiteral("PartID, AltID"));
    }
    // Staged rows left, as "BrandID Kind-PartNO".
    QStringList stagedRows() const
    {
        QStringList out;
        for (const Row& r : queryRows(path, QStringLiteral("SELECT BrandID, Kind, PartNO FROM PriceList ORDER BY BrandID, PartNO, Kind")))
            out << QStringLiteral("%1 %2-%3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
        return out;
    }
    QVariant counter() const
    {
        return queryValue(path, QStringLiteral("SELECT LastID FROM LastID WHERE NameID = 'Pta7'"));
    }

    AdditionUi ui;
    RunState s;
    QString path;
};

}  // namespace morvane::test
