// The default routine: look-up by kind and number, refresh of every stored row and
// of the tables that copy its names and prices, price read-back, and staging.

#include "update_test_util.h"

using namespace morvane;
using namespace morvane::test;

namespace {

// Columns that every layout of the default routine has; the layouts of the tags
// that keep price texts add DisPrice and DisSale.
const QString kPartColumns = QStringLiteral(
    "PartID, Kind, PartNO, UpRec, lAtNO, EName, TName, IndTName, Model, Description, Import, Price, Sale");

// The values follow kPartColumns by position. The price of 10, the sale price of 9 and the "old"
// texts differ from those of the list rows, so a column that was not written shows.
Row storedPart(qint32 id, const char* kind, const char* number, int upRec)
{
    return {id, u8(kind), u8(number), upRec, u8("old alt"), u8("old e"), u8("old t"), u8("old it"), u8("old m"),
            u8("old d"), u8("old i"), 10, 9};
}

// Asks SQLite for the columns of Pta7 instead of keeping a list of tags here. Layouts without
// DisPrice reject any statement that names it, so seeding and checks ask this first.
bool keepsPriceTexts(const UpdateDb& db)
{
    return !db.rows(QStringLiteral("SELECT 1 FROM pragma_table_info('Pta7') WHERE name = 'DisPrice'")).isEmpty();
}

// Brand 7: two rows of K AB-100 (UpRec 0 and 1), the number without its dash as a
// part of its own, the number under another kind, and a part with an empty number.
void seed(UpdateDb& db)
{
    // Each row tests one part of the match: 11 and 12 differ in UpRec alone, 13 in the dash, 14 in
    // the kind, and 15 would be hit by a look-up with a blank number.
    db.insert(QStringLiteral("Pta7"), kPartColumns,
              {storedPart(11, "K", "AB-100", 0), storedPart(12, "K", "AB-100", 1), storedPart(13, "K", "AB100", 0),
               storedPart(14, "J", "AB-100", 0), storedPart(15, "K", "", 0)});
    if (keepsPriceTexts(db))
        db.exec(QStringLiteral("UPDATE Pta7 SET DisPrice = 'old dp', DisSale = 'old ds'"));
    // Every part has its price of 10 here as well, so a refresh that reaches too many rows shows
    // in this table too.
    db.insert(QStringLiteral("Alt7"), QStringLiteral("AltID, APrice"), {{11, 10}, {12, 10}, {13, 10}, {14, 10}, {15, 10}});
    // Part ID 11 occurs under brands 7 and 8. An update that filters by PartID without BrandID
    // would change both.
    const Rows copies = {{11, 7, u8("old e"), u8("old t"), u8("old m")},
                         {12, 7, u8("old e"), u8("old t"), u8("old m")},
                         {11, 8, u8("old e"), u8("old t"), u8("old m")}};
    db.insert(QStringLiteral("MovementStock"), QStringLiteral("PartID, BrandID, EName, TName, Model"), copies);
    db.insert(QStringLiteral("SPG"), QStringLiteral("PartID, BrandID, EName, TName, Model, Price"),
              {{11, 7, u8("old e"), u8("old t"), u8("old m"), 10}, {11, 8, u8("old e"), u8("old t"), u8("old m"), 10}});
    db.insert(QStringLiteral("Price"), QStringLiteral("PartID, BrandID, TName, Model"),
              {{11, 7, u8("old t"), u8("old m")}, {11, 8, u8("old t"), u8("old m")}});
    db.insert(QStringLiteral("Sale"), QStringLiteral("PartID, BrandID, TName, Model"),
              {{11, 7, u8("old t"), u8("old m")}});
}

// A full list row for K AB-100, with an apostrophe or Thai text in every text.
ListValues fullRow(const char* kind = "K", const char* number = "AB-100")
{
    ListValues v = brakePadRow(kind, number);
    // The kind of the first replacement number shows only in a staged row. A refresh writes the
    // bare number N'1 to lAtNO.
    v.altKind[0] = u8("N");
    return v;
}

// The order of the columns is the one that untouched(), pricedOnly() and fullyRefreshed() build
// their rows in. Kind, PartNO and UpRec are left out, as these tests tell the rows apart by
// PartID.
Rows parts(const UpdateDb& db)
{
    return db.rows(QStringLiteral("SELECT PartID, lAtNO, EName, TName, IndTName, Model, Description, Import, Price, "
                                  "Sale FROM Pta7 ORDER BY PartID"));
}

Rows priceTexts(const UpdateDb& db)
{
    return db.rows(QStringLiteral("SELECT PartID, DisPrice, DisSale FROM Pta7 ORDER BY PartID"));
}

const Rows kOldPriceTexts = {{11, u8("old dp"), u8("old ds")}, {12, u8("old dp"), u8("old ds")},
                             {13, u8("old dp"), u8("old ds")}, {14, u8("old dp"), u8("old ds")},
                             {15, u8("old dp"), u8("old ds")}};

Row untouched(qint32 id)
{
    return {id, u8("old alt"), u8("old e"), u8("old t"), u8("old it"), u8("old m"), u8("old d"), u8("old i"), 10, 9};
}

// The row expected for a stored part whose UpRec is not 0: 120.5 and 99.25 are written, and the
// replacement number and all texts stay.
Row pricedOnly(qint32 id)
{
    return {id, u8("old alt"), u8("old e"), u8("old t"), u8("old it"), u8("old m"), u8("old d"), u8("old i"), 120.5,
            99.25};
}

// The row expected for UpRec 0 with names on. IndTName is the Thai name with its leading vowel
// moved behind the first consonant, so "เบรก" becomes "บเรก". The models are joined to one text,
// without the empty slot between them.
Row fullyRefreshed(qint32 id)
{
    return {id, u8("N'1"), u8("Brake pad's"), u8("เบรก"), u8("บเรก"), u8("AB1, CD'2"), u8("หน้า 'F'"), u8("J'P"),
            120.5, 99.25};
}

}  // namespace

