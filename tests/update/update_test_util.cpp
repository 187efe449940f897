/*
 * Gives each update test its own shop database and the list rows to apply to it. Constructing an
 * UpdateDb copies a ready shop file, fills the run state and opens its connection on the copy, so
 * what one test writes does not reach another. Starting rows go in by file path, apart from the
 * run state's connection. The full brake pad row builds on the short list row.
 */
#include "update_test_util.h"

#include "db/currency.h"
#include "shop_layouts.h"

#include <QFile>
#include <QMap>
#include <stdexcept>

namespace morvane::test {

namespace {

// Each shop layout is made once per test program and copied for every test.
void copyOfShop(const QString& path, const QString& tag, qint32 brandId, const QList<qint32>& otherBrands)
{
    static TempDir templates;
    static QMap<QString, QString> made;
    // Tag, brand and other brands together name a layout, such as "P.45 (Bar)|7" or "P.45
    // (Bar)|7,8". The order of the other brands counts: 8,9 and 9,8 make two files.
    QString key = tag + u'|' + QString::number(brandId);
    for (qint32 b : otherBrands)
        key += u',' + QString::number(b);
    auto it = made.find(key);
    if (it == made.end()) {
        const QString file = templates.file(QStringLiteral("shop%1.accdb").arg(made.size()));
        layouts::createShop(file, tag, brandId, otherBrands);
        it = made.insert(key, file);
    }
    if (!QFile::copy(*it, path))
        throw std::runtime_error("cannot copy the shop file");
}

}  // namespace

UpdateDb::UpdateDb(const QString& tag, bool optAccess, qint32 brandId, const QList<qint32>& otherBrands)
{
    path = dir_.file(QStringLiteral("shop.accdb"));
    copyOfShop(path, tag, brandId, otherBrands);
    // The run state points at this object's own ui member, so an UpdateDb must stay where it was
    // built.
    s.ui = &ui;
    s.strBrandName = QStringLiteral("VADUDA");
    s.strVer = tag;
    s.lngBrandID = brandId;
    s.intUpdateNames = 1;
    s.inputs.optAccess = optAccess;
    s.shop().setConnectionString(optAccess ? accessConnectionString(path) : sqlServerConnectionString(path));
    s.shop().open();
}

void UpdateDb::insert(const QString& table, const QString& columns, const Rows& rows)
{
    if (rows.isEmpty())
        return;
    // Builds one statement for all rows: two rows of three columns give (?,?,?),(?,?,?), with the
    // values bound row after row. An empty list returns above, since VALUES needs at least one
    // tuple.
    QStringList tuples;
    QVariantList values;
    for (const Row& r : rows) {
        QStringList marks;
        for (const QVariant& v : r) {
            marks << QStringLiteral("?");
            values << v;
        }
        tuples << u'(' + marks.join(u',') + u')';
    }
    execSql(path, QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(table, columns, tuples.join(u',')), values);
}

ListValues listRow(const QString& kind, const QString& partNo, const QString& price, const QString& sale)
{
    ListValues v;
    v.kind = kind;
    v.partNo = partNo;
    if (!price.isEmpty())
        v.price = *db::Currency::parse(price);
    if (!sale.isEmpty())
        v.sale = *db::Currency::parse(sale);
    return v;
}

ListValues brakePadRow(const char* kind, const char* number)
{
    ListValues v = listRow(u8(kind), u8(number), QStringLiteral("120.5"), QStringLiteral("99.25"));
    v.altNo[0] = u8("N'1");
    v.eName = u8("Brake pad's");
    v.tName = u8("เบรก");
    v.models[0] = u8("AB1");
    v.models[2] = u8("CD'2");
    v.description = u8("หน้า 'F'");
    v.import = u8("J'P");
    v.disPrice = u8("ลด 10'");
    v.disSale = u8("x'y");
    return v;
}

}  // namespace morvane::test
