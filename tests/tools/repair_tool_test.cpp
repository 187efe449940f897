// The repair of parts with an empty number, run through morvane-tools on a real
// shop file, opened the way a transfer opens it.

#include "core/build_settings.h"
#include "db/connection.h"
#include "identity_test_util.h"
#include "tools_run.h"

#include <QDir>
#include <QFile>

#include <optional>

using namespace morvane;
using namespace morvane::test;

namespace {

using Result = ToolRun;

// Snapshot of the shop tables the repair may touch, with the counter of another brand as a
// control. The tests build a ToolShop, may alter its file with SQL, run delete-blank-part-numbers
// on it and compare stored() with one of the fixed snapshots below or with one taken before the
// run. The last test compares full table dumps instead, because these fields are plain ints and
// lose how an id was stored.
struct Stored {
    std::vector<int> parts;  // Pta7, by PartID
    std::vector<int> alts;   // Alt7, by AltID
    Pairs groups;            // AltG7, sorted
    Pairs links;             // FacD7, sorted
    int counter = 0;         // LastID of Pta7
    int otherCounter = 0;    // LastID of Pta8

    // Compares the vectors element by element, so two snapshots are equal only if their lists
    // stand in the same order. stored() therefore sorts or orders each list it reads.
    bool operator==(const Stored&) const = default;
};

// GoogleTest finds this function through the type's namespace and uses it to show a snapshot when
// a comparison fails.
void PrintTo(const Stored& s, std::ostream* os)
{
    *os << "parts";
    for (int p : s.parts)
        *os << ' ' << p;
    *os << ", alts";
    for (int a : s.alts)
        *os << ' ' << a;
    *os << ", groups";
    for (const Pair& g : s.groups)
        *os << " (" << g.first << ',' << g.second << ')';
    *os << ", counter " << s.counter << ", Pta8 " << s.otherCounter;
}

// Parts 4 and 6 have an empty number and part 8 a Null one. The counter stands at 20, well above
// the highest PartID, so that resetting it is visible.
const Stored kBefore = {{3, 4, 5, 6, 8, 9}, {3, 4, 5, 6, 8, 9},
                        sorted({{4, 5}, {5, 4}, {5, 3}, {3, 5}, {6, 9}, {9, 6}, {6, 0}}),
                        {{4, 100}}, 20, 3};
// Parts 4 and 6 are gone, with every pair that names them on either side: (4,5), (5,4), (6,9),
// (9,6) and (6,0). The pairs between 3 and 5 stay, and so does part 8, whose number is Null and
// not empty. The FacD7 row of part 4 stays too. The counter falls from 20 to 9, the highest PartID
// left, while that of Pta8 keeps its 3.
const Stored kRepaired = {{3, 5, 8, 9}, {3, 5, 8, 9}, sorted({{5, 3}, {3, 5}}), {{4, 100}}, 9, 3};

// A shop file of version V.31 with brand 7, two parts without a number (4 and 6),
// one with no number at all (8), and the settings file the window reads.
class ToolShop {
public:
    ToolShop()
    {
        path_ = dir_.file(QStringLiteral("Zentavo.accdb"));
        createTables(path_, {shop::systemTable(), shop::brandTable(), shop::lastIdTable(), shop::ptaTable(7),
                             shop::altTable(7), shop::altGTable(7), shop::facDTable(7)});
        // The blanks around the version are deliberate: a shop must be recognised with them.
        insertRows(path_, QStringLiteral("System"), {{QStringLiteral(" V.31 ")}});
        // BrandID 7 ties the brand to the tables whose names end in 7. The second brand makes sure
        // the right row is looked up and not just the first one taken.
        insertRows(path_, QStringLiteral("Brand"), {{7, brand()}, {8, QStringLiteral("OTHER")}});
        insertRows(path_, QStringLiteral("LastID"), {{QStringLiteral("Pta7"), 20}, {QStringLiteral("Pta8"), 3}});
        // An empty text and a Null are different here: 4 and 6 are to be removed, 8 is to be left.
        insertRows(path_, QStringLiteral("Pta7"),
                   {{3, QStringLiteral("A")}, {4, QStringLiteral("")}, {5, QStringLiteral("B")}, {6, QStringLiteral("")},
                    {8, QVariant()}, {9, QStringLiteral("C")}});
        // One Alt7 row for each part, under the same id, so a removal has to take both.
        insertRows(path_, QStringLiteral("Alt7"), {{3}, {4}, {5}, {6}, {8}, {9}});
        Rows groups;
        // Part 6 is also paired with 0, which is no part at all; that pair has to go with it.
        for (const Pair& p : Pairs{{4, 5}, {5, 4}, {5, 3}, {3, 5}, {6, 9}, {9, 6}, {6, 0}})
            groups << Row{0, p.first, p.second};
        insertRows(path_, QStringLiteral("AltG7"), groups);
        insertRows(path_, QStringLiteral("FacD7"), {{0, 4, 100}});

        // The settings the window reads: the file opens with the second password.
        config_ = dir_.file(QStringLiteral("config"));
        QDir().mkpath(config_ + QStringLiteral("/Morvane"));
        QFile secrets(config_ + QStringLiteral("/Morvane/secrets.ini"));
        // A constructor cannot use the ASSERT macros, which return from the function, so a failure
        // is thrown and ends the test.
        if (!secrets.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the settings file");
        // The first password is not the one set on the file below, so the tool has to go on to the
        // second. That one holds a semicolon, which must be read as part of the password.
        secrets.write("ShopFilePassword=not-this-one\nShopFilePassword2=second;pw\n");
        // Closed before the tool starts, so the settings are written out in full by the time
        // another process reads them.
        secrets.close();
        // Readable and writable by the owner alone, as suits a file that holds passwords.
        secrets.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // Set after the tables are filled. The tests' own queries on this path give no password;
        // the tool has to find it in the settings.
        db::setEmbeddedFilePassword(path_, QStringLiteral("second;pw"));
    }

    // Taken from the build settings and not written out, so the test follows whichever brand the
    // tools are compiled for.
    static QString brand() { return compiledBuildSettings().brand; }

    // Puts the command name in front, so a test gives just the options that open the shop.
    Result run(const QStringList& args, const QByteArray& input = {})
    {
        return runTools(config_, QStringList{QStringLiteral("delete-blank-part-numbers")} + args, input);
    }

    const QString& path() const { return path_; }

    Stored stored() const
    {
        Stored s;
        for (const Row& r : queryRows(path_, QStringLiteral("SELECT PartID FROM Pta7 ORDER BY PartID")))
            s.parts.push_back(r[0].toInt());
        for (const Row& r : queryRows(path_, QStringLiteral("SELECT AltID FROM Alt7 ORDER BY AltID")))
            s.alts.push_back(r[0].toInt());
        for (const Row& r : queryRows(path_, QStringLiteral("SELECT PartID, AltID FROM AltG7")))
            s.groups.emplace_back(r[0].toInt(), r[1].toInt());
        // AltG7 is read without an order, so the pairs are sorted here to compare with the sorted
        // constants.
        s.groups = sorted(s.groups);
        for (const Row& r : queryRows(path_, QStringLiteral("SELECT PartID, FacID FROM FacD7")))
            s.links.emplace_back(r[0].toInt(), r[1].toInt());
        s.links = sorted(s.links);
        s.counter = queryValue(path_, QStringLiteral("SELECT LastID FROM LastID WHERE NameID = 'Pta7'")).toInt();
        s.otherCounter = queryValue(path_, QStringLiteral("SELECT LastID FROM LastID WHERE NameID = 'Pta8'")).toInt();
        return s;
    }

private:
    TempDir dir_;
    QString path_;
    QString config_;
};

}  // namespace

TEST(RepairTool, RemovesThePartsWithAnEmptyNumberOnBothOptions)
{
    struct Case {
        const char* what;
        QStringList args;
        QByteArray input;
    };
    // The path in the first case has a blank on each side: the option must work with the blanks
    // cut off. The SQL case gives the same file as the database name.
    const std::vector<Case> cases = {
        {"Access option", {QStringLiteral("--shop-file"), QStringLiteral(" %1 ")}, {}},
        {"SQL option",
         {QStringLiteral("--sql"), QStringLiteral("--server"), QStringLiteral("localhost"), QStringLiteral("--database"),
          QStringLiteral("%1"), QStringLiteral("--login"), QStringLiteral("sa"), QStringLiteral("--password-stdin")},
         "\n"},
    };
    registerSqlServerOdbcDriver();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new shop for each case, since the first repair leaves nothing for the second to do.
        ToolShop shop;
        QStringList args;
        for (const QString& a : c.args)
            args << QString(a).replace(QStringLiteral("%1"), shop.path());
        const Result r = shop.run(args, c.input);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The blank after the number belongs to the check: without it, "part 4" would also match a
        // part 40.
        EXPECT_TRUE(r.out.contains(QStringLiteral("Removed part 4 "))) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("Removed part 6 "))) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("Counter Pta7 set to 9"))) << r.out.toStdString();
        EXPECT_EQ(shop.stored(), kRepaired);
    }
}

