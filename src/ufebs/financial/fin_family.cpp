#include "ufebs/financial/fin_family.h"

#include "ufebs/financial/ed5xx.h"
#include "ufebs/financial/fin_type.h"
#include "ufebs/financial/financial.h"
#include "ufebs/info/info_frame.h"

namespace tq {

// ---- ED599 ------------------------------------------------------------------------------------

const EdTable& tED599() {
    using T = gED599;
    static const EdTable t = finTable<T>("ED599", {
                                                      finNsRow<T>(),
                                                      finNoRow<T>(),
                                                      finDateRow<T>(),
                                                      finAuthorRow<T>(),
                                                      finSigRow<T>(),
                                                  });
    return t;
}

int mED599_2_XML(cUFEBC&, std::string& out, const gED599& r) {
    FinXml(out).begin("ED599").key(r.EDNO, r.EDDATE, r.EDAUTHOR.view()).close().end("ED599");
    return 1;
}

int mCreateED599(cUFEBC& u) {
    const EdType* t = edRegistry().find("ED599");
    if (!t || t->pending)
        return 0;
    gED599 r;
    return finCreate(u, *t, &r, "mCreateED599");
}

int mLinkAnswersED599(cUFEBC& u) {
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    return infoLinkED201<gED599>(u, "ED599");
}

namespace {

void replyGroup(cUFEBC& u, EdFrameModel& m, const gReply201& reply) {
    m.group("Ответ 201", true)
        .row("EDType:", reply.EDTYPE ? std::to_string(reply.EDTYPE) : std::string())
        .row("Annotation:", reply.ANNOTATION.str())
        .row("CtrCode:", reply.CTRLCODE.str())
        .row("CtrlTime:", edTimeText(reply.CTRLTIME))
        .row("EDNo:", reply.GEDREF.EDNO ? std::to_string(reply.GEDREF.EDNO) : std::string())
        .row("EDDate:", finDmy(reply.GEDREF.EDDATE))
        .row("EDAuthor:", reply.GEDREF.EDAUTHOR.str())
        .button("Просмотр ED", edRefAction(u, reply.GEDREF), "Просмотр ответного ED");
}

int viewED599(cUFEBC& u, void* rec, int mode) {
    const EdType* t = edRegistry().find("ED599");
    auto& r = *static_cast<gED599*>(rec);
    return finView(u, *t, rec, mode, [&](EdFrameModel& m) {
        finIdentityRows(m.group(), r);
        replyGroup(u, m, r.GREPLY);
    });
}

void registerED599() {
    EdType t = finType<gED599>("ED599", 599, tED599());
    t.write = [](cUFEBC& u, const void* rec, std::string& out, int) {
        return mED599_2_XML(u, out, *static_cast<const gED599*>(rec));
    };
    t.view = &viewED599;
    t.create = [](cUFEBC& u, const EdAny*) { return mCreateED599(u); };
    t.link = &mLinkAnswersED599;
    finSetCosRow("ED599", [](cUFEBC& u, void* rec, FinCosText& o) {
        const auto& r = *static_cast<const gED599*>(rec);
        o.bank = finNameByUIS(u, u.SZUISCOS.view());
        o.desc2 = r.GREPLY.ANNOTATION.str();
    });
    finRegister(std::move(t));
}

} // namespace

void registerFinancialFamily() {
    registerEd5xxMaker();
    registerED599();
}

} // namespace tq
