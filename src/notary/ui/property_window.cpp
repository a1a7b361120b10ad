/*
 * Edits one property row in place: the entries are bound straight to the fields of the caller's
 * row, so that row must outlive the window. The choice of kind passes through setVehicle, which
 * keeps the check box, LTYPE and the one visible tab in step.
 */
#include "notary/ui/property_window.h"
#include "notary/ui/notary_fields.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QTabWidget>

namespace tq {

using kit::field;

PropertyWindow::PropertyWindow(tqPersonalProperty& row, int mode, QWidget* parent)
    : kit::Window("Движимое имущество, переданное в залог", parent), r_(row) {
    // A row already of kind 1 or 2 keeps its contents even in mode 1; one with LTYPE 0, say, is
    // emptied and becomes 2.
    if (mode == 1 && r_.LTYPE != 1 && r_.LTYPE != 2) {
        r_ = tqPersonalProperty{};
        r_.LTYPE = 2;
    }
    vehicle_ = notary_fields::toggle(*this, "Транспортное средство", r_.LTYPE == 2,
                          [this](bool on) { setVehicle(on); });
    tabs_ = tabs();
    kit::Form& car = tab("Транспортное средство");
    car.entry("VIN (при наличии)", field(r_.GVEHICLEPROPERTY, "SZVIN"), "@s17");
    car.entry("Описание", field(r_.GVEHICLEPROPERTY, "SZDESCRIPTION"));
    kit::Form& other = tab("Иное имущество");
    other.entry("Идентификатор (при наличии)", field(r_.GOTHERPROPERTY, "SZID"), "@s25");
    other.entry("Описание", field(r_.GOTHERPROPERTY, "SZDESCRIPTION"));
    button("Сохранить", [this] { save(); });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    // Comes last because it needs vehicle_, tabs_ and both pages, added above as index 0 and index
    // 1.
    setVehicle(r_.LTYPE == 2);
}

int PropertyWindow::edit(tqPersonalProperty& row, int mode, QWidget* parent) {
    return PropertyWindow(row, mode, parent).run();
}

void PropertyWindow::setVehicle(bool on) {
    {
        // Without the blocker, setChecked on a changed state would signal the toggle, whose
        // handler calls setVehicle again.
        QSignalBlocker quiet(vehicle_);
        vehicle_->setChecked(on);
    }
    r_.LTYPE = on ? 2 : 1;
    tabs_->setTabVisible(0, on);
    tabs_->setTabEnabled(0, on);
    tabs_->setTabVisible(1, !on);
    tabs_->setTabEnabled(1, !on);
    tabs_->setCurrentIndex(on ? 0 : 1);
}

void PropertyWindow::save() {
    if (storeAll())
        closeWith(1);
}

} // namespace tq
