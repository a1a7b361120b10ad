// The steps that show a regulator's tab of the form window and fill its list.
#include "exchange/core/exd_windows.h"
#include "exchange/engine/form/form_run.h"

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

cExdFormRun::End cExdFormRun::kFz115Send() {
    // Nothing marked, or the operator declined: back to the window, and "Дальше" asks again
    // once the operator has marked what goes.
    if (fz115.SendFz115Files(*this))
        return End::Next;
    --INDEX;
    return End::Return;
}

} // namespace tq
