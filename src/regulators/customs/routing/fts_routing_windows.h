// The window "ФТС - филиалы" as the module's menu entry opens it; the window library binds it.
#pragma once

namespace tq {
class cEXD;
}

namespace tq::modules::customs {

class FtsRoutingWindows {
public:
    virtual ~FtsRoutingWindows() = default;
    // Opens the window over the exchange object (it does not wait for the window to close).
    virtual void open(cEXD& exd) = 0;

    // The bound implementation (nullptr: none, a run without a display; the entry opens nothing).
    static FtsRoutingWindows* bind(FtsRoutingWindows* windows);
    static FtsRoutingWindows* bound();
};

} // namespace tq::modules::customs
