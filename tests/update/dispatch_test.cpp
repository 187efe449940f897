// The dispatcher: the routine of the trimmed version tag, the default one otherwise.

#include "update_test_util.h"

using namespace morvane;
using namespace morvane::test;

TEST(UpdateDispatch, ChoosesTheRoutineOfTheTrimmedTag)
{
    struct Case {
        const char* tag;
        const char* outcome;  // "Price1": P.45 found the folded number; "Price": P.64; "staged": the default routine
    };
    const std::vector<Case> cases = {
        {"P.45 (Bar)", "Price1"},   {"  P.45 (Bar) ", "Price1"}, {"p.45 (bar)", "staged"},
        {"P.45  (Bar)", "staged"},  {"P.64 (Bar)", "Price"},     {"V.31", "staged"},
        {"P.61 (Bar)", "staged"},   {"Unknown", "staged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        UpdateDb db(QStringLiteral("P.45 (Bar)"), true);
        db.s.strVer = u8(c.tag);
        db.insert(QStringLiteral("Pta7"), QStringLiteral("PartID, Kind, PartNO, FPartNO, UpRec, Price, Sale, Price1"),
                  {{11, u8("K"), u8("AB-100"), u8("AB100"), 0, 10, 9, 10}});
        // The list writes the number without its dash: only a folded look-up finds it.
        EXPECT_EQ(UpdatePartByVersion(db.s, listRow(u8("K"), u8("AB100"), u8("50"))), 0);
        const Rows stored = db.rows(QStringLiteral("SELECT Price, Price1 FROM Pta7"));
        const int staged = db.value(QStringLiteral("SELECT count(*) FROM PriceList")).toInt();
        const std::string outcome = c.outcome;
        EXPECT_EQ(stored, (Rows{{outcome == "Price" ? 50 : 10, outcome == "Price1" ? 50 : 10}}));
        EXPECT_EQ(staged, outcome == "staged" ? 1 : 0);
    }
}

TEST(UpdateDispatch, SendsTheBrandCodeTagsToTheirTables)
{
    for (const char* tag : {"P.66 (Bar)", "P.68 (Bar)"}) {
        SCOPED_TRACE(tag);
        UpdateDb db(u8(tag), true);
        const QString code = brandCodeFor(u8(tag), 7);
        db.insert(QStringLiteral("Pta_") + code, QStringLiteral("PartID, BrandID, FPartNO, UpRec, Price"),
                  {{11, 7, u8("AB100K"), 1, 10}});
        EXPECT_EQ(UpdatePartByVersion(db.s, listRow(u8("K"), u8("AB-100"), u8("50"))), 0);
        EXPECT_EQ(db.value(QStringLiteral("SELECT Price FROM Pta_") + code).toInt(), 50);
    }
}
