// EdViewWindow: the generic view of an ED, one row per value of its field table.
#pragma once

#include "platform/ui/window.h"
#include "ufebs/core/ed_view.h"

class QTableWidget;
class QPushButton;

namespace tq {

class EdViewWindow : public kit::Window {
    Q_OBJECT
public:
    explicit EdViewWindow(const EdViewModel& m, QWidget* parent = nullptr);
    QTableWidget* table() const { return table_; }
    // "Принять" in modes 1 and 2; null in mode 0.
    QPushButton* acceptButton() const { return accept_; }
    QPushButton* closeButton() const { return close_; }

private:
    QTableWidget* table_;
    QPushButton* accept_ = nullptr;
    QPushButton* close_;
};

} // namespace tq
