// Record descriptors: one declaration per record type gives generic code everything it needs
// to know about the record's fields.
//
//   struct tqFiles {
//       tq::string<256> NAME;
//       int32_t DATE;
//       tq::cstring<255> SZFULLNAME;
//   };
//   TQ_RECORD(tqFiles,
//       TQ_FIELD(NAME),
//       TQ_FIELD(DATE).picture("@d6"),
//       TQ_FIELD(SZFULLNAME).name("FullName"))
//
// Kinds and sizes come from the member types. The descriptor carries the layout the old
// runtime gave the record (its kind codes, byte sizes and offsets packed one after the
// other, dimensions, inner groups, overlays) because stored files and generic exports are
// laid out that way, not the way the C++ compiler lays out the struct. Generic code reads and
// writes fields by index or label as text, with the runtime's conversions.
//
// TQ_RECORD must stand in the namespace of the record type (it is found by argument-dependent
// lookup) and after the struct is complete.
#pragma once

#include "platform/decimal.h"
#include "platform/fixed_text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tq {

// The runtime's kind codes.
enum class Kind : uint8_t {
    Byte = 1,
    Short = 2,
    UShort = 3,
    Date = 4,
    Time = 5,
    Long = 6,
    ULong = 7,
    SReal = 8,
    Real = 9,
    Decimal = 10,
    PDecimal = 11,
    BFloat4 = 13,
    BFloat8 = 14,
    String = 18,
    CString = 19,
    PString = 20,
    Memo = 21,
    Group = 22,
    Pointer = 31,
};

// A whole number that the runtime keeps as its DATE or TIME kind (day number; hundredths of
// a second after midnight plus one). Most records keep dates in plain longs instead.
struct rdate {
    int32_t v = 0;
    friend auto operator<=>(const rdate&, const rdate&) = default;
};
struct rtime {
    int32_t v = 0;
    friend auto operator<=>(const rtime&, const rtime&) = default;
};

struct RecordDesc;

// How one element of a field is read and written as text and compared.
struct FieldOps {
    std::string (*get)(const void* elem);
    void (*set)(void* elem, std::string_view text);
    int (*compare)(const void* a, const void* b, bool noCase);
};

// One field as declared. Built by TQ_FIELD and its chained options.
struct FieldDesc {
    std::string label;    // the field's label (upper case as declared)
    std::string extName;  // its external name, when it has one
    std::string pic;      // its display picture, when it has one
    Kind kind = Kind::Long;
    uint32_t size = 0;    // runtime bytes of one element
    uint8_t places = 0;   // decimal places (decimal kinds)
    uint8_t digits = 0;   // decimal digits (decimal kinds)
    std::vector<uint32_t> dims;
    int32_t adjust = 0;         // runtime offset adjustment before the field
    std::string overLabel;      // field this one is laid over, if any
    const RecordDesc* (*group)() = nullptr; // inner group's descriptor
    std::size_t cppOffset = 0;  // where the member lies in the C++ struct
    std::size_t cppElemSize = 0;
    FieldOps ops{};

    FieldDesc&& picture(std::string p) && { pic = std::move(p); return std::move(*this); }
    FieldDesc&& name(std::string n) && { extName = std::move(n); return std::move(*this); }
    // Lays this field over an earlier one (the runtime's OVER): same runtime offset.
    FieldDesc&& over(std::string label) && { overLabel = std::move(label); return std::move(*this); }
    // Leaves a gap (positive) before the field in the runtime layout.
    FieldDesc&& gap(int32_t bytes) && { adjust = bytes; return std::move(*this); }
    // Declares the field as the runtime's DATE/TIME kind though C++ keeps a whole number.
    FieldDesc&& asKind(Kind k) && { kind = k; return std::move(*this); }

    uint32_t elements() const {
        uint32_t n = 1;
        for (uint32_t d : dims)
            n *= d;
        return n;
    }
    uint32_t totalSize() const { return size * elements(); }
};

// A field of the flattened view: every field at any depth, inner group entries included,
// in declaration order, numbered from 1 as the runtime numbers them.
struct FlatField {
    const FieldDesc* f;
    std::size_t cppOffset;   // from the start of the outermost record
    uint32_t offset;         // runtime offset from the start of the outermost record
    int level;               // 0 outside any inner group, 1 inside one, ...
    uint32_t groupFields;    // for a group entry: fields inside it at any depth
};

struct RecordDesc {
    std::string typeName;
    uint32_t size = 0;            // runtime size of the record in bytes
    std::size_t cppSize = 0;
    std::vector<FieldDesc> fields; // direct fields
    std::vector<FlatField> flat;   // all fields, depth first

