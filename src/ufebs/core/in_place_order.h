// Putting a list of large rows in an order worked out on their positions, with no second list.
#pragma once

#include <cstddef>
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

} // namespace tq
