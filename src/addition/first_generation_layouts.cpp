// Rows of the first-generation shop databases: "Ver 3.1 SQL", "V.31" to "V.45",
// "V.51", "V.61" and "P.42". All share one frame of the part row and differ in the
// stretch between the sale price and the BrandID (and "V.45" in the order of the
// description and the model text).

#include "addition/layout.h"

namespace morvane::addition {

namespace {

using enum Source;
using Values = std::vector<Value>;

Values operator+(Values a, const Values& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Values zeros(int n)
{
    return Values(std::size_t(n), Value(Zero));
}

// Values 1 to 19 of the base row, up to the sale price. A replacement number's row
// carries no first replacement pair, description or import note of its own.
Values head(bool part)
{
    return {Zero,        PartId,
            Kind,        ShortPartNo,
            PartNo,      part ? AltKind1 : Empty,
            part ? AltNo1 : Empty, Empty,
            EName,       ThaiSortKey,
            DisplayName, part ? Description : Empty,
            ModelText,   Empty,
            part ? Import : Empty, Empty,
            Price,       Zero,
            Sale};
}

// "V.45": an empty text behind the name, the model text before the description.
Values headV45(bool part)
{
    return {Zero,        PartId,
            Kind,        ShortPartNo,
            PartNo,      part ? AltKind1 : Empty,
            part ? AltNo1 : Empty, Empty,
            EName,       ThaiSortKey,
            DisplayName, Empty,
            ModelText,   part ? Description : Empty,
            Empty,       part ? Import : Empty,
            Empty,       Price,
            Zero,        Sale};
}

// From the BrandID to the end.
Values tail()
{
    return Values{BrandId, Zero, Zero, FullPartNo} + zeros(7);
}

Layout layout(const Values& partRow, const Values& replacementRow)
{
    Layout l;
    l.lookup = LookupFamily::KindAndNumber;
    l.boolWords = BoolWords::NumbersOnServer;
    const Row alt{Table::Alt, {PartId, Kind, PartNo, Price}};
    l.partRows = {Row{Table::Pta, partRow}, alt};
    l.replacementRows = {Row{Table::Pta, replacementRow}, alt};
    l.loneGroupRow = Row{Table::AltG, {Zero, PartId, Zero}};
    return l;
}

// A layout whose part and replacement rows share the stretch behind the sale price.
Layout sameStretch(const Values& stretch)
{
    return layout(head(true) + stretch + tail(), head(false) + stretch + tail());
}

}  // namespace

std::vector<RoutineLayout> firstGenerationLayouts()
{
    const Values fiveZeros = zeros(5);
    const Values v45Stretch = Values{Zero, True, False, Empty} + fiveZeros;
    return {
        {AdditionRoutine::Ver31Sql, sameStretch(Values{Zero, One, Zero, Empty} + fiveZeros)},
        {AdditionRoutine::V31, sameStretch(Values{Zero, True, False, Empty} + fiveZeros)},
        {AdditionRoutine::V33, sameStretch(Values{Zero, True, False, False, Empty} + fiveZeros)},
        {AdditionRoutine::V34,
         layout(head(true) + Values{Zero, Zero, Zero, Zero, One, PriceDiffFlag, Empty} + fiveZeros + tail(),
                head(false) + Values{Zero, Zero, Zero, Zero, Zero, PriceDiffFlag, Empty} + fiveZeros + tail())},
        {AdditionRoutine::V42, sameStretch(Values{Zero, Zero, Zero, True, False, Empty} + fiveZeros)},
        {AdditionRoutine::V43, sameStretch(Values{Zero, Zero, Zero, Zero, True, False, Empty} + fiveZeros)},
        {AdditionRoutine::V45, layout(headV45(true) + v45Stretch + tail(), headV45(false) + v45Stretch + tail())},
    };
}

}  // namespace morvane::addition
