// Registration of an information message type: the reader (the frame's, or the ED8xx style
// that says "Ожидаем ..." on a wrong element), the day loader (the date rule, the duplicate
// rule, the copy into the type's day list), the release and the lookup by reference.
#pragma once

#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/info/info_common.h"

#include <string>
#include <vector>

namespace tq {

struct InfoTypeSpec {
    const char* name = "";
    int number = 0;
    const EdTable* table = nullptr;
    bool style8xx = false; // the ED8xx reader: "Ожидаем ..." in a message box on a wrong element
    bool dateAlways = true; // false: a packet that carries the type skips the date rule
    std::vector<EdCarriage> carriedBy;
};

// The frame's day loader: 0 added, -1 refused (logged by the date or the duplicate rule).
int infoLoad(cUFEBC& u, const EdAny& msg, const EdLoadContext& at, bool dateAlways);

template <class T> EdType infoType(const InfoTypeSpec& s) {
    EdType t = edTypeOf<T>(s.name, s.number, *s.table);
    const EdTable* tb = s.table;
    const bool style8xx = s.style8xx;
    t.read = [tb, style8xx](cUFEBC& u, void* rec, tqXML& q, std::size_t& pos, int32_t fileId) {
        if (style8xx) {
            tb->clear(rec);
            if (const int r = infoExpect(q, pos, tb->name); r != 0)
                return r;
        }
        return edRead(u, *tb, rec, q, pos, fileId);
    };
    const bool always = s.dateAlways;
    t.load = [always](cUFEBC& u, const EdAny& msg, const EdLoadContext& at) {
        return infoLoad(u, msg, at, always);
    };
    t.release = [](void* rec) {
        *static_cast<T*>(rec) = T{};
        return 0;
    };
    const std::string nm = s.name;
    t.viewByRef = [nm](cUFEBC& u, std::string_view author, int32_t date, int32_t no) {
        auto* l = u.PQof<T>(nm);
        if (!l)
            return 0;
        for (const T& r : *l) {
            if (r.EDNO != no || r.EDDATE != date || r.EDAUTHOR.view().substr(0, 10) != author)
                continue;
            EdAny a = infoAny(nm, r);
            edRegistry().view(u, a, 0);
            break;
        }
        return 0;
    };
    t.carriedBy = s.carriedBy;
    return t;
}

} // namespace tq
