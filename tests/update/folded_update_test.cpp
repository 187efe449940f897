// The folded-number routines: look-up by FPartNO; search texts and Price1/Sale1
// (P.45), search texts (P.64, P.65), sort key and price texts (P.48, P.49).

#include "update_test_util.h"

#include <stdexcept>

using namespace morvane;
using namespace morvane::test;

namespace {

// Columns of every folded layout, then those of its family.
const QString kColumns =
    QStringLiteral("PartID, EName, TName, Model, Description, Import, Price, Sale");

// What one version tag adds to kColumns, and the values seed() stores there. extraOld needs one
// value per name in extraColumns, in the same order, because rows are bound and compared by
// position.
struct Layout {
    const char* tag;
    const char* extraColumns;
    Row extraOld;
};

const std::vector<Layout> kLayouts = {
    {"P.45 (Bar)", "EFind, TFind, Price1, Sale1", {u8("old ef"), u8("old tf"), 11, 8}},
    {"P.64 (Bar)", "EFind, TFind", {u8("old ef"), u8("old tf")}},
    {"P.65 (Bar)", "EFind, TFind", {u8("old ef"), u8("old tf")}},
    {"P.48 (Bar)", "IndTName, DisPrice, DisSale", {u8("old it"), u8("old dp"), u8("old ds")}},
    {"P.49 (Bar)", "IndTName, DisPrice, DisSale", {u8("old it"), u8("old dp"), u8("old ds")}},
};

// Throws for a tag without an entry, so a mistyped tag stops the test instead of yielding a column
// list that lacks the family's columns.
const Layout& layoutOf(const QString& tag)
{
    for (const Layout& l : kLayouts)
        if (u8(l.tag) == tag)
            return l;
    throw std::invalid_argument("no layout");
}

QString columnsOf(const QString& tag)
{
    return kColumns + QStringLiteral(", ") + u8(layoutOf(tag).extraColumns);
}

// The values a part holds in columnsOf(tag) before an update. seed() stores them and the tests
// expect them back, so both sides change together. The + joins two rows end to end; it adds no
// numbers.
Row old(const QString& tag, qint32 id)
{
    Row r{id, u8("old e"), u8("old t"), u8("old m"), u8("old d"), u8("old i"), 10, 9};
    return r + layoutOf(tag).extraOld;
}

// K AB-1/2 (UpRec 0) and K AB12 (UpRec 1) fold to AB12; so does J AB 12; the
// folded column of K AB-13 still holds its dash; one part has an empty number.
void seed(UpdateDb& db, const QString& tag)
{
    const QString columns = QStringLiteral("Kind, PartNO, FPartNO, UpRec, lAtNO, ") + columnsOf(tag);
    // The values follow the column list above: five leading columns, then those of old(). lAtNO is
    // not part of columnsOf(), so parts() does not read it and the row comparisons say nothing
    // about it.
    auto row = [&](qint32 id, const char* kind, const char* number, const char* folded, int upRec) {
        Row r{u8(kind), u8(number), u8(folded), upRec, u8("old alt")};
        return r + old(tag, id);
    };
    db.insert(QStringLiteral("Pta7"), columns,
              {row(21, "K", "AB-1/2", "AB12", 0), row(22, "J", "AB 12", "AB12", 0), row(23, "K", "AB-13", "AB-13", 0),
               row(24, "K", "", "", 0), row(25, "K", "AB12", "AB12", 1)});
    // Only parts 21 and 25, the two that a look-up of AB12 under kind K finds, have a row here.
    // Both start at 10, so a price taken from the list shows.
    db.insert(QStringLiteral("Alt7"), QStringLiteral("AltID, APrice"), {{21, 10}, {25, 10}});
    db.insert(QStringLiteral("SPG"), QStringLiteral("PartID, BrandID, EName, TName, Model, Price"),
              {{21, 7, u8("old e"), u8("old t"), u8("old m"), 10}});
    db.insert(QStringLiteral("MovementStock"), QStringLiteral("PartID, BrandID, EName, TName, Model"),
              {{21, 7, u8("old e"), u8("old t"), u8("old m")}});
}

// Sorted by PartID so that each position holds the same part as in oldParts() and the expected
// lists; Rows are compared in order.
Rows parts(const UpdateDb& db, const QString& tag)
{
    return db.rows(QStringLiteral("SELECT ") + columnsOf(tag) + QStringLiteral(" FROM Pta7 ORDER BY PartID"));
}

Rows oldParts(const QString& tag)
{
    return {old(tag, 21), old(tag, 22), old(tag, 23), old(tag, 24), old(tag, 25)};
}

using Routine = qint16 (*)(RunState&, const ListValues&);

// The routine of a tag and what parts 21 and 25 hold after it has applied brakePadRow("K", "AB
// 1-2") to the seeded shop. Part 21 takes names, model and prices; part 25 keeps its names and
// takes the prices, with the price texts where the layout has them.
struct Family {
    const char* tag;
    Routine routine;
    Row row21;  // UpRec 0
    Row row25;  // UpRec 1
};

std::vector<Family> families()
{
    // The model text joins the filled model slots with a comma and a blank. brakePadRow fills
    // slots 0 and 2, and the empty slot between them leaves no second comma: AB1, CD'2.
    const Row names21 = {21, u8("Brake pad's"), u8("เบรก"), u8("AB1, CD'2"), u8("หน้า 'F'"), u8("J'P")};
    const Row old25 = {25, u8("old e"), u8("old t"), u8("old m"), u8("old d"), u8("old i")};
    // A search text is the name, two blanks, then the joined model text, once with the English and
    // once with the Thai name.
    const Row searchTexts = {u8("Brake pad's  AB1, CD'2"), u8("เบรก  AB1, CD'2")};
    const Row listPrices = {120.5, 99.25};
    const Row oldPrices = {10, 9};
    const Row oldSearchTexts = {u8("old ef"), u8("old tf")};
    // The sort key swaps the leading vowel of the Thai name with the consonant after it, so เบรก
    // becomes บเรก. Part 25 keeps its old key below, as it keeps its name.
    const Row sortKey48 = names21 + listPrices + Row{u8("บเรก"), u8("ลด 10'"), u8("x'y")};
    const Row prices48 = old25 + listPrices + Row{u8("old it"), u8("ลด 10'"), u8("x'y")};
    return {
        // P.45: Price1 and Sale1 take the prices, Price and Sale stay.
        {"P.45 (Bar)", UpdatePartP45, names21 + oldPrices + searchTexts + listPrices,
         old25 + oldPrices + oldSearchTexts + listPrices},
        {"P.64 (Bar)", UpdatePartP64, names21 + listPrices + searchTexts, old25 + listPrices + oldSearchTexts},
        {"P.65 (Bar)", UpdatePartP65, names21 + listPrices + searchTexts, old25 + listPrices + oldSearchTexts},
        {"P.48 (Bar)", UpdatePartP48, sortKey48, prices48},
        {"P.49 (Bar)", UpdatePartP49, sortKey48, prices48},
    };
}

}  // namespace

