// BankListWindow: "Список Банков РФ", the bank directory with its file name.
#pragma once

#include "platform/ui/window.h"

class QLabel;

namespace tq {

class cUFEBC;
class RnpTable;

class BankListWindow : public kit::Window {
    Q_OBJECT
public:
    BankListWindow(cUFEBC& u, QWidget* parent = nullptr);
    // Loads the directory again and shows it.
    void reload();
    RnpTable* table() const { return table_; }

private:
    void refresh();
    cUFEBC& u_;
    RnpTable* table_;
    QLabel* file_;
};

} // namespace tq
