// The summary columns of a payment and the payment types' day loaders.
#include "ufebs/incoming/payment_list.h"

#include "common/tqxml.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_value_text.h"
#include "ufebs/core/ufebs.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tq {

namespace {

// A member of a type's table found by its path: the field and where its (nested) record starts
// within the message's record. Blocks stand at fixed offsets, so one search serves every message
// of the type.
struct FoundField {
    const EdField* f = nullptr;
    std::size_t base = 0;
};

// The member paths a row reads.
enum Path : uint8_t {
    kSum,
    kSystemCode,
    kXmlns,
    kPaytKind,
    kPriority,
    kPayerAcc,
    kPayerName,
    kPayerInn,
    kPayerKpp,
    kPayerBic,
    kPayerCorr,
    kPayeeAcc,
    kPayeeName,
    kPayeeInn,
    kPayeeKpp,
    kPayeeBic,
    kPayeeCorr,
    kInstructingBic,
    kInstructingCorr,
    kInstructedBic,
    kInstructedCorr,
    kPayerOrdAcc,
    kPayerOrdName,
    kPayerOrdBic,
    kPayeeOrdAcc,
    kPayeeOrdName,
    kPayeeOrdBic,
    kMemoPayerAcc,
    kMemoPayerName,
    kMemoPayerBic,
    kMemoPayeeAcc,
    kMemoPayeeName,
    kMemoPayeeBic,
    kGoodsDescription,
    kSndr2RecvrInfo,
    kRefDocInfo,
    kPurpose,
    kAccDocNo,
    kAccDocDate,
    kInitialAccDocNo,
    kInitialAccDocDate,
    kDrawerStatus,
    kSessionId,
    kCreditDate,
    kPaths
};
constexpr std::string_view kPathText[kPaths] = {"SUM",
                                                "SYSTEMCODE",
                                                "XMLNS",
                                                "PAYTKIND",
                                                "PRIORITY",
                                                "GPAYER/PERSONALACC",
                                                "GPAYER/NAME",
                                                "GPAYER/INN",
                                                "GPAYER/KPP",
                                                "GPAYER/GBANK/BIC",
                                                "GPAYER/GBANK/CORRESPACC",
                                                "GPAYEE/PERSONALACC",
                                                "GPAYEE/NAME",
                                                "GPAYEE/INN",
                                                "GPAYEE/KPP",
                                                "GPAYEE/GBANK/BIC",
                                                "GPAYEE/GBANK/CORRESPACC",
                                                "GINSTRUCTINGAGENT/BIC",
                                                "GINSTRUCTINGAGENT/CORRESPACC",
                                                "GINSTRUCTEDAGENT/BIC",
                                                "GINSTRUCTEDAGENT/CORRESPACC",
                                                "GPAYERORD/ACC",
                                                "GPAYERORD/NAME",
                                                "GPAYERORD/BIC",
                                                "GPAYEEORD/ACC",
                                                "GPAYEEORD/NAME",
                                                "GPAYEEORD/BIC",
                                                "GMEMOORDERPAYER/ACC",
                                                "GMEMOORDERPAYER/ACCNAME",
                                                "GMEMOORDERPAYER/BIC",
                                                "GMEMOORDERPAYEE/ACC",
                                                "GMEMOORDERPAYEE/ACCNAME",
                                                "GMEMOORDERPAYEE/BIC",
                                                "GOODSDESCRIPTION",
                                                "SNDR2RECVRINFO",
                                                "REFDOCINFO",
                                                "PURPOSE",
                                                "GACCDOC/ACCDOCNO",
                                                "GACCDOC/ACCDOCDATE",
                                                "GINITIALACCDOC/ACCDOCNO",
                                                "GINITIALACCDOC/ACCDOCDATE",
                                                "GDI/DRAWERSTATUS",
                                                "SESSIONID",
                                                "GPROCESSINGDETAILS/CREDITDATE"};

// The members of one table a row reads, each found once per table and thread: a row finds its
// table's plan once and then reads each member where it stands.
struct RowPlan {
    const EdTable* table = nullptr;
    FoundField found[kPaths];
    // A text member seen in place: where it stands in the record and the most bytes it holds;
    // `max` is SIZE_MAX for a member that is no text. `wide`: the record goes on for the steps of
    // 16 bytes that cover the member's room, so its end is looked for a step at a time.
    struct Text {
        std::size_t at = 0;
        std::size_t max = SIZE_MAX;
        bool wide = false;
    } text[kPaths];
    // Each member's place in the record and its kind (kNone for a member the table lacks), next
    // to each other: a row reads its numbers without the fields' rows.
    static constexpr uint8_t kNone = 0xFF;
    struct Value {
        uint32_t at = 0;
        uint8_t kind = kNone;
    } value[kPaths];
};

// The length of the text at `p` (strnlen(p, max)), its room looked at 16 bytes a step: the
// caller knows the steps that cover the room stand in the record.
[[gnu::always_inline]] inline std::size_t wideTextLength(const char* p, std::size_t max) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (std::size_t n = 0; n < max; n += 16) {
        const auto z = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n)), zero)));
        if (z)
            return std::min(n + static_cast<std::size_t>(std::countr_zero(z)), max);
    }
    return max;
