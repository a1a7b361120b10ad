/*
 * Creates a cGRP in mInit unless PCGRP is already set, and deletes it in mKill only when BCGRP
 * marks it as created here.
 */
#include "common/que.h"

#include "common/grp.h"

#include <new>

namespace tq {

cQUE::cQUE() = default;
cQUE::~cQUE() {
    mKill();
}

int cQUE::mInit() {
    if (!PCGRP) {
        PCGRP = new (std::nothrow) cGRP();
        if (!PCGRP) {
            mKill();
            return -1;
        }
        BCGRP = 1;
    }
    INIT = 1;
    return 0;
}

int cQUE::mKill() {
    if (BCGRP) {
        PCGRP->mKill();
        delete PCGRP;
        PCGRP = nullptr;
        BCGRP = 0;
    }
    INIT = 0;
    return 0;
}

} // namespace tq
