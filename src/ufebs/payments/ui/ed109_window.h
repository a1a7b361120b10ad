// Ed109Window: "Банковский ордер" - the bank order with its settlement fields and protection
// code; accepts an incoming file in mode 1.
#pragma once

#include "platform/ui/window.h"
#include "ufebs/payments/payment_records.h"

#include <string_view>

class QLabel;
class QPushButton;
class QTableWidget;

namespace tq {

class cUFEBC;

class Ed109Window : public kit::Window {
    Q_OBJECT
public:
    Ed109Window(cUFEBC& u, gED109& r, int mode, std::string_view status, std::string_view session,
                QWidget* parent = nullptr);
    QTableWidget* payment() const { return payment_; }
    QLabel* verdict() const { return verdict_; }
    QPushButton* accept() const { return accept_; }

private:
    QTableWidget* payment_;
    QLabel* verdict_;
    QPushButton* accept_ = nullptr;
};

} // namespace tq
