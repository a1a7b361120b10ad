// The summary columns of a payment and the payment types' day loaders.
#include "ufebs/incoming/payment_list.h"

#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"

#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

namespace tq {

namespace {

// A member of a type's table found by its path: the field and where its (nested) record starts
// within the message's record. Blocks stand at fixed offsets, so one search serves every message
// of the type.
struct FoundField {
    const EdField* f = nullptr;
    std::size_t base = 0;
};

// The paths a row reads are literals: each is searched once per table and thread, by its address.
const FoundField& foundField(const EdTable& t, const void* rec, std::string_view path) {
    struct Key {
        const EdTable* t;
        const char* path;
        std::size_t size;
        bool operator==(const Key& o) const { return t == o.t && path == o.path && size == o.size; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.t) * 31 + std::hash<const void*>()(k.path) + k.size;
        }
    };
    thread_local std::unordered_map<Key, FoundField, KeyHash> found;
    const Key k{&t, path.data(), path.size()};
    auto it = found.find(k);
    if (it != found.end())
        return it->second;
    FoundField r;
    const void* base = nullptr;
    r.f = edFieldAt(t, rec, path, &base);
    if (r.f)
        r.base = static_cast<std::size_t>(static_cast<const char*>(base) -
                                          static_cast<const char*>(rec));
    return found.emplace(k, r).first->second;
}

// A value of the message by its member path ("GPAYER/GBANK/BIC"), "" when the type lacks it. A
// text member is seen in place; any other value is written out into the reader's own string,
// which the next value reuses.
struct Msg {
    const EdTable& table;
    const void* rec;
    mutable std::string scratch;
    std::string_view operator()(std::string_view path) const {
        const FoundField& ff = foundField(table, rec, path);
        if (!ff.f)
            return {};
        if (ff.f->kind == EdKind::Text || ff.f->kind == EdKind::TextNum ||
            ff.f->kind == EdKind::Xmlns || ff.f->kind == EdKind::SigText)
            return edText(static_cast<const char*>(rec) + ff.base, *ff.f);
        scratch = edValueText(table, rec, path);
        return scratch;
    }
    // A whole number, date or time as its number (what its text would read as); any other value
    // through its text.
    int32_t num(std::string_view path) const {
        const FoundField& ff = foundField(table, rec, path);
        if (ff.f) {
            const char* p = static_cast<const char*>(rec) + ff.base + ff.f->offset;
            switch (ff.f->kind) {
            case EdKind::Whole:
            case EdKind::Date:
            case EdKind::Time:
            case EdKind::TimeShift: {
                int32_t v = 0;
                std::memcpy(&v, p, sizeof v);
                return v == INT32_MIN ? 0 : v; // its text reads as none
            }
            case EdKind::Byte:
                return *reinterpret_cast<const uint8_t*>(p);
            default:
                break;
            }
        }
        return edParseWhole((*this)(path));
    }
    // The amount in kopecks, 0 when the type has none.
    int64_t amount(std::string_view path) const {
        const FoundField& ff = foundField(table, rec, path);
        if (ff.f && ff.f->kind == EdKind::Amount) {
            const int64_t v = reinterpret_cast<const edsum*>(static_cast<const char*>(rec) +
                                                             ff.base + ff.f->offset)
                                  ->v;
            if (v >= 0)
                return v;
        }
        return std::stoll("0" + std::string((*this)(path)));
    }
};

// The member paths of a party: its account, name, INN, KPP, bank's BIC and correspondent account.
struct PartyPaths {
    std::string_view acc, name, inn, kpp, bic, corr;
};
constexpr PartyPaths kPayer{"GPAYER/PERSONALACC", "GPAYER/NAME",      "GPAYER/INN",
                            "GPAYER/KPP",         "GPAYER/GBANK/BIC", "GPAYER/GBANK/CORRESPACC"};
constexpr PartyPaths kPayee{"GPAYEE/PERSONALACC", "GPAYEE/NAME",      "GPAYEE/INN",
                            "GPAYEE/KPP",         "GPAYEE/GBANK/BIC", "GPAYEE/GBANK/CORRESPACC"};

void party(const Msg& m, const PartyPaths& p, cstring<31>& acc, ctext<161>& name, cstring<18>& inn,
           cstring<18>& kpp, cstring<31>& bic, cstring<31>& corr) {
    acc = m(p.acc);
    name = m(p.name);
    inn = m(p.inn);
    kpp = m(p.kpp);
    bic = m(p.bic);
    corr = m(p.corr);
}

} // namespace

