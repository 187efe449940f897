// The addition procedure: look-ups of stored numbers, groups, the transaction of
// each staged row, errors of a row, progress, and the staged-row readers.

#include "addition_test_util.h"

#include "core/connections.h"
#include "text/errors.h"

using namespace morvane;
using namespace morvane::test;

namespace {

Staged part(const QString& kind, const QString& number)
{
    Staged r;
    r.kind = kind;
    r.partNo = number;
    r.eName = QStringLiteral("NAME");
    r.tName = QStringLiteral("ชื่อ");
    r.price = 100;
    r.sale = 90;
    return r;
}

Staged withAlt(Staged r, int k, const QString& kind, const QString& number)
{
    r.alts[k - 1] = {kind, number};
    return r;
}

// A stored part of Pta7 with its Alt7 row.
void storePart(AdditionShop& shop, int id, const QString& kind, const QString& number)
{
    execSql(shop.path, QStringLiteral("INSERT INTO Pta7 (PartID, Kind, PartNO) VALUES (?, ?, ?)"), {id, kind, number});
    execSql(shop.path, QStringLiteral("INSERT INTO Alt7 (AltID) VALUES (?)"), {id});
}

void setCounter(AdditionShop& shop, const QVariant& last)
{
    execSql(shop.path, QStringLiteral("INSERT INTO LastID (NameID, LastID) VALUES ('Pta7', ?)"), {last});
}

QStringList partNumbers(const AdditionShop& shop)
{
    return shop.literalRows(QStringLiteral("Pta7"), {QStringLiteral("PartID"), QStringLiteral("Kind"), QStringLiteral("PartNO")},
                            QStringLiteral("PartID"));
}

}  // namespace

// In whichever slot the replacement number stands, the earlier ones blank.
TEST(AdditionProcedure, AStoredPartGetsNoRowsAndAnchorsTheGroupOfItsNewReplacementNumber)
{
    for (bool optAccess : {true, false}) {
        for (int slot : {1, 3}) {
            SCOPED_TRACE(std::string(optAccess ? "file, slot " : "SQL option, slot ") + std::to_string(slot));
            AdditionShop shop(QStringLiteral("V.31"), optAccess);
            storePart(shop, 5, QStringLiteral("K"), QStringLiteral("P-1"));
            setCounter(shop, 10);
            shop.stage(withAlt(part(QStringLiteral("K"), QStringLiteral("P-1")), slot, QStringLiteral("K"),
                               QStringLiteral("P-2")));
            AddNewPartsByVersion(shop.s, 1);
            EXPECT_EQ(partNumbers(shop), QStringList({QStringLiteral("5, 'K', 'P-1'"), QStringLiteral("11, 'K', 'P-2'")}));
            EXPECT_EQ(shop.groupRows(), QStringList({QStringLiteral("5, 11"), QStringLiteral("11, 5")}));
            EXPECT_EQ(shop.stagedRows(), QStringList());
        }
    }
}

TEST(AdditionProcedure, AStoredPartWithoutReplacementsGetsTheLonePartRowBesideItsGroupRows)
{
    AdditionShop shop(QStringLiteral("V.31"));
    storePart(shop, 5, QStringLiteral("K"), QStringLiteral("P-1"));
    storePart(shop, 6, QStringLiteral("K"), QStringLiteral("P-9"));
    execSql(shop.path, QStringLiteral("INSERT INTO AltG7 VALUES (0, 5, 6), (0, 6, 5)"));
    // Its only replacement number is the part number itself, of another kind.
    shop.stage(withAlt(part(QStringLiteral("K"), QStringLiteral("P-1")), 2, QStringLiteral("Z"), QStringLiteral("P-1")));
    AddNewPartsByVersion(shop.s, 1);
    EXPECT_EQ(partNumbers(shop), QStringList({QStringLiteral("5, 'K', 'P-1'"), QStringLiteral("6, 'K', 'P-9'")}));
    EXPECT_EQ(shop.groupRows(), QStringList({QStringLiteral("5, 0"), QStringLiteral("5, 6"), QStringLiteral("6, 5")}));
    EXPECT_TRUE(shop.counter().isNull());  // no ID was drawn
}

