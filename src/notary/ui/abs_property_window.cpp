#include "notary/ui/abs_property_window.h"
#include "notary/ui/notary_fields.h"
#include "notary/ui/vin_entry.h"

#include "platform/ui/qt_text.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>

namespace tq {

AbsPropertyWindow::AbsPropertyWindow(tqABSProperty& row, std::string_view action, QWidget* parent)
    : kit::Window(action, parent), r_(row), deleting_(action == "Удалить") {
    if (r_.LTYPE != 1 && r_.LTYPE != 2)
        r_.LTYPE = 1;
    vehicle_ = notary_fields::toggle(*this, "Траснпортное средство", r_.LTYPE == 1,
                                     [this](bool on) { setVehicle(on); });
    entry("Транспортное средство:", kit::field(r_, "SZDESC"));
    for (QLabel* l : findChildren<QLabel*>())
        if (l->text() == qs("Транспортное средство:"))
            descPrompt_ = l;
    id_ = entry("Идентификатор имущества (VIN для авто):", kit::field(r_, "SZID"));
    checkVinOnLeave(id_, [this] { return r_.LTYPE == 1; });
    button("Да", [this] {
        if (confirm())
            closeWith(1);
    });
    button("Отмена", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    setVehicle(r_.LTYPE == 1);
}

void AbsPropertyWindow::setVehicle(bool on) {
    {
        QSignalBlocker quiet(vehicle_);
        vehicle_->setChecked(on);
    }
    r_.LTYPE = on ? 1 : 2;
    descPrompt_->setText(qs(on ? "Транспортное средство:" : "Иное движ. имущество:"));
}

bool AbsPropertyWindow::confirm() {
    if (!storeAll())
        return false;
    if (!deleting_ && r_.LTYPE == 1 && !cNotarius::mCheckVIN(r_.SZID.view())) {
        id_->setFocus();
        return false;
    }
    r_.SZTYPE = r_.LTYPE == 1 ? "Тр. средство" : "Иное движемое имущество";
    return true;
}

} // namespace tq
