/*
 * Copies the rows of one code list out of the shared lists under the owner lock and sorts them.
 * The operator then picks from that copy, so this code takes no lock of its own around the window.
 */
#include "ufebs/workplace/code_picker.h"

#include "ufebs/core/ufebs.h"
#include "ufebs/workplace/workplace_windows.h"

#include <mutex>

namespace tq {

void CodePicker::rows(cUFEBC& u, std::string_view list, Queue<tqListCode>& out) {
    out.free();
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    if (!u.PQLISTCODE)
        return;
    for (const tqListCode& r : *u.PQLISTCODE)
        if (r.SZTYPE.view() == list)
            out.add(r);
    out.sortBy([](const tqListCode& a, const tqListCode& b) {
        if (a.SZTYPE.view() != b.SZTYPE.view())
            return a.SZTYPE.view() < b.SZTYPE.view();
        return a.SZCODE.view() < b.SZCODE.view();
    });
}

int CodePicker::mSelectCode(cUFEBC& u, std::string_view list, std::string& code, std::size_t size) {
    Queue<tqListCode> q;
    rows(u, list, q);
    WorkplaceWindows* w = WorkplaceWindows::bound();
    if (!w)
        return 0;
    const std::size_t current =
        q.findIf([&](const tqListCode& r) { return r.SZCODE.view() == code; });
    const std::size_t chosen = w->selectCodeWindow(u, q, current);
    const tqListCode* r = q.get(chosen);
    if (!r)
        return 0;
    // One place of `size` stays unused: a size of 5 keeps at most 4 characters, and a size of 0
    // gives an empty code, still with result 1.
    code = r->SZCODE.str().substr(0, size ? size - 1 : 0);
    return 1;
}

} // namespace tq
