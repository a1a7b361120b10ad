// The letter's windows: the editor "Создание ED501" with its receiver chooser, and the view of a
// letter with its document shown by kind (text, rich text, picture, ZIP members).
#pragma once

#include "platform/ui/window.h"
#include "ufebs/financial/ed501_view.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTextEdit;
class QTreeWidget;

namespace tq {

class cUFEBC;
class Ed501Editor;

class Ed501EditorWindow : public kit::Window {
    Q_OBJECT
public:
    Ed501EditorWindow(cUFEBC& u, Ed501Editor& e, QWidget* parent = nullptr);

    // "Создать": the editor's fields taken, the letter created; the window closes when it was.
    void createLetter();
    // The fields shown anew from the editor.
    void showEditor();
    // The fields taken into the editor.
    void takeFields();

private:
    void chooseReceiver();
    cUFEBC& u_;
    Ed501Editor& e_;
    QSpinBox* edNo_;
    QCheckBox* rur6_;
    QLabel* ownName_;
    QLineEdit* receiver_;
    QLabel* receiverName_;
    QPlainTextEdit* attachment_;
    QPlainTextEdit* document_;
    QLineEdit* initAuthor_;
    QLabel* initName_;
    QLineEdit* initDate_;
    QLineEdit* initNo_;
};

// "Выбор получателя (Список из ED374 по ТУ вашего банка)".
class Ed501ReceiverWindow : public kit::Window {
    Q_OBJECT
public:
    Ed501ReceiverWindow(Ed501Editor& e, QWidget* parent = nullptr);
    void fill();
    void pick();

private:
    Ed501Editor& e_;
    QCheckBox* inName_;
    QLineEdit* search_;
    QTreeWidget* list_;
    std::vector<const struct tqReceiverCandidate*> rows_;
};

class Ed501ViewWindow : public kit::Window {
    Q_OBJECT
public:
    Ed501ViewWindow(cUFEBC& u, const gED501& r, int mode, QWidget* parent = nullptr);

    // The show button pressed or released.
    void show(bool on);
    Ed501View& view() { return v_; }
    QTreeWidget* members() { return members_; }
    void openSelectedMember();

private:
    void showDocument();
    cUFEBC& u_;
    Ed501View v_;
    QPlainTextEdit* attachment_;
    QPlainTextEdit* document_;
    QTextEdit* rich_;
    QScrollArea* picture_ = nullptr;
    QTreeWidget* members_;
    QPushButton* showButton_;
    QCheckBox* docDos_;
};

} // namespace tq
