// A field of a record as windows bind to it: the record, its descriptor and the field's index.
#pragma once

#include "platform/record.h"

#include <string>
#include <string_view>

namespace tq::kit {

// A field of a record: what an entry or check box shows and updates.
struct FieldRef {
    void* rec = nullptr;
    const RecordDesc* desc = nullptr;
    int index = 0;

    bool valid() const { return rec && desc && index > 0; }
    std::string get() const { return valid() ? desc->get(rec, index) : std::string(); }
    void set(std::string_view text) const {
        if (valid())
            desc->set(rec, index, text);
    }
    // The field's own picture.
    std::string picture() const;
    // Characters the field holds (0 when not a text field).
    int textCapacity() const;
};

template <class T> FieldRef field(T& rec, std::string_view label) {
    const RecordDesc& d = descriptor<T>();
    return FieldRef{&rec, &d, d.indexOf(label)};
}

} // namespace tq::kit
