// How every 440-P element reader walks the tag queue: an element is declared once as a table of
// the names it takes (attribute or simple child alike) and what each name does (a text field,
// a decoded text field, a sub-block, a list entry or a conversion); one walk serves all tables.
//
// The walk starts on the element's own entry, takes every entry nested below it, matches its
// name against the table in order (exactly, case counts), and leaves the position on the last
// entry of the element. A name the table does not list is a tag error of the element; the walk
// goes on with the next entry, which may be a child of the unlisted one. Values are taken whole.
#pragma once

#include "common/tqxml.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tq::modules::tax {

// One read of a 440-P text: the tag queue and the tag errors met (each read keeps its own).
struct Fns440Read {
    const tqXML& q;
    std::vector<std::string> errors;

    explicit Fns440Read(const tqXML& queue) : q(queue) {}
    // "Обработка <element>. Тэг не обработан: "<name>"".
    void tagError(std::string_view element, std::size_t pos);
};

// The whole value of the entry at pos, its entity references replaced when asked.
std::string fns440Value(const tqXML& q, std::size_t pos, bool decoded);

// A name an element takes and what it does with it.
template <class T> struct Fns440Field {
    std::string_view name;
    std::string T::*text = nullptr; // the value copied into this field
    bool decoded = false;           // entity references replaced
    // Run for the name (after the copy, when a field is named): sub-readers, lists, texts of
    // codes. `pos` stands on the name's entry and is left on the last entry it consumed.
    void (*run)(Fns440Read& r, T& t, std::size_t& pos) = nullptr;
};

// An element: its name, a second name it may also come under, the text of the message when the
// position holds another element, and its fields.
template <class T> struct Fns440Element {
    std::string_view name;
    std::string_view alias;
    std::string_view expectMessage; // "Ожидаем " unless the reader has its own
    std::vector<Fns440Field<T>> fields;
};

// The walk (results: 0 read, -1 no entry at the position, -2 another element there).
int fns440ReadWalk(Fns440Read& r, std::size_t& pos, std::string_view element,
                   std::string_view alias, std::string_view expectMessage,
                   const void* fields, std::size_t count,
                   bool (*apply)(Fns440Read&, void*, const void* field, std::size_t& pos),
                   void* target, std::size_t fieldSize,
                   std::string_view (*nameOf)(const void* field));

template <class T> int fns440Read(Fns440Read& r, std::size_t& pos, T& t, const Fns440Element<T>& e) {
    t = T{};
    auto apply = [](Fns440Read& rd, void* target, const void* field, std::size_t& p) {
        const auto& f = *static_cast<const Fns440Field<T>*>(field);
        T& obj = *static_cast<T*>(target);
        if (f.text)
            obj.*f.text = fns440Value(rd.q, p, f.decoded);
        if (f.run)
            f.run(rd, obj, p);
        return true;
    };
    auto nameOf = [](const void* field) { return static_cast<const Fns440Field<T>*>(field)->name; };
    return fns440ReadWalk(r, pos, e.name, e.alias, e.expectMessage, e.fields.data(),
                          e.fields.size(), apply, &t, sizeof(Fns440Field<T>), nameOf);
}


// A list element: read into a fresh record with its reader, kept when its key field is filled.
template <class T, class Rec, std::vector<Rec> T::*List, int (*Reader)(Fns440Read&, std::size_t&, Rec&),
          std::string Rec::*Key>
void fns440ListEntry(Fns440Read& r, T& t, std::size_t& pos) {
    Rec rec;
    Reader(r, pos, rec);
    if (!(rec.*Key).empty())
        (t.*List).push_back(std::move(rec));
}

// A block read by its reader into a field of the target.
template <class T, class B, B T::*Field, int (*Reader)(Fns440Read&, std::size_t&, B&)>
void fns440Block(Fns440Read& r, T& t, std::size_t& pos) {
    Reader(r, pos, t.*Field);
}

// An amount in kopecks shown as money: divided by 100, two decimals after a point, thousands
// grouped with commas, empty when zero or not a whole number ("150000" -> "1,500.00").
std::string fns440Money(std::string_view kopecks);
// A text without its leading and trailing blanks.
std::string fns440Trim(std::string_view s);

} // namespace tq::modules::tax
