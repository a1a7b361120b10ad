/*
 * Creates the workplace lists on first use, under the owner lock the caller may already hold.
 */
#include "ufebs/workplace/workplace_lists.h"

#include "ufebs/core/ufebs.h"

namespace tq {

WorkplaceLists& workplaceLists(cUFEBC& u) {
    std::lock_guard lock(u.ownerLock());
    if (!u.PWORKPLACE)
        u.PWORKPLACE = std::make_shared<WorkplaceLists>();
    return *u.PWORKPLACE;
}

} // namespace tq
