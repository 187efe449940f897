// The first-generation addition as a shop's data meets it: a shop file whose
// tables are laid out value by value after the row layouts, with stored parts, a
// running counter, an earlier group row and staged rows of two brands; several
// staged rows in one call, mixing new and stored numbers, blanks around values and
// a part that an earlier staged row of the same call added.

#include "addition_test_util.h"

#include "addition/layout.h"
#include "core/connections.h"
#include "text/errors.h"

using namespace morvane;
using namespace morvane::test;

namespace {

// Columns by position: t text, n whole number, c currency, b True/False. The
// look-ups name PartID, Kind and PartNO; every other position is C<n>.
QString columnsOf(const char* codes)
{
    QStringList out;
    const QString all = QString::fromLatin1(codes).remove(u' ');
    for (int i = 0; i < all.size(); ++i) {
        const int pos = i + 1;
        const QString name = pos == 2 ? QStringLiteral("PartID")
                             : pos == 3 ? QStringLiteral("Kind")
                             : pos == 5 ? QStringLiteral("PartNO")
                                        : QStringLiteral("C%1").arg(pos);
        const QChar c = all.at(i);
        const QString type = c == u't'   ? QStringLiteral("Text(255)")
                             : c == u'c' ? QStringLiteral("Currency")
                             : c == u'b' ? QStringLiteral("Bit")
                                         : QStringLiteral("Long");
        out << name + u' ' + type;
    }
    return out.join(QStringLiteral(", "));
}

struct TagCase {
    const char* tag;
    const char* ptaCodes;
    // Expected Pta7 rows of the new parts 41 to 44, as stored literals.
    QStringList rows;
};

// Values 1 to 19 of the base rows (up to Sale), and values 20 on: the stretch of
// the tag, then the BrandID and what follows it.
const QString kHead41 = QStringLiteral(
    "0, 41, 'K', '12345-678', '12345-67890', 'A', '55555-00001', '', 'BRAKE PAD', 'ผ้าบเรก', 'ผ้าเบรก', 'FRONT', "
    "', CWM330, CWB450', '', 'JP', '', 1234.5, 0, 1100.25, ");
const QString kHead42 = QStringLiteral(
    "0, 42, '', '22222-333', '22222-33333', '', '', '', 'BRAKE PAD', 'ผ้าบเรก', 'ผ้าเบรก', '', "
    "', CWM330, CWB450', '', '', '', 1234.5, 0, 1100.25, ");
const QString kHead43 = QStringLiteral(
    "0, 43, 'B', '99999-888', '99999-88888', '', '', '', 'BRAKE PAD', 'ผ้าบเรก', 'ผ้าเบรก', '', "
    "', CWM330, CWB450', '', '', '', 1234.5, 0, 1100.25, ");
const QString kHead44 = QStringLiteral(
    "0, 44, 'K', '33333-000', '33333-00000', '', '77777', '', 'เกียร์', 'กเียร์', 'เกียร์', '', '', '', '', '', "
    "100, 0, 100, ");
// "V.45": an empty text behind the name, then the model text and the description.
const QString kV45Head41 = QStringLiteral(
    "0, 41, 'K', '12345-678', '12345-67890', 'A', '55555-00001', '', 'BRAKE PAD', 'ผ้าบเรก', 'ผ้าเบรก', '', "
    "', CWM330, CWB450', 'FRONT', '', 'JP', '', 1234.5, 0, 1100.25, ");
const QString kV45Head42 = QStringLiteral(
    "0, 42, '', '22222-333', '22222-33333', '', '', '', 'BRAKE PAD', 'ผ้าบเรก', 'ผ้าเบรก', '', "
    "', CWM330, CWB450', '', '', '', '', 1234.5, 0, 1100.25, ");
const QString kV45Head43 = QStringLiteral(
    "0, 43, 'B', '99999-888', '99999-88888', '', '', '', 'BRAKE PAD', 'ผ้าบเรก', 'ผ้าเบรก', '', "
    "', CWM330, CWB450', '', '', '', '', 1234.5, 0, 1100.25, ");
const QString kV45Head44 = QStringLiteral(
    "0, 44, 'K', '33333-000', '33333-00000', '', '77777', '', 'เกียร์', 'กเียร์', 'เกียร์', '', '', '', '', '', '', "
    "100, 0, 100, ");
QString tail(const char* full)
{
    return QStringLiteral("7, 0, 0, '%1', 0, 0, 0, 0, 0, 0, 0").arg(QString::fromUtf8(full));
}

std::vector<TagCase> tagCases()
{
    const QString base = QStringLiteral("0, 1, 0, '', 0, 0, 0, 0, 0, ");
    // The word True and False stand in bit columns, stored as 1 and 0.
    const QString v45 = QStringLiteral("0, 1, 0, '', 0, 0, 0, 0, 0, ");
    return {
        {"Ver 3.1 SQL", "nn tttttttttttttt cnc nnnt nnnnn nnnt nnnnnnn",
         {kHead41 + base + tail("K-12345-67890"), kHead42 + base + tail("22222-33333"),
          kHead43 + base + tail("B-99999-88888"), kHead44 + base + tail("K-33333-00000")}},
        // The first staged row's prices differ, the last one's do not.
        {"V.34", "nn tttttttttttttt cnc nnnnnnt nnnnn nnnt nnnnnnn",
         {kHead41 + QStringLiteral("0, 0, 0, 0, 1, 1, '', 0, 0, 0, 0, 0, ") + tail("K-12345-67890"),
          kHead42 + QStringLiteral("0, 0, 0, 0, 0, 1, '', 0, 0, 0, 0, 0, ") + tail("22222-33333"),
          kHead43 + QStringLiteral("0, 0, 0, 0, 0, 1, '', 0, 0, 0, 0, 0, ") + tail("B-99999-88888"),
          kHead44 + QStringLiteral("0, 0, 0, 0, 1, 0, '', 0, 0, 0, 0, 0, ") + tail("K-33333-00000")}},
        {"V.45", "nn ttttttttttttttt cnc nbbt nnnnn nnnt nnnnnnn",
         {kV45Head41 + v45 + tail("K-12345-67890"), kV45Head42 + v45 + tail("22222-33333"),
          kV45Head43 + v45 + tail("B-99999-88888"), kV45Head44 + v45 + tail("K-33333-00000")}},
    };
}

// The staging table with its indexes, the counters, the brand's tables.
void createShopFile(const QString& path, const char* tag, const char* ptaCodes)
{
    QString staging = QStringLiteral("PriceList(BrandID Long, PartNO Text(40), Kind Text(1)");
    for (int k = 1; k <= 5; ++k)
        staging += QStringLiteral(", AltNO_%1 Text(40), AKind_%1 Text(1)").arg(k);
    staging += QStringLiteral(", EName Text(40), TName Text(60)");
    for (int m = 1; m <= 12; ++m)
        staging += QStringLiteral(", Model_%1 Text(30)").arg(m);
    staging += QStringLiteral(", Description Text(60), Import Text(20), Price Currency, DisPrice Text(30), "
                              "Sale Currency, DisSale Text(30))");
    createTables(path, {QStringLiteral("System(Ver Text(255))"), QStringLiteral("Brand(BrandID Long, BrandName Text(255))"),
                        QStringLiteral("LastID(NameID Text(255), LastID Long)"), staging,
                        QStringLiteral("Pta7(") + columnsOf(ptaCodes) + u')',
                        QStringLiteral("Alt7(AltID Long, C2 Text(255), C3 Text(255), APrice Currency)"),
                        QStringLiteral("AltG7(C1 Long, PartID Long, AltID Long)"),
                        QStringLiteral("FacD7(C1 Long, PartID Long, FacID Long)"), QStringLiteral("Fac(FacID Long)")});
    for (const char* column : {"BrandID", "PartNO", "Kind"})
        execSql(path, QStringLiteral("CREATE INDEX PriceList_%1 ON PriceList (%1)").arg(QLatin1String(column)));
    insertRows(path, QStringLiteral("System"), {{QString::fromUtf8(tag)}});
    insertRows(path, QStringLiteral("Brand"), {{7, QStringLiteral("VADUDA")}});
    insertRows(path, QStringLiteral("LastID"), {{QStringLiteral("Pta7"), 40}, {QStringLiteral("Pta8"), 5}});
    // Two stored parts, and the lone group row of the first.
    execSql(path, QStringLiteral("INSERT INTO Pta7 (PartID, Kind, PartNO) VALUES (12, 'A', '55555-00001'), "
                                 "(13, 'Z', '77777')"));
    insertRows(path, QStringLiteral("Alt7"), {{12, QStringLiteral("A"), QStringLiteral("55555-00001"), 50},
                                              {13, QStringLiteral("Z"), QStringLiteral("77777"), 60}});
    insertRows(path, QStringLiteral("AltG7"), {{0, 12, 0}});
}

// One staged row in the column order of PriceList.
Row stagedRow(qint32 brand, const char* kind, const char* partNo, const std::vector<std::pair<const char*, const char*>>& alts,
              const char* eName, const char* tName, const QStringList& models, const char* description,
              const char* import, const QVariant& price, const QVariant& sale)
{
    Row r{brand, QString::fromUtf8(partNo), QString::fromUtf8(kind)};
    for (std::size_t k = 0; k < 5; ++k) {
        const bool set = k < alts.size();
        r << (set ? QString::fromUtf8(alts[k].second) : QStringLiteral(""))
          << (set ? QString::fromUtf8(alts[k].first) : QStringLiteral(""));
    }
    r << QString::fromUtf8(eName) << QString::fromUtf8(tName);
    for (int m = 0; m < 12; ++m)
        r << (m < models.size() ? models[m] : QStringLiteral(""));
    r << QString::fromUtf8(description) << QString::fromUtf8(import) << price << QStringLiteral("") << sale
      << QStringLiteral("");
    return r;
}

void stageRows(const QString& path)
{
    insertRows(path, QStringLiteral("PriceList"),
               {
                   // A part of another brand: neither counted nor added.
                   stagedRow(8, "K", "00000-00001", {}, "OTHER", "", {}, "", "", 1, 1),
                   // Replacement 1 is stored, 2 (with blanks around it) and 5 are new, 3
                   // repeats the part number, 4 has no number.
                   stagedRow(7, "K", "12345-67890",
                             {{"A", "55555-00001"}, {"", "  22222-33333 "}, {"X", "12345-67890"}, {"Q", ""},
                              {"B", "99999-88888"}},
                             " BRAKE PAD ", "ผ้าเบรก",
                             {QStringLiteral(""), QStringLiteral(" CWM330 "), QStringLiteral(" "), QStringLiteral("CWB450")},
                             " FRONT ", "JP", 1234.5, 1100.25),
                   // New in this call as replacement 2 of the row above; a blank kind is
                   // looked up by the number alone.
                   stagedRow(7, "", "22222-33333", {}, "SEAL", "ซีล", {QStringLiteral("CWM330")}, "", "", 80, 70),
                   // A blank Thai name; its replacement number is stored under another kind.
                   stagedRow(7, "K", "33333-00000", {{"", "77777"}}, "เกียร์", "", {}, "", "", 100, 100),
               });
}

QStringList literalRows(const QString& path, const QString& select)
{
    QStringList out;
    for (const Row& r : queryRows(path, select))
        out << r.value(0).toString();
    return out;
}

// Every column of the table, each row as its values' SQL literals joined by ", ".
QStringList tableRows(const QString& path, const QString& table, const QString& where, const QString& orderBy)
{
    QStringList quoted;
    for (const Row& c : queryRows(path, QStringLiteral("SELECT name FROM pragma_table_info('%1') ORDER BY cid").arg(table)))
        quoted << QStringLiteral("quote(\"%1\")").arg(c.value(0).toString());
    return literalRows(path, QStringLiteral("SELECT ") + quoted.join(QStringLiteral(" || ', ' || ")) +
                                 QStringLiteral(" FROM ") + table + where + QStringLiteral(" ORDER BY ") + orderBy);
}

QStringList schemaOf(const QString& path)
{
    return literalRows(path, QStringLiteral("SELECT type || ' ' || name FROM sqlite_master ORDER BY type, name"));
}

struct Shop {
    TempDir dir;
    QString path = dir.file(QStringLiteral("Zentavo.accdb"));
    AdditionUi ui;
    RunState s;

