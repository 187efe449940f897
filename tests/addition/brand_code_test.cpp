// Addition of new parts in the brand-code scheme: the staged rows of one brand
// become rows of Pta_<C>, Pta_Alt_<C>, Pta_AltG_<C> and, for the three-digit
// scheme, Pta_BarCode and the model links. The expected rows are written out value
// by value in the tables' column order (brand_code_rows.h and below).

#include "addition/addition.h"
#include "brand_code_rows.h"
#include "run_fixture.h"
#include "shop_layouts.h"
#include "text/errors.h"
#include "text/mdu_date.h"

#include <QStringList>
#include <array>
#include <ostream>

using namespace morvane;
using namespace morvane::test;
using namespace morvane::test::brand_code;

namespace {

// A staged row of PriceList, blank texts as ''.
struct Staged {
    QString kind, partNo;
    std::array<std::pair<QString, QString>, 5> alts{};  // (AKind_k, AltNO_k)
    QString eName, tName;
    std::array<QString, 12> models{};
    QString description, import;
    QVariant price = 0, sale = 0;
    QString disPrice, disSale;
};

// The filter of most cases: a kind, a number with separators, one new replacement
// number, Thai and English names, two models.
Staged filter()
{
    Staged r;
    r.kind = QStringLiteral("X");
    r.partNo = QStringLiteral("AB-12/3");
    r.alts[0] = {QString(), QStringLiteral("CD 45")};
    r.eName = QStringLiteral("Oil filter");
    r.tName = QStringLiteral("ไส้กรองน้ำมัน");
    r.models[0] = QStringLiteral("CITY 1.5");
    r.models[1] = QStringLiteral("JAZZ");
    r.description = QStringLiteral("Front");
    r.import = QStringLiteral("JP");
    r.price = 1250.5;
    r.disPrice = QStringLiteral("1,250.50");
    r.sale = 990;
    r.disSale = QStringLiteral("990.00");
    return r;
}

// What the filter's rows carry: its names with new IDs 21 and 31, its texts.
const Names kFilterNames{21, 31, QStringLiteral("O"), QStringLiteral("Oilfilter"), QStringLiteral("Oil filter"),
                         QStringLiteral("ส"), QStringLiteral("ไส้กรองน้ำมัน"), QStringLiteral("ไส้กรองน้ำมัน")};
const Texts kFilterTexts{1250.5, 990, QStringLiteral("1,250.50"), QStringLiteral("990.00"), QStringLiteral("Front"),
                         QStringLiteral("JP"), QStringLiteral("CITY 1.5")};

// A shop file of a brand-code tag (every table of its version), the counters at
// PartID 100, ENameID 20 and TNameID 30, and a run state on it as a transfer has it.
class Shop {
    TempDir dir_;

public:
    explicit Shop(const QString& tag, bool viaOdbc = false, qint32 brandId = 7,
                  const QString& brand = QStringLiteral("VADUDA"))
        : tag(tag), brandId(brandId), clock(QDate(2026, 12, 26))
    {
        path = dir_.file(QStringLiteral("Zentavo.accdb"));
        layouts::createShop(path, tag, brandId);
        insertRows(path, QStringLiteral("LastID"),
                   {{QStringLiteral("PartID"), 100}, {QStringLiteral("ENameID"), 20}, {QStringLiteral("TNameID"), 30}});
        code = layouts::brandCode(tag, brandId);
        s.ui = &ui;
        s.clock = &clock;
        s.strBrandName = brand;
        s.strVer = tag;
        s.lngBrandID = brandId;
        setShopInputs(s.inputs, path, !viaOdbc);
    }

    QString pta() const { return QStringLiteral("Pta_") + code; }
    QString alt() const { return QStringLiteral("Pta_Alt_") + code; }
    QString altG() const { return QStringLiteral("Pta_AltG_") + code; }

