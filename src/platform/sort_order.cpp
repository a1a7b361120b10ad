#include "platform/sort_order.h"

#include "platform/text_trim.h"

namespace tq {

SortOrder::SortOrder(const RecordDesc& desc, std::initializer_list<SortKey> keys) : desc_(&desc) {
    for (const SortKey& k : keys)
        add(k);
}

SortOrder::SortOrder(const RecordDesc& desc, std::string_view keys) : desc_(&desc) {
    while (!keys.empty()) {
        std::size_t comma = keys.find(',');
        std::string_view part = trim(keys.substr(0, comma));
        keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 1);
        if (part.empty())
            continue;
        SortKey k;
        if (part.front() == '-' || part.front() == '+') {
            k.descending = part.front() == '-';
            part.remove_prefix(1);
        }
        k.label = std::string(part);
        add(k);
    }
}

int SortOrder::compare(const void* a, const void* b) const {
    for (const Resolved& k : keys_) {
        int c = desc_->compare(a, b, k.index, k.noCase);
        if (c != 0)
            return k.descending ? -c : c;
    }
    return 0;
}

void SortOrder::add(const SortKey& k) {
    int i = desc_->indexOf(k.label);
    if (i == 0)
        valid_ = false;
    else
        keys_.push_back({i, k.descending, k.noCase});
}

} // namespace tq
