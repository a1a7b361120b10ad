// The message port: how code without windows talks to the operator.
//
// Logic never includes a widget header. It asks questions and shows messages through this
// port; the program binds it to Qt (marshalled to the GUI thread from any thread), tests bind
// a scripted responder that records every box and answers from rules, and a headless run
// binds a logger. Texts are CP1251; "|" in a message text starts a new line.
#pragma once

#include "platform/status_window.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

enum class Icon { None, Information, Warning, Error, Question };

// Buttons of a message box; a mask of several in `message`, one as its answer.
enum Button : unsigned {
    BtnOk = 1,
    BtnYes = 2,
    BtnNo = 4,
    BtnCancel = 8,
    BtnAbort = 16,
    BtnRetry = 32,
    BtnIgnore = 64,
};

struct FilePick {
    std::string title;
    std::string folder; // starting folder (CP1251 path)
    std::string filter; // "XML (*.xml)|*.xml|Все файлы|*.*"
    std::string name;   // proposed file name
    bool save = false;
    bool multiple = false;
};

class UiPort {
public:
    virtual ~UiPort() = default;
    // Shows a message box; returns the button pressed (`def` when no one is there to ask).
    virtual unsigned message(std::string_view caption, std::string_view text, Icon icon,
                             unsigned buttons, unsigned def) = 0;
    // Opens the shared status window; it closes when the returned object is destroyed.
    virtual std::unique_ptr<StatusWindow> openStatus(std::string_view title) = 0;
    // File and folder pickers: chosen paths (empty when cancelled), as chosen.
    virtual std::vector<std::string> pickFiles(const FilePick& pick) = 0;
    virtual std::string pickFolder(std::string_view title, std::string_view folder) = 0;
    virtual void setClipboard(std::string_view text) = 0;
    virtual std::string clipboard() = 0;
    virtual void beep() = 0;
    // Opens a document with the desktop's handler; false when it could not.
    virtual bool shellOpen(std::string_view path) = 0;
};

// The port in force. The default is the headless binding (logs to standard error).
UiPort& ui();
// Binds a port for the whole process; nullptr restores the headless binding. The caller
// keeps the object alive while it is bound. Returns the previous binding.
UiPort* setUi(UiPort* port);

// A caption that is a method's name ("mRunSteps", "tcIO.Buff2File", "cXML.mXML_Read") rather
// than words: the operator reads the caption, so a box is never titled so. The windowed port
// shows such a box under the program's name with the method after "Подробности:"; the tests'
// port fails the test, so that the caller says in words what failed.
bool isMethodName(std::string_view caption);

// Shorthands for the common boxes.
unsigned message(std::string_view caption, std::string_view text, Icon icon = Icon::Information,
                 unsigned buttons = BtnOk, unsigned def = BtnOk);
inline void error(std::string_view caption, std::string_view text) {
    message(caption, text, Icon::Error, BtnOk, BtnOk);
}
inline void warning(std::string_view caption, std::string_view text) {
    message(caption, text, Icon::Warning, BtnOk, BtnOk);
}
inline bool askYesNo(std::string_view caption, std::string_view text, unsigned def = BtnYes) {
    return message(caption, text, Icon::Question, BtnYes | BtnNo, def) == BtnYes;
}
// Opens a folder with the desktop's file manager; when it cannot (no folder, or nothing on
// this workstation opens folders), says so under `caption` and answers false.
bool openFolder(std::string_view caption, std::string_view folder);

} // namespace tq
