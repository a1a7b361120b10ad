// Queue<T>: the in-memory record list that windows show and generic code fills.
//
// Positions are 1-based, as every caller counts them; a position outside 1..records() is
// refused, never undefined. Sorting and key search go by the fields of the record's
// descriptor, several at a time, each ascending or descending.
//
// A queue tells whether it may have changed since a moment (stamp()): a reader that keeps
// something made from the records (an index) makes it again when the stamp moved. Every
// non-const access counts as a change, since what it hands out may be written through.
#pragma once

#include "platform/in_place_order.h"
#include "platform/record.h"
#include "platform/sort_order.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace tq {

namespace queue_detail {
// Each queue object its own number, never given twice in a process.
inline uint64_t newQueueId() {
    static std::atomic<uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}
} // namespace queue_detail

template <class T>
class Queue {
public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    // What the queue holds and its changes so far: equal stamps of one queue mean no change
    // between them. A copy or a move is another queue.
    struct Stamp {
        uint64_t id = 0;
        uint64_t changes = 0;
        bool operator==(const Stamp&) const = default;
    };

    Queue() = default;
    Queue(const Queue& o) : items_(o.items_) {}
    Queue(Queue&& o) noexcept : items_(std::move(o.items_)) { ++o.changes_; }
    Queue& operator=(const Queue& o) {
        items_ = o.items_;
        ++changes_;
        return *this;
    }
    Queue& operator=(Queue&& o) noexcept {
        items_ = std::move(o.items_);
        ++changes_;
        ++o.changes_;
        return *this;
    }
    ~Queue() = default;

    Stamp stamp() const { return {id_, changes_}; }

    std::size_t records() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    // The record at a 1-based position, or nullptr.
    T* get(std::size_t pos) {
        ++changes_;
        return pos >= 1 && pos <= items_.size() ? &items_[pos - 1] : nullptr;
    }
    const T* get(std::size_t pos) const {
        return pos >= 1 && pos <= items_.size() ? &items_[pos - 1] : nullptr;
    }
    // The same for callers that have checked the position.
    T& operator[](std::size_t pos) {
        ++changes_;
        return items_.at(pos - 1);
    }
    const T& operator[](std::size_t pos) const { return items_.at(pos - 1); }

    // Appends; returns the new record's position.
    std::size_t add(const T& rec) {
        ++changes_;
        items_.push_back(rec);
        return items_.size();
    }
    // Inserts before a position (past the end appends); returns the position taken.
    std::size_t add(const T& rec, std::size_t pos) {
        if (pos < 1 || pos > items_.size())
            return add(rec);
        ++changes_;
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(pos - 1), rec);
        return pos;
    }
    // Inserts in key order, after any records with equal keys; returns the position.
    std::size_t add(const T& rec, const SortOrder& order) {
        ++changes_;
        auto it = std::upper_bound(items_.begin(), items_.end(), rec, [&](const T& a, const T& b) {
            return order.compare(&a, &b) < 0;
        });
        auto at = items_.insert(it, rec);
        return static_cast<std::size_t>(at - items_.begin()) + 1;
    }
    bool put(std::size_t pos, const T& rec) {
        T* p = get(pos); // counts as the change
        if (!p)
            return false;
        *p = rec;
        return true;
    }
    bool del(std::size_t pos) {
        if (!get(pos)) // counts as the change
            return false;
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(pos - 1));
        return true;
    }
    void free() {
        ++changes_;
        items_.clear();
    }

    void sort(const SortOrder& order) {
        sortBy([&](const T& a, const T& b) { return order.compare(&a, &b) < 0; });
    }
    template <class Less>
    void sortBy(Less less) {
        ++changes_;
        // Records of more than a few words are ordered by position and moved once.
        if constexpr (sizeof(T) > 64)
            stableSortRows(items_, less);
        else
            std::stable_sort(items_.begin(), items_.end(), less);
    }

    // Binary search on the current order (the queue must be sorted by `order`): the position
    // of the first record whose keys equal the probe's, 0 when there is none.
    std::size_t find(const SortOrder& order, const T& probe) const {
        auto it = std::lower_bound(items_.begin(), items_.end(), probe, [&](const T& a, const T& b) {
            return order.compare(&a, &b) < 0;
        });
        if (it == items_.end() || order.compare(&*it, &probe) != 0)
            return 0;
        return static_cast<std::size_t>(it - items_.begin()) + 1;
    }
    // Linear search with a predicate; 1-based position or 0.
    template <class Pred>
    std::size_t findIf(Pred pred, std::size_t from = 1) const {
        for (std::size_t i = from ? from - 1 : 0; i < items_.size(); ++i)
            if (pred(items_[i]))
                return i + 1;
        return 0;
    }

    iterator begin() {
        ++changes_;
        return items_.begin();
    }
    iterator end() {
        ++changes_;
        return items_.end();
    }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    std::vector<T>& items() {
        ++changes_;
        return items_;
    }
    const std::vector<T>& items() const { return items_; }

private:
    std::vector<T> items_;
    uint64_t id_ = queue_detail::newQueueId();
    uint64_t changes_ = 0;
};

} // namespace tq
