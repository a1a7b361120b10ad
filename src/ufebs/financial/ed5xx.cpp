/*
 * Makes the financial-messaging object of an owner, either through the maker registered with
 * setEd5xxMaker or in ed5xx(), which initialises the owner first and then fills an empty PCED5XX
 * under the owner's lock.
 */
#include "ufebs/financial/ed5xx.h"

#include "ufebs/core/ufebs.h"
#include "ufebs/financial/fin_windows.h"

#include <mutex>

namespace tq {

cED5xx::cED5xx(cUFEBC& owner) : PCUFEBC(owner) {}

int cED5xx::mInit() {
    if (FINIT)
        return 0;
    FINIT = 1;
    return 1;
}

namespace {

std::shared_ptr<cED5xx> makeEd5xx(cUFEBC& u) {
    auto p = std::make_shared<cED5xx>(u);
    p->mInit();
    return p;
}

} // namespace

cED5xx& ed5xx(cUFEBC& u) {
    u.mInit();
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    if (!u.PCED5XX)
        u.PCED5XX = makeEd5xx(u);
    return *u.PCED5XX;
}

void registerEd5xxMaker() {
    setEd5xxMaker(&makeEd5xx);
}

} // namespace tq
