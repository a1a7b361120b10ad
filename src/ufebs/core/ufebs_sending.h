// What the payment-messages library offers the workplace's exchange and day tabs: the urgent
// (BESP) sending window, the register choice and sending windows and the packets built from the
// day. Registered at start-up; an entry not registered answers UFEBS_NOT_AVAILABLE.
#pragma once

#include "ufebs/core/ed_registry.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;
struct gPacket;
struct tqED2;

struct UfebsSendingWindows {
    // cED1__.mSendBESP: the urgent payments of a business day.
    int (*mSendBESP)(cUFEBC& u, int32_t date) = nullptr;
    // cEDPacket.mSelectRNP: the register list "v2 Выбор реестра на отправку" of a day.
    int (*mSelectRNP)(cUFEBC& u, int32_t date) = nullptr;
    // cEDPacket.mSendRNP: the sending window of one register file.
    int (*mSendRNP)(cUFEBC& u, std::string_view file, int32_t alreadySent) = nullptr;
    // cEDPacket.mCreatePacketESID_ED240: the ED240 requests as one PacketESID.
    int (*mCreatePacketESID_ED240)(cUFEBC& u, int mode, int kinds, int32_t date) = nullptr;
    // cEDPacket.mCreatePacketEID_ED244: ED244 answers with code "09" for the urgent payments.
    int (*mCreatePacketEID_ED244)(cUFEBC& u) = nullptr;
    // cEDPacket's PacketEID from a header and its items: the sending view (unless skipped),
    // then the hand-over; numbers of a packet that did not leave are given back.
    int (*mSendPacketEID)(cUFEBC& u, gPacket& head, std::vector<tqED2>& list,
                          bool skipView) = nullptr;
};
void registerUfebsSendingWindows(const UfebsSendingWindows& t);
const UfebsSendingWindows& ufebsSendingWindows();

// The calls the windows make: the registered entry's answer, or UFEBS_NOT_AVAILABLE.
int ufebsSendBESP(cUFEBC& u, int32_t date);
int ufebsSelectRNP(cUFEBC& u, int32_t date);
int ufebsSendRNP(cUFEBC& u, std::string_view file, int32_t alreadySent);
int ufebsCreatePacketESID_ED240(cUFEBC& u, int mode, int kinds, int32_t date);
int ufebsCreatePacketEID_ED244(cUFEBC& u);
int ufebsSendPacketEID(cUFEBC& u, gPacket& head, std::vector<tqED2>& list, bool skipView);

} // namespace tq
