/*
 * Finds payments of one day by filters, sorts them and can hand one back as a reference. start()
 * sets the filters and controls from the flags and the caller's reference; search() asks source()
 * for the day's list, copies the matching rows and orders them. Row actions then work on those
 * copies by 1-based number, so a row number holds only until the next search. The list belongs
 * either to the loaded day or to another day's instance, which `day_` keeps alive while its rows
 * are shown. Lists are read under the lock of the instance that owns them.
 */
#include "ufebs/incoming/epd_pick.h"

#include "common/tcio.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_workplace.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/pick_windows.h"

#include <algorithm>
#include <tuple>

namespace tq {

// The day list and the reference are kept by address, not copied, so both must outlive this
// object; pick() writes straight into the caller's reference.
EpdPick::EpdPick(cUFEBC& u, Queue<tqED1__>* dayList, gEDRef& ref, int flags_)
    : flags(flags_), u_(u), dayList_(dayList), ref_(ref) {}

EpdPick::~EpdPick() = default;

int EpdPick::mPickEPD(cUFEBC& u, Queue<tqED1__>* dayList, gEDRef& ref, int flags) {
    u.mInit();
    PickWindows* w = PickWindows::bound();
    if (!w)
        return 0;
    EpdPick p(u, dayList, ref, flags);
    // start() must run before the window opens, since the window shows the state it prepares.
    // `result` stays 0 unless pick() succeeds.
    p.start();
    w->pickEPD(p);
    return p.result;
}

int EpdPick::mSearchEPD(cUFEBC& u, Queue<tqED1__>* dayList) {
    // With flags 0 pick() refuses each row, so this local reference is only a placeholder and is
    // never filled.
    gEDRef none;
    mPickEPD(u, dayList, none, 0);
    return 0;
}

bool EpdPick::own(const tqED1__& r) const {
    return r.EDAUTHOR.view() == u_.SZCODE.view();
}

void EpdPick::start() {
    EDDATE = startDate ? startDate : u_.LDATE;
    EDAUTHOR = u_.SZCODE.str();
    canPick = (flags & 3) != 0;
    if (flags & 3) {
        // EDNO is preset without turning on FEDNO: the list is not narrowed to that number, and
        // search() marks the row matching the whole reference instead.
        EDNO = ref_.EDNO;
        // A zero date or an empty author in the reference means "not given": the default stays and
        // its filter remains off.
        if (ref_.EDDATE != 0) {
            EDDATE = ref_.EDDATE;
            FEDDATE = 1;
            dateCheckEnabled = false;
        }
        if (!ref_.EDAUTHOR.empty()) {
            EDAUTHOR = ref_.EDAUTHOR.str();
            FEDAUTHOR = 1;
        }
        search();
    }
    dateEnabled = (flags & 2) != 0;
    const bool isOwn = EDAUTHOR == u_.SZCODE.view();
    if (flags & 4) {
        if (!isOwn) {
            FEDAUTHOR = 0;
            senderCheckEnabled = false;
            direction = "Только входящие";
        }
    } else if (flags & 8) {
        if (!isOwn) {
            FEDAUTHOR = 0;
            senderCheckEnabled = false;
            direction = "Только исходящие";
        }
    }
    // These two come last because they derive their texts from EDDATE and EDAUTHOR, which the
    // steps above may have replaced.
    dateChanged();
    senderChanged();
}

void EpdPick::dateChanged() {
    weekday = tcIO().mDate2Words(EDDATE, 0);
    refreshStatus();
}

void EpdPick::senderChanged() {
    senderName.clear();
    DayServices::mGetNameByUIS(u_, EDAUTHOR, senderName);
}

void EpdPick::refreshStatus() {
    if (EDDATE == u_.LDATE) {
        dayStatus = "день текущий";
        loadDayEnabled = false;
        return;
    }
    UfebsWorkplace* w = UfebsWorkplace::bound();
    // Check only: a flag other than 0 and -1 never loads.
    const bool loaded = w && w->loadDayInstance(u_, EDDATE, 1) == 0;
    dayStatus = loaded ? "загружен" : "НЕ загружен";
    loadDayEnabled = !loaded;
}

void EpdPick::loadDay() {
    if (EDDATE != u_.LDATE)
        if (UfebsWorkplace* w = UfebsWorkplace::bound())
            w->loadDayInstance(u_, EDDATE, 0);
    // The outcome of the load is not taken from the call; the status is asked for anew and shows
    // whether the day is there now.
    refreshStatus();
}

const Queue<tqED1__>* EpdPick::source(bool load) {
    // Drops the hold on the previously shown day first; `day_` stays empty for the loaded day,
    // which search() and show() read as "use u_".
    day_.reset();
    // For the loaded day a list given by the caller comes first; `ed11x` chooses between the two
    // lists of the day only when none was given.
    if (EDDATE == u_.LDATE)
        return dayList_ ? dayList_ : ed11x ? u_.PQED11_.get() : u_.PQED1__.get();
    UfebsWorkplace* w = UfebsWorkplace::bound();
    if (w && load)
        w->loadDayInstance(u_, EDDATE, 0);
    refreshStatus();
    if (!w || !u_.PQUFEBC)
        return nullptr;
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    // An instance must match in date and in test mode, have a non-zero status and really exist; a
    // day that differs only in ISTEST is passed over.
    for (const tqUfebcDay& d : *u_.PQUFEBC)
        if (d.LDATE == EDDATE && d.ISTEST == u_.FSVK_TEST && d.LSTATUS != 0 && d.PCUFEBC) {
            // The shared pointer keeps the instance alive after the lock is released, so the
            // returned raw pointer stays usable while `day_` is held.
            day_ = d.PCUFEBC;
            return ed11x ? day_->PQED11_.get() : day_->PQED1__.get();
        }
    return nullptr;
}

std::string EpdPick::sortKey() const {
    std::string k;
    // The order of these calls is the sort priority, whatever order the boxes were ticked in:
    // SORTDOCSUM and SORTEDNO together give "EDNo,DocSum". The tuple in search() must keep the
    // same order.
    auto add = [&](int32_t on, const char* name) {
        if (on)
            k += (k.empty() ? "" : ",") + std::string(name);
    };
    add(SORTEDNO, "EDNo");
    add(SORTEDDATE, "EDDate");
    add(SORTEDAUTHOR, "EDAuthor");
    add(SORTDOCNO, "DocNo");
    add(SORTDOCSUM, "DocSum");
    return k;
}

void EpdPick::search() {
    selected = 0;
    rows.clear();
    searchedDate = EDDATE;
    const Queue<tqED1__>* src = source(true);
    if (src) {
        cUFEBC& owner = day_ ? *day_ : u_;
        // The lock is that of the list's owner, which for another day is not `u_`. Rows are copied
        // under it, so sorting needs it no more for safety of the list.
        std::lock_guard<std::recursive_mutex> g(owner.ownerLock());
        for (const tqED1__& r : *src) {
            if ((flags & 4) && own(r))
                continue;
            if ((flags & 8) && !own(r))
                continue;
            if (FEDNO && r.EDNO != EDNO)
                continue;
            if (FEDDATE && r.EDDATE != EDDATE)
                continue;
            if (FEDAUTHOR && r.EDAUTHOR.view() != EDAUTHOR)
                continue;
            if (FDOCNO && r.ACCDOCNO != DOCNO)
                continue;
            if (FDOCSUM && r.SUM.v != DOCSUM.v)
                continue;
            rows.push_back(r);
        }
    }
    shownSortKey = sortKey();
    if (!shownSortKey.empty()) {
        auto key = [this](const tqED1__& r) {
            // An unticked field gives the same constant for every row and so decides nothing. Rows
            // with equal keys keep their list order through the stable sort: numbers 7, 3, 7
            // become 3, then the first 7, then the second.
            return std::make_tuple(SORTEDNO ? r.EDNO : 0, SORTEDDATE ? r.EDDATE : 0,
                                   SORTEDAUTHOR ? r.EDAUTHOR.str() : std::string(),
                                   SORTDOCNO ? r.ACCDOCNO : 0, SORTDOCSUM ? r.SUM.v : 0);
        };
        std::stable_sort(rows.begin(), rows.end(),
                         [&](const tqED1__& a, const tqED1__& b) { return key(a) < key(b); });
    }
    if (flags != 0)
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].EDNO == ref_.EDNO && rows[i].EDDATE == ref_.EDDATE &&
                rows[i].EDAUTHOR.view() == ref_.EDAUTHOR.view()) {
                selected = i + 1;
                break;
            }
}

