// DayCountsWindow: the day's messages counted by type (PQLISTED).
#pragma once

#include "platform/ui/window.h"

class QTableWidget;

namespace tq {

class cUFEBC;

class DayCountsWindow : public kit::Window {
    Q_OBJECT
public:
    explicit DayCountsWindow(cUFEBC& u, QWidget* parent = nullptr);
    QTableWidget* rows() const { return rows_; }

private:
    QTableWidget* rows_;
};

} // namespace tq
