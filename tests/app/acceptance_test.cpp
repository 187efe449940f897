// Whole transfers as a shop's user runs them: the real window, its boxes typed in and
// its UpDate button clicked, on a shop file of every version tag and a price-list
// file of two chunks. Everything is judged from the two files afterwards.

#include "app/frm_morvane.h"
#include "app_environment.h"
#include "price_list_rows.h"
#include "run_fixture.h"
#include "shop_layouts.h"
#include "test_text.h"
#include "window_controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

MORVANE_TEST_APPLICATION(QApplication, "acceptance_tests")

namespace {

// Each click commits many small transactions, each one synced to disk: the files
// of this program live in memory where the machine offers it, so that the whole
// table of tags runs in seconds.
class MemoryTempDir : public testing::Environment {
public:
    void SetUp() override
    {
        if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
            qputenv("TMPDIR", "/dev/shm");
    }
};
[[maybe_unused]] testing::Environment* const kMemoryTempDir = testing::AddGlobalTestEnvironment(new MemoryTempDir);

}  // namespace

using namespace morvane;
using namespace morvane::test;

namespace {

const QString kThai = QString::fromUtf8("แคลมป์");

// ---------------------------------------------------------------------------
// Files

bool brandCodeTag(const QString& tag)
{
    return layouts::isBrandCodeTag(tag);
}

bool foldedTag(const QString& tag)
{
    return tag == u"P.45 (Bar)" || tag == u"P.48 (Bar)" || tag == u"P.49 (Bar)" || tag == u"P.64 (Bar)" ||
           tag == u"P.65 (Bar)";
}

layouts::TableLayout tableOf(const QString& tag, const QString& name)
{
    for (const layouts::TableLayout& t : layouts::shopTables(tag, 7, {8}))
        if (t.name == name)
            return t;
    ADD_FAILURE() << "no table " << name.toStdString() << " under " << tag.toStdString();
    return {};
}

// A positional row of a shop table: the named values where given, '' for a text
// column and 0 for any other.
Row rowOf(const layouts::TableLayout& table, const QVariantMap& values)
{
    Row row;
    for (const QString& c : table.columns) {
        const QString name = c.section(u' ', 0, 0);
        if (values.contains(name))
            row << values.value(name);
        else if (c.section(u' ', 1).startsWith(u"Text"))
            row << QStringLiteral("");
        else
            row << 0;
    }
    return row;
}

void insertNamedRows(const QString& path, const QString& tag, const QString& table, const QList<QVariantMap>& rows)
{
    const layouts::TableLayout t = tableOf(tag, table);
    Rows all;
    for (const QVariantMap& r : rows)
        all << rowOf(t, r);
    insertRows(path, table, all);
}

// Every table of a file, rows sorted, one text per row. Columns named in `masked`
// show "*" and the counters named in `maskedCounters` are left out.
QStringList dumpFile(const QString& path, const QStringList& masked = {}, const QStringList& maskedCounters = {})
{
    QStringList out;
    for (const Row& t : queryRows(path, QStringLiteral("Select name From sqlite_master Where type = 'table' "
                                                      "And name Not Like 'sqlite%' Order By name"))) {
        const QString name = t[0].toString();
        QStringList columns;
        for (const Row& c : queryRows(path, QStringLiteral("Select name From pragma_table_info('%1')").arg(name)))
            columns << c[0].toString();
        QStringList rows;
        for (const Row& r : queryRows(path, QStringLiteral("Select * From \"%1\"").arg(name))) {
            if (name == u"LastID" && maskedCounters.contains(r[0].toString()))
                continue;
            QStringList values;
            for (int i = 0; i < r.size(); ++i)
                values << (masked.contains(columns.value(i)) ? QStringLiteral("*")
                           : r[i].isNull()                  ? QStringLiteral("<Null>")
                                                            : r[i].toString());
            rows << values.join(u'|');
        }
        rows.sort();
        out << name + u':';
        out += rows;
    }
    return out;
}

// What differs between two dumps: "- row" gone, "+ row" come, each under its table.
QStringList changes(const QStringList& before, const QStringList& after)
{
    const auto byTable = [](const QStringList& dump) {
        QMap<QString, QStringList> tables;
        QString table;
        for (const QString& line : dump) {
            if (line.endsWith(u':'))
                table = line;
            else
                tables[table] << line;
        }
        return tables;
    };
    const QMap<QString, QStringList> b = byTable(before), a = byTable(after);
    QStringList out;
    QStringList names = b.keys() + a.keys();
    names.removeDuplicates();
    for (const QString& name : names) {
        QStringList gone = b.value(name), come = a.value(name);
        for (const QString& r : b.value(name))
            if (come.removeOne(r))
                gone.removeOne(r);
        for (const QString& r : gone)
            out << name + QStringLiteral(" - ") + r;
        for (const QString& r : come)
            out << name + QStringLiteral(" + ") + r;
    }
    return out;
}

// Rows of a query as texts, values joined by "|".
QStringList texts(const QString& path, const QString& sql)
{
    QStringList out;
    for (const Row& r : queryRows(path, sql)) {
        QStringList values;
        for (const QVariant& v : r)
            values << (v.isNull() ? QStringLiteral("<Null>") : v.toString());
        out << values.join(u'|');
    }
    return out;
}

// ---------------------------------------------------------------------------
// The window

BuildSettings vadudaBuild(const QString& profile = {})
{
    return BuildSettings{QStringLiteral("VADUDA"), QStringLiteral("1/4/2568"), profile, QStringLiteral("db-host"),
                         QStringLiteral("WIXE-SRV")};
}

struct Window {
    explicit Window(const QString& profile = {}) : w(vadudaBuild(profile), Secrets{})
    {
        w.show();
        w.setMessageSink([this](const QString& t, MessageStyle style) { shown.append({t, style}); });
    }
    template <typename W>
    W* control(const char* name)
    {
        return morvane::test::control<W>(w, name);
    }
    void type(const char* box, const QString& text) { control<QLineEdit>(box)->setText(text); }
    // Types the two paths (or the SQL boxes) as a user would.
    void typeFiles(const QString& priceList, const QString& shop, bool sqlOption)
    {
        type("txtPriceList", priceList);
        if (sqlOption) {
            control<QRadioButton>("optSQL")->setChecked(true);
            type("txtServer", QStringLiteral("localhost"));
            type("txtdbq", shop);
            type("txtuid", QStringLiteral("sa"));
        } else {
            control<QRadioButton>("optAccess")->setChecked(true);
            type("txtDataZentavo", shop);
        }
    }
    QList<Message> click()
    {
        shown.clear();
        QTest::mouseClick(control<QPushButton>("cmdUpDate"), Qt::LeftButton);
        EXPECT_TRUE(control<QPushButton>("cmdUpDate")->isEnabled());
        EXPECT_FALSE(w.state().cnADO2 && w.state().cnADO2->isOpen());
        EXPECT_FALSE(w.state().cnPriceList && w.state().cnPriceList->isOpen());
        return shown;
    }
    QStringList gridRow(int row) const { return gridLine(w, row); }

