// The extra-fields window "Изменение доп. полей" of tab "АБС": the pledged property of one
// contract of the core banking system (a vehicle or other movable property, its identifier)
// and the further items of the contract. A contract already notified to the notary is shown
// but cannot be changed.
#pragma once

#include "notary/notarius.h"
#include "platform/ui/kit.h"

class QCheckBox;
class QPushButton;

namespace tq {

class ExtraFieldsWindow : public kit::Window {
public:
    ExtraFieldsWindow(cNotarius& n, tqABSPledge& row, QWidget* parent = nullptr);

    // "Да": the checks, then the row takes the fields; false (after the message) when a
    // check fails.
    bool confirm();
    void setVehicle(bool on);
    // The property list's actions: 1 add, 2 change, 3 delete; true when the list changed.
    bool editProperty(int action);

    Queue<tqABSProperty>& properties() { return props_; }
    kit::ListView* propertyList() const { return list_; }
    QPushButton* yesButton() const { return yes_; }
    QCheckBox* vehicleBox() const { return vehicle_; }
    tqABSPledge& fields() { return f_; }

private:
    cNotarius& n_;
    tqABSPledge& row_;
    tqABSPledge f_; // what the window edits; the row takes it after "Да"
    Queue<tqABSProperty> props_;
    kit::ListView* list_ = nullptr;
    QPushButton* yes_ = nullptr;
    QCheckBox* vehicle_ = nullptr;
    kit::Entry *auto_ = nullptr, *other_ = nullptr, *id_ = nullptr;
};

} // namespace tq
