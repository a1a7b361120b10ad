// The view of a letter: its document shown by kind (text, rich text, picture, ZIP members).
#pragma once

#include "platform/ui/window.h"
#include "ufebs/financial/ed501_view.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTextEdit;
class QTreeWidget;

namespace tq {

class cUFEBC;

class Ed501ViewWindow : public kit::Window {
public:
    Ed501ViewWindow(cUFEBC& u, const gED501& r, int mode, QWidget* parent = nullptr);

    // The show button pressed or released.
    void showContents(bool on);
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
