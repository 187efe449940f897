// Acceptance of the brand-code addition on a shop file as a shop holds it: a second
// brand beside ours, with its own parts, names and staged rows; our brand with a
// two-digit BrandID, stored parts in a group, stored names and a stored car model;
// the counters that all brands share well advanced. Three staged rows meet new and
// stored numbers, Thai names with leading vowels and apostrophes. Every row is read
// back by position and, where the other steps read it, by column name, and checked
// against values written out from the tables' layouts.

#include "addition/addition.h"
#include "brand_code_rows.h"
#include "run_fixture.h"
#include "shop_layouts.h"
#include "text/mdu_date.h"

#include <QStringList>

using namespace morvane;
using namespace morvane::test;
using namespace morvane::test::brand_code;

namespace {

constexpr qint32 kBrand = 45;    // ours: "45" / "045"
constexpr qint32 kPartner = 7;   // the other brand: "07" / "007"
const QString kVaduda = QStringLiteral("VADUDA");

// A staged row of PriceList in its 33 columns.
Row staged(qint32 brandId, const QString& partNo, const QString& kind, const QList<std::pair<QString, QString>>& alts,
           const QString& eName, const QString& tName, const QStringList& models, const QString& description,
           const QString& import, const QVariant& price, const QString& disPrice, const QVariant& sale,
           const QString& disSale)
{
    Row r{brandId, partNo, kind};
    for (int k = 0; k < 5; ++k) {
        const auto [altKind, altNo] = k < alts.size() ? alts[k] : std::pair<QString, QString>{};
        r << (altNo.isNull() ? QStringLiteral("") : altNo) << (altKind.isNull() ? QStringLiteral("") : altKind);
    }
    r << eName << tName;
    for (int m = 0; m < 12; ++m)
        r << (m < models.size() ? models[m] : QStringLiteral(""));
    r << description << import << price << disPrice << sale << disSale;
    return r;
}

class Shop {
    TempDir dir_;

public:
    Shop(const QString& tag, bool viaOdbc) : tag(tag), clock(QDate(2026, 12, 26))
    {
        path = dir_.file(QStringLiteral("Zentavo.accdb"));
        layouts::createShop(path, tag, kBrand, {kPartner});
        code = layouts::brandCode(tag, kBrand);
        partnerCode = layouts::brandCode(tag, kPartner);
        s.ui = &ui;
        s.clock = &clock;
        s.strBrandName = kVaduda;
        s.strVer = tag;
        s.lngBrandID = kBrand;
        setShopInputs(s.inputs, path, !viaOdbc);
    }

