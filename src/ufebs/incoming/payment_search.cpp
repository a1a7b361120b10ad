#include "ufebs/incoming/payment_search.h"

#include "common/tqxml.h"
#include "common/xml.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/dsig.h"
#include "ufebs/incoming/payment_list.h"

#include <string>

namespace tq {

namespace {

// The number of a payment type the search reads (0 another element); ED113 and ED114 come in
// the layouts of ED103 and ED104.
int paymentNumber(std::string_view name) {
    const EdType* t = edRegistry().find(name);
    return t && t->payment ? t->number : 0;
}

} // namespace

int PaymentSearch::mXML_FindEPD(cUFEBC& u, tqXML& q, std::string_view author, tqED1__& out,
                                int32_t no, int32_t date) {
    u.mInit();
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    search(u, q, author, out, no, date, 0);
    return 0;
}

int PaymentSearch::search(cUFEBC& u, tqXML& q, std::string_view author, tqED1__& out, int32_t no,
                          int32_t date, int depth) {
    for (std::size_t pos = 1; q.has(pos); ++pos) {
        if (q.kind(pos) != XmlKind::Element)
            continue;
        const std::string_view name = q.name(pos);
        if (const int number = paymentNumber(name)) {
            const EdType* t = edRegistry().find(name);
            if (!t || !t->read)
                continue;
            EdAny a = edRegistry().make(name);
            // A refused element leaves the record cleared, so its key matches nothing.
            edRegistry().read(u, a, q, pos, 0);
            if (edAuthor(*t, a.rec.get()) == author && edDate(*t, a.rec.get()) == date &&
                edNo(*t, a.rec.get()) == no) {
                tqED1__ e;
                e.ED_TYPE = number;
                e.SZBUFFER = a;
                PaymentList::mEPD_FillListRow(u, e, gEDRef{});
                out = std::move(e);
                return 1;
            }
            continue;
        }
        if (name != "SigEnvelope")
            continue;
        // The walk ends at the first envelope. An envelope inside an envelope is not opened:
        // the depth of the search never follows the input.
        if (depth > 0) {
            u.mTrace("Вложенный конверт SigEnvelope не обрабатывается", 1);
            return 0;
        }
        gSigEnvelope env;
        cDSIG::mXML_gSigEnvelope(u, env, 0, q, pos);
        std::string text;
        u.mBase64Decode(env.OBJECT, text);
        cDSIG::mFreeSigEnvelope(env);
        if (u.PCISVK &&
            cDSIG::mCheck_KA(u, text, env.GSIGCONTAINER.GMACVALUE.SZDATA64.view()) != 1) {
            u.mTrace("Конверт SigEnvelope: КА не подтвержден, содержимое не просматривается", 1);
            return 0;
        }
        tqXML inner;
        if (u.PCXML->mBuff2XML(inner, "", text, "") >= 0)
            search(u, inner, author, out, no, date, depth + 1);
        u.PCXML->mFreeQueue(inner);
        return 0;
    }
    return 0;
}

} // namespace tq
