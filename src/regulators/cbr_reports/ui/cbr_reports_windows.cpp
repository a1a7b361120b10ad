// Bank of Russia reports in transport containers: the module's windows.
#include "exchange/engine/ui/form_run_window.h"
#include "regulators/cbr_reports/containers/ui/containers_windows.h"
#include "regulators/cbr_reports/kliko_windows.h"
#include "regulators/cbr_reports/rep_code_windows.h"
#include "regulators/cbr_reports/sw_list_windows.h"
#include "regulators/cbr_reports/ui/auto_process_window.h"
#include "regulators/cbr_reports/ui/cbr_reports_tabs.h"
#include "regulators/cbr_reports/ui/check_rep_code_window.h"
#include "regulators/cbr_reports/ui/sw_list_window.h"

namespace tq::modules::cbr_reports {

namespace {

class Windows : public RepCodeWindows {
public:
    // The checker is declared before the window that refers to it, so it outlives the window.
    void open(cEXD& exd, void* parent) override {
        cCheckRepCode c(exd);
        CheckRepCodeWindow(c, static_cast<QWidget*>(parent)).run();
    }
};

class SWWindows : public SWListWindows {
public:
    void open(cEXD& exd, void* parent) override {
        cSWList s(exd);
        SWListWindow(s, static_cast<QWidget*>(parent)).run();
    }
};

class Kliko : public KlikoWindows {
public:
    // The pointer must have been a QWidget* when it became void*. Null or a window of another
    // class gives null.
    cExdFormRun* formRunOf(void* window) override {
        auto* w = qobject_cast<FormRunWindow*>(static_cast<QWidget*>(window));
        return w ? &w->formRun() : nullptr;
    }
    int openAuto(cEXD& exd, void* parent) override {
        cAutoProcess p(exd);
        // Opening has to succeed before the window is built, because its constructor schedules the
        // first pass. The result is 0 either way.
        if (!p.open())
            return 0;
        AutoProcessWindow(p, static_cast<QWidget*>(parent)).run();
        return 0;
    }
};

} // namespace

// The bound objects are static because bind receives their addresses, which must stay valid after
// this function returns. Tabs, windows and containers are all registered in this one call.
void setupWindows() {
    bindFormRunTabs();
    static Windows windows;
    RepCodeWindows::bind(&windows);
    static SWWindows sw;
    SWListWindows::bind(&sw);
    static Kliko kliko;
    KlikoWindows::bind(&kliko);
    setupContainerWindows();
}

} // namespace tq::modules::cbr_reports
