// The transport-server client's key, encryption and transport-file windows, bound for the
// whole program by the network windows' setup.
#pragma once

#include "net/svk/svk_key_windows.h"

namespace tq {

class SvkKeyWindowsQt final : public SvkKeyWindows {
public:
    void profileWindow(cSVK& svk, int32_t mode, std::size_t pos) override;
    void encryptWindow(cSVK& svk, int32_t ctx) override;
    int transportFileWindow(cSVK& svk, std::string_view file, int32_t profile) override;
};

} // namespace tq
