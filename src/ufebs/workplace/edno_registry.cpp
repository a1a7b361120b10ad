/*
 * Hands out message numbers from the top of a range downwards and keeps the numbers already
 * promised apart from those registered. The number getters all go through take, which searches the
 * day's index and the reserved set together under the owner's lock. A reservation then ends in one
 * of two ways, by release or by registration. The remaining code looks up a participant record by
 * BIC and passes a block of day data to an external hook.
 */
#include "ufebs/workplace/edno_registry.h"

#include "platform/ui_port.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_hooks.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/workplace/workplace_lists.h"

namespace tq {

namespace {

// The reservations belong to the bank's code and the loaded day; another day starts afresh.
std::set<int32_t>& reservations(cUFEBC& u, WorkplaceLists& w) {
    // Both callers-to-be of the set go through this check, so the hints are dropped together with
    // the reservations they were derived from.
    if (w.RESERVEDKEY != u.SZCODE.view() || w.RESERVEDDATE != u.LDATE) {
        w.RESERVED.clear();
        w.FREEHINT.clear();
        w.RESERVEDKEY = u.SZCODE.str();
        w.RESERVEDDATE = u.LDATE;
    }
    return w.RESERVED;
}

} // namespace

int32_t EdNoRegistry::take(cUFEBC& u, int32_t from, int32_t lo, int32_t top) {
    std::lock_guard lock(u.ownerLock());
    WorkplaceLists& w = u.PWORKPLACE ? *u.PWORKPLACE : workplaceLists(u);
    std::set<int32_t>& taken = reservations(u, w);
    static const EdDayIndex kEmpty;
    const EdDayIndex& index = u.PQED ? *u.PQED : kEmpty;
    // Numbers only ever get taken between two calls (a release moves the hint back up), so
    // a search from the top may start where the last one ended.
    auto hint = w.FREEHINT.find(top);
    // A start at or above the hint gives the same answer as a start at the top, because the
    // numbers between them are known to be taken.
    const bool fromTop = from >= top || (hint != w.FREEHINT.end() && from >= hint->second);
    const int32_t start = hint != w.FREEHINT.end() && fromTop ? hint->second : from;
    const int32_t n = index.takeHighestFree(u.SZCODE.view(), u.LDATE, start, lo, taken);
    // With top 100, a first result of 100 leaves the hint at 99, and the next search starts there.
    // A search from 50 leaves the hint alone, since it says nothing about 51 to 99. A used-up
    // range stores 0.
    if (fromTop)
        w.FREEHINT[top] = n ? n - 1 : 0;
    return n;
}

int32_t EdNoRegistry::mGetFreeEDNo_TU(cUFEBC& u) {
    return take(u, u.LMAXEDNO_TU, u.LMINEDNO_TU, u.LMAXEDNO_TU);
}

int32_t EdNoRegistry::mGetFreeEDNo_COS(cUFEBC& u) {
    return take(u, u.LMAXEDNO_COS, u.LMINEDNO_COS, u.LMAXEDNO_COS);
}

int32_t EdNoRegistry::mGetFreeEDNoFrom_TU(cUFEBC& u, int32_t start) {
    // A start above the range is cut to its maximum, so it counts as a search from the top.
    return take(u, std::min(start, u.LMAXEDNO_TU), u.LMINEDNO_TU, u.LMAXEDNO_TU);
}

void EdNoRegistry::mReleaseEDNo(cUFEBC& u, int32_t no) {
    std::lock_guard lock(u.ownerLock());
    WorkplaceLists& w = workplaceLists(u);
    // Only a number that was really reserved moves a hint. With top 100 and hint 97, releasing 99
    // lifts the hint to 99; otherwise later searches would pass over it.
    if (reservations(u, w).erase(no))
        for (auto& [top, hint] : w.FREEHINT)
            if (no <= top && no > hint)
                hint = no;
}

int EdNoRegistry::mAddED2List(cUFEBC& u, std::string_view author, int32_t date, int32_t no) {
    std::lock_guard lock(u.ownerLock());
    // The key enters the registry before its reservation is dropped, under one lock. The hint
    // stays put because the number remains taken.
    const int r = DayServices::mAddED2List(u, author, date, no);
    if (author == u.SZCODE.view() && date == u.LDATE)
        reservations(u, workplaceLists(u)).erase(no);
    return r;
}

int EdNoRegistry::mFindCustomerInfo(cUFEBC& u, std::string_view bic, tqCustomerInfo& out) {
    std::lock_guard lock(u.ownerLock());
    out = tqCustomerInfo{};
    int count = 0;
    const tqCustomerInfo* best = nullptr;
    for (const tqCustomerInfo& r : workplaceLists(u).PQCUSTOMERINFO) {
        if (r.BIC.view() != bic)
            continue;
        ++count;
        // The most recently loaded file wins; among equals the first met.
        if (!best || r.ID_FILE > best->ID_FILE)
            best = &r;
    }
    if (best)
        out = *best;
    return count;
}

namespace {
EdNoRegistry::DayOfficesFn& dayOffices() {
    static EdNoRegistry::DayOfficesFn fn = nullptr;
    return fn;
}
} // namespace

void EdNoRegistry::setDayOffices(DayOfficesFn fn) {
    dayOffices() = fn;
}

int EdNoRegistry::mABS_UnloadED374(cUFEBC& u, int32_t first, int32_t second) {
    const std::shared_ptr<UfebsHooks> hooks = ufebsHooks();
    if (!hooks) {
        message("Внимание!", "Не задан класс для запуска", Icon::Warning);
        return -1;
    }
    if (!hooks->provides(UfebsHooks::Proc::Abs)) {
        message("Внимание!", "Не задана функция для запуска", Icon::Warning);
        return -2;
    }
    WorkplaceLists& w = workplaceLists(u);
    // The day's offices live while the hook runs.
    const std::shared_ptr<const void> offices = dayOffices() ? dayOffices()(u) : nullptr;
    // The hook receives this block by address, so the order and types of its members are part of
    // the call's contract.
    struct {
        int32_t first, date, second;
        const void* tuInfo;
        void* customers;
    } block{first, u.LDATE, second, offices.get(), &w.PQCUSTOMERINFO};
    return hooks->abs(4, &block);
}

} // namespace tq