    frmMorvane w;
    QList<Message> shown;
};

const Message kFinished{QString::fromUtf8("เสร็จแล้วจ้า"), MessageStyle::Plain};

// ---------------------------------------------------------------------------
// The shop of one tag: three stored parts of brand 7, two of them a replacement group,
// and a price list of two chunks.

struct Shop {
    explicit Shop(const QString& tag, const QList<int>& chunks = {2, 1}, const QList<qint32>& otherBrands = {})
        : tag(tag)
    {
        shop = dir.file(QStringLiteral("Zentavo.accdb"));
        priceList = dir.file(QStringLiteral("PriceList_VADUDA.mdb"));
        layouts::createShop(shop, tag, 7, otherBrands);
        layouts::createPriceList(priceList, chunks);
    }
    QString pta() const { return layouts::ptaName(tag, 7); }
    QString alt() const { return layouts::altName(tag, 7); }
    QString groups() const
    {
        return brandCodeTag(tag) ? QStringLiteral("Pta_AltG_") + layouts::brandCode(tag, 7) : QStringLiteral("AltG7");
    }
    bool has(const QString& column) const { return layouts::ptaPosition(tag, column) > 0; }

    // A stored part: kind and number, or under the brand-code tags its key and
    // find key, as the shop keeps them.
    void storePart(int id, int upRec, const char* kind, const char* number, const char* key, const char* folded,
                   const char* eName, const char* tName, double price, double sale)
    {
        QVariantMap r{{"PartID", id},           {"UpRec", upRec},          {"EName", eName},
                      {"TName", u8(tName)},     {"Price", price},          {"Sale", sale}};
        if (brandCodeTag(tag)) {
            r.insert(QStringLiteral("BrandID"), 7);
            r.insert(QStringLiteral("PartNO"), key);
            r.insert(QStringLiteral("FPartNO"), folded);
            r.insert(QStringLiteral("FEName"), eName);
            r.insert(QStringLiteral("FTName"), u8(tName));
        } else {
            r.insert(QStringLiteral("Kind"), kind);
            r.insert(QStringLiteral("PartNO"), number);
            if (has(QStringLiteral("FPartNO")))
                r.insert(QStringLiteral("FPartNO"), number);
            if (has(QStringLiteral("Price1"))) {
                r.insert(QStringLiteral("Price1"), price);
                r.insert(QStringLiteral("Sale1"), sale);
            }
        }
        insertNamedRows(shop, tag, pta(), {r});
        QVariantMap a{{"AltID", id}, {"APrice", price}, {"ASale", sale}, {"AltNO", key}};
        insertNamedRows(shop, tag, alt(), {a});
    }

    void arrangeStored()
    {
        storePart(1, 0, "1", "A100", "A100-1", "A1001", "OLD", "OLD", 200, 150);
        storePart(2, 1, "1", "B200", "B200-1", "B2001", "KEEP", "KEEP", 90, 80);
        storePart(3, 0, "2", "R300", "R300-2", "R3002", "RENG", "RTH", 50, 40);
        if (brandCodeTag(tag)) {
            insertRows(shop, groups(), {{2, 3}, {3, 2}});
            insertRows(shop, QStringLiteral("LastID"), {{"PartID", 3}});
            insertRows(shop, QStringLiteral("Pta_Doc"), {{1, "OLD", "OLD", "M0", "A100-1"}});
            // Undiscounted sale rows go when a sale is written; a discounted one stays.
            insertRows(shop, QStringLiteral("DetailSaleRem"), {{1, 0, 5}, {1, 10, 5}, {2, 0, 3}});
        } else {
            insertRows(shop, groups(), {{0, 2, 3}, {0, 3, 2}});
            // Car-model links entered by hand: part 1 alone, and a different one on
            // each member of the group {2, 3}, one of them to a Fac row that is gone.
            insertRows(shop, QStringLiteral("Fac"), {{11}, {12}});
            insertRows(shop, QStringLiteral("FacD7"), {{0, 1, 12}, {0, 2, 12}, {0, 3, 11}, {0, 3, 99}});
            insertRows(shop, QStringLiteral("LastID"), {{"Pta7", 3}});
            for (int id : {1, 2}) {
                const char* name = id == 1 ? "OLD" : "KEEP";
                insertRows(shop, QStringLiteral("MovementStock"), {{id, 7, name, name, "M0"}});
                insertRows(shop, QStringLiteral("SPG"), {{7, id, name, name, "M0", id == 1 ? 200 : 90}});
                insertRows(shop, QStringLiteral("Price"), {{id, 7, name, "M0"}});
                insertRows(shop, QStringLiteral("Sale"), {{id, 7, name, "M0"}});
            }
        }
    }

    // Every text is read trimmed. Chunk 1 refreshes A100 (names may change) and B200 (prices only), adds C-300
    // with a new replacement number C301 and the stored R300, and Z900 at 0/0;
    // chunk 2 adds 40206-JX00A without a kind.
    void arrangeList()
    {
        insertListRows(priceList, QStringLiteral("PriceList_1"),
                   {part("1", "A100", 250, 0,
                             {{"EName", "CLAMP'S"}, {"TName", kThai}, {"Model_1", "ZX"}, {"Model_2", "ZY"}, {"Description", "D1"},
                              {"Import", "JP"}, {"DisPrice", "DP250"}}),
                    part("1", "B200", 95.35, 90.15, {{"EName", "BOLT"}, {"TName", "NEW"}}),
                    part(" 1", " C-300 ", 300, 280,
                             {{"EName", "NUT "}, {"AKind_1", "2 "}, {"AltNO_1", " C301"}, {"AKind_2", "2"},
                              {"AltNO_2", "R300  "}}),
                    part("1", "Z900", 0, 0, {{"EName", "ZERO"}})});
        insertListRows(priceList, QStringLiteral("PriceList_2"), {part("", "40206-JX00A", 10.15, 0, {{"EName", "PIN"}})});
    }

    // The parts as "PartID|number|EName|TName|Price|Sale", in PartID order; the number
    // is Kind-PartNO, or under the brand-code tags the stored key.
    QStringList parts(const QString& price = QStringLiteral("Price"), const QString& sale = QStringLiteral("Sale")) const
    {
        const QString number = brandCodeTag(tag) ? QStringLiteral("PartNO") : QStringLiteral("Kind || '-' || PartNO");
        return texts(shop, QStringLiteral("Select PartID, %1, EName, TName, %2, %3 From %4 Order By PartID")
                               .arg(number, price, sale, pta()));
    }
    QStringList column(const QString& name) const
    {
        return texts(shop, QStringLiteral("Select PartID, %1 From %2 Order By PartID").arg(name, pta()));
    }

