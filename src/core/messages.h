#pragma once
// The messages a transfer shows, the shop-file path check that the window and the
// maintenance commands share, and the stop raised when the window is closed.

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

// A normal file: exists, is no folder and is not hidden.
bool isNormalFile(const QString& path);

// The warning for the Access option's shop-file path as typed: C when it is blank,
// D1 or D2 when no normal file is there; "" when the path names a normal file.
QString ShopFilePathMessage(const QString& shopFilePath);

// Raised by a window that is closed while a transfer runs: the transfer stops at
// once, the open transaction is rolled back and no message is shown.
struct TransferCancelled : Error {
    TransferCancelled() : Error(std::string("The window was closed during the transfer")) {}
};

}  // namespace morvane