    // A stored part with the named columns the look-ups read.
    void storePart(const QString& table, qint32 partId, const QString& fPartNo, const QString& fEName, qint32 eNameId,
                   const QString& fTName, qint32 tNameId)
    {
        execSql(path,
                QStringLiteral("Insert Into %1 (PartID, FPartNO, PartNO, FEName, ENameID, FTName, TNameID, BrandID) "
                               "Values (?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(table),
                {partId, fPartNo, fPartNo, fEName, eNameId, fTName, tNameId, table == pta() ? kBrand : kPartner});
    }

    Rows all(const QString& table, const QString& order = QStringLiteral("rowid")) const
    {
        return queryRows(path, QStringLiteral("Select * From %1 Order By %2").arg(table, order));
    }
    Rows query(const QString& sql) const { return queryRows(path, sql); }
    qint32 counter(const char* name) const
    {
        return queryValue(path, QStringLiteral("Select LastID From LastID Where NameID = ?"), {QLatin1String(name)})
            .toInt();
    }

    QString pta() const { return QStringLiteral("Pta_") + code; }
    QString alt() const { return QStringLiteral("Pta_Alt_") + code; }
    QString altG() const { return QStringLiteral("Pta_AltG_") + code; }
    QString partnerPta() const { return QStringLiteral("Pta_") + partnerCode; }

    QString tag, code, partnerCode, path;
    FixedClock clock;
    TextKeepingUi ui;
    RunState s;
};

// What the three staged rows carry, as their new rows must show it.
const Names kSparkPlug{101, 201, QStringLiteral("S"), QStringLiteral("Sparkplug"), QStringLiteral("Spark plug"),
                       QStringLiteral("ห"), QStringLiteral("หัวเทียน"), QStringLiteral("หัวเทียน")};
const Texts kSparkTexts{1234.5678, 1100, QStringLiteral("1'234.57 บาท"), QStringLiteral("1,100"),
                        QStringLiteral("ซ้าย 'L'"), QStringLiteral("J'P"), QStringLiteral("CITY")};
// Stored under our brand with the IDs 41 and 51.
const Names kBrakePad{41, 51, QStringLiteral("B"), QStringLiteral("Brakepad"), QStringLiteral("Brake pad"),
                      QStringLiteral("ผ"), QStringLiteral("ผ้าเบรก"), QStringLiteral("ผ้าเบรก")};
const Texts kBrakeTexts{350, 300.5, QStringLiteral("350"), QStringLiteral("300.50"), QStringLiteral("Rear"),
                        QStringLiteral("TH"), QStringLiteral("CITY")};
// No English name; the Thai name's leading vowel moves behind its consonant.
const Names kHandBrake{0, 202, QString(), QString(), QString(), QStringLiteral("บ"), QStringLiteral("เบรกมือ"),
                       QStringLiteral("เบรกมือ")};
const Texts kHandTexts{15, 12.25, QStringLiteral("15"), QStringLiteral("12.25"), QString(), QString(), QString()};

}  // namespace

TEST(BrandCodeAcceptance, ShopWithAPartnerBrandStoredPartsAndNames)
{
    for (const QString& tag : {kP66, kP68}) {
        for (const bool viaOdbc : {false, true}) {
            SCOPED_TRACE((tag + (viaOdbc ? QStringLiteral(" via ODBC") : QString())).toStdString());
            const bool p68 = tag == kP68;
            Shop shop(tag, viaOdbc);
            ASSERT_EQ(shop.code, p68 ? QStringLiteral("045") : QStringLiteral("45"));

            insertRows(shop.path, QStringLiteral("LastID"),
                       {{QStringLiteral("PartID"), 500}, {QStringLiteral("ENameID"), 100},
                        {QStringLiteral("TNameID"), 200}, {QStringLiteral("ModelID"), 9}});
            // Our stored parts 300 and 301 replace each other; 300 carries the brake pad's names.
            shop.storePart(shop.pta(), 300, QStringLiteral("ST100"), QStringLiteral("Brakepad"), 41,
                           QStringLiteral("ผ้าเบรก"), 51);
            shop.storePart(shop.pta(), 301, QStringLiteral("ST200"), QString(), 0, QString(), 0);
            insertRows(shop.path, shop.altG(), {{300, 301}, {301, 300}});
            // The other brand holds the spark plug's number and names under IDs of its own.
            shop.storePart(shop.partnerPta(), 400, QStringLiteral("NW1X"), QStringLiteral("Sparkplug"), 77,
                           QStringLiteral("หัวเทียน"), 88);
            if (p68) {
                insertRows(shop.path, QStringLiteral("Pta_ModelID"),
                           {{0, kBrand, 5, QStringLiteral("VADUDACITY"), QStringLiteral("VADUDACITY"),
                             QStringLiteral("CITY"), 0}});
            }

            const QString e = QStringLiteral("");  // staged as the update step stages it, never Null
            insertRows(shop.path, QStringLiteral("PriceList"),
                       {
                           // Taken third: a new part without English name or models.
                           staged(kBrand, QStringLiteral("ZZ 9"), e, {}, e, QStringLiteral("เบรกมือ"), {}, e, e, 15,
                                  QStringLiteral("15"), 12.25, QStringLiteral("12.25")),
                           // Taken second: the stored part 300, with a new replacement number.
                           staged(kBrand, QStringLiteral("ST-100"), e, {{e, QStringLiteral("NW 2")}},
                                  QStringLiteral("Brake pad"), QStringLiteral("ผ้าเบรก"), {QStringLiteral("CITY")},
                                  QStringLiteral("Rear"), QStringLiteral("TH"), 350, QStringLiteral("350"), 300.5,
                                  QStringLiteral("300.50")),
                           // Taken first: a new part; the stored 300 and a new number as its replacements.
                           staged(kBrand, QStringLiteral("NW-1"), QStringLiteral("X"),
                                  {{e, QStringLiteral("ST 100")}, {QStringLiteral("Y"), QStringLiteral("O'9")}},
                                  QStringLiteral("Spark plug"), QStringLiteral(" หัวเทียน "),
                                  {QStringLiteral("CITY"), e, QStringLiteral("JAZZ 1.5")}, QStringLiteral(" ซ้าย 'L' "),
                                  QStringLiteral("J'P"), 1234.5678, QStringLiteral("1'234.57 บาท"), 1100,
                                  QStringLiteral("1,100")),
                           // The other brand's staged row is not ours to add.
                           staged(kPartner, QStringLiteral("AA 1"), e, {}, QStringLiteral("Bolt"), e, {}, e, e, 1,
                                  QStringLiteral("1"), 1, QStringLiteral("1")),
                       });

            EXPECT_EQ(AddNewPartsByVersion(shop.s, 2), 0);

            // Pta_<C>, by position: the stored parts, then one row per new number in turn order.
            const Rows parts = shop.query(QStringLiteral("Select * From %1 Where PartID > 400 Order By rowid").arg(shop.pta()));
            EXPECT_EQ(parts,
                      Rows({ptaRow(tag, kBrand, kVaduda, 501, QStringLiteral("NW1-X"), QStringLiteral("NW1X"), kSparkPlug,
                                   kSparkTexts),
                            ptaRow(tag, kBrand, kVaduda, 502, QStringLiteral("O9-Y"), QStringLiteral("O9Y"), kSparkPlug,
                                   kSparkTexts),
                            ptaRow(tag, kBrand, kVaduda, 503, QStringLiteral("NW2"), QStringLiteral("NW2"), kBrakePad,
                                   kBrakeTexts),
                            ptaRow(tag, kBrand, kVaduda, 504, QStringLiteral("ZZ9"), QStringLiteral("ZZ9"), kHandBrake,
                                   kHandTexts)}));
            EXPECT_EQ(shop.query(QStringLiteral("Select Count(*) From %1 Where PartID In (300, 301)").arg(shop.pta())),
                      Rows({{2}}));

            // The same rows by the column names that the update step and the check read.
            const auto named = [&](qint32 id, const QString& no, const QString& fno, const Names& n, const Texts& x) {
                return Row{kBrand, id,   0,   n.eNameId, n.tNameId, fno,  no,   n.chrE,      n.fE,          n.e,
                           n.chrT, n.fT, n.t, p68 ? x.model : e, p68 ? x.description : e, p68 ? x.import : e,
                           x.price, x.disPrice, x.sale, x.disSale};
            };
            EXPECT_EQ(shop.query(QStringLiteral("Select BrandID, PartID, UpRec, ENameID, TNameID, FPartNO, PartNO, "
                                                "ChrEName, FEName, EName, ChrTName, FTName, TName, Model, Description, "
                                                "Import, Price, DisPrice, Sale, DisSale From %1 Where PartID > 400 "
                                                "Order By PartID")
                                     .arg(shop.pta())),
                      Rows({named(501, QStringLiteral("NW1-X"), QStringLiteral("NW1X"), kSparkPlug, kSparkTexts),
                            named(502, QStringLiteral("O9-Y"), QStringLiteral("O9Y"), kSparkPlug, kSparkTexts),
                            named(503, QStringLiteral("NW2"), QStringLiteral("NW2"), kBrakePad, kBrakeTexts),
                            named(504, QStringLiteral("ZZ9"), QStringLiteral("ZZ9"), kHandBrake, kHandTexts)}));

            // Pta_Alt_<C>, by position and by name.
            EXPECT_EQ(shop.all(shop.alt()),
                      Rows({altRow(tag, kBrand, 501, QStringLiteral("NW1-X"), kSparkTexts),
                            altRow(tag, kBrand, 502, QStringLiteral("O9-Y"), kSparkTexts),
                            altRow(tag, kBrand, 503, QStringLiteral("NW2"), kBrakeTexts),
                            altRow(tag, kBrand, 504, QStringLiteral("ZZ9"), kHandTexts)}));
            EXPECT_EQ(shop.query(QStringLiteral("Select AltID, AltNO, APrice, ASale From %1 Order By AltID").arg(shop.alt())),
                      Rows({{501, QStringLiteral("NW1-X"), 1234.5678, 1100},
                            {502, QStringLiteral("O9-Y"), 1234.5678, 1100},
                            {503, QStringLiteral("NW2"), 350, 300.5},
                            {504, QStringLiteral("ZZ9"), 15, 12.25}}));

            // Groups. First turn: 501 with 300, 502 and 300's partner 301. Second: 300
            // with 503 and its partners 301, 501 and 502. Third: the lone row.
            Rows groups;
            for (qint32 m : {300, 301, 501, 502, 503})
                for (qint32 n : {300, 301, 501, 502, 503})
                    if (m != n)
                        groups << Row{m, n};
            groups << Row{504, 0};
            EXPECT_EQ(shop.all(shop.altG(), QStringLiteral("PartID, AltID")), groups);

            if (p68) {
                EXPECT_EQ(shop.all(QStringLiteral("Pta_BarCode")),
                          Rows({{501, kBrand, QStringLiteral("NW1-X")}, {504, kBrand, QStringLiteral("ZZ9")}}));
                // CITY is stored (5); JAZZ 1.5 is new (10) and found again for the replacement number.
                EXPECT_EQ(shop.all(QStringLiteral("Pta_ModelID")),
                          Rows({{0, kBrand, 5, QStringLiteral("VADUDACITY"), QStringLiteral("VADUDACITY"),
                                 QStringLiteral("CITY"), 0},
                                {0, kBrand, 10, QStringLiteral("VADUDAJAZZ1.5"), QStringLiteral("VADUDAJAZZ 1.5"),
                                 QStringLiteral("JAZZ 1.5"), 0}}));
                const QString city = QStringLiteral("CITY"), jazz = QStringLiteral("JAZZ 1.5");
                EXPECT_EQ(shop.all(QStringLiteral("Pta_BrandCar")),
                          Rows({{501, kBrand, 5, kVaduda, city},
                                {501, kBrand, 10, kVaduda, jazz},
                                {502, kBrand, 5, kVaduda, city},
                                {502, kBrand, 10, kVaduda, jazz},
                                {503, kBrand, 5, kVaduda, city},
                                {504, kBrand, 0, kVaduda, e}}));
                EXPECT_EQ(shop.all(QStringLiteral("Pta_Model")), Rows({{504, 0}}));
                EXPECT_EQ(shop.counter("ModelID"), 10);
            } else {
                EXPECT_TRUE(shop.all(QStringLiteral("Pta_BrandCar")).isEmpty());
                EXPECT_TRUE(shop.all(QStringLiteral("Pta_Model")).isEmpty());
                EXPECT_EQ(shop.counter("ModelID"), 9);
            }

            EXPECT_EQ(shop.counter("PartID"), 504);
            EXPECT_EQ(shop.counter("ENameID"), 101);
            EXPECT_EQ(shop.counter("TNameID"), 202);

            // The other brand: its parts, group table and staged row as they were.
            EXPECT_EQ(shop.query(QStringLiteral("Select PartID From %1").arg(shop.partnerPta())), Rows({{400}}));
            EXPECT_TRUE(shop.all(QStringLiteral("Pta_Alt_") + shop.partnerCode).isEmpty());
            EXPECT_TRUE(shop.all(QStringLiteral("Pta_AltG_") + shop.partnerCode).isEmpty());
            EXPECT_EQ(shop.query(QStringLiteral("Select BrandID, PartNO From PriceList")),
                      Rows({{kPartner, QStringLiteral("AA 1")}}));

            EXPECT_EQ(shop.ui.progressTexts, QStringList({QStringLiteral("กำลังเพิ่มข้อมูลใหม่  VADUDA_2  (2)  33 %"),
                                                          QStringLiteral("กำลังเพิ่มข้อมูลใหม่  VADUDA_2  (1)  66 %"),
                                                          QStringLiteral("กำลังเพิ่มข้อมูลใหม่  VADUDA_2  (0)  100 %")}));
            EXPECT_EQ(shop.ui.itemTexts, QStringList({QStringLiteral("NW1-X - หัวเทียน   CITY"),
                                                      QStringLiteral("ST100 - ผ้าเบรก   CITY"),
                                                      QStringLiteral("ZZ9 - เบรกมือ   ")}));
            ASSERT_TRUE(shop.s.cnADO2);
            EXPECT_TRUE(shop.s.cnADO2->isOpen());
            EXPECT_FALSE(shop.s.cnADO2->inTransaction());
            EXPECT_FALSE(shop.s.rsData.isOpen());
            EXPECT_FALSE(shop.s.rsFind.isOpen());
        }
    }
}

// One transaction per staged row: a row that fails leaves the rows committed before
// it, and their staged rows gone; only its own turn is undone.
TEST(BrandCodeAcceptance, AFailingRowKeepsTheTurnsBeforeIt)
{
    for (const QString& tag : {kP66, kP68}) {
        SCOPED_TRACE(tag.toStdString());
        Shop shop(tag, false);
        insertRows(shop.path, QStringLiteral("LastID"), {{QStringLiteral("PartID"), 500}});
        const QString e = QStringLiteral("");
        insertRows(shop.path, QStringLiteral("PriceList"),
                   {staged(kBrand, QStringLiteral("NW-1"), QStringLiteral("X"), {}, e, QStringLiteral("หัวเทียน"), {},
                           e, e, 10, e, 9, e),
                    // Stored with a blank behind its number, so that its delete meets nothing.
                    staged(kBrand, QStringLiteral("ZZ 9 "), e, {}, e, QStringLiteral("เบรกมือ"), {}, e, e, 15, e,
                           12, e)});

        EXPECT_THROW(AddNewPartsByVersion(shop.s, 1), morvane::Error);
        ASSERT_TRUE(shop.s.cnADO2 && shop.s.cnADO2->inTransaction());
        shop.s.cnADO2->rollbackTrans();

        EXPECT_EQ(shop.query(QStringLiteral("Select PartID, PartNO From %1").arg(shop.pta())),
                  Rows({{501, QStringLiteral("NW1-X")}}));
        EXPECT_EQ(shop.query(QStringLiteral("Select AltID, AltNO From %1").arg(shop.alt())),
                  Rows({{501, QStringLiteral("NW1-X")}}));
        EXPECT_EQ(shop.all(shop.altG()), Rows({{501, 0}}));
        if (tag == kP68) {
            EXPECT_EQ(shop.all(QStringLiteral("Pta_BarCode")), Rows({{501, kBrand, QStringLiteral("NW1-X")}}));
            EXPECT_EQ(shop.query(QStringLiteral("Select PartID, ModelID From Pta_BrandCar")), Rows({{501, 0}}));
            EXPECT_EQ(shop.all(QStringLiteral("Pta_Model")), Rows({{501, 0}}));
        }
        EXPECT_EQ(shop.counter("PartID"), 501);
        EXPECT_EQ(shop.counter("TNameID"), 1);  // the first use of a counter gives 1
        EXPECT_EQ(shop.query(QStringLiteral("Select PartNO From PriceList")), Rows({{QStringLiteral("ZZ 9 ")}}));
    }
}