TEST(FoldedUpdate, FindsTheFoldedNumberOfTheKindAndRefreshesEachRow)
{
    for (bool optAccess : {true, false}) {
        for (const Family& f : families()) {
            SCOPED_TRACE(std::string(optionName(optAccess)) + ", " + f.tag);
            UpdateDb db(u8(f.tag), optAccess);
            seed(db, u8(f.tag));
            // AB 1-2 folds to AB12, which is the FPartNO of parts 21, 22 and 25. Part 22 is of
            // kind J and must stay as seeded, so only 21 and 25 change.
            EXPECT_EQ(f.routine(db.s, brakePadRow("K", "AB 1-2")), 0);
            EXPECT_EQ(parts(db, u8(f.tag)),
                      (Rows{f.row21, old(u8(f.tag), 22), old(u8(f.tag), 23), old(u8(f.tag), 24), f.row25}));
            // The number table and SPG take the list price in every layout, P.45 included.
            EXPECT_EQ(db.rows(QStringLiteral("SELECT AltID, APrice FROM Alt7 ORDER BY AltID")),
                      (Rows{{21, 120.5}, {25, 120.5}}));
            EXPECT_EQ(db.rows(QStringLiteral("SELECT EName, TName, Model, Price FROM SPG")),
                      (Rows{{u8("Brake pad's"), u8("เบรก"), u8("AB1, CD'2"), 120.5}}));
            EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM PriceList")).toInt(), 0);
            EXPECT_TRUE(db.ui.messages.isEmpty());
        }
    }
}

