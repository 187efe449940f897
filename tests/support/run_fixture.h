#pragma once
// A screenless window for driving transfers, and the two databases of a transfer
// as SQLite files: the shop database and the brand price-list file.

#include "core/messages.h"
#include "core/run_state.h"
#include "core/ui_port.h"
#include "test_support.h"

#include <QFile>
#include <QList>
#include <QMap>
#include <functional>
#include <gtest/gtest.h>

namespace morvane::test {

struct Message {
    QString text;
    MessageStyle style;
    bool operator==(const Message&) const = default;
};

inline void PrintTo(const Message& m, std::ostream* os)
{
    *os << '"' << m.text.toStdString() << "\" style " << int(m.style);
}

class TestUi : public UiPort {
public:
    TransferInputs inputs;
    QList<Message> messages;
    QString progressText, itemText;
    bool busy = false;
    bool updateEnabled = true;
    // Runs whenever events are let through, as a user's edit would.
    std::function<void()> onEvents;
    QMap<std::pair<int, int>, QString> grid;
    int rows = 30;

    TransferInputs readInputs() override { return inputs; }
    void setShopFilePath(const QString& text) override { inputs.shopFilePath = text; }
    void setProgressText(const QString& text) override { progressText = text; }
    void setItemText(const QString& text) override { itemText = text; }
    void letEventsThrough() override
    {
        if (onEvents)
            onEvents();
    }
    void showMessage(const QString& text, MessageStyle style) override { messages.append({text, style}); }
    void setBusyPointer(bool b) override { busy = b; }
    void setUpdateEnabled(bool enabled) override { updateEnabled = enabled; }
    int gridRows() const override { return rows; }
    void setGridRows(int r) override { rows = r; }
    void setGridText(int row, int col, const QString& text) override { grid[{row, col}] = text; }
    QString gridText(int row, int col) const override { return grid.value({row, col}); }
};

// The window above, keeping every progress and item text it was shown.
struct TextKeepingUi : TestUi {
    QStringList progressTexts, itemTexts;
    void setProgressText(const QString& text) override
    {
        TestUi::setProgressText(text);
        progressTexts << text;
    }
    void setItemText(const QString& text) override
    {
        TestUi::setItemText(text);
        itemTexts << text;
    }
};

// Columns 1 to 7 of one row of a window's change-report grid.
inline QStringList gridLine(const UiPort& ui, int row)
{
    QStringList cols;
    for (int c = 1; c <= 7; ++c)
        cols << ui.gridText(row, c);
    return cols;
}

// The window's options for the shop file at `path`: the Access option with the
// file's box, or the SQL option with the server, login and database boxes.
inline void setShopInputs(TransferInputs& inputs, const QString& path, bool optAccess)
{
    inputs.optAccess = optAccess;
    if (optAccess) {
        inputs.shopFilePath = path;
    } else {
        inputs.server = QStringLiteral("localhost");
        inputs.login = QStringLiteral("sa");
        inputs.database = path;
    }
}

inline constexpr auto kStagingColumns = "PriceList(BrandID Long, PartNO Text(40), Kind Text(1))";

// A shop file of the given version holding the brand table rows (BrandID, name).
inline void makeShop(const QString& path, const QString& ver, const Rows& brands = {{7, QStringLiteral("VADUDA")}})
{
    createTables(path, {QStringLiteral("System(Ver Text(20))"), QStringLiteral("Brand(BrandID Long, BrandName Text(50))"),
                        QString::fromLatin1(kStagingColumns)});
    insertRows(path, QStringLiteral("System"), {{ver}});
    insertRows(path, QStringLiteral("Brand"), brands);
}

inline void makePriceList(const QString& path)
{
    createTables(path, {QStringLiteral("PriceList_Count(Count Integer)"),
                        QStringLiteral("PriceListAll(Kind Text(1), PartNO Text(40))")});
}

// A shop file, a price-list file and the run state of a window over them, with
// the Access option and both paths set.
struct RunBench {
    RunBench()
    {
        shop = dir.file(QStringLiteral("Zentavo.accdb"));
        priceList = dir.file(QStringLiteral("PriceList_VADUDA.mdb"));
        makeShop(shop, QStringLiteral("V.31"));
        makePriceList(priceList);
        ui.inputs.optAccess = true;
        ui.inputs.shopFilePath = shop;
        ui.inputs.priceListPath = priceList;
        s.ui = &ui;
        s.strBrandName = QStringLiteral("VADUDA");
    }
    RunBench(const RunBench&) = delete;
    RunBench& operator=(const RunBench&) = delete;

    // The SQL option on the shop file through the ODBC driver manager.
    void useSql()
    {
        ui.inputs.optAccess = false;
        ui.inputs.server = QStringLiteral("localhost");
        ui.inputs.login = QStringLiteral("sa");
        ui.inputs.password = QString();
        ui.inputs.database = shop;
    }
    bool anyConnectionOpen() const
    {
        return (s.cnPriceList && s.cnPriceList->isOpen()) || (s.cnADO2 && s.cnADO2->isOpen());
    }
    TempDir dir;
    QString shop, priceList;
    TestUi ui;
    RunState s;
};

class RunTest : public testing::Test, public RunBench {};

}  // namespace morvane::test
