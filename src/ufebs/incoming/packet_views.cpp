/*
 * Works out a packet's default file name, opens its window and finds the day's packets by
 * reference. The lookup passes copies of the matching packet and of the day's lists to the view
 * step, which fills in a missing file name and hands over to the bound windows. The name is
 * written into the caller's header, which is where a mode 3 caller finds its result.
 */
#include "ufebs/incoming/packet_views.h"

#include "platform/clock.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/incoming_windows.h"

#include <cstdio>

namespace tq {

std::string PacketViews::defaultFileName(cUFEBC& u, const gPacket& head,
                                         const std::vector<tqED2>& others) {
    const std::string_view k = head.ED_TYPE.view();
    std::string prefix = k == "PacketCash"  ? "Cash_"
                         : k == "PacketEID" ? "PEID_"
                         : k == "PacketEPD" ? "PEPD_"
                                            : "PESID_";
    if (k == "PacketESID")
        for (const tqED2& r : others)
            if (r.ED_TYPE == 231)
                prefix = "PESID_NSI_";
    char tail[32];
    // EDNo 42 dated the 5th gives 05_000000042.xml.
    std::snprintf(tail, sizeof tail, "%02d_%09d.xml", ymdFromDate(head.EDDATE).day, head.EDNO);
    return u.SZCURRPATH.str() + prefix + tail;
}

int PacketViews::view(cUFEBC& u, gPacket& head, std::vector<tqED1__>& payments,
                      std::vector<tqED2>& others, int mode) {
    const bool epd = head.ED_TYPE.view() == "PacketEPD";
    // A name already present is kept. An empty one is filled for each kind in modes 1 and 3, for
    // none in mode 2, and in other modes for kinds other than PacketEPD.
    if (head.GFILEPOS.SZFN.empty() && (mode == 1 || mode == 3 || (mode != 2 && !epd)))
        head.GFILEPOS.SZFN = defaultFileName(u, head, others);
    // Leaves before the window lookup, so naming works with no window bound.
    if (mode == 3)
        return 1;
    IncomingWindows* w = IncomingWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    return w->viewPacket(u, head, payments, others, mode);
}

int PacketViews::viewByRef(cUFEBC& u, std::string_view kind, std::string_view author, int32_t date,
                           int32_t no) {
    u.mInit();
    for (const gPacket& p : *u.PQPEPD) {
        if (p.EDNO != no || p.EDDATE != date || p.EDAUTHOR.view() != author)
            continue;
        if (p.ED_TYPE.view() != kind) {
            message("Пакет не показан",
                    "Документ с этими реквизитами не пакет " + std::string(kind) +
                        ".||Подробности: View" + std::string(kind) + "_ByRef|Пакет не " +
                        std::string(kind),
                    Icon::Warning);
            continue;
        }
        // A copy, because the view step may write a file name into the header, and that must not
        // reach the day's list.
        gPacket h = p;
        std::vector<tqED1__> pays;
        std::vector<tqED2> others;
        if (kind == "PacketEPD")
            pays = u.PQED1__->items();
        else if (kind == "PacketEID")
            pays = u.PQED11_->items();
        if (kind != "PacketEPD")
            others = u.PQED2->items();
        view(u, h, pays, others, 0);
    }
    return 0;
}

} // namespace tq
