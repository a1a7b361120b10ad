// "Поиск ESID": picks an ED243, ED213 or ED275 of any business day from that day's index, for
// the dialogs that refer to one. Filters by EDNo, date and author (only incoming with flag 4);
// "Выбрать" hands the key back, with the message it refers to and the ED243's request code.
#pragma once

#include "platform/queue.h"
#include "platform/ui/kit.h"
#include "ufebs/workplace/ed_pick.h"

#include <string>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tq {

class cUFEBC;

class SelectEd2xxWindow : public kit::Window {
    Q_OBJECT
public:
    // flags: 1 or 2 preset from `key`, show "Выбрать" and search at once; 2 the date may be
    // changed; 4 only incoming. `key` is filled on a choice; `second` and `code` may be null.
    SelectEd2xxWindow(cUFEBC& u, std::string type, int flags, gEDRef* key, gEDRef* second,
                      std::string* code, QWidget* parent = nullptr);
    void search();
    // "Выбрать" on the current row: closes with 1 (nothing when no key was given or no row).
    void choose();
    // The popup's third entry: the author filter set to the row's author, searched again.
    void filterByAuthor();
    void setDate(int32_t date);
    kit::ListView* rows() const { return list_; }
    QLabel* dayState() const { return state_; }
    QLabel* note() const { return note_; }

private:
    void showDayState();
    void showAuthorName();
    cUFEBC& u_;
    std::string type_;
    int flags_;
    gEDRef* key_;
    gEDRef* second_;
    std::string* code_;
    int32_t date_ = 0;
    Queue<tqEdPickRow> rows_;
    kit::ListView* list_ = nullptr;
    QCheckBox* byNo_ = nullptr;
    QLineEdit* no_ = nullptr;
    QDateEdit* dateEdit_ = nullptr;
    QLabel* weekday_ = nullptr;
    QLabel* state_ = nullptr;
    QPushButton* loadDay_ = nullptr;
    QCheckBox* byAuthor_ = nullptr;
    QLineEdit* author_ = nullptr;
    QLabel* authorName_ = nullptr;
    QLabel* note_ = nullptr;
};

} // namespace tq
