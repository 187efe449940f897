/*
 * Runs LinkPartModels against a small seeded shop database and compares whole tables with the rows
 * expected afterwards, so an extra row fails a case just as a missing one does. Each case seeds a
 * fresh database, makes its calls in order and then reads the model, link and no-model tables and
 * the ID counter back from the file. A second test takes the counter's value away to see which
 * writes come before the failure. The seeded model and link are kept as constants because they
 * head the expected rows.
 */
#include "identity/identity.h"
#include "identity_test_util.h"

using namespace morvane;
using namespace morvane::test;

namespace {

// Model 3 "AB 12/C" is known for brand 7 and linked to part 5; the counter stands at 10.
void seed(ShopDb& db)
{
    db.insert(QStringLiteral("LastID"), {{QStringLiteral("ModelID"), 10}});
    db.insert(QStringLiteral("Pta_007"), {{5}, {6}, {8}});
    db.insert(QStringLiteral("Pta_ModelID"),
              {{0, 7, 3, QStringLiteral("VADUDAAB12C"), QStringLiteral("VADUDAAB 12/C"), QStringLiteral("AB 12/C"), 0}});
    db.insert(QStringLiteral("Pta_BrandCar"), {{5, 7, 3, QStringLiteral("VADUDA"), QStringLiteral("AB 12/C")}});
}

// These two rows repeat what seed() inserts, value for value. If one side changes, the other must
// follow, or even the cases that write nothing fail.
const Row kKnownModel = {0, 7, 3, QStringLiteral("VADUDAAB12C"), QStringLiteral("VADUDAAB 12/C"),
                         QStringLiteral("AB 12/C"), 0};
const Row kKnownLink = {5, 7, 3, QStringLiteral("VADUDA"), QStringLiteral("AB 12/C")};

struct Call {
    qint32 part;
    ModelTexts models;
};

// Fills the slots in order from the first; slots beyond the list keep their default text. The
// index is not checked, so a list must not be longer than ModelTexts.
ModelTexts models(std::initializer_list<const char*> texts)
{
    ModelTexts m;
    int k = 0;
    for (const char* t : texts)
        m[k++] = QString::fromUtf8(t);
    return m;
}

}  // namespace

TEST(ModelLinks, LinksPartsToTheirModels)
{
    struct Case {
        const char* what;
        std::vector<Call> calls;
        Rows models;      // Pta_ModelID afterwards
        Rows links;       // Pta_BrandCar afterwards
        Rows noModel;     // Pta_Model afterwards
        qint32 counter;   // LastID of "ModelID" afterwards
    };
    // Matching goes by the find key: "AB-12 C" folds to AB12C and so finds model 3, stored as
    // VADUDAAB12C, but the new link keeps the text as given. A blank slot uses up no ID: X1 in
    // slot 1 gets 11 and D'X in slot 3 gets 12.
    const std::vector<Case> cases = {
        {"known and linked: nothing is written", {{5, models({"AB 12/C"})}}, {kKnownModel}, {kKnownLink}, {}, 10},
        {"known, not linked: one link, no counter step",
         {{6, models({"AB-12 C"})}},
         {kKnownModel},
         {kKnownLink, {6, 7, 3, QStringLiteral("VADUDA"), QStringLiteral("AB-12 C")}},
         {},
         10},
        {"new models in slots 1 and 3, slot 1 first; a second call writes nothing",
         {{6, models({"X1", "  ", "D'X"})}, {6, models({"X1", "", "D'X"})}},
         {kKnownModel,
          {0, 7, 11, QStringLiteral("VADUDAX1"), QStringLiteral("VADUDAX1"), QStringLiteral("X1"), 0},
          {0, 7, 12, QStringLiteral("VADUDADX"), QStringLiteral("VADUDAD'X"), QStringLiteral("D'X"), 0}},
         {kKnownLink, {6, 7, 11, QStringLiteral("VADUDA"), QStringLiteral("X1")},
          {6, 7, 12, QStringLiteral("VADUDA"), QStringLiteral("D'X")}},
         {},
         12},
        {"one find key twice in one call: one model, linked once with the first text",
         {{6, models({"Z-9", "Z 9"})}},
         {kKnownModel, {0, 7, 11, QStringLiteral("VADUDAZ9"), QStringLiteral("VADUDAZ-9"), QStringLiteral("Z-9"), 0}},
         {kKnownLink, {6, 7, 11, QStringLiteral("VADUDA"), QStringLiteral("Z-9")}},
         {},
         11},
        {"no model and no link: the no-model rows, once",
         {{8, models({" ", "", "   "})}, {8, models({})}},
         {kKnownModel},
         {kKnownLink, {8, 7, 0, QStringLiteral("VADUDA"), QString()}},
         {{8, 0}},
         10},
        {"no model, already linked: only Pta_Model gains the part",
         {{5, models({})}},
         {kKnownModel},
         {kKnownLink},
         {{5, 0}},
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopDb db(QStringLiteral("P.68 (Bar)"), shop::brandCodeGroupTables(QStringLiteral("007")));
        seed(db);
        for (const Call& call : c.calls) {
            EXPECT_EQ(LinkPartModels(db.s, call.part, call.models), 0);
            EXPECT_FALSE(db.s.rsFind.isOpen());
        }
        // The rows come back in the order they were inserted, so the comparison also pins that
        // slot 1 is written before slot 3.
        EXPECT_EQ(queryRows(db.path, QStringLiteral("SELECT * FROM Pta_ModelID ORDER BY rowid")), c.models);
        EXPECT_EQ(queryRows(db.path, QStringLiteral("SELECT * FROM Pta_BrandCar ORDER BY rowid")), c.links);
        EXPECT_EQ(queryRows(db.path, QStringLiteral("SELECT * FROM Pta_Model ORDER BY rowid")), c.noModel);
        EXPECT_EQ(queryValue(db.path, QStringLiteral("SELECT LastID FROM LastID WHERE NameID = 'ModelID'")).toInt(),
                  c.counter);
    }
}

TEST(ModelLinks, ACounterThatHandsOutNoIdStopsBeforeWritingTheModel)
{
    ShopDb db(QStringLiteral("P.68 (Bar)"), shop::brandCodeGroupTables(QStringLiteral("007")));
    seed(db);
    // The counter row stays but holds Null, so no next ID can be worked out from it.
    db.exec(QStringLiteral("UPDATE LastID SET LastID = NULL"));

    // The first text is model 3 and needs no new ID; the second one does, and fails there.
    EXPECT_ANY_THROW(LinkPartModels(db.s, 6, models({"AB 12/C", "NEW 1"})));

    // The known model was linked before the failure (outside a transaction it stays);
    // no model and no link with ID 0 was written.
    EXPECT_EQ(queryRows(db.path, QStringLiteral("SELECT * FROM Pta_ModelID")), Rows{kKnownModel});
    EXPECT_EQ(queryValue(db.path, QStringLiteral("SELECT count(*) FROM Pta_BrandCar WHERE ModelID = 0")).toInt(), 0);
    EXPECT_EQ(queryValue(db.path, QStringLiteral("SELECT count(*) FROM Pta_BrandCar WHERE PartID = 6")).toInt(), 1);
}
