// The judgement of one list row against the stored prices, for each look-up family.

#include "passes/passes.h"
#include "passes_test_util.h"

#include "db/currency.h"

using namespace morvane;
using namespace morvane::test;

namespace {

// The parse result is dereferenced unchecked, so the text must be a valid amount. Cases with
// nothing stored carry an empty text, and the tests below keep it away from here.
db::Currency money(const char* text)
{
    return *db::Currency::parse(QString::fromLatin1(text));
}

// Gives the verdict as text, so that a failed comparison prints "Missing" rather than a number.
// The question mark is reached only by a value outside the four listed.
const char* verdictName(PriceVerdict v)
{
    switch (v) {
    case PriceVerdict::Skipped: return "Skipped";
    case PriceVerdict::Missing: return "Missing";
    case PriceVerdict::Changed: return "Changed";
    case PriceVerdict::Unchanged: return "Unchanged";
    }
    return "?";
}

}  // namespace

// Pins the decision rule by cases. A list row with price 0 and sale 0 is skipped whether or not
// the part is stored. With price 0 and sale 5, a stored 0 and 4 is Changed but a stored 10 and 4
// is Unchanged. A list sale of 0 is no difference when the prices agree: 10 and 0 against 10 and
// 10 is Unchanged. There is no rounding to two decimals, as 10.5 against 10.4999 is Changed.
TEST(StoredPrice, DecisionOnPricesAndSales)
{
    const struct {
        const char* name;
        bool stored;
        const char *storedPrice, *storedSale, *listPrice, *listSale;
        PriceVerdict expected;
    } cases[] = {
        {"list 0 and 0, part not stored", false, "", "", "0", "0", PriceVerdict::Skipped},
        {"list 0 and 0, part stored otherwise", true, "10", "10", "0", "0", PriceVerdict::Skipped},
        {"list 0 and 5, part not stored", false, "", "", "0", "5", PriceVerdict::Missing},
        {"list 0 and 5, stored 0 and 4", true, "0", "4", "0", "5", PriceVerdict::Changed},
        {"list 0 and 5, stored 10 and 4", true, "10", "4", "0", "5", PriceVerdict::Unchanged},
        {"list 10 and 0, stored 10 and 10", true, "10", "10", "10", "0", PriceVerdict::Unchanged},
        {"list 10, stored 0", true, "0", "0", "10", "0", PriceVerdict::Changed},
        {"list 10 and 8, stored 10 and 8", true, "10", "8", "10", "8", PriceVerdict::Unchanged},
        {"list 10 and 8, stored 10 and 9", true, "10", "9", "10", "8", PriceVerdict::Changed},
        {"list 10.5, stored 10.4999", true, "10.4999", "1", "10.5", "1", PriceVerdict::Changed},
        {"list 12.25 and 3, stored 12.25 and 3", true, "12.25", "3", "12.25", "3", PriceVerdict::Unchanged},
    };
    // The verdict must not depend on how the shop is opened, so the whole table runs once by file
    // and once by server.
    for (bool optAccess : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (optAccess ? " (file)" : " (ODBC)"));
            // A new shop for each case keeps the row of one case from answering the look-up of the
            // next.
            PassDb db(QStringLiteral("V.31"), {1}, optAccess);
            // The row goes in before open(), and only for stored cases, whose price texts are the
            // ones that can be parsed.
            if (c.stored)
                insertNamed(db.shop, QStringLiteral("Pta7"), QStringLiteral("PartID, Kind, PartNO, Price, Sale"),
                            {{1, "1", "A100", money(c.storedPrice).toString(), money(c.storedSale).toString()}});
            db.open();
            const StoredPrice r = CompareStoredPrice(db.s, QStringLiteral("1"), QStringLiteral("A100"),
                                                     money(c.listPrice), money(c.listSale));
            EXPECT_STREQ(verdictName(r.verdict), verdictName(c.expected));
            // Prices are checked only where a stored row was judged. The skipped case with a
            // stored 10 and 10 makes no promise about them.
            if (c.stored && (r.verdict == PriceVerdict::Changed || r.verdict == PriceVerdict::Unchanged)) {
                EXPECT_EQ(r.price, money(c.storedPrice));
                EXPECT_EQ(r.sale, money(c.storedSale));
            }
            // rsFind belongs to the run state and is used again for the next list row, so it has
            // to be closed whatever the verdict was.
            EXPECT_FALSE(db.s.rsFind.isOpen());
        }
    }
}