    QString tag;
    TempDir dir;
    QString shop, priceList;
};

// What a transfer of Shop's list leaves, written out from the update, addition and
// group rules.
void expectTransferred(const Shop& t)
{
    const QString tag = t.tag;
    const bool code = brandCodeTag(tag);
    const bool p45 = tag == u"P.45 (Bar)";

    // Stored and new parts. A100 takes names and prices, B200 (UpRec 1) prices only;
    // R300, sent on as C-300's replacement number, takes its English name and prices
    // (its Thai name stays: C-300 has none); new parts carry the DisplayName.
    if (code) {
        EXPECT_EQ(t.parts(), (QStringList{u8("1|A100-1|CLAMP'S|แคลมป์|250|250"), "2|B200-1|KEEP|KEEP|95.35|90.15",
                                          "3|R300-2|NUT|RTH|300|280", "4|C300-1|NUT|NUT|300|280",
                                          "5|C301-2|NUT|NUT|300|280", "6|Z900-1|ZERO|ZERO|0|0", "7|40206JX00A|PIN|PIN|10.15|10.15"}));
        EXPECT_EQ(t.column(QStringLiteral("FPartNO")),
                  (QStringList{"1|A1001", "2|B2001", "3|R3002", "4|C3001", "5|C3012", "6|Z9001", "7|40206JX00A"}));
        // Names go with their find keys, and a name ID is shared by the names of one
        // find key. Chunk 1 is walked in PartNO order, " C-300 " first: its replacement
        // R300 is renamed NUT (English ID 1), then A100 (2, Thai 1); the addition finds
        // NUT by the key the update wrote (C-300 and C301 take 1); Z900 and chunk 2's
        // PIN draw anew. The TName of a new part without one is its EName.
        EXPECT_EQ(texts(t.shop, QStringLiteral("Select PartID, ENameID, TNameID, FEName, FTName From %1 Order By PartID")
                                    .arg(t.pta())),
                  (QStringList{u8("1|2|1|CLAMPS|แคลมป์"), "2|0|0|KEEP|KEEP", "3|1|0|NUT|RTH", "4|1|2|NUT|NUT",
                               "5|1|2|NUT|NUT", "6|3|3|ZERO|ZERO", "7|4|4|PIN|PIN"}));
        EXPECT_EQ(texts(t.shop, QStringLiteral("Select * From LastID Where NameID Like '%NameID' Order By NameID")),
                  (QStringList{"ENameID|4", "TNameID|4"}));
    } else if (p45) {
        // Price and Sale of a stored part stay; the update writes Price1 and Sale1.
        // New rows carry Price and Sale, so the check finds C-300 and 40206-JX00A priced 0 and
        // the second pass gives them Price1 and Sale1; C301 is no list row.
        EXPECT_EQ(t.parts(), (QStringList{u8("1|1-A100|CLAMP'S|แคลมป์|200|150"), "2|1-B200|KEEP|KEEP|90|80",
                                          "3|2-R300|NUT|RTH|50|40", "4|1-C-300|NUT|NUT|300|280",
                                          "5|2-C301|NUT|NUT|300|280", "6|1-Z900|ZERO|ZERO|0|0", "7|-40206-JX00A|PIN|PIN|10.15|10.15"}));
        EXPECT_EQ(t.parts(QStringLiteral("Price1"), QStringLiteral("Sale1")),
                  (QStringList{u8("1|1-A100|CLAMP'S|แคลมป์|250|250"), "2|1-B200|KEEP|KEEP|95.35|90.15",
                               "3|2-R300|NUT|RTH|300|280", "4|1-C-300|NUT|NUT|300|280", "5|2-C301|NUT|NUT|0|0",
                               "6|1-Z900|ZERO|ZERO|0|0", "7|-40206-JX00A|PIN|PIN|10.15|10.15"}));
    } else {
        EXPECT_EQ(t.parts(), (QStringList{u8("1|1-A100|CLAMP'S|แคลมป์|250|250"), "2|1-B200|KEEP|KEEP|95.35|90.15",
                                          "3|2-R300|NUT|RTH|300|280", "4|1-C-300|NUT|NUT|300|280",
                                          "5|2-C301|NUT|NUT|300|280", "6|1-Z900|ZERO|ZERO|0|0", "7|-40206-JX00A|PIN|PIN|10.15|10.15"}));
    }
    if (foldedTag(tag)) {
        EXPECT_EQ(t.column(QStringLiteral("FPartNO")),
                  (QStringList{"1|A100", "2|B200", "3|R300", "4|C300", "5|C301", "6|Z900", "7|40206JX00A"}));
    }
    // Beside the number a new row keeps its short form: the folded number under the
    // folded-number tags and "P.61 (Bar)", the brand's rule (a dash in place 6 cuts
    // the number to 9 characters) under the others.
    if (!code) {
        const QString shortColumn = layouts::ptaColumns(tag).value(layouts::ptaPosition(tag, QStringLiteral("Kind")));
        const bool folds = foldedTag(tag) || tag == u"P.61 (Bar)";
        EXPECT_EQ(t.column(shortColumn).mid(3),
                  folds ? (QStringList{"4|C300", "5|C301", "6|Z900", "7|40206JX00A"})
                        : (QStringList{"4|C-300", "5|C301", "6|Z900", "7|40206-JX0"}));
    }
    if (t.has(QStringLiteral("lAtNO"))) {
        EXPECT_EQ(t.column(QStringLiteral("lAtNO")), (QStringList{"1|", "2|", "3|", "4|C301", "5|", "6|", "7|"}));
    }
    if (t.has(QStringLiteral("DisPrice"))) {
        EXPECT_EQ(t.column(QStringLiteral("DisPrice")).first(), QStringLiteral("1|DP250"));
    }

    // Number rows and groups. C-300's group {4, 5, 3} takes in R300's partner 2, so
    // the old group {2, 3} is kept whole; C301's own staged row finds it stored: a lone row.
    const QStringList groups{"2|3", "2|4", "2|5", "3|2", "3|4", "3|5", "4|2", "4|3",
                             "4|5", "5|0", "5|2", "5|3", "5|4", "6|0", "7|0"};
    if (code) {
        EXPECT_EQ(texts(t.shop, QStringLiteral("Select AltID, AltNO, APrice, ASale From %1 Order By AltID").arg(t.alt())),
                  (QStringList{"1|A100-1|250|250", "2|B200-1|95.35|90.15", "3|R300-2|300|280", "4|C300-1|300|280",
                               "5|C301-2|300|280", "6|Z900-1|0|0", "7|40206JX00A|10.15|10.15"}));
        EXPECT_EQ(texts(t.shop, QStringLiteral("Select PartID, AltID From %1 Order By PartID, AltID").arg(t.groups())), groups);
        EXPECT_EQ(texts(t.shop, QStringLiteral("Select * From Pta_Doc")), QStringList{u8("1|CLAMP'S|แคลมป์|ZX, ZY|A100-1")});
        EXPECT_EQ(texts(t.shop, QStringLiteral("Select * From DetailSaleRem")), QStringList{"1|10|5"});
        if (tag == u"P.68 (Bar)") {
            EXPECT_EQ(texts(t.shop, QStringLiteral("Select * From Pta_BarCode Order By 1")),
                      (QStringList{"4|7|C300-1", "6|7|Z900-1", "7|7|40206JX00A"}));
        }
        // Model links: every refreshed part is linked to its row's models, or to no
        // model; under "P.68 (Bar)" every added part is too.
        EXPECT_EQ(texts(t.shop, QStringLiteral("Select BrandID, ModelID, FBModel From Pta_ModelID Order By ModelID")),
                  (QStringList{"7|1|VADUDAZX", "7|2|VADUDAZY"}));
        QStringList links{"1|7|1|VADUDA|ZX", "1|7|2|VADUDA|ZY", "2|7|0|VADUDA|", "3|7|0|VADUDA|"};
        QStringList noModel{"2|0", "3|0"};
        if (tag == u"P.68 (Bar)") {
            links += QStringList{"4|7|0|VADUDA|", "5|7|0|VADUDA|", "6|7|0|VADUDA|", "7|7|0|VADUDA|"};
            noModel += QStringList{"4|0", "5|0", "6|0", "7|0"};
        }
        EXPECT_EQ(texts(t.shop, QStringLiteral("Select * From Pta_BrandCar Order By PartID, ModelID")), links);
        EXPECT_EQ(texts(t.shop, QStringLiteral("Select * From Pta_Model Order By PartID")), noModel);
    } else {
        EXPECT_EQ(texts(t.shop, QStringLiteral("Select AltID, APrice From Alt7 Order By AltID")),
                  (QStringList{"0|0", "1|250", "2|95.35", "3|300", "4|300", "5|300", "6|0", "7|10.15"}));
        EXPECT_EQ(texts(t.shop, QStringLiteral("Select PartID, AltID From AltG7 Order By PartID, AltID")), groups);
        // Every member of C-300's group carries the links its members had, each once;
        // the link to the gone Fac row is dropped. Part 1 is no member: untouched.
        EXPECT_EQ(texts(t.shop, QStringLiteral("Select * From FacD7 Order By PartID, FacID")),
                  (QStringList{"0|1|12", "0|2|11", "0|2|12", "0|3|11", "0|3|12", "0|4|11", "0|4|12", "0|5|11",
                               "0|5|12"}));
        EXPECT_EQ(texts(t.shop, QStringLiteral("Select * From MovementStock Order By PartID")),
                  (QStringList{u8("1|7|CLAMP'S|แคลมป์|ZX, ZY"), "2|7|KEEP|KEEP|M0"}));
        EXPECT_EQ(texts(t.shop, QStringLiteral("Select * From SPG Order By PartID")),
                  (QStringList{u8("7|1|CLAMP'S|แคลมป์|ZX, ZY|250"), "7|2|KEEP|KEEP|M0|95.35"}));
        EXPECT_EQ(texts(t.shop, QStringLiteral("Select * From Price Order By PartID")),
                  (QStringList{u8("1|7|แคลมป์|ZX, ZY"), "2|7|KEEP|M0"}));
        EXPECT_EQ(texts(t.shop, QStringLiteral("Select * From Sale Order By PartID")),
                  (QStringList{u8("1|7|แคลมป์|ZX, ZY"), "2|7|KEEP|M0"}));
    }
    const QString counter = code ? QStringLiteral("PartID") : QStringLiteral("Pta7");
    EXPECT_EQ(queryValue(t.shop, QStringLiteral("Select LastID From LastID Where NameID = ?"), {counter}).toInt(), 7);

    EXPECT_EQ(queryValue(t.shop, QStringLiteral("Select count(*) From PriceList")).toInt(), 0);
    EXPECT_EQ(texts(t.priceList, QStringLiteral("Select Kind, PartNO, AltNO_1, Price, Sale From PriceListAll "
                                                "Order By PartNO")),
              p45 ? (QStringList{"|40206-JX00A||10.15|0", "1|C-300|C301|300|280"}) : QStringList{});
}

// A second click of the same list, after expectTransferred held.
void expectASecondClickChangesNothing(Window& win, const Shop& t)
{
    // Under the brand-code tags the part renamed by the first run (A100) is found
    // by its new names' find keys: it keeps its name IDs and no counter moves. Every
    // group is written again as it stands, its members' links with it.
    // Under "P.45 (Bar)" a new row carries no find texts and no Price1/Sale1, so a
    // later run's update fills them in where the second pass did not already: C301
    // (no list row of its own) and Z900 (priced 0, never judged). Everything else
    // stays as it is.
    QStringList masked;
    if (t.tag == u"P.45 (Bar)")
        masked = QStringList{"EFind", "Price1", "Sale1"};
    const QStringList before = dumpFile(t.shop, masked, masked);
    if (t.tag == u"P.45 (Bar)") {
        EXPECT_EQ(t.column(QStringLiteral("EFind")),
                  (QStringList{"1|CLAMP'S  ZX, ZY", "2|", "3|NUT", "4|NUT", "5|", "6|", "7|PIN"}));
    }
    // Under "P.66 (Bar)" the addition links no models, so the next run's update
    // gives the added parts their no-model rows.
    QStringList secondRun;
    if (t.tag == u"P.66 (Bar)") {
        for (int id = 4; id <= 7; ++id)
            secondRun << QStringLiteral("Pta_BrandCar: + %1|7|0|VADUDA|").arg(id);
        for (int id = 4; id <= 7; ++id)
            secondRun << QStringLiteral("Pta_Model: + %1|0").arg(id);
    }
    ASSERT_EQ(win.click(), QList<Message>{kFinished});
    EXPECT_EQ(changes(before, dumpFile(t.shop, masked, masked)), secondRun);
    EXPECT_EQ(queryValue(t.priceList, QStringLiteral("Select count(*) From PriceListAll")).toInt(), 0);
    if (t.tag == u"P.45 (Bar)") {
        EXPECT_EQ(t.column(QStringLiteral("EFind")),
                  (QStringList{"1|CLAMP'S  ZX, ZY", "2|", "3|NUT", "4|NUT", "5|NUT", "6|ZERO", "7|PIN"}));
        EXPECT_EQ(t.parts(QStringLiteral("Price1"), QStringLiteral("Sale1")).value(4),
                  QStringLiteral("5|2-C301|NUT|NUT|300|280"));
    }
}

void arrangeAll(Shop& t)
{
    t.arrangeStored();
    t.arrangeList();
}

}  // namespace