    void stage(const Staged& r)
    {
        const auto t = [](const QString& text) { return text.isNull() ? QStringLiteral("") : text; };
        Row row{brandId, t(r.partNo), t(r.kind)};
        for (const auto& [kind, number] : r.alts)
            row << t(number) << t(kind);
        row << t(r.eName) << t(r.tName);
        for (const QString& m : r.models)
            row << t(m);
        row << t(r.description) << t(r.import) << r.price << t(r.disPrice) << r.sale << t(r.disSale);
        insertRows(path, QStringLiteral("PriceList"), {row});
    }
    // A stored part: its PartID and FPartNO, and further named columns.
    void storePart(qint32 partId, const QString& fPartNo, const QStringList& columns = {}, const Row& values = {})
    {
        QStringList names{QStringLiteral("PartID"), QStringLiteral("FPartNO")};
        names << columns;
        QStringList marks(names.size(), QStringLiteral("?"));
        execSql(path,
                QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(pta(), names.join(u','), marks.join(u',')),
                Row{partId, fPartNo} + values);
    }
    void setCounter(const QString& name, qint32 value)
    {
        execSql(path, QStringLiteral("Update LastID Set LastID = ? Where NameID = ?"), {value, name});
    }

    void run(qint16 chunkNo = 3) { AddNewPartsByVersion(s, chunkNo); }
    // A run that fails in a row: the error reaches the caller with the row's
    // transaction open, and the transfer's handler rolls it back.
    void runFailing()
    {
        EXPECT_THROW(run(), morvane::Error);
        ASSERT_TRUE(s.cnADO2);
        EXPECT_TRUE(s.cnADO2->inTransaction());
        s.cnADO2->rollbackTrans();
    }

    Rows rows(const QString& table, const QString& where = {}) const
    {
        return queryRows(path, QStringLiteral("Select * From ") + table + where + QStringLiteral(" Order By rowid"));
    }
    Rows groupPairs() const
    {
        return queryRows(path, QStringLiteral("Select PartID, AltID From %1 Order By PartID, AltID").arg(altG()));
    }
    qint32 counter(const QString& name) const
    {
        return queryValue(path, QStringLiteral("Select LastID From LastID Where NameID = ?"), {name}).toInt();
    }
    int staged() const { return queryValue(path, QStringLiteral("Select Count(*) From PriceList")).toInt(); }

    QString tag;
    qint32 brandId;
    QString code;
    QString path;
    FixedClock clock;
    TextKeepingUi ui;
    RunState s;
};

// Rows compared position by position, so that a failure names the position.
void expectRows(const Rows& actual, const Rows& expected, const char* what)
{
    SCOPED_TRACE(what);
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype r = 0; r < actual.size(); ++r) {
        ASSERT_EQ(actual[r].size(), expected[r].size()) << "row " << r;
        for (qsizetype i = 0; i < actual[r].size(); ++i)
            EXPECT_TRUE(actual[r][i] == expected[r][i])
                << "row " << r << ", position " << (i + 1) << ": " << actual[r][i].toString().toStdString()
                << " instead of " << expected[r][i].toString().toStdString();
    }
}

Rows modelLinks(qint32 partId, const QString& brand, const QStringList& models, qint32 firstModelId = 1)
{
    Rows out;
    for (int m = 0; m < models.size(); ++m)
        out << Row{partId, 7, firstModelId + m, brand, models[m]};
    return out;
}

}  // namespace

