// The creation dialogs of the information messages: "Создание ED240", "Создание ED242 по
// списку", "Создание ED408" and "Создание ED431". Each works on the headless form or record
// it is given; Ok closes with 1.
#pragma once

#include "platform/ui/window.h"
#include "ufebs/info/ed4xx.h"
#include "ufebs/info/info_windows.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTextEdit;

namespace tq {

// Picks a code of a code list (the store's picker window "Выбор"); true when one was picked.
bool pickCode(cUFEBC& u, std::string_view list, std::string& code, QWidget* parent);

class Ed240Dialog : public kit::Window {
    Q_OBJECT
public:
    Ed240Dialog(cUFEBC& u, Ed240Form& f, QWidget* parent = nullptr);
    void create(); // "Создать"

private:
    Ed240Form& f_;
    QLineEdit* code_;
    QDateEdit* inquiry_;
    QLabel* weekday_;
    QCheckBox* packets_[4];
    QCheckBox* preview_;
    QCheckBox* asPacket_;
};

class Ed242Dialog : public kit::Window {
    Q_OBJECT
public:
    Ed242Dialog(cUFEBC& u, Ed242List& l, QWidget* parent = nullptr);
    QTableWidget* list() const { return list_; }
    void reconcile(); // "Выверка"
    void create();    // "Создать"

private:
    void show();
    Ed242List& l_;
    QComboBox* dates_;
    QLabel* counts_;
    QLineEdit* path_;
    QCheckBox* preview_;
    QTableWidget* list_;
};

class Ed408Dialog : public kit::Window {
    Q_OBJECT
public:
    Ed408Dialog(cUFEBC& u, gED408& r, QWidget* parent = nullptr);

private:
    void take();
    cUFEBC& u_;
    gED408& r_;
    QLineEdit *result_, *resultText_, *ctrl_, *ctrlText_, *annotation_;
    QTextEdit* detail_;
};

class Ed431Dialog : public kit::Window {
    Q_OBJECT
public:
    Ed431Dialog(cUFEBC& u, gED431& r, Ed431Form& f, QWidget* parent = nullptr);
    QComboBox* conditions() const { return kind_; }
    // The method accepted or picked: its text and the condition list it offers.
    void methodChanged();
    // A condition accepted: its text unless "Свободный ввод".
    void kindChanged();

private:
    void take();
    void refreshTime();
    void fillKinds();
    cUFEBC& u_;
    gED431& r_;
    Ed431Form& f_;
    QCheckBox* free_;
    QLineEdit *edTime_, *reqNum_, *reqDateTime_, *method_, *methodText_, *kindText_, *sum_, *rate_;
    QComboBox* kind_;
    QDateEdit *opDate_, *attract_, *ret_;
    QLabel *opDay_, *attractDay_, *retDay_;
    bool auction_ = false;
};

} // namespace tq
