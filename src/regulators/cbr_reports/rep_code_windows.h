// The report code check window as the headless module reaches it: bound by the module's window
// library at start-up; unbound, nothing opens.
#pragma once

#include "platform/bound_windows.h"

namespace tq {
class cEXD;
}

namespace tq::modules::cbr_reports {

class RepCodeWindows : public BoundWindows<RepCodeWindows> {
public:
    virtual ~RepCodeWindows() = default;
    // "CheckRepCode" over the exchange object's forms, modal on the asking window.
    virtual void open(cEXD& exd, void* parent) = 0;
};

} // namespace tq::modules::cbr_reports
