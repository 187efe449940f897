#include "app/transfer.h"

#include "app/detection.h"
#include "app/staging.h"
#include "app/state/connections.h"
#include "identity/identity.h"
#include "text/mdu_value.h"

#include <QFileInfo>

namespace morvane {

namespace messages {
QString priceListNotSet(const QString& brand)
{
    return QStringLiteral("ยังมิได้กำหนดที่อยู่ข้อมูล  PriceList_") + brand + QStringLiteral(".mdb");
}
QString priceListNotFound(const QString& brand)
{
    return QStringLiteral("ที่จัดเก็บข้อมูล  PriceList_") + brand + QStringLiteral(".mdb  หาไม่พบ");
}
QString shopFileNotSet() { return QStringLiteral("ยังมิได้กำหนดที่อยู่ข้อมูล"); }
QString shopAccdbNotFound() { return QStringLiteral("ที่จัดเก็บข้อมูล  Zentavo.accdb  หาไม่พบ"); }
QString shopMdbNotFound() { return QStringLiteral("ที่จัดเก็บข้อมูล  Zentavo.mdb  หาไม่พบ"); }
QString wrongVersion()
{
    return QStringLiteral(
        "กำหนด Vertion ของฐานข้อมูลผิด  ให้ติดต่อผู้ติดตั้งระบบ  หรือ  ผู้จำหน่าย ZentavoSoft");
}
QString brandNotFound(const QString& brand)
{
    return QStringLiteral("ไม่สามารถหา Files ") + brand + QStringLiteral("ในฐานข้อมูล ไม่สามารถบันทึกได้");
}
QString finished() { return QStringLiteral("เสร็จแล้วจ้า"); }
QString cannotSave() { return QStringLiteral("ไม่สามรถบันทึกได้"); }
QString moving(const QString& brand)
{
    return QStringLiteral("กำลังย้าน  Price ") + brand + QStringLiteral("  ชั่วคราว");
}
}  // namespace messages

namespace {

// A normal file: exists, is no folder and is not hidden.
bool isNormalFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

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

QString ShopFilePathMessage(const QString& shopFilePath)
{
    const QString path = trimBlanks(shopFilePath);
    if (path.isEmpty())
        return messages::shopFileNotSet();
    if (!isNormalFile(path))
        return path.right(5) == u"accdb" ? messages::shopAccdbNotFound() : messages::shopMdbNotFound();
    return {};
}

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
            ui.setShopFilePath(QString());
            s.inputs.shopFilePath.clear();
        }

        s.progress(messages::moving(s.strBrandName));
        OpenPriceListConnection(s);
        OpenShopConnection(s);

        const auto closeBoth = [&] {
            closeConnection(s.cnPriceList);
            closeConnection(s.cnADO2);
        };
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
    if (s.inputs.createTable) {
        if (s.inputs.optAccess)
            CreatePriceListAccess(s);
        else
            CreatePriceListSql(s);
    } else {
        DeleteStagedRows(s);
    }
    // The main pass over the chunk tables and the check that refills PriceListAll go here.
    if (HasPriceListAllRows(s) == 1) {
        // The second pass over PriceListAll and the change report go here.
    }
    if (s.inputs.reorganise)
        ReorganiseAltGroupsByVersion(s);
}

}  // namespace morvane
