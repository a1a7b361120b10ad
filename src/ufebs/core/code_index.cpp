#include "ufebs/core/code_index.h"

#include "common/tqxml.h"

#include <algorithm>
#include <tuple>

namespace tq {

namespace {
// The last answer a thread had from an index, and the queue's stamp it was found at: while the
// stamp holds, the same question has the same answer without the index's lock.
struct LastAnswer {
    const CodeIndex* index = nullptr;
    Queue<tqListCode>::Stamp made;
    std::string list, code, text;
};
thread_local LastAnswer tLast;
} // namespace

std::string_view CodeIndex::text(const Queue<tqListCode>& q, std::string_view list,
                                 std::string_view code) {
    const Queue<tqListCode>::Stamp now = q.stamp();
    // The names compared inline: a call to compare them costs more than their few bytes.
    const auto same = [](const std::string& x, std::string_view y) {
        return x.size() == y.size() && tqxml_detail::sameBytes(x.data(), y.data(), y.size());
    };
    if (tLast.index == this && tLast.made == now && same(tLast.list, list) &&
        same(tLast.code, code))
        return tLast.text;
    const std::vector<tqListCode>& rows = q.items();
    const std::lock_guard<std::mutex> lock(m_);
    if (!valid_ || made_ != q.stamp()) {
        order_.resize(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            order_[i] = {rows[i].SZTYPE.view(), rows[i].SZCODE.view(), static_cast<uint32_t>(i)};
        std::sort(order_.begin(), order_.end(), [](const Key& a, const Key& b) {
            return std::tie(a.list, a.code, a.row) < std::tie(b.list, b.code, b.row);
        });
        made_ = q.stamp();
        valid_ = true;
    }
    const auto it = std::lower_bound(order_.begin(), order_.end(), 0, [&](const Key& k, int) {
        if (const int c = k.list.compare(list))
            return c < 0;
        return k.code < code;
    });
    const std::string_view text =
        it != order_.end() && it->list == list && it->code == code ? rows[it->row].SZDESC.view()
                                                                   : std::string_view();
    // The question is kept before the answer: it may be a view of the answer before.
    tLast.index = this;
    tLast.made = made_;
    tLast.list = list;
    tLast.code = code;
    tLast.text = text;
    return tLast.text;
}

} // namespace tq
