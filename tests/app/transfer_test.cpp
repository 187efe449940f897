/*
 * Clicks the transfer against small shop and price-list files and checks the single message each
 * click ends with, then what is left in the shop's PriceList staging table and in the run state.
 * One table-driven test gives every scenario a bench of its own; the other tests share a fixture
 * within the test and often click several times, so there the state left by one click is part of
 * what the next one meets. Brand 7 is VADUDA in these files, and staged rows under other numbers
 * stand for brands the transfer must leave alone. The files are inspected through separate
 * queries, not through the transfer's own connections.
 */
#include "app/transfer.h"
#include "app_test_util.h"

#include <QFile>

using namespace morvane;
using namespace morvane::test;

namespace {

// The letters name the possible endings of a click, and the tests below refer to them by letter. A
// to D2 are about the two paths, E and F about the contents of the shop file, G is success and H
// the error path.
const Message A{messages::priceListNotSet(QStringLiteral("VADUDA")), MessageStyle::Warning};
const Message B{messages::priceListNotFound(QStringLiteral("VADUDA")), MessageStyle::Warning};
const Message C{messages::shopFileNotSet(), MessageStyle::Warning};
const Message D1{messages::shopAccdbNotFound(), MessageStyle::Warning};
const Message D2{messages::shopMdbNotFound(), MessageStyle::Warning};
const Message E{messages::wrongVersion(), MessageStyle::Question};
const Message F{messages::brandNotFound(QStringLiteral("VADUDA")), MessageStyle::Question};
const Message G{messages::finished(), MessageStyle::Plain};
const Message H{messages::cannotSave(), MessageStyle::Plain};

// Gives the statement the staging table was created with, which shows the column types word for
// word. The result is empty when the table does not exist.
QString stagingSql(const QString& path)
{
    return queryValue(path, QStringLiteral("Select sql From sqlite_master Where type = 'table' And name = 'PriceList'"))
        .toString();
}

// Sorted by name so that the result can be compared with a fixed list.
QStringList stagingIndexes(const QString& path)
{
    QStringList names;
    for (const Row& r : queryRows(path, QStringLiteral("Select name From sqlite_master Where type = 'index' "
                                                       "And tbl_name = 'PriceList' Order By name")))
        names << r[0].toString();
    return names;
}

// Counts the rows of all brands and needs the table to exist; where it may be gone, stagingSql is
// the one to ask.
int stagedRows(const QString& path)
{
    return queryValue(path, QStringLiteral("Select count(*) From PriceList")).toInt();
}

// Opening for writing only empties the file first, so nothing of the database remains. The text
// reaches the disk when f is destroyed at the end, before the click. A failed ASSERT leaves this
// helper only, not the calling test.
void writeGarbage(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database at all");
}

}  // namespace

