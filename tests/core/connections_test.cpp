/*
 * Checks how the inputs of a transfer become ODBC connection strings, and how the shop is
 * reconnected and rows are deleted over that connection. The string cases need no database: they
 * pass texts in and compare the whole result. The RunTest cases work on real files through the run
 * state s, where the window's inputs have to be copied into s.inputs before a connection is
 * opened.
 */
#include "core/connections.h"
#include "run_fixture.h"

#include "db/connection.h"

using namespace morvane;
using namespace morvane::test;

namespace {
// The rule returns the driver name with its braces, ready to stand after driver= in a string.
const QString kAccdb = QStringLiteral("{Microsoft Access Driver (*.mdb, *.accdb)}");
const QString kMdb = QStringLiteral("{Microsoft Access Driver (*.mdb)}");
}  // namespace

// Blanks around the path are dropped but a tab is not, and the ending is compared with its case:
// Zentavo.ACCDB and a path ending in a tab both get the .mdb driver. So do an empty box and one
// shorter than the ending.
TEST(Connections, AccessDriverRuleLooksAtTheTrimmedShopBoxOnly)
{
    const struct {
        const char* box;
        const QString& driver;
    } cases[] = {
        {"E:\\DataZentavo\\Zentavo.accdb", kAccdb}, {"  /data/Zentavo.accdb  ", kAccdb},
        {"/data/Zentavo.mdb", kMdb},                {"/data/Zentavo.ACCDB", kMdb},
        {"", kMdb},                                 {"accd", kMdb},
        {"/data/Zentavo.accdb\t", kMdb},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        EXPECT_EQ(AccessDriverRule(QString::fromUtf8(c.box)), c.driver);
    }
}

TEST(Connections, StringsAsBuilt)
{
    TransferInputs in;
    in.priceListPath = QStringLiteral("  /d/PriceList_VADUDA.mdb ");
    in.shopFilePath = QStringLiteral(" /d/Zentavo.accdb ");
    in.server = QStringLiteral(" srv ");
    in.login = QStringLiteral("sa");
    in.password = QStringLiteral("p w");
    in.database = QStringLiteral("QOM_New");
    Secrets secrets;
    secrets.priceListPassword = QStringLiteral("plpw");

    // The price list is an .mdb file and still gets the .accdb driver, because the shop box
    // decides for both strings. Both paths lose their outer blanks.
    EXPECT_EQ(PriceListConnectionString(in, secrets),
              QStringLiteral("driver={Microsoft Access Driver (*.mdb, *.accdb)};dbq=/d/PriceList_VADUDA.mdb;"
                             "UID=admin;PWD=plpw"));
    EXPECT_EQ(ShopAccessConnectionString(in, QStringLiteral("shoppw")),
              QStringLiteral("driver={Microsoft Access Driver (*.mdb, *.accdb)};dbq=/d/Zentavo.accdb;"
                             "UID=admin;PWD=shoppw"));
    // The SQL boxes go in as they stand, blanks included: a blank at either end is
    // braced so that the driver does not drop it.
    EXPECT_EQ(ShopSqlConnectionString(in),
              QStringLiteral("driver={SQL Server};server={ srv };uid=sa;pwd=p w;database=QOM_New;"));

    // A box cannot add keys to the string.
    in.database = QStringLiteral("x;driver={Other}");
    // The closing brace is doubled and the value braced, a}b becoming {a}}b}. In the database text
    // only the closing brace is doubled, the opening one stays.
    in.password = QStringLiteral("a}b");
    EXPECT_EQ(ShopSqlConnectionString(in),
              QStringLiteral("driver={SQL Server};server={ srv };uid=sa;pwd={a}}b};database={x;driver={Other}}};"));
    // Unbraced, the semicolon would end the path and PWD=x.mdb would be read as a key of its own.
    in.shopFilePath = QStringLiteral("/d/a;PWD=x.mdb");
    EXPECT_EQ(ShopAccessConnectionString(in, QString()),
              QStringLiteral("driver={Microsoft Access Driver (*.mdb)};dbq={/d/a;PWD=x.mdb};UID=admin;PWD="));
}

TEST_F(RunTest, ReconnectUsesTheInputsReadWhenTheTransferStarted)
{
    s.inputs = ui.inputs;
    OpenShopConnection(s);
    // Changes the window's inputs alone. The reconnect has to go by s.inputs, which still names
    // the first shop file.
    ui.inputs.shopFilePath = dir.file(QStringLiteral("elsewhere.accdb"));
    ReconnectShop(s);
    ASSERT_TRUE(s.cnADO2 && s.cnADO2->isOpen());
    EXPECT_TRUE(s.cnADO2->connectionString().contains(shop));
    s.cnADO2->close();
    ReconnectShop(s);  // a closed connection is opened again
    EXPECT_TRUE(s.cnADO2->isOpen());
}

TEST_F(RunTest, DeleteRowsAsksAgainWhenTheDriverKeepsNoCount)
{
    // The shop keeps every row of kind P: a delete of one removes nothing.
    execSql(shop, QStringLiteral("CREATE TABLE T(Kind Text, PartNO Text)"));
    // RAISE(IGNORE) skips the row without an error, so the delete succeeds as a statement and yet
    // leaves the row in place.
    execSql(shop, QStringLiteral("CREATE TRIGGER KeepP BEFORE DELETE ON T WHEN OLD.Kind = 'P' BEGIN "
                                 "SELECT RAISE(IGNORE); END"));
    insertRows(shop, QStringLiteral("T"), {{"P", "B-2"}});
    // The file route comes first, since useSql changes the inputs and nothing in the loop changes
    // them back.
    for (bool optAccess : {true, false}) {
        for (bool counted : {true, false}) {
            SCOPED_TRACE(std::string(optAccess ? "file" : "SQL option") + (counted ? ", counted" : ", no count"));
            // Each pass removes these two rows, so they are put in anew; the row of kind P
            // survives every pass and is inserted once.
            insertRows(shop, QStringLiteral("T"), {{"K", "A-1"}, {"K", "A-1"}});
            if (!optAccess)
                useSql();
            s.inputs = ui.inputs;
            ReconnectShop(s);
            s.shop().setRowCountsUnknown(!counted);
            const QString gone = QStringLiteral(" From T Where Kind = ? And PartNO = ?");
            // With a count the result is the number of rows removed, here 2. Without one it says
            // only whether matching rows are gone: 1 if none is left, 0 if one is. A delete that
            // matched nothing therefore also gives 1, as the third call shows.
            EXPECT_EQ(DeleteRows(s, gone, {"K", "A-1"}), counted ? 2 : 1);
            EXPECT_EQ(DeleteRows(s, gone, {"P", "B-2"}), 0);
            EXPECT_EQ(DeleteRows(s, gone, {"X", "none"}), counted ? 0 : 1);
            EXPECT_FALSE(s.rsCheck.isOpen());
            EXPECT_EQ(queryRows(shop, QStringLiteral("SELECT Kind, PartNO FROM T")), (Rows{{"P", "B-2"}}));
            s.shop().close();
        }
    }
}
