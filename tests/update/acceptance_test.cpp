// The update step seen from outside: for every routine family a small shop, one
// list row through the dispatcher (or the choice of the pass over PriceListAll),
// and the state of every table the family writes, column by column.

#include "update_test_util.h"

#include "shop_layouts.h"

#include <initializer_list>
#include <map>
#include <tuple>

using namespace morvane;
using namespace morvane::test;

namespace {

using Routine = qint16 (*)(RunState&, const ListValues&);
using Changes = std::vector<std::pair<const char*, QVariant>>;

// Wraps the dispatcher in the Routine signature so a case table can hold it beside allPassDefault.
// The routine that runs then follows from the shop's version, not from the test.
qint16 byVersion(RunState& s, const ListValues& v)
{
    return UpdatePartByVersion(s, v);
}

// The choice of the pass over PriceListAll for "P.61 (Bar)": the default routine.
qint16 allPassDefault(RunState& s, const ListValues& v)
{
    // Names the routine outright and bypasses the dispatcher, so the same shop and the same
    // expected rows can be run through both ways of choosing.
    return UpdatePartWith(s, UpdateRoutine::Default, v);
}

// ---------------------------------------------------------------------------
// Brand-ID scheme: Pta7, Alt7 and the four tables that copy names and prices.

// The parts-table columns the update step may write; each layout has some of them.
const QStringList kChecked = {u8("lAtNO"),  u8("EName"),  u8("TName"),       u8("IndTName"), u8("EFind"),
                              u8("TFind"),  u8("Model"),  u8("Description"), u8("Import"),   u8("Price"),
                              u8("Sale"),   u8("Price1"), u8("Sale1"),       u8("DisPrice"), u8("DisSale")};

// The seed and the expected rows both take their old values from here, so a column the routine
// leaves alone compares equal. The four prices differ from one another (10, 9, 11, 8), which makes
// a value kept or written in the wrong price column show up. Another column gets its own name in
// the text, such as "old EName".
QVariant oldValue(const QString& column)
{
    static const std::map<QString, QVariant> prices = {
        {u8("Price"), 10}, {u8("Sale"), 9}, {u8("Price1"), 11}, {u8("Sale1"), 8}};
    const auto it = prices.find(column);
    return it != prices.end() ? it->second : QVariant(u8("old ") + column);
}

// Keeps the order of kChecked, not that of the layout. seedBrandId, storedParts and expectedParts
// all build their rows from this list, so their cells line up by position alone; a different order
// in one of them would compare the wrong columns.
QStringList checkedColumns(const QString& tag)
{
    QStringList out;
    const QStringList layout = layouts::ptaColumns(tag);
    for (const QString& c : kChecked)
        if (layout.contains(c))
            out << c;
    return out;
}

// The stored parts 11 (UpRec 0) and 12 (UpRec 1) hold K AB-100 (folded AB100); part 13 stores
// the number under kind J. Every table also holds rows of PartID 0 and of brand 8,
// which no refresh of brand 7's part 11 or 12 may reach.
void seedBrandId(UpdateDb& db, const QString& tag)
{
    const QStringList cols = checkedColumns(tag);
    // Some layouts have a column for the folded number and others do not. The column name and the
    // cell must be added under the same condition, or the rows would no longer fit the column
    // list.
    const bool folded = layouts::ptaColumns(tag).contains(u8("FPartNO"));
    QString names = QStringLiteral("PartID, UpRec, Kind, PartNO");
    if (folded)
        names += QStringLiteral(", FPartNO");
    names += QStringLiteral(", ") + cols.join(QStringLiteral(", "));
    Rows rows;
    for (const auto& [id, upRec, kind] :
         std::initializer_list<std::tuple<int, int, const char*>>{{11, 0, "K"}, {12, 1, "K"}, {13, 0, "J"}}) {
        Row r{id, upRec, u8(kind), u8("AB-100")};
        if (folded)
            r << u8("AB100");
        // Each checked column starts with a known old value, so a write to a column that the
        // family should leave alone is seen as well as a missing one.
        for (const QString& c : cols)
            r << oldValue(c);
        rows << r;
    }
    db.insert(QStringLiteral("Pta7"), names, rows);
    // AltID 0 and 13 are the control rows here: both start at 10 like the matched parts 11 and 12
    // and must still hold 10 after the run.
    db.insert(QStringLiteral("Alt7"), QStringLiteral("AltID, APrice"), {{0, 10}, {11, 10}, {12, 10}, {13, 10}});
    // The three old texts shared by both tables below. Adding rows joins their cells, so Row{11,
    // 7} + e becomes 11, 7, "old e", "old t", "old m", in the order of the column list.
    const Row e{u8("old e"), u8("old t"), u8("old m")};
    db.insert(QStringLiteral("MovementStock"), QStringLiteral("PartID, BrandID, EName, TName, Model"),
              {Row{0, 7} + e, Row{11, 7} + e, Row{11, 8} + e, Row{12, 7} + e});
    db.insert(QStringLiteral("SPG"), QStringLiteral("PartID, BrandID, EName, TName, Model, Price"),
              {Row{0, 7} + e + Row{10}, Row{11, 7} + e + Row{10}, Row{11, 8} + e + Row{10},
               Row{12, 7} + e + Row{10}});
    // Price and Sale are tables here, not the columns of the same names. They are seeded without
    // an English name, so the tests look only at the Thai name and the model text in them.
    for (const char* t : {"Price", "Sale"})
        db.insert(u8(t), QStringLiteral("PartID, BrandID, TName, Model"),
                  {{0, 7, u8("old t"), u8("old m")}, {11, 7, u8("old t"), u8("old m")},
                   {11, 8, u8("old t"), u8("old m")}, {12, 7, u8("old t"), u8("old m")}});
}

// Builds the rows that storedParts should return: the old values of each part, overlaid with the
// changes given for it. Part 13 has no change list, so it is expected to stay as seeded.
Rows expectedParts(const QString& tag, const Changes& row11, const Changes& row12)
{
    const QStringList cols = checkedColumns(tag);
    Rows out;
    for (const auto& [id, changes] :
         std::initializer_list<std::pair<int, const Changes*>>{{11, &row11}, {12, &row12}, {13, nullptr}}) {
        std::map<QString, QVariant> values;
        for (const QString& c : cols)
            values[c] = oldValue(c);
        if (changes)
            for (const auto& [c, v] : *changes) {
                // A change to a column outside the layout would land in the map but never reach
                // the row built below, and the expectation would be lost unnoticed. This check
                // turns such a mistake in a case table into a failure.
                EXPECT_TRUE(cols.contains(u8(c))) << tag.toStdString() << " has no column " << c;
                values[u8(c)] = v;
            }
        Row r{id};
        for (const QString& c : cols)
            r << values[c];
        out << r;
    }
    return out;
}

// PartID comes first and sets the order, which matches the fixed 11, 12, 13 of expectedParts.
Rows storedParts(const UpdateDb& db, const QString& tag)
{
    return db.rows(QStringLiteral("SELECT PartID, ") + checkedColumns(tag).join(QStringLiteral(", ")) +
                   QStringLiteral(" FROM Pta7 ORDER BY PartID"));
}

// The order by PartID and then BrandID gives the seeded rows as (0, 7), (11, 7), (11, 8), (12, 7),
// and the expected lists in the tests are written in that order.
Rows companion(const UpdateDb& db, const char* table, const char* columns)
{
    return db.rows(QStringLiteral("SELECT PartID, BrandID, %1 FROM %2 ORDER BY PartID, BrandID")
                       .arg(u8(columns), u8(table)));
}

// The list row: every text with an apostrophe or Thai letters.
ListValues fullListRow()
{
    // The kind and number are those of the stored parts 11 and 12 in the brand-ID shop. Part 13
    // has the same number under kind J and so must not match.
    ListValues v = listRow(u8("K"), u8("AB-100"), u8("120.5"), u8("99.25"));
    v.altKind[0] = u8("R");
    v.altNo[0] = u8("R'1");
    v.eName = u8("Pad's");
    v.tName = u8("เบรก");
    // The blank second model checks that gaps are skipped: the three entries give "M1, M'3", with
    // no empty item between the commas.
    v.models[0] = u8("M1");
    v.models[1] = u8("  ");
    v.models[2] = u8("M'3");
    v.description = u8("ด้านหน้า 'L'");
    v.import = u8("J'P");
    v.disPrice = u8("ลด 5'");
    v.disSale = u8("ขาย 'x'");
    return v;
}

// Takes the left list by value, so the shared constants stay unchanged. If both lists name the
// same column, the right one wins, because expectedParts and withChanges apply the entries in
// order.
Changes operator+(Changes a, const Changes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The models of fullListRow joined into one text. It is shared by the parts table, its copies and
// the search texts.
const QVariant kModel = u8("M1, M'3");

// What the full list row writes, by the statements of each family.
const Changes kNamesWithSortKey = {{"lAtNO", u8("R'1")},
                                   {"EName", u8("Pad's")},
                                   {"TName", u8("เบรก")},
                                   {"IndTName", u8("บเรก")},
                                   {"Model", kModel},
                                   {"Description", u8("ด้านหน้า 'L'")},
                                   {"Import", u8("J'P")}};
// The search texts are the name, two spaces and the model text, so "Pad's" with "M1, M'3" gives
// "Pad's  M1, M'3". The apostrophes stay in. IndTName is absent because these families do not
// write it.
const Changes kNamesWithSearchTexts = {{"lAtNO", u8("R'1")},
                                       {"EName", u8("Pad's")},
                                       {"EFind", u8("Pad's  M1, M'3")},
                                       {"TName", u8("เบรก")},
                                       {"TFind", u8("เบรก  M1, M'3")},
                                       {"Model", kModel},
                                       {"Description", u8("ด้านหน้า 'L'")},
                                       {"Import", u8("J'P")}};
const Changes kPrices = {{"Price", 120.5}, {"Sale", 99.25}};
// The same two list prices as kPrices, for the layout whose routine writes them to Price1 and
// Sale1.
const Changes kPrices1 = {{"Price1", 120.5}, {"Sale1", 99.25}};
const Changes kTexts = {{"DisPrice", u8("ลด 5'")}, {"DisSale", u8("ขาย 'x'")}};

}  // namespace

// Both matched parts take the prices, but only part 11, with UpRec 0, takes the replacement
// number, the names and the other texts. The same split must show in the tables that copy from the
// parts table.
TEST(UpdateAcceptance, EveryBrandIdFamilyRefreshesThePartsTableAndAllItsCopies)
{
    // One shop version, the way its routine is chosen, and the parts-table columns that should
    // change for each of the two matched parts.
    struct Case {
        const char* what;
        const char* tag;
        Routine routine;
        Changes upRec0;  // part 11
        Changes upRec1;  // part 12
    };
    const std::vector<Case> cases = {
        {"V.31: default, no price texts", "V.31", byVersion, kNamesWithSortKey + kPrices, kPrices},
        {"P.46 (Bar): default, price texts", "P.46 (Bar)", byVersion, kNamesWithSortKey + kPrices + kTexts,
         kPrices + kTexts},
        // Its layout keeps EFind and TFind, which the default routine never writes.
        {"P.52: default with search-text columns", "P.52", byVersion, kNamesWithSortKey + kPrices, kPrices},
        {"P.45 (Bar): search texts, Price1 and Sale1", "P.45 (Bar)", byVersion, kNamesWithSearchTexts + kPrices1,
         kPrices1},
        {"P.64 (Bar)", "P.64 (Bar)", byVersion, kNamesWithSearchTexts + kPrices, kPrices},
        {"P.65 (Bar)", "P.65 (Bar)", byVersion, kNamesWithSearchTexts + kPrices, kPrices},
        {"P.48 (Bar)", "P.48 (Bar)", byVersion, kNamesWithSortKey + kPrices + kTexts, kPrices + kTexts},
        {"P.49 (Bar)", "P.49 (Bar)", byVersion, kNamesWithSortKey + kPrices + kTexts, kPrices + kTexts},
        {"P.61 (Bar)", "P.61 (Bar)", byVersion, kNamesWithSortKey + kPrices + kTexts, kPrices + kTexts},
        {"P.61 (Bar) by the choice of the pass over PriceListAll", "P.61 (Bar)", allPassDefault,
         kNamesWithSortKey + kPrices + kTexts, kPrices + kTexts},
    };
    const Row oldCopy{u8("old e"), u8("old t"), u8("old m")};
    // The whole table runs under both settings of the access option, and the expected rows do not
    // depend on it.
    for (bool optAccess : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(optionName(optAccess)) + ", " + c.what);
            const QString tag = u8(c.tag);
            // A new shop for each case, so values written by one routine cannot make the next case
            // pass or fail.
            UpdateDb db(tag, optAccess);
            seedBrandId(db, tag);
            EXPECT_EQ(c.routine(db.s, fullListRow()), 0);
            // The comparison covers each checked column of the layout. For P.52 that includes
            // EFind and TFind, which must still hold "old EFind" and "old TFind".
            EXPECT_EQ(storedParts(db, tag), expectedParts(tag, c.upRec0, c.upRec1));
            // The number table takes the price of both matched parts whatever their UpRec: 11 and
            // 12 go from 10 to 120.5.
            EXPECT_EQ(db.rows(QStringLiteral("SELECT AltID, APrice FROM Alt7 ORDER BY AltID")),
                      (Rows{{0, 10}, {11, 120.5}, {12, 120.5}, {13, 10}}));
            // The English name goes to MovementStock and SPG, the Thai name and the model
            // text to all four; SPG takes the price of every matching row, never the sale.
            EXPECT_EQ(companion(db, "MovementStock", "EName, TName, Model"),
                      (Rows{Row{0, 7} + oldCopy, {11, 7, u8("Pad's"), u8("เบรก"), kModel}, Row{11, 8} + oldCopy,
                            Row{12, 7} + oldCopy}));
            // Part 12 shows the two rules side by side: its price goes to 120.5 while its names
            // and model text stay old. Part 11 of brand 8 keeps everything, so PartID alone must
            // not select a row.
            EXPECT_EQ(companion(db, "SPG", "EName, TName, Model, Price"),
                      (Rows{Row{0, 7} + oldCopy + Row{10}, {11, 7, u8("Pad's"), u8("เบรก"), kModel, 120.5},
                            Row{11, 8} + oldCopy + Row{10}, Row{12, 7} + oldCopy + Row{120.5}}));
            for (const char* t : {"Price", "Sale"})
                EXPECT_EQ(companion(db, t, "TName, Model"),
                          (Rows{{0, 7, u8("old t"), u8("old m")}, {11, 7, u8("เบรก"), kModel},
                                {11, 8, u8("old t"), u8("old m")}, {12, 7, u8("old t"), u8("old m")}}))
                    << t;
            // The list row found stored parts, so nothing may be put into PriceList.
            EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM PriceList")).toInt(), 0);
            EXPECT_TRUE(db.ui.messages.isEmpty());
        }
    }
}

