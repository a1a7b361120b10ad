/*
 * Compares a register about to be sent with the day's sent items. The constructor takes a snapshot
 * of the list and its totals, and both prompts test that snapshot, so an item sent later shows
 * only in a new object.
 */
#include "ufebs/incoming/rnp_sent_list.h"

#include "platform/ui_port.h"
#include "ufebs/incoming/rnp_status.h"

namespace tq {

RnpSentList::RnpSentList(cUFEBC& owner, const gPacket& reg) : u(owner), REG(reg) {
    RnpStatus::mRNP_Status(u, LQRNP);
    RnpStatus::totals(LQRNP, TCOUNT, TSUM);
    DAYCOUNT = TCOUNT + REG.EDQUANTITY;
    DAYSUM = TSUM + REG.SUM.v;
}

bool RnpSentList::sameCountAndSum() const {
    // Count and sum must agree within one item; a sent urgent payment takes part as an item of
    // quantity 1.
    for (const gPacket& p : LQRNP)
        if (p.EDQUANTITY == REG.EDQUANTITY && p.SUM.v == REG.SUM.v)
            return true;
    return false;
}

void RnpSentList::warnAtOpen() const {
    if (sameCountAndSum())
        message("Внимание!",
                "В отправленных РНП уже есть реестр с таким количеством платежей и на такую же "
                "сумму||Проведите дополнительный контроль!",
                Icon::Warning);
}

bool RnpSentList::next() const {
    if (!sameCountAndSum())
        return true;
    return askYesNo("Внимание!",
                    "В отправленных РНП уже есть реестр с таким количеством платежей и на такую "
                    "же сумму||Доп. контроль пройден?||Отправлять?",
                    BtnNo);
}

} // namespace tq
