// RnpSentList: "Список отправок" before a register is sent: the day's sent items, their totals
// with the register added, and the test for a sent register of the same count and sum, which
// the operator must clear before the register goes.
#pragma once

#include "ufebs/core/ufebs_day.h"

#include <cstdint>
#include <vector>

namespace tq {

class cUFEBC;

struct RnpSentList {
    // Fills the list for the register (its date, number, count and sum).
    RnpSentList(cUFEBC& u, const gPacket& reg);

    bool sameCountAndSum() const;
    // At open: the warning, when a sent register has the same count and sum.
    void warnAtOpen() const;
    // "Дальше": true when the window closes with the go-ahead (no such register, or the
    // operator confirms the extra control).
    bool next() const;

    cUFEBC& u;
    gPacket REG;
    std::vector<gPacket> LQRNP;
    int64_t TCOUNT = 0, TSUM = 0;     // of the list (kopecks)
    int64_t DAYCOUNT = 0, DAYSUM = 0; // with the register
    bool V2 = false;                  // "v2 Список отправок"
};

} // namespace tq
