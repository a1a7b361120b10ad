// The window "Очеты ЦБ в XML" as the headless module reaches it: bound by the module's window
// library at start-up; unbound, nothing opens.
#pragma once

#include "platform/bound_windows.h"

namespace tq {
class cEXD;
}

namespace tq::modules::cbr_reports {

class XmlExchangeWindows : public BoundWindows<XmlExchangeWindows> {
public:
    virtual ~XmlExchangeWindows() = default;
    // Opens the window over the exchange object's container handler.
    virtual void open(cEXD& exd) = 0;
};

} // namespace tq::modules::cbr_reports
