// The order in which a filter's conditions are combined, for any kind of
// partial result (lists of concepts, or SQL text): a run indented deeper
// than the condition before it is combined first, right to left, and joined
// to that condition by the bAnd of the run's first condition; the outermost
// level is combined left to right.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

template <class T>
struct FilterFoldItem {
    T value;
    long indent;
    bool bAnd;
};

// combine(into, from, bAnd) joins from into into.
template <class T, class Combine>
T FoldFilterConditions(std::vector<FilterFoldItem<T>> items, Combine combine)
{
    if (items.empty())
        return T();
    size_t i = 0;
    while (i < items.size()) {
        const bool last = i + 1 == items.size();
        long steps = 0;
        if (!last && items[i + 1].indent < items[i].indent)
            steps = items[i].indent - items[i + 1].indent;
        else if (last && items[i].indent > 0)
            steps = items[i].indent;
        if (steps == 0) {
            ++i;
            continue;
        }
        size_t x = i;
        bool reachedFirst = false;
        for (long s = 0; s < steps; ++s) {
            if (x == 0) {
                // Deeper than one level below the first condition: the rest
                // is left to the final pass.
                reachedFirst = true;
                break;
            }
            combine(items[x - 1].value, items[x].value, items[x].bAnd);
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(x));
            --x;
        }
        if (reachedFirst)
            break;
        i = x;
    }
    T result = std::move(items[0].value);
    for (size_t k = 1; k < items.size(); ++k)
        combine(result, items[k].value, items[k].bAnd);
    return result;
}