// One staged row with a new part and a new replacement number: every row of both,
// value by value, on a file and through the ODBC driver manager.
TEST(BrandCodeAddition, NewPartAndReplacementRows)
{
    for (const QString& tag : {kP66, kP68}) {
        for (const bool viaOdbc : {false, true}) {
            SCOPED_TRACE((tag + (viaOdbc ? QStringLiteral(" via ODBC") : QString())).toStdString());
            Shop shop(tag, viaOdbc);
            shop.stage(filter());
            shop.run();

            const QString brand = QStringLiteral("VADUDA");
            expectRows(shop.rows(shop.pta()),
                       {ptaRow(tag, 7, brand, 101, QStringLiteral("AB123-X"), QStringLiteral("AB123X"), kFilterNames,
                               kFilterTexts),
                        ptaRow(tag, 7, brand, 102, QStringLiteral("CD45"), QStringLiteral("CD45"), kFilterNames,
                               kFilterTexts)},
                       "parts");
            expectRows(shop.rows(shop.alt()),
                       {altRow(tag, 7, 101, QStringLiteral("AB123-X"), kFilterTexts),
                        altRow(tag, 7, 102, QStringLiteral("CD45"), kFilterTexts)},
                       "numbers");
            expectRows(shop.groupPairs(), {{101, 102}, {102, 101}}, "group");
            EXPECT_EQ(shop.staged(), 0);
            EXPECT_EQ(shop.counter(QStringLiteral("PartID")), 102);
            EXPECT_EQ(shop.counter(QStringLiteral("ENameID")), 21);
            EXPECT_EQ(shop.counter(QStringLiteral("TNameID")), 31);
            EXPECT_EQ(shop.ui.progressText, QStringLiteral("กำลังเพิ่มข้อมูลใหม่  VADUDA_3  (0)  100 %"));
            EXPECT_EQ(shop.ui.itemText, QStringLiteral("AB123-X - ไส้กรองน้ำมัน   CITY 1.5"));
            EXPECT_FALSE(shop.s.cnADO2->inTransaction());

            if (tag == kP68) {
                expectRows(shop.rows(QStringLiteral("Pta_BarCode")), {{101, 7, QStringLiteral("AB123-X")}}, "bar code");
                expectRows(shop.rows(QStringLiteral("Pta_ModelID")),
                           {{0, 7, 1, QStringLiteral("VADUDACITY1.5"), QStringLiteral("VADUDACITY 1.5"),
                             QStringLiteral("CITY 1.5"), 0},
                            {0, 7, 2, QStringLiteral("VADUDAJAZZ"), QStringLiteral("VADUDAJAZZ"), QStringLiteral("JAZZ"),
                             0}},
                           "models");
                const QStringList models{QStringLiteral("CITY 1.5"), QStringLiteral("JAZZ")};
                expectRows(shop.rows(QStringLiteral("Pta_BrandCar")),
                           modelLinks(101, brand, models) + modelLinks(102, brand, models), "model links");
                EXPECT_TRUE(shop.rows(QStringLiteral("Pta_Model")).isEmpty());
            } else {
                EXPECT_TRUE(shop.rows(QStringLiteral("Pta_BrandCar")).isEmpty());
            }
        }
    }
}

// Numbers already stored: a stored part gets no rows; a new replacement number of
// it carries the names of the staged row in hand.
TEST(BrandCodeAddition, StoredNumbers)
{
    for (const QString& tag : {kP66, kP68}) {
        SCOPED_TRACE(tag.toStdString());
        const QString brand = QStringLiteral("VADUDA");
        {
            SCOPED_TRACE("main stored, replacement new, blank Thai name");
            Shop shop(tag);
            shop.storePart(50, QStringLiteral("AB123X"));
            Staged r = filter();
            r.eName = QStringLiteral("Brake pad");
            r.tName = QStringLiteral("  ");
            shop.stage(r);
            shop.run();
            const Names names{21, 31, QStringLiteral("B"), QStringLiteral("Brakepad"), QStringLiteral("Brake pad"),
                              QStringLiteral("B"), QStringLiteral("Brakepad"), QStringLiteral("Brake pad")};
            expectRows(shop.rows(shop.pta(), QStringLiteral(" Where PartID <> 50")),
                       {ptaRow(tag, 7, brand, 101, QStringLiteral("CD45"), QStringLiteral("CD45"), names, kFilterTexts)},
                       "parts");
            expectRows(shop.rows(shop.alt()), {altRow(tag, 7, 101, QStringLiteral("CD45"), kFilterTexts)}, "numbers");
            expectRows(shop.groupPairs(), {{50, 101}, {101, 50}}, "group");
            EXPECT_EQ(shop.ui.itemText, QStringLiteral("AB123-X - Brake pad   CITY 1.5"));
            if (tag == kP68) {
                EXPECT_TRUE(shop.rows(QStringLiteral("Pta_BarCode")).isEmpty());
                expectRows(shop.rows(QStringLiteral("Pta_BrandCar")),
                           modelLinks(101, brand, {QStringLiteral("CITY 1.5"), QStringLiteral("JAZZ")}), "model links");
            }
            EXPECT_EQ(shop.staged(), 0);
        }
        {
            SCOPED_TRACE("both stored: the group only, no counter step");
            Shop shop(tag);
            shop.storePart(50, QStringLiteral("AB123X"));
            shop.storePart(60, QStringLiteral("CD45"));
            shop.stage(filter());
            shop.run();
            EXPECT_EQ(shop.rows(shop.pta()).size(), 2);
            EXPECT_TRUE(shop.rows(shop.alt()).isEmpty());
            expectRows(shop.groupPairs(), {{50, 60}, {60, 50}}, "group");
            EXPECT_EQ(shop.counter(QStringLiteral("PartID")), 100);
            EXPECT_EQ(shop.counter(QStringLiteral("ENameID")), 20);
            EXPECT_EQ(shop.counter(QStringLiteral("TNameID")), 30);
            if (tag == kP68) {
                EXPECT_TRUE(shop.rows(QStringLiteral("Pta_BrandCar")).isEmpty());
            }
            EXPECT_EQ(shop.staged(), 0);
        }
        {
            SCOPED_TRACE("main stored with partners, its only replacement its own key: the lone row all the same");
            Shop shop(tag);
            shop.storePart(50, QStringLiteral("AB123X"));
            insertRows(shop.path, shop.altG(), {{50, 60}, {60, 50}});
            Staged r = filter();
            r.alts[0] = {QStringLiteral("X"), QStringLiteral("AB 12-3")};
            shop.stage(r);
            shop.run();
            expectRows(shop.groupPairs(), {{50, 0}, {50, 60}, {60, 50}}, "group");
            EXPECT_EQ(shop.staged(), 0);
        }
    }
}

