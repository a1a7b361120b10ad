// The property window "Изменение доп. полей" of tab "АБС": one pledged item of a contract, a
// vehicle (with its VIN checked) or other movable property. Its title names the action.
#pragma once

#include "notary/notarius.h"
#include "platform/ui/kit.h"

class QCheckBox;
class QLabel;

namespace tq {

class AbsPropertyWindow : public kit::Window {
public:
    // `action`: "Добавить", "Изменить" or "Удалить".
    AbsPropertyWindow(tqABSProperty& row, std::string_view action, QWidget* parent = nullptr);

    // "Да": the kind's caption set; false when a vehicle's VIN fails the check.
    bool confirm();
    void setVehicle(bool on);
    QCheckBox* vehicleBox() const { return vehicle_; }

private:
    tqABSProperty& r_;
    bool deleting_;
    QCheckBox* vehicle_ = nullptr;
    QLabel* descPrompt_ = nullptr;
    kit::Entry* id_ = nullptr;
};

} // namespace tq
