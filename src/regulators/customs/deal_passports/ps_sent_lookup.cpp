/*
 * Finds the sent report that a tax-service receipt belongs to. The journal gives the reports of
 * one OKUD and RNKO, one of them is picked, and its ID and times go back to the caller; both
 * outcomes are logged.
 */
#include "regulators/customs/deal_passports/ps_sent_lookup.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "platform/clock.h"

namespace tq::modules::customs {

// The range from 0 to 31.12.9999 is meant to leave the choice to OKUD and RNKO alone.
int mFill_qSent_onOKUD_RNKO(cEXD& exd, std::string_view okud, std::string_view rnko,
                            Queue<ZN_EXDSent>& q) {
    return exd.journal().mFill_qSent_onOKUD_RNKO_inDateRange(okud, 0, q, dateFromYmd(9999, 12, 31),
                                                             0, rnko);
}

int32_t mGetSentID_FNS_PS(cEXD& exd, std::string_view okud, std::string& dtm, std::string& dtmo,
                          std::string& tied1, std::string_view rnko) {
    Queue<ZN_EXDSent> q;
    mFill_qSent_onOKUD_RNKO(exd, okud, rnko, q);
    // Taken before dtm is overwritten below, because the closing log line still needs the
    // receipt's own day.
    const std::string day = dtm.substr(0, 8);
    const ZN_EXDSent* taken = nullptr;
    if (q.records() == 1) {
        // A single report is taken without comparing its day or asking for a DTMR, so dtm may come
        // back empty.
        taken = &q[1];
    } else {
        for (const ZN_EXDSent& s : q) {
            if (s.DTMF.view().substr(0, 8) != day)
                continue;
            // The first answered report of the day wins; unanswered ones are logged and passed
            // over.
            if (!s.DTMR.empty()) {
                taken = &s;
                break;
            }
            exd.mLog("Запись найдена (ID = " + std::to_string(s.ID) +
                         "), но по ней не пришла еще отбойка от ФТС ",
                     1);
        }
    }
    const std::string count = std::to_string(q.records());
    if (!taken) {
        exd.mLog("-ПС ФНС: Не найдено OKUD = '" + std::string(okud) + "', szRNKO = '" +
                     std::string(rnko) + "',  DTMF[1:8] = \"" + day + "\" (" + dtm + ") Записей (" +
                     count + ") mFill_qSent_onOKUD_RNKO",
                 1);
        return 0;
    }
    // The outputs are written just on success; on 0 they keep the caller's values. The pointer
    // leads into q, which must stay unchanged until here.
    dtmo = taken->DTMO.str();
    dtm = taken->DTMR.str();
    tied1 = taken->szTIED1.str();
    exd.mLog("+ПС ФНС: ID_Sent найден (" + std::to_string(taken->ID) + ") OKUD = '" +
                 std::string(okud) + "', RNKO = '" + std::string(rnko) + "', DTMF[1:8] = \"" + day +
                 "\": DTMO = '" + dtmo + "', DTMR = '" + dtm + "'  Записей (" + count +
                 ") mFill_qSent_onOKUD_RNKO",
             1);
    return taken->ID;
}

} // namespace tq::modules::customs