// A name takes the ID of its first row in the brand's own table, or a new one; a
// blank name takes 0, with no letter and no find key.
TEST(BrandCodeAddition, NameIds)
{
    for (const QString& tag : {kP66, kP68}) {
        SCOPED_TRACE(tag.toStdString());
        Shop shop(tag);
        shop.storePart(50, QStringLiteral("ZZ9"), {QStringLiteral("FEName"), QStringLiteral("ENameID")},
                       {QStringLiteral("Oilfilter"), 41});
        shop.storePart(51, QStringLiteral("ZZ8"), {QStringLiteral("FEName"), QStringLiteral("ENameID")},
                       {QStringLiteral("Oilfilter"), 42});
        Staged r = filter();
        r.alts[0] = {};
        shop.stage(r);
        Staged nameless = r;
        nameless.partNo = QStringLiteral("ZZ 1");
        nameless.eName = QStringLiteral(" ");
        nameless.tName = QString();
        shop.stage(nameless);
        shop.run();
        Names names = kFilterNames;
        names.eNameId = 41;
        expectRows(shop.rows(shop.pta(), QStringLiteral(" Where PartID > 100")),
                   {ptaRow(tag, 7, QStringLiteral("VADUDA"), 101, QStringLiteral("AB123-X"), QStringLiteral("AB123X"),
                           names, kFilterTexts),
                    ptaRow(tag, 7, QStringLiteral("VADUDA"), 102, QStringLiteral("ZZ1-X"), QStringLiteral("ZZ1X"),
                           Names{}, kFilterTexts)},
                   "parts");
        EXPECT_EQ(shop.counter(QStringLiteral("ENameID")), 20);
        EXPECT_EQ(shop.counter(QStringLiteral("TNameID")), 31);
        expectRows(shop.groupPairs(), {{101, 0}, {102, 0}}, "lone group rows");
    }
}

// A counter that gives no ID for a number to be added or for a name is an error of
// the row: nothing of it stays, and the staged row waits for the next transfer.
TEST(BrandCodeAddition, FailingCounterKeepsTheStagedRow)
{
    const struct {
        const char* what;
        const char* counter;
        bool mainStored;
    } cases[] = {
        {"PartID of the main number", "PartID", false},
        {"PartID of a replacement number", "PartID", true},
        {"ENameID", "ENameID", false},
        {"TNameID of a replacement number's names", "TNameID", true},
    };
    for (const QString& tag : {kP66, kP68}) {
        for (const auto& c : cases) {
            SCOPED_TRACE((tag + QStringLiteral(": ") + QLatin1String(c.what)).toStdString());
            Shop shop(tag);
            if (c.mainStored)
                shop.storePart(50, QStringLiteral("AB123X"));
            // The counter cannot grow past its top.
            shop.setCounter(QLatin1String(c.counter), 2147483647);
            shop.stage(filter());
            shop.runFailing();
            EXPECT_EQ(shop.staged(), 1);
            EXPECT_EQ(shop.rows(shop.pta()).size(), c.mainStored ? 1 : 0);
            EXPECT_TRUE(shop.rows(shop.alt()).isEmpty());
            EXPECT_TRUE(shop.groupPairs().isEmpty());
            if (tag == kP68) {
                EXPECT_TRUE(shop.rows(QStringLiteral("Pta_BarCode")).isEmpty());
                EXPECT_TRUE(shop.rows(QStringLiteral("Pta_BrandCar")).isEmpty());
            }
            const std::pair<const char*, qint32> start[] = {{"PartID", 100}, {"ENameID", 20}, {"TNameID", 30}};
            for (const auto& [name, value] : start) {
                if (qstrcmp(name, c.counter) != 0) {
                    EXPECT_EQ(shop.counter(QLatin1String(name)), value) << name;
                }
            }
        }
    }
}

