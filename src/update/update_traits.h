#pragma once
// What differs between the update routines: how a part is looked up, which columns
// take its names and prices, when the price texts are written, which shop tables
// keep copies of its names and prices, and how its tables are named. The one
// refresh engine reads this table; nothing else tells the routines apart.

#include "text/version_tags.h"

#include <QString>
#include <array>

namespace morvane::update_detail {

// The column and key a list part is looked up by.
enum class LookupKey {
    PartNo,    // PartNO = the trimmed number, with a Kind term for a non-blank kind
    FoldedNo,  // FPartNO = the number without blanks, "/" and "-", with a Kind term
    FindKey,   // FPartNO = the find key of the cleaned number followed by the cleaned kind
};

// What is written beside a name in the parts table.
enum class NameColumns {
    SortKey,      // IndTName (the Thai sort key) with TName
    SearchTexts,  // EFind with EName, TFind with TName
    NameIds,      // ENameID and ChrEName with EName, TNameID and ChrTName with TName
};

// When DisPrice and DisSale are written.
enum class PriceTexts {
    ForDisTags,  // only where the version table says the tag keeps price texts
    Always,
    Never,
};

// Shop tables that keep copies of a part's names and prices, and what else follows
// a part's prices in its scheme.
struct Companions {
    std::array<const char16_t*, 4> eName;  // unused slots are nullptr
    std::array<const char16_t*, 4> tName;
    std::array<const char16_t*, 4> model;
    const char16_t* price;       // its Price column follows the list price; nullptr for none
    bool keyedByBrand;           // rows keyed by BrandID and PartID
    const char16_t* altSale;     // column of the number table that follows the sale price; nullptr for none
    bool dropUndiscountedSales;  // a sale price deletes the part's DetailSaleRem rows without discount
};

inline constexpr Companions kBrandIdCompanions{
    {u"MovementStock", u"SPG", nullptr, nullptr},
    {u"MovementStock", u"SPG", u"Price", u"Sale"},
    {u"MovementStock", u"SPG", u"Price", u"Sale"},
    u"SPG",
    true,
    nullptr,
    false,
};

inline constexpr Companions kBrandCodeCompanions{
    {u"Pta_Doc", nullptr, nullptr, nullptr},
    {u"Pta_Doc", nullptr, nullptr, nullptr},
    {u"Pta_Doc", nullptr, nullptr, nullptr},
    nullptr,
    false,
    u"ASale",
    true,
};

struct RoutineTraits {
    UpdateRoutine routine;
    LookupKey key;
    NameColumns names;
    const char16_t* priceColumn;  // price and sale price of the parts table
    const char16_t* saleColumn;
    PriceTexts priceTexts;
    // 2 or 3: tables named Pta_<BrandCode> with a code of that many digits, the
    // part refreshed in the tables of every brand of its group and linked to its
    // models; 0: tables named Pta<BrandID>.
    int brandCodeDigits;
    const Companions* companions;
    bool writesAltNo;         // lAtNO takes the first replacement number
    bool checksConnection;    // a message before the Thai name when cnADO2 is not open
    bool findKeyRetry;        // a second look-up by the find key of the number (intTryFoldedNo)
    const char16_t* partNoBrand;  // build brand whose list number is written back; nullptr for none
};

inline constexpr std::array<RoutineTraits, 9> kRoutines{{
    // routine, look-up, names, price and sale columns, price texts;
    // code digits, companions, lAtNO, connection check, find-key retry, part-number brand
    {UpdateRoutine::Default, LookupKey::PartNo, NameColumns::SortKey, u"Price", u"Sale", PriceTexts::ForDisTags,
     0, &kBrandIdCompanions, true, false, false, nullptr},
    {UpdateRoutine::P45, LookupKey::FoldedNo, NameColumns::SearchTexts, u"Price1", u"Sale1", PriceTexts::Never,
     0, &kBrandIdCompanions, true, false, false, nullptr},
    {UpdateRoutine::P48, LookupKey::FoldedNo, NameColumns::SortKey, u"Price", u"Sale", PriceTexts::Always,
     0, &kBrandIdCompanions, true, true, false, nullptr},
    {UpdateRoutine::P49, LookupKey::FoldedNo, NameColumns::SortKey, u"Price", u"Sale", PriceTexts::Always,
     0, &kBrandIdCompanions, true, false, false, nullptr},
    {UpdateRoutine::P61, LookupKey::PartNo, NameColumns::SortKey, u"Price", u"Sale", PriceTexts::Always,
     0, &kBrandIdCompanions, true, false, true, nullptr},
    {UpdateRoutine::P64, LookupKey::FoldedNo, NameColumns::SearchTexts, u"Price", u"Sale", PriceTexts::Never,
     0, &kBrandIdCompanions, true, false, false, nullptr},
    {UpdateRoutine::P65, LookupKey::FoldedNo, NameColumns::SearchTexts, u"Price", u"Sale", PriceTexts::Never,
     0, &kBrandIdCompanions, true, false, false, nullptr},
    {UpdateRoutine::P66, LookupKey::FindKey, NameColumns::NameIds, u"Price", u"Sale", PriceTexts::Always,
     2, &kBrandCodeCompanions, false, false, false, nullptr},
    {UpdateRoutine::P68, LookupKey::FindKey, NameColumns::NameIds, u"Price", u"Sale", PriceTexts::Always,
     3, &kBrandCodeCompanions, false, false, false, u"SUZUKI"},
}};

const RoutineTraits& traitsOf(UpdateRoutine routine);

}  // namespace morvane::update_detail