// ---------------------------------------------------------------------------

TEST(Acceptance, EveryTagCarriesTheListAndASecondClickChangesNothing)
{
    for (const QString& tag : layouts::allTags()) {
        SCOPED_TRACE(tag.toStdString());
        Shop t(tag);
        arrangeAll(t);
        Window win;
        win.typeFiles(t.priceList, t.shop, false);
        ASSERT_EQ(win.click(), QList<Message>{kFinished});
        expectTransferred(t);
        EXPECT_EQ(win.gridRow(1), QStringList(7));  // nothing still differs
        EXPECT_EQ(win.control<QLineEdit>("txtQTY")->text(), QString::fromUtf8("กำลังตรวจสอบข้อมูล  VADUDA  100 %"));

        expectASecondClickChangesNothing(win, t);
    }
}

TEST(Acceptance, EveryTagThroughTheSqlOptionAndTheOdbcDriverManager)
{
    for (const QString& tag : layouts::allTags()) {
        SCOPED_TRACE(tag.toStdString());
        Shop t(tag);
        arrangeAll(t);
        Window win;
        win.typeFiles(t.priceList, t.shop, true);
        ASSERT_EQ(win.click(), QList<Message>{kFinished});
        EXPECT_EQ(win.control<QLineEdit>("txtDataZentavo")->text(), QString());
        expectTransferred(t);
        expectASecondClickChangesNothing(win, t);
    }
}

