#pragma once
// The state one transfer works on: both connections, the shared recordsets and
// statement text, the version tag, the brand and the run flags. It lives as long
// as the window; values survive from one transfer to the next.

#include "core/settings.h"
#include "core/ui_port.h"
#include "db/connection.h"
#include "db/recordset.h"
#include "text/mdu_date.h"
#include "text/version_tags.h"

#include <QString>
#include <memory>
#include <vector>

namespace morvane {

struct RunState {
    UiPort* ui = nullptr;

    // Build settings and the per-user secret settings.
    QString strBrandName;
    Secrets secrets;

    // The boxes and options read once when the transfer starts; every reconnect
    // of that transfer uses them.
    TransferInputs inputs;

    std::unique_ptr<db::Connection> cnPriceList;
    std::unique_ptr<db::Connection> cnADO2;
    db::Recordset rsData;
    db::Recordset rsFind;
    db::Recordset rsCheck;
    QString strSQL;

    // Where today's date comes from; the machine's clock when unset.
    const Clock* clock = nullptr;

    qint32 lngBrandID = 0;
    QString strVer;
    qint16 intUpdateNames = 0;
    qint16 intTryFoldedNo = 0;

    // The PartNO of the staged row the addition's walk took last (a QVariant
    // holding it, or invalid at the start of a walk): the next row lies there or
    // after it.
    QVariant stagedWalkFrom;

    // Work lists of the group routines.
    std::vector<qint32> arrAltGroup;
    qint32 lngAltGroupCount = 0;
    std::vector<qint32> arrRegroup;
    qint32 lngRegroupCount = 0;
    std::vector<qint32> arrFacIDs;
    qint32 lngFacCount = 0;

    // The connection objects are made on first use; releasing one (reset) makes
    // the next use work on a fresh object.
    db::Connection& priceList()
    {
        if (!cnPriceList)
            cnPriceList = std::make_unique<db::Connection>();
        return *cnPriceList;
    }
    db::Connection& shop()
    {
        if (!cnADO2)
            cnADO2 = std::make_unique<db::Connection>();
        return *cnADO2;
    }

    // Traits of the trimmed strVer; nullptr outside the 28 tags.
    const VersionTraits* version() const { return findVersion(strVer); }
    bool brandCodeScheme() const { return isBrandCodeScheme(strVer); }
    // BrandCode of lngBrandID under strVer ("" outside the brand-code scheme).
    QString brandCode() const { return brandCodeFor(strVer, lngBrandID); }
    // Progress to the window, when there is one.
    void progress(const QString& text)
    {
        if (ui) {
            ui->setProgressText(text);
            ui->letEventsThrough();
        }
    }
};

}  // namespace morvane
