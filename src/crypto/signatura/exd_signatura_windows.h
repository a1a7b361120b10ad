// ExdSignaturaWindows: how the exchange signing profiles reach their windows (the profile
// window and the test window). The crypto windows library binds one at start-up
// (ExdSignaturaWindows::bind); unbound, no window opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/bound_windows.h"

namespace tq {

class cEXD_Signatura;

class ExdSignaturaWindows : public BoundWindows<ExdSignaturaWindows> {
public:
    virtual ~ExdSignaturaWindows() = default;
    // The profile window in a mode (1 add, 2 change, 3 delete, 4 view) on the record at a
    // 1-based position of the profile list (0: none selected).
    virtual void editProfile(cEXD_Signatura& s, int mode, std::size_t pos) = 0;
    // "cEXD_Signatura.mTest" for a key set until it closes.
    virtual void test(cEXD_Signatura& s, std::string_view pse, uint32_t flags,
                      std::string_view gdbm) = 0;
};

} // namespace tq
