// RnpStatus: the day's payment registers and what the processing centre answered to the bank's
// own sending: the day's register list (one row per PacketEPD of the day), the list of sent
// items (the bank's registers and its urgent payments that passed control, each with its note)
// and the lookups of the answering ED205 and ED206 by the message they answer.
#pragma once

#include "ufebs/core/ufebs_day.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;

// A row of the day's registers (PQRNP): the packet header, and INOUT 2 when the bank wrote
// the register, 1 when it came from someone else.
struct tqRNP {
    gPacket PACKET;
    int32_t INOUT = 0;
};

class RnpStatus {
public:
    // The day's registers in the order EDAUTHOR, EDDATE, EDNO.
    static std::vector<tqRNP> mDayRegisters(cUFEBC& u);
    // Empties the list and fills it with the bank's registers and its urgent payments that
    // passed control, ordered by the time of their files. 0.
    static int mRNP_Status(cUFEBC& u, std::vector<gPacket>& list);
    // The ED205 that answers the message: 1 and its status code, control time and run; 0.
    static int mFindED205_ByRef(cUFEBC& u, std::string_view author, int32_t date, int32_t no,
                                std::string& code, int32_t& ctrlTime, std::string& session);
    // The ED206 on the message: 1 and its run, time and date; 0.
    static int mFindED206_ByRef(cUFEBC& u, std::string_view author, int32_t date, int32_t no,
                                std::string& session, int32_t& time, int32_t& tdate);
    // Totals of a list: the sum of EDQUANTITY and of SUM (kopecks).
    static void totals(const std::vector<gPacket>& list, int64_t& count, int64_t& kopecks);
};

} // namespace tq
