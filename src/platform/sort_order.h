// SortOrder: an order over a record type by several of its fields, each ascending or
// descending, as queues sort and search by it.
#pragma once

#include "platform/record.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// One sort key: a field of the record (by label, or its 1-based descriptor index).
struct SortKey {
    std::string label;
    bool descending = false;
    bool noCase = false;
};

// An order over a record type, resolved once against its descriptor.
class SortOrder {
public:
    SortOrder() = default;
    SortOrder(const RecordDesc& desc, std::initializer_list<SortKey> keys);
    // "+DATE,-TIME" or "DATE,-TIME": a leading "-" sorts that field descending.
    SortOrder(const RecordDesc& desc, std::string_view keys);

    template <class T> static SortOrder of(std::initializer_list<SortKey> keys) {
        return SortOrder(descriptor<T>(), keys);
    }
    template <class T> static SortOrder of(std::string_view keys) {
        return SortOrder(descriptor<T>(), keys);
    }

    // False when a key named a field the record does not have.
    bool valid() const { return desc_ && valid_; }
    bool empty() const { return keys_.empty(); }
    // Negative, 0 or positive as record `a` sorts before, with or after record `b`.
    int compare(const void* a, const void* b) const;

private:
    struct Resolved {
        int index;
        bool descending;
        bool noCase;
    };
    void add(const SortKey& k);
    const RecordDesc* desc_ = nullptr;
    std::vector<Resolved> keys_;
    bool valid_ = true;
};

} // namespace tq
