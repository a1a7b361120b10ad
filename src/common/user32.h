// cUser32: the run-time binding of the device-change notification entries of the user
// interface library. The UFEBS object holds one and initialises it; nothing calls the
// entries, which are reached only through the CallProc family.
#pragma once

#include "platform/dyn.h"
#include "platform/fixed_text.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tq {

class cUser32 {
public:
    cUser32() = default;
    ~cUser32() { mKill(); }
    cUser32(const cUser32&) = delete;
    cUser32& operator=(const cUser32&) = delete;

    // 0 loaded (now or before) with both entries; -1 library not loaded; -2 entry missing.
    int mInit();
    // Looks `name` up into slot 1..3: 0 found; -2 missing (library freed); -1 no library.
    int mGetProc(int slot, std::string_view name);
    // Frees the library when one is loaded; the slots are cleared with it. Returns 0.
    int mKill();

    uint8_t INIT = 0;
    std::array<void*, 3> FA{}; // 1 RegisterDeviceNotificationA, 2 UnregisterDeviceNotification
    cstring<255> DLLNAME;      // "user32.dll" when empty
    uint8_t DLLLOADED = 0;
    dyn::Handle DLLHANDLE = nullptr;
};

} // namespace tq
