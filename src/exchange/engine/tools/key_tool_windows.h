// KeyToolWindows: the windows of the key tools. The engine's windows library binds one
// (setupExchangeEngineWindows); unbound, the tools are not available.
#pragma once

#include "platform/bound_windows.h"

#include <cstdint>
#include <string_view>

namespace tq {

class cEXD;

class KeyToolWindows : public BoundWindows<KeyToolWindows> {
public:
    virtual ~KeyToolWindows() = default;
    virtual int testSign(cEXD& exd, int32_t signKind, int32_t cryptKind) = 0;
    virtual int testSignFolder(cEXD& exd, std::string_view folder, std::string_view key) = 0;
    virtual int testCryptFolder(cEXD& exd, std::string_view folder) = 0;
    virtual int decryptFile(cEXD& exd, int32_t kind) = 0;
    virtual int signKeyDirs(cEXD& exd, std::string_view dirs, std::string_view keyFolder) = 0;
    virtual int genKeys(cEXD& exd) = 0;
    virtual int viewText(std::string_view error, std::string_view text, std::string_view line1,
                         std::string_view line2) = 0;
};

} // namespace tq
