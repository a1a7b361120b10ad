// Declaring the rows of a field table beside a record:
//
//   const EdTable& tAccDoc() {
//       static const EdTable t = edTable<gAccDoc>("AccDoc", {
//           ED_ROW(gAccDoc, ACCDOCDATE, "AccDocDate", Date).F(),
//           ED_ROW(gAccDoc, ACCDOCNO, "AccDocNo", Text).F(),
//       });
//       return t;
//   }
#pragma once

#include "ufebs/core/ed_table.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace tq {

// A row under construction; the chained options read like the columns of the Parts' tables.
struct EdRow : EdField {
    EdRow&& F() && {
        flags |= EDF_FORCED;
        return std::move(*this);
    }
    EdRow&& noWrite() && {
        flags |= EDF_NOWRITE;
        return std::move(*this);
    }
    EdRow&& noRead() && {
        flags |= EDF_NOREAD;
        return std::move(*this);
    }
    EdRow&& crlf() && {
        flags |= EDF_CRLF;
        return std::move(*this);
    }
    EdRow&& raw() && {
        flags |= EDF_RAW;
        return std::move(*this);
    }
    EdRow&& reportsPrefixed() && {
        flags |= EDF_PREFIXED;
        return std::move(*this);
    }
    EdRow&& elem() && {
        form = EdForm::Elem;
        return std::move(*this);
    }
    EdRow&& onlyWhen(bool (*w)(const void*)) && {
        when = w;
        return std::move(*this);
    }
    EdRow&& then(void (*a)(cUFEBC&, void*)) && {
        after = a;
        return std::move(*this);
    }
    EdRow&& oneOf(const char* list) && {
        codes = list;
        return std::move(*this);
    }
};

inline EdRow edRow(const char* xml, const char* label, EdKind kind, std::size_t offset,
                   std::size_t cap) {
    EdRow r;
    r.xml = xml;
    r.xmlLen = static_cast<uint8_t>(std::char_traits<char>::length(xml));
    r.label = label;
    r.kind = kind;
    r.offset = offset;
    r.cap = cap;
    // Blocks, lists and the protection code are elements by nature.
    if (kind == EdKind::Block || kind == EdKind::List || kind == EdKind::SigValue ||
        kind == EdKind::Any)
        r.form = EdForm::Elem;
    return r;
}

// The table's reader reports a prefixed namespace declaration of the root ("xmlns:dsig") as
// not handled.
inline void edReportPrefixedXmlns(EdTable& t) {
    for (EdField& f : t.fields)
        if (f.kind == EdKind::Xmlns)
            f.flags |= EDF_PREFIXED;
}

template <class E> const EdListOps* edListOps() {
    static const EdListOps ops{
        [](const void* v) { return static_cast<const std::vector<E>*>(v)->size(); },
        [](const void* v, std::size_t i) -> const void* {
            return &(*static_cast<const std::vector<E>*>(v))[i];
        },
        [](const void* v) { return static_cast<const std::vector<E>*>(v)->capacity(); },
        [](void* v, std::size_t expected) -> void* {
            auto& l = *static_cast<std::vector<E>*>(v);
            if (l.capacity() == 0 && expected > 1)
                l.reserve(expected);
            return &l.emplace_back();
        },
        [](void* v) { static_cast<std::vector<E>*>(v)->pop_back(); }};
    return &ops;
}

// Sets the table's uniqueNamesOf when no two readable rows share a name.
inline void edNoteUniqueNames(EdTable& t) {
    for (EdField& f : t.fields)
        if (f.kind == EdKind::Text && f.form == EdForm::Attr && !(f.flags & EDF_NOREAD)) {
            f.most = static_cast<uint16_t>(edSchemaMost(f.xml, false));
            f.schema = edSchemaLimit(f.xml, false);
        }
    for (std::size_t i = 0; i < t.fields.size(); ++i)
        for (std::size_t j = i + 1; j < t.fields.size(); ++j) {
            const EdField& a = t.fields[i];
            const EdField& b = t.fields[j];
            if (!(a.flags & EDF_NOREAD) && !(b.flags & EDF_NOREAD) && a.xmlLen == b.xmlLen &&
                std::char_traits<char>::compare(a.xml, b.xml, a.xmlLen) == 0)
                return;
        }
    t.uniqueNamesOf = t.fields.size();
}

// A table of a record type that carries its day-file position: the file identifier at GFILEPOS.ID.
template <class T> void edFileIdAt(EdTable& x) {
    x.fileIdOffset = static_cast<long>(offsetof(T, GFILEPOS) + offsetof(decltype(T::GFILEPOS), ID));
}

template <class T> EdTable edTable(const char* name, std::initializer_list<EdField> rows) {
    EdTable t;
    t.name = name;
    t.fields.assign(rows.begin(), rows.end());
    t.size = sizeof(T);
    // Cleared in place: a record of large text fields is zeroed once, not built and copied.
    t.clear = [](void* p) {
        T* r = static_cast<T*>(p);
        std::destroy_at(r);
        std::construct_at(r);
    };
    edNoteUniqueNames(t);
    return t;
}

} // namespace tq

#define ED_ROW(T, member, xml, kind)                                                               \
    ::tq::edRow(xml, #member, ::tq::EdKind::kind, offsetof(T, member), sizeof(T::member))
#define ED_BLOCK(T, member, xml, table)                                                            \
    [&] {                                                                                          \
        auto r_ = ::tq::edRow(xml, #member, ::tq::EdKind::Block, offsetof(T, member),              \
                              sizeof(T::member));                                                  \
        r_.nested = &(table);                                                                      \
        return r_;                                                                                 \
    }()
#define ED_LIST(T, member, xml, table, Elem)                                                       \
    [&] {                                                                                          \
        auto r_ = ::tq::edRow(xml, #member, ::tq::EdKind::List, offsetof(T, member), 0);           \
        r_.nested = &(table);                                                                      \
        r_.list = ::tq::edListOps<Elem>();                                                         \
        return r_;                                                                                 \
    }()
