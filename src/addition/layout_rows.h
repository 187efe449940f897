#pragma once
// What the row layouts of the later shop databases share: value lists, and
// the replacement row made from the part's row.

#include "addition/layout.h"

#include <algorithm>

namespace morvane::addition {

using Values = std::vector<Value>;

inline Values operator+(Values a, const Values& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Values zeros(int n)
{
    return Values(std::size_t(n), Value(Source::Zero));
}

// A replacement number's row: the part's row without the first replacement pair,
// the description and the import note, which belong to the staged part alone.
inline Values replacementRowOf(Values partRow)
{
    for (Value& v : partRow) {
        switch (v.source) {
        case Source::AltKind1:
        case Source::AltNo1:
        case Source::Description:
        case Source::Import: v = Value(Source::Empty); break;
        default: break;
        }
    }
    return partRow;
}

// A layout with the given Pta rows, the Alt row and the lone group row.
inline Layout makeLayout(LookupFamily lookup, const Values& partRow, const Values& replacementRow,
                         const Values& altRow)
{
    Layout l;
    l.lookup = lookup;
    l.boolWords = BoolWords::NumbersOnServer;
    const Row alt{Table::Alt, altRow};
    l.partRows = {Row{Table::Pta, partRow}, alt};
    l.replacementRows = {Row{Table::Pta, replacementRow}, alt};
    l.loneGroupRow = Row{Table::AltG, {Source::Zero, Source::PartId, Source::Zero}};
    return l;
}

// The four-value Alt row: the number's ID, kind, number and the list price.
inline Values fourValueAltRow()
{
    return {Source::PartId, Source::Kind, Source::PartNo, Source::Price};
}

inline Layout kindAndNumberLayout(const Values& partRow)
{
    return makeLayout(LookupFamily::KindAndNumber, partRow, replacementRowOf(partRow), fourValueAltRow());
}

}  // namespace morvane::addition
