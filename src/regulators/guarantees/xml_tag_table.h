// One table per XML element: the reader that walks the tag queue into a record and the writer
// of the attribute-per-line layout both follow it.
//
// An element's table names its attributes (each with the record field it fills) and its child
// elements (each with how the child's record is reached, kept or repeated). The reader takes an
// element's entries one level below it; a name the table does not know is noted and passed
// over with everything below it, and reading goes on with the next entry.
#pragma once

#include "platform/decimal.h"
#include "platform/fixed_text.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tq {
class tqXML;
}

namespace tq::modules::guarantees {

// A record field as the table reaches it: a text of `cap` bytes, a day or an amount in kopecks.
struct TagField {
    char* text = nullptr;
    std::size_t cap = 0;
    int32_t* day = nullptr;
    int64_t* amount = nullptr;

    template <std::size_t N> static TagField of(cstring<N>& s) {
        return {s.data(), N, nullptr, nullptr};
    }
    static TagField of(int32_t& d) { return {nullptr, 0, &d, nullptr}; }
    template <int D> static TagField of(decimal<D, 2>& a) { return {nullptr, 0, nullptr, &a.v}; }
};

enum class TagWrite : uint8_t { Always, NotBlank };

struct TagAttr {
    std::string_view name;
    TagField (*field)(void* record);
    TagWrite write = TagWrite::Always;
    // Entity references in the value are resolved when it is read.
    bool decode = false;
    // Written only when this holds for the record (beside the rule above); nullptr: always.
    bool (*when)(void* record) = nullptr;
    // The rule a text is held to when read (the field's name, the value: the refusal, empty
    // when it holds); nullptr: its width alone.
    std::string (*check)(std::string_view field, std::string_view value) = nullptr;
};

struct TagElement;

struct TagChild {
    const TagElement* element;
    // Reading: the record the child is read into (a new list record for a repeated one).
    std::function<void*(void* parent)> open;
    // Reading done: a repeated child decides here whether its new record stays.
    std::function<void(void* parent)> close;
    // Writing: the records written as this child, in order (none: the element is left out).
    std::function<std::vector<void*>(void* parent)> records;
    // The element may stand more than once (a list); any other stands once at most.
    bool repeated = false;
};

struct TagElement {
    std::string_view name;
    std::vector<TagAttr> attrs;
    std::vector<TagChild> children;
};

// Reads the element at `pos` (its own entry) and everything below it into `record`. Names the
// table does not know are added to `unknown` as "<element> Тэг не обрабатывается <name>".
// A value its field cannot hold as it stands (a date or an amount that is none, a text longer
// than the field or holding a control character) and a section or attribute that stands twice
// end the reading with `refused` naming the field. Returns the last position of the element's
// subtree.
std::size_t readTagElement(const tqXML& q, std::size_t pos, const TagElement& e, void* record,
                           std::vector<std::string>& unknown, std::string& refused);

// Appends the element written at `indent` blanks: one line per attribute, CR LF line ends,
// names and values in UTF-8, values with their entities (a TAB, CR or LF as its character
// reference, so that the value reads back as it was).
void writeTagElement(std::string& out, const TagElement& e, void* record, int indent);

// A child reached as a member group of its parent, always written.
template <class Parent, auto Member> TagChild tagGroup(const TagElement& e) {
    return {&e, [](void* p) -> void* { return &(static_cast<Parent*>(p)->*Member); }, [](void*) {},
            [](void* p) { return std::vector<void*>{&(static_cast<Parent*>(p)->*Member)}; }};
}

// A field accessor for a table row: tagField<gGarant, &gGarant::SZIDDOCUM>.
template <class Record, auto Member> TagField tagField(void* r) {
    return TagField::of(static_cast<Record*>(r)->*Member);
}

} // namespace tq::modules::guarantees
