// The column-building calls that ListView and TreeView share.
#pragma once

#include "platform/ui/record_model.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tq::kit {

// The column-building part both views share.
template <class Self> class ColumnsOf {
public:
    Self& column(std::string label, std::string heading, std::string picture = {}, int width = 0,
                 std::string styleField = {}) {
        self().model()->addColumn(Column{std::move(label), std::move(heading), std::move(picture),
                                         width, std::move(styleField)});
        self().applyWidths();
        return self();
    }
    // The column of field `label` shows its codes by their texts ({"2", "По умолчанию"}).
    Self& codes(std::string_view label, std::vector<std::pair<std::string, std::string>> texts) {
        self().model()->setCodes(label, std::move(texts));
        return self();
    }
    // The column of field `label` shows what `f` makes of the field's text.
    Self& shownAs(std::string_view label, std::function<std::string(std::string_view)> f) {
        self().model()->setShown(label, std::move(f));
        return self();
    }
    Self& defineStyle(int number, CellStyle s) {
        self().model()->defineStyle(number, s);
        return self();
    }
    // Style number of a whole row, from the record.
    template <class T, class F> Self& rowStyle(F f) {
        self().model()->setRowStyle(
            [f](const void* r, std::size_t) { return f(*static_cast<const T*>(r)); });
        return self();
    }
    Self& onChoose(std::function<void(std::size_t)> f) {
        self().choose_ = std::move(f);
        return self();
    }
    Self& onSelect(std::function<void(std::size_t)> f) {
        self().select_ = std::move(f);
        return self();
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

} // namespace tq::kit
