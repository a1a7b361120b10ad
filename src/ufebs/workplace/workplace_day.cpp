#include "ufebs/workplace/workplace_day.h"

#include "common/xml.h"
#include "platform/clock.h"
#include "platform/ini.h"
#include "platform/status_window.h"
#include "ufebs/core/held_messages.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/rnp_status.h"
#include "ufebs/workplace/day_index.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/workplace_actions.h"
#include "ufebs/workplace/workplace_lists.h"
#include "ufebs/workplace/workplace_text.h"

#include <mutex>

namespace tq {

void WorkplaceDay::mSetEDNoRanges(cUFEBC& u, int32_t date) {
    if (date >= dateFromYmd(2015, 9, 28)) {
        u.LMINEDNO_TU = 1;
        u.LMAXEDNO_TU = 599999999;
        u.LMINEDNO_COS = 800000000;
        u.LMAXEDNO_COS = 999999999;
    } else {
        u.LMINEDNO_TU = u.LMINEDNO_COS = 1;
        u.LMAXEDNO_TU = u.LMAXEDNO_COS = 899999;
    }
}

int WorkplaceDay::mLoadDay(int32_t date) {
    cED_Tree& t = edTree(u_);
    if (!t.FINIT) {
        t.FINIT = 1;
        return 0;
    }
    const int r = DayBase(u_, status_, interactive_).mLoadDay(date);
    if (r != 0)
        return r;
    // The PNU check of the day's payments, where the workplace's lists are in this build.
    if (!u_.SZPNUPATH.empty() && workplaceActions().mLoadPNUList) {
        if (status_) {
            status_->setText(1, "Проверка по PNU (193-Т)");
            status_->setText(2, "Загрузка " + u_.SZPNUPATH.str() + "PNU*.xls ");
        }
        workplaceActions().mLoadPNUList(u_);
        std::size_t n = 0;
        {
            std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
            n = workplaceLists(u_).PQPNU.records();
        }
        u_.mTrace("Проверка по PNU (193-Т) Записей " + std::to_string(n), 0);
        if (n > 0 && status_)
            status_->setText(2, "Записей " + std::to_string(n));
    }
    return 0;
}

int WorkplaceDay::mLoadAndBuild(int32_t date, const Switches& sw) {
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    u_.FSKIP_SPR = sw.skipSpr;
    u_.mInit();
    if (u_.PCXML) {
        u_.PCXML->FLOG = sw.log;
        u_.PCXML->FNOERROR = sw.noError;
    }
    u_.LDATE = date;
    mSetEDNoRanges(u_, date);
    u_.mCalcTimeShift();
    cED_Tree& tree = edTree(u_);
    const int r = mLoadDay(date);
    // A cancelled load left the day empty: its tree is built as that of an empty day.
    const bool cancelled = r == DayBase::kLoadCancelled;
    if (r == 0 || cancelled) {
        tree.PQU.free();
        for (edsum& s : u_.SUM)
            s = edsum{};
        // The progress window says the tree is being built, its second line empty.
        if (status_) {
            status_->setText(1, "Обработка данных");
            status_->setText(2, "");
        }
        tree.mBuildTree();
    }
    u_.SUM[3].v = u_.SUM[0].v + u_.SUM[1].v - u_.SUM[2].v;
    // A cancelled load leaves the day's index as the last whole load wrote it.
    if (!tree.FSKIPWRITINGINDEX && !cancelled)
        DayIndex(u_).mSaveDayIndex();
    return r;
}

int WorkplaceDay::mRefreshDayLists(cUFEBC& u) {
    cED_Tree& tree = edTree(u);
    tree.mFillList113_114();
    // The lists of later types fill themselves through their day-row slots.
    for (const auto& t : edRegistry().types())
        if (t->dayRows)
            edRegistry().dayRows(u, t->name);
    return 0;
}

int WorkplaceDay::mAfterLoad() {
    // Notices of the lists' linking are shown after the lock below is released.
    HeldMessages held;
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    cED_Tree& tree = edTree(u_);
    tree.mFillListGISGMP();
    tree.mBuildStatementTree();
    std::vector<gPacket> sent;
    RnpStatus::mRNP_Status(u_, sent);
    tree.LQRNP.free();
    for (const gPacket& p : sent) {
        tqPEPDRow r;
        r.ED_TYPE = p.ED_TYPE.view();
        r.EDNO = p.EDNO;
        r.EDDATE = p.EDDATE;
        r.EDAUTHOR = p.EDAUTHOR.view();
        r.EDCREATIONTIME = p.EDCREATIONTIME;
        r.EDRECEIVER = p.EDRECEIVER.view();
        r.EDQUANTITY = p.EDQUANTITY;
        r.SUM = p.SUM;
        r.INIT_EDNO = p.GINITIALPACKETED.EDNO;
        r.INIT_EDDATE = p.GINITIALPACKETED.EDDATE;
        r.INIT_EDAUTHOR = p.GINITIALPACKETED.EDAUTHOR.view();
        r.SESSIONID = p.SESSIONID.view();
        r.SYSTEMCODE = p.SYSTEMCODE.view();
        r.SZSYSTEMCODE = p.SZSYSTEMCODE.view();
        r.CTRLCODE = p.CTRLCODE.view();
        r.CTRLTIME = p.CTRLTIME;
        r.ANNOTATION = p.ANNOTATION.view();
        r.INOUT = 2;
        r.ID_FILE = p.GFILEPOS.ID;
        tree.LQRNP.add(r);
    }
    mRefreshDayLists(u_);
    // A correspondent account never set is the one the bank directory gives for the bank's BIC.
    if (u_.SZCORRACC.empty()) {
        std::string acc;
        if (u_.mGetCorrAccByBIC(u_.SZBIC.view(), acc) == 1)
            u_.SZCORRACC = acc;
    }
    return 0;
}

int WorkplaceDay::mLoadButton(int32_t date, const Switches& sw) {
    if (u_.FSVK_TEST && !u_.INIFILE.empty())
        (void)ini::putString(u_.INIFILE.view(), "UFEBC", "TestDate", wp::dmy(date));
    // The operator may cancel the load of the files in the status window; what follows the
    // load (the lists of an empty day, then) is quick and runs whole.
    if (status_)
        status_->setCancellable(true);
    const int r = mLoadAndBuild(date, sw);
    if (status_)
        status_->setCancellable(false);
    mAfterLoad();
    return r;
}

} // namespace tq