TEST(DefaultUpdate, RefreshesEveryStoredRowOfTheKindAndNumber)
{
    struct Case {
        const char* what;
        const char* tag;
        qint16 updateNames;
        Row row11;  // UpRec 0
    };
    // With intUpdateNames at 0 the row is a mix: N'1 and both prices are new, while names, model,
    // description and import stay old.
    const Row namesOff = {11, u8("N'1"), u8("old e"), u8("old t"), u8("old it"), u8("old m"), u8("old d"),
                          u8("old i"), 120.5, 99.25};
    // The layout of V.31 has no price texts: writing one would fail.
    const std::vector<Case> cases = {
        {"V.31", "V.31", 1, fullyRefreshed(11)},
        {"P.46 (Bar), a tag that keeps price texts", "P.46 (Bar)", 1, fullyRefreshed(11)},
        {"P.47001 (Bar)", "P.47001 (Bar)", 1, fullyRefreshed(11)},
        {"D.47 (Bar) with blanks around the tag", " D.47 (Bar) ", 1, fullyRefreshed(11)},
        {"names off: UpRec 0 still takes the replacement number", "V.31", 0, namesOff},
    };
    // Both rows of K AB-100 take the price texts, whatever their UpRec.
    const Rows newPriceTexts = {{11, u8("ลด 10'"), u8("x'y")}, {12, u8("ลด 10'"), u8("x'y")},
                                {13, u8("old dp"), u8("old ds")}, {14, u8("old dp"), u8("old ds")},
                                {15, u8("old dp"), u8("old ds")}};
    for (bool optAccess : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(optionName(optAccess)) + ", " + c.what);
            // The tables are laid out for the trimmed tag, and the tag with its blanks is put into
            // the run state afterwards. The routine thus has to cope with the blanks itself when
            // it decides whether to write price texts.
            UpdateDb db(u8(c.tag).trimmed(), optAccess);
            db.s.strVer = u8(c.tag);
            seed(db);
            db.s.intUpdateNames = c.updateNames;
            // The result is 0, and both shared recordsets are closed again on return, so that a
            // following call can open them.
            EXPECT_EQ(UpdatePart(db.s, fullRow()), 0);
            EXPECT_FALSE(db.s.rsFind.isOpen());
            EXPECT_FALSE(db.s.rsCheck.isOpen());
            // Parts 11 and 12 are both found by K and AB-100. Part 13 with the number AB100 stays
            // as it was, because this look-up compares the number as written and not a cleaned
            // form.
            EXPECT_EQ(parts(db), (Rows{c.row11, pricedOnly(12), untouched(13), untouched(14), untouched(15)}));
            if (keepsPriceTexts(db)) {
                EXPECT_EQ(priceTexts(db), newPriceTexts);
            }
            // The price table follows the same match as Pta7: both rows get 120.5, whatever their
            // UpRec.
            EXPECT_EQ(db.rows(QStringLiteral("SELECT AltID, APrice FROM Alt7 ORDER BY AltID")),
                      (Rows{{11, 120.5}, {12, 120.5}, {13, 10}, {14, 10}, {15, 10}}));
            EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM PriceList")).toInt(), 0);
        }
    }
}

