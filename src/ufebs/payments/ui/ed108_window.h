// Ed108Window: "Платежное поручение на общую сумму с реестром" - the order with its register of
// transfers ("Реестр"), its settlement fields and its protection code.
#pragma once

#include "platform/ui/window.h"
#include "ufebs/payments/payment_records.h"

#include <string_view>

class QLabel;
class QPushButton;
class QTableWidget;

namespace tq {

class cUFEBC;

class Ed108Window : public kit::Window {
    Q_OBJECT
public:
    Ed108Window(cUFEBC& u, gED108& r, int mode, std::string_view error, std::string_view session,
                QWidget* parent = nullptr);
    QTableWidget* order() const { return order_; }
    QTableWidget* register_() const { return register__; }
    QLabel* verdict() const { return verdict_; }
    QPushButton* accept() const { return accept_; }

private:
    QTableWidget* order_;
    QTableWidget* register__;
    QLabel* verdict_;
    QPushButton* accept_ = nullptr;
};

} // namespace tq