int PaymentList::mEPD_FillListRow(cUFEBC& u, tqED1__& e, const gEDRef& parent) {
    EdAny keep = std::move(e.SZBUFFER);
    const int32_t tp = e.ED_TYPE;
    ctext<31> trip = std::move(e.SZTRIP);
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
    e.EDAUTHOR = edAuthor(t, rec);
    e.GFILEPOS.ID = edFileId(t, rec);
    e.SUM.v = m.amount("SUM");
    e.SYSTEMCODE = m("SYSTEMCODE");
    // Payments of a day hold one namespace or a few: a value equal to the one before is shared.
    static thread_local stext<31> lastXmlns;
    const std::string_view xmlns = m("XMLNS");
    if (lastXmlns != xmlns)
        lastXmlns = xmlns;
    e.XMLNS = lastXmlns;
    const bool like101 = type == 101 || type == 104 || type == 105 || type == 108 || type == 102 ||
                         type == 103 || type == 113 || type == 114 || type == 110;
    if (type != 109)
        e.PAYTKIND = m.num("PAYTKIND");
    if (type == 101 || type == 104 || type == 105 || type == 108 || type == 103 || type == 113 ||
        type == 114 || type == 110 || type == 107 || type == 109)
        e.PRIORITY = m.num("PRIORITY");
    if (like101) {
        party(m, kPayer, e.PAYERPERSONALACC, e.PAYERNAME, e.PAYERINN, e.PAYERKPP, e.PAYERBANKBIC,
              e.PAYERBANKCORRESPACC);
        party(m, kPayee, e.PAYEEPERSONALACC, e.PAYEENAME, e.PAYEEINN, e.PAYEEKPP, e.PAYEEBANKBIC,
              e.PAYEEBANKCORRESPACC);
    } else if (type == 107) {
        e.PAYERBANKBIC = m("GINSTRUCTINGAGENT/BIC");
        e.PAYERBANKCORRESPACC = m("GINSTRUCTINGAGENT/CORRESPACC");
        e.PAYEEBANKBIC = m("GINSTRUCTEDAGENT/BIC");
        e.PAYEEBANKCORRESPACC = m("GINSTRUCTEDAGENT/CORRESPACC");
    } else if (type == 109) {
        e.PAYERPERSONALACC = m("GPAYERORD/ACC");
        e.PAYERNAME = m("GPAYERORD/NAME");
        e.PAYERBANKBIC = m("GPAYERORD/BIC");
        e.PAYEEPERSONALACC = m("GPAYEEORD/ACC");
        e.PAYEENAME = m("GPAYEEORD/NAME");
        e.PAYEEBANKBIC = m("GPAYEEORD/BIC");
    } else if (type == 111) {
        e.PAYERPERSONALACC = m("GMEMOORDERPAYER/ACC");
        e.PAYERNAME = m("GMEMOORDERPAYER/ACCNAME");
        e.PAYERBANKBIC = m("GMEMOORDERPAYER/BIC");
        e.PAYEEPERSONALACC = m("GMEMOORDERPAYEE/ACC");
        e.PAYEENAME = m("GMEMOORDERPAYEE/ACCNAME");
        e.PAYEEBANKBIC = m("GMEMOORDERPAYEE/BIC");
    }
    // Texts were decoded once when they were read: nothing is decoded again here.
    if (type == 102)
        e.PURPOSE = m("GOODSDESCRIPTION");
    else if (type == 107)
        e.PURPOSE = m("SNDR2RECVRINFO");
    else if (type == 111)
        e.PURPOSE = m("REFDOCINFO");
    else if (type != 110)
        e.PURPOSE = m("PURPOSE");
    e.ACCDOCNO = m.num(type == 111 ? "GINITIALACCDOC/ACCDOCNO" : "GACCDOC/ACCDOCNO");
    e.ACCDOCDATE = m.num(type == 111 ? "GINITIALACCDOC/ACCDOCDATE" : "GACCDOC/ACCDOCDATE");
    if (type == 101 || type == 104 || type == 105 || type == 108 || type == 114)
        e.DS = m("GDI/DRAWERSTATUS");
    if (type == 101 || type == 104 || type == 105 || type == 108 || type == 114 || type == 103 ||
        type == 113 || type == 107) {
        e.SZSESSIONID = m("SESSIONID");
        e.SESSIONID = edParseWhole(e.SZSESSIONID.view());
        e.LCREDITDATE = m.num("GPROCESSINGDETAILS/CREDITDATE");
    }
    return 0;
}

int PaymentList::mFreeEPDLists(cUFEBC& u, Queue<tqED1__>& list) {
    (void)u;
    for (tqED1__& e : list)
        if ((e.ED_TYPE == 108 || e.ED_TYPE == 109) && e.SZBUFFER)
            edRegistry().release(e.SZBUFFER);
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
    // A row the packet reader filled is taken over; only a payment alone builds its own.
    std::optional<tqED1__> built;
    tqED1__& e = at.row ? *static_cast<tqED1__*>(at.row) : built.emplace();
    if (!at.row) {
        e.ED_TYPE = t.number;
        e.SZBUFFER = msg;
        gEDRef parent;
        parent.EDNO = at.packetNo;
        parent.EDDATE = at.packetDate;
        parent.EDAUTHOR = at.packetAuthor;
        mEPD_FillListRow(u, e, parent);
        e.GFILEPOS.ID = at.fileId;
        e.SZPARENT_EDTYPE = at.packetKind;
    }
    if (u.mXML_CheckUniqueED(at, e.EDAUTHOR.view(), e.EDDATE, t.name, t.name, e.EDNO, &msg) != 0)
        return -1;
    // The information packet's payments have a list of their own.
    Queue<tqED1__>& list = at.packetKind == "PacketEID" ? *u.PQED11_ : *u.PQED1__;
    list.items().push_back(std::move(e));
    // The day keeps the message packed (most of a payment's record is empty room); a window, a
    // writer or a copy to compare makes it whole again when it asks.
    if (t.packable && t.table)
        list.items().back().SZBUFFER.rec.pack(t.table->size, t.make);
    return 0;
}

} // namespace tq