    Shop(const char* tag, const char* ptaCodes, bool optAccess)
    {
        createShopFile(path, tag, ptaCodes);
        s.ui = &ui;
        s.strBrandName = QStringLiteral("VADUDA");
        s.strVer = QString::fromUtf8(tag);
        s.lngBrandID = 7;
        s.inputs.optAccess = optAccess;
        s.inputs.shopFilePath = path;
        if (!optAccess) {
            registerSqlServerOdbcDriver();
            s.inputs.server = QStringLiteral("localhost");
            s.inputs.login = QStringLiteral("sa");
            s.inputs.database = path;
        }
    }
};

}  // namespace

TEST(FirstGenerationAcceptance, StagedRowsOfAShopBecomeTheirPartsNumbersAndGroupsAsTheLayoutsSay)
{
    for (const TagCase& c : tagCases()) {
        for (const bool optAccess : {true, false}) {
            SCOPED_TRACE(std::string(c.tag) + (optAccess ? " file" : " server"));
            Shop shop(c.tag, c.ptaCodes, optAccess);
            stageRows(shop.path);
            const QStringList schema = schemaOf(shop.path);

            EXPECT_EQ(AddNewPartsByVersion(shop.s, 4), 0);

            EXPECT_EQ(tableRows(shop.path, QStringLiteral("Pta7"), QStringLiteral(" WHERE PartID > 13"),
                                QStringLiteral("PartID")),
                      c.rows);
            EXPECT_EQ(literalRows(shop.path, QStringLiteral("SELECT PartID || ' ' || Kind || '-' || PartNO FROM Pta7 "
                                                            "WHERE PartID <= 13 ORDER BY PartID")),
                      QStringList({QStringLiteral("12 A-55555-00001"), QStringLiteral("13 Z-77777")}));
            // Every new number's row carries the staged part's list price; then the
            // dispatcher's placeholder.
            EXPECT_EQ(tableRows(shop.path, QStringLiteral("Alt7"), QString(), QStringLiteral("AltID")),
                      QStringList({QStringLiteral("0, '', '', 0"), QStringLiteral("12, 'A', '55555-00001', 50"),
                                   QStringLiteral("13, 'Z', '77777', 60"), QStringLiteral("41, 'K', '12345-67890', 1234.5"),
                                   QStringLiteral("42, '', '22222-33333', 1234.5"),
                                   QStringLiteral("43, 'B', '99999-88888', 1234.5"),
                                   QStringLiteral("44, 'K', '33333-00000', 100")}));
            // The first row's group of 41, 12, 42 and 43 (12's lone row replaced); the
            // lone row of 42 beside its group rows; the group of 44 and 13.
            EXPECT_EQ(tableRows(shop.path, QStringLiteral("AltG7"), QString(), QStringLiteral("PartID, AltID")),
                      QStringList({QStringLiteral("0, 12, 41"), QStringLiteral("0, 12, 42"), QStringLiteral("0, 12, 43"),
                                   QStringLiteral("0, 13, 44"), QStringLiteral("0, 41, 12"), QStringLiteral("0, 41, 42"),
                                   QStringLiteral("0, 41, 43"), QStringLiteral("0, 42, 0"), QStringLiteral("0, 42, 12"),
                                   QStringLiteral("0, 42, 41"), QStringLiteral("0, 42, 43"), QStringLiteral("0, 43, 12"),
                                   QStringLiteral("0, 43, 41"), QStringLiteral("0, 43, 42"), QStringLiteral("0, 44, 13")}));
            EXPECT_EQ(tableRows(shop.path, QStringLiteral("LastID"), QString(), QStringLiteral("NameID")),
                      QStringList({QStringLiteral("'Pta7', 44"), QStringLiteral("'Pta8', 5")}));
            EXPECT_EQ(literalRows(shop.path, QStringLiteral("SELECT BrandID || ' ' || Kind || '-' || PartNO FROM PriceList")),
                      QStringList(QStringLiteral("8 K-00000-00001")));

            EXPECT_EQ(shop.ui.progressTexts, QStringList({QStringLiteral("กำลังเพิ่มข้อมูลใหม่  VADUDA_4  (2)  33 %"),
                                                          QStringLiteral("กำลังเพิ่มข้อมูลใหม่  VADUDA_4  (1)  66 %"),
                                                          QStringLiteral("กำลังเพิ่มข้อมูลใหม่  VADUDA_4  (0)  100 %")}));
            EXPECT_EQ(shop.ui.itemTexts, QStringList({QStringLiteral("K-12345-67890 - ผ้าเบรก   , CWM330, CWB450"),
                                                      QStringLiteral("22222-33333 - ซีล   CWM330"),
                                                      QStringLiteral("K-33333-00000 - เกียร์   ")}));

            // The shop file keeps exactly the tables and indexes it had.
            EXPECT_EQ(schemaOf(shop.path), schema);
            ASSERT_TRUE(shop.s.cnADO2 && shop.s.cnADO2->isOpen());
            EXPECT_FALSE(shop.s.cnADO2->inTransaction());
            EXPECT_FALSE(shop.s.rsData.isOpen());
            EXPECT_FALSE(shop.s.rsFind.isOpen());
        }
    }
}

