// PacketEidPrint: the printed form of a PacketEID packet ("Пакет PacketEID"): the header, one
// line per item of the packet, the count and total, and when the packet's file was found its
// arrival date and time.
#pragma once

#include "platform/report.h"
#include "ufebs/core/ufebs_day.h"

#include <vector>

namespace tq {

class cUFEBC;

class PacketEidPrint {
public:
    // cUFEBC.mPrintPacketEID: the UFEBS print setup, then the preview or the printer. 0.
    static int mPrintPacketEID(cUFEBC& u, const gPacket& head, const std::vector<tqED1__>& items);
    // The pages of the report.
    static report::Report build(cUFEBC& u, const gPacket& head, const std::vector<tqED1__>& items);
};

} // namespace tq
