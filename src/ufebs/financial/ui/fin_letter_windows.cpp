#include "ufebs/financial/ui/fin_window_parts.h"

#include "platform/ui/qt_ui.h"
#include "ufebs/financial/fin_letter.h"
#include "ufebs/financial/ui/ed501_editor_window.h"
#include "ufebs/financial/ui/ed501_view_window.h"

namespace tq {

namespace {

// Modal on the GUI thread; a caller on a worker waits for the answer.
class FinLetterWindowsQt final : public FinLetterWindows {
public:
    int editED501(cUFEBC& u, Ed501Editor& e) override {
        return kit::runModalOnActive<Ed501EditorWindow>(u, e);
    }
    int viewED501(cUFEBC& u, gED501& r, int mode) override {
        return kit::runModalOnActive<Ed501ViewWindow>(u, r, mode) == 1 ? 1 : 0;
    }
};

} // namespace

void setupFinancialLetterWindows() {
    static FinLetterWindowsQt windows;
    kit::bindUntilQuit(windows, FinLetterWindows::bound, FinLetterWindows::bind);
}

} // namespace tq
