/*
 * Loads the UUID library at run time, resolves UuidCreate into FA[0] and calls it through that
 * pointer. mInit has to succeed before mUuidCreate can work; a repeated mInit does nothing while
 * the library is loaded.
 */
#include "common/rpcrt4.h"

#include "common/binding_library.h"
#include "common/callproc.h"
#include "platform/ui_port.h"

#include <string>

namespace tq {

void cRPCRT4::missingEntry(const char* entry) {
    std::string name = DLLNAME.view().empty() ? std::string("rpcrt4.dll") : DLLNAME.str();
    error("Ошибка библиотеки rpcrt4", "В библиотеке " + name + " нет функции " + entry +
                                          ": действие не выполнено.||Подробности: Function \"" +
                                          entry + "\"wasn't found in " + name);
}

int cRPCRT4::mInit() {
    if (DLLHANDLE)
        return 0;
    DLLHANDLE = openBindingLibrary(DLLNAME, "rpcrt4.dll");
    if (!DLLHANDLE)
        return -1;
    FA.fill(nullptr);
    FA[0] = dyn::getProcAddress(DLLHANDLE, "UuidCreate");
    if (!FA[0]) {
        mKill();
        missingEntry("UuidCreate");
        return -2;
    }
    return 0;
}

int cRPCRT4::mUuidCreate(uint8_t* uuid) {
    // The entry is null before mInit, after a failed one and after mKill, which clears it so that
    // no pointer into the released library is left.
    if (!FA[0]) {
        missingEntry("UuidCreate");
        return -99;
    }
    return CallProc1(FA[0], reinterpret_cast<CallArg>(uuid));
}

int cRPCRT4::mKill() {
    if (DLLHANDLE) {
        dyn::freeLibrary(DLLHANDLE);
        DLLHANDLE = nullptr;
    }
    FA.fill(nullptr);
    return 0;
}

} // namespace tq
