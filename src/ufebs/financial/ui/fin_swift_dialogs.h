// The windows of the SWIFT side: "Создание ED503 ..." over its composition, the MT record
// window "Запись", the template picker "Темплейты", the template form "Введите данные" and the
// request dialogs "Создание ED540" and "Создание ED542".
#pragma once

#include "platform/ui/window.h"
#include "ufebs/financial/ed503_compose.h"

#include <functional>
#include <vector>

// Forward declarations are enough for these Qt types because the header uses them only as
// pointers; code that calls their members needs the full Qt headers.
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tq {

// Both requests are held here by reference only, so their definitions are not needed until a
// member is read.
struct gED540;
struct gED542;

// The dialog works on the caller's objects: u_ and c_ are references, so both must outlive the
// window, and changes made through c_ are made in the caller's composition.
class Ed503Dialog : public kit::Window {
    Q_OBJECT
public:
    Ed503Dialog(cUFEBC& u, Ed503Composition& c, QWidget* parent = nullptr);
    QTableWidget* list() const { return list_; }
    const std::vector<QPushButton*>& testButtons() const { return tests_; }
    QLineEdit* receiver() const { return receiver_; }
    // Takes the entries into the composition / shows the composition again.
    void take();
    void show503();
    void create(); // "Создать"
    // FinSwiftWindowsQt::createED503 returns this field after run() ends and ignores what run()
    // gives, so a window closed before anything sets it yields 0.
    int result = 0;

private:
    std::size_t current() const;
    void act(const std::function<int()>& fn);
    cUFEBC& u_;
    Ed503Composition& c_;
    QSpinBox* no_;
    QLineEdit *sender_, *receiver_, *receiverBic_, *count_;
    QLabel *receiverName_, *receiverDesc_;
    QTableWidget* list_;
    std::vector<QPushButton*> tests_;
};

class MtRecordDialog : public kit::Window {
    Q_OBJECT
public:
    MtRecordDialog(tqSWIFTContainer& r, int mode, QWidget* parent = nullptr);
    QLineEdit* type() const { return type_; }
    QPlainTextEdit* text() const { return text_; }
    void save(); // "Сохранить"

private:
    // A reference to the caller's container, which must outlive the window; the record has no copy
    // here.
    tqSWIFTContainer& r_;
    QLineEdit *type_, *session_;
    QLabel* title_;
    QPlainTextEdit* text_;
};

class MtTemplatePicker : public kit::Window {
    Q_OBJECT
public:
    MtTemplatePicker(const std::function<std::vector<MtTemplateFile>()>& list,
                     const std::function<bool(const MtTemplateFile&)>& pick,
                     QWidget* parent = nullptr);
    QTableWidget* table() const { return table_; }
    void refresh();
    void choose();

private:
    // Both callables are stored as copies, so temporaries may be passed to the constructor, but
    // whatever they capture by reference must live as long as the picker.
    std::function<std::vector<MtTemplateFile>()> list_;
    std::function<bool(const MtTemplateFile&)> pick_;
    std::vector<MtTemplateFile> files_;
    QTableWidget* table_;
};

class MtTemplateForm : public kit::Window {
    Q_OBJECT
public:
    MtTemplateForm(bool mt202, int32_t& date, int64_t& kopecks, QWidget* parent = nullptr);

private:
    // References to the caller's variables, through which the form hands back its date and sum;
    // the modal call gives back only whether it was accepted.
    int32_t& date_;
    int64_t& kopecks_;
    QLineEdit *dateEdit_, *sum_;
};

class Ed540Dialog : public kit::Window {
    Q_OBJECT
public:
    Ed540Dialog(cUFEBC& u, gED540& r, QWidget* parent = nullptr);
    void create();

private:
    // The caller's request itself, not a copy, so it must outlive the window.
    gED540& r_;
    QSpinBox* no_;
    QComboBox* code_;
    QLineEdit *type_, *inquiry_, *arm_;
    QLabel* weekday_;
};

class Ed542Dialog : public kit::Window {
    Q_OBJECT
public:
    Ed542Dialog(cUFEBC& u, gED542& r, QWidget* parent = nullptr);
    QComboBox* code() const { return code_; }
    QLineEdit* edType() const { return type_; }
    void applyCode(); // the code switch
    void create();

private:
    void take();
    void showRef();
    // Kept beside the request, unlike in Ed540Dialog, whose constructor takes the same object but
    // has no member for it.
    cUFEBC& u_;
    gED542& r_;
    QSpinBox* no_;
    QComboBox* code_;
    QLineEdit *type_, *arm_, *refNo_, *refDate_, *refAuthor_;
    QLabel *typePrompt_, *bank_;
    QWidget* refBox_;
};

} // namespace tq
