// The message port bound to Qt: boxes, the shared status window, pickers, clipboard, beep and
// shell open for the whole program. Any thread may ask; the work is done on the GUI thread
// and a worker waits for the operator's answer.
#pragma once

#include "platform/ui_port.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

class QApplication;
class QString;
class QMdiArea;
class QWidget;

namespace tq::kit {

// Runs `fn` on the GUI thread and waits for it (runs it at once on the GUI thread itself).
void onGuiThread(const std::function<void()>& fn);
bool isGuiThread();
// The application's active window (on the GUI thread): the parent of a window run modal.
QWidget* activeWindow();

// Runs `fn` on the GUI thread, waits for it and returns its result.
template <class F> auto onGuiThreadFor(F fn) -> decltype(fn()) {
    decltype(fn()) result{};
    onGuiThread([&] { result = fn(); });
    return result;
}
// Builds a window of type W from `args` on the GUI thread, runs it modal there and returns its
// answer; the caller, on any thread, waits. The OnActive form passes the active window as the
// last argument, its parent.
template <class W, class... Args> int runModal(Args&&... args) {
    return onGuiThreadFor([&] { return W(std::forward<Args>(args)...).run(); });
}
template <class W, class... Args> int runModalOnActive(Args&&... args) {
    return onGuiThreadFor([&] { return W(std::forward<Args>(args)..., activeWindow()).run(); });
}

// Runs `fn` once when the application quits (its post routines); a second call with the same
// `key` replaces the first, so a setup that runs again adds nothing.
void atQuit(const void* key, std::function<void()> fn);
// Binds `windows` through `set` and binds none again when the application quits, unless a
// binding of its own (a test's) has taken their place by then: windows need the application.
template <class W, class Get, class Set> void bindUntilQuit(W& windows, Get get, Set set) {
    set(&windows);
    atQuit(&windows, [&windows, get, set] {
        if (get() == &windows)
            set(nullptr);
    });
}

// A program path (CP1251, "d:\\rep") as the path on disk (UTF-8 POSIX), and back.
std::string diskPath(std::string_view programPath);
std::string programPath(std::string_view diskPath);

// Loads Qt's Russian texts (standard buttons, dialogs) into the application.
bool installRussianTexts(QApplication& app);

// The frame's MDI area: modeless windows open as its children. Without one they open as
// top-level windows (tests, tools).
void setMdiArea(QMdiArea* area);
QMdiArea* mdiArea();
// Shows a window modeless: as a child of the frame's MDI area when there is one.
void showWindow(QWidget* w);

class QtUi : public UiPort {
public:
    unsigned message(std::string_view caption, std::string_view text, Icon icon, unsigned buttons,
                     unsigned def) override;
    std::unique_ptr<StatusWindow> openStatus(std::string_view title) override;
    std::vector<std::string> pickFiles(const FilePick& pick) override;
    std::string pickFolder(std::string_view title, std::string_view folder) override;
    void setClipboard(std::string_view text) override;
    std::string clipboard() override;
    void beep() override;
    bool shellOpen(std::string_view path) override;
};

// The Qt file-dialog filter for a port filter ("XML|*.xml|Все файлы|*.*").
QString qtFilter(std::string_view portFilter);

} // namespace tq::kit
