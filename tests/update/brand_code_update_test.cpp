// The routines of the brand-code scheme: look-up by the find key with the kind,
// model links, the brand list of the group, shared name IDs, Pta_Doc copies and
// the DetailSaleRem clean-up.

#include "update_test_util.h"

using namespace morvane;
using namespace morvane::test;

namespace {

using Routine = qint16 (*)(RunState&, const ListValues&);

// One brand-code scheme under test. The codes are the suffixes of the per-brand tables, so brand 7
// lives in Pta_07 under the first tag and in Pta_007 under the second. The uncoded brands, 100 and
// 1000, are the first numbers too long for codes of two and three digits.
struct Scheme {
    const char* tag;
    Routine routine;
    const char* own;    // code of brand 7
    const char* other;  // code of brand 12, a partner brand holding the part
    const char* empty;  // code of brand 9, a partner brand without a row of the part
    qint32 uncoded;     // a partner brand without a code
};

// The order matters: tests that need one scheme pick it by index, 0 for P.66 and 1 for P.68, and
// some then spell out table names such as Pta_Alt_07 or Pta_012. A new scheme belongs at the end.
const std::vector<Scheme> kSchemes = {
    {"P.66 (Bar)", UpdatePartP66, "07", "12", "09", 100},
    {"P.68 (Bar)", UpdatePartP68, "007", "012", "009", 1000},
};

QString table(const char* base, const char* code)
{
    return u8(base) + u8(code);
}

// The inserts and parts() share this list, and old(), named() and pricedOnly() build their rows by
// position. A column added or moved here must be added or moved in those three as well.
const QString kColumns = QStringLiteral(
    "PartID, BrandID, PartNO, ENameID, TNameID, ChrEName, ChrTName, EName, TName, Model, Description, Import, Price, "
    "Sale, DisPrice, DisSale");

// The state of a part before a transfer. Its name IDs 1 and 2, prices 10 and 9 and "old" texts
// differ from whatever fullRow() brings, so a value left alone can be told from one written.
Row old(qint32 id, qint32 brand, const char* number)
{
    return {id, brand, u8(number), 1, 2, u8("o"), u8("o"), u8("old e"), u8("old t"), u8("old m"), u8("old d"),
            u8("old i"), 10, 9, u8("old dp"), u8("old ds")};
}

// Part 41 (UpRec 0) and 42 (UpRec 2) of kind K store the number AB-12/3. Part 41's
// group names partners of brands 12, 9, the uncoded one and 7 itself, and a lone 0.
// Part 60 carries the name IDs of "Brake pad's" and "เบรก"; part 61 has an empty number.
struct BrandCodeDb : UpdateDb {
    // The scheme is kept by reference, so it must outlive the fixture; the elements of kSchemes
    // do. The brands 12, 9 and the uncoded one go to the base as the partners of brand 7.
    explicit BrandCodeDb(const Scheme& sc, bool optAccess = true)
        : UpdateDb(u8(sc.tag), optAccess, 7, {12, 9, sc.uncoded}), sc(sc)
    {
        const QString cols = QStringLiteral("FPartNO, UpRec, FEName, FTName, ") + kColumns;
        // Puts the find key, UpRec and the two name keys in front of a row from old(), in the
        // order of cols. Only the own table gets these four columns filled; the partner tables are
        // seeded with kColumns alone.
        auto row = [](const char* key, int upRec, const char* fe, const char* ft, const Row& rest) {
            Row r{u8(key), upRec, u8(fe), u8(ft)};
            return r + rest;
        };
        // Parts 41 and 42 share the key AB123K, so one look-up yields both. Rows 51 to 54 are the
        // group's members as the own table knows them: their BrandID tells which partner table is
        // meant, for instance 51 gives brand 12 and so the table with that brand's code.
        insert(table("Pta_", sc.own), cols,
               {row("AB123K", 0, "olde", "oldt", old(41, 7, "AB-12/3")),
                row("AB123K", 2, "olde", "oldt", old(42, 7, "AB 123")),
                row("P51", 0, "", "", old(51, 12, "P51")), row("P52", 0, "", "", old(52, sc.uncoded, "P52")),
                row("P53", 0, "", "", old(53, 9, "P53")), row("P54", 0, "", "", old(54, 7, "P54")),
                row("X1", 0, "Brakepads", "เบรก", old(60, 7, "X1")), row("K", 0, "", "", old(61, 7, ""))});
        // IDs of their own for part 60 make a reused name visible: 500 and 600 can come neither
        // from the other rows, which have 1 and 2, nor from the counters, which go on at 901 and
        // 951.
        exec(QStringLiteral("UPDATE Pta_%1 SET ENameID = 500, TNameID = 600 WHERE PartID = 60").arg(u8(sc.own)));
        // AltID 0 matches no part, AltID 54 leads back to brand 7 itself, and 52 leads to a brand
        // that has no table. The refresh has to get past all three. The last pair is the link in
        // the other direction.
        insert(table("Pta_AltG_", sc.own), QStringLiteral("PartID, AltID"),
               {{41, 51}, {41, 52}, {41, 53}, {41, 54}, {41, 0}, {51, 41}});
        insert(table("Pta_", sc.other), kColumns, {old(41, 12, "AB-12/3")});
        // This partner table exists but lacks part 41. Its only row, 77, shows whether a refresh
        // touches a wrong row or adds one.
        insert(table("Pta_", sc.empty), kColumns, {old(77, 9, "Z")});
        // Part 42 is in the partner's price table too, although it has no group. Its 10 and 9
        // there must survive, which shows that the prices of a part without partners stay in the
        // own table.
        for (const char* code : {sc.own, sc.other})
            insert(table("Pta_Alt_", code), QStringLiteral("AltID, AltNO, APrice, ASale"),
                   {{41, u8("AB-12/3"), 10, 9}, {42, u8("AB 123"), 10, 9}});
        insert(QStringLiteral("Pta_Doc"), QStringLiteral("PartID, PartNO, EName, TName, Model"),
               {{41, u8("AB-12/3"), u8("old e"), u8("old t"), u8("old m")},
                {42, u8("AB 123"), u8("old e"), u8("old t"), u8("old m")}});
        // For a refresh with both prices, the first and fourth rows are the ones to go. The others
        // differ in one point each: a discount of 5, a price of 0, and a part that was not looked
        // up. Tests in which nothing may be deleted expect all five.
        insert(QStringLiteral("DetailSaleRem"), QStringLiteral("PartID, Discount, Price"),
               {{41, 0, 100}, {41, 5, 100}, {41, 0, 0}, {42, 0, 50}, {43, 0, 50}});
        // The counters hold the last ID given out, so the next names get 901 and 951.
        insert(QStringLiteral("LastID"), QStringLiteral("NameID, LastID"),
               {{u8("ENameID"), 900}, {u8("TNameID"), 950}});
    }