// Which replacement numbers are taken up: a number must fold to a text, and its key
// must differ from the part's.
TEST(BrandCodeAddition, ReplacementNumbersTakenUp)
{
    const QString brand = QStringLiteral("VADUDA");
    for (const QString& tag : {kP66, kP68}) {
        SCOPED_TRACE(tag.toStdString());
        Shop shop(tag);
        Staged r = filter();
        r.alts[0] = {QStringLiteral("Y"), QStringLiteral("   ")};       // blank number with a kind
        r.alts[1] = {QStringLiteral("Z"), QStringLiteral("-/ ")};       // separators only
        r.alts[2] = {QStringLiteral("X"), QStringLiteral("AB 12-3")};   // the part's own key
        r.alts[3] = {QStringLiteral("Y"), QStringLiteral("AB-12/3")};   // the same number, another kind
        r.alts[4] = {QStringLiteral("Y"), QStringLiteral("AB-12/3")};   // that replacement again
        shop.stage(r);
        shop.run();
        expectRows(shop.rows(shop.pta()),
                   {ptaRow(tag, 7, brand, 101, QStringLiteral("AB123-X"), QStringLiteral("AB123X"), kFilterNames,
                           kFilterTexts),
                    ptaRow(tag, 7, brand, 102, QStringLiteral("AB123-Y"), QStringLiteral("AB123Y"), kFilterNames,
                           kFilterTexts)},
                   "parts");
        // The group save leaves out the second 102.
        expectRows(shop.groupPairs(), {{101, 102}, {102, 101}}, "group");
        EXPECT_EQ(shop.counter(QStringLiteral("PartID")), 102);
    }
}

// A staged number that folds to nothing names no part, whatever its kind: its row
// is removed and nothing is added, its replacement numbers neither.
TEST(BrandCodeAddition, AStagedNumberThatFoldsToNothingAddsNothing)
{
    const std::pair<const char*, const char*> numbers[] = {{"", ""}, {"", "/ -"}, {"X", "*-"}};
    for (const QString& tag : {kP66, kP68}) {
        for (const bool viaOdbc : {false, true}) {
            for (const auto& [kind, number] : numbers) {
                SCOPED_TRACE((tag + (viaOdbc ? QStringLiteral(" via ODBC, ") : QStringLiteral(", ")) +
                              QLatin1String(kind) + QLatin1Char('|') + QLatin1String(number))
                                 .toStdString());
                Shop shop(tag, viaOdbc);
                Staged r = filter();
                r.kind = QString::fromUtf8(kind);
                r.partNo = QString::fromUtf8(number);
                shop.stage(r);
                shop.run();
                EXPECT_EQ(shop.staged(), 0);
                EXPECT_TRUE(shop.rows(shop.pta()).isEmpty());
                EXPECT_TRUE(shop.rows(shop.alt()).isEmpty());
                EXPECT_TRUE(shop.groupPairs().isEmpty());
                EXPECT_EQ(shop.counter(QStringLiteral("PartID")), 100);
                EXPECT_EQ(shop.counter(QStringLiteral("ENameID")), 20);
                EXPECT_FALSE(shop.s.cnADO2->inTransaction());
            }
        }
    }
}

