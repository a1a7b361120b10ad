#include "ufebs/incoming/pepd_pick.h"

#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/packet_views.h"
#include "ufebs/incoming/pick_windows.h"

namespace tq {

PepdPick::PepdPick(cUFEBC& u, gEDRef& ref, int ownOnly_) : ownOnly(ownOnly_), u_(u), ref_(ref) {}

int PepdPick::mSelectPEPD(cUFEBC& u, gEDRef& ref, int ownOnly) {
    u.mInit();
    PickWindows* w = PickWindows::bound();
    if (!w)
        return 0;
    PepdPick p(u, ref, ownOnly);
    p.fill();
    w->selectPEPD(p);
    return p.result;
}

void PepdPick::fill() {
    rows.clear();
    selected = 0;
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    if (!u_.PQPEPD)
        return;
    for (const gPacket& p : *u_.PQPEPD) {
        if (ownOnly && p.EDAUTHOR.view() != u_.SZCODE.view())
            continue;
        rows.push_back(p);
        if (p.EDNO == ref_.EDNO && p.EDDATE == ref_.EDDATE &&
            p.EDAUTHOR.view() == ref_.EDAUTHOR.view())
            selected = rows.size();
    }
}

int PepdPick::pick(std::size_t row) {
    if (row < 1 || row > rows.size())
        return 0;
    const gPacket& p = rows[row - 1];
    ref_.EDNO = p.EDNO;
    ref_.EDDATE = p.EDDATE;
    ref_.EDAUTHOR = p.EDAUTHOR.view();
    result = 1;
    return 1;
}

void PepdPick::show(std::size_t row) {
    if (row < 1 || row > rows.size())
        return;
    const gPacket& p = rows[row - 1];
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    PacketViews::viewByRef(u_, "PacketEPD", p.EDAUTHOR.view(), p.EDDATE, p.EDNO);
}

} // namespace tq
