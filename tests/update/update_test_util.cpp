#include "update_test_util.h"

#include "db/currency.h"

namespace morvane::test {

namespace {

QString n(qint32 v)
{
    return QString::number(v);
}

const QString kStaging = QStringLiteral(
    "PriceList(BrandID Long, PartNO Text(40), Kind Text(1), AltNO_1 Text(40), AKind_1 Text(1), AltNO_2 Text(40), "
    "AKind_2 Text(1), AltNO_3 Text(40), AKind_3 Text(1), AltNO_4 Text(40), AKind_4 Text(1), AltNO_5 Text(40), "
    "AKind_5 Text(1), EName Text(40), TName Text(60), Model_1 Text(30), Model_2 Text(30), Model_3 Text(30), "
    "Model_4 Text(30), Model_5 Text(30), Model_6 Text(30), Model_7 Text(30), Model_8 Text(30), Model_9 Text(30), "
    "Model_10 Text(30), Model_11 Text(30), Model_12 Text(30), Description Text(60), Import Text(20), "
    "Price Currency, DisPrice Text(30), Sale Currency, DisSale Text(30))");

}  // namespace

void createUpdateShop(const QString& path, const QString& tag, qint32 brandId, const QList<qint32>& otherBrands)
{
    QStringList tables{kStaging, QStringLiteral("LastID(NameID Text(50), LastID Long)")};
    const VersionTraits* v = findVersion(tag);
    if (v && v->scheme == TableScheme::BrandCode) {
        QList<qint32> brands{brandId};
        brands += otherBrands;
        for (qint32 b : brands) {
            const QString c = brandCodeFor(tag, b);
            tables << QStringLiteral("Pta_%1(PartID Long, BrandID Long, PartNO Text(40), FPartNO Text(50), UpRec "
                                     "Integer, ENameID Long, TNameID Long, ChrEName Text(1), ChrTName Text(1), "
                                     "EName Text(40), TName Text(60), FEName Text(40), FTName Text(60), Model "
                                     "Text(30), Description Text(60), Import Text(20), Price Currency, Sale "
                                     "Currency, DisPrice Text(30), DisSale Text(30))")
                          .arg(c)
                   << QStringLiteral("Pta_Alt_%1(AltID Long, AltNO Text(40), APrice Currency, ASale Currency)").arg(c)
                   << QStringLiteral("Pta_AltG_%1(PartID Long, AltID Long)").arg(c);
        }
        tables << QStringLiteral("Pta_Doc(PartID Long, PartNO Text(40), EName Text(40), TName Text(60), Model "
                                 "Text(30))")
               << QStringLiteral("DetailSaleRem(PartID Long, Discount Double, Price Currency)")
               << QStringLiteral("Pta_ModelID(ID Long, BrandID Long, ModelID Long, FBModel Text(50), BModel "
                                 "Text(50), Model Text(30), Flag Integer)")
               << QStringLiteral("Pta_BrandCar(PartID Long, BrandID Long, ModelID Long, BrandCar Text(50), Model "
                                 "Text(30))")
               << QStringLiteral("Pta_Model(PartID Long, NoModel Integer)");
    } else {
        const QString b = n(brandId);
        tables << QStringLiteral("Pta%1(PartID Long, Kind Text(1), PartNO Text(40), FPartNO Text(40), UpRec "
                                 "Integer, lAtNO Text(40), EName Text(40), EFind Text(80), TName Text(60), IndTName "
                                 "Text(60), TFind Text(100), Model Text(30), Description Text(60), Import Text(20), "
                                 "Price Currency, Sale Currency, Price1 Currency, Sale1 Currency, DisPrice Text(30), "
                                 "DisSale Text(30))")
                          .arg(b)
               << QStringLiteral("Alt%1(AltID Long, APrice Currency)").arg(b)
               << QStringLiteral("MovementStock(PartID Long, BrandID Long, EName Text(40), TName Text(60), Model "
                                 "Text(30))")
               << QStringLiteral("SPG(BrandID Long, PartID Long, EName Text(40), TName Text(60), Model Text(30), "
                                 "Price Currency)")
               << QStringLiteral("Price(PartID Long, BrandID Long, TName Text(60), Model Text(30))")
               << QStringLiteral("Sale(PartID Long, BrandID Long, TName Text(60), Model Text(30))");
    }
    createTables(path, tables);
}

UpdateDb::UpdateDb(const QString& tag, bool optAccess, qint32 brandId, const QList<qint32>& otherBrands)
{
    path = dir_.file(QStringLiteral("shop.accdb"));
    createUpdateShop(path, tag, brandId, otherBrands);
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
    for (const Row& r : rows) {
        QStringList marks;
        for (int i = 0; i < r.size(); ++i)
            marks << QStringLiteral("?");
        execSql(path, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, marks.join(u',')), r);
    }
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

}  // namespace morvane::test
