// "Распоряжение об отправке ФТС": the paper list of the deal-passport files chosen for sending to
// customs, by transport file, that the bank's officer and chief accountant sign.
#pragma once

#include "platform/report.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tq {
class cEXD;
struct tqFtsPs;
template <class T> class Queue;
} // namespace tq

namespace tq::modules::customs {

// A line of the order: a transport file with the number of its chosen files, or a chosen file.
struct PsOrderRow {
    int32_t level = 0; // 1 transport file, 2 file
    std::string file, operation, date, client;
    int32_t count = 0; // transport file: its chosen files
};

// Every transport file of the list and every file marked "*", in order, each transport file
// with the count of the chosen files below it.
std::vector<PsOrderRow> psSendOrderRows(const Queue<tqFtsPs>& list);
// The order's pages.
report::Report psSendOrderReport(const std::vector<PsOrderRow>& rows);
// cEXD_PS.mPrintSendOrder: the order of the list's chosen files through the print options into
// the print preview. 0.
int mPrintSendOrder(cEXD& exd, const Queue<tqFtsPs>& list);

} // namespace tq::modules::customs
