/*
 * Runs the group save on small shop files and compares the stored tables with the rows expected,
 * both for tables keyed by a brand ID and for tables named after a brand code. A case builds its
 * own ShopDb, fills in parts, group pairs and, where the scheme has them, Fac links, then calls
 * SaveAltGroupByVersion on the run state and reads the file back by its path. A Scheme tells the
 * shared helpers which table and row shape to use, so one case can serve differently shaped
 * tables. Further tests cover the readers called alone and failures inside a save, which the
 * caller rolls back.
 */
#include "identity/identity.h"
#include "identity_test_util.h"

using namespace morvane;
using namespace morvane::test;

namespace {

// The two table schemes as the group tests see them.
struct Scheme {
    // Given to the run state as its version, and shown in the trace of a failing case.
    const char* tag;
    QString groupTable;
    QStringList tables;
};

// The two code schemes differ in the zeros of the code, "07" and "007", and so in their table
// names. The brand-ID scheme must stay first, because the link test takes the front entry.
std::vector<Scheme> schemes()
{
    return {
        {"V.31", QStringLiteral("AltG7"), shop::brandIdGroupTables(7)},
        {"P.66 (Bar)", QStringLiteral("Pta_AltG_07"), shop::brandCodeGroupTables(QStringLiteral("07"))},
        {"P.68 (Bar)", QStringLiteral("Pta_AltG_007"), shop::brandCodeGroupTables(QStringLiteral("007"))},
    };
}

bool isBrandId(const Scheme& sc)
{
    return sc.groupTable == u"AltG7";
}

// Pairs with the group tables listed in schemes(). A scheme added there needs its own branch here,
// or it falls through to Pta_007.
QString partsTable(const Scheme& sc)
{
    return isBrandId(sc) ? QStringLiteral("Pta7") : sc.groupTable == u"Pta_AltG_07" ? QStringLiteral("Pta_07")
                                                                                    : QStringLiteral("Pta_007");
}

// The brand-ID parts table takes a text beside the ID, so 5 becomes (5, "N5"); the code tables
// take the ID alone.
void storeParts(ShopDb& db, const Scheme& sc, const std::vector<int>& ids)
{
    Rows rows;
    for (int id : ids)
        rows << (isBrandId(sc) ? Row{id, QStringLiteral("N%1").arg(id)} : Row{id});
    db.insert(partsTable(sc), rows);
}

// Brand-ID rows begin with an ID column, filled with 0 here; the tests check that rows written by
// a save carry 0 there as well.
void storePairs(ShopDb& db, const Scheme& sc, const Pairs& pairs)
{
    Rows rows;
    for (const Pair& p : pairs)
        rows << (isBrandId(sc) ? Row{0, p.first, p.second} : Row{p.first, p.second});
    db.insert(sc.groupTable, rows);
}

// New rows get a rowid above those that remain, so this order shows untouched rows first and then
// the save's inserts in sequence.
Pairs storedPairs(const ShopDb& db, const Scheme& sc)
{
    return db.pairs(QStringLiteral("SELECT PartID, AltID FROM %1 ORDER BY rowid").arg(sc.groupTable));
}

// The left side is taken by value, so it can be extended and returned without changing the
// caller's list.
Pairs operator+(Pairs a, const Pairs& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Pairs each member with each other one, in list order: {5, 6, 7} gives (5,6), (5,7), (6,5),
// (6,7), (7,5), (7,6). The order matters where a test compares without sorting. A single member
// gives no pair.
Pairs mesh(const std::vector<int>& members)
{
    Pairs out;
    for (int m : members)
        for (int n : members)
            if (m != n)
                out.emplace_back(m, n);
    return out;
}

}  // namespace

TEST(AltGroups, SavesInBothSchemes)
{
    struct Case {
        const char* what;
        Pairs stored;
        std::array<qint32, 6> save;  // part and five replacement IDs
        Pairs expected;              // the whole group table afterwards, in insert order
    };
    // Expected lists begin with rows the save leaves alone, followed by the new group. In the
    // merge case the part 5, its replacement 8 and the stored partners 6 and 7 line up as 5, 8, 6,
    // 7, and the rows are the mesh of that list. A part without partners is held as one row with
    // AltID 0.
    const std::vector<Case> cases = {
        {"new group", {}, {5, 8, 0, 0, 0, 0}, {{5, 8}, {8, 5}}},
        {"merge with stored partners, member by member in slot order",
         mesh({5, 6, 7}),
         {5, 8, 0, 0, 0, 0},
         {{5, 8}, {5, 6}, {5, 7}, {8, 5}, {8, 6}, {8, 7}, {6, 5}, {6, 8}, {6, 7}, {7, 5}, {7, 8}, {7, 6}}},
        {"repeats of the part and of a stored partner are written once",
         {{5, 6}, {6, 5}},
         {5, 6, 5, 6, 0, 0},
         {{5, 6}, {6, 5}}},
        {"a partner row stored twice", {{5, 6}, {5, 6}, {6, 5}}, {5, 0, 0, 0, 0, 0}, {{5, 6}, {6, 5}}},
        {"lone part", {{5, 0}}, {5, 0, 0, 0, 0, 0}, {{5, 0}}},
        {"negative and zero slots are no members", {}, {5, 0, -3, 8, 0, 0}, {{5, 8}, {8, 5}}},
        // 99 is not a stored part: it is no partner; its own row naming 5 is not touched.
        {"vanished partner",
         {{5, 6}, {5, 99}, {6, 5}, {99, 5}, {9, 10}, {10, 9}},
         {5, 0, 0, 0, 0, 0},
         {{99, 5}, {9, 10}, {10, 9}, {5, 6}, {6, 5}}},
        // A replacement that stands in a group brings its partners along; the part,
        // then the replacements, then the partners of each, in that order.
        {"a stored group of three and a new part naming one of them", mesh({5, 6, 7}), {8, 6, 0, 0, 0, 0},
         mesh({8, 6, 5, 7})},
        {"two stored groups joined by a new part naming a member of each", mesh({5, 6}) + mesh({7, 9}),
         {8, 5, 0, 9, 0, 0}, mesh({8, 5, 9, 6, 7})},
        {"a partner of a replacement that is no longer stored",
         {{5, 6}, {5, 99}, {6, 5}, {99, 5}},
         {8, 5, 0, 0, 0, 0},
         {{99, 5}, {8, 5}, {8, 6}, {5, 8}, {5, 6}, {6, 8}, {6, 5}}},
        {"a stored part naming its own partner keeps the group as it was", mesh({5, 6, 7}), {6, 5, 0, 0, 0, 0},
         mesh({6, 5, 7})},
    };
    for (const Scheme& sc : schemes()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(sc.tag) + ": " + c.what);
            ShopDb db(QString::fromUtf8(sc.tag), sc.tables);
            // Parts 5 to 10 exist in each file and 99 does not, which is what makes 99 a vanished
            // partner in the cases that name it.
            storeParts(db, sc, {5, 6, 7, 8, 9, 10});
            storePairs(db, sc, c.stored);
            const auto& a = c.save;
            EXPECT_EQ(SaveAltGroupByVersion(db.s, a[0], a[1], a[2], a[3], a[4], a[5]), 0);
            // The run state has one rsFind for its lookups, so a save must not leave it open for
            // the next user.
            EXPECT_FALSE(db.s.rsFind.isOpen());
            // Compared unsorted on purpose, so a change in the order of the inserts fails too.
            EXPECT_EQ(storedPairs(db, sc), c.expected);
            if (isBrandId(sc)) {
                EXPECT_EQ(queryValue(db.path, QStringLiteral("SELECT count(*) FROM AltG7 WHERE ID <> 0")).toInt(), 0);
            }
        }
    }
}

