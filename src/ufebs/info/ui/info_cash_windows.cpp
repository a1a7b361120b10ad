/*
 * Supplies the Qt side of InfoCashWindows: each call runs its window modally through
 * runModalOnActive and reduces the result to 1 for accepted or 0 for anything else.
 */
#include "ufebs/info/ui/info_cash_windows.h"

#include "platform/ui/qt_ui.h"
#include "ufebs/info/cash_windows.h"
#include "ufebs/info/ui/ed462_edit_window.h"
#include "ufebs/info/ui/info_form_window.h"
#include "ufebs/info/ui/info_view_window.h"

namespace tq {

namespace {

// Modal on the GUI thread; a caller on a worker waits for the answer.
class InfoCashWindowsQt final : public InfoCashWindows {
public:
    int view(cUFEBC&, InfoViewModel& m) override {
        return kit::runModalOnActive<InfoViewWindow>(m) == 1 ? 1 : 0;
    }
    int form(cUFEBC&, InfoFormModel& m) override {
        return kit::runModalOnActive<InfoFormWindow>(m) == 1 ? 1 : 0;
    }
    int editED462(cUFEBC& u, gED462& r, Ed462Choices& c) override {
        return kit::runModalOnActive<Ed462EditWindow>(u, r, c) == 1 ? 1 : 0;
    }
};

} // namespace

void setupUfebsInfoCashWindows() {
    // Static, because bind() receives its address and the calls come long after this function has
    // returned.
    static InfoCashWindowsQt windows;
    InfoCashWindows::bind(&windows);
}

} // namespace tq
