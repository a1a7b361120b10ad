// PacketCreation: the packets built from the loaded business day and handed to the transport as
// one message file each: a PacketESID of ED240 requests (one per ticked packet kind), a
// PacketEID of ED244 answers confirming the day's urgent incoming payments, and the PacketEID
// of the ED274 creation. Each is shown in its sending view first; on acceptance it is written
// into a private temporary file, read back whole, handed over as a new message file and its
// keys, with every item's, registered in the day registry.
//
// The packet and its items take their numbers from the day's reserving allocator (the packet
// the highest free number, each item the next free one below), and numbers of a packet that
// did not leave are given back.
#pragma once

#include "ufebs/core/ufebs_day.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;

class PacketCreation {
public:
    // Kinds: the sum of 1 PacketEPD, 2 PacketESID, 4 PacketEID, 8 PacketCash. 0.
    static int mCreatePacketESID_ED240(cUFEBC& u, int mode, int kinds, int32_t inquiry);
    // The view's result; 0 when nothing was built.
    static int mCreatePacketEID_ED244(cUFEBC& u);
    // The sending view (unless skipped), then the hand-over. The view's result (0 skipped).
    static int mSendPacketESID(cUFEBC& u, gPacket& head, std::vector<tqED2>& list, bool skipView);
    static int mSendPacketEID(cUFEBC& u, gPacket& head, std::vector<tqED2>& list, bool skipView);
    // Writes and hands the packet over; 1 handed over and registered.
    static int handOver(cUFEBC& u, gPacket& head, std::vector<tqED2>& list);
};

} // namespace tq
