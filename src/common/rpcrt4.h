// cRPCRT4: new UUIDs from the RPC library, loaded at run time ("rpcrt4.dll" in the name
// table stands for our UUID stand-in). tcIO holds one for its new identifiers, the
// transport-server client another.
#pragma once

#include "platform/dyn.h"
#include "platform/fixed_text.h"

#include <array>
#include <cstdint>

namespace tq {

class cRPCRT4 {
public:
    cRPCRT4() = default;
    ~cRPCRT4() { mKill(); }
    cRPCRT4(const cRPCRT4&) = delete;
    cRPCRT4& operator=(const cRPCRT4&) = delete;

    // 0 loaded (now or before); -1 library not loaded; -2 UuidCreate missing (released).
    int mInit();
    // Writes a new UUID into the 16 bytes: the entry's status (0 = written); -99 after the
    // missing-entry message when the entry is not resolved (the bytes are left alone).
    int mUuidCreate(uint8_t* uuid);
    // Releases the library and clears the table. Returns 0.
    int mKill();

    uint8_t INIT = 0;
    std::array<void*, 3> FA{}; // 1 UuidCreate
    cstring<255> DLLNAME;      // "rpcrt4.dll" when empty
    uint8_t DLLLOADED = 0;
    dyn::Handle DLLHANDLE = nullptr;

private:
    void missingEntry(const char* entry);
};

} // namespace tq