TEST(AdditionProcedure, StoredReplacementNumbersJoinTheGroupWithTheirOwnIds)
{
    AdditionShop shop(QStringLiteral("Ver 3.1 SQL"));
    storePart(shop, 20, QStringLiteral("A"), QStringLiteral("R-1"));
    storePart(shop, 21, QStringLiteral("Z"), QStringLiteral("R-2"));
    Staged r = part(QStringLiteral("K"), QStringLiteral("P-1"));
    r = withAlt(r, 1, QStringLiteral("A"), QStringLiteral("R-1"));
    r = withAlt(r, 2, QString(), QStringLiteral("R-2"));      // a blank kind finds it under any kind
    r = withAlt(r, 3, QStringLiteral("B"), QStringLiteral("R-1"));  // another kind: a number of its own
    r = withAlt(r, 4, QStringLiteral("B"), QStringLiteral("R-1"));  // the same again: finds the row just added
    shop.stage(r);
    AddNewPartsByVersion(shop.s, 1);
    EXPECT_EQ(partNumbers(shop), QStringList({QStringLiteral("1, 'K', 'P-1'"), QStringLiteral("2, 'B', 'R-1'"),
                                              QStringLiteral("20, 'A', 'R-1'"), QStringLiteral("21, 'Z', 'R-2'")}));
    EXPECT_EQ(shop.groupRows(),
              QStringList({QStringLiteral("1, 2"), QStringLiteral("1, 20"), QStringLiteral("1, 21"), QStringLiteral("2, 1"),
                           QStringLiteral("2, 20"), QStringLiteral("2, 21"), QStringLiteral("20, 1"), QStringLiteral("20, 2"),
                           QStringLiteral("20, 21"), QStringLiteral("21, 1"), QStringLiteral("21, 2"),
                           QStringLiteral("21, 20")}));
    EXPECT_EQ(shop.altRows().size(), 5);  // two stored, two new, the placeholder
}

