// KeyToolsBinding: the windows of the key tools over the headless tools of the engine (test
// windows, decryption tool, key-directory signing, key generation, text viewer). Each runs
// modally on its opener's thread.
#pragma once

#include "exchange/engine/tools/key_tool_windows.h"

namespace tq {

class KeyToolsBinding : public KeyToolWindows {
public:
    int testSign(cEXD& exd, int32_t signKind, int32_t cryptKind) override;
    int testSignFolder(cEXD& exd, std::string_view folder, std::string_view key) override;
    int testCryptFolder(cEXD& exd, std::string_view folder) override;
    int decryptFile(cEXD& exd, int32_t kind) override;
    int signKeyDirs(cEXD& exd, std::string_view dirs, std::string_view keyFolder) override;
    int genKeys(cEXD& exd) override;
    int viewText(std::string_view error, std::string_view text, std::string_view line1,
                 std::string_view line2) override;
};

} // namespace tq
