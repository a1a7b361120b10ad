/*
 * Keeps a list of day objects in the master and answers searches and views from them, falling back
 * on the day's index when no object can be used. An entry joins the list before its load starts
 * and gets status 1 only after the load and the tree are done, so having an entry and being loaded
 * are two different things. The master's lock guards the list and is released by this code during
 * the question and the load.
 */
#include "ufebs/workplace/day_instances.h"

#include "platform/ui_port.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/workplace/day_index.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/workplace_text.h"

#include <mutex>

namespace tq {

std::shared_ptr<cUFEBC> DayInstances::loaded(int32_t date) {
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    if (!u_.PQUFEBC)
        return nullptr;
    for (const tqUfebcDay& d : *u_.PQUFEBC)
        if (d.LDATE == date && d.ISTEST == u_.FSVK_TEST && d.LSTATUS == 1 && d.PCUFEBC)
            return d.PCUFEBC;
    return nullptr;
}

// Result 0 speaks of the entry alone; callers ask loaded() for an object they can use.
int DayInstances::mLoadDayInstance(int32_t date, int mode) {
    u_.mInit();
    std::shared_ptr<cUFEBC> day;
    {
        std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
        if (!u_.PQUFEBC)
            return -1;
        // An entry of any status counts, so a day whose load failed once is not loaded again by a
        // later call.
        for (const tqUfebcDay& d : *u_.PQUFEBC)
            if (d.LDATE == date && d.ISTEST == u_.FSVK_TEST)
                return 0;
    }
    if (mode == 0) {
        if (message("Внимание!", "Загрузить день " + wp::dmy(date) + "?", Icon::Question,
                    BtnYes | BtnNo, BtnYes) != BtnYes)
            return -3;
    } else if (mode != -1) {
        return -4;
    }
    day = std::make_shared<cUFEBC>();
    std::size_t pos = 0;
    {
        std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
        tqUfebcDay e;
        e.LDATE = date;
        e.ISTEST = u_.FSVK_TEST;
        e.PCUFEBC = day;
        // From here on another call for the same date and circuit finds the entry and starts no
        // load, while loaded() passes over it until its status is 1.
        pos = u_.PQUFEBC->add(e);
        day->INIFILE = u_.INIFILE.view();
    }
    day->mInit();
    day->FSVK_TEST = u_.FSVK_TEST;
    day->mReadINI();
    // Copied after mReadINI, so the master's masks stand over whatever the settings may have put
    // there.
    day->SZMASKFILERNP = u_.SZMASKFILERNP.view();
    day->SZMASKFILERNP_TEST = u_.SZMASKFILERNP_TEST.view();
    day->LDATE = date;
    // The instance's load goes on over errors and writes no reader trace file.
    const int r = DayBase(*day).mLoadDay(date);
    if (r != 0)
        return r;
    edTree(*day).mBuildTree();
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    // The lock was released during the load, so the position is trusted only if it still holds
    // this very object.
    if (tqUfebcDay* e = u_.PQUFEBC->get(pos); e && e->PCUFEBC == day)
        e->LSTATUS = 1;
    return 0;
}

int DayInstances::findInDay(cUFEBC& day, std::string_view author, int32_t date, int32_t no,
                            tqED1__& out) {
    std::lock_guard<std::recursive_mutex> g(day.ownerLock());
    const tqEDDay* r = day.PQED->find(author, date, no);
    if (!r)
        return -1;
    // The type is checked before the payment lists are searched, which separates -2, a message of
    // a type not served here, from -3, a served type with no payment record.
    const EdType* t = edRegistry().find(r->SZTYPE.view());
    if (!t || !t->payment || !t->foundInAnyDay)
        return -2;
    for (auto* q : {day.PQED1__.get(), day.PQED11_.get()})
        for (const tqED1__& e : *q)
            if (e.EDNO == no && e.EDDATE == date && e.EDAUTHOR.view() == author) {
                out = e;
                return 0;
            }
    return -3;
}

int DayInstances::mFindED_ByRefInDay(std::string_view author, int32_t date, int32_t no, int mode,
                                     tqED1__& out) {
    if (date == u_.LDATE)
        return findInDay(u_, author, date, no, out);
    // With mode 1 and no entry the load gives -4 and the index answers. Only an unreadable index
    // (-9) leads on to loading the whole day, and then the operator is asked, whatever the mode
    // was.
    if (mLoadDayInstance(date, mode) != 0) {
        const int r = DayIndex(u_).mFindEDInDayIndex(author, date, no, out);
        if (r != -9)
            return r;
        if (mLoadDayInstance(date, 0) != 0)
            return -1;
    }
    return mFindED_InInstance(author, date, no, out);
}

int DayInstances::mFindED_InInstance(std::string_view author, int32_t date, int32_t no,
                                     tqED1__& out) {
    // Mode 1 never starts a load, so this either uses an entry that exists or goes to the index.
    if (mLoadDayInstance(date, 1) != 0)
        return DayIndex(u_).mFindEDInDayIndex(author, date, no, out);
    if (std::shared_ptr<cUFEBC> day = loaded(date))
        return findInDay(*day, author, date, no, out);
    return -1;
}

int DayInstances::mViewEDInDay(std::string_view author, int32_t date, int32_t no) {
    if (date == u_.LDATE)
        return u_.mViewEPD_ByRef(author, date, no);
    // Unlike mFindED_InInstance, an entry that is present but not loaded also goes to the index
    // here.
    if (mLoadDayInstance(date, 1) != 0 || !loaded(date)) {
        tqED1__ rec;
        const int r = DayIndex(u_).mFindEDInDayIndex(author, date, no, rec);
        if (r == -9) {
            if (mLoadDayInstance(date, 0) != 0)
                return 0;
        } else {
            // The index search returns 0 for a listed message even when its file did not yield the
            // record, so the buffer is tested before the view.
            if (r == 0 && rec.SZBUFFER)
                edRegistry().view(u_, rec.SZBUFFER, 0);
            return 0;
        }
    }
    if (std::shared_ptr<cUFEBC> day = loaded(date)) {
        std::lock_guard<std::recursive_mutex> g(day->ownerLock());
        day->mViewEPD_ByRef(author, date, no);
    }
    return 0;
}

} // namespace tq
