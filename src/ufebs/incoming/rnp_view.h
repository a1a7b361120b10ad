// RnpView: the register view ("РНП - Реестр направленный платежей"): one register of the day
// with the payments that came in it, their count and sum beside the register's own, and the
// list's sort orders.
#pragma once

#include "platform/fixed_text.h"
#include "ufebs/core/ufebs_day.h"
#include "ufebs/incoming/rnp_status.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;

// A row of the list: the payment and its account key.
struct tqRnpViewRow {
    tqED1__ ED;
    cstring<32> SZACCKEY;
};

class RnpView {
public:
    enum Sort { ByEDNo = 1, ByDocNo, BySum, ByAccount };

    // Finds the register by (author, date, number) among the day's registers.
    RnpView(cUFEBC& u, int32_t no, int32_t date, std::string_view author);
    bool found() const { return found_; }
    void sort(Sort s);
    // The account without its 9th character (the control digit).
    static std::string accountKey(std::string_view account);

    tqRNP REG;
    std::vector<tqRnpViewRow> QED;
    int32_t COUNT = 0;
    int64_t SUM = 0; // kopecks

private:
    bool found_ = false;
};

} // namespace tq