TEST(Transfer, ClickScenarios)
{
    // Each case spoils one thing in a bench that would otherwise complete. Letter case matters in
    // two of them: none.ACCDB gets the .mdb message D2 where none.accdb gets D1, and the version
    // tag v.31 is unknown although V.31 is accepted.
    const struct {
        const char* name;
        std::function<void(Bench&)> arrange;
        Message expected;
    } cases[] = {
        {"price-list path of blanks", [](Bench& b) { b.ui.inputs.priceListPath = QStringLiteral("   "); }, A},
        {"no price-list file", [](Bench& b) { b.ui.inputs.priceListPath = b.dir.file(QStringLiteral("none.mdb")); }, B},
        {"price-list path is a folder", [](Bench& b) { b.ui.inputs.priceListPath = b.dir.path(); }, B},
        {"hidden price-list file",
         [](Bench& b) {
             // The copy is a good database, so only the leading dot, which hides a file on Unix,
             // can lead to B.
             b.ui.inputs.priceListPath = b.dir.file(QStringLiteral(".PriceList_VADUDA.mdb"));
             QFile::copy(b.priceList, b.ui.inputs.priceListPath);
         },
         B},
        {"shop path of blanks", [](Bench& b) { b.ui.inputs.shopFilePath = QStringLiteral("  "); }, C},
        {"no shop file .accdb", [](Bench& b) { b.ui.inputs.shopFilePath = b.dir.file(QStringLiteral("none.accdb")); }, D1},
        {"no shop file .mdb", [](Bench& b) { b.ui.inputs.shopFilePath = b.dir.file(QStringLiteral("none.mdb")); }, D2},
        {"no shop file .ACCDB", [](Bench& b) { b.ui.inputs.shopFilePath = b.dir.file(QStringLiteral("none.ACCDB")); }, D2},
        {"shop path is a folder", [](Bench& b) { b.ui.inputs.shopFilePath = b.dir.path(); }, D2},
        {"unknown version tag", [](Bench& b) { execSql(b.shop, QStringLiteral("Update System Set Ver = 'v.31'")); }, E},
        {"empty System table", [](Bench& b) { execSql(b.shop, QStringLiteral("Delete From System")); }, E},
        {"brand not found", [](Bench& b) { execSql(b.shop, QStringLiteral("Update Brand Set BrandName = 'TOYOTA'")); }, F},
        {"brand without a brand code",
         [](Bench& b) {
             // Pta_BrandID does list VADUDA, with number 100, but the click still ends in F: under
             // this version tag a matching name is not enough.
             execSql(b.shop, QStringLiteral("Update System Set Ver = 'P.66 (Bar)'"));
             createTables(b.shop, {QStringLiteral("Pta_BrandID(BrandID Long, BrandCar Text(50))")});
             insertRows(b.shop, QStringLiteral("Pta_BrandID"), {{100, "VADUDA"}});
         },
         F},
        {"complete run", [](Bench&) {}, G},
        {"complete run, blanks around both paths",
         [](Bench& b) {
             b.ui.inputs.priceListPath = QStringLiteral("  ") + b.priceList + QStringLiteral(" ");
             b.ui.inputs.shopFilePath = QStringLiteral(" ") + b.shop + QStringLiteral("  ");
         },
         G},
        {"shop file without System",
         [](Bench& b) { execSql(b.shop, QStringLiteral("Drop Table System")); }, H},
        {"price-list file that is no database", [](Bench& b) { writeGarbage(b.priceList); }, H},
        {"price-list file without PriceListAll",
         [](Bench& b) { execSql(b.priceList, QStringLiteral("Drop Table PriceListAll")); }, H},
        {"recreating a staging table that is missing",
         [](Bench& b) {
             // Re-creation counts on a table being there. Without one the click ends in H, and the
             // check below finds that no table was made.
             execSql(b.shop, QStringLiteral("Drop Table PriceList"));
             b.ui.inputs.createTable = true;
         },
         H},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh bench per case, so that a dropped table or a changed path cannot reach the next
        // one.
        Bench b;
        // Staged before arrange runs, because one case drops this table.
        insertRows(b.shop, QStringLiteral("PriceList"), {{7, "111", "A"}});
        c.arrange(b);
        EXPECT_EQ(b.click(), QList<Message>{c.expected});
        // Only a transfer that got through removes the brand's staged rows; a failed
        // re-creation writes nothing.
        if (c.expected == G) {
            EXPECT_EQ(stagedRows(b.shop), 0);
        } else if (b.ui.inputs.createTable) {
            EXPECT_TRUE(stagingSql(b.shop).isEmpty());
        } else if (c.expected != H) {
            // The endings A to F stop before the staging table is touched, so the row is still
            // there. For the remaining H cases the count is left unchecked.
            EXPECT_EQ(stagedRows(b.shop), 1);
        }
    }
}

TEST_F(TransferTest, ProgressTextAndSnapshotOfTheBoxes)
{
    // An edit made while the window lets events through does not reach the
    // connections of the transfer under way.
    QStringList shown;
    // Runs whenever the transfer lets window events through: it notes the progress text, then
    // points the shop box at a file that does not exist.
    ui.onEvents = [&] {
        shown << ui.progressText;
        ui.inputs.shopFilePath = dir.file(QStringLiteral("elsewhere.mdb"));
    };
    EXPECT_EQ(click(), QList<Message>{G});
    // Guards the call to first() below, which must not be made on an empty list.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), messages::moving(QStringLiteral("VADUDA")));
    EXPECT_TRUE(s.cnADO2->connectionString().contains(shop));
}