// Each member ends with every link that any member had before the save, each once.
TEST(AltGroups, EveryMemberTakesTheLinksOfAllMembers)
{
    // The brand-ID scheme, whose tables include the Fac and FacD7 used below.
    const Scheme sc = schemes().front();
    struct Case {
        const char* what;
        Pairs groups;  // AltG7 rows before the save
        Pairs links;   // FacD7 rows (PartID, FacID) before the save
        std::array<qint32, 6> save;
        Pairs expected;  // FacD7 afterwards, sorted
    };
    // Fac holds 100 and 101; 102 is gone from it.
    const std::vector<Case> cases = {
        {"copied to the new partner", {}, {{5, 100}, {5, 101}}, {5, 8, 0, 0, 0, 0},
         {{5, 100}, {5, 101}, {8, 100}, {8, 101}}},
        {"the links of two members are united", {}, {{5, 100}, {8, 101}, {8, 100}}, {5, 8, 0, 0, 0, 0},
         {{5, 100}, {5, 101}, {8, 100}, {8, 101}}},
        {"the saved part takes the links of its replacement", {}, {{8, 100}, {9, 101}}, {5, 8, 0, 0, 0, 0},
         {{5, 100}, {8, 100}, {9, 101}}},
        {"the links of a replacement's stored partner", {{8, 6}, {6, 8}}, {{6, 101}}, {5, 8, 0, 0, 0, 0},
         {{5, 101}, {6, 101}, {8, 101}}},
        {"no member has a link: none ends with one", {}, {{9, 101}}, {5, 8, 0, 0, 0, 0}, {{9, 101}}},
        {"a link to a missing Fac row is dropped", {}, {{5, 100}, {5, 102}}, {5, 8, 0, 0, 0, 0},
         {{5, 100}, {8, 100}}},
        {"lone part gets its links back once each", {}, {{5, 100}, {5, 100}, {5, 101}}, {5, 0, 0, 0, 0, 0},
         {{5, 100}, {5, 101}}},
    };
    // In the case of a replacement's stored partner, saving 5 with 8 brings in 6 through the
    // stored pair 8-6. Only 6 had link 101, and afterwards 5, 6 and 8 all have it. Part 9 is never
    // a member, so its link stays as it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopDb db(QStringLiteral("V.31"), sc.tables);
        storeParts(db, sc, {5, 6, 7, 8, 9});
        storePairs(db, sc, c.groups);
        db.insert(QStringLiteral("Fac"), {{100}, {101}});
        Rows links;
        for (const Pair& l : c.links)
            links << Row{0, l.first, l.second};
        db.insert(QStringLiteral("FacD7"), links);
        const auto& a = c.save;
        SaveAltGroupByVersion(db.s, a[0], a[1], a[2], a[3], a[4], a[5]);
        // Sorting removes the order but keeps repeats, so a link written twice still fails the
        // comparison.
        EXPECT_EQ(sorted(db.pairs(QStringLiteral("SELECT PartID, FacID FROM FacD7"))), c.expected);
        EXPECT_EQ(queryValue(db.path, QStringLiteral("SELECT count(*) FROM FacD7 WHERE ID <> 0")).toInt(), 0);
    }
}

