// PacketRegisterPrint: the printed register of a payment packet ("Пакет ЕПД"): the bank, the
// packet's header and, when the packet was answered, the result of sending it, then one row per
// payment with its processing mark. A packet the bank sent is "РНП: реестр направленных
// платежей" and counts its rejected payments; a received one is "РПП: реестр принятых
// платежей".
#pragma once

#include "platform/report.h"
#include "ufebs/core/ufebs_day.h"

#include <vector>

namespace tq {

class cUFEBC;

class PacketRegisterPrint {
public:
    // cUFEBC.mPrintRegister: nothing unless the UFEBS object is initialised; else the print
    // setup (preview on, one copy), then the preview or the printer. 0.
    static int mPrintRegister(cUFEBC& u, const gPacket& head, const std::vector<tqED1__>& items);
    // The pages of the report.
    static report::Report build(cUFEBC& u, const gPacket& head, const std::vector<tqED1__>& items);
};

} // namespace tq
