// Putting a list of large rows in an order worked out on their positions, with no second list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace tq {

// order[i] is the position of the row that belongs at i (a permutation of 0..n-1); each row
// moves once, cycle by cycle, and order is left as 0..n-1.
template <class T, class I> void putInOrder(std::vector<T>& rows, std::vector<I>& order) {
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (static_cast<std::size_t>(order[i]) == i)
            continue;
        T held = std::move(rows[i]);
        std::size_t j = i;
        while (static_cast<std::size_t>(order[j]) != i) {
            const std::size_t k = static_cast<std::size_t>(order[j]);
            rows[j] = std::move(rows[k]);
            order[j] = static_cast<I>(j);
            j = k;
        }
        rows[j] = std::move(held);
        order[j] = static_cast<I>(j);
    }
}

// A stable sort of large rows: the order is worked out on their positions, then each row moves
// once, so a sort of thousands of rows of a kilobyte does not move rows at every merge.
template <class T, class Less> void stableSortRows(std::vector<T>& rows, Less less) {
    if (rows.size() < 2)
        return;
    std::vector<uint32_t> at(rows.size());
    std::iota(at.begin(), at.end(), 0u);
    std::stable_sort(at.begin(), at.end(),
                     [&](uint32_t x, uint32_t y) { return less(rows[x], rows[y]); });
    putInOrder(rows, at);
}

} // namespace tq
