// The window "SW_List" as the headless module reaches it: bound by the module's window library
// at start-up; unbound, nothing opens.
#pragma once

namespace tq {
class cEXD;
}

namespace tq::modules::cbr_reports {

class SWListWindows {
public:
    virtual ~SWListWindows() = default;
    // "SW_List", modal on the asking window.
    virtual void open(cEXD& exd, void* parent) = 0;

    // Binding returns the previous windows.
    static SWListWindows* bind(SWListWindows* w);
    static SWListWindows* bound();
};

} // namespace tq::modules::cbr_reports
