#include "platform/ui/field_ref.h"

namespace tq::kit {

std::string FieldRef::picture() const {
    const FlatField* f = desc ? desc->at(index) : nullptr;
    return f ? f->f->pic : std::string();
}

int FieldRef::textCapacity() const {
    const FlatField* f = desc ? desc->at(index) : nullptr;
    if (!f)
        return 0;
    switch (f->f->kind) {
    case Kind::CString:
    case Kind::PString:
        return static_cast<int>(f->f->size) - 1;
    case Kind::String:
        return static_cast<int>(f->f->size);
    default:
        return 0;
    }
}

} // namespace tq::kit
