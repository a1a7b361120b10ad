// Bank of Russia reports in transport containers: the module's registration with the exchange
// object.
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "exchange/engine/form/form_run.h"
#include "regulators/cbr_reports/cbr_reports_form_run.h"
#include "regulators/cbr_reports/cexd_kliko.h"
#include "regulators/cbr_reports/containers/containers_module.h"
#include "regulators/cbr_reports/kliko_windows.h"
#include "regulators/cbr_reports/rep_code_windows.h"
#include "regulators/cbr_reports/sw_list_windows.h"
#include "regulators/cbr_reports/violations_steps.h"

namespace tq::modules::cbr_reports {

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
    // The actions it owns, with the answers the main window gives while they are missing.
    m.ownedActions = {
        {ExdWindow::Main, "Ctrl+T", "mpso", ExdActionAnswer::NotAvailable, "Авто - файлы"},
        {ExdWindow::Main, "Удаление SW_List", "mpso", ExdActionAnswer::NotAvailable,
         "Удаление SW_List"},
    };
    exd.registerModule(std::move(m));
    // The reporting program's report files: the KFO report of the currency-control statements,
    // the currency-violation archives of the form run and the test send of a sample report.
    ExdModule kliko;
    kliko.name = "kliko";
    kliko.makeHandler = [] { return std::make_unique<cExdKliko>(); };
    kliko.handoffs[41] = ResignArhArchives;
    kliko.handoffs[42] = Send308P;
    kliko.actions.push_back({ExdWindow::FormRun, "Ctrl-T", [](const ExdActionContext& c) {
                                 auto* k = c.exd.modules().handler<cExdKliko>();
                                 KlikoWindows* w = KlikoWindows::bound();
                                 cExdFormRun* run = w ? w->formRunOf(c.window) : nullptr;
                                 if (!k || !run)
                                     return 0;
                                 Queue<tqRunMsg> lines;
                                 k->mKUB_TestSend(lines, run->DATE, c.formId);
                                 traceInto(*run, lines);
                                 return 0;
                             }});
    // "Авто": the automatic processing of the reporting program's reports, from the frame and
    // from the exchange main window's Ctrl+A.
    kliko.ownedMenuEntries.push_back({"EXD", "Авто", "mpso", ExdMenuSlot::AfterKeyGen, 30});
    kliko.menuEntries.push_back({"EXD", "Авто", [&exd] {
                                     if (KlikoWindows* w = KlikoWindows::bound())
                                         w->openAuto(exd, nullptr);
                                 }});
    kliko.actions.push_back({ExdWindow::Main, "Ctrl+A", [](const ExdActionContext& c) {
                                 if (KlikoWindows* w = KlikoWindows::bound())
                                     w->openAuto(c.exd, c.window);
                                 return 0;
                             }});
    // The actions it owns, with the answers their windows give while they are missing.
    kliko.ownedActions = {
        {ExdWindow::Main, "Ctrl+A", "mpso", ExdActionAnswer::NotAvailable, "Авто"},
        {ExdWindow::FormRun, "Ctrl-T", "mpso", ExdActionAnswer::NotAvailable,
         "Подпись отчета ЦБ (Ctrl-T)"},
    };
    exd.registerModule(std::move(kliko));
}

} // namespace tq::modules::cbr_reports
