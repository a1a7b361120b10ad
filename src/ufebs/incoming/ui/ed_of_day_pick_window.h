// EdOfDayPickWindow: "Выбор ED" over an EdOfDayPick state.
#pragma once

#include "platform/ui/window.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace tq {

class EdOfDayPick;

class EdOfDayPickWindow : public kit::Window {
    Q_OBJECT
public:
    explicit EdOfDayPickWindow(EdOfDayPick& p, QWidget* parent = nullptr);
    QTableWidget* rows() const { return rows_; }
    QLineEdit* dateEdit() const { return date_; }
    QLabel* weekday() const { return weekday_; }
    void pickRow(int row);
    // "Запрос": the day taken from the control, then the list.
    void query();

private:
    void showRows();
    EdOfDayPick& p_;
    QLineEdit* date_;
    QLabel* weekday_;
    QTableWidget* rows_;
};

} // namespace tq