// An empty value in the list row must leave the stored value standing rather than blank it, column
// by column. With names switched off, prices must still be written.
TEST(UpdateAcceptance, BlankValuesZeroPricesAndNamesOffInEveryBrandIdFamily)
{
    // How each family names what the list row below writes.
    struct Family {
        // The fields hold what differs between families: the search or sort column beside the Thai
        // name, the names of the price columns, and whether the price texts are stored.
        const char* tag;
        Changes thaiName;  // the Thai name of a row without models, with what stands beside it
        const char* price;
        const char* sale;
        bool texts;  // DisPrice and DisSale are written
    };
    // The sort key has the leading vowel moved behind the first consonant, so เบรก becomes บเรก.
    const Changes sortKey = {{"TName", u8("เบรก")}, {"IndTName", u8("บเรก")}};
    // Without a model text the search text is the bare name, with no trailing spaces.
    const Changes searchText = {{"TName", u8("เบรก")}, {"TFind", u8("เบรก")}};
    const std::vector<Family> families = {
        {"V.31", sortKey, "Price", "Sale", false},          {"D.47 (Bar)", sortKey, "Price", "Sale", true},
        {"P.45 (Bar)", searchText, "Price1", "Sale1", false}, {"P.64 (Bar)", searchText, "Price", "Sale", false},
        {"P.65 (Bar)", searchText, "Price", "Sale", false},  {"P.48 (Bar)", sortKey, "Price", "Sale", true},
        {"P.49 (Bar)", sortKey, "Price", "Sale", true},      {"P.61 (Bar)", sortKey, "Price", "Sale", true},
    };
    const Row oldCopy{u8("old e"), u8("old t"), u8("old m")};
    for (bool optAccess : {true, false}) {
        for (const Family& f : families) {
            const QString tag = u8(f.tag);
            const std::string where = std::string(optionName(optAccess)) + ", " + f.tag;
            {
                SCOPED_TRACE(where + ": blank English name, models, description, price text; no price");
                UpdateDb db(tag, optAccess);
                seedBrandId(db, tag);
                ListValues v = fullListRow();
                // A number of spaces only counts as blank, even with its kind still set, so lAtNO
                // is expected to keep its old value.
                v.altNo[0] = u8(" ");
                v.eName = {};
                v.models = {};
                // One entry of spaces in an otherwise empty model list must still count as no
                // models, so Model and its copies keep the old text.
                v.models[4] = u8("   ");
                v.description = u8(" ");
                v.price = {};
                v.disPrice = {};
                byVersion(db.s, v);
                // With no price, part 12 changes only in its sale column, plus DisSale where the
                // family keeps price texts. Price and DisPrice keep what was stored.
                Changes upRec1 = {{f.sale, 99.25}};
                if (f.texts)
                    upRec1.push_back({"DisSale", u8("ขาย 'x'")});
                // Part 11 takes the same sale values and also the two texts that are still filled
                // in the row, the Thai name and the import.
                EXPECT_EQ(storedParts(db, tag),
                          expectedParts(tag, f.thaiName + Changes{{"Import", u8("J'P")}} + upRec1, upRec1));
                // The sale value has no place in this table, so a row without a price leaves all
                // four entries at 10.
                EXPECT_EQ(db.rows(QStringLiteral("SELECT AltID, APrice FROM Alt7 ORDER BY AltID")),
                          (Rows{{0, 10}, {11, 10}, {12, 10}, {13, 10}}));
                EXPECT_EQ(companion(db, "MovementStock", "EName, TName, Model"),
                          (Rows{Row{0, 7} + oldCopy, {11, 7, u8("old e"), u8("เบรก"), u8("old m")},
                                Row{11, 8} + oldCopy, Row{12, 7} + oldCopy}));
                // In part 11's row the Thai name changes while the English name, the model text
                // and the price beside it stay old, so each column is decided by its own list
                // value.
                EXPECT_EQ(companion(db, "SPG", "EName, TName, Model, Price"),
                          (Rows{Row{0, 7} + oldCopy + Row{10}, {11, 7, u8("old e"), u8("เบรก"), u8("old m"), 10},
                                Row{11, 8} + oldCopy + Row{10}, Row{12, 7} + oldCopy + Row{10}}));
                for (const char* t : {"Price", "Sale"})
                    EXPECT_EQ(companion(db, t, "TName, Model"),
                              (Rows{{0, 7, u8("old t"), u8("old m")}, {11, 7, u8("เบรก"), u8("old m")},
                                    {11, 8, u8("old t"), u8("old m")}, {12, 7, u8("old t"), u8("old m")}}))
                        << t;
            }
            {
                SCOPED_TRACE(where + ": names off, a negative price and no sale");
                // A second new shop, because the first run has already changed the stored names
                // and sales.
                UpdateDb db(tag, optAccess);
                seedBrandId(db, tag);
                // Set after seeding and before the routine runs, since the routine reads the
                // switch from the run state.
                db.s.intUpdateNames = 0;
                ListValues v = fullListRow();
                // A price below zero is still a price: unlike the empty one above, -5 must be
                // written to the parts table, the number table and SPG.
                v.price = *db::Currency::parse(u8("-5"));
                v.sale = {};
                v.disSale = {};
                byVersion(db.s, v);
                Changes prices = {{f.price, -5}};
                if (f.texts)
                    prices.push_back({"DisPrice", u8("ลด 5'")});
                // UpRec 0 still takes the replacement number.
                EXPECT_EQ(storedParts(db, tag), expectedParts(tag, Changes{{"lAtNO", u8("R'1")}} + prices, prices));
                EXPECT_EQ(db.rows(QStringLiteral("SELECT AltID, APrice FROM Alt7 ORDER BY AltID")),
                          (Rows{{0, 10}, {11, -5}, {12, -5}, {13, 10}}));
                EXPECT_EQ(companion(db, "MovementStock", "EName, TName, Model"),
                          (Rows{Row{0, 7} + oldCopy, Row{11, 7} + oldCopy, Row{11, 8} + oldCopy,
                                Row{12, 7} + oldCopy}));
                // The price reaches SPG for both matched parts even though the name switch stops
                // its three texts from changing.
                EXPECT_EQ(companion(db, "SPG", "EName, TName, Model, Price"),
                          (Rows{Row{0, 7} + oldCopy + Row{10}, Row{11, 7} + oldCopy + Row{-5},
                                Row{11, 8} + oldCopy + Row{10}, Row{12, 7} + oldCopy + Row{-5}}));
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Brand-code scheme: the own brand 7 and the partner brand 12.

namespace {

// The two codes are the ends of the table names, such as Pta_07 and Pta_Alt_07. Their width
// differs between the versions, so they are kept as text and not built from the brand numbers.
struct CodeScheme {
    const char* tag;
    Routine routine;
    const char* own;
    const char* partner;
};

// The order matters: the tests below pick P.66 by index 0 and P.68 by index 1.
const std::vector<CodeScheme> kCodeSchemes = {
    {"P.66 (Bar)", UpdatePartP66, "07", "12"},
    {"P.68 (Bar)", UpdatePartP68, "007", "012"},
};

// One text serves the inserts, the selects and withChanges, which splits it at a comma and one
// space. Keep that separator exact, and change oldCodeRow together with it, since cells are
// matched to columns by position.
const QString kCodeColumns = QStringLiteral(
    "PartID, UpRec, PartNO, ENameID, ChrEName, EName, TNameID, ChrTName, TName, Model, Description, Import, Price, "
    "DisPrice, Sale, DisSale");

// The name IDs 1 and 2 differ from the 500 and 600 of the known names, so a routine that fails to
// replace them is noticed.
Row oldCodeRow(qint32 id, int upRec)
{
    return {id, upRec, u8("AB-12"), 1, u8("o"), u8("old e"), 2, u8("o"), u8("old t"), u8("old m"), u8("old d"),
            u8("old i"), 10, u8("old dp"), 9, u8("old ds")};
}

// Own parts 41 (UpRec 0) and 43 (UpRec 3) store K AB-12; their group partners are
// part 51 of brand 12 and part 50, recorded with BrandID 0. Brand 12's table holds
// the two parts with the UpRec the other way round. The stored part 60 carries the name IDs
// of "Pad's" and "เบรก".
void seedBrandCode(UpdateDb& db, const CodeScheme& sc)
{
    const QString own = u8("Pta_") + u8(sc.own);
    const QString partner = u8("Pta_") + u8(sc.partner);
    const QString cols = kCodeColumns + QStringLiteral(", BrandID, FPartNO, FEName, FTName");
    // Adds the four cells that only the own brand's table is seeded with. The find key is the
    // folded number followed by the kind, so K AB-12 gives AB12K. Parts 50, 51 and 60 also show
    // AB-12 as their number but have other keys.
    auto withKeys = [](Row r, qint32 brand, const char* key, const char* fe, const char* ft) {
        return r << brand << u8(key) << u8(fe) << u8(ft);
    };
    db.insert(own, cols,
              {withKeys(oldCodeRow(41, 0), 7, "AB12K", "olde", "oldt"),
               withKeys(oldCodeRow(43, 3), 7, "AB12K", "olde", "oldt"),
               withKeys(oldCodeRow(50, 0), 0, "P50", "", ""), withKeys(oldCodeRow(51, 0), 12, "P51", "", ""),
               withKeys(oldCodeRow(60, 0), 7, "X60", "Pads", "เบรก")});
    // oldCodeRow gave part 60 the IDs 1 and 2. The new ones are what the full row should pick up
    // by name, through the folded texts "Pads" and "เบรก" stored with this part.
    db.exec(QStringLiteral("UPDATE %1 SET ENameID = 500, TNameID = 600 WHERE PartID = 60").arg(own));
    db.insert(u8("Pta_AltG_") + u8(sc.own), QStringLiteral("PartID, AltID"), {{41, 51}, {41, 50}, {43, 51}});
    // Brand 12's rows share the PartIDs of the own rows. Their UpRec values, 5 and 0, are swapped
    // in effect, which shows whose UpRec decides about the names.
    db.insert(partner, kCodeColumns, {oldCodeRow(41, 5), oldCodeRow(43, 0)});
    for (const char* code : {sc.own, sc.partner})
        db.insert(u8("Pta_Alt_") + u8(code), QStringLiteral("AltID, AltNO, APrice, ASale"),
                  {{41, u8("AB-12"), 10, 9}, {43, u8("AB-12"), 10, 9}});
    db.insert(QStringLiteral("Pta_Doc"), QStringLiteral("PartID, PartNO, EName, TName, Model"),
              {{41, u8("AB-12"), u8("old e"), u8("old t"), u8("old m")},
               {43, u8("AB-12"), u8("old e"), u8("old t"), u8("old m")}});
    // Part 43 has one row for each way to be kept or removed: discount 0 with price 100 goes,
    // while price -1 or discount 2 keeps the row.
    db.insert(QStringLiteral("DetailSaleRem"), QStringLiteral("PartID, Discount, Price"),
              {{41, 0, 100}, {43, 0, 100}, {43, 0, -1}, {43, 2, 100}});
    // The counters stand well above the IDs in use, so an ID newly drawn for a name would show
    // both in the part and here.
    db.insert(QStringLiteral("LastID"), QStringLiteral("NameID, LastID"), {{u8("ENameID"), 900}, {u8("TNameID"), 950}});
}

// Reads only the two refreshed parts, so the own table, which also holds 50, 51 and 60, can be
// compared in the same way as the partner's.
Rows codeParts(const UpdateDb& db, const char* code)
{
    return db.rows(QStringLiteral("SELECT ") + kCodeColumns + QStringLiteral(" FROM Pta_") + u8(code) +
                   QStringLiteral(" WHERE PartID IN (41, 43) ORDER BY PartID"));
}

// The full list row for the stored K AB-12.
ListValues codeListRow()
{
    ListValues v = fullListRow();
    v.partNo = u8("AB-12");
    return v;
}

// Works on a copy of the row and finds each cell by the place of its column name in kCodeColumns.
Row withChanges(Row r, const Changes& changes)
{
    const QStringList cols = kCodeColumns.split(QStringLiteral(", "));
    for (const auto& [c, v] : changes) {
        const int at = cols.indexOf(u8(c));
        EXPECT_GE(at, 0) << c;
        // EXPECT_GE reports a failure but lets the function go on, so an unknown column must not
        // be used as index -1.
        if (at >= 0)
            r[at] = v;
    }
    return r;
}

}  // namespace

// Names follow the UpRec of the own brand's row, while prices go to each row of the matched parts
// in both brands' tables. Each case also checks the number tables, Pta_Doc, the remaining sales
// and the model links.
TEST(UpdateAcceptance, BrandCodeRoutinesWriteEveryBrandTableByTheOwnRowsUpRec)
{
    struct Case {
        const char* what;
        qint16 updateNames;
        ListValues row;
        Changes names;  // the own row with UpRec 0, in every brand table
        Changes prices;  // every row of the part, in every brand table
        Rows alt;        // AltID, APrice, ASale of both brands' number tables
        Rows doc;        // Pta_Doc: PartID, EName, TName, Model
        Rows sales;      // DetailSaleRem left
        Rows links;      // Pta_BrandCar: PartID, ModelID, Model
    };
    // Spaces and empty values are mixed on purpose; both must leave the stored value as it is.
    ListValues blanks = codeListRow();
    blanks.eName = u8(" ");
    blanks.models = {};
    blanks.description = {};
    blanks.price = {};
    blanks.disPrice = {};
    // The IDs come from part 60, which already carries both names. The letter for เบรก is its
    // first consonant บ, not the vowel written before it.
    const Changes fullNames = {{"ENameID", 500}, {"ChrEName", u8("P")},  {"EName", u8("Pad's")},
                               {"TNameID", 600}, {"ChrTName", u8("บ")}, {"TName", u8("เบรก")},
                               {"Model", kModel}, {"Description", u8("ด้านหน้า 'L'")}, {"Import", u8("J'P")}};
    const Changes fullPrices = {
        {"Price", 120.5}, {"DisPrice", u8("ลด 5'")}, {"Sale", 99.25}, {"DisSale", u8("ขาย 'x'")}};
    const Rows bothPriced = {{41, 120.5, 99.25}, {43, 120.5, 99.25}};
    const Rows oldDoc = {{41, u8("old e"), u8("old t"), u8("old m")}, {43, u8("old e"), u8("old t"), u8("old m")}};
    // The same two rows are left in all three cases, including the one without a price, so
    // removing the others does not depend on a new price.
    const Rows undiscountedGone = {{43, 0, -1}, {43, 2, 100}};
    // The models are numbered 1 and 2 in list order, and the blank entry between them takes no
    // number. Part 43 gets its links too, although its UpRec keeps the names away from it.
    const Rows modelLinks = {{41, 1, u8("M1")}, {41, 2, u8("M'3")}, {43, 1, u8("M1")}, {43, 2, u8("M'3")}};
    const std::vector<Case> cases = {
        {"full row", 1, codeListRow(), fullNames, fullPrices, bothPriced,
         {{41, u8("Pad's"), u8("เบรก"), kModel}, {43, u8("old e"), u8("old t"), u8("old m")}}, undiscountedGone,
         modelLinks},
        {"names off: prices, price texts, sales and model links only", 0, codeListRow(), {}, fullPrices, bothPriced,
         oldDoc, undiscountedGone, modelLinks},
        // No model at all: the no-model link of each row.
        {"blank English name, models and description; no price", 1, blanks,
         {{"TNameID", 600}, {"ChrTName", u8("บ")}, {"TName", u8("เบรก")}, {"Import", u8("J'P")}},
         {{"Sale", 99.25}, {"DisSale", u8("ขาย 'x'")}}, {{41, 10, 99.25}, {43, 10, 99.25}},
         {{41, u8("old e"), u8("เบรก"), u8("old m")}, {43, u8("old e"), u8("old t"), u8("old m")}},
         undiscountedGone, {{41, 0, u8("")}, {43, 0, u8("")}}},
    };
    for (bool optAccess : {true, false}) {
        for (const CodeScheme& sc : kCodeSchemes) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(optionName(optAccess)) + ", " + sc.tag + ", " + c.what);
                // Brand 7 is the shop's own and 12 is the partner brand whose tables must be there
                // before seedBrandCode fills them.
                UpdateDb db(u8(sc.tag), optAccess, 7, {12});
                seedBrandCode(db, sc);
                db.s.intUpdateNames = c.updateNames;
                EXPECT_EQ(byVersion(db.s, c.row), 0);
                // Own part 41 (UpRec 0) gives names to brand 12's row, whatever UpRec that
                // row stores; own part 43 (UpRec 3) gives none, though brand 12's row has 0.
                const Row own41 = withChanges(withChanges(oldCodeRow(41, 0), c.names), c.prices);
                const Row own43 = withChanges(oldCodeRow(43, 3), c.prices);
                EXPECT_EQ(codeParts(db, sc.own), (Rows{own41, own43}));
                // withChanges leaves UpRec alone, so this also expects brand 12's rows to keep
                // their own 5 and 0.
                EXPECT_EQ(codeParts(db, sc.partner),
                          (Rows{withChanges(withChanges(oldCodeRow(41, 5), c.names), c.prices),
                                withChanges(oldCodeRow(43, 0), c.prices)}));
                for (const char* code : {sc.own, sc.partner})
                    EXPECT_EQ(db.rows(QStringLiteral("SELECT AltID, APrice, ASale FROM Pta_Alt_") + u8(code) +
                                      QStringLiteral(" ORDER BY AltID")),
                              c.alt)
                        << code;
                // Pta_Doc has no price among the seeded columns. Only part 41 can change here, and
                // with names off neither row does.
                EXPECT_EQ(db.rows(QStringLiteral("SELECT PartID, EName, TName, Model FROM Pta_Doc ORDER BY PartID")),
                          c.doc);
                EXPECT_EQ(db.rows(QStringLiteral("SELECT PartID, Discount, Price FROM DetailSaleRem "
                                                 "ORDER BY PartID, Discount, Price")),
                          c.sales);
                EXPECT_EQ(db.rows(QStringLiteral("SELECT PartID, ModelID, Model FROM Pta_BrandCar "
                                                 "ORDER BY PartID, ModelID")),
                          c.links);
                // The partners' rows, and the part recorded with BrandID 0, are not refreshed.
                EXPECT_EQ(db.rows(QStringLiteral("SELECT Price FROM Pta_%1 WHERE PartID IN (50, 51)").arg(u8(sc.own))),
                          (Rows{{10}, {10}}));
                // Both names were already known, so no new ID may be drawn and the counters stay
                // at 900 and 950. The pattern leaves out counters of other kinds.
                EXPECT_EQ(db.rows(QStringLiteral("SELECT NameID, LastID FROM LastID WHERE NameID LIKE '%NameID' "
                                                 "ORDER BY NameID")),
                          (Rows{{u8("ENameID"), 900}, {u8("TNameID"), 950}}));
                EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM PriceList")).toInt(), 0);
            }
        }
    }
}

// Two conditions must hold together: the P.68 routine and the brand name in exactly these
// capitals. Each of the other cases breaks one of them and must leave the stored number as it was.
TEST(UpdateAcceptance, TheListNumberIsWrittenBackOnlyByP68InASuzukiBuild)
{
    struct Case {
        const char* brand;
        const CodeScheme* scheme;
        bool writes;
    };
    const std::vector<Case> cases = {
        {"SUZUKI", &kCodeSchemes[1], true},
        {"Suzuki", &kCodeSchemes[1], false},
        {"VADUDA", &kCodeSchemes[1], false},
        {"SUZUKI", &kCodeSchemes[0], false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scheme->tag) + ", brand " + c.brand);
        UpdateDb db(u8(c.scheme->tag), true, 7, {12});
        seedBrandCode(db, *c.scheme);
        db.s.strBrandName = u8(c.brand);
        ListValues v = fullListRow();
        v.partNo = u8("AB 12");  // the same find key as the stored AB-12
        // Calls the scheme's routine directly rather than through the dispatcher, so the case
        // itself decides which one runs.
        c.scheme->routine(db.s, v);
        const QVariant number = c.writes ? u8("AB 12") : u8("AB-12");
        // Every row of the part in every brand table, whatever its UpRec.
        const Rows expected = {{41, number}, {43, number}};
        for (const char* code : {c.scheme->own, c.scheme->partner}) {
            EXPECT_EQ(db.rows(QStringLiteral("SELECT PartID, PartNO FROM Pta_%1 WHERE PartID IN (41, 43) "
                                             "ORDER BY PartID")
                                  .arg(u8(code))),
                      expected)
                << code;
            EXPECT_EQ(db.rows(QStringLiteral("SELECT AltID, AltNO FROM Pta_Alt_%1 ORDER BY AltID").arg(u8(code))),
                      expected)
                << code;
        }
        EXPECT_EQ(db.rows(QStringLiteral("SELECT PartID, PartNO FROM Pta_Doc ORDER BY PartID")), expected);
    }
}

