// PaymentFormWindow: a payment shown as labelled rows on one or more tabs, with the buttons its
// caller adds (the display forms of ED110, ED111, ED113 and ED114, and one transfer of an ED108
// register).
#pragma once

#include "platform/ui/window.h"
#include "ufebs/payments/ui/payment_rows.h"

#include <string>
#include <utility>
#include <vector>

class QTableWidget;

namespace tq {

class PaymentFormWindow : public kit::Window {
    Q_OBJECT
public:
    PaymentFormWindow(std::string_view title,
                      const std::vector<std::pair<std::string, PaymentRows>>& pages,
                      QWidget* parent = nullptr);
    // The rows of a page (0-based).
    QTableWidget* page(std::size_t n) const { return n < pages_.size() ? pages_[n] : nullptr; }

private:
    std::vector<QTableWidget*> pages_;
};

} // namespace tq
