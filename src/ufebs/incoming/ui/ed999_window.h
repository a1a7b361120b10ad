// Ed999Window: "Просмотр ED999" - the probe with the ED201 that answers it.
#pragma once

#include "platform/ui/window.h"
#include "ufebs/incoming/answers.h"

class QTableWidget;
class QLabel;

namespace tq {

class cUFEBC;

class Ed999Window : public kit::Window {
    Q_OBJECT
public:
    Ed999Window(cUFEBC& u, gED999& r, int mode, QWidget* parent = nullptr);
    QTableWidget* table() const { return table_; }
    QTableWidget* reply() const { return reply_; }
    // The line of the code check ("Подпись верна" / "Подпись НЕ верна"; empty when nothing is
    // checked).
    QLabel* checkLine() const { return check_; }

private:
    // "В МЦИ": a code that does not verify asks first.
    void onSend();
    bool checked_ = false, verified_ = false;
    QTableWidget* table_;
    QTableWidget* reply_ = nullptr;
    QLabel* check_ = nullptr;
};

} // namespace tq
