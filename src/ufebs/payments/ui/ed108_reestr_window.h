// Ed108ReestrWindow: the register of an ED108 in a window of its own (count, total and the list
// of transfers; Enter or a double click opens a transfer).
#pragma once

#include "platform/ui/window.h"
#include "ufebs/payments/payment_records.h"

class QTableWidget;

namespace tq {

class cUFEBC;

class Ed108ReestrWindow : public kit::Window {
    Q_OBJECT
public:
    Ed108ReestrWindow(cUFEBC& u, gED108& r, QWidget* parent = nullptr);
    QTableWidget* list() const { return list_; }

private:
    QTableWidget* list_;
};

} // namespace tq
