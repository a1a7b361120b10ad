/*
 * Ties the payment messages to the table-driven engine. cED1__ offers typed calls that pass a
 * record and its field table to edRead or edWriteMessage, while registerUfebsPayments() enters the
 * same tables in the registry, where a payment is handled by its type name. The registry passes
 * records as void*, and each lambda casts back without a check, so the record type, table and view
 * registered under one name must agree.
 */
#include "ufebs/payments/ed1xx.h"

#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/payments/payment_views.h"
#include "ufebs/payments/payment_zk_specs.h"

namespace tq {

// The first call returns 1; later ones return 0 and change nothing. An owner that is already set
// is kept even on the first call.
int cED1__::mInit(cUFEBC* owner) {
    if (FINIT)
        return 0;
    if (!PCUFEBC)
        PCUFEBC = owner;
    FINIT = 1;
    return 1;
}

// Makes the object usable without mInit(): with no owner set, the global gUFEBC serves instead.
cUFEBC& cED1__::owner() {
    return PCUFEBC ? *PCUFEBC : gUFEBC;
}

// The engine's result is handed back as it is, and BespSending takes anything but 0 as errors in
// scanning. The position is passed on by reference, so a caller that still needs it must keep a
// copy.
int cED1__::mXML_gED101(gED101& r, int32_t fileId, tqXML& q, std::size_t& pos) {
    return edRead(owner(), tED101(), &r, q, pos, fileId);
}
int cED1__::mXML_gED103(gED103& r, int32_t fileId, tqXML& q, std::size_t& pos) {
    return edRead(owner(), tED103(), &r, q, pos, fileId);
}
int cED1__::mXML_gED104(gED104& r, int32_t fileId, tqXML& q, std::size_t& pos) {
    return edRead(owner(), tED104(), &r, q, pos, fileId);
}
int cED1__::mXML_gED105(gED105& r, int32_t fileId, tqXML& q, std::size_t& pos) {
    return edRead(owner(), tED105(), &r, q, pos, fileId);
}
int cED1__::mXML_gED107(gED107& r, int32_t fileId, tqXML& q, std::size_t& pos) {
    return edRead(owner(), tED107(), &r, q, pos, fileId);
}
int cED1__::mXML_gED108(gED108& r, int32_t fileId, tqXML& q, std::size_t& pos) {
    return edRead(owner(), tED108(), &r, q, pos, fileId);
}
// ED109, ED110 and ED111 take the queue before fileId, the reverse of the readers above; the
// engine call is the same.
int cED1__::mXML_gED109(gED109& r, tqXML& q, int32_t fileId, std::size_t& pos) {
    return edRead(owner(), tED109(), &r, q, pos, fileId);
}
int cED1__::mXML_gED110(gED110& r, tqXML& q, int32_t fileId, std::size_t& pos) {
    return edRead(owner(), tED110(), &r, q, pos, fileId);
}
int cED1__::mXML_gED111(gED111& r, tqXML& q, int32_t fileId, std::size_t& pos) {
    return edRead(owner(), tED111(), &r, q, pos, fileId);
}

// The record keeps the namespace it was written with.
#define ED1_WRITE(T, table)                                                                        \
    (r.XMLNS = "urn:cbr-ru:ed:v2.0", edWriteMessage(owner(), table, &r, buf, level, nullptr, true))

// Unlike the other writers, which return 0, this one returns the length of buf after writing,
// including anything the buffer still holds from before. The macro sets XMLNS in the record first,
// which is why r is not const.
int cED1__::mED101_2_XML(std::string& buf, int level, gED101& r) {
    ED1_WRITE(gED101, tED101());
    return static_cast<int>(buf.size());
}
int cED1__::mED103_2_XML(std::string& buf, int level, gED103& r) {
    ED1_WRITE(gED103, tED103());
    return 0;
}
int cED1__::mED104_2_XML(std::string& buf, int level, gED104& r) {
    ED1_WRITE(gED104, tED104());
    return 0;
}
int cED1__::mED105_2_XML(std::string& buf, int level, gED105& r) {
    ED1_WRITE(gED105, tED105());
    return 0;
}
int cED1__::mED107_2_XML(std::string& buf, int level, gED107& r) {
    ED1_WRITE(gED107, tED107());
    return 0;
}
int cED1__::mED108_2_XML(std::string& buf, int level, gED108& r) {
    ED1_WRITE(gED108, tED108());
    return 0;
}
int cED1__::mED109_2_XML(std::string& buf, int level, gED109& r) {
    ED1_WRITE(gED109, tED109());
    return 0;
}

// Writes only the register's entries, without the message around them. Entries with an empty
// TRANSACTIONID are left out, so three entries of which one has no identifier give two elements.
// They are written two levels deeper than the level passed: 1 becomes 3.
int cED1__::mED108_Reestr_2_XML(const std::vector<tqCTT>& list, std::string& buf, int level) {
    const EdTable& t = tCreditTransferTransactionInfo();
    for (const tqCTT& e : list)
        if (!e.TRANSACTIONID.empty())
            edWriteElement(owner(), t, &e, buf, level + 2);
    return 0;
}

int cED1__::mViewED108Reestr(gED108& r) {
    return PaymentViews::viewED108Reestr(owner(), r);
}
int cED1__::mViewED108Entry(const tqCTT& e) {
    return PaymentViews::viewED108Entry(owner(), e);
}

// clear() alone keeps the vector's capacity, so shrink_to_fit() follows to ask for the memory
// back; the other fields of the record stay.
int cED1__::mFreeED108(gED108& r) {
    r.PQCREDITTRANSFERTRANSACTIONINFO.clear();
    r.PQCREDITTRANSFERTRANSACTIONINFO.shrink_to_fit();
    return 0;
}
// The held object and its type number are reset together, so that LEDTYPE never describes
// something that is gone.
int cED1__::mFreeED109(gED109& r) {
    r.GREFFTI.LPTR = EdAny{};
    r.GREFFTI.LEDTYPE = 0;
    return 0;
}

namespace {

// A type of the family: its table drives the reader; writer only where the type has one. Every
// payment is carried by the payment packet; the day loader is the payment family's.
template <class T>
void add(const char* name, int number, const EdTable& table, bool writer,
         std::vector<EdCarriage> carriedBy = {{"PacketEPD"}}, EdSingle single = EdSingle::Load) {
    EdType t = edTypeOf<T>(name, number, table);
    t.payment = true;
    t.carriedBy = std::move(carriedBy);
    t.single = single;
    // The lambdas keep a reference to the table, not a copy, so the table passed to add() must
    // live as long as the registry entry. A temporary would dangle.
    t.read = [&table](cUFEBC& u, void* rec, tqXML& q, std::size_t& pos, int32_t fileId) {
        return edRead(u, table, rec, q, pos, fileId);
    };
    // Types registered without a writer leave t.write unset: ED110, ED111, ED113 and ED114.
    if (writer)
        t.write = [&table](cUFEBC& u, const void* rec, std::string& out, int level) {
            // The record is const here, so XMLNS is not assigned as it is in the cED1__ writers;
            // the record is written with what it already holds.
            edWriteMessage(u, table, rec, out, level, nullptr, true);
            return 0;
        };
    // Assigning a fresh T drops what the record held but does not free the record itself, which
    // still belongs to the caller.
    t.release = [](void* rec) {
        *static_cast<T*>(rec) = T{};
        return 0;
    };
    // Payments are found in the day's payment lists (ED113 and ED114 in their own).
    t.presented = number == 113 || number == 114;
    // The search for a payment of any day answers a cross-border or bank order as another type.
    t.foundInAnyDay = number != 107 && number != 109;
    // The choice is made once, at registration: ED113 is opened through mViewED11x_ByRef(), ED101
    // through mViewEPD_ByRef().
    if (t.presented)
        t.viewByRef = [](cUFEBC& u, std::string_view a, int32_t d, int32_t n) {
            return u.mViewED11x_ByRef(a, d, n);
        };
    else
        t.viewByRef = [](cUFEBC& u, std::string_view a, int32_t d, int32_t n) {
            return u.mViewEPD_ByRef(a, d, n);
        };
    edRegistry().add(std::move(t));
}

// A payment's view opened from a list row, with the row's diagnostic and settlement run.
template <class G, auto View> void bindRowView(EdRegistry& r, const char* name) {
    // View is a template argument, so the lambda captures nothing. G must be the record type
    // registered under this name, because the cast cannot detect a mismatch.
    r.bindViewTexts(name, [](cUFEBC& u, void* rec, int mode, std::string_view diagnostic,
                             std::string_view run) {
        return View(u, *static_cast<G*>(rec), mode, diagnostic, run);
    });
}

} // namespace

void registerUfebsPayments() {
    // The family's titles and protection codes; the packets that carry a payment are said by
    // add() below.
    edRegistry().describe({
        {"ED101", "Платежное поручение", 0, {}, zkSpecED101()},
        {"ED103", "Платежное требование", 0, {}, zkSpecED103()},
        {"ED104", "Инкассовое поручение", 0, {}, zkSpecED104()},
        {"ED105", "Платежный ордер", 0, {}, zkSpecED105()},
        {"ED107", "", 0, {}, zkSpecED107()},
        {"ED108", "Платежное поручение на общую сумму с реестром", 0, {}, zkSpecED108()},
        {"ED109", "", 0, {}, zkSpecED109()},
        {"ED110", "Распоряжение в формате SWIFT"},
        {"ED111", "Мемориальный ордер"},
        {"ED113", "Выставляемое на оплату платежное требование"},
        {"ED114", "Выставляемое на оплату инкассовое поручение"},
    });
    // The list given here replaces the default one, so PacketEPD has to be named again beside
    // PacketCash.
    add<gED101>("ED101", 101, tED101(), true, {{"PacketEPD"}, {"PacketCash"}});
    add<gED103>("ED103", 103, tED103(), true);
    add<gED104>("ED104", 104, tED104(), true);
    add<gED105>("ED105", 105, tED105(), true);
    add<gED107>("ED107", 107, tED107(), true);
    add<gED108>("ED108", 108, tED108(), true);
    add<gED109>("ED109", 109, tED109(), true);
    add<gED110>("ED110", 110, tED110(), false);
    add<gED111>("ED111", 111, tED111(), false);
    // The account information payments come only inside the information packet.
    add<gED103>("ED113", 113, tED113(), false, {{"PacketEID"}}, EdSingle::No);
    // ED113 and ED114 reuse the records of ED103 and ED104 with tables of their own, which is why
    // their views below cast to gED103 and gED104.
    add<gED104>("ED114", 114, tED114(), false, {{"PacketEID"}}, EdSingle::No);

    // The family's windows of their own (the payments' UI library binds them).
    EdRegistry& r = edRegistry();
    // Views of ED101 to ED109 receive the mode and deal with each value themselves, unlike those
    // of ED110 and later types.
    r.bindView("ED101", [](cUFEBC& u, void* rec, int mode) {
        return PaymentViews::viewED101(u, *static_cast<gED101*>(rec), mode);
    });
    r.bindView("ED103", [](cUFEBC& u, void* rec, int mode) {
        return PaymentViews::viewED103(u, *static_cast<gED103*>(rec), mode);
    });
    r.bindView("ED104", [](cUFEBC& u, void* rec, int mode) {
        return PaymentViews::viewED104(u, *static_cast<gED104*>(rec), mode);
    });
    r.bindView("ED105", [](cUFEBC& u, void* rec, int mode) {
        return PaymentViews::viewED105(u, *static_cast<gED105*>(rec), mode);
    });
    r.bindView("ED107", [](cUFEBC& u, void* rec, int mode) {
        return PaymentViews::viewED107(u, *static_cast<gED107*>(rec), mode);
    });
    r.bindView("ED108", [](cUFEBC& u, void* rec, int mode) {
        return PaymentViews::viewED108(u, *static_cast<gED108*>(rec), mode);
    });
    r.bindView("ED109", [](cUFEBC& u, void* rec, int mode) {
        return PaymentViews::viewED109(u, *static_cast<gED109*>(rec), mode);
    });
    // This view function takes no mode, so mode 3 is answered here with 1 and no window opens;
    // every other mode opens the same view.
    r.bindView("ED110", [](cUFEBC& u, void* rec, int mode) {
        return mode == 3 ? 1 : PaymentViews::viewED110(u, *static_cast<gED110*>(rec));
    });
    r.bindView("ED111", [](cUFEBC& u, void* rec, int mode) {
        return mode == 3 ? 1 : PaymentViews::viewED111(u, *static_cast<gED111*>(rec));
    });
    // Opened from a list row: with the row's diagnostic and settlement run.
    bindRowView<gED101, &PaymentViews::viewED101>(r, "ED101");
    bindRowView<gED103, &PaymentViews::viewED103>(r, "ED103");
    bindRowView<gED104, &PaymentViews::viewED104>(r, "ED104");
    bindRowView<gED105, &PaymentViews::viewED105>(r, "ED105");
    bindRowView<gED107, &PaymentViews::viewED107>(r, "ED107");
    bindRowView<gED108, &PaymentViews::viewED108>(r, "ED108");
    bindRowView<gED109, &PaymentViews::viewED109>(r, "ED109");
    // The row's diagnostic is left unnamed and dropped, since this view accepts only the
    // settlement run. That is also why bindRowView() does not fit ED110 and ED111.
    r.bindViewTexts("ED110", [](cUFEBC& u, void* rec, int mode, std::string_view,
                                std::string_view run) {
        return mode == 3 ? 1 : PaymentViews::viewED110(u, *static_cast<gED110*>(rec), run);
    });
    r.bindViewTexts("ED111", [](cUFEBC& u, void* rec, int mode, std::string_view,
                                std::string_view run) {
        return mode == 3 ? 1 : PaymentViews::viewED111(u, *static_cast<gED111*>(rec), run);
    });
    // ED113 and ED114 get this plain view only; no view with row texts is bound for them here.
    r.bindView("ED113", [](cUFEBC& u, void* rec, int mode) {
        return mode == 3 ? 1 : PaymentViews::viewED113(u, *static_cast<gED103*>(rec));
    });
    r.bindView("ED114", [](cUFEBC& u, void* rec, int mode) {
        return mode == 3 ? 1 : PaymentViews::viewED114(u, *static_cast<gED104*>(rec));
    });
}

} // namespace tq
