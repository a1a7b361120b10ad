#include "net/svk/isvk.h"

#include "net/svk/svk.h"
#include "platform/text_trim.h"

namespace tq {

cISVK::cISVK() = default;

cISVK::~cISVK() {
    mKill();
}

int cISVK::mInit(int32_t flags) {
    if (INIT)
        return 0;
    if (!PTR) {
        PTR = std::make_unique<cSVK>();
        PTR->INIFILE = INIFILE.view();
        PTR->mInit(flags);
    }
    INIT = 1;
    return 0;
}

int cISVK::mGetData(int32_t command, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                    intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8) {
    mInit(0);
    if (!PTR)
        return -1;
    return PTR->mGetData(command, a1, a2, a3, a4, a5, a6, a7, a8);
}

int cISVK::mEditConnection(Queue<gConnection>& q, gConnection& current, int32_t mode) {
    mInit(0);
    return PTR ? PTR->mEditConnection(q, current, mode) : -1;
}

int cISVK::mConnect() {
    mInit(0);
    return PTR ? PTR->mConnect() : -1;
}

int cISVK::mSVKWindow(GCB_SVK& group, int32_t mode) {
    mInit(0);
    return PTR ? PTR->mSVKWindow(group, mode) : -1;
}

int cISVK::mSend(int32_t mode) {
    mInit(0);
    if (!PTR)
        return -1;
    PTR->mSend(mode);
    return 0;
}

int cISVK::mTest(int32_t mode) {
    mInit(0);
    return PTR ? PTR->mTest(mode) : -1;
}

int cISVK::mKill() {
    if (INIT) {
        if (PTR) {
            PTR->mKill();
            PTR.reset();
        }
        INIT = 0;
    }
    return 0;
}

int cISVK::mSetHttpCredentials(std::string_view user, std::string_view password) {
    mInit(0);
    return PTR ? PTR->mSetHttpCredentials(user, password) : -1;
}

} // namespace tq
