// The window "SW_List" as the headless module reaches it: bound by the module's window library
// at start-up; unbound, nothing opens.
#pragma once

#include "platform/bound_windows.h"

namespace tq {
class cEXD;
}

namespace tq::modules::cbr_reports {

class SWListWindows : public BoundWindows<SWListWindows> {
public:
    virtual ~SWListWindows() = default;
    // "SW_List", modal on the asking window.
    virtual void open(cEXD& exd, void* parent) = 0;
};

} // namespace tq::modules::cbr_reports