    // Reads only the two parts that share the find key. In the partner's table that leaves part 41
    // alone, as 42 is not stored there.
    Rows parts(const char* code) const
    {
        return rows(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM Pta_") + u8(code) +
                    QStringLiteral(" WHERE PartID IN (41, 42) ORDER BY PartID"));
    }
    QVariant counter(const char* name) const
    {
        return value(QStringLiteral("SELECT LastID FROM LastID WHERE NameID = '%1'").arg(u8(name)));
    }

    const Scheme& sc;
};

// The number is spaced differently from the stored AB-12/3, but both clean to AB123, and with the
// kind K the key is AB123K. Models sit in slots 0 and 2 with a gap between, which the stored text
// closes to "AB1, CD'2". The apostrophes would break any SQL text that does not escape them.
ListValues fullRow(const char* ename = "Brake pad's", const char* tname = "เบรก")
{
    ListValues v = listRow(u8("K"), u8("AB-12 / 3"), u8("120.5"), u8("99.25"));
    v.eName = u8(ename);
    v.tName = u8(tname);
    v.models[0] = u8("AB1");
    v.models[2] = u8("CD'2");
    v.description = u8("หน้า 'F'");
    v.import = u8("J'P");
    v.disPrice = u8("ลด 10'");
    v.disSale = u8("x'y");
    return v;
}

// The row expected after a full refresh with fullRow(). The number stays as stored, AB-12/3, since
// the list's spelling is not written back here; ID, brand and the name columns vary by table and
// case.
Row named(qint32 id, qint32 brand, qint32 eId, qint32 tId, const char* e, const char* t, const char* chrE,
          const char* chrT)
{
    return {id, brand, u8("AB-12/3"), eId, tId, u8(chrE), u8(chrT), u8(e), u8(t), u8("AB1, CD'2"),
            u8("หน้า 'F'"), u8("J'P"), 120.5, 99.25, u8("ลด 10'"), u8("x'y")};
}

// The row expected for a stored part with UpRec 2: both prices and both price texts are new, while
// names, name IDs, model, description and import keep their old values.
Row pricedOnly(qint32 id, qint32 brand, const char* number)
{
    return {id, brand, u8(number), 1, 2, u8("o"), u8("o"), u8("old e"), u8("old t"), u8("old m"), u8("old d"),
            u8("old i"), 120.5, 99.25, u8("ลด 10'"), u8("x'y")};
}

}  // namespace

