/*
 * Builds the texts a transfer shows and checks the shop-file path. ShopFilePathMessage returns its
 * verdict as a text, where empty means that the path can be used, so callers test it with isEmpty
 * and show it as it is.
 */
#include "core/messages.h"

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

bool isNormalFile(const QString& path)
{
    const QFileInfo info(path);
    // On Unix a name with a leading dot is hidden, so "/data/.shop.mdb" is refused even though it
    // exists.
    return info.isFile() && !info.isHidden();
}

QString ShopFilePathMessage(const QString& shopFilePath)
{
    const QString path = trimBlanks(shopFilePath);
    // Tested first, because an empty path is no normal file either and would otherwise be reported
    // as a file not found.
    if (path.isEmpty())
        return messages::shopFileNotSet();
    // The ending picks the text: a missing "/data/shop.accdb" gives D1, and any other ending,
    // "ACCDB" included, gives D2.
    if (!isNormalFile(path))
        return path.right(5) == u"accdb" ? messages::shopAccdbNotFound() : messages::shopMdbNotFound();
    return {};
}

}  // namespace morvane