#else
    return strnlen(p, max);
#endif
}

const RowPlan& rowPlan(const EdTable& t, const void* rec) {
    // A day's payments are of a few types, and a packet's mostly of one.
    thread_local std::vector<std::unique_ptr<RowPlan>> plans;
    thread_local const RowPlan* last = nullptr;
    if (last && last->table == &t)
        return *last;
    for (const auto& p : plans)
        if (p->table == &t)
            return *(last = p.get());
    RowPlan& plan = *plans.emplace_back(std::make_unique<RowPlan>());
    plan.table = &t;
    for (int i = 0; i < kPaths; ++i) {
        FoundField& r = plan.found[i];
        const void* base = nullptr;
        r.f = edFieldAt(t, rec, kPathText[i], &base);
        if (!r.f)
            continue;
        r.base = static_cast<std::size_t>(static_cast<const char*>(base) -
                                          static_cast<const char*>(rec));
        plan.value[i] = {static_cast<uint32_t>(r.base + r.f->offset),
                         static_cast<uint8_t>(r.f->kind)};
        if (r.f->kind == EdKind::Text || r.f->kind == EdKind::TextNum ||
            r.f->kind == EdKind::Xmlns || r.f->kind == EdKind::SigText) {
            const std::size_t at = r.base + r.f->offset, max = r.f->cap ? r.f->cap - 1 : 0;
            plan.text[i] = {at, max, at + (max + 15) / 16 * 16 <= t.size};
        }
    }
    return *(last = &plan);
}

// A text column of a row made new, whose bytes are all clear: the value is written (cut to the
// column), its end and the room after it are clear already.
template <std::size_t N> void setNew(cstring<N>& column, std::string_view value) {
    copyShort(column.d, value.data(), std::min(value.size(), N - 1));
}

#if defined(__SSE2__)
// The first k bytes (0..16) of a 16-byte step kept, the rest cleared.
alignas(16) constexpr unsigned char kKeepBytes[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
[[gnu::always_inline]] inline __m128i keepFirst(std::size_t k) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeepBytes + 16 - k));
}
#endif