// Follows the names of part 11 into the four tables that hold copies of them. Each table has its
// own set of copied columns, so each is checked against its own list.
TEST(DefaultUpdate, CopiesNamesToTheCompanionTablesOfTheBrand)
{
    for (bool optAccess : {true, false}) {
        SCOPED_TRACE(optionName(optAccess));
        UpdateDb db(QStringLiteral("V.31"), optAccess);
        seed(db);
        UpdatePart(db.s, fullRow());
        // Part 12 (UpRec 1) keeps its copies; rows of brand 8 are another brand's.
        EXPECT_EQ(db.rows(QStringLiteral("SELECT PartID, BrandID, EName, TName, Model FROM MovementStock "
                                         "ORDER BY PartID, BrandID")),
                  (Rows{{11, 7, u8("Brake pad's"), u8("เบรก"), u8("AB1, CD'2")},
                        {11, 8, u8("old e"), u8("old t"), u8("old m")},
                        {12, 7, u8("old e"), u8("old t"), u8("old m")}}));
        // SPG takes the price, never the sale price.
        EXPECT_EQ(db.rows(QStringLiteral("SELECT PartID, BrandID, EName, TName, Model, Price FROM SPG "
                                         "ORDER BY BrandID")),
                  (Rows{{11, 7, u8("Brake pad's"), u8("เบรก"), u8("AB1, CD'2"), 120.5},
                        {11, 8, u8("old e"), u8("old t"), u8("old m"), 10}}));
        // Price and Sale take the Thai name and the model text only.
        EXPECT_EQ(db.rows(QStringLiteral("SELECT PartID, BrandID, TName, Model FROM Price ORDER BY BrandID")),
                  (Rows{{11, 7, u8("เบรก"), u8("AB1, CD'2")}, {11, 8, u8("old t"), u8("old m")}}));
        EXPECT_EQ(db.rows(QStringLiteral("SELECT PartID, BrandID, TName, Model FROM Sale")),
                  (Rows{{11, 7, u8("เบรก"), u8("AB1, CD'2")}}));
    }
}