// A counter that gives no ID for a number that must be added fails the row: its
// transaction is rolled back and the staged row stays for the next transfer.
TEST(AdditionProcedure, ACounterThatGivesNoIdFailsTheRowAndKeepsItStaged)
{
    struct Case {
        const char* what;
        Staged row;
    };
    const std::vector<Case> cases = {
        {"new part", part(QStringLiteral("K"), QStringLiteral("P-1"))},
        {"stored part, new replacement number",
         withAlt(part(QStringLiteral("K"), QStringLiteral("S-1")), 1, QStringLiteral("K"), QStringLiteral("P-2"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdditionShop shop(QStringLiteral("V.31"));
        storePart(shop, 5, QStringLiteral("K"), QStringLiteral("S-1"));
        setCounter(shop, QVariant());  // a Null LastID: the counter answers 0
        shop.stage(c.row);
        EXPECT_THROW(AddNewPartsByVersion(shop.s, 1), morvane::Error);
        shop.abandon();
        EXPECT_EQ(partNumbers(shop), QStringList(QStringLiteral("5, 'K', 'S-1'")));
        EXPECT_EQ(shop.groupRows(), QStringList());
        EXPECT_EQ(shop.stagedRows().size(), 1);
    }
}

TEST(AdditionProcedure, AFailureHalfWayKeepsTheCommittedRowsAndRollsBackTheRowInHand)
{
    AdditionShop shop(QStringLiteral("V.31"));
    shop.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Pta7 WHEN NEW.PartNO = 'B-2' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    for (const char* n : {"C-3", "A-1", "B-2"})
        shop.stage(part(QStringLiteral("K"), QString::fromUtf8(n)));
    EXPECT_THROW(AddNewPartsByVersion(shop.s, 1), morvane::Error);
    shop.abandon();
    EXPECT_EQ(partNumbers(shop), QStringList(QStringLiteral("1, 'K', 'A-1'")));
    EXPECT_EQ(shop.groupRows(), QStringList(QStringLiteral("1, 0")));
    EXPECT_EQ(shop.stagedRows(), QStringList({QStringLiteral("7 K-B-2"), QStringLiteral("7 K-C-3")}));
    EXPECT_EQ(shop.counter().toInt(), 1);  // the failed row's counter step is undone too
}

TEST(AdditionProcedure, ThaiTextApostrophesAndTheModelTextCutTo30GoInAsTheyAre)
{
    AdditionShop shop(QStringLiteral("Ver 3.1 SQL"));
    Staged r;
    r.kind = QStringLiteral("'");
    r.partNo = QStringLiteral("O'12345-6");
    r.alts[0] = {QStringLiteral("'"), QStringLiteral("D'ARC-0001")};
    r.eName = QStringLiteral("O'REILLY");
    r.tName = QStringLiteral("แหวน'ลูกสูบ");
    r.models = {QStringLiteral("FE'11"), QStringLiteral("แม็ก"), QStringLiteral("CWM330"), QStringLiteral("CWB450"),
                QStringLiteral("XYZ")};
    r.description = QStringLiteral("'QUOTED'");
    r.import = QStringLiteral("ญี่ปุ่น");
    r.price = 10;
    r.sale = 9.5;
    shop.stage(r);
    AddNewPartsByVersion(shop.s, 1);
    // "FE'11, แม็ก, CWM330, CWB450, XYZ" cut to its first 30 characters.
    const QString model = QStringLiteral("'FE''11, แม็ก, CWM330, CWB450, X'");
    EXPECT_EQ(shop.literalRows(QStringLiteral("Pta7"),
                               {QStringLiteral("PartID"), QStringLiteral("Kind"), QStringLiteral("PartNO"),
                                QStringLiteral("V6"), QStringLiteral("lAtNO"), QStringLiteral("EName"),
                                QStringLiteral("IndTName"), QStringLiteral("TName"), QStringLiteral("Description"),
                                QStringLiteral("Model"), QStringLiteral("Import"), QStringLiteral("V32")},
                               QStringLiteral("PartID")),
              QStringList({QStringLiteral("1, '''', 'O''12345-6', '''', 'D''ARC-0001', 'O''REILLY', 'หแวน''ลูกสูบ', "
                                          "'แหวน''ลูกสูบ', '''QUOTED''', ") +
                               model + QStringLiteral(", 'ญี่ปุ่น', '''-O''12345-6'"),
                           QStringLiteral("2, '''', 'D''ARC-0001', '', '', 'O''REILLY', 'หแวน''ลูกสูบ', 'แหวน''ลูกสูบ', '', ") +
                               model + QStringLiteral(", '', '''-D''ARC-0001'")}));
    EXPECT_EQ(shop.stagedRows(), QStringList());
}

TEST(AdditionProcedure, ABlankThaiNameIsTakenFromTheEnglishName)
{
    AdditionShop shop(QStringLiteral("V.31"));
    Staged r = part(QString(), QStringLiteral("P-1"));
    r.eName = QStringLiteral("เกียร์");
    r.tName = QStringLiteral("   ");
    shop.stage(r);
    AddNewPartsByVersion(shop.s, 2);
    EXPECT_EQ(shop.literalRows(QStringLiteral("Pta7"), {QStringLiteral("EName"), QStringLiteral("IndTName"), QStringLiteral("TName")},
                               QStringLiteral("PartID")),
              QStringList(QStringLiteral("'เกียร์', 'กเียร์', 'เกียร์'")));
    EXPECT_EQ(shop.ui.itemTexts, QStringList(QStringLiteral("P-1 - เกียร์   ")));
}

// A staged row is removed with the rows of its own kind of its number only (a
// blank kind with the blank-kind rows), so every kind of one number gets its turn,
// whichever is taken first.
TEST(AdditionProcedure, TheDeleteOfAStagedRowLeavesTheOtherKindsOfItsNumber)
{
    struct Case {
        QStringList staged;  // the kinds staged for P-1, in this order
        QStringList stored;  // the kinds of P-1 stored afterwards
    };
    const std::vector<Case> cases = {
        // The same row staged twice goes with the first.
        {{QString(), QStringLiteral("B"), QString()}, {QString(), QStringLiteral("B")}},
        // The blank kind's turn finds the number stored under B.
        {{QStringLiteral("B"), QString()}, {QStringLiteral("B")}},
        {{QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("A"), QStringLiteral("B")}},
        {{QStringLiteral("B"), QStringLiteral("A")}, {QStringLiteral("A"), QStringLiteral("B")}},
    };
    for (bool optAccess : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((QString::fromLatin1(optAccess ? "file, " : "SQL option, ") + c.staged.join(u'|')).toStdString());
            AdditionShop shop(QStringLiteral("V.31"), optAccess);
            for (const QString& kind : c.staged)
                shop.stage(part(kind, QStringLiteral("P-1")));
            AddNewPartsByVersion(shop.s, 1);
            EXPECT_EQ(shop.stagedRows(), QStringList());
            EXPECT_EQ(shop.ui.progressTexts.size(), 2);  // one turn for each kind
            QStringList stored;
            for (const Row& r : queryRows(shop.path, QStringLiteral("SELECT Kind FROM Pta7 ORDER BY Kind")))
                stored << r.value(0).toString();
            EXPECT_EQ(stored, c.stored);
        }
    }
}

// A staged row the delete cannot match would come back for ever; the row fails
// instead and the transfer stops.
TEST(AdditionProcedure, AStagedRowThatTheDeleteCannotRemoveFailsTheRow)
{
    for (bool counted : {true, false}) {
        for (bool optAccess : {true, false}) {
            SCOPED_TRACE(std::string(optAccess ? "file" : "SQL option") + (counted ? "" : ", no row counts"));
            AdditionShop shop(QStringLiteral("V.31"), optAccess);
            shop.ui.rowCountsUnknown = !counted;
            Staged r = part(QStringLiteral("K"), QStringLiteral("P-1 "));
            shop.stage(r);
            EXPECT_THROW(AddNewPartsByVersion(shop.s, 1), morvane::Error);
            shop.abandon();
            // Without a count the delete's read-back cannot see the row either: the
            // row's turn commits, and the row coming back a second time ends the step.
            EXPECT_EQ(partNumbers(shop), counted ? QStringList() : QStringList(QStringLiteral("1, 'K', 'P-1'")));
            EXPECT_EQ(shop.stagedRows(), QStringList(QStringLiteral("7 K-P-1 ")));
        }
    }
}

// The shop connection is renewed on entry from the transfer's inputs, whatever the
// connection found there is open on (here another shop file, as a step before might
// have left it): the rows go into the transfer's shop.
TEST(AdditionProcedure, RenewsTheShopConnectionOnEntry)
{
    for (bool optAccess : {true, false}) {
        SCOPED_TRACE(optAccess ? "file" : "SQL option");
        AdditionShop shop(QStringLiteral("V.31"), optAccess);
        AdditionShop other(QStringLiteral("V.31"), optAccess);
        shop.stage(part(QStringLiteral("K"), QStringLiteral("P-1")));
        other.stage(part(QStringLiteral("K"), QStringLiteral("X-9")));
        shop.s.shop().setConnectionString(optAccess ? accessConnectionString(other.path)
                                                    : sqlServerConnectionString(other.path));
        shop.s.shop().open();
        AddNewPartsByVersion(shop.s, 1);
        EXPECT_EQ(partNumbers(shop), QStringList(QStringLiteral("1, 'K', 'P-1'")));
        EXPECT_EQ(partNumbers(other), QStringList());
        EXPECT_EQ(other.stagedRows(), QStringList(QStringLiteral("7 K-X-9")));
        ASSERT_TRUE(shop.s.cnADO2);
        EXPECT_TRUE(shop.s.cnADO2->isOpen());
    }
}

TEST(AdditionProcedure, ProgressCountsTheRowsDownOncePerStagedRow)
{
    AdditionShop shop(QStringLiteral("V.31"));
    for (const char* n : {"D-4", "B-2", "A-1", "C-3"})
        shop.stage(part(QStringLiteral("K"), QString::fromUtf8(n)));
    AddNewPartsByVersion(shop.s, 0);
    EXPECT_EQ(shop.ui.progressTexts,
              QStringList({QStringLiteral("กำลังเพิ่มข้อมูลใหม่  VADUDA_0  (3)  25 %"),
                           QStringLiteral("กำลังเพิ่มข้อมูลใหม่  VADUDA_0  (2)  50 %"),
                           QStringLiteral("กำลังเพิ่มข้อมูลใหม่  VADUDA_0  (1)  75 %"),
                           QStringLiteral("กำลังเพิ่มข้อมูลใหม่  VADUDA_0  (0)  100 %")}));
    EXPECT_EQ(shop.ui.itemTexts, QStringList({QStringLiteral("K-A-1 - ชื่อ   "), QStringLiteral("K-B-2 - ชื่อ   "),
                                              QStringLiteral("K-C-3 - ชื่อ   "), QStringLiteral("K-D-4 - ชื่อ   ")}));
    EXPECT_EQ(shop.ui.eventsLetThrough, 4);
    // Each row's transaction begins after the events and is committed before the next.
    EXPECT_EQ(shop.ui.eventsInTransaction, 0);
    EXPECT_EQ(partNumbers(shop).size(), 4);
}

TEST(StagedRowReaders, OnlyTheBrandsRowsAreCountedAndOpenedInPartNumberOrder)
{
    AdditionShop shop(QStringLiteral("V.31"));
    Staged other = part(QStringLiteral("K"), QStringLiteral("A-0"));
    other.brandId = 8;
    shop.stage(other);
    ReconnectShop(shop.s);
    EXPECT_EQ(CountStagedParts(shop.s), 0);
    EXPECT_EQ(OpenStagedParts(shop.s), 0);
    EXPECT_FALSE(shop.s.rsData.isOpen());

    shop.stage(part(QStringLiteral("K"), QStringLiteral("C-3")));
    shop.stage(part(QStringLiteral("K"), QStringLiteral("B-2")));
    EXPECT_EQ(CountStagedParts(shop.s), 2);
    EXPECT_FALSE(shop.s.rsData.isOpen());
    EXPECT_EQ(OpenStagedParts(shop.s), 1);
    ASSERT_TRUE(shop.s.rsData.isOpen());
    EXPECT_EQ(shop.s.rsData.field(QStringLiteral("PartNO")).asText(), QStringLiteral("B-2"));
    shop.s.rsData.close();
}

TEST(StagedRowReaders, TheWalkTakesTheBrandsRowsInOrderAmongOtherBrandsRows)
{
    AdditionShop shop(QStringLiteral("V.31"));
    // Other brands' rows below, between and above the brand's own, one under an own number.
    for (const char* n : {"A-0", "B-5", "C-3", "C-9", "Z-9"}) {
        Staged other = part(QStringLiteral("K"), QString::fromUtf8(n));
        other.brandId = 8;
        shop.stage(other);
    }
    for (const char* n : {"D-4", "C-3", "B-2"})
        shop.stage(part(QStringLiteral("K"), QString::fromUtf8(n)));
    shop.stage(part(QStringLiteral("L"), QStringLiteral("C-3")));
    AddNewPartsByVersion(shop.s, 0);
    const QStringList added = partNumbers(shop);
    ASSERT_EQ(added.size(), 4);
    EXPECT_EQ(added.first(), QStringLiteral("1, 'K', 'B-2'"));
    EXPECT_EQ(added.last(), QStringLiteral("4, 'K', 'D-4'"));
    EXPECT_EQ(shop.ui.progressTexts.last(), QStringLiteral("กำลังเพิ่มข้อมูลใหม่  VADUDA_0  (0)  100 %"));
    EXPECT_EQ(shop.stagedRows(),
              QStringList({QStringLiteral("8 K-A-0"), QStringLiteral("8 K-B-5"), QStringLiteral("8 K-C-3"),
                           QStringLiteral("8 K-C-9"), QStringLiteral("8 K-Z-9")}));
}

TEST(StagedRowReaders, ARowBelowTheOneTakenLastIsStillFoundBeforeTheWalkEnds)
{
    AdditionShop shop(QStringLiteral("V.31"));
    shop.stage(part(QStringLiteral("K"), QStringLiteral("B-2")));
    ReconnectShop(shop.s);
    EXPECT_EQ(CountStagedParts(shop.s), 1);
    ASSERT_EQ(OpenStagedParts(shop.s), 1);
    shop.s.rsData.close();
    shop.s.shop().execute(QStringLiteral("Delete From PriceList Where PartNO = 'B-2'"));
    shop.s.shop().execute(QStringLiteral("Insert Into PriceList (BrandID, Kind, PartNO) Values (7, 'K', 'A-1')"));
    ASSERT_EQ(OpenStagedParts(shop.s), 1);
    EXPECT_EQ(shop.s.rsData.field(QStringLiteral("PartNO")).asText(), QStringLiteral("A-1"));
    shop.s.rsData.close();
    shop.s.shop().execute(QStringLiteral("Delete From PriceList"));
    EXPECT_EQ(OpenStagedParts(shop.s), 0);
    EXPECT_FALSE(shop.s.rsData.isOpen());
}