// A value of the message by its member path ("GPAYER/GBANK/BIC"), "" when the type lacks it. A
// text member is seen in place; any other value is written out into the reader's own string,
// which the next value reuses.
struct Msg {
    const RowPlan& plan;
    const void* rec;
    mutable std::string scratch;
    Msg(const EdTable& t, const void* r) : plan(rowPlan(t, r)), rec(r) {}
    // (Inline: a row reads some twenty texts in place, few other values.)
    [[gnu::always_inline]] std::string_view operator()(Path path) const {
        if (const RowPlan::Text& t = plan.text[path]; t.max != SIZE_MAX) [[likely]] {
            const char* p = static_cast<const char*>(rec) + t.at;
            return {p, t.wide ? wideTextLength(p, t.max) : strnlen(p, t.max)};
        }
        return other(path);
    }
    // The text member into a clear column of a row made new, as setNew(column, (*this)(path))
    // writes it. A column of 16 to 32 bytes from a member whose steps stand in the record is
    // written in steps of 16 bytes as its end is found: the value's bytes kept, those from its
    // end on cleared (the column's room there is clear already).
    template <std::size_t N> [[gnu::always_inline]] void put(cstring<N>& column, Path path) const {
#if defined(__SSE2__)
        if constexpr (N >= 16 && N <= 32) {
            if (const RowPlan::Text& t = plan.text[path]; t.wide && t.max) [[likely]] {
                const char* p = static_cast<const char*>(rec) + t.at;
                const __m128i zero = _mm_setzero_si128();
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                std::size_t n = 16;
                if (const auto z =
                        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, zero))))
                    n = static_cast<std::size_t>(std::countr_zero(z));
                else if (t.max > 16) {
                    // The steps cover 32 bytes of the member at least.
                    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
                    const auto zb =
                        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, zero)));
                    n = zb ? 16 + static_cast<std::size_t>(std::countr_zero(zb)) : 32;
                }
                n = std::min(std::min(n, t.max), N - 1);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(column.d),
                                 _mm_and_si128(a, keepFirst(std::min<std::size_t>(n, 16))));
                if (n > 16) {
                    // The rest up to the column's end, in the step that ends there (the member's
                    // steps reach it: n > 16 needs a room past 16 bytes).
                    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + N - 16));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(column.d + N - 16),
                                     _mm_and_si128(c, keepFirst(n - (N - 16))));
                }
                return;
            }
        } else if constexpr (N >= 2 && N < 16) {
            // A short column (a code, a status) from the first step of its member: the value's
            // bytes kept and the rest cleared in one step, of which the column's N bytes are
            // written (those from the value's end on are clear, its last byte among them).
            if (const RowPlan::Text& t = plan.text[path]; t.wide && t.max) [[likely]] {
                const __m128i a = _mm_loadu_si128(
                    reinterpret_cast<const __m128i*>(static_cast<const char*>(rec) + t.at));
                const auto z = static_cast<unsigned>(
                    _mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_setzero_si128())));
                const std::size_t n = std::min(
                    std::min(z ? static_cast<std::size_t>(std::countr_zero(z)) : 16, t.max), N - 1);
                alignas(16) char kept[16];
                _mm_store_si128(reinterpret_cast<__m128i*>(kept), _mm_and_si128(a, keepFirst(n)));
                std::memcpy(column.d, kept, N);
                return;
            }
        }
#endif
        setNew(column, (*this)(path));
    }
    // A long text column from its member (a name, the purpose): a text member's value was
    // measured up to its NUL just now, so the column only cuts it.
    template <std::size_t N> [[gnu::always_inline]] void text(atext<N>& column, Path path) const {
        if (plan.text[path].max != SIZE_MAX) [[likely]]
            column.assignMeasured((*this)(path));
        else
            column = other(path);
    }
    // A value that is no text member, written out.
    std::string_view other(Path path) const {
        if (!plan.found[path].f)
            return {};
        scratch = edValueText(*plan.table, rec, kPathText[path]);
        return scratch;
    }
    // A whole number, date or time as its number (what its text would read as); any other value
    // through its text.
    [[gnu::always_inline]] int32_t num(Path path) const {
        const RowPlan::Value& v = plan.value[path];
        const char* p = static_cast<const char*>(rec) + v.at;
        switch (v.kind) {
        case static_cast<uint8_t>(EdKind::Whole):
        case static_cast<uint8_t>(EdKind::Date):
        case static_cast<uint8_t>(EdKind::Time):
        case static_cast<uint8_t>(EdKind::TimeShift): {
            int32_t x = 0;
            std::memcpy(&x, p, sizeof x);
            return x == INT32_MIN ? 0 : x; // its text reads as none
        }
        case static_cast<uint8_t>(EdKind::Byte):
            return *reinterpret_cast<const uint8_t*>(p);
        default: {
            // Mostly up to nine digits alone, read here; any other text as edParseWhole reads it.
            const std::string_view d = (*this)(path);
            uint64_t x = 0;
            return edDigitsValue(d, 9, x) ? static_cast<int32_t>(x) : edParseWhole(d);
        }
        }
    }
    // The amount in kopecks, 0 when the type has none.
    int64_t amount(Path path) const {
        const RowPlan::Value& v = plan.value[path];
        if (v.kind == static_cast<uint8_t>(EdKind::Amount)) {
            const int64_t x =
                reinterpret_cast<const edsum*>(static_cast<const char*>(rec) + v.at)->v;
            if (x >= 0)
                return x;
        }
        return std::stoll("0" + std::string((*this)(path)));
    }
};