// The list side is fixed at 250 and 0, so the verdict tells what the look-up read: a stored 240
// gives Changed, 250 gives Unchanged, and a key that does not match gives Missing.
TEST(StoredPrice, LookUpKeyOfEachLayout)
{
    // The key depends on the version tag. Under P.48 "12 345/6-7" folds to 1234567 and is compared
    // with FPartNO beside the kind. Under P.66 the kind is appended to the folded number, so
    // "AB-12 3" with kind 1 looks for AB1231, and with a blank kind for AB123. Brand 7 gives the
    // table names Pta7, Pta_07 and Pta_007.
    const struct {
        const char* name;
        const char* tag;
        const char* table;
        const char* columns;  // PartID, then the key columns, then the two price columns
        Row stored;
        const char *kind, *partNo;
        PriceVerdict expected;
        const char* storedPrice;
    } cases[] = {
        {"kind and number", "V.31", "Pta7", "PartID, Kind, PartNO, Price, Sale", {1, "1", "A100", 240, 0}, "1",
         "A100", PriceVerdict::Changed, "240"},
        {"other kind is another part", "V.31", "Pta7", "PartID, Kind, PartNO, Price, Sale", {1, "2", "A100", 240, 0},
         "1", "A100", PriceVerdict::Missing, ""},
        {"blank kind finds any kind", "V.31", "Pta7", "PartID, Kind, PartNO, Price, Sale", {1, "2", "A100", 240, 0},
         "", "A100", PriceVerdict::Changed, "240"},
        {"number compared as stored", "Ver 3.1 SQL", "Pta7", "PartID, Kind, PartNO, Price, Sale",
         {1, "1", "A-100", 240, 0}, "1", "A100", PriceVerdict::Missing, ""},
        {"folded number under P.48", "P.48 (Bar)", "Pta7", "PartID, Kind, FPartNO, Price, Sale",
         {1, "1", "1234567", 240, 0}, "1", "12 345/6-7", PriceVerdict::Changed, "240"},
        {"folded number under P.64, blank kind", "P.64 (Bar)", "Pta7", "PartID, Kind, FPartNO, Price, Sale",
         {1, "3", "1234567", 250, 0}, "", "12 345/6-7", PriceVerdict::Unchanged, "250"},
        {"P.45 compares Price1 and Sale1", "P.45 (Bar)", "Pta7", "PartID, Kind, FPartNO, Price, Sale, Price1, Sale1",
         {1, "1", "A100", 250, 250, 240, 0}, "1", "A100", PriceVerdict::Changed, "240"},
        {"P.45 ignores Price", "P.45 (Bar)", "Pta7", "PartID, Kind, FPartNO, Price, Sale, Price1, Sale1",
         {1, "1", "A100", 240, 0, 250, 250}, "1", "A100", PriceVerdict::Unchanged, "250"},
        {"P.66 key number then kind", "P.66 (Bar)", "Pta_07", "PartID, FPartNO, Price, Sale",
         {1, "AB1231", 240, 0}, "1", "AB-12 3", PriceVerdict::Changed, "240"},
        {"P.66 blank kind", "P.66 (Bar)", "Pta_07", "PartID, FPartNO, Price, Sale", {1, "AB123", 240, 0}, "",
         "AB-12 3", PriceVerdict::Changed, "240"},
        {"P.68 three-digit code", "P.68 (Bar)", "Pta_007", "PartID, FPartNO, Price, Sale", {1, "AB1231", 250, 0},
         "1", "AB-12 3", PriceVerdict::Unchanged, "250"},
        {"P.68 cleans the number", "P.68 (Bar)", "Pta_007", "PartID, FPartNO, Price, Sale", {1, "A B1", 240, 0}, "1",
         "A'B", PriceVerdict::Missing, ""},
        {"hostile number", "V.31", "Pta7", "PartID, Kind, PartNO, Price, Sale", {1, "1", "A100", 240, 0}, "1",
         "'; Drop Table Pta7; --", PriceVerdict::Missing, ""},
    };
    for (bool optAccess : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (optAccess ? " (file)" : " (ODBC)"));
            PassDb db(QString::fromLatin1(c.tag), {1}, optAccess);
            insertNamed(db.shop, QString::fromLatin1(c.table), QString::fromLatin1(c.columns), {c.stored});
            db.open();
            const StoredPrice r = CompareStoredPrice(db.s, QString::fromLatin1(c.kind), QString::fromLatin1(c.partNo),
                                                     money("250"), money("0"));
            EXPECT_STREQ(verdictName(r.verdict), verdictName(c.expected));
            // An empty storedPrice marks a case that finds no row, so there is no price to
            // compare.
            if (*c.storedPrice) {
                EXPECT_EQ(r.price, money(c.storedPrice));
            }
            // The look-up's connections are closed before the shop is read again. A count of 1
            // shows that the table and its single row outlast the look-up, even when the part
            // number holds SQL text.
            db.close();
            EXPECT_EQ(queryValue(db.shop, QStringLiteral("Select count(*) From %1").arg(c.table)).toInt(), 1);
        }
    }
}