// On the embedded engine the walk over the staged rows and the delete of the row
// in hand are served by the PartNO index, without sorting the brand's rows, and
// without statistics written into the shop file.
TEST(FirstGenerationAcceptance, TheWalkAndTheDeleteOfStagedRowsUseThePartNumberIndex)
{
    Shop shop("V.31", "nn tttttttttttttt cnc nbbt nnnnn nnnt nnnnnnn", true);
    stageRows(shop.path);
    const auto plan = [&](const QVariantList& params) {
        QStringList steps;
        for (const Row& r : queryRows(shop.path, QStringLiteral("EXPLAIN QUERY PLAN ") + shop.s.strSQL, params))
            steps << r.value(3).toString();
        return steps.join(u'|');
    };

    ReconnectShop(shop.s);
    ASSERT_EQ(OpenStagedParts(shop.s), 1);
    shop.s.rsData.close();
    EXPECT_EQ(plan({}), QStringLiteral("SCAN PriceList USING INDEX PriceList_PartNO"));

    // A staged row that the delete cannot match leaves its delete in strSQL.
    execSql(shop.path, QStringLiteral("UPDATE PriceList SET PartNO = ' 00000-00000' WHERE PartNO = '12345-67890'"));
    EXPECT_THROW(AddNewPartsByVersion(shop.s, 1), morvane::Error);
    shop.s.cnADO2->rollbackTrans();
    ASSERT_TRUE(shop.s.strSQL.startsWith(u"Delete From PriceList"));
    EXPECT_EQ(plan({QStringLiteral("K"), QStringLiteral("00000-00000")}),
              QStringLiteral("SEARCH PriceList USING INDEX PriceList_PartNO (PartNO=?)"));
    EXPECT_EQ(queryValue(shop.path, QStringLiteral("SELECT Count(*) FROM sqlite_master WHERE name LIKE 'sqlite_stat%'")).toInt(), 0);
}

