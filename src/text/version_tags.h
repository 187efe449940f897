#pragma once
// The 28 shop-database versions and everything that differs between them.
// Every choice by version tag reads this table; nothing else compares tags.

#include <QString>
#include <array>

namespace morvane {

enum class TableScheme {
    BrandID,    // Pta<BrandID>, Alt<BrandID>, AltG<BrandID>, FacD<BrandID>
    BrandCode,  // Pta_<BrandCode>, Pta_Alt_<BrandCode>, Pta_AltG_<BrandCode>
};

// The update routine of a tag (the chunk pass's choice; the pass over PriceListAll
// sends "P.61 (Bar)" rows to Default).
enum class UpdateRoutine { Default, P45, P48, P49, P61, P64, P65, P66, P68 };

// The addition routine of a tag; several tags share one.
enum class AdditionRoutine {
    Ver31Sql, V31, V33, V34, V42, V43, V45,  // first generation
    V46, P43, P44, P46, P52, P61,            // later kind-and-number layouts
    P45, P48, P49, P64,                      // folded-number layouts
    P66, P68,                                // brand-code scheme
};

struct VersionTraits {
    const char16_t* tag;        // exact text of System.Ver, trimmed
    TableScheme scheme;
    int brandCodeDigits;        // 2 or 3 for the brand-code scheme, 0 otherwise
    bool foldedShortKey;        // short part number is the folded number
    UpdateRoutine update;
    AdditionRoutine addition;
    bool keepsPriceTexts;       // its parts tables take the list's DisPrice and DisSale
};

inline constexpr std::array<VersionTraits, 28> kVersionTable{{
    {u"Ver 3.1 SQL", TableScheme::BrandID, 0, false, UpdateRoutine::Default, AdditionRoutine::Ver31Sql, false},
    {u"V.31", TableScheme::BrandID, 0, false, UpdateRoutine::Default, AdditionRoutine::V31, false},
    {u"V.32", TableScheme::BrandID, 0, false, UpdateRoutine::Default, AdditionRoutine::V31, false},
    {u"V.33", TableScheme::BrandID, 0, false, UpdateRoutine::Default, AdditionRoutine::V33, false},
    {u"V.34", TableScheme::BrandID, 0, false, UpdateRoutine::Default, AdditionRoutine::V34, false},
    {u"V.41", TableScheme::BrandID, 0, false, UpdateRoutine::Default, AdditionRoutine::V31, false},
    {u"V.42", TableScheme::BrandID, 0, false, UpdateRoutine::Default, AdditionRoutine::V42, false},
    {u"V.43", TableScheme::BrandID, 0, false, UpdateRoutine::Default, AdditionRoutine::V43, false},
    {u"V.45", TableScheme::BrandID, 0, false, UpdateRoutine::Default, AdditionRoutine::V45, false},
    {u"V.46 (Bar)", TableScheme::BrandID, 0, false, UpdateRoutine::Default, AdditionRoutine::V46, false},
    {u"V.51", TableScheme::BrandID, 0, false, UpdateRoutine::Default, AdditionRoutine::V31, false},
    {u"V.61", TableScheme::BrandID, 0, false, UpdateRoutine::Default, AdditionRoutine::V31, false},
    {u"P.42", TableScheme::BrandID, 0, false, UpdateRoutine::Default, AdditionRoutine::V31, false},
    {u"P.43", TableScheme::BrandID, 0, false, UpdateRoutine::Default, AdditionRoutine::P43, false},
    {u"P.44 (Bar)", TableScheme::BrandID, 0, false, UpdateRoutine::Default, AdditionRoutine::P44, false},
    {u"P.45 (Bar)", TableScheme::BrandID, 0, true, UpdateRoutine::P45, AdditionRoutine::P45, false},
    {u"P.46 (Bar)", TableScheme::BrandID, 0, false, UpdateRoutine::Default, AdditionRoutine::P46, true},
    {u"P.47001 (Bar)", TableScheme::BrandID, 0, false, UpdateRoutine::Default, AdditionRoutine::P46, true},
    {u"P.48 (Bar)", TableScheme::BrandID, 0, true, UpdateRoutine::P48, AdditionRoutine::P48, false},
    {u"P.49 (Bar)", TableScheme::BrandID, 0, true, UpdateRoutine::P49, AdditionRoutine::P49, false},
    {u"P.52", TableScheme::BrandID, 0, false, UpdateRoutine::Default, AdditionRoutine::P52, false},
    {u"P.61 (Bar)", TableScheme::BrandID, 0, false, UpdateRoutine::P61, AdditionRoutine::P61, true},
    {u"P.62 (Bar)", TableScheme::BrandID, 0, false, UpdateRoutine::Default, AdditionRoutine::P46, true},
    {u"P.64 (Bar)", TableScheme::BrandID, 0, true, UpdateRoutine::P64, AdditionRoutine::P64, false},
    {u"P.65 (Bar)", TableScheme::BrandID, 0, true, UpdateRoutine::P65, AdditionRoutine::P64, false},
    {u"P.66 (Bar)", TableScheme::BrandCode, 2, false, UpdateRoutine::P66, AdditionRoutine::P66, false},
    {u"P.68 (Bar)", TableScheme::BrandCode, 3, false, UpdateRoutine::P68, AdditionRoutine::P68, false},
    {u"D.47 (Bar)", TableScheme::BrandID, 0, false, UpdateRoutine::Default, AdditionRoutine::P46, true},
}};

// The traits of a tag, compared exactly (case-sensitive) after trimming blanks;
// nullptr for a tag outside the table.
const VersionTraits* findVersion(const QString& tag);

// True for the two tags whose tables are named with the brand code.
bool isBrandCodeScheme(const QString& tag);

// The brand code of a BrandID under the given tag ("07" / "007"); "" when the
// tag is not of the brand-code scheme or the BrandID has no code.
QString brandCodeFor(const QString& tag, qint32 brandId);

}  // namespace morvane
