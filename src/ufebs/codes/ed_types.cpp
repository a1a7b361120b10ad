// The Russian names of the ED types, as their registrations and descriptions give them. FLAG 1:
// the test-message window offers the type; 2: it offers it only in the test circuit.
#include "ufebs/codes/ufebs_def.h"

#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"

namespace tq {

int cUFEBC_Def::mLoadEDTypes() {
    if (!PCUFEBC || !PCUFEBC->PQEDTYPE)
        return 0;
    Queue<tqEDType>& q = *PCUFEBC->PQEDTYPE;
    tqEDType r;
    // Every registered type with a title, then the names only described.
    for (const auto& t : edRegistry().types()) {
        if (t->title.empty())
            continue;
        r.SZTYPE = t->name;
        r.SZNAME = t->title; // a longer name is cut to the field
        r.FLAG = t->offer;
        q.add(r);
    }
    for (const EdDescription& d : edRegistry().descriptions()) {
        if (d.title.empty() || edRegistry().find(d.name))
            continue;
        r.SZTYPE = d.name;
        r.SZNAME = d.title;
        r.FLAG = d.offer;
        q.add(r);
    }
    q.sortBy(
        [](const tqEDType& a, const tqEDType& b) { return a.SZTYPE.view() < b.SZTYPE.view(); });
    return 0;
}

} // namespace tq
