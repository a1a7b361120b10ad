#include "ufebs/core/code_index.h"

#include <algorithm>

namespace tq {

void CodeIndex::text(const Queue<tqListCode>& q, std::string_view list, std::string_view code,
                     std::string& out) {
    out.clear();
    const std::vector<tqListCode>& rows = q.items();
    const std::lock_guard<std::mutex> lock(m_);
    if (!valid_ || made_ != q.stamp()) {
        order_.resize(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            order_[i] = static_cast<uint32_t>(i);
        std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
            const tqListCode &x = rows[a], &y = rows[b];
            if (const int c = x.SZTYPE.view().compare(y.SZTYPE.view()))
                return c < 0;
            if (const int c = x.SZCODE.view().compare(y.SZCODE.view()))
                return c < 0;
            return a < b;
        });
        made_ = q.stamp();
        valid_ = true;
    }
    const auto it = std::lower_bound(order_.begin(), order_.end(), 0, [&](uint32_t a, int) {
        const tqListCode& x = rows[a];
        if (const int c = x.SZTYPE.view().compare(list))
            return c < 0;
        return x.SZCODE.view() < code;
    });
    if (it != order_.end() && rows[*it].SZTYPE.view() == list && rows[*it].SZCODE.view() == code)
        out = rows[*it].SZDESC.view();
}

} // namespace tq