TEST(FoldedUpdate, ABlankKindMatchesTheFoldedNumberUnderAnyKind)
{
    for (const Family& f : families()) {
        SCOPED_TRACE(f.tag);
        UpdateDb db(u8(f.tag), true);
        seed(db, u8(f.tag));
        // The sale price 7 marks the rows written: the seed holds 9 in Sale and 8 in Sale1, so a
        // query for 7 returns just the parts this call reached. The price is left blank.
        f.routine(db.s, listRow(QString(), u8("AB/12"), QString(), u8("7")));
        const QString sale = f.routine == UpdatePartP45 ? QStringLiteral("Sale1") : QStringLiteral("Sale");
        EXPECT_EQ(db.rows(QStringLiteral("SELECT PartID FROM Pta7 WHERE %1 = 7 ORDER BY PartID").arg(sale)),
                  (Rows{{21}, {22}, {25}}));
    }
}

TEST(FoldedUpdate, StagesAPartNotFoundWithItsOwnNumber)
{
    for (bool optAccess : {true, false}) {
        for (const Family& f : families()) {
            SCOPED_TRACE(std::string(optionName(optAccess)) + ", " + f.tag);
            UpdateDb db(u8(f.tag), optAccess);
            seed(db, u8(f.tag));
            // AB-13 is stored, but its folded column still holds the dash.
            f.routine(db.s, brakePadRow("K", "AB-13"));
            // The look-up folds the number to AB13, but the staged row keeps the dash as the list
            // wrote it. Brand 7 is the default of the UpdateDb constructor.
            EXPECT_EQ(db.rows(QStringLiteral("SELECT BrandID, PartNO, Kind, DisPrice, DisSale FROM PriceList")),
                      (Rows{{7, u8("AB-13"), u8("K"), u8("ลด 10'"), u8("x'y")}}));
            EXPECT_EQ(parts(db, u8(f.tag)), oldParts(u8(f.tag)));
        }
    }
}

TEST(FoldedUpdate, ANumberOfSeparatorsOnlyNamesNoPart)
{
    for (const Family& f : families()) {
        for (const char* kind : {"K", ""}) {
            SCOPED_TRACE(std::string(f.tag) + ", kind \"" + kind + "\"");
            UpdateDb db(u8(f.tag), true);
            seed(db, u8(f.tag));
            // This number folds to an empty text, which equals the FPartNO of part 24. Without a
            // guard the look-up would overwrite that part, under kind K as well as under a blank
            // kind.
            f.routine(db.s, brakePadRow(kind, "- / -"));
            EXPECT_EQ(parts(db, u8(f.tag)), oldParts(u8(f.tag)));
            // Such a row is dropped altogether: a number that names no part is not staged as a new
            // one either.
            EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM PriceList")).toInt(), 0);
        }
    }
}

