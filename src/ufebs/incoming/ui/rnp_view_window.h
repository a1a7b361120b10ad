// RnpViewWindow: "РНП - Реестр направленный платежей": one register of the day with the
// processing centre's answer and the payments that came in it.
#pragma once

#include "platform/ui/window.h"

namespace tq {

class cUFEBC;
class RnpView;
class RnpTable;

class RnpViewWindow : public kit::Window {
    Q_OBJECT
public:
    RnpViewWindow(cUFEBC& u, RnpView& view, QWidget* parent = nullptr);
    void sortBy(int kind);
    void openRow(int row);
    void refresh();
    RnpTable* table() const { return table_; }

private:
    cUFEBC& u_;
    RnpView& view_;
    RnpTable* table_;
};

} // namespace tq
