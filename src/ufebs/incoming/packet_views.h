// PacketViews: opening the four packet windows (modes 0-3 as every message window; mode 3
// only works out the default file name) and finding a packet of the day by its reference.
#pragma once

#include "ufebs/core/ufebs_day.h"

#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;

class PacketViews {
public:
    // SZCURRPATH + "Cash_", "PEID_", "PEPD_" or "PESID_" ("PESID_NSI_" when it lists an
    // ED231) + the two day digits + "_" + EDNo as nine digits + ".xml".
    static std::string defaultFileName(cUFEBC& u, const gPacket& head,
                                       const std::vector<tqED2>& others);
    // The window of the packet's kind: 1 accepted, 0 not; UFEBS_NOT_AVAILABLE when no window
    // is bound (modes 0-2).
    static int view(cUFEBC& u, gPacket& head, std::vector<tqED1__>& payments,
                    std::vector<tqED2>& others, int mode);
    // Every day packet with the reference: the kind's window in mode 0 with the day's lists,
    // or "Пакет не " + the kind when it is another kind. 0.
    static int viewByRef(cUFEBC& u, std::string_view kind, std::string_view author, int32_t date,
                         int32_t no);
};

} // namespace tq