namespace {

// A staged row of a brand, as an earlier transfer that stopped would leave it.
Row stagedRow(int brandId, const char* partNo)
{
    return rowOf(layouts::stagingTable(),
                 {{"BrandID", brandId}, {"PartNO", partNo}, {"Kind", "1"}, {"Price", 5}, {"Sale", 5}});
}

QString rowText(const Row& row)
{
    QStringList values;
    for (const QVariant& v : row)
        values << v.toString();
    return values.join(u'|');
}


}  // namespace

TEST(Acceptance, ListingNoChunkChangesOnlyTheStagedRowsAndPriceListAll)
{
    for (const char* tag : {"V.31", "P.45 (Bar)", "P.49 (Bar)", "P.66 (Bar)"}) {
        SCOPED_TRACE(tag);
        Shop t(QString::fromLatin1(tag), {});
        t.arrangeStored();
        insertRows(t.shop, QStringLiteral("PriceList"), {stagedRow(7, "OLD7"), stagedRow(8, "OLD8")});
        insertListRows(t.priceList, QStringLiteral("PriceListAll"), {part("1", "STALE", 1, 1)});
        const QStringList before = dumpFile(t.shop);
        Window win;
        win.typeFiles(t.priceList, t.shop, false);
        ASSERT_EQ(win.click(), QList<Message>{kFinished});
        // The brand's staged rows go before the pass; no addition runs, so not even
        // the placeholder rows are renewed. The check empties PriceListAll.
        EXPECT_EQ(changes(before, dumpFile(t.shop)), QStringList{"PriceList: - " + rowText(stagedRow(7, "OLD7"))});
        EXPECT_EQ(queryValue(t.priceList, QStringLiteral("Select count(*) From PriceListAll")).toInt(), 0);
        EXPECT_EQ(win.gridRow(1), QStringList(7));
    }
}

TEST(Acceptance, AChunkWithoutRowsStillRenewsThePlaceholderRows)
{
    for (const char* tag : {"V.31", "P.49 (Bar)", "P.66 (Bar)"}) {
        SCOPED_TRACE(tag);
        const QString v = QString::fromLatin1(tag);
        Shop t(v, {3});
        t.arrangeStored();
        if (!brandCodeTag(v))
            insertRows(t.shop, t.groups(), {{0, 0, 9}});
        const QStringList before = dumpFile(t.shop);
        Window win;
        win.typeFiles(t.priceList, t.shop, false);
        ASSERT_EQ(win.click(), QList<Message>{kFinished});
        QStringList expected;
        if (v == u"V.31")
            expected = QStringList{"Alt7: + 0|||0", "AltG7: - 0|0|9"};
        else if (v == u"P.49 (Bar)")
            expected = QStringList{"Alt7: + 0|0|||0|0", "AltG7: - 0|0|9"};
        EXPECT_EQ(changes(before, dumpFile(t.shop)), expected);
    }
}

TEST(Acceptance, ThePartInTwoChunksEndsAtTheFirstChunksPriceAndIsReported)
{
    for (const char* tag : {"V.46 (Bar)", "P.45 (Bar)", "P.48 (Bar)", "P.61 (Bar)", "P.66 (Bar)", "P.68 (Bar)"}) {
        SCOPED_TRACE(tag);
        const QString v = QString::fromLatin1(tag);
        Shop t(v);
        t.arrangeStored();
        const QVariantMap names{{"TName", kThai}, {"Model_1", "ZX"}};
        insertListRows(t.priceList, QStringLiteral("PriceList_1"),
                   {part("1", "A100", 250, 0, names), part("1", "N500", 40, 0, {{"EName", "NEW"}})});
        insertListRows(t.priceList, QStringLiteral("PriceList_2"),
                   {part("1", "A100", 260, 0, names), part("1", "N500", 40, 0, {{"EName", "NEW"}})});
        Window win;
        win.typeFiles(t.priceList, t.shop, false);
        ASSERT_EQ(win.click(), QList<Message>{kFinished});

        // Chunk 2 leaves A100 at 260; the check finds chunk 1's row priced
        // differently, the second pass gives it 250, and the report lists chunk 2's
        // row. N500, added by chunk 1, is stored once.
        const bool code = brandCodeTag(v);
        const QString price = v == u"P.45 (Bar)" ? QStringLiteral("Price1") : QStringLiteral("Price");
        const QString sale = v == u"P.45 (Bar)" ? QStringLiteral("Sale1") : QStringLiteral("Sale");
        const QStringList parts = t.parts(price, sale);
        EXPECT_EQ(parts.value(0), code ? u8("1|A100-1|OLD|แคลมป์|250|250") : u8("1|1-A100|OLD|แคลมป์|250|250"));
        EXPECT_EQ(parts.mid(3), QStringList{code ? "4|N500-1|NEW|NEW|40|40" : "4|1-N500|NEW|NEW|40|40"});
        EXPECT_EQ(texts(t.priceList, QStringLiteral("Select Kind, PartNO, Price, Sale From PriceListAll")),
                  QStringList{"1|A100|250|0"});
        EXPECT_EQ(win.gridRow(1), (QStringList{"1", "", "1-A100", kThai, "ZX", "250", "260"}));
        EXPECT_EQ(win.gridRow(2), QStringList(7));
        EXPECT_EQ(queryValue(t.shop, QStringLiteral("Select count(*) From PriceList")).toInt(), 0);
    }
}

TEST(Acceptance, CreateTableTickedStagesInANewTable)
{
    for (bool sqlOption : {false, true}) {
        const QString tag = sqlOption ? QStringLiteral("P.52") : QStringLiteral("V.31");
        SCOPED_TRACE(tag.toStdString());
        Shop t(tag);
        arrangeAll(t);
        // Rows of both brands go with the old table.
        insertRows(t.shop, QStringLiteral("PriceList"), {stagedRow(7, "OLD7"), stagedRow(8, "OLD8")});
        Window win;
        win.typeFiles(t.priceList, t.shop, sqlOption);
        win.control<QCheckBox>("chkCreateTable")->setChecked(true);
        ASSERT_EQ(win.click(), QList<Message>{kFinished});
        expectTransferred(t);
        EXPECT_EQ(queryValue(t.shop, QStringLiteral("Select count(*) From pragma_table_info('PriceList')")).toInt(), 33);
        EXPECT_EQ(texts(t.shop, QStringLiteral("Select name From sqlite_master Where type = 'index' "
                                               "And tbl_name = 'PriceList' Order By name")),
                  (QStringList{"PriceList_BrandID", "PriceList_Kind", "PriceList_PartNO"}));
    }
}

