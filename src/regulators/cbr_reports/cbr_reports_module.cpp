// Bank of Russia reports in transport containers: the module's registration with the exchange
// object.
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "platform/window_binding.h"
#include "regulators/cbr_reports/cbr_reports_form_run.h"
#include "regulators/cbr_reports/containers/containers_module.h"
#include "regulators/cbr_reports/rep_code_windows.h"
#include "regulators/cbr_reports/sw_list_windows.h"

namespace tq::modules::cbr_reports {

namespace {
constinit WindowBinding<RepCodeWindows> gRepCodeWindows;
constinit WindowBinding<SWListWindows> gSWListWindows;
} // namespace

SWListWindows* SWListWindows::bind(SWListWindows* w) {
    return gSWListWindows.set(w);
}
SWListWindows* SWListWindows::bound() {
    return gSWListWindows.get();
}

RepCodeWindows* RepCodeWindows::bind(RepCodeWindows* w) {
    return gRepCodeWindows.set(w);
}
RepCodeWindows* RepCodeWindows::bound() {
    return gRepCodeWindows.get();
}

void assemble(cEXD& exd) {
    (void)exd;
    assembleFormRun(exd);
    // The exchange main window's Ctrl+T: the report code check of the forms.
    ExdModule m;
    m.name = "mpso";
    assembleContainers(exd, m);
    m.actions.push_back({ExdWindow::Main, "Ctrl+T", [](const ExdActionContext& c) {
                             if (c.exd.mInit() != 0)
                                 return 0;
                             if (RepCodeWindows* w = RepCodeWindows::bound())
                                 w->open(c.exd, c.window);
                             return 0;
                         }});
    // The main window's list menu: the reporting program's list files cleaned up.
    m.actions.push_back({ExdWindow::Main, "Удаление SW_List", [](const ExdActionContext& c) {
                             if (SWListWindows* w = SWListWindows::bound())
                                 w->open(c.exd, c.window);
                             return 0;
                         }});
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::cbr_reports
