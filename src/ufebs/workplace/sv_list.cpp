// "Поступления/Списания": full rows from the kept ones.
#include "ufebs/workplace/sv_list.h"

#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_day.h"
#include "ufebs/workplace/ed_tree.h"

#include <string>

namespace tq {

tqURow SvList::row(const cUFEBC& u, std::size_t pos) const {
    tqURow r;
    // Positions count from 1 and the vector from 0: with three entries, 3 reads rows_[2], while 0
    // and 4 give the default row.
    if (pos < 1 || pos > rows_.size())
        return r;
    const Entry& e = rows_[pos - 1];
    r.STAT = e.STAT;
    r.LSTYLE1 = r.LSTYLE2 = r.LSTYLE3 = r.LSTYLE4 = r.LSTYLE5 = r.LSTYLE6 = r.LSTYLE7 = r.LSTYLE8 =
        e.STAT;
    r.RSUM = e.RSUM;
    // A group row ends here without document fields: STAT 1 with COUNT 12 gives "Поступления" and
    // "Кол-во: 12", and a STAT other than 1 is labelled "Списания".
    if (e.group) {
        r.STR = e.STAT == 1 ? "Поступления" : "Списания";
        r.LEVEL = 1;
        r.ULEVEL = 1;
        r.SZNAMECLIENT = "Кол-во: " + std::to_string(e.COUNT);
        return r;
    }
    r.LEVEL = 2;
    r.ULEVEL = 2;
    r.DC = e.DC;
    r.LSESSIONID = e.LSESSIONID;
    r.STR = e.STR.view();
    r.EDNO = e.EDNO;
    r.EDDATE = e.EDDATE;
    r.EDAUTHOR = e.EDAUTHOR.view();
    r.LDATE = e.LDATE;
    r.SZTRIP = e.SZTRIP.view();
    if (e.EDPTR <= 0)
        return r;
    // Set before the lookup, so a row whose payment is not found still keeps its number, only
    // without the payment's texts.
    r.EDPTR = e.EDPTR;
    const tqED1__* p = u.PQED1__ ? u.PQED1__->get(static_cast<std::size_t>(e.EDPTR)) : nullptr;
    if (!p)
        return r;
    partyTextsInto(*p, r.DC == 2, r);
    r.OCH = std::to_string(p->PRIORITY).substr(0, 2);
    r.SZDEST = p->PURPOSE.view();
    r.NDOC = std::to_string(p->ACCDOCNO).substr(0, 4);
    r.EDTYPE = p->ED_TYPE;
    r.PEPD_EDNO = p->GPARENT_REF.EDNO;
    r.PEPD_EDDATE = p->GPARENT_REF.EDDATE;
    r.PEPD_EDAUTHOR = p->GPARENT_REF.EDAUTHOR.view();
    return r;
}

// Builds each row anew through row(), so the result shows the payment list as it stands at the
// time of the call.
Queue<tqURow> SvList::rows(const cUFEBC& u) const {
    Queue<tqURow> q;
    q.items().reserve(rows_.size());
    for (std::size_t i = 1; i <= rows_.size(); ++i)
        q.items().push_back(row(u, i));
    return q;
}

} // namespace tq