TEST(BrandCodeUpdate, RefreshesThePartInTheTablesOfEveryBrandOfItsGroup)
{
    struct Case {
        const char* what;
        const char* eName;
        const char* tName;
        qint32 eId, tId;  // name IDs written
        qint32 eCounter, tCounter;
        const char* chrE;
        const char* chrT;
        const char* eKey;  // find keys written with the names
        const char* tKey;
    };
    // The first case finds "Brakepads" and "เบรก" on part 60 and takes its IDs, so the counters
    // stay at 900 and 950. The second finds nothing and draws 901 and 951. The index letter of a
    // Thai name is its first consonant, not the vowel written before it: "บ" for "เบรก", "ส" for
    // "ไส้กรอง".
    const std::vector<Case> cases = {
        {"names known in the own table", "Brake pad's", "เบรก", 500, 600, 900, 950, "B", "บ", "Brakepads", "เบรก"},
        {"new names: one ID each for every table and row", "Clutch", "ไส้กรอง", 901, 951, 901, 951, "C", "ส", "Clutch",
         "ไส้กรอง"},
    };
    for (bool optAccess : {true, false}) {
        for (const Scheme& sc : kSchemes) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(optionName(optAccess)) + ", " + sc.tag + ", " + c.what);
                // Each combination needs a fresh database, because a run moves the counters and
                // overwrites the rows that the next one starts from.
                BrandCodeDb db(sc, optAccess);
                EXPECT_EQ(sc.routine(db.s, fullRow(c.eName, c.tName)), 0);
                EXPECT_FALSE(db.s.rsFind.isOpen());
                EXPECT_FALSE(db.s.rsCheck.isOpen());
                // Part 42 (UpRec 2) has no partners: only the own table, prices and price texts.
                EXPECT_EQ(db.parts(sc.own),
                          (Rows{named(41, 7, c.eId, c.tId, c.eName, c.tName, c.chrE, c.chrT),
                                pricedOnly(42, 7, "AB 123")}));
                // The partner's row takes the same name IDs as the own one but keeps its brand 12.
                EXPECT_EQ(db.parts(sc.other), (Rows{named(41, 12, c.eId, c.tId, c.eName, c.tName, c.chrE, c.chrT)}));
                EXPECT_EQ(db.rows(QStringLiteral("SELECT PartID, Price FROM Pta_") + u8(sc.empty)), (Rows{{77, 10}}));
                // The comparison code == sc.own below is one of pointers, not of text. It holds
                // because the loop runs over the very pointers of the scheme; with copies of the
                // strings it would fail.
                for (const char* code : {sc.own, sc.other})
                    EXPECT_EQ(db.rows(QStringLiteral("SELECT AltID, AltNO, APrice, ASale FROM Pta_Alt_") + u8(code) +
                                      QStringLiteral(" ORDER BY AltID")),
                              (Rows{{41, u8("AB-12/3"), 120.5, 99.25},
                                    {42, u8("AB 123"), code == sc.own ? 120.5 : 10, code == sc.own ? 99.25 : 9}}));
                EXPECT_EQ(db.rows(QStringLiteral("SELECT PartID, PartNO, EName, TName, Model FROM Pta_Doc "
                                                 "ORDER BY PartID")),
                          (Rows{{41, u8("AB-12/3"), u8(c.eName), u8(c.tName), u8("AB1, CD'2")},
                                {42, u8("AB 123"), u8("old e"), u8("old t"), u8("old m")}}));
                // Undiscounted rows with a price go for both parts; the others stay.
                EXPECT_EQ(db.rows(QStringLiteral("SELECT PartID, Discount, Price FROM DetailSaleRem "
                                                 "ORDER BY PartID, Discount, Price")),
                          (Rows{{41, 0, 0}, {41, 5, 100}, {43, 0, 50}}));
                // Both stored rows are linked to the models, whatever their UpRec.
                EXPECT_EQ(db.rows(QStringLiteral("SELECT PartID, BrandID, ModelID, BrandCar, Model FROM "
                                                 "Pta_BrandCar ORDER BY PartID, ModelID")),
                          (Rows{{41, 7, 1, u8("VADUDA"), u8("AB1")},
                                {41, 7, 2, u8("VADUDA"), u8("CD'2")},
                                {42, 7, 1, u8("VADUDA"), u8("AB1")},
                                {42, 7, 2, u8("VADUDA"), u8("CD'2")}}));
                // A new name is written to two tables but moves its counter by one only, 900 to
                // 901, since all rows share the ID.
                EXPECT_EQ(db.counter("ENameID").toInt(), c.eCounter);
                EXPECT_EQ(db.counter("TNameID").toInt(), c.tCounter);
                EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM PriceList")).toInt(), 0);
                // The names go with the find keys they are looked up by.
                const Rows keys{{u8(c.eKey), u8(c.tKey)}};
                for (const char* code : {sc.own, sc.other})
                    EXPECT_EQ(db.rows(QStringLiteral("SELECT FEName, FTName FROM Pta_%1 WHERE PartID = 41").arg(u8(code))),
                              keys);
                // The next transfer of the same list finds the names by those keys: the
                // same IDs, and no counter moves.
                EXPECT_EQ(sc.routine(db.s, fullRow(c.eName, c.tName)), 0);
                EXPECT_EQ(db.parts(sc.own),
                          (Rows{named(41, 7, c.eId, c.tId, c.eName, c.tName, c.chrE, c.chrT),
                                pricedOnly(42, 7, "AB 123")}));
                EXPECT_EQ(db.parts(sc.other), (Rows{named(41, 12, c.eId, c.tId, c.eName, c.tName, c.chrE, c.chrT)}));
                EXPECT_EQ(db.counter("ENameID").toInt(), c.eCounter);
                EXPECT_EQ(db.counter("TNameID").toInt(), c.tCounter);
            }
        }
    }
}

