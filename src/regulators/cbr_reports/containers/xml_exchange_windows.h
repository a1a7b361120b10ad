// The window "Очеты ЦБ в XML" as the headless module reaches it: bound by the module's window
// library at start-up; unbound, nothing opens.
#pragma once

namespace tq {
class cEXD;
}

namespace tq::modules::cbr_reports {

class XmlExchangeWindows {
public:
    virtual ~XmlExchangeWindows() = default;
    // Opens the window over the exchange object's container handler.
    virtual void open(cEXD& exd) = 0;

    // Binding returns the previous windows.
    static XmlExchangeWindows* bind(XmlExchangeWindows* w);
    static XmlExchangeWindows* bound();
};

} // namespace tq::modules::cbr_reports
