// How the later layouts find stored numbers (by kind and number, or by folded
// number), and the faults of the addition: a counter without an ID, a staged-row
// delete that removes nothing, blank-kind deletes, the flags on each option, the
// find texts.

#include "later_bench.h"
#include "run_fixture.h"

#include "text/mdu_date.h"

namespace morvane::test {
namespace {

using Pairs = std::vector<std::pair<int, int>>;

struct Stored {
    int id;
    const char* kind;
    const char* key;  // PartNO, or FPartNO in the folded layouts
};

struct LookupCase {
    const char* name;
    const char* tag;
    std::vector<Stored> stored;
    const char* kind;
    const char* partNo;
    std::vector<std::pair<const char*, const char*>> alts;
    int newRows;
    Pairs groups;  // AltG7 (PartID, AltID) afterwards, sorted
};

void PrintTo(const LookupCase& c, std::ostream* os)
{
    *os << c.name;
}

class LaterLookups : public testing::TestWithParam<LookupCase> {};

TEST_P(LaterLookups, FindsStoredNumbers)
{
    const LookupCase& c = GetParam();
    LaterShop shop(QString::fromUtf8(c.tag));
    shop.setCounter(100);
    for (const Stored& st : c.stored)
        shop.storePart(st.id, QString::fromUtf8(st.kind), QString::fromUtf8(st.key));
    Staged r;
    r.kind = QString::fromUtf8(c.kind);
    r.partNo = QString::fromUtf8(c.partNo);
    for (const auto& [kind, number] : c.alts)
        r.alts.emplace_back(QString::fromUtf8(kind), QString::fromUtf8(number));
    r.eName = QStringLiteral("BOLT");
    shop.stage(r);

    shop.run();

    EXPECT_EQ(shop.ptaCount(), int(c.stored.size()) + c.newRows);
    EXPECT_EQ(shop.counter(), 100 + c.newRows);
    EXPECT_EQ(shop.groupPairs(), c.groups);
    EXPECT_EQ(shop.stagedCount(), 0);
}

const LookupCase kLookups[] = {
    // By kind and number.
    {"KindNumberFound", "P.43", {{50, "A", "K1"}}, "A", "K1", {}, 0, {{50, 0}}},
    {"KindNumberOtherKindIsNew", "P.43", {{50, "B", "K1"}}, "A", "K1", {}, 1, {{101, 0}}},
    {"KindNumberBlankKindFindsAnyKind", "V.46 (Bar)", {{50, "B", "K1"}}, "", "K1", {}, 0, {{50, 0}}},
    {"KindNumberReplacementOtherKindIsNew", "P.61 (Bar)", {{50, "B", "R1"}}, "A", "K1", {{"C", "R1"}}, 2,
     {{101, 102}, {102, 101}}},
    {"KindNumberReplacementFound", "P.52", {{50, "B", "R1"}}, "A", "K1", {{"B", "R1"}}, 1, {{50, 101}, {101, 50}}},
    {"KindNumberBlankKindReplacementFound", "P.46 (Bar)", {{50, "B", "R1"}}, "A", "K1", {{"", "R1"}}, 1,
     {{50, 101}, {101, 50}}},
    {"KindNumberReplacementEqualToPartSkipped", "P.44 (Bar)", {}, "A", "K1", {{"B", " K1 "}, {"B", "k1"}}, 2,
     {{101, 102}, {102, 101}}},
    {"KindNumberNotFoldedKeepsSeparators", "P.61 (Bar)", {{50, "A", "12345678"}}, "A", "12345-678", {}, 1,
     {{101, 0}}},
    // By folded number.
    {"FoldedDifferingInSeparatorsFound", "P.45 (Bar)", {{50, "A", "12345678"}}, "A", "12345-678", {}, 0,
     {{50, 0}}},
    {"FoldedOtherKindIsNew", "P.48 (Bar)", {{50, "B", "12345678"}}, "A", "12345 678", {}, 1, {{101, 0}}},
    {"FoldedBlankKindFindsAnyKind", "P.49 (Bar)", {{50, "B", "12345678"}}, "", "1234/5678", {}, 0, {{50, 0}}},
    {"FoldedReplacementUnderOtherKindFound", "P.64 (Bar)", {{50, "B", "R1"}}, "A", "K1", {{"C", "R-1"}}, 1,
     {{50, 101}, {101, 50}}},
    {"FoldedReplacementEqualToPartAfterFolding", "P.45 (Bar)", {}, "A", "AB-1", {{"A", "AB 1"}}, 1, {{101, 0}}},
    // Only a replacement written as the part's own number is skipped: one that differs
    // in separators alone is looked up, and finds the number stored under its kind.
    {"FoldedReplacementDifferingInSeparatorsLookedUp", "P.48 (Bar)", {{50, "B", "AB1"}}, "A", "AB-1", {{"B", "AB1"}},
     1, {{50, 101}, {101, 50}}},
    {"FoldedTwoReplacementsFoldingAlike", "P.48 (Bar)", {}, "A", "K1", {{"B", "R-1"}, {"C", "R 1"}}, 2,
     {{101, 102}, {102, 101}}},
    {"FoldedEmptyReplacementSkipped", "P.49 (Bar)", {{60, "", ""}}, "A", "K1", {{"B", "-/ "}}, 1, {{101, 0}}},
    {"FoldedEmptyPartAddsNothing", "P.64 (Bar)", {{60, "", ""}}, "A", "- /", {{"B", "R1"}}, 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Families, LaterLookups, testing::ValuesIn(kLookups),
                         [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

Staged simpleRow(const QString& kind, const QString& partNo)
{
    Staged r;
    r.kind = kind;
    r.partNo = partNo;
    r.alts = {{QStringLiteral("B"), QStringLiteral("R1")}};
    r.eName = QStringLiteral("BOLT");
    r.price = 10;
    return r;
}

// What the transfer's handler does with an error of the addition.
template <class F>
void runAndRollBack(LaterShop& shop, F&& f)
{
    EXPECT_ANY_THROW(f());
    shop.s.shop().rollbackTrans();
    shop.s.rsData.close();
    shop.s.rsFind.close();
}

class LaterFaults : public testing::TestWithParam<const char*> {};

TEST_P(LaterFaults, CounterWithoutIdRollsTheRowBack)
{
    LaterShop shop(QString::fromUtf8(GetParam()));
    execSql(shop.path, QStringLiteral("Drop Table LastID"));
    shop.stage(simpleRow(QStringLiteral("A"), QStringLiteral("K1")));

    runAndRollBack(shop, [&] { shop.run(); });

    EXPECT_EQ(shop.ptaCount(), 0);
    EXPECT_EQ(shop.count(QStringLiteral("Select Count(*) From Alt7")), 0);
    EXPECT_TRUE(shop.groupPairs().empty());
    EXPECT_EQ(shop.stagedCount(), 1);
}

TEST_P(LaterFaults, DeleteRemovingNothingRollsTheRowBack)
{
    LaterShop shop(QString::fromUtf8(GetParam()));
    shop.setCounter(100);
    // Written by other means, with blanks around the number: the trimmed delete
    // cannot match it.
    shop.stage(simpleRow(QStringLiteral("A"), QStringLiteral(" K1 ")));

    runAndRollBack(shop, [&] { shop.run(); });

    EXPECT_EQ(shop.ptaCount(), 0);
    EXPECT_EQ(shop.counter(), 100);
    EXPECT_EQ(shop.stagedCount(), 1);
}

TEST_P(LaterFaults, BlankKindDeleteKeepsOtherKinds)
{
    LaterShop shop(QString::fromUtf8(GetParam()));
    shop.setCounter(100);
    shop.stage(simpleRow(QString(), QStringLiteral("777")));
    shop.stage(simpleRow(QStringLiteral("B"), QStringLiteral("777")));

    shop.run();

    EXPECT_EQ(shop.stagedCount(), 0);
    EXPECT_EQ(shop.count(QStringLiteral("Select Count(*) From Pta7 Where Kind = 'B'")), 2);  // 777 and R1
}

INSTANTIATE_TEST_SUITE_P(Families, LaterFaults, testing::Values("V.46 (Bar)", "P.45 (Bar)"));

// The flag pair in the statement text of each option: a trigger stops the first
// insert into Pta7, whose text is then still in strSQL.
struct FlagCase {
    const char* tag;
    bool sqlOption;
    const char* flags;
};

void PrintTo(const FlagCase& c, std::ostream* os)
{
    *os << c.tag << (c.sqlOption ? " SQL" : " file");
}

class LaterFlags : public testing::TestWithParam<FlagCase> {};

TEST_P(LaterFlags, FlagWordsOfEachOption)
{
    const FlagCase& c = GetParam();
    LaterShop shop(QString::fromUtf8(c.tag), !c.sqlOption);
    shop.setCounter(100);
    execSql(shop.path, QStringLiteral("Create Trigger StopPta Before Insert On Pta7 Begin Select Raise(Abort, 'stop'); End"));
    shop.stage(simpleRow(QStringLiteral("A"), QStringLiteral("K1")));

    runAndRollBack(shop, [&] { shop.run(); });

    const QString sql = shop.s.strSQL;
    EXPECT_TRUE(sql.startsWith(QStringLiteral("Insert Into Pta7 Values( "))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QString::fromUtf8(c.flags))) << sql.toStdString();
    if (c.sqlOption || std::string_view(c.flags) != ", True, False, ") {
        EXPECT_FALSE(sql.contains(QStringLiteral("True"))) << sql.toStdString();
    }
    EXPECT_EQ(shop.stagedCount(), 1);
    EXPECT_EQ(shop.counter(), 100);
}

INSTANTIATE_TEST_SUITE_P(Options, LaterFlags,
                         testing::Values(FlagCase{"V.46 (Bar)", false, ", True, False, "},
                                         FlagCase{"V.46 (Bar)", true, ", 0, 1, 0, '', '', 0,"},
                                         FlagCase{"P.43", false, ", True, False, "},
                                         FlagCase{"P.43", true, ", 0, 0, 0, 1, 0, '', 0,"},
                                         FlagCase{"P.44 (Bar)", true, ", 0, 0, 0, 0, 1, 0, '', 0,"},
                                         FlagCase{"D.47 (Bar)", false, ", True, False, "},
                                         FlagCase{"P.46 (Bar)", true, ", 0, 0, 0, 1, 0, '', 0,"},
                                         FlagCase{"P.48 (Bar)", false, ", True, False, "},
                                         FlagCase{"P.48 (Bar)", true, ", 0, 0, 0, 1, 0, '', 0,"},
                                         FlagCase{"P.61 (Bar)", false, ", 0, 0, 0, 1, 0, '', 0,"},
                                         FlagCase{"P.61 (Bar)", true, ", 0, 0, 0, 1, 0, '', 0,"}));

// The find texts: EFindText from the EName as staged, TFindText from the name
// shown.
struct FindCase {
    const char* tag;
    const char* eName;
    const char* tName;
    QStringList models;
    const char* eFind;
    const char* tFind;
    const char* shownName;
};

void PrintTo(const FindCase& c, std::ostream* os)
{
    *os << c.tag << " '" << c.eName << "' '" << c.tName << "'";
}

class LaterFindTexts : public testing::TestWithParam<FindCase> {};

TEST_P(LaterFindTexts, FromNamesAndModels)
{
    const FindCase& c = GetParam();
    LaterShop shop(QString::fromUtf8(c.tag));
    shop.setCounter(100);
    Staged r = simpleRow(QStringLiteral("A"), QStringLiteral("K1"));
    r.eName = QString::fromUtf8(c.eName);
    r.tName = QString::fromUtf8(c.tName);
    r.models = c.models;
    shop.stage(r);

    shop.run();

    const int at = shop.tag == u"P.52" ? 9 : 11;  // EFindText, EName, TFindText, TName
    for (int id : {101, 102}) {
        const QStringList row = shop.ptaRow(id);
        ASSERT_EQ(row.size(), shop.shape.ptaWidth);
        EXPECT_EQ(row.mid(at - 1, 4), (QStringList{QString::fromUtf8(c.eFind), QString::fromUtf8(c.eName).trimmed(),
                                                   QString::fromUtf8(c.tFind), QString::fromUtf8(c.shownName)}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, LaterFindTexts,
    testing::Values(FindCase{"P.52", " BOLT ", "", {QStringLiteral("D21"), QStringLiteral("D22")}, "BOLT  D21, D22",
                             "BOLT  D21, D22", "BOLT"},
                    FindCase{"P.64 (Bar)", "", "สลัก", {QStringLiteral("D21"), QStringLiteral("D22")}, "D21, D22",
                             "สลัก  D21, D22", "สลัก"},
                    FindCase{"P.65 (Bar)", "BOLT", "สลัก", {}, "BOLT", "สลัก", "สลัก"},
                    FindCase{"P.52", "", "", {}, "", "", ""}));

// A stored part staged again without replacement numbers keeps its group and gets
// one more row paired with 0 beside it.
TEST(LaterGroups, StoredPartWithoutReplacementsGetsTheLoneRowBesideItsGroup)
{
    LaterShop shop(QStringLiteral("P.48 (Bar)"));
    shop.setCounter(100);
    shop.storePart(50, QStringLiteral("A"), QStringLiteral("K1"));
    shop.storePart(60, QStringLiteral("B"), QStringLiteral("R1"));
    insertRows(shop.path, QStringLiteral("AltG7"), {{0, 50, 60}, {0, 60, 50}});
    Staged r = simpleRow(QStringLiteral("A"), QStringLiteral("K-1"));
    r.alts = {{QStringLiteral("B"), QStringLiteral("K-1")}};  // the part's own number: skipped
    shop.stage(r);

    shop.run();

    EXPECT_EQ(shop.groupPairs(), (Pairs{{50, 0}, {50, 60}, {60, 50}}));
    EXPECT_EQ(shop.ptaCount(), 2);
    EXPECT_EQ(shop.stagedCount(), 0);
}

// "P.49 (Bar)": the rows of replacement numbers 2 to 5 begin with 1, whatever the
// slots before them hold.
TEST(LaterP49, LaterReplacementRowsBeginWithOne)
{
    LaterShop shop(QStringLiteral("P.49 (Bar)"));
    shop.setCounter(100);
    Staged r = simpleRow(QStringLiteral("A"), QStringLiteral("K1"));
    r.alts = {{QString(), QString()}, {QStringLiteral("B"), QStringLiteral("R2")}, {QString(), QStringLiteral("R3")}};
    shop.stage(r);

    shop.run();

    EXPECT_EQ(shop.ptaRow(101).value(0), QStringLiteral("0"));
    EXPECT_EQ(shop.ptaRow(102).value(0), QStringLiteral("1"));
    EXPECT_EQ(shop.ptaRow(103).value(0), QStringLiteral("1"));
}

// "V.46 (Bar)": the date key is taken once per call, before the first staged row,
// from the run's clock; the window sees each staged row once.
TEST(LaterV46, DateKeyOncePerCall)
{
    LaterShop shop(QStringLiteral("V.46 (Bar)"));
    shop.setCounter(100);
    FixedClock clock(QDate(2025, 12, 31));
    shop.s.clock = &clock;
    TestUi ui;
    int events = 0;
    ui.onEvents = [&] {
        ++events;
        clock.set(QDate(2026, 1, 1));  // midnight passes during the call
    };
    shop.s.ui = &ui;
    Staged first = simpleRow(QStringLiteral("A"), QStringLiteral("K1"));
    first.alts.clear();
    Staged second = simpleRow(QString(), QStringLiteral("K2"));
    second.alts.clear();
    second.tName = QStringLiteral("สลัก");
    shop.stage(first);
    shop.stage(second);

    shop.run(3);

    EXPECT_EQ(events, 2);
    EXPECT_EQ(shop.ptaRow(101).value(40), QStringLiteral("25681231"));
    EXPECT_EQ(shop.ptaRow(102).value(40), QStringLiteral("25681231"));
    EXPECT_EQ(ui.progressText, QStringLiteral("กำลังเพิ่มข้อมูลใหม่  VADUDA_3  (0)  100 %"));
    EXPECT_EQ(ui.itemText, QStringLiteral("K2 - สลัก   "));

    shop.stage(simpleRow(QStringLiteral("A"), QStringLiteral("K3")));
    shop.run(3);
    EXPECT_EQ(shop.ptaRow(103).value(40), QStringLiteral("25690101"));  // the next call reads the clock again
}

}  // namespace
}  // namespace morvane::test
