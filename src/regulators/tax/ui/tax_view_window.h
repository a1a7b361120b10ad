// The read-only window of a received 440-P document: the tabs, rows and lists of its view.
#pragma once

#include "platform/ui/kit.h"
#include "regulators/tax/tax_view.h"

#include <functional>

namespace tq::modules::tax {

class TaxViewWindow : public kit::Window {
    Q_OBJECT
public:
    TaxViewWindow(const P440View& view, std::function<void()> print, QWidget* parent = nullptr);

private:
    void addGroup(QWidget* page, class QVBoxLayout* lay, const P440ViewGroup& g);
    void fillTable(class QTableWidget* t, const P440ViewList& l);
};

} // namespace tq::modules::tax
