// The windows of the information messages, as their headless code sees them: a view window
// built from a model (fields, lists, reference buttons, the answer group and the send mode's
// protection-code line), the creation forms of the requests, and the cash order's creation
// window. The ui library binds them; unbound, the views fall back to the generic view and
// the creations answer UFEBS_NOT_AVAILABLE.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/bound_windows.h"

namespace tq {

class cUFEBC;
struct gED462;

// A list (or tree) of a view window.
struct InfoTable {
    std::string caption;
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> levels; // tree depth per row (negative: collapsed); empty for a flat list
    std::vector<int> styles; // 0 default, 1 bold, 2 blue, 3 green, 4 red, 5 blue bold, 6 green bold
    // The icon of a row's first column: 0 none, 1 an open folder, 2 a dot (empty: none).
    std::vector<int> icons;
    // A style per column of a row, in place of the row's one style where a row has them.
    std::vector<std::vector<int>> cellStyles;
    // Enter or a double click on a row (0-based); nullptr none.
    std::function<void(std::size_t)> onChoose;
    // The right-click menu of a row ("Просмотр|Отзыв"): the item number (1-based) chosen.
    std::string popup;
    std::function<bool(std::size_t)> popupOn; // whether the row has the menu
    std::function<void(std::size_t, int)> onPopup;
};

// A tab of a view window: its fields, then its lists.
struct InfoViewPage {
    std::string title;
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<InfoTable> tables;
};

struct InfoViewModel {
    std::string title;
    int mode = 0;
    int fileId = 0;
    std::string fileName;
    bool fileRow = true; // the file's line and its "Файл:" button (a detail window has none)
    // Tabs shown below the fields and lists (none: the window has no tabs).
    std::vector<InfoViewPage> pages;
    std::vector<std::pair<std::string, std::string>> fields;
    // Tooltips of the fields above, by their prompt.
    std::vector<std::pair<std::string, std::string>> tips;
    // The answer group ("Ответ"): hidden in the send mode.
    std::string answerCaption;
    std::vector<std::pair<std::string, std::string>> answer;
    std::vector<InfoTable> tables;
    // Buttons of the type (reference buttons, the recall): text, tip, action.
    struct Action {
        std::string text, tip;
        std::function<void()> fn;
        bool inAnswer = false; // belongs to the answer group (hidden with it)
    };
    std::vector<Action> actions;
    bool canSend = false; // the type has a send mode (mode 2 shows "В МЦИ")
    std::string sigValue; // the protection code's text ("" none)
    bool sigButton = false;
    std::function<void()> onSigValue;
    // Mode 2: the result of the protection-code test ("" when none ran) and whether accepting
    // asks "ЗК не верен! Продолжать?" first.
    std::string status;
    bool statusBad = false;
    bool askBeforeAccept = false;
};

// A creation form: rows of prompts and fields bound to texts.
struct InfoFormRow {
    enum Kind { Show, Edit, Drop, Check } kind = Show;
    std::string prompt;
    std::string* value =
        nullptr;        // Show: the text shown; Edit: edited; Drop: the code; Check: "1"/"0"
    std::string beside; // a display beside the field
    std::vector<std::pair<std::string, std::string>> choices; // Drop: code and line shown
    int width = 0;                                            // Edit: characters at most
    std::string tip;                                          // Edit: the field's tooltip
};

struct InfoFormModel {
    std::string title;
    std::vector<InfoFormRow> rows;
    std::string accept = "Создать", cancel = "Отказ";
    // Holds the values as typed before the form is accepted: the prompt of the field refused
    // and the refusal naming it (both empty when all is right). A refused form stays open with
    // what was typed, on that field.
    std::function<std::pair<std::string, std::string>()> check;
};

// The choices of the cash order's creation window (from "data\TQ_ED462.ini").
struct Ed462Choices {
    std::vector<std::pair<std::string, std::string>> operationTypes; // code, line
    std::vector<std::pair<std::string, std::string>> cashTypes, packTypes;
    std::vector<std::string> customers, notes;
    std::vector<std::pair<std::string, std::string>> creators; // post, full name
};

class InfoCashWindows : public BoundWindows<InfoCashWindows> {
public:
    virtual ~InfoCashWindows() = default;
    // 1 accepted, 0 closed.
    virtual int view(cUFEBC& u, InfoViewModel& m) = 0;
    // 1 "Создать", 0 "Отказ".
    virtual int form(cUFEBC& u, InfoFormModel& m) = 0;
    // "Создание ED462": 1 "Сохранить", 0 otherwise; the record keeps the operator's edits.
    virtual int editED462(cUFEBC& u, gED462& r, Ed462Choices& c) = 0;
};

} // namespace tq
