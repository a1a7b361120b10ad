// CheckErrorsWindow: "Найденные ошибки" - the payments that the payment checks found fault
// with, the error text of the row in focus below the list.
#pragma once

#include "platform/ui/window.h"
#include "ufebs/incoming/register_check.h"

class QTableWidget;
class QPlainTextEdit;

namespace tq {

class CheckErrorsWindow : public kit::Window {
    Q_OBJECT
public:
    CheckErrorsWindow(cUFEBC& u, RegisterCheck& check, QWidget* parent = nullptr);
    QTableWidget* rows() const { return rows_; }
    QPlainTextEdit* note() const { return note_; }

private:
    QTableWidget* rows_;
    QPlainTextEdit* note_;
};

} // namespace tq
