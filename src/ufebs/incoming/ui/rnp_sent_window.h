// RnpSentWindow: "Список отправок": the day's sent registers and urgent payments with the
// processing centre's notes and their totals. Before a register is sent it also shows the
// register with the day's totals and asks "Дальше"; as a view of the day it only lists.
#pragma once

#include "platform/ui/window.h"
#include "ufebs/core/ufebs_day.h"

#include <vector>

namespace tq {

class cUFEBC;
struct RnpSentList;
class RnpTable;

class RnpSentWindow : public kit::Window {
    Q_OBJECT
public:
    // Before sending (with "Дальше"): closes with 1 when the operator goes on.
    RnpSentWindow(RnpSentList& list, QWidget* parent = nullptr);
    // A view of the loaded day.
    RnpSentWindow(cUFEBC& u, QWidget* parent = nullptr);
    void next();
    void openRow(int row);
    RnpTable* table() const { return table_; }

private:
    void build(const std::vector<gPacket>& rows);
    cUFEBC& u_;
    RnpSentList* list_ = nullptr;
    std::vector<gPacket> rows_;
    RnpTable* table_ = nullptr;
};

} // namespace tq
