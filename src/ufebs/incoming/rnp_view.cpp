/*
 * Picks one register of the day and gathers the payments whose parent reference has the same
 * number, date and author. The constructor does all the loading under the owner's lock and copies
 * the rows, so sorting works on the object's own data.
 */
#include "ufebs/incoming/rnp_view.h"

#include "ufebs/core/ufebs.h"

#include <algorithm>
#include <mutex>
#include <tuple>

namespace tq {

RnpView::RnpView(cUFEBC& u, int32_t no, int32_t date, std::string_view author) {
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    for (const tqRNP& r : RnpStatus::mDayRegisters(u))
        if (r.PACKET.EDNO == no && r.PACKET.EDDATE == date && r.PACKET.EDAUTHOR.view() == author) {
            REG = r;
            found_ = true;
            break;
        }
    if (!found_ || !u.PQED1__)
        return;
    for (const tqED1__& e : *u.PQED1__) {
        const gEDRef& p = e.GPARENT_REF;
        if (p.EDNO != no || p.EDDATE != date || p.EDAUTHOR.view() != author)
            continue;
        tqRnpViewRow row;
        row.ED = e;
        row.SZACCKEY = accountKey(e.PAYERPERSONALACC.view());
        QED.push_back(std::move(row));
        ++COUNT;
        SUM += e.SUM.v;
    }
}

// For 40702810123456789012 the first 8 characters and the 11 from index 9 give
// 4070281023456789012. An account of 9 characters or fewer yields at most its first 8.
std::string RnpView::accountKey(std::string_view account) {
    std::string k(account.substr(0, 8));
    if (account.size() > 9)
        k += account.substr(9, 11);
    return k;
}

void RnpView::sort(Sort s) {
    // The sort is stable, so rows with equal keys keep the order of the previous sort.
    auto by = [&](auto key) {
        std::stable_sort(QED.begin(), QED.end(), [&](const tqRnpViewRow& a, const tqRnpViewRow& b) {
            return key(a) < key(b);
        });
    };
    switch (s) {
    case ByEDNo:
        by([](const tqRnpViewRow& r) { return r.ED.EDNO; });
        break;
    case ByDocNo:
        by([](const tqRnpViewRow& r) { return r.ED.ACCDOCNO; });
        break;
    case BySum:
        by([](const tqRnpViewRow& r) { return r.ED.SUM.v; });
        break;
    case ByAccount:
        by([](const tqRnpViewRow& r) { return std::make_tuple(r.SZACCKEY.str(), r.ED.SUM.v); });
        break;
    }
}

} // namespace tq