// The member paths of a party: its account, name, INN, KPP, bank's BIC and correspondent account.
struct PartyPaths {
    Path acc, name, inn, kpp, bic, corr;
};
constexpr PartyPaths kPayer{kPayerAcc, kPayerName, kPayerInn, kPayerKpp, kPayerBic, kPayerCorr};
constexpr PartyPaths kPayee{kPayeeAcc, kPayeeName, kPayeeInn, kPayeeKpp, kPayeeBic, kPayeeCorr};

void party(const Msg& m, const PartyPaths& p, cstring<31>& acc, decltype(tqED1__::PAYERNAME)& name,
           cstring<18>& inn, cstring<18>& kpp, cstring<31>& bic, cstring<31>& corr) {
    m.put(acc, p.acc);
    m.text(name, p.name);
    m.put(inn, p.inn);
    m.put(kpp, p.kpp);
    m.put(bic, p.bic);
    m.put(corr, p.corr);
}

// The account, name and BIC of the payer and of the payee of an order (ED109, ED111): six
// paths in that order from `first`.
void orderParties(const Msg& m, tqED1__& e, Path first) {
    const auto at = [&](int i) { return static_cast<Path>(first + i); };
    m.put(e.PAYERPERSONALACC, at(0));
    m.text(e.PAYERNAME, at(1));
    m.put(e.PAYERBANKBIC, at(2));
    m.put(e.PAYEEPERSONALACC, at(3));
    m.text(e.PAYEENAME, at(4));
    m.put(e.PAYEEBANKBIC, at(5));
}

} // namespace

int PaymentList::mEPD_FillListRow(cUFEBC& u, tqED1__& e, const gEDRef& parent) {
    EdAny keep = std::move(e.SZBUFFER);
    const int32_t tp = e.ED_TYPE;
    decltype(tqED1__::SZTRIP) trip = std::move(e.SZTRIP);
    e = tqED1__{};
    e.ED_TYPE = tp;
    e.SZBUFFER = std::move(keep);
    e.SZTRIP = std::move(trip);
    return mEPD_FillNewRow(u, e, parent);
}

int PaymentList::mEPD_FillNewRow(cUFEBC& u, tqED1__& e, const gEDRef& parent) {
    if (!e.SZBUFFER) {
        e.GPARENT_REF = parent;
        return 0;
    }
    return mEPD_FillNewRow(u, e, parent, *e.SZBUFFER.type, e.SZBUFFER.rec.get());
}

int PaymentList::mEPD_FillNewRow(cUFEBC& u, tqED1__& e, const gEDRef& parent, const EdType& t,
                                 const void* rec) {
    (void)u;
    const int type = e.ED_TYPE;
    e.GPARENT_REF = parent;
    const Msg m{*t.table, rec};
    e.EDNO = edNo(t, rec);
    e.EDDATE = edDate(t, rec);
    setNew(e.EDAUTHOR, edAuthor(t, rec));
    e.GFILEPOS.ID = edFileId(t, rec);
    e.SUM.v = m.amount(kSum);
    m.put(e.SYSTEMCODE, kSystemCode);
    // Payments of a day hold one namespace or a few: a value equal to the one before is shared.
    static thread_local stext<31> lastXmlns;
    const std::string_view xmlns = m(kXmlns);
    if (!tqxml_detail::sameText(lastXmlns.view(), xmlns))
        lastXmlns = xmlns;
    e.XMLNS = lastXmlns;
    const bool like101 = type == 101 || type == 104 || type == 105 || type == 108 || type == 102 ||
                         type == 103 || type == 113 || type == 114 || type == 110;
    if (type != 109)
        e.PAYTKIND = m.num(kPaytKind);
    if (type == 101 || type == 104 || type == 105 || type == 108 || type == 103 || type == 113 ||
        type == 114 || type == 110 || type == 107 || type == 109)
        e.PRIORITY = m.num(kPriority);
    if (like101) {
        party(m, kPayer, e.PAYERPERSONALACC, e.PAYERNAME, e.PAYERINN, e.PAYERKPP, e.PAYERBANKBIC,
              e.PAYERBANKCORRESPACC);
        party(m, kPayee, e.PAYEEPERSONALACC, e.PAYEENAME, e.PAYEEINN, e.PAYEEKPP, e.PAYEEBANKBIC,
              e.PAYEEBANKCORRESPACC);
    } else if (type == 107) {
        m.put(e.PAYERBANKBIC, kInstructingBic);
        m.put(e.PAYERBANKCORRESPACC, kInstructingCorr);
        m.put(e.PAYEEBANKBIC, kInstructedBic);
        m.put(e.PAYEEBANKCORRESPACC, kInstructedCorr);
    } else if (type == 109) {
        orderParties(m, e, kPayerOrdAcc);
    } else if (type == 111) {
        orderParties(m, e, kMemoPayerAcc);
    }
    // Texts were decoded once when they were read: nothing is decoded again here.
    if (type == 102)
        m.text(e.PURPOSE, kGoodsDescription);
    else if (type == 107)
        m.text(e.PURPOSE, kSndr2RecvrInfo);
    else if (type == 111)
        m.text(e.PURPOSE, kRefDocInfo);
    else if (type != 110)
        m.text(e.PURPOSE, kPurpose);
    e.ACCDOCNO = m.num(type == 111 ? kInitialAccDocNo : kAccDocNo);
    e.ACCDOCDATE = m.num(type == 111 ? kInitialAccDocDate : kAccDocDate);
    if (type == 101 || type == 104 || type == 105 || type == 108 || type == 114)
        m.put(e.DS, kDrawerStatus);
    if (type == 101 || type == 104 || type == 105 || type == 108 || type == 114 || type == 103 ||
        type == 113 || type == 107) {
        m.put(e.SZSESSIONID, kSessionId);
        // Most payments carry no session: an empty text reads as 0.
        e.SESSIONID = e.SZSESSIONID.empty() ? 0 : edParseWhole(e.SZSESSIONID.view());
        e.LCREDITDATE = m.num(kCreditDate);
    }
    return 0;
}

