#include "ufebs/incoming/payment_status.h"

#include "platform/text_trim.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"

namespace tq {

namespace {
template <class R> std::tuple<std::string, int32_t, int32_t> keyOf(const R& r) {
    return {r.EDAUTHOR.str(), r.EDDATE, r.EDNO};
}
} // namespace

PaymentStatus::PaymentStatus(cUFEBC& u) : u_(u) {
    u_.mInit();
    index();
}

void PaymentStatus::index() {
    packetByFile_.clear();
    ed201_.clear();
    ed204_.clear();
    ed205_.clear();
    edinfo_.clear();
    transinfo_.clear();
    ed211ByFile_.clear();
    const auto& packets = u_.PQPEPD->items();
    for (std::size_t i = 0; i < packets.size(); ++i)
        packetByFile_.emplace(packets[i].GFILEPOS.ID, i);
    if (auto* l = u_.PQof<gED201>("ED201"))
        for (std::size_t i = 0; i < l->size(); ++i)
            ed201_.emplace(keyOf((*l)[i].GEDREFID), i);
    if (auto* l = u_.PQof<gED204>("ED204"))
        for (std::size_t i = 0; i < l->size(); ++i)
            ed204_.emplace(keyOf((*l)[i].GEDREFID), i);
    if (auto* l = u_.PQof<gED205>("ED205"))
        for (std::size_t i = 0; i < l->size(); ++i)
            ed205_.emplace(keyOf((*l)[i].GEDREFID), i);
    const auto& info = u_.PQEDINFO->items();
    for (std::size_t i = 0; i < info.size(); ++i)
        edinfo_.emplace(keyOf(info[i].GEDREFID), i);
    const auto& trans = u_.PQTRANSINFO->items();
    for (std::size_t i = 0; i < trans.size(); ++i)
        transinfo_.emplace(keyOf(trans[i].GEDREFID), i);
    if (auto* l = u_.PQof<gED211>("ED211"))
        for (std::size_t i = 0; i < l->size(); ++i)
            ed211ByFile_.emplace((*l)[i].GFILEPOS.ID, i);
}

int PaymentStatus::mGetPaymentStatus(std::string_view author, int32_t date, int32_t fileId,
                                     std::string& diagnostic, std::string& run, std::string& text,
                                     std::string& code, int32_t no) {
    diagnostic.clear();
    run.clear();
    text.clear();
    code.clear();
    auto* l201 = u_.PQof<gED201>("ED201");
    auto* l204 = u_.PQof<gED204>("ED204");
    auto* l205 = u_.PQof<gED205>("ED205");
    // 1. The payment's packet.
    if (auto p = packetByFile_.find(fileId); p != packetByFile_.end()) {
        const gPacket& pk = u_.PQPEPD->items()[p->second];
        const Key k = keyOf(pk);
        if (auto a = ed201_.lower_bound(k); a != ed201_.end() && a->first == k && l201) {
            const gED201& r = (*l201)[a->second];
            code = trim(r.CTRLCODE.view()).empty() ? "" : "20";
            text = r.ANNOTATION.view();
            run = "0";
            diagnostic = r.ERRORDIAGNOSTIC.view();
            return 1;
        }
        if (l205)
            for (auto [a, e] = ed205_.equal_range(k); a != e; ++a) {
                const gED205& r = (*l205)[a->second];
                if (trim(r.STATUSSTATECODE.view()) == "31") {
                    code = "04";
                    text = trim(r.ANNOTATION.view()).empty() ? std::string("Аннулированные")
                                                             : r.ANNOTATION.str();
                    diagnostic = r.ERRORDIAGNOSTIC.view();
                    return 1;
                }
                run = std::to_string(r.SESSIONID);
            }
        if (l204)
            for (auto [a, e] = ed204_.equal_range(k); a != e; ++a)
                if (trim((*l204)[a->second].CODE.view()) == "1") {
                    code = "21";
                    text = "На отзыв";
                    diagnostic.clear();
                    return 1;
                }
    }
    const Key own{std::string(author), date, no};
    // 2. The payment's own ED201s (the last one wins).
    if (l201) {
        bool found = false;
        for (auto [a, e] = ed201_.equal_range(own); a != e; ++a) {
            const gED201& r = (*l201)[a->second];
            code = r.CTRLCODE.view();
            text = r.ANNOTATION.view();
            run = "0";
            diagnostic = r.ERRORDIAGNOSTIC.view();
            found = true;
        }
        if (found) {
            for (auto [a, e] = ed205_.equal_range(own); a != e; ++a)
                if (l205 && (*l205)[a->second].SESSIONID != 0)
                    run = std::to_string((*l205)[a->second].SESSIONID);
            return 1;
        }
    }
    // 3. A group notice (ED207) with status "04".
    for (auto [a, e] = edinfo_.equal_range(own); a != e; ++a) {
        const tqEDInfo& r = u_.PQEDINFO->items()[a->second];
        if (r.ED_TYPEPARENT.view() != "ED207" || trim(r.STATUSCODE.view()) != "04")
            continue;
        code = r.STATUSCODE.view();
        text = r.SZSTATUSCODE.view();
        diagnostic = r.SZSTATUSCODE.view();
        mGetED211Session(r.GFILEPOS.ID, run);
        return 1;
    }
    // 4. The payment's own ED205s (the last one wins).
    bool found = false;
    if (l205)
        for (auto [a, e] = ed205_.equal_range(own); a != e; ++a) {
            const gED205& r = (*l205)[a->second];
            code = r.STATUSSTATECODE.view();
            text = r.SZSTATUS.view();
            run = std::to_string(r.SESSIONID);
            diagnostic = r.ERRORDIAGNOSTIC.view();
            found = true;
        }
    return found ? 1 : 0;
}

int PaymentStatus::mFindED211Session(std::string_view author, int32_t date, std::string& run,
                                     int32_t no) {
    auto* l211 = u_.PQof<gED211>("ED211");
    if (!l211)
        return 0;
    for (auto [a, e] = transinfo_.equal_range(Key{std::string(author), date, no}); a != e; ++a) {
        const tqTransInfo& t = u_.PQTRANSINFO->items()[a->second];
        if (edParseWhole(t.INQUIRYSESSION.view()) == 0)
            continue;
        if (auto s = ed211ByFile_.find(t.GFILEPOS.ID); s != ed211ByFile_.end()) {
            run = std::to_string((*l211)[s->second].INQUIRYSESSION);
            return 1;
        }
    }
    return 0;
}

int PaymentStatus::mGetED211Session(int32_t fileId, std::string& run) {
    run.clear();
    auto* l211 = u_.PQof<gED211>("ED211");
    if (auto s = ed211ByFile_.find(fileId); s != ed211ByFile_.end() && l211)
        run = std::to_string((*l211)[s->second].INQUIRYSESSION);
    return 0;
}

} // namespace tq