// Stored 50 and 60 grouped, 50 linked to a car model; a new part 101 names 50 as
// its replacement: all three end as one group, each with 50's link.
TEST(AltGroups, ANewPartNamingAGroupedPartJoinsItsWholeGroupAndKeepsItsLinks)
{
    // Both ways of opening the shop database must give the same group.
    for (bool optAccess : {true, false}) {
        for (const Scheme& sc : schemes()) {
            SCOPED_TRACE(std::string(optAccess ? "Access option, " : "SQL option, ") + sc.tag);
            ShopDb db(QString::fromUtf8(sc.tag), sc.tables, optAccess);
            storeParts(db, sc, {50, 60, 101});
            storePairs(db, sc, {{50, 60}, {60, 50}});
            if (isBrandId(sc)) {
                db.insert(QStringLiteral("Fac"), {{100}});
                db.insert(QStringLiteral("FacD7"), {{0, 50, 100}});
            }
            // The save runs inside the caller's transaction, which is committed before the file is
            // read back by its path.
            db.s.shop().beginTrans();
            SaveAltGroupByVersion(db.s, 101, 50, 0, 0, 0, 0);
            db.s.shop().commitTrans();
            // Three members make six rows; their order is left to the first test.
            EXPECT_EQ(sorted(storedPairs(db, sc)), sorted(mesh({50, 60, 101})));
            if (isBrandId(sc)) {
                EXPECT_EQ(sorted(db.pairs(QStringLiteral("SELECT PartID, FacID FROM FacD7"))),
                          sorted({{50, 100}, {60, 100}, {101, 100}}));
            }
        }
    }
}

