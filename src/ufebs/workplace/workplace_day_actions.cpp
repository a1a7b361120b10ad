/*
 * Fills workplace entries with small adapters between an operator action and the code that does
 * the work, and swaps the contour-dependent settings of the UFEBS object. The two print entries
 * copy rows out of the day tree under the owner lock, let it go, and then pass the copy on with a
 * race, date and time stamp. The day base and RNP list entries answer UFEBS_NOT_AVAILABLE when no
 * window is bound.
 */
#include "ufebs/workplace/workplace_day_actions.h"

#include "platform/clock.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/rnp_reports.h"
#include "ufebs/incoming/rnp_windows.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/nop_files.h"
#include "ufebs/workplace/workplace_actions.h"
#include "ufebs/workplace/workplace_lists.h"
#include "ufebs/workplace/workplace_tools.h"
#include "ufebs/workplace/workplace_windows.h"

#include <mutex>

namespace tq {

std::vector<tqTreeRow> printRowsOf(const Queue<tqURow>& rows) {
    std::vector<tqTreeRow> out;
    out.reserve(rows.records());
    for (const tqURow& r : rows)
        out.push_back(treeRowOf(r));
    return out;
}

int switchContourKinds(cUFEBC& u) {
    // The SPFS counterparties are the contour's own ("ListCA_tk.txt" on the test contour).
    if (const WorkplaceActions::Fn& ca = workplaceActions().mLoadListCA)
        (void)ca(u);
    // Taken after the loader above has returned, so that call does not run under this guard.
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    auto& kept = workplaceLists(u).PROMCONTOUR;
    if (u.FSVK_TEST) {
        // Only the first switch to the test contour saves; a repeated call would otherwise store
        // the "3" and 0 set below as production values.
        if (!kept.KEPT) {
            kept.KEPT = true;
            kept.SZTRS_APP = u.SZTRS_APP.str();
            kept.SZCBR_APP = u.SZCBR_APP.str();
            kept.ID_CERT = u.ID_CERT;
        }
        u.SZTRS_APP = "3";
        u.ID_CERT = 0;
    } else if (kept.KEPT) {
        // Cleared so that the next switch to the test contour saves afresh.
        kept.KEPT = false;
        u.SZTRS_APP = kept.SZTRS_APP;
        u.SZCBR_APP = kept.SZCBR_APP;
        u.ID_CERT = kept.ID_CERT;
    }
    return 0;
}

namespace {

RnpReports::Day printDay(cUFEBC& u) {
    RnpReports::Day d;
    d.SZRACE = u.SZRACE.str();
    d.PRINTDATE = today();
    d.PRINTTIME = clockNow();
    return d;
}

} // namespace

void registerWorkplaceDayActions() {
    WorkplaceActions& a = workplaceActions();
    a.mViewDayBase = [](cUFEBC& u, int errors) {
        WorkplaceWindows* w = WorkplaceWindows::bound();
        if (!w)
            return UFEBS_NOT_AVAILABLE;
        u.mInit();
        return w->dayBaseWindow(u, errors ? 1 : 0);
    };
    a.mPrint_MCI = [](cUFEBC& u) {
        std::vector<tqTreeRow> rows;
        {
            // The lock covers just the copy; the report then works on its own rows.
            std::lock_guard<std::recursive_mutex> g(u.ownerLock());
            rows = printRowsOf(edTree(u).PQU);
        }
        return RnpReports::printExpected(u, rows, printDay(u));
    };
    a.mPrintStatement = [](cUFEBC& u) {
        std::vector<tqTreeRow> rows;
        {
            std::lock_guard<std::recursive_mutex> g(u.ownerLock());
            rows = printRowsOf(edTree(u).PQSV.rows(u));
        }
        return RnpReports::printStatement(u, rows, printDay(u));
    };
    a.mNOP2ABS = [](cUFEBC& u, int pos) {
        // A negative position would wrap to a huge size_t, so -1 is passed as 0.
        return NopFiles::mNOP2ABS(u, pos > 0 ? static_cast<std::size_t>(pos) : 0);
    };
    a.mViewRNPList = [](cUFEBC& u) {
        if (!RnpWindows::bound())
            return UFEBS_NOT_AVAILABLE;
        mViewRNPList(u);
        return 0;
    };
    a.mSwitchContour = &switchContourKinds;
    a.mOpenDocFile = &WorkplaceTools::mOpenDocFile;
}

} // namespace tq