// Tells two kinds of empty apart: "-" is a name whose find key is empty, while "" is no name at
// all.
TEST(BrandCodeUpdate, ANameOfSeparatorsIsWrittenAndABlankNameIsNot)
{
    const Scheme& sc = kSchemes[1];
    BrandCodeDb db(sc);
    // "-" has the empty find key, which the partners' rows carry with ENameID 1.
    UpdatePartP68(db.s, fullRow("-", ""));
    // The English name takes ID 1 from the rows with an empty key, and "-" also serves as its
    // index letter. The Thai columns keep what old() stored.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT ENameID, ChrEName, EName, TNameID, ChrTName, TName FROM Pta_012")),
              (Rows{{1, u8("-"), u8("-"), 2, u8("o"), u8("old t")}}));
    EXPECT_EQ(db.rows(QStringLiteral("SELECT EName, TName FROM Pta_Doc WHERE PartID = 41")),
              (Rows{{u8("-"), u8("old t")}}));
    EXPECT_EQ(db.counter("ENameID").toInt(), 900);
    EXPECT_EQ(db.counter("TNameID").toInt(), 950);
}

TEST(BrandCodeUpdate, StagesAPartNotFoundAndDoesNothingElse)
{
    for (bool optAccess : {true, false}) {
        for (const Scheme& sc : kSchemes) {
            SCOPED_TRACE(std::string(optionName(optAccess)) + ", " + sc.tag);
            BrandCodeDb db(sc, optAccess);
            // Another kind: the find key AB123J is not stored.
            ListValues v = fullRow("New name", "ชื่อใหม่");
            v.kind = u8("J");
            sc.routine(db.s, v);
            // The staged row holds the number as the list spells it, not the cleaned form used for
            // the look-up.
            EXPECT_EQ(db.rows(QStringLiteral("SELECT BrandID, PartNO, Kind, EName, Price FROM PriceList")),
                      (Rows{{7, u8("AB-12 / 3"), u8("J"), u8("New name"), 120.5}}));
            EXPECT_EQ(db.parts(sc.own), (Rows{old(41, 7, "AB-12/3"), old(42, 7, "AB 123")}));
            EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM Pta_BrandCar")).toInt(), 0);
            // The new names would need IDs if the part were stored. Since it is not, neither an ID
            // is drawn nor a counter row added to the two that were seeded.
            EXPECT_EQ(db.counter("ENameID").toInt(), 900);
            EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM LastID")).toInt(), 2);
        }
    }
}