TEST(AltGroups, ReadersAnswerZeroWithoutTheirTablesOrBrand)
{
    // The Fac table is left out on purpose, while FacD7 gets a link for part 5. An answer of 0
    // from the link readers therefore comes from the failed read and not from a lack of links.
    ShopDb db(QStringLiteral("V.31"), {shop::ptaTable(7), shop::altGTable(7), shop::facDTable(7)});
    db.insert(QStringLiteral("Pta7"), {{5, QStringLiteral("A")}, {8, QStringLiteral("B")}});
    db.insert(QStringLiteral("AltG7"), {{0, 5, 8}});
    db.insert(QStringLiteral("FacD7"), {{0, 5, 100}});

    // Brand 0 stands for no brand: the answer is 0 although part 5 has a partner under brand 7.
    EXPECT_EQ(OpenAltMembers(db.s, 0, 5), 0);
    EXPECT_FALSE(db.s.rsFind.isOpen());
    EXPECT_EQ(CountAltMembers(db.s, 7, 5), 1);
    // When members are found, the recordset stays open on them for the caller to walk and close.
    EXPECT_EQ(OpenAltMembers(db.s, 7, 5), 1);
    EXPECT_TRUE(db.s.rsFind.isOpen());
    db.s.rsFind.close();
    // No Fac table: called on their own, the readers fail quietly.
    EXPECT_EQ(CountFacLinks(db.s, 7, 5), 0);
    EXPECT_EQ(OpenFacLinks(db.s, 7, 5), 0);
    EXPECT_FALSE(db.s.rsFind.isOpen());
}

// Called alone, a reader answers 0 when its table is missing. Inside a save that 0 would look like
// a part without partners or links, so here the error must come out as an exception.
TEST(AltGroups, AReadThatFailsWithinASaveReachesTheCallerAndLosesNoLink)
{
    struct Case {
        const char* what;
        const char* drop;  // the table whose absence makes a read of the save fail
    };
    const Case cases[] = {
        {"the Fac links cannot be read", "Fac"},
        {"the partners cannot be read", "Pta7"},
    };
    // Parts 5 and 8 form a group and 6 stands alone. Saving 5 with 6 would join the three, so rows
    // of each are at stake when the read fails.
    const Pairs groups = {{5, 8}, {8, 5}, {6, 0}};
    const Pairs links = {{5, 100}, {8, 100}, {6, 101}};
    for (bool optAccess : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(optAccess ? "Access option, " : "SQL option, ") + c.what);
            ShopDb db(QStringLiteral("V.31"), shop::brandIdGroupTables(7), optAccess);
            db.insert(QStringLiteral("Pta7"), {{5, QStringLiteral("A")}, {6, QStringLiteral("B")}, {8, QStringLiteral("C")}});
            db.insert(QStringLiteral("Fac"), {{100}, {101}});
            Rows groupRows, linkRows;
            for (const Pair& g : groups)
                groupRows << Row{0, g.first, g.second};
            for (const Pair& l : links)
                linkRows << Row{0, l.first, l.second};
            db.insert(QStringLiteral("AltG7"), groupRows);
            db.insert(QStringLiteral("FacD7"), linkRows);
            // Dropped after the other tables are filled, so there are stored pairs and links that
            // could be lost.
            db.exec(QStringLiteral("DROP TABLE ") + QString::fromUtf8(c.drop));

            db.s.shop().beginTrans();
            EXPECT_ANY_THROW(SaveAltGroupByVersion(db.s, 5, 6, 0, 0, 0, 0));
            // The rollback is the caller's part; the checks below then find pairs and links as
            // they were.
            db.s.shop().rollbackTrans();
            EXPECT_FALSE(db.s.rsFind.isOpen());
            EXPECT_EQ(sorted(db.pairs(QStringLiteral("SELECT PartID, AltID FROM AltG7"))), sorted(groups));
            EXPECT_EQ(sorted(db.pairs(QStringLiteral("SELECT PartID, FacID FROM FacD7"))), sorted(links));
        }
    }
}

TEST(AltGroups, AFailingStatementOfASaveReachesTheCaller)
{
    ShopDb db(QStringLiteral("P.68 (Bar)"), shop::brandCodeGroupTables(QStringLiteral("007")));
    // Both parts must be stored. If 8 were missing it would be no partner, no row for it would be
    // written and the trigger would not fire.
    db.insert(QStringLiteral("Pta_007"), {{5}, {8}});
    // Refuses just the rows of part 8. The save writes (5, 8) first and fails on (8, 5), so it
    // breaks off halfway and the rollback has a row to take back.
    db.exec(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON Pta_AltG_007 WHEN NEW.PartID = 8 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    db.s.shop().beginTrans();
    EXPECT_ANY_THROW(SaveAltGroupByVersion(db.s, 5, 8, 0, 0, 0, 0));
    db.s.shop().rollbackTrans();
    EXPECT_EQ(queryValue(db.path, QStringLiteral("SELECT count(*) FROM Pta_AltG_007")).toInt(), 0);
}
