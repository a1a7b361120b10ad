/*
 * Registers three modules, each with the handlers a form run calls for its step kinds and the tab
 * it shows. Kinds 39, 43 and 33 prepare a list kept as a part of the run and show its tab; kinds
 * 40 and 34 fetch the same part again by its type and work from it. The list thus passes between
 * steps inside the run, not as an argument.
 */
#include "regulators/customs/customs_form_run.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "exchange/engine/form/form_run.h"
#include "regulators/customs/ckki_list.h"
#include "regulators/customs/ckki_make.h"
#include "regulators/customs/customs_numbers.h"
#include "regulators/customs/deal_passports/ps_export.h"
#include "regulators/customs/declarations/gtd_make.h"
#include "regulators/customs/fts_ps_list.h"
#include "regulators/customs/gtd_lists.h"

namespace tq::modules::customs {

void assembleFormRun(cEXD& exd) {
    ExdModule ckki = ckkiModule();
    ckki.handoffs[39] = [](cExdFormRun& run) {
        run.part<cExdCkkiList>().FillCkkiList(run);
        return run.showRunTab(kCkkiTab);
    };
    ckki.handoffs[40] = [](cExdFormRun& run) {
        std::string folder;
        if (!run.expand(run.step.szParam1.view(), folder))
            return ExdStepEnd::Fail;
        cExdCkkiList& list = run.part<cExdCkkiList>();
        const int rc = mCKKI_MakeArchives(run, list.QFILES39, folder);
        // Freed on failure as well as on success, so a second step 40 in the same run does not
        // pack these files again. The exit above, for a folder that cannot be expanded, leaves the
        // queue as it was.
        list.QFILES39.free();
        return rc == 0 ? ExdStepEnd::Next : ExdStepEnd::Fail;
    };
    ckki.formRunTabs = {{kCkkiTab}};
    exd.registerModule(std::move(ckki));

    ExdModule gtd = gtdModule();
    gtd.handoffs[43] = [](cExdFormRun& run) {
        run.part<cExdGtdLists>().SwitchGtdMode(run, 0);
        return run.showRunTab(kGtdTab);
    };
    gtd.handoffs[44] = [](cExdFormRun& run) { return mGtdStep(run); };
    gtd.formRunTabs = {{kGtdTab}};
    exd.registerModule(std::move(gtd));

    ExdModule ps = psModule();
    ps.handoffs[33] = [](cExdFormRun& run) {
        run.part<cExdFtsPsList>().FillFtsPsList(run);
        return run.showRunTab(kFtsPsTab);
    };
    ps.handoffs[34] = [](cExdFormRun& run) {
        return run.part<cExdFtsPsList>().ExportFtsPs(run) == 0 ? ExdStepEnd::Next
                                                               : ExdStepEnd::Fail;
    };
    ps.formRunTabs = {{kFtsPsTab}};
    exd.registerModule(std::move(ps));
}

} // namespace tq::modules::customs