TEST(Acceptance, LikelAtTickedRewritesEveryGroupOfTheBrand)
{
    const std::pair<const char*, bool> cases[] = {
        {"V.31", false}, {"V.31", true}, {"P.64 (Bar)", false}, {"P.66 (Bar)", false}, {"P.66 (Bar)", true}};
    for (const auto& [tag, sqlOption] : cases) {
        SCOPED_TRACE(std::string(tag) + (sqlOption ? " (SQL option)" : ""));
        const QString v = QString::fromLatin1(tag);
        Shop t(v);
        arrangeAll(t);
        // A stored pair the list does not name, each member with a link of its own.
        const bool code = brandCodeTag(v);
        t.storePart(8, 0, "1", "G800", "G800-1", "G8001", "G8", "G8", 10, 9);
        t.storePart(9, 0, "1", "G900", "G900-1", "G9001", "G9", "G9", 10, 9);
        insertRows(t.shop, t.groups(), code ? Rows{{8, 9}, {9, 8}} : Rows{{0, 8, 9}, {0, 9, 8}});
        if (!code)
            insertRows(t.shop, QStringLiteral("FacD7"), {{0, 8, 11}, {0, 9, 12}});
        Window win;
        win.typeFiles(t.priceList, t.shop, sqlOption);
        win.control<QCheckBox>("chkLikelAt")->setChecked(true);
        ASSERT_EQ(win.click(), QList<Message>{kFinished});
        // The work table is taken in the order it was filled, the group table's:
        // part 2 first, whose group {2, 3, 4, 5} is written again whole and drops
        // C301's lone row; the pair {8, 9} as it was; 6 and 7 alone.
        EXPECT_EQ(texts(t.shop, QStringLiteral("Select PartID, AltID From %1 Order By PartID, AltID").arg(t.groups())),
                  (QStringList{"2|3", "2|4", "2|5", "3|2", "3|4", "3|5", "4|2", "4|3", "4|5", "5|2", "5|3", "5|4",
                               "6|0", "7|0", "8|9", "9|8"}));
        // No member loses a link: each group's members carry the links of all of them.
        if (!code) {
            EXPECT_EQ(texts(t.shop, QStringLiteral("Select * From FacD7 Order By PartID, FacID")),
                      (QStringList{"0|1|12", "0|2|11", "0|2|12", "0|3|11", "0|3|12", "0|4|11", "0|4|12", "0|5|11",
                                   "0|5|12", "0|8|11", "0|8|12", "0|9|11", "0|9|12"}));
        }
        const QString work = code ? QStringLiteral("Pta_AltGX") : QStringLiteral("AltGX");
        EXPECT_EQ(queryValue(t.shop, QStringLiteral("Select count(*) From %1").arg(work)).toInt(), 0);
        EXPECT_EQ(t.parts().size(), 9);
        EXPECT_EQ(win.control<QLineEdit>("txtQTY")->text(), QString::fromUtf8("จัดระเบียบเบอร์แทนใหม่  VADUDA"));
    }
}

TEST(Acceptance, BlanksAroundTheVersionTagChangeNothing)
{
    for (const char* tag : {"V.34", "P.45 (Bar)", "P.49 (Bar)", "P.61 (Bar)", "P.66 (Bar)", "P.68 (Bar)"}) {
        SCOPED_TRACE(tag);
        Shop t(QString::fromLatin1(tag));
        execSql(t.shop, QStringLiteral("Update System Set Ver = ?"), {QStringLiteral("  %1 ").arg(tag)});
        arrangeAll(t);
        Window win;
        win.typeFiles(t.priceList, t.shop, false);
        ASSERT_EQ(win.click(), QList<Message>{kFinished});
        expectTransferred(t);
    }
}

TEST(Acceptance, OneWindowServesShopsOfDifferentTagsInTurn)
{
    // The version tag, the brand and its code are found anew by every click.
    Window win;
    for (const char* tag : {"P.66 (Bar)", "V.31", "P.45 (Bar)", "P.68 (Bar)", "P.49 (Bar)"}) {
        SCOPED_TRACE(tag);
        Shop t(QString::fromLatin1(tag));
        arrangeAll(t);
        win.typeFiles(t.priceList, t.shop, false);
        ASSERT_EQ(win.click(), QList<Message>{kFinished});
        expectTransferred(t);
    }
}

TEST(Acceptance, BrandCodeRefreshReachesThePartnerBrandsTables)
{
    for (const char* tag : {"P.66 (Bar)", "P.68 (Bar)"}) {
        for (bool sqlOption : {false, true}) {
            SCOPED_TRACE(std::string(tag) + (sqlOption ? " (SQL option)" : ""));
            const QString v = QString::fromLatin1(tag);
            Shop t(v, {1}, {8});
            t.arrangeStored();
            const QString pta8 = layouts::ptaName(v, 8), alt8 = layouts::altName(v, 8);
            // Part 1's partner 9 is recorded in brand 7's table as a part of brand 8, whose
            // table holds part 1 too.
            insertNamedRows(t.shop, v, t.pta(),
                            {{{"PartID", 9}, {"BrandID", 8}, {"PartNO", "X900-1"}, {"FPartNO", "X9001"}, {"EName", "X"},
                              {"Price", 70}, {"Sale", 60}}});
            insertRows(t.shop, t.groups(), {{1, 9}, {9, 1}});
            insertNamedRows(t.shop, v, pta8,
                            {{{"PartID", 1}, {"BrandID", 8}, {"PartNO", "A100-1"}, {"FPartNO", "A1001"},
                              {"EName", "OLD8"}, {"TName", "OLD8"}, {"Price", 200}, {"Sale", 150}}});
            insertNamedRows(t.shop, v, alt8,
                            {{{"AltID", 1}, {"AltNO", "A100-1"}, {"APrice", 200}, {"ASale", 150}}});
            insertListRows(t.priceList, QStringLiteral("PriceList_1"),
                           {part("1", "A100", 250, 0,
                                 {{"EName", "BAND"}, {"TName", kThai}, {"Model_1", "ZX"}, {"DisPrice", "DP250"}})});
            Window win;
            win.typeFiles(t.priceList, t.shop, sqlOption);
            ASSERT_EQ(win.click(), QList<Message>{kFinished});

            // The new names draw their IDs once, in the own brand's table, and brand 8's
            // table takes the same IDs, found there by the find keys just written.
            const QString cols = QStringLiteral(
                "PartID, PartNO, EName, TName, Model, Price, Sale, DisPrice, ENameID, TNameID, FEName, FTName");
            EXPECT_EQ(texts(t.shop,
                            QStringLiteral("Select %1 From %2 Where PartID In (1, 9) Order By PartID").arg(cols, t.pta())),
                      (QStringList{u8("1|A100-1|BAND|แคลมป์|ZX|250|250|DP250|1|1|BAND|แคลมป์"),
                                   "9|X900-1|X|||70|60||0|0||"}));
            EXPECT_EQ(texts(t.shop, QStringLiteral("Select %1 From %2").arg(cols, pta8)),
                      QStringList{u8("1|A100-1|BAND|แคลมป์|ZX|250|250|DP250|1|1|BAND|แคลมป์")});
            EXPECT_EQ(texts(t.shop, QStringLiteral("Select AltID, APrice, ASale From %1").arg(alt8)),
                      QStringList{"1|250|250"});
            EXPECT_EQ(queryValue(t.shop, QStringLiteral("Select count(*) From PriceList")).toInt(), 0);
            EXPECT_EQ(queryValue(t.priceList, QStringLiteral("Select count(*) From PriceListAll")).toInt(), 0);

            // The same list again: the renamed part keeps its IDs in both tables, and no
            // counter moves.
            const QStringList before = dumpFile(t.shop);
            ASSERT_EQ(win.click(), QList<Message>{kFinished});
            EXPECT_EQ(changes(before, dumpFile(t.shop)), QStringList{});
        }
    }
}