// The delete of a staged row removes only the rows of its kind of the number (a
// blank kind only the blank-kind rows); a delete that removes nothing stops the
// transfer in that row.
TEST(BrandCodeAddition, StagedRowDelete)
{
    // The kinds staged for one number, in this order, and the keys then stored.
    const std::vector<std::pair<QStringList, QStringList>> orders = {
        {{QString(), QStringLiteral("K")}, {QStringLiteral("AB123"), QStringLiteral("AB123-K")}},
        {{QStringLiteral("K"), QString()}, {QStringLiteral("AB123"), QStringLiteral("AB123-K")}},
        {{QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("AB123-A"), QStringLiteral("AB123-B")}},
    };
    for (const QString& tag : {kP66, kP68}) {
        SCOPED_TRACE(tag.toStdString());
        for (const auto& [kinds, expected] : orders) {
            for (const bool viaOdbc : {false, true}) {
                SCOPED_TRACE((kinds.join(u'|') + (viaOdbc ? QStringLiteral(" via ODBC") : QString())).toStdString());
                Shop shop(tag, viaOdbc);
                for (const QString& kind : kinds) {
                    Staged r = filter();
                    r.kind = kind;
                    r.alts[0] = {};
                    shop.stage(r);
                }
                shop.run();
                // Each row gets its own turn: the delete of the first meets the other row.
                ASSERT_EQ(shop.ui.itemTexts.size(), 2);
                QStringList keys;
                for (const Row& row :
                     queryRows(shop.path, QStringLiteral("Select PartNO From %1 Order By PartID").arg(shop.pta())))
                    keys << row[0].toString();
                keys.sort();
                EXPECT_EQ(keys, expected);
                EXPECT_EQ(shop.staged(), 0);
            }
        }
        {
            SCOPED_TRACE("a staged number with a blank behind it");
            Shop shop(tag);
            Staged r = filter();
            r.partNo = QStringLiteral("AB-12/3 ");
            shop.stage(r);
            shop.runFailing();
            EXPECT_EQ(shop.staged(), 1);
            EXPECT_TRUE(shop.rows(shop.pta()).isEmpty());
            EXPECT_EQ(shop.counter(QStringLiteral("PartID")), 100);
        }
    }
}

// The brand code: 07 and 007 for BrandID 7 (every case above); a BrandID without a
// code stops the addition before any row.
TEST(BrandCodeAddition, BrandWithoutCode)
{
    Shop shop(kP66, false, 100);
    shop.stage(filter());
    EXPECT_THROW(shop.run(), morvane::Error);
    EXPECT_FALSE(shop.s.cnADO2 && shop.s.cnADO2->inTransaction());
    EXPECT_EQ(shop.staged(), 1);
    EXPECT_TRUE(shop.ui.progressTexts.isEmpty());
    EXPECT_EQ(shop.counter(QStringLiteral("PartID")), 100);
}

// Keys of the brand "SUZUKI": under "P.68 (Bar)" they keep the number's blanks, "/"
// and "-"; under "P.66 (Bar)" they are folded as for every brand.
TEST(BrandCodeAddition, SuzukiKeys)
{
    const QString brand = QStringLiteral("SUZUKI");
    for (const QString& tag : {kP66, kP68}) {
        SCOPED_TRACE(tag.toStdString());
        Shop shop(tag, false, 7, brand);
        Staged r = filter();
        r.partNo = QStringLiteral("AB 12/3");
        r.alts[0] = {QString(), QStringLiteral("CD 4-5")};
        shop.stage(r);
        shop.run();
        const bool kept = tag == kP68;
        const QString partKey = kept ? QStringLiteral("AB 12/3-X") : QStringLiteral("AB123-X");
        const QString altKey = kept ? QStringLiteral("CD 4-5") : QStringLiteral("CD45");
        expectRows(shop.rows(shop.pta()),
                   {ptaRow(tag, 7, brand, 101, partKey, QStringLiteral("AB123X"), kFilterNames, kFilterTexts),
                    ptaRow(tag, 7, brand, 102, altKey, QStringLiteral("CD45"), kFilterNames, kFilterTexts)},
                   "parts");
        expectRows(shop.rows(shop.alt()),
                   {altRow(tag, 7, 101, partKey, kFilterTexts), altRow(tag, 7, 102, altKey, kFilterTexts)}, "numbers");
        if (kept)
            expectRows(shop.rows(QStringLiteral("Pta_BarCode")), {{101, 7, partKey}}, "bar code");
        EXPECT_EQ(shop.ui.itemText, partKey + QStringLiteral(" - ไส้กรองน้ำมัน   CITY 1.5"));
    }
}

