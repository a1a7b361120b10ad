#include "regulators/finmon/finmon_form_run.h"
#include "regulators/finmon/finmon_numbers.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "exchange/engine/form/form_run.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/finmon/fsfm_refuse.h"
#include "regulators/finmon/fz115_files.h"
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
    message("", "Заглушка FSFM_Refuse_Fill");
    return e;
}

// The 115-FZ list of the run, filled and sent by this module unless the run was given others.
cExdFz115List& fz115List(cExdFormRun& run) {
    cExdFz115List& l = run.part<cExdFz115List>();
    if (l.handler.fill)
        return l;
    l.handler.fill = [](cExdFormRun& r, Queue<tqFz115File>& list) {
        std::string mask;
        r.expand(r.step.szParam1.view(), mask, false);
        return mFZ115_ListFiles(
            r.exd, [&r](const std::string& t) { r.AddTrace(t); }, list, r.DATE, mask,
            r.form.szFN.view());
    };
    l.handler.make = [](cExdFormRun& r, Queue<tqFz115File>& list, std::string_view folder) {
        return mMake_qDBF_FZ115(
            r.exd, [&r](const std::string& t) { r.AddTrace(t); }, list, r.DATE, folder, r.form.ID);
    };
    return l;
}

ExdStepEnd fz115Send(cExdFormRun& run) {
    // Nothing marked, or the operator declined: back to the window, and "Дальше" asks again
    // once the operator has marked what goes.
    if (fz115List(run).SendFz115Files(run))
        return ExdStepEnd::Next;
    --run.INDEX;
    return ExdStepEnd::Return;
}

} // namespace

void assembleFormRun(cEXD& exd) {
    ExdModule fz115 = fz115Module();
    fz115.handoffs[49] = [](cExdFormRun& run) {
        fz115List(run).RefreshFz115List(run);
        return run.showRunTab(kFz115Tab);
    };
    fz115.handoffs[50] = fz115Send;
    fz115.formRunTabs = {{kFz115Tab}};
    fz115.menuEntries.push_back({"EXD", "Отчет \"Сведения об операции\" (ФСФМ 375-П)",
                                 [&exd] { mFZ115_OperationsWindow(exd); }});
    exd.registerModule(std::move(fz115));

    ExdModule fsfm = fsfmModule();
    fsfm.handoffs[45] = fsfmRefuse;
    fsfm.handoffs[46] = [](cExdFormRun&) {
        message("", "Заглушка FSFM_Refuse_Make");
        return ExdStepEnd::Next;
    };
    fsfm.formRunTabs = {{kFsfmRefuseTab}};
    exd.registerModule(std::move(fsfm));
}

} // namespace tq::modules::finmon