TEST(Acceptance, ABlankKindAndAKindOfOneNumberAreBothAdded)
{
    for (const char* tag : {"V.31", "P.48 (Bar)", "P.52", "P.66 (Bar)"}) {
        SCOPED_TRACE(tag);
        const QString v = QString::fromLatin1(tag);
        Shop t(v, {1});
        t.arrangeStored();
        // Both rows are staged; the one without a kind comes first and is added. Its
        // staged row goes alone (a delete by number alone would take kind 1's staged
        // row along unadded), so kind 1 is added in the same pass.
        insertListRows(t.priceList, QStringLiteral("PriceList_1"),
                   {part("", "Q700", 30, 0, {{"EName", "BLANK"}}), part("1", "Q700", 40, 35, {{"EName", "ONE"}})});
        Window win;
        win.typeFiles(t.priceList, t.shop, false);
        ASSERT_EQ(win.click(), QList<Message>{kFinished});
        if (brandCodeTag(v)) {
            EXPECT_EQ(t.parts().mid(3), (QStringList{"4|Q700|BLANK|BLANK|30|30", "5|Q700-1|ONE|ONE|40|35"}));
            EXPECT_EQ(texts(t.shop, QStringLiteral("Select PartID, AltID From %1 Where PartID > 3").arg(t.groups())),
                      (QStringList{"4|0", "5|0"}));
        } else {
            EXPECT_EQ(t.parts().mid(3), (QStringList{"4|-Q700|BLANK|BLANK|30|30", "5|1-Q700|ONE|ONE|40|35"}));
            EXPECT_EQ(texts(t.shop, QStringLiteral("Select PartID, AltID From AltG7 Where PartID > 3")),
                      (QStringList{"4|0", "5|0"}));
            EXPECT_EQ(texts(t.shop, QStringLiteral("Select AltID, APrice From Alt7 Where AltID > 3")),
                      (QStringList{"4|30", "5|40"}));
        }
        EXPECT_EQ(queryValue(t.priceList, QStringLiteral("Select count(*) From PriceListAll")).toInt(), 0);
        EXPECT_EQ(queryValue(t.shop, QStringLiteral("Select count(*) From PriceList")).toInt(), 0);
        EXPECT_EQ(win.gridRow(1), QStringList(7));
    }
}

TEST(Acceptance, AChunkWithoutItsTableEndsWithTheMessageAndARerunFinishesTheWork)
{
    const Message cannotSave{QString::fromUtf8("ไม่สามรถบันทึกได้"), MessageStyle::Plain};
    for (const char* tag : {"V.31", "P.45 (Bar)", "P.61 (Bar)", "P.66 (Bar)", "P.68 (Bar)"}) {
        SCOPED_TRACE(tag);
        const QString v = QString::fromLatin1(tag);
        // The same shop carried by two clean clicks.
        Shop clean(v);
        arrangeAll(clean);
        Window cleanWindow;
        cleanWindow.typeFiles(clean.priceList, clean.shop, false);
        ASSERT_EQ(cleanWindow.click(), QList<Message>{kFinished});
        ASSERT_EQ(cleanWindow.click(), QList<Message>{kFinished});

        Shop t(v);
        arrangeAll(t);
        // Chunk 3 is listed but has no table: chunks 1 and 2 are done when it stops.
        insertRows(t.priceList, QStringLiteral("PriceList_Count"), {{3}});
        Window win;
        win.typeFiles(t.priceList, t.shop, false);
        ASSERT_EQ(win.click(), QList<Message>{cannotSave});
        EXPECT_EQ(queryValue(t.shop, QStringLiteral("Select count(*) From %1").arg(t.pta())).toInt(), 7);

        // The user drops the chunk and clicks again: the shop ends as the clean one.
        execSql(t.priceList, QStringLiteral("Delete From PriceList_Count Where Count = 3"));
        ASSERT_EQ(win.click(), QList<Message>{kFinished});
        const QStringList masked = brandCodeTag(v) ? QStringList{"ENameID", "TNameID"} : QStringList{};
        EXPECT_EQ(changes(dumpFile(clean.shop, masked, masked), dumpFile(t.shop, masked, masked)), QStringList{});
        EXPECT_EQ(queryValue(t.priceList, QStringLiteral("Select count(*) From PriceListAll")).toInt(), 0);
    }
}

TEST(Acceptance, TheWoduProfileAlsoRefreshesAP61PartStoredWithoutSeparators)
{
    // Under the profile "WODU" a "P.61 (Bar)" refresh looks the number up once more
    // without its separators. 40206-JX00A is stored as 40206JX00A: that part takes
    // the list's prices and first replacement number and nothing is staged for it;
    // the check finds it by the same second look-up, so it is not added again. The
    // replacement number, sent on as its own row, is a new part of its own.
    const QVariantMap first = part("1", "40206-JX00A", 60, 55,
                                   {{"EName", "GASKET"}, {"DisPrice", "SIXTY"}, {"AKind_1", "2"},
                                    {"AltNO_1", "40206-JX00B"}});
    const QVariantMap again = part("1", "40206-JX00A", 70, 65, {{"EName", "GASKET"}});
    const struct {
        const char* name;
        QList<QList<QVariantMap>> chunks;
    } lists[] = {
        {"listed once", {{first}}},
        // Listed at two prices, the part's row that the later one overwrote goes to the
        // second pass, which finds the part by its find key as the chunk pass did.
        {"twice in one chunk", {{first, again}}},
        {"in two chunks", {{first}, {again}}},
    };
    for (const auto& list : lists) {
        for (bool sqlOption : {false, true}) {
            SCOPED_TRACE(std::string(list.name) + (sqlOption ? ", SQL option" : ", file"));
            QList<int> chunkNumbers;
            for (int n = 1; n <= int(list.chunks.size()); ++n)
                chunkNumbers << n;
            Shop t(QStringLiteral("P.61 (Bar)"), chunkNumbers);
            t.arrangeStored();
            insertNamedRows(t.shop, t.tag, t.pta(),
                            {{{"PartID", 4}, {"Kind", "1"}, {"PartNO", "40206JX00A"}, {"EName", "GASKET"},
                              {"Price", 50}, {"Sale", 45}}});
            insertNamedRows(t.shop, t.tag, t.alt(), {{{"AltID", 4}, {"APrice", 50}}});
            execSql(t.shop, QStringLiteral("Update LastID Set LastID = 4"));
            for (int n = 1; n <= int(list.chunks.size()); ++n)
                insertListRows(t.priceList, QStringLiteral("PriceList_%1").arg(n), list.chunks[n - 1]);
            const bool twice = list.chunks.size() > 1 || list.chunks[0].size() > 1;
            Window win(QStringLiteral("WODU"));
            EXPECT_EQ(win.w.state().intTryFoldedNo, 1);
            win.typeFiles(t.priceList, t.shop, sqlOption);
            ASSERT_EQ(win.click(), QList<Message>{kFinished});
            EXPECT_EQ(t.parts().mid(3),
                      (QStringList{"4|1-40206JX00A|GASKET||60|55", "5|2-40206-JX00B|GASKET|GASKET|60|55"}));
            EXPECT_EQ(t.column(QStringLiteral("lAtNO")).mid(3), (QStringList{"4|40206-JX00B", "5|"}));
            EXPECT_EQ(t.column(QStringLiteral("DisPrice")).mid(3), (QStringList{"4|SIXTY", "5|SIXTY"}));
            EXPECT_EQ(texts(t.shop, QStringLiteral("Select AltID, APrice From Alt7 Where AltID > 3")),
                      (QStringList{"4|60", "5|60"}));
            EXPECT_EQ(texts(t.shop,
                            QStringLiteral("Select PartID, AltID From AltG7 Where PartID > 3 Order By PartID, AltID")),
                      (QStringList{"5|0"}));
            EXPECT_EQ(queryValue(t.shop, QStringLiteral("Select count(*) From PriceList")).toInt(), 0);
            EXPECT_EQ(texts(t.priceList, QStringLiteral("Select Kind, PartNO, Price, Sale From PriceListAll")),
                      twice ? QStringList{"1|40206-JX00A|60|55"} : QStringList{});
            // The report judges the stored part, not a second one.
            EXPECT_EQ(win.gridRow(1), twice ? (QStringList{"1", "", "1-40206-JX00A", "", "", "60", "70"})
                                            : QStringList(7));
            EXPECT_EQ(win.gridRow(2), QStringList(7));
        }
    }
}

