#include "regulators/tax/tax_numbers.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_default_steps.h"
#include "regulators/tax/tax_365p_files.h"
#include "regulators/tax/tax_handler.h"
#include "regulators/tax/tax_send_form.h"

namespace tq::modules::tax {

ExdModule p440Module() {
    ExdModule m =
        exdListModule("440p", {15, "ФНС 440П", "fns440", 0, 4, "fns440"},
                      "365П - Запросы налоговой", "365П - Запросы налоговой - обработка",
                      {37, "Сообщения в ФНС 365-П", "*.*", "", "", 38,
                       "Сообщения в ФНС 365-П - ОБРАБОТКА", "~Path_S~\\", "FNS365.~NSend~"});
    m.stepPanels = {
        {37, "З65П", {{1, 1, 0, "Маска файла"}}},
        {38,
         "З65П - Обработка",
         {{1, 1, 0, "Выходной путь (для проверки)"}, {2, 1, 0, "Выходной Файл"}}},
    };
    // The request list waits for the operator; its processing has nothing to do here.
    m.handoffs[37] = [](cExdFormRun&) { return ExdStepEnd::Pause; };
    m.handoffs[38] = [](cExdFormRun&) { return ExdStepEnd::Next; };
    addSendingParts(m);
    m.makeHandler = [] { return std::make_unique<cEXD_440P>(); };
    // The 365-P file browser, from the frame's menu and from the exchange main window.
    m.ownedMenuEntries.push_back(
        {"EXD", "440-П отчет по файлам TXT", "440p", ExdMenuSlot::Reports, 50});
    m.menuEntries.push_back({"EXD", "440-П отчет по файлам TXT", [] { m365P_FilesWindow(gEXD); }});
    m.actions.push_back({ExdWindow::Main, "Ctrl+L",
                         [](const ExdActionContext& c) { return m365P_FilesWindow(c.exd); }});
    m.ownedActions.push_back({ExdWindow::Main, "Ctrl+L", "311p", ExdActionAnswer::NotAvailable,
                              "440-П отчет по файлам TXT"});
    // The numbers it owns, with the names the core gives them.
    m.ownedFormTypes = {{.type = 15,
                         .owner = "440p",
                         .windowName = nullptr,
                         .ownWindow = true,
                         .sendingByType = true}};
    // What the core's windows and the form run do for it.
    m.formTypeTraits = {{.type = 15,
                         .ctrlF4Window = "440-П",
                         .sentListMenuKind = 1,
                         .formWindowMenuKind = 1,
                         .formWindowMenuName = "440-П сводный отчет за период",
                         .inspectAccount = ExdInspectAccount::IfGiven,
                         .inspectReport = true,
                         .inspect440 = true,
                         .sentSummary = true,
                         .sentFnsRequests = true,
                         .editMail = true,
                         .editFlag05 = true,
                         .editFlag10 = true}};
    m.ownedStepKinds = {{37, "440p"}, {38, "440p"}};
    return m;
}

void assembleNumbers(cEXD& exd) {
    exd.registerModule(p440Module());
}

} // namespace tq::modules::tax
