// The window "Движимое имущество, переданное в залог": one row of a notification's property list,
// a vehicle or other movable property.
#pragma once

#include "notary/notary_descriptors.h"
#include "platform/ui/kit.h"

class QCheckBox;

namespace tq {

class PropertyWindow : public kit::Window {
public:
    // Mode 1 (new) clears a row of no known kind and makes it a vehicle; mode 2 edits it as it
    // is. The fields change the row at once.
    PropertyWindow(tqPersonalProperty& row, int mode, QWidget* parent = nullptr);

    // The window modal: 1 after "Сохранить", else 0.
    static int edit(tqPersonalProperty& row, int mode, QWidget* parent = nullptr);

    void setVehicle(bool on);
    void save();
    QTabWidget* sheet() { return tabs_; }

private:
    tqPersonalProperty& r_;
    QTabWidget* tabs_ = nullptr;
    QCheckBox* vehicle_ = nullptr;
};

} // namespace tq
