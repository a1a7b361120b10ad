// The exchange-rate window, as the module's menu entry opens it; the window library binds it.
#pragma once

#include "platform/bound_windows.h"

#include <string>

namespace tq {

class MoexWindows : public BoundWindows<MoexWindows> {
public:
    virtual ~MoexWindows() = default;
    // Opens the window over the settings file (section "MOEX"); it makes its own cMOEX and
    // releases it when it closes.
    virtual void open(const std::string& iniFile) = 0;
};

} // namespace tq
