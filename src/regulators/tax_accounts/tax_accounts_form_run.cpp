#include "regulators/tax_accounts/tax_accounts_form_run.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "exchange/engine/form/form_run.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include "regulators/tax_accounts/fns211_list.h"
#include "regulators/tax_accounts/fns211_requests.h"
#include "regulators/tax_accounts/tax_accounts_numbers.h"
#include <cstdio>

namespace tq::modules::tax_accounts {

void assembleFormRun(cEXD& exd) {
    ExdModule fns211 = fns211Module();
    fns211.handoffs[47] = [](cExdFormRun& run) {
        run.part<cExdFns211List>().RefreshFns211List(run);
        return run.showRunTab(kFns211Tab);
    };
    // The marked requests sent as the day's transport archive "FNS211.NN".
    fns211.handoffs[48] = [](cExdFormRun& run) {
        cExdFns211List& l = run.part<cExdFns211List>();
        if (l.archiveFolder.empty())
            l.archiveFolder = cExdFns211List::savePath(run.exd, run.DATE);
        l.MakeFns211TransportName(run);
        l.MakeFns211TransportPath(run);
        const std::string archive = run.SZTEMP;
        std::string out(trim(run.step.szParam1.view()));
        run.expand(out.empty() ? std::string("~Path_S~\\") : out, out, false);
        char number[8];
        std::snprintf(number, sizeof number, "%02d", int(l.LFNS211_N_TRFILE));
        const int rc = mFNS211_MakeArchive(run, l.qFNS211_List, archive,
                                           fs::withBackslash(out) + "FNS211." + number);
        return rc == 0 ? ExdStepEnd::Next : ExdStepEnd::Fail;
    };
    fns211.formRunTabs = {{kFns211Tab}};
    exd.registerModule(std::move(fns211));

    ExdModule p311 = p311Module();
    p311.handoffs[31] = [](cExdFormRun&) {
        message("Шаг формы пропущен", "Заглушка 311П");
        return ExdStepEnd::Next;
    };
    p311.handoffs[32] = [](cExdFormRun&) {
        message("Шаг формы пропущен", "Заглушка");
        return ExdStepEnd::Next;
    };
    exd.registerModule(std::move(p311));
}

} // namespace tq::modules::tax_accounts
