// The dialog "Выгруз в АБС": the day and the kind of the notary fee entry that the core
// banking system is given for a pledge notification.
#pragma once

#include "notary/ui/order_window.h"

namespace tq {

class ExportAbsWindow : public kit::Window {
public:
    explicit ExportAbsWindow(QWidget* parent = nullptr);
    // The day and whether the fee is an expense, after "Да" (false after "Выход").
    bool choose(int32_t& date, bool& expense);
    gOrderFields& fields() { return f_; }

private:
    gOrderFields f_;
};

} // namespace tq
