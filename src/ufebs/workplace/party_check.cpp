/*
 * Checks one party of a payment against several lists and appends a line of text for each kind of
 * hit. mCheckIT_Begin loads the lists before a run, and mCheckIT_Party then reads them under the
 * owner's lock. One call can add up to four lines: account, INN, PNU entry and bank restriction.
 * The result tells only whether this call added something.
 */
#include "ufebs/workplace/party_check.h"

#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/workplace/antidrop.h"
#include "ufebs/workplace/pnu_list.h"
#include "ufebs/workplace/workplace_lists.h"

namespace tq {

int mCheckIT_Begin(cUFEBC& u) {
    // A PNU list that already holds rows is kept as it is, because mLoadPNU reads only into an
    // empty one.
    PnuList::mLoadPNUList(u);
    AntiDrop::mAntiDropLoad(u);
    return 0;
}

int mCheckIT_Party(cUFEBC& u, const gParty& party, int role, std::string& text) {
    // The PNU hit's box is asked once the day's lock is let go: a check run from a worker
    // never waits for the operator while the window's thread may wait for the day.
    std::string pnuBox;
    const int result = [&] {
        std::lock_guard lock(u.ownerLock());
        const std::string roleWord = role == 1 ? "Плательщика" : "Получателя";
        const std::string bic(trim(party.GBANK.BIC.view()));
        const std::string acc(trim(party.PERSONALACC.view()));
        const std::string inn(trim(party.INN.view()));
        WorkplaceLists& w = workplaceLists(u);
        // The run's start (mCheckIT_Begin) brings the lists up to date; a party checked outside a
        // run loads them the first time.
        if (w.PQPNU.empty())
            PnuList::mLoadPNUList(u);
        if (!w.ANTIDROPLOADED)
            AntiDrop::mAntiDropLoad(u);
        // The text may already hold lines from earlier checks, so its length is remembered. If it
        // was 40 and is still 40 at the end, the result is 0; any growth gives -1.
        const std::size_t before = text.size();
        if (!bic.empty() && !acc.empty()) {
            // The lookup needs the normalised BIC and account, as the index is searched by that
            // pair, while the exclusion test and the message use the trimmed originals.
            auto it = w.PQANTIDROP_I1.find({AntiDrop::normBIC(bic), AntiDrop::normAcc(acc)});
            if (it != w.PQANTIDROP_I1.end() && !AntiDrop::mAntiDropIsExcludedAcc(u, bic, acc))
                text += "AntiDrop: БИК (" + bic + ") и счет " + roleWord + " (" + acc +
                        ") найдены в базе мошенников. ID = " + std::to_string(it->second) +
                        "  \r\n";
        }
        if (!inn.empty()) {
            auto it = w.PQANTIDROP_I2.find(inn);
            if (it != w.PQANTIDROP_I2.end() && !AntiDrop::mAntiDropIsExcluded(u, inn))
                text += "AntiDrop: ИНН " + roleWord + " (" + inn +
                        ") найден в базе мошенников. ID = " + std::to_string(it->second) + "  \r\n";
        }
        if (!inn.empty() && !w.PQPNU.empty()) {
            // The record belongs to the shared list, so everything the box needs is copied into
            // pnuBox while the lock is held.
            if (const tqPNU* r = PnuList::find(u, inn)) {
                text += "ИНН " + inn + " найден в списке PNU (192-Т)\r\n";
                std::string bank;
                u.mGetBankNameByBIC(bic, bank);
                pnuBox = "Найдена запись в PNU (про " + roleWord + ")|ИНН = " + inn +
                         "|ОГРН = " + r->SZOGRN.str() + "|в PNU = " + r->SZNAME.str() +
                         "|в ПП = " + cUFEBC::decodeEntities(party.NAME.view()) + "|Счет = " + acc +
                         "|Банк = " + bic + " " + bank + "|Группа = " + std::to_string(r->LGROUP) +
                         "|Файл = " + r->SZFULLNAME.str() + "|Запись = " + std::to_string(r->NN);
            }
        }
        // Restrictions concern only the payee's bank, and a missing restriction list counts as no
        // restriction.
        if (role == 2 && !bic.empty() && u.PQSTOPBESP) {
            for (const tqStopBESP& s : *u.PQSTOPBESP) {
                if (s.BIC.view() != bic)
                    continue;
                const std::string_view type = s.SZEDTYPE.view(), code = trim(s.STOPPAGEMODE.view());
                // The code is compared together with the message type: \"13\" counts for ED209 and
                // \"2\" for ED374, but not the other way round.
                if ((type == "ED209" && code == "13") || (type == "ED374" && code == "2")) {
                    text += " ограничения на БИК \"" + bic + "\": " + std::string(type) + " " +
                            s.SZSTOPPAGEMODE.str() + "\r\n";
                    // One restriction is enough, so further records for this BIC are not reported.
                    break;
                }
            }
        }
        return text.size() != before ? -1 : 0;
    }();
    if (!pnuBox.empty())
        message("Внимание! 193-Т", pnuBox, Icon::Warning);
    return result;
}

} // namespace tq
