/*
 * Connects headless code to the modal Qt dialogs for information messages: each call runs one
 * dialog and returns 1 when it ended with 1, and 0 for any other result.
 */
#include "ufebs/info/ui/ufebs_info_windows.h"

#include "platform/ui/qt_ui.h"
#include "ufebs/info/ui/info_cash_windows.h"
#include "ufebs/info/ui/info_dialogs.h"

namespace tq {

namespace {

// Modal on the GUI thread; a caller on a worker waits for the answer.
class InfoWindowsQt final : public InfoWindows {
public:
    int createED240(cUFEBC& u, Ed240Form& f) override {
        return kit::runModalOnActive<Ed240Dialog>(u, f) == 1 ? 1 : 0;
    }
    int createED242(cUFEBC& u, Ed242List& l) override {
        return kit::runModalOnActive<Ed242Dialog>(u, l) == 1 ? 1 : 0;
    }
    int editED408(cUFEBC& u, gED408& r) override {
        return kit::runModalOnActive<Ed408Dialog>(u, r) == 1 ? 1 : 0;
    }
    int editED431(cUFEBC& u, gED431& r, Ed431Form& f) override {
        return kit::runModalOnActive<Ed431Dialog>(u, r, f) == 1 ? 1 : 0;
    }
};

} // namespace

void setupUfebsInfoWindows() {
    static InfoWindowsQt windows;
    // The binding keeps using this object after the function returns, so it is static; a local one
    // would leave the port dangling.
    kit::bindUntilQuit(windows, InfoWindows::bound, InfoWindows::bind);
    setupUfebsInfoCashWindows();
}

} // namespace tq
