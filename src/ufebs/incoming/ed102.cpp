#include "ufebs/incoming/ed102.h"

#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_rows.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/incoming_windows.h"

namespace tq {

const EdTable& tED102() {
    static const EdTable t = [] {
        EdTable x = edTable<gED102>(
            "ED102",
            {
                edRow("xmlns", "XMLNS", EdKind::Xmlns, offsetof(gED102, XMLNS),
                      sizeof(gED102::XMLNS)),
                ED_ROW(gED102, EDNO, "EDNo", Whole).F(),
                ED_ROW(gED102, EDDATE, "EDDate", Date).F(),
                ED_ROW(gED102, EDAUTHOR, "EDAuthor", Text).F(),
                ED_ROW(gED102, PAYTKIND, "PaytKind", Text).then([](cUFEBC& u, void* r) {
                    auto& g = *static_cast<gED102*>(r);
                    std::string s;
                    u.mGetCodeText("PaytKind", g.PAYTKIND.view(), s);
                    g.SZPAYTKIND = s;
                }),
                ED_ROW(gED102, SUM, "Sum", Amount).F(),
                ED_ROW(gED102, TRANSKIND, "TransKind", Text),
                ED_ROW(gED102, BENEFICIARYACCNO, "BeneficiaryAccNo", Text),
                ED_ROW(gED102, PAYTCONDITION, "PaytCondition", Byte).then([](cUFEBC& u, void* r) {
                    auto& g = *static_cast<gED102*>(r);
                    std::string s;
                    u.mGetCodeTextByNo("PaytCondition", g.PAYTCONDITION, s);
                    g.SZPAYTCONDITION = s;
                }),
                ED_ROW(gED102, ACPTACCNO, "AcptAccNo", Text),
                ED_ROW(gED102, EXPIRYDATE, "ExpiryDate", Date),
                ED_ROW(gED102, DOCCREDITFORM, "DocCreditForm", Byte),
                ED_ROW(gED102, DOCCREDITREIMBURSEMENT, "DocCreditReimbursement", Byte),
                ED_ROW(gED102, SYSTEMCODE, "SystemCode", Text),
                ED_BLOCK(gED102, GACCDOC, "AccDoc", tAccDoc()),
                ED_BLOCK(gED102, GPAYER, "Payer", tPayer()),
                ED_BLOCK(gED102, GPAYEE, "Payee", tPayee()),
                ED_ROW(gED102, GOODSDESCRIPTION, "GoodsDescription", Text).elem().crlf(),
                ED_ROW(gED102, DOCREQUIRED, "DocRequired", Text).elem().crlf(),
                ED_ROW(gED102, ADDITIONALCONDITIONS, "AdditionalConditions", Text).elem().crlf(),
            });
        x.fileIdOffset = static_cast<long>(offsetof(gED102, GFILEPOS) + offsetof(gFilePos, ID));
        x.markRoot = true;
        x.afterAll = [](cUFEBC&, void* r) {
            auto& g = *static_cast<gED102*>(r);
            std::string s = g.DOCCREDITFORM == 1   ? "Отзывный"
                            : g.DOCCREDITFORM == 2 ? "Безотзывный"
                                                   : "";
            if (g.DOCCREDITREIMBURSEMENT == 1)
                s += ",покрытый";
            else if (g.DOCCREDITREIMBURSEMENT == 2)
                s += ",непокрытый";
            g.SZDOCCREDITFORM = s;
        };
        return x;
    }();
    return t;
}

int mViewED102(cUFEBC& u, const gED102& r, std::string_view diag, std::string_view run) {
    IncomingWindows* w = IncomingWindows::bound();
    return w ? w->viewED102(u, r, diag, run) : UFEBS_NOT_AVAILABLE;
}

void registerED102() {
    EdType t = edTypeOf<gED102>("ED102", 102, tED102());
    t.payment = true;
    t.carriedBy = {{"PacketEPD"}};
    t.read = [](cUFEBC& u, void* rec, tqXML& q, std::size_t& pos, int32_t fileId) {
        return edRead(u, tED102(), rec, q, pos, fileId);
    };
    t.view = [](cUFEBC& u, void* rec, int /*mode*/) {
        return mViewED102(u, *static_cast<const gED102*>(rec), "", "");
    };
    t.viewTexts = [](cUFEBC& u, void* rec, int /*mode*/, std::string_view diag,
                     std::string_view run) {
        return mViewED102(u, *static_cast<const gED102*>(rec), diag, run);
    };
    t.release = [](void* rec) {
        *static_cast<gED102*>(rec) = gED102{};
        return 0;
    };
    edRegistry().add(std::move(t));
}

} // namespace tq
