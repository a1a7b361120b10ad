/*
 * Builds one table per page and keeps the tables in page order for page(n); a single page goes
 * straight into the window, while any other number, even none, switches it to tabs.
 */
#include "ufebs/payments/ui/payment_form_window.h"

#include <QTableWidget>

namespace tq {

PaymentFormWindow::PaymentFormWindow(std::string_view title,
                                     const std::vector<std::pair<std::string, PaymentRows>>& pages,
                                     QWidget* parent)
    : kit::Window(title, parent) {
    moveOnWithEnter();
    if (pages.size() == 1) {
        pages_.push_back(pairsTable(host(), pages[0].second));
        add(pages_.back());
    } else {
        tabs();
        for (const auto& [name, rows] : pages) {
            Form& f = tab(name);
            pages_.push_back(pairsTable(f.host(), rows));
            f.add(pages_.back());
        }
    }
    endRows();
    resize(720, 600);
}

} // namespace tq