namespace {

struct StatementCase {
    const char* tag;
    const char* ptaCodes;
    bool optAccess;
    // From the comma behind the Sale to the comma before the BrandID, as written.
    const char* partStretch;
    const char* replacementStretch;
};

// Runs the addition of one staged row until the shop refuses the insert that the
// trigger condition picks, and answers the statement then in strSQL.
QString refusedStatement(Shop& shop, const QString& table, const QString& when)
{
    execSql(shop.path, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 WHEN %2 "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                           .arg(table, when));
    EXPECT_THROW(AddNewPartsByVersion(shop.s, 1), morvane::Error);
    if (shop.s.cnADO2)
        shop.s.cnADO2->rollbackTrans();
    shop.s.rsData.close();
    shop.s.rsFind.close();
    execSql(shop.path, QStringLiteral("DROP TRIGGER refuse"));
    return shop.s.strSQL;
}

}  // namespace

// The statements as the row layouts give their texts; text values stand as bound
// markers. True and False are words on a file and 1 and 0 on the SQL Server option.
TEST(FirstGenerationAcceptance, TheInsertStatementsReadAsTheLayoutsWriteThem)
{
    const std::vector<StatementCase> cases = {
        {"Ver 3.1 SQL", "nn tttttttttttttt cnc nnnt nnnnn nnnt nnnnnnn", true, ", 0, 1, 0, '', 0, 0, 0, 0, 0, ",
         ", 0, 1, 0, '', 0, 0, 0, 0, 0, "},
        {"P.42", "nn tttttttttttttt cnc nbbt nnnnn nnnt nnnnnnn", true, ", 0, True, False, '', 0, 0, 0, 0, 0, ",
         ", 0, True, False, '', 0, 0, 0, 0, 0, "},
        {"V.31", "nn tttttttttttttt cnc nbbt nnnnn nnnt nnnnnnn", false, ", 0, 1, 0, '', 0, 0, 0, 0, 0, ",
         ", 0, 1, 0, '', 0, 0, 0, 0, 0, "},
        {"V.33", "nn tttttttttttttt cnc nbbbt nnnnn nnnt nnnnnnn", true, ", 0, True, False, False, '', 0, 0, 0, 0, 0, ",
         ", 0, True, False, False, '', 0, 0, 0, 0, 0, "},
        {"V.34", "nn tttttttttttttt cnc nnnnnnt nnnnn nnnt nnnnnnn", true, ", 0, 0, 0, 0, 1, 1, '', 0, 0, 0, 0, 0, ",
         ", 0, 0, 0, 0, 0, 1, '', 0, 0, 0, 0, 0, "},
        {"V.42", "nn tttttttttttttt cnc nnnbbt nnnnn nnnt nnnnnnn", true, ", 0, 0, 0, True, False, '', 0, 0, 0, 0, 0, ",
         ", 0, 0, 0, True, False, '', 0, 0, 0, 0, 0, "},
        {"V.43", "nn tttttttttttttt cnc nnnnbbt nnnnn nnnt nnnnnnn", true,
         ", 0, 0, 0, 0, True, False, '', 0, 0, 0, 0, 0, ", ", 0, 0, 0, 0, True, False, '', 0, 0, 0, 0, 0, "},
        {"V.45", "nn ttttttttttttttt cnc nbbt nnnnn nnnt nnnnnnn", true, ", 0, True, False, '', 0, 0, 0, 0, 0, ",
         ", 0, True, False, '', 0, 0, 0, 0, 0, "},
        {"V.45", "nn ttttttttttttttt cnc nbbt nnnnn nnnt nnnnnnn", false, ", 0, 1, 0, '', 0, 0, 0, 0, 0, ",
         ", 0, 1, 0, '', 0, 0, 0, 0, 0, "},
    };
    for (const StatementCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.optAccess ? " file" : " server"));
        Shop shop(c.tag, c.ptaCodes, c.optAccess);
        insertRows(shop.path, QStringLiteral("PriceList"),
                   {stagedRow(7, "K", "12345-67890", {{"A", "ALT-1"}}, "BRAKE PAD", "ผ้าเบรก", {QStringLiteral("CWM330")},
                              "FRONT", "JP", 1234.5, 1100.25)});
        const bool v45 = QString::fromUtf8(c.tag) == u"V.45";
        // Values 1 to 19 (to 20 in "V.45", which puts an empty text behind the name
        // and the model text before the description).
        const QString partHead = v45 ? QStringLiteral("0, 41, ?, ?, ?, ?, ?, '', ?, ?, ?, '', ?, ?, '', ?, '', 1234.5, 0, 1100.25")
                                     : QStringLiteral("0, 41, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, '', ?, '', 1234.5, 0, 1100.25");
        const QString replacementHead =
            v45 ? QStringLiteral("0, 42, ?, ?, ?, '', '', '', ?, ?, ?, '', ?, '', '', '', '', 1234.5, 0, 1100.25")
                : QStringLiteral("0, 42, ?, ?, ?, '', '', '', ?, ?, ?, '', ?, '', '', '', 1234.5, 0, 1100.25");
        const QString tail = QStringLiteral("7, 0, 0, ?, 0, 0, 0, 0, 0, 0, 0 )");

