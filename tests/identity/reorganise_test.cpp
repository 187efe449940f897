/*
 * Runs ReorganiseAltGroupsByVersion on seeded shop files and checks how it rebuilds the
 * replacement groups: in a rebuilt group each stored member lists all the others, and a part left
 * alone gets one row with AltID 0. The pass keeps its place in a work table, AltGX or Pta_AltGX,
 * which some tests prefill to see that old content goes. Groups are committed one by one. When the
 * pass throws, the transaction of the group in hand is still open, and the tests roll it back
 * themselves in the caller's place.
 */
#include "identity/identity.h"
#include "identity_test_util.h"

using namespace morvane;
using namespace morvane::test;

namespace {

const QString kLabel = QStringLiteral("จัดระเบียบเบอร์แทนใหม่  VADUDA");

Rows altGRows(const Pairs& pairs)
{
    Rows rows;
    for (const Pair& p : pairs)
        rows << Row{0, p.first, p.second};
    return rows;
}

// The table name is joined into the statement because SQL takes no bound value in that position;
// the callers pass fixed names.
int count(const ShopDb& db, const QString& table)
{
    return queryValue(db.path, QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

}  // namespace

TEST(Reorganise, RewritesEveryGroupOfTheBrand)
{
    ShopDb db(QStringLiteral("V.31"), shop::brandIdGroupTables(7));
    // Parts 12 and 98 are not stored, though the group rows below name them. The pass has to drop
    // both: 10 and 11 stay a pair, while 13 has no partner left and ends as 13-0.
    db.insert(QStringLiteral("Pta7"), {{5, QStringLiteral("A")}, {6, QStringLiteral("B")}, {7, QStringLiteral("C")},
                                       {9, QStringLiteral("D")}, {10, QStringLiteral("E")}, {11, QStringLiteral("F")},
                                       {13, QStringLiteral("G")}});
    db.insert(QStringLiteral("Fac"), {{100}, {101}});
    // Part 7 has no link of its own. Part 5 brings 100 and part 6 brings 101, so the three members
    // end with two links each, and 9 keeps its single one.
    db.insert(QStringLiteral("FacD7"), {{0, 5, 100}, {0, 6, 101}, {0, 9, 101}});
    db.insert(QStringLiteral("AltG7"),
              altGRows({{0, 5},                                          // PartID 0: deleted first
                        {5, 6}, {5, 7}, {6, 5}, {6, 7}, {7, 5}, {7, 6},  // complete group
                        {9, 0},                                          // lone part
                        {10, 11}, {10, 12}, {11, 10},                    // 12 is no stored part
                        {13, 98},                                        // its partner is gone
                        {-3, 5}}));                                      // no member: left alone
    db.insert(QStringLiteral("AltGX"), {{42}});  // left over from another pass

    ReorganiseAltGroupsByVersion(db.s);

    EXPECT_EQ(db.ui.progressTexts, QStringList{kLabel});
    // One item text per group, showing the part through which the group was reached; 6, 7 and 11
    // are dealt with along the way and do not appear.
    EXPECT_EQ(db.ui.itemTexts, (QStringList{QStringLiteral("5"), QStringLiteral("9"), QStringLiteral("10"),
                                            QStringLiteral("13")}));
    EXPECT_EQ(sorted(db.pairs(QStringLiteral("SELECT PartID, AltID FROM AltG7"))),
              sorted({{5, 6}, {5, 7}, {6, 5}, {6, 7}, {7, 5}, {7, 6}, {9, 0}, {10, 11}, {11, 10}, {13, 0}, {-3, 5}}));
    // Every member takes the links of all members; the lone part keeps its own.
    EXPECT_EQ(sorted(db.pairs(QStringLiteral("SELECT PartID, FacID FROM FacD7"))),
              sorted({{5, 100}, {5, 101}, {6, 100}, {6, 101}, {7, 100}, {7, 101}, {9, 101}}));
    EXPECT_EQ(count(db, QStringLiteral("AltGX")), 0);
    EXPECT_FALSE(db.s.shop().inTransaction());
    EXPECT_FALSE(db.s.rsData.isOpen());
    EXPECT_FALSE(db.s.rsFind.isOpen());
}

TEST(Reorganise, EmptyGroupTableShowsTheLabelAndTouchesNoGroup)
{
    ShopDb db(QStringLiteral("V.31"), shop::brandIdGroupTables(7));
    db.insert(QStringLiteral("AltGX"), {{42}});
    // A marker entry: an item text set by the pass would show up as a second one.
    db.ui.itemTexts << QStringLiteral("before");

    ReorganiseAltGroupsByVersion(db.s);

    EXPECT_EQ(db.ui.progressTexts, QStringList{kLabel});
    EXPECT_EQ(db.ui.itemTexts, QStringList{QStringLiteral("before")});
    EXPECT_EQ(count(db, QStringLiteral("AltGX")), 0);
}

TEST(Reorganise, BrandCodeSchemePassUsesItsOwnTables)
{
    ShopDb db(QStringLiteral("P.68 (Bar)"), shop::brandCodeGroupTables(QStringLiteral("007")));
    db.insert(QStringLiteral("Pta_007"), {{5}, {6}, {9}});
    // Only 5-6 is stored, without its reverse, so the pass must add 6-5. The row with PartID 0
    // goes, and 9 keeps its lone-part row.
    db.insert(QStringLiteral("Pta_AltG_007"), {{0, 5}, {5, 6}, {9, 0}});
    db.insert(QStringLiteral("Pta_AltGX"), {{42}});

    ReorganiseAltGroupsByVersion(db.s);

    EXPECT_EQ(db.ui.itemTexts, (QStringList{QStringLiteral("5"), QStringLiteral("9")}));
    EXPECT_EQ(sorted(db.pairs(QStringLiteral("SELECT PartID, AltID FROM Pta_AltG_007"))),
              sorted({{5, 6}, {6, 5}, {9, 0}}));
    EXPECT_EQ(count(db, QStringLiteral("Pta_AltGX")), 0);
}

// A statement that fails in the middle of a group: the transfer's error path rolls
// back, so that group stays as it was while the group committed before stays rewritten.
TEST(Reorganise, AFailureHalfWayLeavesTheGroupInHandAsItWas)
{
    ShopDb db(QStringLiteral("V.31"), shop::brandIdGroupTables(7));
    db.insert(QStringLiteral("Pta7"), {{5, QStringLiteral("A")}, {6, QStringLiteral("B")}, {7, QStringLiteral("C")},
                                       {9, QStringLiteral("D")}, {10, QStringLiteral("E")}});
    // The order matters: 9-10 stands first, so its group is finished and committed, gaining 10-9,
    // before the pass reaches 5, 6 and 7. That second group lacks 6-7 and 7-6, so rebuilding it
    // has to insert the pair the trigger refuses.
    const Pairs before = {{9, 10}, {5, 6}, {5, 7}, {6, 5}, {7, 5}};
    db.insert(QStringLiteral("AltG7"), altGRows(before));
    db.exec(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON AltG7 WHEN NEW.PartID = 6 AND NEW.AltID = 7 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    EXPECT_ANY_THROW(ReorganiseAltGroupsByVersion(db.s));
    EXPECT_TRUE(db.s.shop().inTransaction());
    db.s.shop().rollbackTrans();  // as the transfer's error path does

    EXPECT_EQ(sorted(db.pairs(QStringLiteral("SELECT PartID, AltID FROM AltG7"))),
              sorted({{9, 10}, {10, 9}, {5, 6}, {5, 7}, {6, 5}, {7, 5}}));
    // The work table held one row per group row, which is why 5 stands there twice. The row of 9
    // went with its committed group, and the others are there after the rollback. The constant 0
    // only fills the second half of each pair.
    EXPECT_EQ(sorted(db.pairs(QStringLiteral("SELECT PartID, 0 FROM AltGX"))), sorted({{5, 0}, {5, 0}, {6, 0}, {7, 0}}));
}

TEST(Reorganise, AGroupRowItCannotTakeOutEndsThePassWithAnError)
{
    struct Case {
        const char* what;
        Pairs stored;      // AltG7 rows
        QString setup;     // statement run on the file first
        QString named;     // what the error names
    };
    // In the second case RAISE(IGNORE) skips the delete without an error: the statement succeeds,
    // yet the work row is still there. Only a row count or a second look at the table can tell.
    const Case cases[] = {
        {"a PartID that is not a whole number", {{5, 6}, {6, 5}}, QStringLiteral("UPDATE AltG7 SET PartID = 5.5 WHERE PartID = 5"),
         QStringLiteral("5.5")},
        {"a work row the delete does not match", {{9, 0}},
         QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON AltGX WHEN OLD.PartID = 9 BEGIN SELECT RAISE(IGNORE); END"),
         QStringLiteral("PartID 9")},
    };
    for (bool optAccess : {true, false}) {
        for (bool counted : {true, false}) {
            for (const Case& c : cases) {
                // A driver that keeps no row counts: the work row is looked for again.
                SCOPED_TRACE(std::string(optAccess ? "Access option, " : "SQL option, ") +
                             (counted ? "" : "no row counts, ") + c.what);
                ShopDb db(QStringLiteral("V.31"), shop::brandIdGroupTables(7), optAccess);
                db.s.shop().setRowCountsUnknown(!counted);
                db.insert(QStringLiteral("Pta7"),
                          {{5, QStringLiteral("A")}, {6, QStringLiteral("B")}, {9, QStringLiteral("C")}});
                db.insert(QStringLiteral("AltG7"), altGRows(c.stored));
                db.exec(c.setup);
                // Read after the setup statement, so the 5.5 belongs to what must be found
                // unchanged.
                const Rows before =
                    queryRows(db.path, QStringLiteral("SELECT PartID, AltID FROM AltG7 ORDER BY rowid"));
                try {
                    ReorganiseAltGroupsByVersion(db.s);
                    // This records a failure but throws nothing, so the handler below sees only
                    // errors of the pass.
                    ADD_FAILURE() << "the pass ended without an error";
                } catch (const std::exception& e) {
                    EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.named)) << e.what();
                }
                // What the error path does: the group in hand is left as it was.
                db.s.shop().rollbackTrans();
                EXPECT_EQ(queryRows(db.path, QStringLiteral("SELECT PartID, AltID FROM AltG7 ORDER BY rowid")),
                          before);
            }
        }
    }
}
