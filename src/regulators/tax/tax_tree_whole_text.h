// The whole texts of the request tree's rows: views the tree holds.
#pragma once

#include <cstddef>
#include <string_view>

namespace tq::modules::tax {

// A whole text of a tree row (a document, a notice, a receipt, the bank's file): a view the
// tree holds, of any bytes; empty when there is none.
class TreeWholeText {
public:
    // Shows `kept`, which outlives the row.
    void point(const std::string_view& kept) { p_ = &kept; }

    std::size_t size() const { return p_ ? p_->size() : 0; }
    bool empty() const { return !p_ || p_->empty(); }
    std::string_view view() const { return p_ ? *p_ : std::string_view(); }
    operator std::string_view() const { return view(); }
    template <class Out> friend Out& operator<<(Out& out, const TreeWholeText& t) {
        return out << t.view();
    }

private:
    const std::string_view* p_ = nullptr;
};

} // namespace tq::modules::tax
