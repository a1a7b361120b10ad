// Financial monitoring (349-P, 4077-U, 550-P, 407-P, 443-P, 115-FZ): the module's windows.
#include "regulators/finmon/finmon_windows.h"
#include "exchange/engine/ui/form_run_window.h"
#include "regulators/finmon/ui/f407p_form_window.h"
#include "regulators/finmon/ui/finmon_tabs.h"
#include "regulators/finmon/ui/fz115_operations_window.h"
#include "regulators/finmon/ui/rfm349_form_window.h"

namespace tq::modules::finmon {

namespace {

// Opens the module's windows behind the FinmonWindows interface. The run methods build a window on
// the stack, so it exists only for the length of run(), whose result is returned unchanged.
class FinmonWindowsImpl : public FinmonWindows {
public:
    int mRfm349FormRunWindow(cRfm349FormModel& model) override {
        Rfm349FormWindow w(model);
        return w.run();
    }
    int mF407PFormRunWindow(cF407PFormModel& model) override {
        F407PFormWindow w(model);
        return w.run();
    }
    int mFz115OperationsWindow(cFz115Operations& model) override {
        Fz115OperationsWindow w(model);
        return w.run();
    }
    cExdFormRun* formRunOf(void* window) override {
        // The pointer must have been converted to void* from a QWidget*, because static_cast
        // cannot check this. After that qobject_cast decides: null, or a widget that is not a
        // FormRunWindow, yields null.
        auto* w = qobject_cast<FormRunWindow*>(static_cast<QWidget*>(window));
        return w ? &w->formRun() : nullptr;
    }
    int mPrintReport(const report::Report& r, std::string_view printer, int32_t preview) override {
        return printCertificates(r, printer, preview);
    }
};

} // namespace

void setupWindows() {
    bindFormRunTabs();
    // Static because bind receives its address, and the object must still exist when a window is
    // asked for after this function has returned.
    static FinmonWindowsImpl windows;
    FinmonWindows::bind(&windows);
}

} // namespace tq::modules::finmon
