// The RNKO correction of the sent list: deal-passport reports sent under another bank's RNKO
// are found through their passports and put right.
#include "exchange/core/exd.h"

#include "exchange/core/exd_journal.h"
#include "platform/text_trim.h"

namespace tq {

int cEXD::mRnkoFix_Query(const Queue<ZN_EXDSent>& sent, Queue<tqRnkoFix>& out,
                         const std::function<void(const std::string&)>& status) {
    out.free();
    const std::size_t n = sent.records();
    for (std::size_t i = 1; i <= n; ++i) {
        const ZN_EXDSent& s = sent[i];
        if (status)
            status("Запись " + std::to_string(i) + " из " + std::to_string(n));
        std::string passport, rnko;
        journal().mGetKVT_FN(s.ID, 3, passport);
        passport = std::string(trimRight(passport)).substr(0, 30);
        if (mPS_GetRNKOByPS(passport, rnko) != 0)
            continue; // the passport is not known: nothing to compare with
        rnko = std::string(trimRight(rnko)).substr(0, 10);
        if (rnko == trimRight(s.RNKO.view()))
            continue;
        tqRnkoFix f;
        f.ID = s.ID;
        f.SZPS = passport;
        f.SZRNKO = s.RNKO.view();
        f.SZRNKONEW = rnko;
        out.add(f);
    }
    return int(out.records());
}

int cEXD::mRnkoFix_Apply(const Queue<tqRnkoFix>& fixes,
                         const std::function<void(const std::string&)>& status) {
    const std::size_t n = fixes.records();
    int changed = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        if (status)
            status("Изменение " + std::to_string(i) + " из " + std::to_string(n));
        std::string rnko = fixes[i].SZRNKONEW.str();
        journal().mUpdate_EXDSentRNKO(fixes[i].ID, rnko);
        // Counted from what the journal holds now, not from what was asked of it.
        ZN_EXDSent back;
        changed += journal().mGet_EXDSent_ByID(back, fixes[i].ID) == 0 && back.ID == fixes[i].ID &&
                   back.RNKO.view() == fixes[i].SZRNKONEW.view();
    }
    return changed;
}

} // namespace tq
