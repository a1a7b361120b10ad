// The windows of the financial-monitoring module as its headless side opens them. The module's
// window library binds them (setupWindows); unbound, a window that is asked for says it is not
// available.
#pragma once

#include "platform/bound_windows.h"

#include <cstdint>
#include <string_view>

namespace tq::report {
struct Report;
}

namespace tq {
class cExdFormRun;
}

namespace tq::modules::finmon {

class cRfm349FormModel;
class cF407PFormModel;
class cFz115Operations;

class FinmonWindows : public BoundWindows<FinmonWindows> {
public:
    virtual ~FinmonWindows() = default;
    // The 349-P or 4077-U form window over its loaded model; returns when it closes.
    virtual int mRfm349FormRunWindow(cRfm349FormModel& model) = 0;
    // The 407-P message window over its loaded model; returns when it closes.
    virtual int mF407PFormRunWindow(cF407PFormModel& model) = 0;
    // The 321-P operations browse over its opened model; returns when it closes.
    virtual int mFz115OperationsWindow(cFz115Operations& model) = 0;
    // The run of a form processing window (null for any other window).
    virtual cExdFormRun* formRunOf(void* window) {
        (void)window;
        return nullptr;
    }
    // The pages on a printer (empty: the print system's default), shown in the preview first
    // when asked; 1 when they were printed. Unbound, nothing is printed.
    virtual int mPrintReport(const report::Report& r, std::string_view printer, int32_t preview) {
        (void)r, (void)printer, (void)preview;
        return 0;
    }
};

} // namespace tq::modules::finmon
