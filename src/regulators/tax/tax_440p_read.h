// The common frame of every 440-P element reader: an element is read from the tag queue by
// name, every entry nested below it is taken by its name through the element's field table,
// and names the table does not list go to the handler's list of tag errors.
#pragma once

#include "common/tqxml.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tq::modules::tax {

// A line of the handler's list of tag errors.
struct tq440PErr {
    cstring<255> SZSTR;
};
TQ_RECORD(tq440PErr, TQ_FIELD(SZSTR))

using P440Errors = Queue<tq440PErr>;

// Adds "Обработка <element>. Тэг не обработан: "<name>"" to the list, when there is one.
int mTagError(P440Errors* errors, std::string_view element, std::string_view name);

// What a field table does with a name: copies the entry's text (cut to the field), or hands
// the position to a block reader, which leaves it on the block's last entry.
template <class T>
struct P440Tag {
    std::string_view name;
    std::function<void(T&, const tqXML&, std::size_t&)> take;
};

// The whole text of an entry (a long value is not cut to the queue's short field), its entity
// references decoded: records hold plain text.
std::string p440Value(const tqXML& q, std::size_t pos);

// A text field filled from the entry's text.
template <class T, std::size_t N>
P440Tag<T> p440Text(std::string_view name, cstring<N> T::*member) {
    return {name,
            [member](T& t, const tqXML& q, std::size_t& pos) { t.*member = p440Value(q, pos); }};
}

// The frame: the entry at `pos` must be `element` (none: -1; another name: the box
// "Ожидаем <element>" and -2); then every deeper entry is passed to `take` with the position,
// until an entry that is not deeper (the position is left on the one before) or the end of
// the queue (the position is left one past the last entry). Result 0.
int p440ReadFrame(const tqXML& q, std::size_t& pos, std::string_view element,
                  const std::function<void(std::size_t&)>& take);

// The frame over a field table: names not in the table are tag errors when `report` is set,
// passed over silently otherwise. The target is cleared first.
template <class T>
int p440ReadTable(const tqXML& q, std::size_t& pos, std::string_view element, T& target,
                  const std::vector<P440Tag<T>>& table, P440Errors* errors, bool report) {
    target = T{};
    return p440ReadFrame(q, pos, element, [&](std::size_t& at) {
        const std::string_view name = q.name(at);
        for (const P440Tag<T>& f : table)
            if (f.name == name) {
                f.take(target, q, at);
                return;
            }
        if (report)
            mTagError(errors, element, name);
    });
}

} // namespace tq::modules::tax