    RecordDesc() = default;
    RecordDesc(RecordDesc&&) = default;
    RecordDesc& operator=(RecordDesc&&) = default;
    // Flat entries point into `fields`: a copy would leave them pointing at the original.
    RecordDesc(const RecordDesc&) = delete;
    RecordDesc& operator=(const RecordDesc&) = delete;

    static RecordDesc build(std::string typeName, std::size_t cppSize,
                            std::initializer_list<FieldDesc> fields);

    std::size_t count() const { return flat.size(); }
    // 1-based index of a field by label (without regard to case), 0 when there is none.
    int indexOf(std::string_view label) const;
    const FlatField* at(int index) const {
        return index >= 1 && static_cast<std::size_t>(index) <= flat.size() ? &flat[index - 1]
                                                                            : nullptr;
    }
    // A field's value as text (element 0-based within its dimensions). Group entries and
    // unknown indexes give "".
    std::string get(const void* rec, int index, uint32_t element = 0) const;
    // Sets a field from text with the runtime's conversion (a text that is not a number
    // gives 0 in a numeric field). Returns false for an unknown index or a group entry.
    bool set(void* rec, int index, std::string_view text, uint32_t element = 0) const;
    std::string get(const void* rec, std::string_view label, uint32_t element = 0) const {
        return get(rec, indexOf(label), element);
    }
    bool set(void* rec, std::string_view label, std::string_view text, uint32_t element = 0) const {
        return set(rec, indexOf(label), text, element);
    }
    // Compares one field of two records (-1, 0, 1).
    int compare(const void* a, const void* b, int index, bool noCase = false) const;
};

namespace detail {

template <class T>
struct dimsOf {
    using elem = T;
    static void add(std::vector<uint32_t>&) {}
};
template <class T, std::size_t N>
struct dimsOf<T[N]> {
    using elem = typename dimsOf<T>::elem;
    static void add(std::vector<uint32_t>& d) {
        d.push_back(static_cast<uint32_t>(N));
        dimsOf<T>::add(d);
    }
};
template <class T, std::size_t N>
struct dimsOf<std::array<T, N>> {
    using elem = typename dimsOf<T>::elem;
    static void add(std::vector<uint32_t>& d) {
        d.push_back(static_cast<uint32_t>(N));
        dimsOf<T>::add(d);
    }
};

template <class T>
struct isCString : std::false_type {};
template <std::size_t N>
struct isCString<cstring<N>> : std::true_type {};
template <class T>
struct isString : std::false_type {};
template <std::size_t N>
struct isString<string<N>> : std::true_type {};
template <class T>
struct isPString : std::false_type {};
template <std::size_t N>
struct isPString<pstring<N>> : std::true_type {};
template <class T>
struct isDecimal : std::false_type {};
template <int D, int P>
struct isDecimal<decimal<D, P>> : std::true_type {};

template <class T>
concept HasDescriptor = requires { tqDescribe(static_cast<const T*>(nullptr)); };

std::string numberText(int64_t v);
std::string realText(double v);
int64_t textToInt(std::string_view s);
double textToReal(std::string_view s);
int compareText(std::string_view a, std::string_view b, bool noCase);

template <class E>
FieldOps opsFor() {
    FieldOps o{};
    if constexpr (isCString<E>::value || isString<E>::value || isPString<E>::value) {
        o.get = [](const void* p) { return std::string(static_cast<const E*>(p)->view()); };
        o.set = [](void* p, std::string_view t) { static_cast<E*>(p)->assign(t); };
        o.compare = [](const void* a, const void* b, bool nc) {
            return compareText(static_cast<const E*>(a)->view(), static_cast<const E*>(b)->view(), nc);
        };
    } else if constexpr (isDecimal<E>::value) {
        o.get = [](const void* p) { return static_cast<const E*>(p)->text(); };
        o.set = [](void* p, std::string_view t) {
            if (!static_cast<E*>(p)->setText(t))
                static_cast<E*>(p)->v = 0;
        };
        o.compare = [](const void* a, const void* b, bool) {
            auto x = static_cast<const E*>(a)->v, y = static_cast<const E*>(b)->v;
            return x < y ? -1 : x > y ? 1 : 0;
        };
    } else if constexpr (std::is_same_v<E, rdate> || std::is_same_v<E, rtime>) {
        o.get = [](const void* p) { return numberText(static_cast<const E*>(p)->v); };
        o.set = [](void* p, std::string_view t) {
            static_cast<E*>(p)->v = static_cast<int32_t>(textToInt(t));
        };
        o.compare = [](const void* a, const void* b, bool) {
            auto x = static_cast<const E*>(a)->v, y = static_cast<const E*>(b)->v;
            return x < y ? -1 : x > y ? 1 : 0;
        };
    } else if constexpr (std::is_floating_point_v<E>) {
        o.get = [](const void* p) { return realText(*static_cast<const E*>(p)); };
        o.set = [](void* p, std::string_view t) { *static_cast<E*>(p) = static_cast<E>(textToReal(t)); };
        o.compare = [](const void* a, const void* b, bool) {
            auto x = *static_cast<const E*>(a), y = *static_cast<const E*>(b);
            return x < y ? -1 : x > y ? 1 : 0;
        };
    } else if constexpr (std::is_integral_v<E>) {
        o.get = [](const void* p) { return numberText(static_cast<int64_t>(*static_cast<const E*>(p))); };
        // The runtime assigns by truncating to the field's width.
        o.set = [](void* p, std::string_view t) { *static_cast<E*>(p) = static_cast<E>(textToInt(t)); };
        o.compare = [](const void* a, const void* b, bool) {
            auto x = *static_cast<const E*>(a), y = *static_cast<const E*>(b);
            return x < y ? -1 : x > y ? 1 : 0;
        };
    } else if constexpr (std::is_pointer_v<E>) {
        o.get = [](const void* p) { return std::string(*static_cast<E const*>(p) ? "1" : "0"); };
        o.set = [](void*, std::string_view) {};
        o.compare = [](const void*, const void*, bool) { return 0; };
    }
    return o;
}

} // namespace detail