        EXPECT_EQ(refusedStatement(shop, QStringLiteral("Pta7"), QStringLiteral("NEW.PartID = 41")),
                  QStringLiteral("Insert Into Pta7 Values( ") + partHead + QLatin1String(c.partStretch) + tail);
        EXPECT_EQ(refusedStatement(shop, QStringLiteral("Alt7"), QStringLiteral("NEW.AltID = 41")),
                  QStringLiteral("Insert Into Alt7 Values( 41, ?, ?, 1234.5 )"));
        EXPECT_EQ(refusedStatement(shop, QStringLiteral("Pta7"), QStringLiteral("NEW.PartID = 42")),
                  QStringLiteral("Insert Into Pta7 Values( ") + replacementHead + QLatin1String(c.replacementStretch) +
                      tail);
        // Nothing was kept of the refused runs: the staged row is added whole.
        AddNewPartsByVersion(shop.s, 1);
        EXPECT_EQ(literalRows(shop.path, QStringLiteral("SELECT PartID || ' ' || Kind || '-' || PartNO FROM Pta7 "
                                                        "WHERE PartID > 13 ORDER BY PartID")),
                  QStringList({QStringLiteral("41 K-12345-67890"), QStringLiteral("42 A-ALT-1")}));
        EXPECT_EQ(queryValue(shop.path, QStringLiteral("SELECT Count(*) FROM PriceList WHERE BrandID = 7")).toInt(), 0);
    }
}
