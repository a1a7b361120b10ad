// PepdPick: "Выбор PEPD" - the payment packets of the loaded day to pick one as a reference.
#pragma once

#include "ufebs/core/ufebs_day.h"

#include <cstdint>
#include <vector>

namespace tq {

class cUFEBC;

class PepdPick {
public:
    PepdPick(cUFEBC& u, gEDRef& ref, int ownOnly);

    // cUFEBC.mSelectPEPD: 1 picked (reference filled), 0 otherwise.
    static int mSelectPEPD(cUFEBC& u, gEDRef& ref, int ownOnly);

    void fill();
    // "Выбрать" or Ctrl+Enter (1-based row).
    int pick(std::size_t row);
    // Enter or a double click: the packet's window.
    void show(std::size_t row);

    const int ownOnly;
    std::vector<gPacket> rows;
    std::size_t selected = 0;
    int result = 0;

private:
    cUFEBC& u_;
    gEDRef& ref_;
};

} // namespace tq
