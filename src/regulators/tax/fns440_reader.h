// How every 440-P element reader walks the tag queue: an element is declared once as a table of
// the names it takes (attribute or simple child alike) and what each name does (a text field,
// a decoded text field, a sub-block, a list entry or a conversion); one walk serves all tables.
// A value is copied straight from the queue into its field, reusing the field's room; a block
// read for the first time in its element is not cleared first, as it has not been written.
//
// The walk starts on the element's own entry, takes every entry nested below it, matches its
// name against the table in order (exactly, case counts), and leaves the position on the last
// entry of the element. A name the table does not list is a tag error of the element; the walk
// goes on with the next entry, which may be a child of the unlisted one. Values are taken whole.
#pragma once

#include "common/tqxml.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tq::modules::tax {

// One read of a 440-P text: the tag queue and the tag errors met (each read keeps its own).
struct Fns440Read {
    const tqXML& q;
    std::vector<std::string> errors;
    // Set while the record about to be read is still as made (a group or document just made,
    // a new list entry, a name's action run the first time in an element): it need not be
    // cleared again.
    bool fresh = false;
    // Set when the parse converted nothing (a windows-1251 text): a value shorter than DATA's
    // width then stands whole in DATA, and only a longer one is looked for in its heap copy.
    bool plain = false;
    // Why the text cannot be taken: a value the format allows once in its element, given twice
    // (empty when none was).
    std::string damage;

    explicit Fns440Read(const tqXML& queue) : q(queue) {}
    // The whole value of the entry at pos.
    std::string_view value(std::size_t pos) const {
        if (plain) {
            const std::string_view d = q.data(pos);
            if (d.size() < tqXMLEntry::kData)
                return d;
        }
        return q[pos].value();
    }
    // "Обработка <element>. Тэг не обработан: "<name>"".
    void tagError(std::string_view element, std::size_t pos);
};

// The whole value of the entry at pos, its entity references replaced when asked.
std::string fns440Value(const tqXML& q, std::size_t pos, bool decoded);
// A value with its entity references replaced.
std::string fns440Decoded(std::string_view v);
// Whether a value holds "&". Values are a few dozen bytes: eight bytes a step find none sooner
// than a call to memchr does.
inline bool fns440HasAmpersand(std::string_view v) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    const char* p = v.data();
    std::size_t n = v.size();
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t x;
        std::memcpy(&x, p, 8);
        x ^= kOnes * '&';
        if ((x - kOnes) & ~x & kHighs)
            return true;
    }
    for (; n; --n)
        if (*p++ == '&')
            return true;
    return false;
}
// A value into `to`, its room reused, its entity references replaced when asked.
inline void fns440ValueTo(std::string& to, std::string_view v, bool decoded) {
    if (decoded && fns440HasAmpersand(v))
        to = fns440Decoded(v);
    else
        to.assign(v.data(), v.size());
}

// A name's length and its first and last bytes: two names of up to 16 bytes are equal when their
// keys are; longer ones when their keys and their bytes are.
struct Fns440NameKey {
    uint64_t head = 0, tail = 0;
    std::size_t size = 0;
    [[gnu::always_inline]] static Fns440NameKey of(std::string_view s) {
        Fns440NameKey k;
        const char* p = s.data();
        const std::size_t n = k.size = s.size();
        if (n >= 8) {
            std::memcpy(&k.head, p, 8);
            std::memcpy(&k.tail, p + n - 8, 8);
        } else if (n >= 4) {
            uint32_t a = 0, b = 0;
            std::memcpy(&a, p, 4);
            std::memcpy(&b, p + n - 4, 4);
            k.head = a | uint64_t(b) << 32;
        } else if (n > 0) {
            k.head = uint8_t(p[0]) | uint64_t(uint8_t(p[n / 2])) << 8 |
                     uint64_t(uint8_t(p[n - 1])) << 16;
        }
        return k;
    }
    bool operator==(const Fns440NameKey&) const = default;
};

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
    std::vector<Fns440NameKey> keys; // of each field's name, in the same order
    Fns440NameKey key;               // of the element's name

    Fns440Element(std::string_view name_, std::string_view alias_, std::string_view expect,
                  std::vector<Fns440Field<T>> fields_)
        : name(name_), alias(alias_), expectMessage(expect), fields(std::move(fields_)),
          key(Fns440NameKey::of(name_)) {
        keys.reserve(fields.size());
        for (const Fns440Field<T>& f : fields)
            keys.push_back(Fns440NameKey::of(f.name));
    }
};

