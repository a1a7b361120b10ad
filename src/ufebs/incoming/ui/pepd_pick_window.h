// PepdPickWindow: "Выбор PEPD" over a PepdPick state; the own-only form shows the compact
// column set.
#pragma once

#include "platform/ui/window.h"

class QTableWidget;

namespace tq {

class PepdPick;

class PepdPickWindow : public kit::Window {
    Q_OBJECT
public:
    explicit PepdPickWindow(PepdPick& p, QWidget* parent = nullptr);
    QTableWidget* rows() const { return rows_; }
    void pickRow(int row);

private:
    PepdPick& p_;
    QTableWidget* rows_;
};

} // namespace tq
