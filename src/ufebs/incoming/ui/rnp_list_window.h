// RnpListWindow: "Выбор реестра на отправку": the date with its weekday, the day's register
// files, the two switches of the sending, the protection variant and the mask.
#pragma once

#include "platform/ui/window.h"

class QDateEdit;
class QLabel;

namespace tq {

class RnpRegisterList;
class RnpTable;

class RnpListWindow : public kit::Window {
    Q_OBJECT
public:
    RnpListWindow(RnpRegisterList& list, QWidget* parent = nullptr);
    // The selected row's full name; empty when none.
    std::string selected() const;
    void sendSelected();
    void removeSelected();
    void moveSelected();
    void refresh();
    RnpTable* table() const { return table_; }
    QDateEdit* date() const { return date_; }

private:
    RnpRegisterList& l_;
    RnpTable* table_;
    QDateEdit* date_;
    QLabel* weekday_;
};

} // namespace tq
