// The walk of a group element in a tag queue, shared by the envelope and signature readers.
#pragma once

#include "common/tqxml.h"
#include "ufebs/core/ufebs.h"

#include <cstddef>
#include <string_view>

namespace tq {

// Checks that the entry at `pos` is the element `name`, then hands every entry below it to
// `take`, which returns false for a name it does not know (logged as an error of the group).
// `pos` is left on the group's last entry. 0 walked; -1 no entry at `pos`; -2 another element.
template <class Take>
int walkXmlGroup(cUFEBC& u, std::string_view name, tqXML& q, std::size_t& pos, Take take) {
    u.mXML_Trace(name, 5);
    if (!q.has(pos))
        return -1;
    if (q.name(pos) != name) {
        u.mXML_AddError(name, 2, q.name(pos));
        return -2;
    }
    const int L = q.level(pos);
    for (;;) {
        ++pos;
        if (!q.has(pos))
            return 0;
        if (q.level(pos) <= L) {
            --pos;
            return 0;
        }
        if (!take(pos))
            u.mXML_AddError(name, 1, q.name(pos));
    }
}

} // namespace tq