TEST_F(TransferTest, AfterAnErrorOrAStopTheNextClickCompletes)
{
    const QString goodShop = shop;
    const QString broken = dir.file(QStringLiteral("Broken.accdb"));
    // There is no System table here, so reading the version fails and the click ends in H.
    createTables(broken, {QStringLiteral("Brand(BrandID Long, BrandName Text(50))")});
    const QString otherBrand = dir.file(QStringLiteral("Other.accdb"));
    makeShop(otherBrand, QStringLiteral("V.31"), {{3, QStringLiteral("TOYOTA")}});
    const QString oldVersion = dir.file(QStringLiteral("Old.accdb"));
    makeShop(oldVersion, QStringLiteral("V.20"));

    // A good click follows every kind of failure. Broken.accdb has no brand rows, so the 7
    // expected after it is left from the click before, while a search that finds no VADUDA leaves
    // 0, not TOYOTA's 3.
    const struct {
        const QString& shopFile;
        Message expected;
        qint32 brandId;
    } steps[] = {
        {goodShop, G, 7}, {broken, H, 7}, {goodShop, G, 7}, {otherBrand, F, 0},
        {goodShop, G, 7}, {oldVersion, E, 7}, {goodShop, G, 7},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shopFile.toStdString());
        ui.inputs.shopFilePath = step.shopFile;
        EXPECT_EQ(click(), QList<Message>{step.expected});
        EXPECT_EQ(s.lngBrandID, step.brandId);
        // Both record sets must be closed on every way out, since the same run state serves the
        // next click.
        EXPECT_FALSE(s.rsData.isOpen());
        EXPECT_FALSE(s.rsFind.isOpen());
    }
}

TEST_F(TransferTest, StagingRowsOfTheBrandAreDeletedOthersStay)
{
    // Brand 70 shows that the whole number is compared, not its first digit. The row of brand 7
    // with an empty kind must go as well.
    insertRows(shop, QStringLiteral("PriceList"), {{7, "111", "A"}, {8, "111", "A"}, {7, "222", ""}, {70, "333", "B"}});
    EXPECT_EQ(click(), QList<Message>{G});
    EXPECT_EQ(queryRows(shop, QStringLiteral("Select BrandID From PriceList Order By BrandID")),
              (Rows{{8}, {70}}));
}

TEST_F(TransferTest, StagingTableRecreatedInTheDialectOfTheOption)
{
    // In name order, as stagingIndexes returns them.
    const QStringList indexes{QStringLiteral("PriceList_BrandID"), QStringLiteral("PriceList_Kind"),
                              QStringLiteral("PriceList_PartNO")};
    for (bool access : {true, false}) {
        SCOPED_TRACE(access ? "Access" : "SQL Server");
        // Nothing switches back to the file option, so the Access round has to come first.
        if (!access)
            useSql();
        execSql(shop, QStringLiteral("Insert Into PriceList (BrandID, PartNO, Kind) Values (7, '1', 'A'), (8, '1', 'A')"));
        ui.inputs.createTable = true;
        EXPECT_EQ(click(), QList<Message>{G});
        // The same columns in two dialects: Long, Text(40) and Currency for Access become int,
        // nvarchar(40) and money for SQL Server.
        const QString sql = stagingSql(shop);
        if (access) {
            EXPECT_TRUE(sql.startsWith(QStringLiteral("CREATE TABLE PriceList (BrandID Long, PartNO Text(40), Kind Text(1), AltNO_1")))
                << sql.toStdString();
            EXPECT_TRUE(sql.endsWith(QStringLiteral("Price Currency, DisPrice Text(30), Sale Currency, DisSale Text(30))")));
        } else {
            EXPECT_TRUE(sql.startsWith(QStringLiteral("CREATE TABLE PriceList (BrandID int, PartNO nvarchar(40), Kind nvarchar(1), AltNO_1")))
                << sql.toStdString();
            EXPECT_TRUE(sql.endsWith(QStringLiteral("Price money, DisPrice nvarchar(30), Sale money, DisSale nvarchar(30))")));
        }
        // Unlike a plain click, which would keep the row of brand 8, re-creation empties the
        // table.
        EXPECT_EQ(queryRows(shop, QStringLiteral("Select * From PriceList")).size(), 0);  // every brand's rows
        EXPECT_EQ(queryValue(shop, QStringLiteral("Select count(*) From pragma_table_info('PriceList')")).toInt(), 33);
        EXPECT_EQ(stagingIndexes(shop), indexes);
    }
}

