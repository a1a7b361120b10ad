#include "ufebs/incoming/ed_of_day_pick.h"

#include "common/tcio.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_workplace.h"
#include "ufebs/incoming/pick_windows.h"

namespace tq {

EdOfDayPick::EdOfDayPick(cUFEBC& u, gEDRef& ref, int ownOnly, std::string_view typeText)
    : u_(u), ref_(ref), ownOnly_(ownOnly), type_(typeText) {
    DAY = ref.EDDATE ? ref.EDDATE : u.LDATE;
    dateChanged();
}

int EdOfDayPick::mSelectEDOfDay(cUFEBC& u, gEDRef& ref, int ownOnly, std::string_view typeText) {
    u.mInit();
    PickWindows* w = PickWindows::bound();
    if (!w)
        return 0;
    EdOfDayPick p(u, ref, ownOnly, typeText);
    p.fill();
    w->selectEDOfDay(p);
    return p.result;
}

void EdOfDayPick::dateChanged() {
    weekday = tcIO().mDate2Words(DAY, 0);
}

void EdOfDayPick::fill() {
    rows.clear();
    selected = 0;
    auto keep = [&](const tqEDDay& r) {
        return (!ownOnly_ || r.EDAUTHOR.view() == u_.SZCODE.view()) &&
               r.SZTYPE.view().find(type_) != std::string_view::npos;
    };
    if (DAY == u_.LDATE) {
        std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
        if (!u_.PQED)
            return;
        for (const tqEDDay* r : u_.PQED->ordered()) {
            if (!keep(*r))
                continue;
            rows.push_back(*r);
            if (r->EDNO == ref_.EDNO && r->EDDATE == ref_.EDDATE &&
                r->EDAUTHOR.view() == ref_.EDAUTHOR.view())
                selected = rows.size();
        }
        return;
    }
    std::vector<tqEDDay> index;
    if (UfebsWorkplace* w = UfebsWorkplace::bound())
        w->loadDayIndex(u_, DAY, index);
    for (const tqEDDay& r : index) {
        if (!keep(r))
            continue;
        tqEDDay row;
        row.EDNO = r.EDNO;
        row.EDDATE = r.EDDATE;
        row.EDAUTHOR = r.EDAUTHOR.view();
        row.SZTYPE = r.SZTYPE.view();
        row.GFILEPOS.SZFN = r.GFILEPOS.SZFN.view();
        rows.push_back(row);
    }
}

int EdOfDayPick::pick(std::size_t row) {
    if (row < 1 || row > rows.size())
        return 0;
    const tqEDDay& r = rows[row - 1];
    ref_.EDNO = r.EDNO;
    ref_.EDDATE = r.EDDATE;
    ref_.EDAUTHOR = r.EDAUTHOR.view();
    result = 1;
    return 1;
}

void EdOfDayPick::show(std::size_t row) {
    if (row < 1 || row > rows.size())
        return;
    const tqEDDay& r = rows[row - 1];
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    u_.mViewEPD_ByRef(r.EDAUTHOR.view(), r.EDDATE, r.EDNO);
}

} // namespace tq