// Price and sale price are judged one by one: a zero leaves its own column alone and does not keep
// the other from being written.
TEST(DefaultUpdate, BlankValuesAndZeroPricesLeaveStoredValues)
{
    struct Case {
        const char* what;
        const char* price;
        const char* sale;
        Row row11;
    };
    const std::vector<Case> cases = {
        {"no price", "0", "0", untouched(11)},
        {"price alone", "120.5", "0",
         {11, u8("old alt"), u8("old e"), u8("old t"), u8("old it"), u8("old m"), u8("old d"), u8("old i"), 120.5, 9}},
        {"sale alone", "0", "99.25",
         {11, u8("old alt"), u8("old e"), u8("old t"), u8("old it"), u8("old m"), u8("old d"), u8("old i"), 10,
          99.25}},
    };
    for (bool optAccess : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(optionName(optAccess)) + ", " + c.what);
            // The tag has to be one whose layout keeps price texts, since the test also checks
            // that blank ones leave "old dp" and "old ds" in place.
            UpdateDb db(QStringLiteral("P.62 (Bar)"), optAccess);
            seed(db);
            // Blank texts and blank models, as the passes hand them over.
            ListValues v = listRow(u8("K"), u8("AB-100"), u8(c.price), u8(c.sale));
            // A model of blanks only must count as none. Taken as a value, it would replace "old
            // m" in Pta7 and in the copies.
            v.models[1] = u8("  ");
            UpdatePart(db.s, v);
            // The rows are sorted by PartID, so the first is part 11, the one with UpRec 0 that
            // would take names if there were any.
            EXPECT_EQ(parts(db).first(), c.row11);
            EXPECT_EQ(priceTexts(db), kOldPriceTexts);
            EXPECT_EQ(db.rows(QStringLiteral("SELECT EName, TName, Model FROM MovementStock WHERE PartID = 11 "
                                             "AND BrandID = 7")),
                      (Rows{{u8("old e"), u8("old t"), u8("old m")}}));
            // The part is stored, so it is not staged even when the list row brings nothing to
            // write.
            EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM PriceList")).toInt(), 0);
        }
    }
}

TEST(DefaultUpdate, ABlankKindMatchesTheNumberUnderAnyKind)
{
    for (bool optAccess : {true, false}) {
        SCOPED_TRACE(optionName(optAccess));
        UpdateDb db(QStringLiteral("V.31"), optAccess);
        seed(db);
        UpdatePart(db.s, listRow(QString(), u8("AB-100"), u8("120.5")));
        // Parts 11 and 12 match under K and part 14 under J. Part 13 does not: leaving out the
        // kind widens the match, but the number must still be equal, dash included.
        EXPECT_EQ(db.rows(QStringLiteral("SELECT PartID FROM Pta7 WHERE Price = 120.5 ORDER BY PartID")),
                  (Rows{{11}, {12}, {14}}));
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM PriceList")).toInt(), 0);
    }
}

TEST(DefaultUpdate, StagesAPartThatIsNotStoredNumberBeforeKind)
{
    ListValues v = fullRow("K", "AB 100");  // stored only as AB-100 and AB100
    // Slot 0 is already filled by fullRow(). Slots 1 to 4 get values that differ from each other,
    // so that swapped columns would show.
    for (int k = 1; k < 5; ++k) {
        v.altKind[k] = QString::number(k);
        v.altNo[k] = QStringLiteral("R%1").arg(k);
    }
    // Index 11 is the last of the twelve model slots. Together with the gaps it shows that a
    // staged row keeps each model in its own column, where a refresh joins them into one text.
    v.models[11] = u8("M12");
    v.dateKey = 25691226;
    // One value for each column of PriceList, as the check selects all of them. The number comes
    // before its kind, for the part and for each of the five replacements. The date key of the
    // list row has no column here.
    const Row staged = {7, u8("AB 100"), u8("K"), u8("N'1"), u8("N"), u8("R1"), u8("1"), u8("R2"), u8("2"), u8("R3"),
                        u8("3"), u8("R4"), u8("4"), u8("Brake pad's"), u8("เบรก"), u8("AB1"), u8(""), u8("CD'2"),
                        u8(""), u8(""), u8(""), u8(""), u8(""), u8(""), u8(""), u8(""), u8("M12"), u8("หน้า 'F'"),
                        u8("J'P"), 120.5, u8("ลด 10'"), 99.25, u8("x'y")};
    for (bool optAccess : {true, false}) {
        SCOPED_TRACE(optionName(optAccess));
        UpdateDb db(QStringLiteral("V.31"), optAccess);
        seed(db);
        // The profile's second look-up by the find key (AB100) serves "P.61 (Bar)" only.
        db.s.intTryFoldedNo = 1;
        EXPECT_EQ(UpdatePart(db.s, v), 0);
        // Sent again (as another row's replacement number): staged again.
        EXPECT_EQ(UpdatePart(db.s, v), 0);
        EXPECT_FALSE(db.s.rsCheck.isOpen());
        // Two equal rows are expected: staging does not look for an earlier row of the same part.
        EXPECT_EQ(db.rows(QStringLiteral("SELECT * FROM PriceList")), (Rows{staged, staged}));
        EXPECT_EQ(parts(db), (Rows{untouched(11), untouched(12), untouched(13), untouched(14), untouched(15)}));
    }
}

