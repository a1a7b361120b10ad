// The window "311П без базы", as the module's menu entry opens it; the window library binds it.
#pragma once

#include "platform/bound_windows.h"

namespace tq {
class cEXD;
}

namespace tq::modules::tax_accounts {

class F311NoBaseWindows : public BoundWindows<F311NoBaseWindows> {
public:
    virtual ~F311NoBaseWindows() = default;
    // Opens the window over the exchange object (it does not wait for the window to close).
    virtual void open(cEXD& exd) = 0;
};

} // namespace tq::modules::tax_accounts