// Apostrophes and Thai text: the names, models and keys lose their apostrophes to
// the cleaning; description, import note, price texts, brand, kind and number keep
// them, and the staged row is found and removed by them.
TEST(BrandCodeAddition, ApostrophesAndThaiText)
{
    const QString brand = QStringLiteral("VA'DUDA");
    for (const QString& tag : {kP66, kP68}) {
        SCOPED_TRACE(tag.toStdString());
        Shop shop(tag, false, 7, brand);
        Staged r = filter();
        r.kind = QStringLiteral("'");
        r.partNo = QStringLiteral("AB'1");
        r.alts[0] = {};
        r.eName = QStringLiteral("O'Ring");
        r.tName = QStringLiteral("แหวน'ยาง");
        r.models = {QStringLiteral("CITY'S")};
        r.description = QStringLiteral("d'x");
        r.import = QStringLiteral("J'P");
        r.disPrice = QStringLiteral("1'250");
        r.disSale = QStringLiteral("9'90");
        shop.stage(r);
        shop.run();
        const Names names{21, 31, QStringLiteral("O"), QStringLiteral("ORing"), QStringLiteral("O Ring"),
                          QStringLiteral("ห"), QStringLiteral("แหวนยาง"), QStringLiteral("แหวน ยาง")};
        const Texts texts{1250.5, 990, QStringLiteral("1'250"), QStringLiteral("9'90"), QStringLiteral("d'x"),
                          QStringLiteral("J'P"), QStringLiteral("CITY S")};
        // The kind "'" cleans to nothing, so the key ends in its dash.
        expectRows(shop.rows(shop.pta()),
                   {ptaRow(tag, 7, brand, 101, QStringLiteral("AB1-"), QStringLiteral("AB1"), names, texts)}, "part");
        expectRows(shop.rows(shop.alt()), {altRow(tag, 7, 101, QStringLiteral("AB1-"), texts)}, "number");
        if (tag == kP68)
            expectRows(shop.rows(QStringLiteral("Pta_BrandCar")), {{101, 7, 1, brand, QStringLiteral("CITY S")}},
                       "model link");
        EXPECT_EQ(shop.staged(), 0);
    }
}

// Progress once per staged row; a model longer than 30 characters is cut in the
// item line, the rows and the model links.
TEST(BrandCodeAddition, ProgressAndLongModel)
{
    const QString longModel = QStringLiteral("CIVIC 1.8 FD 2006-2011 SEDAN TYPE-R");  // 35 characters
    const QString cut = QStringLiteral("CIVIC 1.8 FD 2006-2011 SEDAN T");
    for (const QString& tag : {kP66, kP68}) {
        SCOPED_TRACE(tag.toStdString());
        Shop shop(tag);
        Staged first = filter();
        first.alts[0] = {};
        first.models = {longModel};
        Staged second = first;
        second.partNo = QStringLiteral("ZZ 1");
        second.kind = QString();
        second.tName = QString();
        shop.stage(second);
        shop.stage(first);
        shop.run(0);
        EXPECT_EQ(shop.ui.progressTexts, QStringList({QStringLiteral("กำลังเพิ่มข้อมูลใหม่  VADUDA_0  (1)  50 %"),
                                                      QStringLiteral("กำลังเพิ่มข้อมูลใหม่  VADUDA_0  (0)  100 %")}));
        EXPECT_EQ(shop.ui.itemTexts, QStringList({QStringLiteral("AB123-X - ไส้กรองน้ำมัน   ") + cut,
                                                  QStringLiteral("ZZ1 - Oil filter   ") + cut}));
        if (tag == kP68) {
            const int model = layouts::ptaPosition(tag, QStringLiteral("Model"));
            for (const Row& row : shop.rows(shop.pta()))
                EXPECT_EQ(row[model - 1].toString(), cut);
            expectRows(shop.rows(QStringLiteral("Pta_BrandCar")),
                       {{101, 7, 1, QStringLiteral("VADUDA"), cut}, {102, 7, 1, QStringLiteral("VADUDA"), cut}},
                       "model links");
        }
    }
}

// Nothing staged: the connection is renewed, nothing is written or shown.
TEST(BrandCodeAddition, NothingStaged)
{
    for (const QString& tag : {kP66, kP68}) {
        SCOPED_TRACE(tag.toStdString());
        Shop shop(tag);
        shop.ui.progressText = QStringLiteral("before");
        shop.run();
        EXPECT_EQ(shop.ui.progressText, QStringLiteral("before"));
        EXPECT_TRUE(shop.ui.itemTexts.isEmpty());
        ASSERT_TRUE(shop.s.cnADO2);
        EXPECT_TRUE(shop.s.cnADO2->isOpen());
        EXPECT_TRUE(shop.rows(shop.pta()).isEmpty());
        EXPECT_TRUE(shop.groupPairs().isEmpty());
    }
}