TEST(BrandCodeUpdate, ABlankKindLooksTheNumberUpAlone)
{
    const Scheme& sc = kSchemes[1];
    BrandCodeDb db(sc);
    // Without a kind the key is the cleaned number alone, AB123. Part 42 is given that key, while
    // part 41 keeps AB123K and must not match.
    db.exec(QStringLiteral("UPDATE Pta_007 SET FPartNO = 'AB123' WHERE PartID = 42"));
    ListValues v = listRow(QString(), u8("AB-123"), u8("5"));
    sc.routine(db.s, v);
    EXPECT_EQ(db.rows(QStringLiteral("SELECT PartID FROM Pta_007 WHERE Price = 5")), (Rows{{42}}));
}

TEST(BrandCodeUpdate, ANumberThatCleansToNothingNamesNoPart)
{
    for (const Scheme& sc : kSchemes) {
        SCOPED_TRACE(sc.tag);
        BrandCodeDb db(sc);
        // With the kind K its key would be "K", the key of part 61 with the empty number.
        ListValues v = fullRow();
        v.partNo = u8("*-");
        sc.routine(db.s, v);
        EXPECT_EQ(db.rows(QStringLiteral("SELECT Price FROM Pta_%1 WHERE PartID = 61").arg(u8(sc.own))),
                  (Rows{{10}}));
        // The number is not staged either: the row is dropped altogether, unlike a usable number
        // that is not found.
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM PriceList")).toInt(), 0);
    }
}

TEST(BrandCodeUpdate, ZeroPricesWriteNamesOnceAndLeaveSalesAlone)
{
    for (const Scheme& sc : kSchemes) {
        SCOPED_TRACE(sc.tag);
        BrandCodeDb db(sc);
        ListValues v = fullRow();
        // Prices of zero are not written, so 10 and 9 stay, yet names and price texts still are.
        // The sale rows are kept as well, including the two that a priced refresh deletes.
        v.price = {};
        v.sale = {};
        sc.routine(db.s, v);
        EXPECT_EQ(db.rows(QStringLiteral("SELECT EName, Price, Sale, DisPrice FROM Pta_%1 WHERE PartID = 41")
                              .arg(u8(sc.own))),
                  (Rows{{u8("Brake pad's"), 10, 9, u8("ลด 10'")}}));
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM DetailSaleRem")).toInt(), 5);
    }
}

TEST(BrandCodeUpdate, PriceAloneLeavesTheSaleRowsAlone)
{
    const Scheme& sc = kSchemes[0];
    BrandCodeDb db(sc);
    ListValues v = fullRow();
    // With a price of 120.5 and no sale price, only APrice changes and ASale stays 9. The price
    // alone is not enough to delete sale rows.
    v.sale = {};
    sc.routine(db.s, v);
    EXPECT_EQ(db.rows(QStringLiteral("SELECT APrice, ASale FROM Pta_Alt_07 WHERE AltID = 41")), (Rows{{120.5, 9}}));
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM DetailSaleRem")).toInt(), 5);
}

