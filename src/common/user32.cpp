/*
 * Binds two library entries at run time and keeps their addresses in numbered slots. mInit() opens
 * the library and looks up both through mGetProc(), which unloads everything through mKill() when
 * one is missing, so a loaded handle after mInit() means both were found.
 */
#include "common/user32.h"

#include "common/binding_library.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <string>

namespace tq {

int cUser32::mInit() {
    if (DLLHANDLE)
        return 0;
    DLLHANDLE = openBindingLibrary(DLLNAME, "user32.dll");
    if (!DLLHANDLE)
        return -1;
    FA.fill(nullptr);
    // On failure the handle is already null again, so a later mInit() starts over from opening the
    // library.
    if (mGetProc(1, "RegisterDeviceNotificationA") != 0)
        return -2;
    if (mGetProc(2, "UnregisterDeviceNotification") != 0)
        return -2;
    return 0;
}

int cUser32::mGetProc(int slot, std::string_view name) {
    if (!DLLHANDLE)
        return -1;
    std::string entry(trimRight(name.substr(0, 80)));
    void* address = dyn::getProcAddress(DLLHANDLE, entry);
    // Slots count from 1: slot 2 is stored at index 1. Outside 1 to 3 the address is looked up but
    // not kept.
    if (slot >= 1 && slot <= static_cast<int>(FA.size()))
        FA[static_cast<size_t>(slot - 1)] = address;
    if (!address) {
        mKill();
        error("Ошибка библиотеки user32", "В библиотеке " + DLLNAME.str() + " нет функции " +
                                              entry +
                                              ": действие не выполнено.||Подробности: Function \"" +
                                              entry + "\"wasn't found in " + DLLNAME.str());
        return -2;
    }
    return 0;
}

int cUser32::mKill() {
    if (DLLHANDLE) {
        dyn::freeLibrary(DLLHANDLE);
        DLLHANDLE = nullptr;
    }
    // Addresses into a freed library must not stay callable.
    FA.fill(nullptr);
    return 0;
}

} // namespace tq