int PaymentList::mFreeEPDLists(cUFEBC& u, Queue<tqED1__>& list, EdDayIndex* index) {
    (void)u;
    constexpr auto each = [](tqED1__& e) {
        if ((e.ED_TYPE == 108 || e.ED_TYPE == 109) && e.SZBUFFER)
            edRegistry().release(e.SZBUFFER);
    };
    if (index)
        index->freeAlong(list.items(), each);
    else
        releasePaymentRows(list.items(), each);
    return 0;
}

int PaymentList::loadPayment(cUFEBC& u, const EdAny& msg, const EdLoadContext& at) {
    if (!msg)
        return -1;
    const EdType& t = *msg.type;
    if (at.checkDate) {
        const std::string caller = t.name + " EDDate";
        const int32_t date = edDate(t, msg.rec.get());
        const int ok =
            t.number == 111 ? u.mCheckEDDate(caller, date) : u.mCheckEDDateNotLater(caller, date);
        if (!ok)
            return -1;
    }
    auto take = [&](tqED1__& e) {
        if (u.mXML_CheckUniqueED(at, e.EDAUTHOR.view(), e.EDDATE, t.name, t.name, e.EDNO, &msg) !=
            0)
            return -1;
        // The information packet's payments have a list of their own; a row made there stays.
        tqED1__& kept = at.row && at.rowInList ? e : [&]() -> tqED1__& {
            Queue<tqED1__>& list = at.packetKind == "PacketEID" ? *u.PQED11_ : *u.PQED1__;
            return list.items().emplace_back(std::move(e));
        }();
        // The day keeps the message packed (most of a payment's record is empty room); a window,
        // a writer or a copy to compare makes it whole again when it asks.
        if (t.packable && t.table)
            kept.SZBUFFER.rec.pack(t.table->size, t.make);
        return 0;
    };
    // A row the packet reader filled is taken over; only a payment alone builds its own, in a
    // room of its own (a packet's payment does not wait for a row cleared that it never uses).
    if (at.row)
        return take(*static_cast<tqED1__*>(at.row));
    tqED1__ e;
    e.ED_TYPE = t.number;
    e.SZBUFFER = msg;
    gEDRef parent;
    parent.EDNO = at.packetNo;
    parent.EDDATE = at.packetDate;
    parent.EDAUTHOR = at.packetAuthor;
    mEPD_FillListRow(u, e, parent);
    e.GFILEPOS.ID = at.fileId;
    e.SZPARENT_EDTYPE = at.packetKind;
    return take(e);
}

} // namespace tq
