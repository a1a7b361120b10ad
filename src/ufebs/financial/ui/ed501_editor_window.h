// "Создание ED501": the letter editor over Ed501Editor.
#pragma once

#include "platform/ui/window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace tq {

class cUFEBC;
class Ed501Editor;

class Ed501EditorWindow : public kit::Window {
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

} // namespace tq