TEST(DefaultUpdate, StagesABlankKindAsPassed)
{
    for (bool optAccess : {true, false}) {
        for (bool counted : {true, false}) {
            // A driver that keeps no row counts: the staged row is judged by its read-back.
            SCOPED_TRACE(std::string(optionName(optAccess)) + (counted ? "" : ", no row counts"));
            UpdateDb db(QStringLiteral("V.31"), optAccess);
            // Staging has to succeed without a row count from the driver, as its check of the
            // stored row then decides alone.
            db.s.shop().setRowCountsUnknown(!counted);
            ListValues v = listRow(QString(), u8("ZZ-1"), u8("5"));
            v.tName = u8("ไส้กรอง");
            UpdatePart(db.s, v);
            // The blank kind is stored as an empty text, and the sale price that was not given as
            // 0.
            EXPECT_EQ(db.rows(QStringLiteral("SELECT BrandID, PartNO, Kind, TName, Price, Sale FROM PriceList")),
                      (Rows{{7, u8("ZZ-1"), u8(""), u8("ไส้กรอง"), 5, 0}}));
        }
    }
}

TEST(DefaultUpdate, ABlankNumberIsNeitherRefreshedNorStaged)
{
    for (bool optAccess : {true, false}) {
        for (const char* kind : {"K", ""}) {
            SCOPED_TRACE(std::string(optionName(optAccess)) + ", kind \"" + kind + "\"");
            UpdateDb db(QStringLiteral("V.31"), optAccess);
            seed(db);
            // Part 15 is stored with kind K and an empty number, so a plain comparison would find
            // it for both kinds tried here. The row must be dropped before any look-up.
            UpdatePart(db.s, fullRow(kind, ""));
            EXPECT_EQ(parts(db), (Rows{untouched(11), untouched(12), untouched(13), untouched(14), untouched(15)}));
            EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM PriceList")).toInt(), 0);
        }
    }
}

TEST(DefaultUpdate, PricesThatDoNotReadBackEndInAnErrorAfterAFewRefreshes)
{
    for (bool optAccess : {true, false}) {
        for (bool counted : {true, false}) {
            // A driver that keeps no row counts: the prices are read back all the same.
            SCOPED_TRACE(std::string(optionName(optAccess)) + (counted ? "" : ", no row counts"));
            UpdateDb db(QStringLiteral("V.31"), optAccess);
            seed(db);
            // Without row counts the routine cannot tell from the driver whether a row was hit.
            // The outcome must be the same in both settings: the difference in price is found by
            // reading it back.
            db.s.shop().setRowCountsUnknown(!counted);
            // The shop rounds every written price away from the list's, and logs each write.
            db.exec(QStringLiteral("CREATE TABLE Writes(PartID Long, EName Text)"));
            // A written 120.5 becomes 121.5, so no repetition can bring the prices into line. The
            // log takes the name along with the part, which shows that each repetition finds the
            // names in place. The trigger's own update does not fire it again as long as SQLite's
            // recursive triggers are off, their default.
            db.exec(QStringLiteral("CREATE TRIGGER RoundPrice AFTER UPDATE OF Price ON Pta7 BEGIN "
                                   "UPDATE Pta7 SET Price = NEW.Price + 1 WHERE PartID = NEW.PartID; "
                                   "INSERT INTO Writes VALUES (NEW.PartID, NEW.EName); END"));
            try {
                UpdatePart(db.s, fullRow());
                ADD_FAILURE() << "no error";
            } catch (const Error& e) {
                // The message has to name the part and its table, so that the row can be found in
                // the shop's data.
                EXPECT_TRUE(e.message().contains(u"PartID 11")) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(u"Pta7")) << e.message().toStdString();
            }
            // Three refreshes of the first row, names included each time; the second row is not reached.
            EXPECT_EQ(db.rows(QStringLiteral("SELECT PartID, EName FROM Writes")),
                      (Rows{{11, u8("Brake pad's")}, {11, u8("Brake pad's")}, {11, u8("Brake pad's")}}));
        }
    }
}

