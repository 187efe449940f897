// Rows of the later shop databases that find parts by kind and number: "V.46 (Bar)",
// "P.43", "P.44 (Bar)", "P.46 (Bar)" with "P.47001 (Bar)", "P.62 (Bar)" and
// "D.47 (Bar)", "P.52" and "P.61 (Bar)".

#include "addition/layout.h"
#include "addition/layout_rows.h"

namespace morvane::addition {

namespace {

using enum Source;

// Values 1 to 16 of the row, up to the text behind the import note.
Values head(Source shortKey)
{
    return {Zero,  PartId,      Kind,        shortKey,  PartNo, AltKind1, AltNo1, Empty,
            EName, ThaiSortKey, DisplayName, Description, ModelText, Empty, Import, Empty};
}

// From the BrandID to the FullPartNo and the seven zeros behind it.
Values tail()
{
    return Values{BrandId, Zero, Zero, FullPartNo} + zeros(7);
}

Layout v46()
{
    return kindAndNumberLayout(head(ShortPartNo) + Values{Price, Zero, Sale, Zero, True, False, Empty, Empty} +
                               zeros(5) + tail() + Values{DateKey});
}

Layout p43()
{
    return kindAndNumberLayout(head(ShortPartNo) + Values{Price, Zero, Zero, Zero, Sale, Zero, Zero, Zero, True,
                                                          False, Empty} +
                               zeros(5) + tail());
}

Layout p44()
{
    return kindAndNumberLayout(head(ShortPartNo) + Values{Price, Zero, Sale, Zero, Zero, Zero, Zero, True, False,
                                                          Empty} +
                               zeros(5) + tail());
}

// The discount texts behind each price.
Layout p46()
{
    return kindAndNumberLayout(head(ShortPartNo) + Values{Price, DisPrice, Sale, DisSale, Zero, Zero, Zero, True,
                                                          False, Empty} +
                               zeros(5) + tail());
}

// The find texts in place of the sort key, no flags.
Layout p52()
{
    const Values row = Values{Zero,      PartId, Kind,      ShortPartNo, PartNo,      AltKind1, AltNo1,
                              Empty,     EFindText, EName,  TFindText,   DisplayName, Description, ModelText,
                              Empty,     Import, Price,     Zero,        Sale,        Zero,     Zero,
                              Empty,     Zero,   Zero,      Zero,        Zero,        Empty,    Zero,
                              BrandId,   Zero,   Zero,      FullPartNo} +
                       zeros(6);
    return kindAndNumberLayout(row);
}

// The folded number in place of the short one; the flags as the numbers 1 and 0.
Layout p61()
{
    return kindAndNumberLayout(head(FoldedPartNo) + Values{Price, DisPrice, Sale, DisSale, Zero, Zero, Zero, One,
                                                           Zero, Empty} +
                               zeros(5) + tail());
}

}  // namespace

std::vector<RoutineLayout> kindAndNumberLayouts()
{
    return {
        {AdditionRoutine::V46, v46()}, {AdditionRoutine::P43, p43()}, {AdditionRoutine::P44, p44()},
        {AdditionRoutine::P46, p46()}, {AdditionRoutine::P52, p52()}, {AdditionRoutine::P61, p61()},
    };
}

}  // namespace morvane::addition
