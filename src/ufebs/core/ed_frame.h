// The message frame every ED type follows, driven by the type's policies (EdPolicy): the
// guard, the reader of the tag queue, the day loader, the default file name, the writer with
// protection code and the view window with its four modes.
//
// The view window is one window of the kit (EdFrameModel): it owns what every type shows the
// same way - the "Файл:" button with the file identifier and name, the accept button of the
// mode ("Принять" in mode 1, "В МЦИ" in mode 2), the status line of the protection-code test,
// the answer group (hidden in mode 2), the "SigValue" button and "Выход". A type's view fills
// only its own groups, rows, lists and buttons.
#pragma once

#include "platform/bound_windows.h"
#include "ufebs/core/ed_registry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;
class tqXML;
struct gEDRef;
struct gSigValue;

// A code and its text as a row of a view shows them: a blank between, the code alone when there
// is no text.
inline std::string edCodeAndText(std::string_view code, std::string_view text) {
    return text.empty() ? std::string(code) : std::string(code) + " " + std::string(text);
}

struct EdFrameRow {
    std::string label;
    std::string value;
    std::string hint;
    bool off = false;       // a detail the message does not carry: greyed and disabled
    bool multiLine = false; // a text of several lines, shown in a box of its own
    std::string caption;    // a text shown beside the field ("" none)
    bool text = false;      // a long text: a box of several lines in a fixed-pitch font
    bool box = false;       // a check box with the label, ticked for the value "1" (read only)
};

struct EdFrameButton {
    std::string text;
    std::string hint;
    std::function<void()> run;
    // A button of the window's row that may end the window: its result closes the window with
    // that result; a negative one leaves it open (`run` is not used then).
    std::function<int()> closing;
    // Why the button does nothing in this window ("" it does): shown disabled with this tip.
    std::string off;
};

// A table under a group's rows (the guarantees of an ED421).
struct EdFrameList {
    std::vector<std::string> heads;
    std::vector<std::vector<std::string>> rows;
    // Enter or a double click on a row (its index in `rows`); nothing when empty.
    std::function<void(std::size_t)> open;
    // A check box above the list, ticked at opening ("Сортировка по сумме"): unticked, the list
    // shows `rowsOff` and opens by `openOff`.
    std::string sortSwitch;
    std::vector<std::vector<std::string>> rowsOff;
    std::function<void(std::size_t)> openOff;
    // The right button on a row (its index in `rows`): the menu's text for that row, written as
    // the popup texts are ("Показать|~Пакет"; empty: no menu), and the item chosen (from 1).
    std::function<std::string(std::size_t)> popup;
    std::function<void(std::size_t, int)> onPopup;
    // A tree in place of the table when set: each row's level (1 a top node), the row a child
    // of the nearest row above of a lower level; a negative level is the node shown collapsed.
    std::vector<int> levels;
    // The rows in a fixed-pitch font (a report's lines).
    bool fixedPitch = false;
};

struct EdFrameGroup {
    std::string title; // "" a run of rows without a frame
    std::vector<EdFrameRow> rows;
    std::vector<EdFrameButton> buttons;
    EdFrameList list;
    bool answer = false; // the answer group: hidden and disabled in mode 2
    // A check box below the rows ("" none): its tip, and the state the group's buttons read.
    std::string check;
    std::string checkHint;
    std::shared_ptr<bool> checked;

    EdFrameGroup& row(std::string label, std::string value, std::string hint = {}) {
        rows.push_back({std::move(label), std::move(value), std::move(hint)});
        return *this;
    }
    // A text beside the last row's field.
    EdFrameGroup& caption(std::string text) {
        if (!rows.empty())
            rows.back().caption = std::move(text);
        return *this;
    }
    // The last row shown in a multi-line text box (its line breaks kept).
    EdFrameGroup& multiLine() {
        if (!rows.empty())
            rows.back().multiLine = true;
        return *this;
    }
    // A long text of the message (its lines kept) in a box of its own, without a label.
    EdFrameGroup& textBox(std::string value) {
        EdFrameRow r;
        r.value = std::move(value);
        r.text = true;
        rows.push_back(std::move(r));
        return *this;
    }
    // The last row shown as a check box, ticked when its value is "1".
    EdFrameGroup& checkBox() {
        if (!rows.empty())
            rows.back().box = true;
        return *this;
    }
    // The last row greyed and disabled unless the message carries it.
    EdFrameGroup& offUnless(bool present) {
        if (!present && !rows.empty())
            rows.back().off = true;
        return *this;
    }
    EdFrameGroup& button(std::string text, std::function<void()> run, std::string hint = {}) {
        buttons.push_back({std::move(text), std::move(hint), std::move(run)});
        return *this;
    }
};