TEST(Acceptance, PricesAreCarriedToFourDecimalPlaces)
{
    for (const char* tag : {"V.31", "P.45 (Bar)", "P.66 (Bar)"}) {
        SCOPED_TRACE(tag);
        const QString v = QString::fromLatin1(tag);
        Shop t(v, {1});
        t.arrangeStored();
        insertListRows(t.priceList, QStringLiteral("PriceList_1"),
                   {part("1", "A100", 12.34567, 0.1, {{"EName", "CLAMP"}}),
                    part("1", "N500", 1234567.891, 19.99, {{"EName", "NEW"}})});
        Window win;
        win.typeFiles(t.priceList, t.shop, false);
        ASSERT_EQ(win.click(), QList<Message>{kFinished});
        const bool p45 = v == u"P.45 (Bar)";
        const QStringList parts = t.parts(p45 ? QStringLiteral("Price1") : QStringLiteral("Price"),
                                          p45 ? QStringLiteral("Sale1") : QStringLiteral("Sale"));
        const bool code = brandCodeTag(v);
        EXPECT_EQ(parts.value(0), code ? "1|A100-1|CLAMP|OLD|12.3457|0.1" : "1|1-A100|CLAMP|OLD|12.3457|0.1");
        EXPECT_EQ(parts.value(3),
                  code ? "4|N500-1|NEW|NEW|1234567.891|19.99" : "4|1-N500|NEW|NEW|1234567.891|19.99");
        EXPECT_EQ(queryValue(t.shop, QStringLiteral("Select count(*) From PriceList")).toInt(), 0);
        EXPECT_EQ(win.gridRow(1), QStringList(7));
        const QStringList before = dumpFile(t.shop, {"ENameID", "TNameID"}, {"ENameID", "TNameID"});
        ASSERT_EQ(win.click(), QList<Message>{kFinished});
        EXPECT_EQ(queryValue(t.priceList, QStringLiteral("Select count(*) From PriceListAll")).toInt(), 0);
        if (!p45) {
            // (The added part's no-model rows come with its first refresh.)
            EXPECT_EQ(changes(before, dumpFile(t.shop, {"ENameID", "TNameID"}, {"ENameID", "TNameID"})),
                      code ? (QStringList{"Pta_BrandCar: + 4|7|0|VADUDA|", "Pta_Model: + 4|0"}) : QStringList{});
        }
    }
}

TEST(Acceptance, ABenzBuildCarriesTheDisplayNumberThroughEveryPass)
{
    // A build for the brand "BENZ" takes the list's display number (PartNew) as the
    // part number; the check judges the same number, so the part is added once and
    // nothing is left to differ. Listed again at another price in a second chunk,
    // the part's first row goes through the pass over PriceListAll and the report
    // under the same number: the stored part is refreshed, not added a second time.
    for (bool again : {false, true}) {
        SCOPED_TRACE(again ? "listed again in a second chunk" : "listed once");
        Shop t(QStringLiteral("V.31"), again ? QList<int>{1, 2} : QList<int>{1});
        execSql(t.shop, QStringLiteral("Update Brand Set BrandName = 'BENZ'"));
        insertListRows(t.priceList, QStringLiteral("PriceList_1"),
                       {part("1", "A0001234567", 100, 0, {{"PartNew", "A 000 123 45 67"}, {"EName", "MOUNT"}})});
        if (again)
            insertListRows(t.priceList, QStringLiteral("PriceList_2"),
                           {part("1", "A0001234567", 110, 0, {{"PartNew", "A 000 123 45 67"}, {"EName", "MOUNT"}})});
        frmMorvane w(BuildSettings{QStringLiteral("BENZ"), QStringLiteral("1/4/2568"), QString(), QString(), QString()},
                     Secrets{});
        QList<Message> shown;
        w.setMessageSink([&](const QString& text, MessageStyle style) { shown.append({text, style}); });
        w.findChild<QLineEdit*>(QStringLiteral("txtPriceList"))->setText(t.priceList);
        w.findChild<QLineEdit*>(QStringLiteral("txtDataZentavo"))->setText(t.shop);
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdUpDate")), Qt::LeftButton);
        ASSERT_EQ(shown, QList<Message>{kFinished});
        EXPECT_EQ(t.parts(), QStringList{"1|1-A 000 123 45 67|MOUNT|MOUNT|100|100"});
        EXPECT_EQ(texts(t.priceList, QStringLiteral("Select Kind, PartNO, PartNew, Price From PriceListAll")),
                  again ? QStringList{"1|A0001234567|A 000 123 45 67|100"} : QStringList{});
        EXPECT_EQ(queryValue(t.shop, QStringLiteral("Select count(*) From PriceList")).toInt(), 0);
        EXPECT_EQ(gridLine(w, 1), again ? (QStringList{"1", "", "1-A 000 123 45 67", "", "", "100", "110"})
                                        : QStringList(7));
        EXPECT_EQ(gridLine(w, 2), QStringList(7));
    }
}

TEST(Acceptance, ARowWithoutANumberChangesNoPart)
{
    for (const char* tag : {"V.31", "P.48 (Bar)", "P.66 (Bar)"}) {
        SCOPED_TRACE(tag);
        Shop t(QString::fromLatin1(tag), {1});
        t.arrangeStored();
        const QStringList before = dumpFile(t.shop);
        insertListRows(t.priceList, QStringLiteral("PriceList_1"), {part("1", " ", 10, 0, {{"TName", "NONE"}})});
        Window win;
        win.typeFiles(t.priceList, t.shop, false);
        ASSERT_EQ(win.click(), QList<Message>{kFinished});
        // A number that is blank names no part: nothing is refreshed, staged, added
        // or judged; only the addition's placeholder row is renewed.
        QStringList expected;
        if (!brandCodeTag(t.tag))
            expected = QStringList{"Alt7: + 0|||0"};
        EXPECT_EQ(changes(before, dumpFile(t.shop)), expected);
        EXPECT_EQ(queryValue(t.priceList, QStringLiteral("Select count(*) From PriceListAll")).toInt(), 0);
        EXPECT_EQ(win.gridRow(1), QStringList(7));
    }
}
