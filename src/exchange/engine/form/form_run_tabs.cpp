// A step shows a tab of the form window and leaves the run to the operator.
#include "exchange/core/exd_windows.h"
#include "exchange/engine/form/form_run.h"

namespace tq {

cExdFormRun::End cExdFormRun::showRunTab(const char* tab) {
    shownTab = tab;
    nextEnabled = true;
    if (FormRunWindows* w = FormRunWindows::bound()) {
        w->showTab(*this, shownTab);
        w->setNext(*this, true);
    }
    return End::Pause;
}

} // namespace tq