// Both rows have the same kind and number. The first equals the list price of 250, so the verdict
// is Unchanged; judging by the second, at 240, would give Changed.
TEST(StoredPrice, FirstStoredRowDecides)
{
    PassDb db(QStringLiteral("V.31"));
    insertNamed(db.shop, QStringLiteral("Pta7"), QStringLiteral("PartID, Kind, PartNO, Price, Sale"),
                {{1, "1", "A100", 250, 0}, {2, "1", "A100", 240, 0}});
    db.open();
    EXPECT_EQ(CompareStoredPrice(db.s, "1", "A100", money("250"), money("0")).verdict, PriceVerdict::Unchanged);
}

TEST(StoredPrice, NumberThatNamesNoPartIsNotLookedUp)
{
    // A blank number, or one that folds to nothing, names no part: never reported as missing.
    const struct {
        const char* tag;
        const char* partNo;
    } cases[] = {{"V.31", ""}, {"P.45 (Bar)", " - / "}, {"P.66 (Bar)", "**"}};
    // No part is stored and the list price is 250, so neither a match nor the rule for zero prices
    // can explain Skipped. Under P.66 the kind is part of the key: "**" folds to nothing and would
    // leave the bare kind 1 to search for.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        PassDb db(QString::fromLatin1(c.tag));
        db.open();
        EXPECT_EQ(CompareStoredPrice(db.s, "1", QString::fromLatin1(c.partNo), money("250"), money("0")).verdict,
                  PriceVerdict::Skipped);
    }
}

// A Null price raises an error instead of counting as 0, which would be reported as Changed. The
// recordset must be closed on that path too, since the same run state is used again right after.
TEST(StoredPrice, NullStoredPriceAndMissingTableRaise)
{
    PassDb db(QStringLiteral("V.31"));
    insertNamed(db.shop, QStringLiteral("Pta7"), QStringLiteral("PartID, Kind, PartNO, Price, Sale"),
                {{1, "1", "A100", QVariant(), 0}});
    db.open();
    EXPECT_ANY_THROW(CompareStoredPrice(db.s, "1", "A100", money("250"), money("0")));
    EXPECT_FALSE(db.s.rsFind.isOpen());
    // The shop was created for brand 7, so brand 8 leads the look-up to a table that does not
    // exist.
    db.s.lngBrandID = 8;
    EXPECT_ANY_THROW(CompareStoredPrice(db.s, "1", "A100", money("250"), money("0")));
}