// Each case damages a single value in a shop that is otherwise complete, so the error can be
// traced to that value or to the brand it names.
TEST(UpdateAcceptance, NullsWhereTheRoutinesReadAndMissingBrandTablesEndInAnError)
{
    struct Case {
        const char* what;
        const char* tag;
        const char* change;  // on the seeded shop; %1 is the own brand code
    };
    const std::vector<Case> cases = {
        {"a stored UpRec that is Null", "V.31", "UPDATE Pta7 SET UpRec = NULL WHERE PartID = 12"},
        {"a stored UpRec that is Null", "P.45 (Bar)", "UPDATE Pta7 SET UpRec = NULL WHERE PartID = 11"},
        {"a stored UpRec that is Null", "P.66 (Bar)", "UPDATE Pta_%1 SET UpRec = NULL WHERE PartID = 43"},
        {"a partner's BrandID that is Null", "P.68 (Bar)", "UPDATE Pta_%1 SET BrandID = NULL WHERE PartID = 51"},
        {"the name ID of a known name that is Null", "P.66 (Bar)",
         "UPDATE Pta_%1 SET ENameID = NULL WHERE PartID = 60"},
        // Brand 15 has a code but no tables in this shop.
        {"a partner brand without tables", "P.68 (Bar)", "UPDATE Pta_%1 SET BrandID = 15 WHERE PartID = 51"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + ": " + c.what);
        const QString tag = u8(c.tag);
        // Only the brand-code layouts are given a partner brand; the others keep everything in
        // tables of the own brand.
        UpdateDb db(tag, true, 7, layouts::isBrandCodeTag(tag) ? QList<qint32>{12} : QList<qint32>{});
        ListValues v = fullListRow();
        // Stays empty for the brand-ID layouts, and the choice below relies on that: their
        // statements name Pta7 directly and have no place for a code.
        QString own;
        if (layouts::isBrandCodeTag(tag)) {
            const CodeScheme& sc = kCodeSchemes[tag == u8("P.66 (Bar)") ? 0 : 1];
            seedBrandCode(db, sc);
            own = u8(sc.own);
            // The brand-code shop stores AB-12, not AB-100. With the first list row no part would
            // match, and the damaged values might never be read.
            v = codeListRow();
        } else {
            seedBrandId(db, tag);
        }
        db.exec(own.isEmpty() ? u8(c.change) : u8(c.change).arg(own));
        // The damage is done after seeding and before this call, so the error has to come from the
        // update step itself.
        EXPECT_THROW(UpdatePartByVersion(db.s, v), Error);
        // A failed update must not leave the list row in PriceList. What the routine may have
        // written to other tables before the error is not checked here.
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM PriceList")).toInt(), 0);
    }
}
