#include "ufebs/core/ui/ufebs_core_windows.h"

#include "platform/ui/qt_ui.h"
#include "ufebs/core/ui/ed_frame_window.h"
#include "ufebs/core/ui/ed_view_window.h"

#include <QApplication>

namespace tq {

namespace {

// Modal on the GUI thread; a caller on a worker waits for the answer.
class EdViewWindowsQt final : public EdViewWindows {
public:
    int viewED(const EdViewModel& m) override {
        return kit::runModalOnActive<EdViewWindow>(m) == 1 ? 1 : 0;
    }
};

class EdFrameWindowsQt final : public EdFrameWindows {
public:
    int viewFrame(const EdFrameModel& m) override {
        return kit::runModalOnActive<EdFrameWindow>(m) == 1 ? 1 : 0;
    }
};

} // namespace

void setupUfebsCoreWindows() {
    static EdViewWindowsQt views;
    kit::bindUntilQuit(views, EdViewWindows::bound, EdViewWindows::bind);
    static EdFrameWindowsQt frames;
    kit::bindUntilQuit(frames, EdFrameWindows::bound, EdFrameWindows::bind);
}

} // namespace tq
