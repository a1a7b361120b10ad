#include "regulators/finmon/finmon_form_run.h"
#include "regulators/finmon/finmon_numbers.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "exchange/engine/form/form_run.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/finmon/fsfm_refuse.h"
#include "regulators/finmon/fz115_list.h"
#include "regulators/finmon/fz115_operations.h"

#include <algorithm>

namespace tq::modules::finmon {

namespace {

ExdStepEnd fsfmRefuse(cExdFormRun& run) {
    // The tab lists the refusal folders of the step; the refusal files themselves are filled
    // by the financial-monitoring code, which is a stub here.
    std::string list;
    if (!run.expand(run.step.szParam1.view(), list))
        return ExdStepEnd::Fail;
    std::vector<std::string>& paths = run.part<cExdFsfmRefuse>().paths;
    paths.clear();
    for (std::size_t at = 0; !list.empty() && at <= list.size();) {
        std::size_t c = std::min(list.find(',', at), list.size());
        if (std::string_view p = trim(std::string_view(list).substr(at, c - at)); !p.empty())
            paths.emplace_back(p);
        at = c + 1;
    }
    ExdStepEnd e = run.showRunTab(kFsfmRefuseTab);
    message("ФСФМ отказ", "Заглушка FSFM_Refuse_Fill");
    return e;
}

ExdStepEnd fz115Send(cExdFormRun& run) {
    // Nothing marked, or the operator declined: back to the window, and "Дальше" asks again
    // once the operator has marked what goes.
    if (run.part<cExdFz115List>().SendFz115Files(run))
        return ExdStepEnd::Next;
    --run.INDEX;
    return ExdStepEnd::Return;
}

} // namespace

void assembleFormRun(cEXD& exd) {
    ExdModule fz115 = fz115Module();
    fz115.handoffs[49] = [](cExdFormRun& run) {
        run.part<cExdFz115List>().RefreshFz115List(run);
        return run.showRunTab(kFz115Tab);
    };
    fz115.handoffs[50] = fz115Send;
    fz115.formRunTabs = {{kFz115Tab}};
    fz115.ownedMenuEntries.push_back(
        {"EXD", "Отчет \"Сведения об операции\" (ФСФМ 375-П)", "115fz", ExdMenuSlot::Reports, 40});
    fz115.menuEntries.push_back({"EXD", "Отчет \"Сведения об операции\" (ФСФМ 375-П)",
                                 [&exd] { mFZ115_OperationsWindow(exd); }});
    exd.registerModule(std::move(fz115));

    ExdModule fsfm = fsfmModule();
    fsfm.handoffs[45] = fsfmRefuse;
    fsfm.handoffs[46] = [](cExdFormRun&) {
        message("ФСФМ отказ - обработка", "Заглушка FSFM_Refuse_Make");
        return ExdStepEnd::Next;
    };
    fsfm.formRunTabs = {{kFsfmRefuseTab}};
    exd.registerModule(std::move(fsfm));
}

} // namespace tq::modules::finmon