TEST(BrandCodeUpdate, ASuzukiBuildWritesTheListNumberBackInP68Only)
{
    for (const Scheme& sc : kSchemes) {
        SCOPED_TRACE(sc.tag);
        BrandCodeDb db(sc);
        db.s.strBrandName = u8("SUZUKI");
        sc.routine(db.s, fullRow());
        // Only UpdatePartP68 writes the list's spelling "AB-12 / 3" over the stored number, and it
        // does so in the partner's table, the price table and Pta_Doc.
        const bool writes = sc.routine == UpdatePartP68;
        const QString number = writes ? u8("AB-12 / 3") : u8("AB-12/3");
        EXPECT_EQ(db.rows(QStringLiteral("SELECT PartNO FROM Pta_%1 WHERE PartID = 41").arg(u8(sc.other))),
                  (Rows{{number}}));
        EXPECT_EQ(db.rows(QStringLiteral("SELECT AltNO FROM Pta_Alt_%1 WHERE AltID = 41").arg(u8(sc.own))),
                  (Rows{{number}}));
        // Part 42 takes the number in Pta_Doc too, although its UpRec of 2 keeps the names there
        // from being written.
        EXPECT_EQ(db.rows(QStringLiteral("SELECT PartNO FROM Pta_Doc ORDER BY PartID")),
                  (Rows{{number}, {writes ? u8("AB-12 / 3") : u8("AB 123")}}));
    }
}

TEST(BrandCodeUpdate, ACounterThatAnswersZeroEndsInAnError)
{
    for (bool optAccess : {true, false}) {
        SCOPED_TRACE(optionName(optAccess));
        BrandCodeDb db(kSchemes[1], optAccess);
        // The English name is in no table, so an ID has to be drawn from this counter. The Thai
        // name is the known "เบรก" and needs none, which leaves the empty counter as the only
        // cause of the error.
        db.exec(QStringLiteral("UPDATE LastID SET LastID = NULL WHERE NameID = 'ENameID'"));
        EXPECT_THROW(UpdatePartP68(db.s, fullRow("Unknown name")), Error);
        // No name ID 0 was written over a stored one.
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM Pta_007 WHERE ENameID = 0")).toInt(), 0);
    }
}

TEST(BrandCodeUpdate, APartnerTableThatDoesNotReadBackEndsInAnErrorAfterAFewRuns)
{
    for (bool optAccess : {true, false}) {
        SCOPED_TRACE(optionName(optAccess));
        BrandCodeDb db(kSchemes[1], optAccess);
        db.exec(QStringLiteral("CREATE TABLE Writes(PartID Long, ENameID Long)"));
        // The trigger turns a written sale price of 99.25 into 100.25, so the read-back never
        // agrees. Its own UPDATE sets Sale as well and would fire it again if recursive triggers
        // were on; SQLite has them off by default.
        db.exec(QStringLiteral("CREATE TRIGGER RoundSale AFTER UPDATE OF Sale ON Pta_012 BEGIN "
                               "UPDATE Pta_012 SET Sale = NEW.Sale + 1 WHERE PartID = NEW.PartID; "
                               "INSERT INTO Writes VALUES (NEW.PartID, NEW.ENameID); END"));
        // The catch is written out because EXPECT_THROW would not give access to the message,
        // which must name both the part and the table.
        try {
            UpdatePartP68(db.s, fullRow("New name"));
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(u"PartID 41")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(u"Pta_012")) << e.message().toStdString();
        }
        // Three runs of the block, each with the one name ID drawn for the call.
        EXPECT_EQ(db.rows(QStringLiteral("SELECT PartID, ENameID FROM Writes")),
                  (Rows{{41, 901}, {41, 901}, {41, 901}}));
        // The ID is drawn before the repeated block, not in it: three runs would otherwise have
        // left the counter at 903.
        EXPECT_EQ(db.counter("ENameID").toInt(), 901);
    }
}
