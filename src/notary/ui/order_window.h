// The dialog "Печать" of the order "Распоряжение в бухгалтерию": who signs and who executes the
// order, its date, the payment's identifier and whether the fee is booked as an expense.
#pragma once

#include "notary/notarius.h"
#include "platform/ui/kit.h"

class QComboBox;

namespace tq {

struct gOrderFields {
    cstring<11> SZDATE; // dd.mm.yyyy
    cstring<31> SZUIP;
    int32_t FEXPENSE = 0;
};
TQ_RECORD(gOrderFields, TQ_FIELD(SZDATE), TQ_FIELD(SZUIP), TQ_FIELD(FEXPENSE))

class OrderWindow : public kit::Window {
public:
    OrderWindow(const gPDSettings& s, QWidget* parent = nullptr);
    // The choices after "Печать" (false after "Выход").
    bool choose(tqOrderChoice& c);
    void accept() override;

private:
    gOrderFields f_;
    QComboBox *heads_ = nullptr, *users_ = nullptr;
};

} // namespace tq
