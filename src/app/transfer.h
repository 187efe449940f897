#pragma once
// One transfer, as the UpDate button starts it: check both paths, open both
// databases, tell the version tag and the brand, run the transfer steps, close.

#include "app/state/run_state.h"
#include "text/errors.h"

#include <QString>

namespace morvane {

// The messages of a transfer, by their place in it.
namespace messages {
QString priceListNotSet(const QString& brand);    // A
QString priceListNotFound(const QString& brand);  // B
QString shopFileNotSet();                         // C
QString shopAccdbNotFound();                      // D1
QString shopMdbNotFound();                        // D2
QString wrongVersion();                           // E
QString brandNotFound(const QString& brand);      // F
QString finished();                               // G
QString cannotSave();                             // H
QString moving(const QString& brand);             // progress text before opening
}  // namespace messages

// The warning for the Access option's shop-file path as typed: C when it is blank,
// D1 or D2 when no normal file is there; "" when the path names a normal file.
QString ShopFilePathMessage(const QString& shopFilePath);

// Raised by a window that is closed while a transfer runs: the transfer stops at
// once, the open transaction is rolled back and no message is shown.
struct TransferCancelled : Error {
    TransferCancelled() : Error(std::string("The window was closed during the transfer")) {}
};

// The Click of cmdUpDate: one whole transfer through s.ui. Every exit leaves the
// window idle (normal pointer, button enabled) with both connections closed. Errors
// end in rolling back, closing and message H; nothing is thrown to the caller.
void ClickUpDate(RunState& s);

// The body of a transfer once both databases are open, the version tag is known and
// lngBrandID is not 0: the staging table, the passes, the reorganise pass.
// Handles no errors.
void RunTransfer(RunState& s);

}  // namespace morvane
