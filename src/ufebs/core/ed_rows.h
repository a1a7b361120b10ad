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

template <class E> const EdListOps* edListOps() {
    static const EdListOps ops{
        [](const void* v) { return static_cast<const std::vector<E>*>(v)->size(); },
        [](const void* v, std::size_t i) -> const void* {
            return &(*static_cast<const std::vector<E>*>(v))[i];
        },
        // The element is the reader's scratch, cleared before its next use: its nested lists
        // move into the list instead of being copied.
        [](void* v, const void* e) {
            static_cast<std::vector<E>*>(v)->push_back(
                std::move(*static_cast<E*>(const_cast<void*>(e))));
        },
        []() -> void* {
            thread_local E scratch;
            scratch = E{};
            return &scratch;
        }};
    return &ops;
}

template <class T> EdTable edTable(const char* name, std::initializer_list<EdField> rows) {
    EdTable t;
    t.name = name;
    t.fields.assign(rows.begin(), rows.end());
    t.size = sizeof(T);
    t.clear = [](void* p) { *static_cast<T*>(p) = T{}; };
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
