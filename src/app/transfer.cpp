/*
 * Takes one transfer from the click to an idle window. ClickUpDate copies the inputs into
 * RunState, checks the paths, locks the price-list file and opens both connections; the version,
 * the brand and RunTransfer follow in that order, since each builds on what the step before left
 * in RunState. RunTransfer catches nothing, so an exception from its steps reaches ClickUpDate,
 * which rolls back and closes.
 */
#include "app/transfer.h"

#include "core/connections.h"
#include "core/detection.h"
#include "core/staging.h"
#include "identity/identity.h"
#include "passes/passes.h"
#include "text/mdu_value.h"

#include <QFileInfo>
#include <QLockFile>

namespace morvane {

namespace {

void closeConnection(std::unique_ptr<db::Connection>& cn)
{
    if (cn)
        cn->close();
}

template <typename F>
void ignoringFailure(F&& step)
{
    try {
        step();
    } catch (...) {
    }
}

// Rolls back what is open and closes everything, each step ignoring its own failure.
void abandon(RunState& s)
{
    // The rollback needs the shop connection still open, so it comes first. Each step has its own
    // guard because a single try around them all would skip the remaining closes after the first
    // failure.
    ignoringFailure([&] {
        if (s.cnADO2)
            s.cnADO2->rollbackTrans();
    });
    ignoringFailure([&] { s.rsData.close(); });
    ignoringFailure([&] { s.rsFind.close(); });
    ignoringFailure([&] { closeConnection(s.cnPriceList); });
    ignoringFailure([&] { closeConnection(s.cnADO2); });
}

void becomeIdle(UiPort& ui)
{
    ui.setBusyPointer(false);
    ui.setUpdateEnabled(true);
}

}  // namespace

void ClickUpDate(RunState& s)
{
    UiPort& ui = *s.ui;
    try {
        ui.setBusyPointer(true);
        ui.setUpdateEnabled(false);
        // The boxes and options as they stand now serve the whole transfer.
        s.inputs = ui.readInputs();

        const auto stop = [&](const QString& text) {
            ui.showMessage(text, MessageStyle::Warning);
            becomeIdle(ui);
        };
        const QString priceListPath = trimBlanks(s.inputs.priceListPath);
        if (priceListPath.isEmpty())
            return stop(messages::priceListNotSet(s.strBrandName));
        if (!isNormalFile(priceListPath))
            return stop(messages::priceListNotFound(s.strBrandName));
        if (s.inputs.optAccess) {
            const QString problem = ShopFilePathMessage(s.inputs.shopFilePath);
            if (!problem.isEmpty())
                return stop(problem);
        } else {
            // With SQL Server the path is blanked in the copied inputs too, not just in the box:
            // AccessDriverRule then sees an empty path and picks the mdb driver for the price
            // list.
            ui.setShopFilePath(QString());
            s.inputs.shopFilePath.clear();
        }

        // One transfer or preparation command at a time on a price-list file; the
        // lock is held until the click ends.
        QLockFile priceListLock(QFileInfo(priceListPath).canonicalFilePath() + QStringLiteral(".lock"));
        // With 0 a lock does not go stale by age, so a transfer longer than Qt's default of 30
        // seconds keeps its lock.
        priceListLock.setStaleLockTime(0);
        if (!priceListLock.tryLock(0)) {
            ui.showMessage(messages::cannotSave(), MessageStyle::Plain);
            becomeIdle(ui);
            return;
        }

        s.progress(messages::moving(s.strBrandName));
        OpenPriceListConnection(s);
        OpenShopConnection(s);

        const auto closeBoth = [&] {
            closeConnection(s.cnPriceList);
            closeConnection(s.cnADO2);
        };
        // Must run before the brand lookup: it fills strVer, which decides the table that lookup
        // reads.
        if (CheckVersion(s) == 0) {
            closeBoth();
            ui.showMessage(messages::wrongVersion(), MessageStyle::Question);
        } else {
            FindBrandIDByVersion(s);
            if (s.lngBrandID == 0) {
                closeBoth();
                ui.showMessage(messages::brandNotFound(s.strBrandName), MessageStyle::Question);
            } else {
                RunTransfer(s);
                closeBoth();
                ui.showMessage(messages::finished(), MessageStyle::Plain);
            }
        }
        becomeIdle(ui);
    } catch (const TransferCancelled&) {
        // Has to stay ahead of the catch-all, which would show message H for a window that is
        // already closing.
        abandon(s);
        becomeIdle(ui);
    } catch (...) {
        abandon(s);
        ui.showMessage(messages::cannotSave(), MessageStyle::Plain);
        becomeIdle(ui);
    }
}

void RunTransfer(RunState& s)
{
    // Creating the table anew discards the staged rows of all brands, while the other branch
    // removes those of lngBrandID and keeps the table.
    if (s.inputs.createTable) {
        if (s.inputs.optAccess)
            CreatePriceListAccess(s);
        else
            CreatePriceListSql(s);
    } else {
        DeleteStagedRows(s);
    }
    MovePriceListChunks(s);
    FindChangedPartsByVersion(s);
    if (HasPriceListAllRows(s) == 1) {
        MovePriceListAll(s);
        ListChangedPartsByVersion(s);
    }
    if (s.inputs.reorganise)
        ReorganiseAltGroupsByVersion(s);
}

}  // namespace morvane
