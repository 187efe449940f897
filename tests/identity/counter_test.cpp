/*
 * Checks that GetNextID hands out and stores the same numbers whether the shop is opened with the
 * Access option or the SQL option. One test sends a mixed series of names through one file and
 * compares the answers, the row after each call and the final table. The other gives it counters
 * it cannot raise, or no table, and expects 0, unchanged rows and a connection that still works.
 */
#include "identity/identity.h"
#include "identity_test_util.h"

using namespace morvane;
using namespace morvane::test;

namespace {

const char* formName(bool optAccess)
{
    return optAccess ? "recordset (Access option)" : "statements (SQL option)";
}

// NameID, LastID and the stored type of LastID, in name order.
Rows counterRows(const ShopDb& db)
{
    return queryRows(db.path, QStringLiteral("SELECT NameID, LastID, typeof(LastID) FROM LastID ORDER BY NameID"));
}

}  // namespace

TEST(Counters, BothFormsHandOutTheSameIdsAndStoreTheSameRows)
{
    // The calls run in sequence on one file, so an expected number depends on the earlier calls
    // with the same name.
    struct Call {
        const char* name;
        qint32 expected;
    };
    // Per-brand counters count on their own; the others serve all brands.
    const std::vector<Call> calls = {
        {"Pta7", 42}, {"Pta12", 1}, {"Pta7", 43}, {"PartID", 1},  {"ENameID", 1},
        {"TNameID", 1}, {"ModelID", 6}, {"PartID", 2}, {"Pta12", 2}, {"O'Brien", 1},
    };
    // Listed in text order to match the query: Pta12 comes before Pta7 because "1" sorts before
    // "7".
    const Rows expected = {
        {QStringLiteral("ENameID"), 1, QStringLiteral("integer")},
        {QStringLiteral("ModelID"), 6, QStringLiteral("integer")},
        {QStringLiteral("O'Brien"), 1, QStringLiteral("integer")},
        {QStringLiteral("PartID"), 2, QStringLiteral("integer")},
        {QStringLiteral("Pta12"), 2, QStringLiteral("integer")},
        {QStringLiteral("Pta7"), 43, QStringLiteral("integer")},
        {QStringLiteral("TNameID"), 1, QStringLiteral("integer")},
    };
    for (bool optAccess : {true, false}) {
        SCOPED_TRACE(formName(optAccess));
        ShopDb db(QStringLiteral("V.31"), {shop::lastIdTable()}, optAccess);
        // Two counters have a row to start from: Pta7 goes from 41 to 42, then 43, and ModelID
        // from 5 to 6. The other names have none, so their first call must create the row and
        // answer 1.
        db.insert(QStringLiteral("LastID"), {{QStringLiteral("Pta7"), 41}, {QStringLiteral("ModelID"), 5}});
        for (const Call& c : calls) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(GetNextID(db.s, QString::fromUtf8(c.name)), c.expected);
            EXPECT_FALSE(db.s.rsFind.isOpen());
            // The ID handed out is stored at once, in the counter's one row.
            EXPECT_EQ(queryRows(db.path, QStringLiteral("SELECT LastID FROM LastID WHERE NameID = ?"),
                                {QString::fromUtf8(c.name)}),
                      Rows{{c.expected}});
        }
        EXPECT_EQ(counterRows(db), expected);
    }
}

TEST(Counters, FailuresAnswerZeroLeaveTheRowAsItWasAndLetTheWorkGoOn)
{
    struct Case {
        const char* what;
        QStringList tables;
        Rows stored;  // LastID rows before the call
    };
    // 2147483647 is the largest qint32, so the next ID would not fit. An empty value is not
    // treated like a missing row, which would start at 1.
    const std::vector<Case> cases = {
        {"empty value", {shop::lastIdTable()}, {{QStringLiteral("Pta7"), QVariant()}}},
        {"value at the top of the range", {shop::lastIdTable()}, {{QStringLiteral("Pta7"), 2147483647}}},
        {"value that is not a whole number", {shop::lastIdTable()}, {{QStringLiteral("Pta7"), 4.5}}},
        {"no LastID table", {QStringLiteral("Other(A Long)")}, {}},
    };
    for (bool optAccess : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(formName(optAccess)) + ", " + c.what);
            ShopDb db(QStringLiteral("V.31"), c.tables, optAccess);
            db.insert(QStringLiteral("LastID"), c.stored);
            // Without a LastID table there is nothing to read, so the comparison is left out for
            // that case.
            const Rows before = c.stored.isEmpty() ? Rows{} : counterRows(db);

            EXPECT_EQ(GetNextID(db.s, QStringLiteral("Pta7")), 0);
            EXPECT_FALSE(db.s.rsFind.isOpen());
            if (!c.stored.isEmpty()) {
                // The rows include the stored type, so 4.5 turned into a whole number or a text
                // would be noticed.
                EXPECT_EQ(counterRows(db), before);
            }
            // The connection still serves the transfer.
            db.s.rsFind.open(QStringLiteral("Select 1 As One"), db.s.shop());
            // The query reads no table, so it has its one row even in the case without LastID.
            EXPECT_FALSE(db.s.rsFind.eof());
            db.s.rsFind.close();
        }
    }
}