TEST(FoldedUpdate, SearchTextsHoldTheNameAloneOrWithTheModelTrimmed)
{
    struct Case {
        const char* what;
        std::vector<const char*> models;
        const char* model;  // Model afterwards
        const char* eFind;
        const char* tFind;
    };
    // In the first case the stored Model stays "old m", yet the search texts are rebuilt from the
    // name alone and do not pick the stored model up. In the second, the first model has 28
    // characters; with the comma and blank that makes 30, so nothing of X fits.
    const std::vector<Case> cases = {
        {"no model: the name alone", {}, "old m", "Brake pad's", "เบรก"},
        // Cut at 30 characters, the model text ends in a blank: Model keeps it, the search texts do not.
        {"model cut after its comma", {"ABCDEFGHIJKLMNOPQRSTUVWXYZ12", "X"}, "ABCDEFGHIJKLMNOPQRSTUVWXYZ12, ",
         "Brake pad's  ABCDEFGHIJKLMNOPQRSTUVWXYZ12,", "เบรก  ABCDEFGHIJKLMNOPQRSTUVWXYZ12,"},
    };
    for (const char* tag : {"P.45 (Bar)", "P.64 (Bar)"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(tag) + ", " + c.what);
            UpdateDb db(u8(tag), true);
            seed(db, u8(tag));
            ListValues v = brakePadRow("K", "AB12");
            // Clears the slots brakePadRow filled; otherwise CD'2 in slot 2 would still join the
            // model text of a case that sets fewer models.
            v.models = {};
            for (size_t k = 0; k < c.models.size(); ++k)
                v.models[k] = u8(c.models[k]);
            // Takes the routine from the version table entry of the tag, so the test also covers
            // which routine that entry names.
            UpdatePartWith(db.s, findVersion(u8(tag))->update, v);
            EXPECT_EQ(db.rows(QStringLiteral("SELECT Model, EFind, TFind FROM Pta7 WHERE PartID = 21")),
                      (Rows{{u8(c.model), u8(c.eFind), u8(c.tFind)}}));
        }
    }
}

TEST(FoldedUpdate, BlankNamesKeepNameAndSearchText)
{
    UpdateDb db(QStringLiteral("P.65 (Bar)"), true);
    seed(db, QStringLiteral("P.65 (Bar)"));
    // Both names are blank here and only a model is given. Model is still written, while EFind and
    // TFind keep their stored texts: a search text is rebuilt only along with its name.
    ListValues v = listRow(u8("K"), u8("AB12"));
    v.models[0] = u8("NEW");
    UpdatePartP65(db.s, v);
    EXPECT_EQ(db.rows(QStringLiteral("SELECT EName, EFind, TName, TFind, Model FROM Pta7 WHERE PartID = 21")),
              (Rows{{u8("old e"), u8("old ef"), u8("old t"), u8("old tf"), u8("NEW")}}));
}

TEST(FoldedUpdate, PriceTextsOfP48AndP49ReachEveryRowWithoutAPrice)
{
    for (bool optAccess : {true, false}) {
        for (const char* tag : {"P.48 (Bar)", "P.49 (Bar)"}) {
            SCOPED_TRACE(std::string(optionName(optAccess)) + ", " + tag);
            UpdateDb db(u8(tag), optAccess);
            seed(db, u8(tag));
            // Neither price is given, so Price and Sale must stay at 10 and 9 while the price text
            // alone is written, to the UpRec 1 row 25 as well as to row 21.
            ListValues v = listRow(u8("K"), u8("AB12"));
            v.disPrice = u8("ถูก");
            UpdatePartWith(db.s, findVersion(u8(tag))->update, v);
            // A blank DisSale leaves the stored text.
            EXPECT_EQ(db.rows(QStringLiteral("SELECT PartID, Price, Sale, DisPrice, DisSale FROM Pta7 "
                                             "WHERE PartID IN (21, 25) ORDER BY PartID")),
                      (Rows{{21, 10, 9, u8("ถูก"), u8("old ds")}, {25, 10, 9, u8("ถูก"), u8("old ds")}}));
        }
    }
}