TEST(DefaultUpdate, AStagedRowThatDoesNotReadBackIsAnErrorNotASecondRow)
{
    // Each case gives the trigger that spoils the staging, the row that may be there beforehand,
    // the kind then sent, and what PriceList must hold at the end.
    const struct {
        const char* shop;
        const char* stagedBefore;  // kind of NEW-1 staged before the trigger, or nullptr
        const char* kind;
        Rows left;
    } cases[] = {
        // The shop rewrites every staged number.
        {"CREATE TRIGGER Lose AFTER INSERT ON PriceList BEGIN UPDATE PriceList SET PartNO = 'X' || PartNO; END",
         nullptr, "K", {{u8(""), u8("XNEW-1")}}},
        // The shop drops the number under kind B; the same number under kind A is no proof.
        {"CREATE TRIGGER Lose AFTER INSERT ON PriceList WHEN NEW.Kind = 'B' BEGIN "
         "DELETE FROM PriceList WHERE Kind = 'B'; END",
         "A", "B", {{u8("A"), u8("NEW-1")}}},
    };
    for (const auto& c : cases) {
        for (bool optAccess : {true, false}) {
            for (bool counted : {true, false}) {
                SCOPED_TRACE(std::string(optionName(optAccess)) + (counted ? "" : ", no row counts") + ", " + c.shop);
                UpdateDb db(QStringLiteral("V.31"), optAccess);
                // This row is staged before the trigger exists and stays intact. In the second
                // case it has the number NEW-1 under kind A, so a read-back by number alone would
                // take it for the lost row of kind B.
                if (c.stagedBefore)
                    UpdatePart(db.s, listRow(u8(c.stagedBefore), u8("NEW-1"), u8("5")));
                db.exec(QString::fromLatin1(c.shop));
                db.s.shop().setRowCountsUnknown(!counted);
                // The error must come with the first failed read-back. Trying the insert again
                // would leave a second XNEW-1 in the first case, and the list compared below has
                // one row.
                EXPECT_THROW(UpdatePart(db.s, listRow(u8(c.kind), u8("NEW-1"), u8("5"))), Error);
                // The expression turns kind K into an empty text, which is why the first case
                // lists "" for a row that was sent with K.
                EXPECT_EQ(db.rows(QStringLiteral("SELECT CASE WHEN Kind = 'K' THEN '' ELSE Kind END, PartNO "
                                                 "FROM PriceList")),
                          c.left);
            }
        }
    }
}

TEST(DefaultUpdate, AMissingCompanionTableEndsInAnError)
{
    for (bool optAccess : {true, false}) {
        SCOPED_TRACE(optionName(optAccess));
        UpdateDb db(QStringLiteral("V.31"), optAccess);
        seed(db);
        // Sale is one of the tables that take the Thai name and the model text, and the full row
        // brings both. The test accepts any exception type; what counts is that the failed copy is
        // not passed over in silence.
        db.exec(QStringLiteral("DROP TABLE Sale"));
        EXPECT_ANY_THROW(UpdatePart(db.s, fullRow()));
    }
}