// The start of a walk: 0 when pos holds the element (or its alias), -1 when there is no entry
// there, -2 (with the message) when another element stands there.
int fns440WalkStart(const tqXML& q, std::size_t pos, std::string_view element,
                    std::string_view alias, std::string_view expectMessage);

// The walk (results: 0 read, -1 no entry at the position, -2 another element there).
template <class T>
[[gnu::flatten]] int fns440Read(Fns440Read& r, std::size_t& pos, T& t, const Fns440Element<T>& e) {
    if (!r.fresh)
        t = T{};
    r.fresh = false;
    const tqXML& q = r.q;
    if (!q.has(pos))
        return -1;
    const std::string_view found = q.name(pos);
    if (!(Fns440NameKey::of(found) == e.key && (found.size() <= 16 || found == e.name)))
        if (const int rc = fns440WalkStart(q, pos, e.name, e.alias, e.expectMessage); rc != 0)
            return rc;
    const int level = q.level(pos);
    const Fns440Field<T>* const fields = e.fields.data();
    const Fns440NameKey* const keys = e.keys.data();
    const std::size_t count = e.fields.size();
    // The actions run so far in this element: a record an action read into once is cleared
    // before it is read again.
    constexpr std::size_t kSeen = 64;
    void (*seen[kSeen])(Fns440Read&, T&, std::size_t&);
    std::size_t seenCount = 0;
    // Names mostly come in the table's order: the search starts after the last one found.
    std::size_t next = 0;
    // The plain text fields a child or attribute of the element filled, by their index.
    uint64_t filled[4] = {};
    for (;;) {
        ++pos;
        if (!q.has(pos)) {
            // A block read to the queue's end already stands one past it.
            pos = q.records() + 1;
            return 0;
        }
        if (q.level(pos) <= level) {
            --pos;
            return 0;
        }
        // Comments, instructions and character sections carry no names of the format.
        const XmlKind kind = q.kind(pos);
        if (kind != XmlKind::Element && kind != XmlKind::Attribute)
            continue;
        const std::string_view name = q.name(pos);
        const Fns440NameKey key = Fns440NameKey::of(name);
        const Fns440Field<T>* f = nullptr;
        for (std::size_t n = 0, i = next; n < count; ++n, i = i + 1 == count ? 0 : i + 1)
            if (keys[i] == key && (name.size() <= 16 || fields[i].name == name)) {
                f = &fields[i];
                next = i + 1 == count ? 0 : i + 1;
                break;
            }
        if (!f) {
            r.tagError(found, pos);
            continue;
        }
        if (f->text && !f->run) {
            const std::size_t i = static_cast<std::size_t>(f - fields);
            if (i < 256 && q.level(pos) == level + 1) {
                const uint64_t bit = uint64_t(1) << (i & 63);
                if ((filled[i >> 6] & bit) && r.damage.empty())
                    r.damage = "Обработка " + std::string(found) + ". Тэг повторён: \"" +
                               std::string(name) + "\"";
                filled[i >> 6] |= bit;
            }
        }
        if (f->text)
            fns440ValueTo(t.*(f->text), r.value(pos), f->decoded);
        if (f->run) {
            bool first = true;
            for (std::size_t k = 0; k < seenCount && first; ++k)
                first = seen[k] != f->run;
            if (first && seenCount < kSeen)
                seen[seenCount++] = f->run;
            else
                first = false;
            r.fresh = first;
            f->run(r, t, pos);
            r.fresh = false;
        }
    }
}

// A list element: read into a fresh record with its reader, kept when its key field is filled.
template <class T, class Rec, std::vector<Rec> T::*List,
          int (*Reader)(Fns440Read&, std::size_t&, Rec&), std::string Rec::*Key>
void fns440ListEntry(Fns440Read& r, T& t, std::size_t& pos) {
    Rec rec;
    r.fresh = true;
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
