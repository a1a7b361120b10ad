/*
 * Keeps one process-wide facade maker under a mutex: registering swaps it and returns the previous
 * one, making works on a copy.
 */
#include "ufebs/core/isvk_facade.h"

#include <mutex>

namespace tq {

namespace {
std::mutex gMakerMutex;
IsvkFacadeMaker& maker() {
    static IsvkFacadeMaker m;
    return m;
}
} // namespace

IsvkFacadeMaker registerIsvkFacade(IsvkFacadeMaker m) {
    std::lock_guard lock(gMakerMutex);
    IsvkFacadeMaker old = std::move(maker());
    maker() = std::move(m);
    return old;
}

std::unique_ptr<IsvkFacade> makeIsvkFacade(std::string_view iniFile) {
    // Copied out so that the maker runs without the mutex held.
    IsvkFacadeMaker m;
    {
        std::lock_guard lock(gMakerMutex);
        m = maker();
    }
    return m ? m(iniFile) : nullptr;
}

} // namespace tq
