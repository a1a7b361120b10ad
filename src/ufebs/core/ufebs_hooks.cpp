#include "ufebs/core/ufebs_hooks.h"

#include "platform/dyn.h"
#include "platform/ui_port.h"
#include "ufebs/core/ufebs.h"

#include <mutex>

namespace tq {

namespace {
std::mutex gLock;
std::shared_ptr<UfebsHooks> gHooks;
} // namespace

std::shared_ptr<UfebsHooks> registerUfebsHooks(std::shared_ptr<UfebsHooks> hooks) {
    std::lock_guard<std::mutex> g(gLock);
    std::swap(gHooks, hooks);
    return hooks;
}

std::shared_ptr<UfebsHooks> ufebsHooks() {
    std::lock_guard<std::mutex> g(gLock);
    return gHooks;
}

int loadUfebsHooks(std::string_view library) {
    dyn::Handle h = dyn::loadLibrary(library);
    if (!h)
        return -1;
    using Make = UfebsHooks* (*)();
    auto make = reinterpret_cast<Make>(dyn::getProcAddress(h, "tqUfebsHooks"));
    UfebsHooks* hooks = make ? make() : nullptr;
    if (!hooks) {
        dyn::freeLibrary(h);
        return -2;
    }
    // The library stays loaded for as long as its hooks may be called: to the end of the run.
    registerUfebsHooks(std::shared_ptr<UfebsHooks>(hooks));
    return 0;
}

int cUFEBC::mABS_GetReestrDocs(int32_t date, std::string_view number, void* docs) {
    const std::shared_ptr<UfebsHooks> h = ufebsHooks();
    if (!h) {
        message("Внимание!",
                "Указатель на класс для работы с АБС РНП не задан.|Обратитесь к разработчику.",
                Icon::Warning);
        return 0;
    }
    if (!h->provides(UfebsHooks::Proc::ReestrDocs)) {
        message("Внимание!",
                "Указатель на функцию запроса документов по РНП не задан.|Обратитесь к "
                "разработчику.",
                Icon::Warning);
        return 0;
    }
    return h->getReestrDocs(date, number, docs);
}

} // namespace tq
