/*
 * Implements the SvcWindows interface with the Qt dialogs and a popup menu, so that the service
 * code can ask the user without depending on Qt. The setup function makes one such object and
 * binds it.
 */
#include "ufebs/service/ui/svc_windows.h"

#include "platform/ui/popup.h"
#include "platform/ui/qt_ui.h"
#include "ufebs/service/ui/ed243v2_dialog.h"
#include "ufebs/service/ui/svc_dialogs.h"

#include <QApplication>
#include <QCursor>

namespace tq {

namespace {

// Modal on the GUI thread; a caller on a worker waits for the answer.
class SvcWindowsQt final : public SvcWindows {
public:
    int pickED276Answer() override {
        return kit::onGuiThreadFor([] {
            return kit::popup("1 - ЭС отозвано|2 - Безотзывное ЭС", QApplication::activeWindow(),
                              QCursor::pos());
        });
    }
    int editED274(cUFEBC& u, gED274& r, const SvcCodes& codes) override {
        // Closing in any way other than with 1 counts as a cancel and returns 0.
        return kit::runModalOnActive<Ed274Dialog>(u, r, codes) == 1 ? 1 : 0;
    }
    int editED243v2(cUFEBC&, Ed243v2Form& f) override {
        return kit::runModalOnActive<Ed243v2Dialog>(f) == 1 ? 1 : 0;
    }
};

} // namespace

void setupUfebsServiceBWindows() {
    // Static, because the binding refers to this object after the function has returned.
    static SvcWindowsQt windows;
    kit::bindUntilQuit(windows, SvcWindows::bound, SvcWindows::bind);
}

} // namespace tq
