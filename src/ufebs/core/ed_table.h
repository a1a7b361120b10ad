// The field table of an ED type or a shared block: one row per attribute or child element.
//
// A type is declared once, beside its record: the rows name the XML attribute or element, the
// member it fills, how its text converts (text, whole number, date, time, amount in kopecks,
// nested block, repeated block) and how the writer treats it (forced, written only when a
// condition holds, read but never written). One table drives the reader of the tag queue, the
// XML writer and the generic view, so the three can never disagree about a field.
//
// Rows are listed in the order the writer writes them: attributes first, in their order, then
// the child elements. The reader matches by name and does not care about order.
#pragma once

#include "platform/fixed_text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;
struct EdTable;

// How a value's text is converted.
enum class EdKind : uint8_t {
    Text,      // cstring<N>: entities decoded once, cut to N-1
    Whole,     // int32_t
    Byte,      // uint8_t (a value above 255 is kept as 255, never wrapped)
    Date,      // int32_t day number, yyyy-mm-dd
    Time,      // int32_t time, hh:mm:ss as given
    TimeShift, // int32_t time, hh:mm:ss plus the day's shift from UTC (read only)
    Amount,    // decimal<15,2>: the XML carries whole kopecks
    Decimal,   // decimal<15,2>: the XML carries the value itself ("1500" is 1500.00)
    TextNum,   // cstring<N> written as a whole number (the ED107 and ED109 priorities)
    Block,     // nested record with its own table
    List,      // repeated block into a std::vector member
    SigValue,  // the protection-code element (dsig:SigValue)
    Xmlns,     // the namespace declaration of the element, into a text
    Any,       // a whole message of the registered type named by the row, into an EdAny
    SigText,   // the text of a SigValue element into a text (its xmlns passed over); never written
};

// Where a row's value stands in the XML.
enum class EdForm : uint8_t { Attr, Elem };

enum EdFlags : uint16_t {
    EDF_FORCED = 1,  // written even when empty or zero
    EDF_NOWRITE = 2, // read (and shown) but never written
    EDF_CRLF = 4,    // carriage returns and line feeds become blanks when read
    EDF_NOREAD = 8,  // derived by a hook: never matched against the XML
    EDF_RAW = 16,    // the text is stored as it stands (no entity decoding)
    // An xmlns row whose reader reports a prefixed declaration ("xmlns:dsig") as not handled;
    // without it such a declaration is passed over. Either way it is never the row's value.
    EDF_PREFIXED = 32,
};

// Operations on a repeated block's vector, made per element type.
struct EdListOps {
    std::size_t (*count)(const void* vec);
    const void* (*at)(const void* vec, std::size_t i);
    std::size_t (*capacity)(const void* vec);
    // A cleared element appended at the end, read in place (no copy of a large entry); room
    // for `expected` elements is made first when the list has none yet.
    void* (*emplace)(void* vec, std::size_t expected);
    void (*popBack)(void* vec); // the element just appended, when its key says it is not kept
};

struct EdField {
    const char* xml = "";   // attribute or element name
    uint8_t xmlLen = 0;     // its length: names are compared for every entry read
    const char* label = ""; // the member's name, for the generic view
    EdKind kind = EdKind::Text;
    EdForm form = EdForm::Attr;
    uint16_t flags = 0;
    std::size_t offset = 0; // of the member within the record
    std::size_t cap = 0;    // bytes of a text member
    const EdTable* nested = nullptr;
    const EdListOps* list = nullptr;
    // Written only when this holds for the record that contains the row (null: always, by
    // the forced flag and emptiness).
    bool (*when)(const void* rec) = nullptr;
    // Run on the containing record after the row was read (derived texts such as a code's text).
    void (*after)(cUFEBC& u, void* rec) = nullptr;
    // The codes of a closed list, "|" between them: any other value is refused when read.
    const char* codes = nullptr;
    // The most characters the schemas allow the attribute wherever its name stands (0: no
    // such limit): a longer value is refused when read, whatever the member's room.
    uint16_t most = 0;
    // The schemas' limits of the attribute wherever its name stands (null: none such), held
    // with the characters their text types allow when the value is read.
    const void* schema = nullptr;
};

// The most characters the schemas give a field of that name (an element's text or an
// attribute) in every place it stands; 0 when they give none or one that differs by place.
unsigned edSchemaMost(std::string_view name, bool text);
// The limits the schemas give a field of that name in every place (null: none, or they differ).
const void* edSchemaLimit(std::string_view name, bool text);
// Why a received attribute's value breaks its schema: a character no text type of the schemas
// allows, or the limit's length ("" when it keeps to them; limit may be null).
std::string edSchemaValueFault(const void* limit, std::string_view value);
// Whether every byte of a value is a character the schemas' text types allow (windows-1251),
// a raw tab or line break included (an attribute reads it as a blank).
inline bool edSchemaCharacters(std::string_view v) {
    for (const char c : v) {
        const auto b = static_cast<unsigned char>(c);
        if (!((b >= 0x20 && b <= 0x7E) || b >= 0xC0 || b == 0xA8 || b == 0xB8 || b == 0xB9 ||
              b == '\t' || b == '\r' || b == '\n'))
            return false;
    }
    return true;
}

// The table of one record type.
struct EdTable {
    const char* name = ""; // the element name ("ED101", "Payer")
    // Further root names the reader accepts ("ED113" for the ED103 reader).
    std::vector<std::string> alsoRoots;
    std::vector<EdField> fields;
    std::size_t size = 0;
    void (*clear)(void* rec) = nullptr;
    // The reader marks the element's entry consumed (its level negated).
    bool markRoot = false;
    // Offset of the record's GFILEPOS.ID, set to the file identifier when reading; -1 none.
    long fileIdOffset = -1;
    // Written on one line with its attributes only (no child rows) or as a start tag, children
    // and an end tag: decided by the rows, not by the values.
    bool hasChildElements() const;
    // The block is left out by the writer when this holds for its record (null: never).
    bool (*omit)(const void* rec) = nullptr;
    // The reader writes no trace entry for the element (the ED8xx readers).
    bool noTrace = false;
    // Run after the whole element was read.
    void (*afterAll)(cUFEBC& u, void* rec) = nullptr;
    // The number of rows when no two readable rows were found to share a name: the reader then
    // stops at the first row an item names (a table whose rows changed since is searched whole).
    std::size_t uniqueNamesOf = SIZE_MAX;
};

// The record of type T a hook or a list operation is handed as a pointer.
template <class T> T& edRecord(void* rec) {
    return *static_cast<T*>(rec);
}
template <class T> const T& edRecord(const void* rec) {
    return *static_cast<const T*>(rec);
}

// True when an entry's name is the row's name.
inline bool edNameIs(const EdField& f, std::string_view name) {
    return name.size() == f.xmlLen &&
           std::char_traits<char>::compare(name.data(), f.xml, f.xmlLen) == 0;
}

// Where the table's protection code (its first SigValue row) stands; -1 when it has none.
inline long edSigValueOffset(const EdTable& t) {
    for (const EdField& f : t.fields)
        if (f.kind == EdKind::SigValue)
            return static_cast<long>(f.offset);
    return -1;
}

// Values of a text member as stored.
inline std::string_view edText(const void* rec, const EdField& f) {
    const char* p = static_cast<const char*>(rec) + f.offset;
    return {p, f.cap ? fixed_text_detail::lengthUpTo(p, f.cap - 1) : 0};
}

} // namespace tq
