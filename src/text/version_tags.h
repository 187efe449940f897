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

struct VersionTraits {
    const char16_t* tag;        // exact text of System.Ver, trimmed
    TableScheme scheme;
    int brandCodeDigits;        // 2 or 3 for the brand-code scheme, 0 otherwise
    bool foldedShortKey;        // short part number is the folded number
};

inline constexpr std::array<VersionTraits, 28> kVersionTable{{
    {u"Ver 3.1 SQL", TableScheme::BrandID, 0, false},
    {u"V.31", TableScheme::BrandID, 0, false},
    {u"V.32", TableScheme::BrandID, 0, false},
    {u"V.33", TableScheme::BrandID, 0, false},
    {u"V.34", TableScheme::BrandID, 0, false},
    {u"V.41", TableScheme::BrandID, 0, false},
    {u"V.42", TableScheme::BrandID, 0, false},
    {u"V.43", TableScheme::BrandID, 0, false},
    {u"V.45", TableScheme::BrandID, 0, false},
    {u"V.46 (Bar)", TableScheme::BrandID, 0, false},
    {u"V.51", TableScheme::BrandID, 0, false},
    {u"V.61", TableScheme::BrandID, 0, false},
    {u"P.42", TableScheme::BrandID, 0, false},
    {u"P.43", TableScheme::BrandID, 0, false},
    {u"P.44 (Bar)", TableScheme::BrandID, 0, false},
    {u"P.45 (Bar)", TableScheme::BrandID, 0, true},
    {u"P.46 (Bar)", TableScheme::BrandID, 0, false},
    {u"P.47001 (Bar)", TableScheme::BrandID, 0, false},
    {u"P.48 (Bar)", TableScheme::BrandID, 0, true},
    {u"P.49 (Bar)", TableScheme::BrandID, 0, true},
    {u"P.52", TableScheme::BrandID, 0, false},
    {u"P.61 (Bar)", TableScheme::BrandID, 0, false},
    {u"P.62 (Bar)", TableScheme::BrandID, 0, false},
    {u"P.64 (Bar)", TableScheme::BrandID, 0, true},
    {u"P.65 (Bar)", TableScheme::BrandID, 0, true},
    {u"P.66 (Bar)", TableScheme::BrandCode, 2, false},
    {u"P.68 (Bar)", TableScheme::BrandCode, 3, false},
    {u"D.47 (Bar)", TableScheme::BrandID, 0, false},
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
