// Which routine adds in which layout. Each generation's file answers its layouts;
// a routine missing here has none yet, and its staged rows stay staged.

#include "addition/layout.h"

#include <map>

namespace morvane::addition {

namespace {

using LayoutList = std::vector<RoutineLayout> (*)();

// One line per generation's file.
constexpr LayoutList kLayoutLists[] = {
    &firstGenerationLayouts,
    &kindAndNumberLayouts,
    &foldedNumberLayouts,
    &brandCodeLayouts,
};

const std::map<AdditionRoutine, Layout>& allLayouts()
{
    static const std::map<AdditionRoutine, Layout> layouts = [] {
        std::map<AdditionRoutine, Layout> m;
        for (LayoutList list : kLayoutLists)
            for (RoutineLayout& entry : list())
                m.emplace(entry.routine, std::move(entry.layout));
        return m;
    }();
    return layouts;
}

}  // namespace

const Layout* layoutFor(AdditionRoutine routine)
{
    const auto& layouts = allLayouts();
    const auto it = layouts.find(routine);
    return it == layouts.end() ? nullptr : &it->second;
}

}  // namespace morvane::addition