// Builds the descriptor entry of one member; used through TQ_FIELD.
template <class M>
FieldDesc makeField(std::size_t cppOffset, const char* label) {
    using E = typename detail::dimsOf<M>::elem;
    FieldDesc f;
    f.label = label;
    f.cppOffset = cppOffset;
    f.cppElemSize = sizeof(E);
    detail::dimsOf<M>::add(f.dims);
    if constexpr (detail::HasDescriptor<E>) {
        f.kind = Kind::Group;
        f.group = [] { return &tqDescribe(static_cast<const E*>(nullptr)); };
        f.size = f.group()->size;
        return f;
    } else {
        f.ops = detail::opsFor<E>();
        if constexpr (detail::isCString<E>::value) {
            f.kind = Kind::CString;
            f.size = E::capacity;
        } else if constexpr (detail::isString<E>::value) {
            f.kind = Kind::String;
            f.size = E::capacity;
        } else if constexpr (detail::isPString<E>::value) {
            f.kind = Kind::PString;
            f.size = E::capacity;
        } else if constexpr (detail::isDecimal<E>::value) {
            f.kind = Kind::Decimal;
            f.size = E::byteSize;
            f.places = E::places;
            f.digits = E::digits;
        } else if constexpr (std::is_same_v<E, rdate>) {
            f.kind = Kind::Date;
            f.size = 4;
        } else if constexpr (std::is_same_v<E, rtime>) {
            f.kind = Kind::Time;
            f.size = 4;
        } else if constexpr (std::is_same_v<E, double>) {
            f.kind = Kind::Real;
            f.size = 8;
        } else if constexpr (std::is_same_v<E, float>) {
            f.kind = Kind::SReal;
            f.size = 4;
        } else if constexpr (std::is_same_v<E, int64_t>) {
            // Whole kopecks and other large counts: the runtime kept them as decimal(16,0).
            f.kind = Kind::Decimal;
            f.size = 9;
            f.digits = 16;
        } else if constexpr (std::is_integral_v<E> && sizeof(E) == 1) {
            f.kind = Kind::Byte;
            f.size = 1;
        } else if constexpr (std::is_same_v<E, int16_t>) {
            f.kind = Kind::Short;
            f.size = 2;
        } else if constexpr (std::is_same_v<E, uint16_t>) {
            f.kind = Kind::UShort;
            f.size = 2;
        } else if constexpr (std::is_same_v<E, int32_t>) {
            f.kind = Kind::Long;
            f.size = 4;
        } else if constexpr (std::is_same_v<E, uint32_t>) {
            f.kind = Kind::ULong;
            f.size = 4;
        } else if constexpr (std::is_pointer_v<E>) {
            // References were four bytes in the runtime's records.
            f.kind = Kind::Pointer;
            f.size = 4;
        } else {
            static_assert(sizeof(E) == 0, "this member type has no runtime kind");
        }
        return f;
    }
}

// The descriptor of a record type declared with TQ_RECORD.
template <class T>
const RecordDesc& descriptor() {
    return tqDescribe(static_cast<const T*>(nullptr));
}

} // namespace tq

#define TQ_FIELD(member)                                                                        \
    ::tq::makeField<decltype(Self::member)>(offsetof(Self, member), #member)

#define TQ_RECORD(Type, ...)                                                                    \
    inline const ::tq::RecordDesc& tqDescribe(const Type*) {                                    \
        using Self = Type;                                                                      \
        static const ::tq::RecordDesc d = ::tq::RecordDesc::build(#Type, sizeof(Type), {__VA_ARGS__}); \
        return d;                                                                               \
    }