void EpdPick::filterBySender(std::size_t row) {
    if (row < 1 || row > rows.size())
        return;
    // The author is copied out before search() clears `rows`.
    EDAUTHOR = rows[row - 1].EDAUTHOR.str();
    FEDAUTHOR = 1;
    senderChanged();
    search();
}

int EpdPick::pick(std::size_t row) {
    // Row 0 means no selection, and flags 0 means a window for searching only; both leave the
    // reference untouched.
    if (flags == 0 || row < 1 || row > rows.size())
        return 0;
    const tqED1__& r = rows[row - 1];
    ref_.EDNO = r.EDNO;
    ref_.EDDATE = r.EDDATE;
    ref_.EDAUTHOR = r.EDAUTHOR.view();
    result = 1;
    return 1;
}

void EpdPick::show(std::size_t row) {
    if (row < 1 || row > rows.size())
        return;
    const tqED1__& r = rows[row - 1];
    // The payment is opened by its key in the instance the rows came from; asking `u_` would look
    // in the wrong day when another day is shown.
    cUFEBC& owner = day_ ? *day_ : u_;
    std::lock_guard<std::recursive_mutex> g(owner.ownerLock());
    if (ed11x)
        owner.mViewED11x_ByRef(r.EDAUTHOR.view(), r.EDDATE, r.EDNO);
    else
        owner.mViewEPD_ByRef(r.EDAUTHOR.view(), r.EDDATE, r.EDNO);
}

} // namespace tq
