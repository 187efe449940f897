// Rows of the shop databases that find parts by their folded number: "P.45 (Bar)",
// "P.64 (Bar)" with "P.65 (Bar)", "P.48 (Bar)" and "P.49 (Bar)". Each row carries
// the folded number where the other layouts carry the short one, and the number
// a second time.

#include "addition/layout.h"
#include "addition/layout_rows.h"

namespace morvane::addition {

namespace {

using enum Source;

Layout folded(const Values& partRow, const Values& replacementRow, const Values& altRow = fourValueAltRow())
{
    return makeLayout(LookupFamily::FoldedNumber, partRow, replacementRow, altRow);
}

Layout folded(const Values& partRow)
{
    return folded(partRow, replacementRowOf(partRow));
}

// The short number of these tags is the folded one.
Layout p45()
{
    return folded(Values{Zero,      PartId,      Kind,        ShortPartNo, PartNo,    AltKind1, AltNo1, Empty,
                         PartNo,    EName,       ThaiSortKey, DisplayName, Description, ModelText, Empty, Import,
                         Price,     Zero,        Zero,        Zero,        Sale} +
                  zeros(6) + Values{Empty, Empty, Empty, Empty} + zeros(5) +
                  Values{BrandId, Zero, Zero, FullPartNo} + zeros(7));
}

// Two zeros before the ID, the find texts beside the names, no BrandID.
Layout p64()
{
    return folded(Values{Zero,      Zero,      PartId,    Kind,      ShortPartNo, PartNo,    AltKind1,
                         AltNo1,    Empty,     PartNo,    EFindText, EName,       TFindText, DisplayName,
                         Description, ModelText, Empty,   Import,    Price,       Zero,      Sale,
                         Zero,      Zero,      Empty} +
                  zeros(5) + Values{Empty, Empty, Zero, Zero, Zero, Empty, Empty});
}

Layout p48()
{
    return folded(Values{Zero,      PartId,      Kind,        FoldedPartNo, PartNo,    PartNo,   AltKind1, AltNo1,
                         Empty,     EName,       ThaiSortKey, DisplayName,  Description, ModelText, Empty,  Import,
                         Empty,     Price,       DisPrice,    Sale,         DisSale,   Zero,     Zero,     Zero,
                         True,      False,       Empty} +
                  zeros(5) + Values{BrandId, Zero, Zero, FullPartNo} + zeros(7));
}

// A short row without the BrandID and the FullPartNo; the rows of replacement
// numbers 2 to 5 begin with 1. Alt rows carry a 1 and the sale price as well.
Layout p49()
{
    const Values tailValues = Values{Empty, One} + zeros(4);
    const Values partRow = Values{Zero,      PartId,      Kind,        FoldedPartNo, PartNo,    PartNo,
                                  AltKind1,  AltNo1,      Empty,       EName,        ThaiSortKey, DisplayName,
                                  Description, ModelText, Empty,       Import,       Empty,     Price,
                                  DisPrice,  Sale,        DisSale} +
                           tailValues;
    Values replacementRow = replacementRowOf(partRow);
    replacementRow.front() = Value(LaterReplacement);
    return folded(partRow, replacementRow, Values{PartId, One, Kind, PartNo, Price, Sale});
}

}  // namespace

std::vector<RoutineLayout> foldedNumberLayouts()
{
    return {
        {AdditionRoutine::P45, p45()},
        {AdditionRoutine::P64, p64()},
        {AdditionRoutine::P48, p48()},
        {AdditionRoutine::P49, p49()},
    };
}

}  // namespace morvane::addition