TEST(RepairTool, StopsWithoutChangingWhatItCannotRepair)
{
    struct Case {
        const char* what;
        QString setup;                   // statement run on the file first
        // Wanted for setups that change the rows the snapshot reads, or where nothing at all may
        // be removed.
        std::optional<Stored> expected;  // nullopt: as it stood after the setup
        QStringList messages;            // parts of the text on standard error
    };
    // Parts are removed one by one, 4 before 6, and each removal stands or falls alone. In the
    // first case the trigger fires on the pair (9,6), which belongs to the removal of 6: part 4
    // stays removed, 6 keeps its three pairs, and the counter, set only at the end, stays at 20.
    // In the counter case both parts are already gone when the update is refused. The last three
    // stop while the shop is being opened, so kBefore is expected.
    const std::vector<Case> cases = {
        // The second part fails half way: the first stays removed, the second keeps all its rows.
        {"failure half way",
         QStringLiteral("CREATE TRIGGER fail BEFORE DELETE ON AltG7 WHEN OLD.PartID = 9 BEGIN SELECT RAISE(ABORT, 'refused'); END"),
         Stored{{3, 5, 6, 8, 9}, {3, 5, 6, 8, 9}, sorted({{5, 3}, {3, 5}, {6, 9}, {9, 6}, {6, 0}}), {{4, 100}}, 20, 3},
         {QStringLiteral("The removal of part 6 failed: part 6 keeps all its rows."),
          QStringLiteral("Parts removed before the error: 4.")}},
        // A PartID read as 4 whose row the delete cannot match would come back on every turn.
        {"a part the delete does not remove",
         QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON Pta7 WHEN OLD.PartID = 4 BEGIN SELECT RAISE(IGNORE); END"),
         std::nullopt,
         {QStringLiteral("PartID 4"), QStringLiteral("The removal of part 4 failed"),
          QStringLiteral("Parts removed before the error: none.")}},
        {"a PartID that is not a whole number", QStringLiteral("UPDATE Pta7 SET PartID = 4.5 WHERE PartID = 4"),
         std::nullopt, {QStringLiteral("4.5"), QStringLiteral("Parts removed before the error: none.")}},
        {"the counter cannot be set",
         QStringLiteral("CREATE TRIGGER fail BEFORE UPDATE ON LastID BEGIN SELECT RAISE(ABORT, 'refused'); END"),
         Stored{{3, 5, 8, 9}, {3, 5, 8, 9}, sorted({{5, 3}, {3, 5}}), {{4, 100}}, 20, 3},
         {QStringLiteral("The update of the counter Pta7 failed."),
          QStringLiteral("Parts removed before the error: 4, 6.")}},
        {"brand-code database", QStringLiteral("UPDATE System SET Ver = 'P.68 (Bar)'"), kBefore,
         {QStringLiteral("version P.68 (Bar)")}},
        {"unknown version", QStringLiteral("UPDATE System SET Ver = 'V.99'"), kBefore,
         {QStringLiteral("กำหนด Vertion ของฐานข้อมูลผิด")}},
        {"brand not found", QStringLiteral("DELETE FROM Brand WHERE BrandID = 7"), kBefore,
         {QStringLiteral("ไม่สามารถหา Files ")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolShop shop;
        execSql(shop.path(), c.setup);
        // Taken after the setup, so the comparison shows what the tool did and not what the test
        // prepared.
        const Stored before = shop.stored();
        const Result r = shop.run({QStringLiteral("--shop-file"), shop.path()});
        EXPECT_EQ(r.exitCode, 1);
        // Every listed text must appear; together they say what failed and which parts were
        // already removed.
        for (const QString& m : c.messages)
            EXPECT_TRUE(r.err.contains(m)) << r.err.toStdString();
        EXPECT_EQ(shop.stored(), c.expected.value_or(before));
    }
}

namespace {

// Every table of the file with its rows as stored (values keep their storage type).
std::vector<std::pair<QString, Rows>> dump(const QString& path)
{
    std::vector<std::pair<QString, Rows>> tables;
    // The SQL text of each table is kept with its rows, so a changed table definition counts as a
    // difference too.
    for (const Row& t : queryRows(path, QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name"))) {
        // Rowid order makes two dumps of an unchanged file equal row by row.
        Rows rows = queryRows(path, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t[0].toString()));
        for (Row& r : rows)
            for (QVariant& v : r)
                v = QVariant(QStringLiteral("%1:%2").arg(QString::fromLatin1(v.typeName()), v.toString()));
        tables.emplace_back(t[1].toString(), rows);
    }
    return tables;
}

}  // namespace

// Part 6 could be removed without trouble in these setups. Because part 4 comes first and stops
// the run, it must still be there afterwards.
TEST(RepairTool, AStoredPartIdThatIsNotTheWholeNumberReadStopsTheRepairAndChangesNothing)
{
    struct Case {
        const char* what;
        // Several statements, because changing how a column stores its values means building the
        // table anew under the old name.
        QStringList setup;  // statements run on the file first
        QString named;      // what standard error names
    };
    // Part 4 stands first among the parts without a number.
    const std::vector<Case> cases = {
        {"PartID 4.5", {QStringLiteral("UPDATE Pta7 SET PartID = 4.5 WHERE PartID = 4")}, QStringLiteral("4.5")},
        // A column that keeps what it is given holds the text " 4", which no "= 4" matches.
        {"PartID \" 4\" as text",
         {QStringLiteral("ALTER TABLE Pta7 RENAME TO Pta7Old"), QStringLiteral("CREATE TABLE Pta7(PartID, PartNO Text(50))"),
          QStringLiteral("INSERT INTO Pta7 SELECT CASE PartID WHEN 4 THEN ' 4' ELSE PartID END, PartNO FROM Pta7Old "
                         "ORDER BY rowid"),
          QStringLiteral("DROP TABLE Pta7Old")},
         QStringLiteral("PartID 4")},
    };
    registerSqlServerOdbcDriver();
    // Both ways of opening the shop go through both setups, since each could read an unusual
    // PartID in its own way.
    for (bool sql : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(sql ? "SQL option, " : "Access option, ") + c.what);
            ToolShop shop;
            for (const QString& statement : c.setup)
                execSql(shop.path(), statement);
            // Follows the setup, so the odd PartID is part of what has to be preserved, type
            // included.
            const auto before = dump(shop.path());
            const Result r =
                sql ? shop.run({QStringLiteral("--sql"), QStringLiteral("--server"), QStringLiteral("localhost"),
                                QStringLiteral("--database"), shop.path(), QStringLiteral("--login"), QStringLiteral("sa"),
                                QStringLiteral("--password-stdin")},
                               "\n")
                    : shop.run({QStringLiteral("--shop-file"), shop.path()});
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_TRUE(r.err.contains(c.named)) << r.err.toStdString();
            // The message must say "none", and the next check makes sure that no removal was
            // announced on standard output either.
            EXPECT_TRUE(r.err.contains(QStringLiteral("Parts removed before the error: none."))) << r.err.toStdString();
            EXPECT_FALSE(r.out.contains(QStringLiteral("Removed part"))) << r.out.toStdString();
            EXPECT_EQ(dump(shop.path()), before);
        }
    }
}
