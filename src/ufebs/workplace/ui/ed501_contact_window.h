// The entry window of "Список ED501-банков": adds, changes or deletes one contact. Accepting a
// BIC fills the name and telephone from the bank directory when the bank is there.
#pragma once

#include "platform/ui/kit.h"
#include "ufebs/workplace/workplace_tools.h"

class QPushButton;

namespace tq {

class cUFEBC;

class Ed501ContactWindow : public kit::Window {
    Q_OBJECT
public:
    // action 1 add, 2 change, 3 delete (every field closed, the focus on "Отмена").
    Ed501ContactWindow(cUFEBC& u, int action, tqED501Contact& c, QWidget* parent = nullptr);
    // The BIC accepted: name and telephone from the directory.
    void bicAccepted();
    // "OK": the fields taken, closing with 1.
    void confirm();
    QPushButton* cancelButton() const { return cancel_; }

private:
    cUFEBC& u_;
    tqED501Contact& c_;
    QPushButton* cancel_ = nullptr;
};

} // namespace tq
