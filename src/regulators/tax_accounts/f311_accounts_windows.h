// The window "Просмотр сообщений по счетам" of a 311-P form, as the module's actions open it;
// the window library binds it.
#pragma once

#include "platform/bound_windows.h"

#include <cstdint>

namespace tq {
class cEXD;
}

namespace tq::modules::tax_accounts {

class F311AccountsWindows : public BoundWindows<F311AccountsWindows> {
public:
    virtual ~F311AccountsWindows() = default;
    // Opens the window of the form (it does not wait for the window to close): 0, or
    // EXD_NOT_AVAILABLE when the exchange object cannot be initialised.
    virtual int open(cEXD& exd, int32_t formId) = 0;
};

// cEXD.mF311_AccountsWindow: the bound window of the form; EXD_NOT_AVAILABLE without one.
int mF311_AccountsWindow(cEXD& exd, int32_t formId);

} // namespace tq::modules::tax_accounts