TEST_F(TransferTest, SqlOptionEndToEndThroughOdbc)
{
    useSql();
    // No such file exists, yet the click completes: with the SQL option the shop path is not
    // checked.
    ui.inputs.shopFilePath = QStringLiteral("/somewhere/Zentavo.accdb");
    insertRows(shop, QStringLiteral("PriceList"), {{7, "111", "A"}, {8, "111", "A"}});
    EXPECT_EQ(click(), QList<Message>{G});
    EXPECT_EQ(ui.inputs.shopFilePath, QString());  // the shop box is emptied
    EXPECT_EQ(s.cnADO2->connectionString(),
              QStringLiteral("driver={SQL Server};server=localhost;uid=sa;pwd=;database=") + shop + QStringLiteral(";"));
    // Only the shop moves to the server; the price list is still opened as an Access file.
    EXPECT_TRUE(s.cnPriceList->connectionString().startsWith(QStringLiteral("driver={Microsoft Access Driver (*.mdb)};dbq=")));
    EXPECT_EQ(s.strVer, QStringLiteral("V.31"));
    EXPECT_EQ(s.lngBrandID, 7);
    EXPECT_EQ(queryRows(shop, QStringLiteral("Select BrandID From PriceList")), (Rows{{8}}));

    // Nothing checks the SQL boxes beforehand: a database that cannot be reached ends in H.
    ui.inputs.database = dir.file(QStringLiteral("missing-folder/none.db"));
    // The missing folder matters, because SQLite would create a missing file in a folder that
    // exists.
    EXPECT_EQ(click(), QList<Message>{H});
}

TEST_F(TransferTest, ReorganiseRunsLastWhenTicked)
{
    ui.inputs.reorganise = true;
    EXPECT_EQ(click(), QList<Message>{H});  // the brand has no group tables
    // AltG7 carries the brand number in its name. With these tables in place the same click gets
    // through.
    createTables(shop, {QStringLiteral("AltGX(PartID Long)"), QStringLiteral("AltG7(PartID Long, AltID Long)")});
    EXPECT_EQ(click(), QList<Message>{G});
    // A later step has replaced the moving text, so the reorganising did run.
    EXPECT_NE(ui.progressText, messages::moving(QStringLiteral("VADUDA")));
}

TEST_F(TransferTest, ShopFileWithTheSecondPasswordOpensAtTheSecondAttempt)
{
    s.secrets.shopFilePassword = QStringLiteral("first-pw1");
    s.secrets.shopFilePassword2 = QStringLiteral("second-pw");
    s.secrets.priceListPassword = QStringLiteral("plist1");
    // The price list is locked with the password the run state holds, so in the first three clicks
    // only the shop file's password varies.
    db::setEmbeddedFilePassword(priceList, s.secrets.priceListPassword);

    db::setEmbeddedFilePassword(shop, s.secrets.shopFilePassword2);
    EXPECT_EQ(click(), (QList<Message>{{messages::finished(), MessageStyle::Plain}}));
    // The connection string keeps the password that worked, which tells the second attempt from
    // the first.
    EXPECT_TRUE(s.cnADO2->connectionString().endsWith(QStringLiteral(";PWD=second-pw")));

    db::setEmbeddedFilePassword(shop, s.secrets.shopFilePassword);
    EXPECT_EQ(click(), (QList<Message>{{messages::finished(), MessageStyle::Plain}}));
    EXPECT_TRUE(s.cnADO2->connectionString().endsWith(QStringLiteral(";PWD=first-pw1")));

    // Neither password: one retry, then the error path.
    db::setEmbeddedFilePassword(shop, QStringLiteral("third-pw9"));
    EXPECT_EQ(click(), (QList<Message>{{messages::cannotSave(), MessageStyle::Plain}}));

    // A wrong price-list password is not retried.
    db::setEmbeddedFilePassword(shop, s.secrets.shopFilePassword);
    // The shop file is back on its first password and the price-list file keeps its own; only the
    // password offered for it is wrong, so H can come from nothing else.
    s.secrets.priceListPassword = QStringLiteral("wrong1");
    EXPECT_EQ(click(), (QList<Message>{{messages::cannotSave(), MessageStyle::Plain}}));
}
