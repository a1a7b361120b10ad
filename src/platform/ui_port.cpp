/*
 * Sends messages, status windows and folder opening to the bound port, or to a process-wide
 * headless one when none is bound. The free functions look the port up through ui() on each call,
 * so a new binding takes effect from the next call. Without an operator, a message goes to
 * standard error and its default button is the answer.
 */
#include "platform/ui_port.h"

#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/headless_ui.h"
#include "platform/window_binding.h"

#include <cstdio>
#include <mutex>

namespace tq {

namespace {

HeadlessUi& headless() {
    static HeadlessUi h;
    return h;
}

// Bound the way every core keeps its windows.
constinit WindowBinding<UiPort> gPort;

class HeadlessStatus : public StatusWindow {
public:
    void setTitle(std::string_view) override {}
    void setText(int, std::string_view) override {}
    void setProgress(int, long long, long long) override {}
};

} // namespace

UiPort& ui() {
    // Read once into a local, so an unbinding on another thread cannot slip a null between the
    // test and the use.
    UiPort* p = gPort.get();
    return p ? *p : headless();
}

UiPort* setUi(UiPort* port) { return gPort.set(port); }

unsigned HeadlessUi::message(std::string_view caption, std::string_view text, Icon, unsigned,
                             unsigned def) {
    static std::mutex m;
    std::string line = cp1251ToUtf8(caption) + ": " + cp1251ToUtf8(text) + "\n";
    std::lock_guard lock(m);
    std::fwrite(line.data(), 1, line.size(), stderr);
    // Nobody is asked: askYesNo without an explicit `def` therefore answers true here.
    return def;
}

std::unique_ptr<StatusWindow> HeadlessUi::openStatus(std::string_view) {
    return std::make_unique<HeadlessStatus>();
}

bool isMethodName(std::string_view c) {
    auto word = [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
               ch == '_';
    };
    for (char ch : c)
        if (!word(ch) && ch != '.')
            return false;
    if (c.size() > 1 && c[0] == 'm' && c[1] >= 'A' && c[1] <= 'Z')
        return true;
    // "tcIO.Buff2File" passes with its dot at 4; "report." fails, as nothing follows the dot, and
    // so does "1.2", which starts with a digit.
    const std::size_t dot = c.find('.');
    return dot != std::string_view::npos && dot > 0 && c[0] >= 'a' && c[0] <= 'z' &&
           dot + 1 < c.size();
}

unsigned message(std::string_view caption, std::string_view text, Icon icon, unsigned buttons,
                 unsigned def) {
    return ui().message(caption, text, icon, buttons, def);
}

bool openFolder(std::string_view caption, std::string_view folder) {
    const std::string f(folder);
    // An empty path is reported like a missing folder and never reaches shellOpen.
    if (f.empty() || !fs::isDir(f)) {
        message(caption, "Папка \"" + f + "\" не найдена.|Проверьте путь к папке в настройках.",
                Icon::Warning);
        return false;
    }
    if (ui().shellOpen(f))
        return true;
    message(caption,
            "Папку \"" + f + "\" открыть не удалось: на этом рабочем месте нет программы, "
            "которая открывает папки (файловый менеджер рабочего стола, xdg-open).|Откройте "
            "папку в файловом менеджере сами.",
            Icon::Warning);
    return false;
}

} // namespace tq
