// The steps that show a regulator's tab of the form window and fill its list.
#include "exchange/core/exd_windows.h"
#include "exchange/engine/form/form_run.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>

namespace tq {

cExdFormRun::End cExdFormRun::showRunTab(const char* tab) {
    shownTab = tab;
    nextEnabled = true;
    if (FormRunWindows* w = formRunWindows()) {
        w->showTab(*this, shownTab);
        w->setNext(*this, true);
    }
    return End::Pause;
}

cExdFormRun::End cExdFormRun::kFtsPs() {
    ftsPs.FillFtsPsList(*this);
    return showRunTab("ФТС - ПС");
}

cExdFormRun::End cExdFormRun::kFtsPsExport() {
    ftsPs.ExportFtsPs(*this);
    return End::Next;
}

cExdFormRun::End cExdFormRun::kCkki() {
    ckki.FillCkkiList(*this);
    return showRunTab("ЦККИ");
}

cExdFormRun::End cExdFormRun::kGtd() {
    gtd.SwitchGtdMode(*this, 0);
    return showRunTab("ФТС ГТД");
}

cExdFormRun::End cExdFormRun::kFns211() {
    fns211.RefreshFns211List(*this);
    return showRunTab("ФНС 211 Запрос");
}

cExdFormRun::End cExdFormRun::kFz115() {
    fz115.RefreshFz115List(*this);
    return showRunTab("DBF файлы на отправку fz115");
}

cExdFormRun::End cExdFormRun::kFsfmRefuse() {
    // The tab lists the refusal folders of the step; the refusal files themselves are filled
    // by the financial-monitoring module, which is a stub here.
    std::string list;
    if (!expand(step.szParam1.view(), list))
        return End::Fail;
    fsfmRefusePaths.clear();
    for (std::size_t at = 0; !list.empty() && at <= list.size();) {
        std::size_t c = std::min(list.find(',', at), list.size());
        if (std::string_view p = trim(std::string_view(list).substr(at, c - at)); !p.empty())
            fsfmRefusePaths.emplace_back(p);
        at = c + 1;
    }
    End e = showRunTab("ФСФМ отказ");
    message("", "Заглушка FSFM_Refuse_Fill");
    return e;
}

cExdFormRun::End cExdFormRun::kFz115Send() {
    // Nothing marked, or the operator declined: back to the window, and "Дальше" asks again
    // once the operator has marked what goes.
    if (fz115.SendFz115Files(*this))
        return End::Next;
    --INDEX;
    return End::Return;
}

} // namespace tq