struct EdFrameTab {
    std::string title;
    std::vector<EdFrameGroup> groups;
};

struct EdFrameModel {
    std::string title; // the type's name and its description
    int mode = 0;
    // "Файл:": the source file's identifier and name; the button opens it (not in modes 1-2).
    int32_t fileId = 0;
    std::string fileName;
    bool fileButton = true;
    // One tab shows without a tab bar.
    std::vector<EdFrameTab> tabs{EdFrameTab{}};
    // The type's own buttons ("Печать"), before the accept button and "Выход".
    std::vector<EdFrameButton> buttons;
    // The protection code: its text beside the "SigValue" button (types with a SigValue
    // element), and the window that shows it.
    bool hasSig = false;
    std::string sigText;
    std::function<void()> viewSig;
    // Mode 2: the result of the protection-code test ("Подпись верна" / "Подпись НЕ верна").
    std::string status;
    bool statusBad = false;
    // The accept button of modes 1 and 2 ("" none); `mayAccept` asks first where it must.
    std::string acceptText;
    std::string acceptHint;
    std::function<bool()> mayAccept;

    // A new group on the last tab.
    EdFrameGroup& group(std::string title = {}, bool answer = false);
    // A new tab; the groups added next go on it.
    EdFrameTab& tab(std::string title);
};

// The window family: the UI library binds it (tests bind their own).
class EdFrameWindows : public BoundWindows<EdFrameWindows> {
public:
    virtual ~EdFrameWindows() = default;
    // 1 accepted, 0 closed.
    virtual int viewFrame(const EdFrameModel& m) = 0;
};

// How a new outgoing message is handed to the transport: the library that owns the transport
// registers it once (tests their own). Arguments: the text, EDNo (in/out), EDDate, EDAuthor,
// the type name; non-zero when handed over. Without one nothing is handed over.
using EdHandOverFn = int (*)(cUFEBC& u, std::string& text, int32_t& edNo, int32_t edDate,
                             std::string_view author, std::string_view type);
EdHandOverFn setEdHandOver(EdHandOverFn fn);
EdHandOverFn edHandOver();

// ---- The frame's operations ------------------------------------------------------------------

// The guard: 1 when the class has its store, else the guard message (no caption) and 0.
int edGuard(const EdType& t, const cUFEBC* u);

// The reader by the type's style: the frame's (edRead), or the ED8xx style (no trace entry,
// a wrong start tag said in a box "Ожидаем " + the name, -2, the position unchanged).
int edReadFrame(cUFEBC& u, const EdType& t, void* rec, tqXML& q, std::size_t& pos, int32_t fileId);

// The day loader: the date test (skipped only when the type takes the skip flag and the
// caller asked for it), the uniqueness test, a copy into the type's day list with the file
// identifier. 0 added, -1 refused.
int edLoadFrame(cUFEBC& u, const EdAny& msg, const EdLoadContext& at);

// The default file name by the type's element and policy: the day folder, the element name,
// "_", the two day digits of EDDate, "_", (EDAuthor and "_" when the policy says so), EDNo as
// nine digits, ".xml".
std::string edFrameFileName(cUFEBC& u, const EdType& t, const void* rec);

// The record's SigValue (nullptr when the table has no SigValue element).
gSigValue* edSigValue(const EdType& t, void* rec);
gSigValue* edSigValue(const EdAny& a);

// The writer with protection code: under VZ 3 a record without a code gets one first
// (createZK). 1 written; 0 when the code could not be made: nothing is written, the operator
// is told and the caller must not send.
int edWriteZK(cUFEBC& u, const EdType& t, void* rec, std::string& out, int level);

// The protection-code test of mode 2: 1 "Подпись верна" only when the check gives 1; 0 when
// it gives anything else (0 wrong, -1 no client, no check slot); -1 when nothing is tested (VZ
// not 3 or no code).
int edCheckSig(cUFEBC& u, const EdType& t, void* rec);

// A reference button's action: the message of the day in its window, when its EDNo is not 0.
std::function<void()> edRefAction(cUFEBC& u, const gEDRef& ref);

// The view window in a mode: modes 1 and 3 work out the default file name when the record has
// none; mode 3 opens nothing and gives 1. `fill` adds the type's own groups and buttons. 1
// accepted, 0 closed; UFEBS_NOT_AVAILABLE when no window is bound.
int edFrameView(cUFEBC& u, const EdType& t, void* rec, int mode,
                const std::function<void(EdFrameModel&)>& fill);

// The model the window would show (for tests and tools): as edFrameView without the window.
EdFrameModel edFrameModel(cUFEBC& u, const EdType& t, void* rec, int mode,
                          const std::function<void(EdFrameModel&)>& fill);

} // namespace tq
