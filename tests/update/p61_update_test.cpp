// The routine of P.61 (Bar): price texts on every row, and under intTryFoldedNo a
// second look-up by the find key of the number before anything is staged.

#include "update_test_util.h"

#include <algorithm>

using namespace morvane;
using namespace morvane::test;

namespace {

void seed(UpdateDb& db)
{
    db.insert(QStringLiteral("Pta7"), QStringLiteral("PartID, Kind, PartNO, UpRec, Price, Sale, DisPrice, DisSale"),
              {{31, u8("K"), u8("40206-JX00A"), 0, 10, 9, u8("old dp"), u8("old ds")},
               {32, u8("K"), u8("40206JX00A"), 1, 10, 9, u8("old dp"), u8("old ds")},
               {33, u8("J"), u8("40206JX00A"), 0, 10, 9, u8("old dp"), u8("old ds")},
               {34, u8("K"), u8(""), 0, 10, 9, u8("old dp"), u8("old ds")},
               {35, u8("K"), u8("55-1"), 0, 10, 9, u8("old dp"), u8("old ds")},
               {36, u8("K"), u8("661"), 0, 10, 9, u8("old dp"), u8("old ds")}});
}

using Routine = qint16 (*)(RunState&, const ListValues&);

}  // namespace

TEST(P61Update, LooksTheFindKeyUpBeforeStaging)
{
    struct Case {
        const char* what;
        Routine routine;
        qint16 flag;
        const char* kind;
        const char* number;
        std::vector<int> refreshed;  // PartIDs with the list's price and price text
        const char* staged;          // PartNO staged, or nullptr
    };
    const std::vector<Case> cases = {
        {"flag 0: the number as written", UpdatePartP61, 0, "K", "40206-JX00A", {31}, nullptr},
        {"flag 0: a folded store is not reached", UpdatePartP61, 0, "K", "66-1", {}, "66-1"},
        {"flag 1: the number and its find key", UpdatePartP61, 1, "K", "40206-JX00A", {31, 32}, nullptr},
        {"flag 1: found by the find key alone, not staged", UpdatePartP61, 1, "K", "66-1", {36}, nullptr},
        {"flag 1: a stored dash is not reached by a folded list number", UpdatePartP61, 1, "K", "551", {}, "551"},
        {"flag 1: a blank kind matches every kind", UpdatePartP61, 1, "", "40206-JX00A", {31, 32, 33}, nullptr},
        {"flag 1: another kind is not reached", UpdatePartP61, 1, "J", "40206-JX00A", {33}, nullptr},
        // The find key of "-" is empty: the retry would reach the part with the empty number.
        {"flag 1: a number of separators only", UpdatePartP61, 1, "K", "-", {}, "-"},
        // The pass over PriceListAll sends P.61 rows to the default routine, which
        // retries as the tag's own routine does, so the part is not added twice.
        {"default routine, flag 1: found by the find key alone", UpdatePart, 1, "K", "66-1", {36}, nullptr},
        {"default routine, flag 0: a folded store is not reached", UpdatePart, 0, "K", "66-1", {}, "66-1"},
    };
    for (bool optAccess : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(optionName(optAccess)) + ", " + c.what);
            UpdateDb db(QStringLiteral("P.61 (Bar)"), optAccess);
            seed(db);
            db.s.intTryFoldedNo = c.flag;
            ListValues v = listRow(u8(c.kind), u8(c.number), u8("50"));
            v.disPrice = u8("ราคา 'พิเศษ'");
            EXPECT_EQ(c.routine(db.s, v), 0);
            Rows expected;
            for (int id : {31, 32, 33, 34, 35, 36}) {
                const bool hit = std::find(c.refreshed.begin(), c.refreshed.end(), id) != c.refreshed.end();
                expected.push_back({id, hit ? 50 : 10, hit ? u8("ราคา 'พิเศษ'") : u8("old dp"), u8("old ds")});
            }
            EXPECT_EQ(db.rows(QStringLiteral("SELECT PartID, Price, DisPrice, DisSale FROM Pta7 ORDER BY PartID")),
                      expected);
            Rows staged;
            if (c.staged)
                staged.push_back({u8(c.staged), u8("ราคา 'พิเศษ'")});
            EXPECT_EQ(db.rows(QStringLiteral("SELECT PartNO, DisPrice FROM PriceList")), staged);
        }
    }
}

TEST(P61Update, PriceTextsReachRowsOfEveryUpRecWithoutAPrice)
{
    UpdateDb db(QStringLiteral("P.61 (Bar)"), true);
    seed(db);
    db.insert(QStringLiteral("Pta7"), QStringLiteral("PartID, Kind, PartNO, UpRec, Price, Sale, DisPrice, DisSale"),
              {{37, u8("K"), u8("40206-JX00A"), 3, 10, 9, u8("old dp"), u8("old ds")}});
    ListValues v = listRow(u8("K"), u8("40206-JX00A"));
    v.disSale = u8("ขาย");
    UpdatePartP61(db.s, v);
    EXPECT_EQ(db.rows(QStringLiteral("SELECT PartID, Price, DisPrice, DisSale FROM Pta7 WHERE PartID IN (31, 37) "
                                     "ORDER BY PartID")),
              (Rows{{31, 10, u8("old dp"), u8("ขาย")}, {37, 10, u8("old dp"), u8("ขาย")}}));
}
