// tOLE: the binding of the structured-storage library for one workbook operation. It loads
// the library by name ("ole32.dll" unless DLLNAME says otherwise), resolves its entry points
// into slots, checks its version and initialises COM on the calling thread.
#pragma once

#include "formats/xls/ole_api.h"

#include "platform/dyn.h"
#include "platform/fixed_text.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tq {

class tOLE {
public:
    tOLE() = default;
    ~tOLE();
    tOLE(const tOLE&) = delete;
    tOLE& operator=(const tOLE&) = delete;

    // 0 on success (and at once when already loaded); -1 library missing or of the wrong
    // version, -2 an entry point missing, -3 COM initialisation refused.
    int Init();
    // The workbook file name (CP1251) as UTF-16 in FILENAME (at most 126 characters).
    void SetFileName(std::string_view name);
    int32_t CreateDocfile(ole::OleStorage** out);
    int32_t OpenStorage(ole::OleStorage** out);
    int Kill();

    static constexpr const char* kEntryNames[7] = {"CoInitialize",   "CoUninitialize",
                                                   "StgOpenStorage", "StgCreateDocfile",
                                                   "CLSIDFromProgID", "CLSIDFromString",
                                                   "CoBuildVersion"};

    std::array<char16_t, 128> FILENAME{};
    uint8_t FILEOPENED = 0;
    uint8_t COINIT = 0;
    std::array<void*, 7> PAOLE{};
    cstring<255> DLLNAME;
    uint8_t DLLLOADED = 0;
    dyn::Handle DLLHANDLE = nullptr;

private:
    bool ResolveEntry(int slot);
};

} // namespace tq
