// The service messages in the day: loaders, linkings, the day's lists and the file names.
#include "ufebs/service/svc_service.h"

#include "platform/clock.h"
#include "platform/fs.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/payment_list.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

namespace tq {

namespace {

std::atomic<SvcWindows*> gSvcWindows{nullptr};

std::string keyText(std::string_view author, int32_t date, int32_t no) {
    std::string k(author);
    k += '|';
    k += std::to_string(date);
    k += '|';
    k += std::to_string(no);
    return k;
}

// Where a reference block (GINITIALED, GEDREFID) stands in a table's record; -1 none.
long refOffset(const EdTable& t, std::string_view label) {
    for (const EdField& f : t.fields)
        if (f.kind == EdKind::Block && label == f.label)
            return static_cast<long>(f.offset);
    return -1;
}

// The answers of one type by the key they refer to: built once per linking, so a day of many
// requests and answers is joined in one pass over each.
class RefIndex {
public:
    RefIndex(cUFEBC& u, std::string_view type, std::string_view refLabel, bool last) {
        const EdType* t = edRegistry().find(type);
        EdDayList* l = t ? u.PQ(type) : nullptr;
        if (!t || !t->table || !l)
            return;
        type_ = t;
        const long off = refOffset(*t->table, refLabel);
        if (off < 0)
            return;
        map_.reserve(l->records());
        for (std::size_t i = 1; i <= l->records(); ++i) {
            const void* rec = l->at(i);
            const auto& ref = *reinterpret_cast<const gEDRef*>(static_cast<const char*>(rec) + off);
            if (ref.EDNO == 0)
                continue;
            const std::string k = keyText(ref.EDAUTHOR.view(), ref.EDDATE, ref.EDNO);
            if (last)
                map_[k] = rec;
            else
                map_.emplace(k, rec);
        }
    }
    const void* find(std::string_view author, int32_t date, int32_t no) const {
        auto it = map_.find(keyText(author, date, no));
        return it == map_.end() ? nullptr : it->second;
    }
    const EdType* type() const { return type_; }

private:
    const EdType* type_ = nullptr;
    std::unordered_map<std::string, const void*> map_;
};

void replyKey(gReply2xx& r, const EdType& t, const void* rec) {
    r.GEDREF.EDNO = edNo(t, rec);
    r.GEDREF.EDDATE = edDate(t, rec);
    r.GEDREF.EDAUTHOR = edAuthor(t, rec);
}

// An answer that only names itself (ED205, ED211, ED219, ED241, ED374).
void replyPlain(gReply2xx& r, int type, const EdType& t, const void* rec) {
    r = gReply2xx{};
    r.EDTYPE = type;
    replyKey(r, t, rec);
}

void reply201(gReply2xx& r, const gED201& a) {
    r = gReply2xx{};
    r.EDTYPE = 201;
    r.CTRLCODE = a.CTRLCODE.view();
    r.CTRLTIME = a.LCTRLTIME;
    r.ANNOTATION = a.CTRLCODE.str() + " " + a.ANNOTATION.str();
    r.GEDREF.EDNO = a.EDNO;
    r.GEDREF.EDDATE = a.EDDATE;
    r.GEDREF.EDAUTHOR = a.EDAUTHOR.view();
}

// An ED208 status: its result code and the code's text, or for "3" (not delivered) its control
// code and annotation.
void reply208(cUFEBC& u, gReply2xx& r, const EdType& t, const void* rec) {
    const EdTable& tb = *t.table;
    const std::string result = edValueText(tb, rec, "RESULTCODE");
    std::string text = edValueText(tb, rec, "SZRESULTCODE");
    if (text.empty())
        u.mGetCodeText("ResultCode", result, text);
    r = gReply2xx{};
    r.EDTYPE = 208;
    r.CTRLCODE = edValueText(tb, rec, "CTRLCODE");
    r.ANNOTATION = result == "3"
                       ? edValueText(tb, rec, "CTRLCODE") + " " + edValueText(tb, rec, "ANNOTATION")
                       : result + " " + text;
    replyKey(r, t, rec);
}

template <class T>
int linkRows(cUFEBC& u, std::string_view type, const std::function<bool(T&)>& f) {
    auto* rows = u.PQof<T>(type);
    if (!rows)
        return 0;
    for (T& r : *rows)
        f(r);
    return 0;
}

// The answers of a request in their order: each answer type by the request's key in the
// reference it names, the refusing ED201 last; the first that has one wins, none keeps the
// answer group as it was.
struct Rule {
    const char* type;
    const char* ref; // "GINITIALED" or "GEDREFID"
    bool last;       // the last matching answer counts (ED208)
};

template <class T> int linkBy(cUFEBC& u, std::string_view type, std::initializer_list<Rule> rules) {
    std::vector<RefIndex> idx;
    idx.reserve(rules.size());
    for (const Rule& r : rules)
        idx.emplace_back(u, r.type, r.ref, r.last);
    const RefIndex refusals(u, "ED201", "GEDREFID", false);
    return linkRows<T>(u, type, [&](T& r) {
        const std::string_view author = r.EDAUTHOR.view();
        for (const RefIndex& i : idx) {
            const void* a = i.find(author, r.EDDATE, r.EDNO);
            if (!a)
                continue;
            if (i.type()->number == 208)
                reply208(u, r.GREPLY, *i.type(), a);
            else
                replyPlain(r.GREPLY, i.type()->number, *i.type(), a);
            return true;
        }
        if (const void* a = refusals.find(author, r.EDDATE, r.EDNO)) {
            reply201(r.GREPLY, *static_cast<const gED201*>(a));
            return true;
        }
        return false;
    });
}

} // namespace

SvcWindows* setSvcWindows(SvcWindows* w) {
    return gSvcWindows.exchange(w);
}
SvcWindows* svcWindows() {
    return gSvcWindows.load();
}

int svcLinkAnswers(cUFEBC& u, std::string_view type) {
    const Rule ed208{"ED208", "GEDREFID", true};
    // The requests whose answer group is the information messages' layout.
    if (type == "ED202")
        return linkBy<gED202>(u, type,
                              {{"ED205", "GINITIALED", false}, {"ED215", "GINITIALED", false}});
    if (type == "ED203")
        return linkBy<gED203>(u, type,
                              {{"ED215", "GINITIALED", false}, {"ED207", "GINITIALED", false}});
    if (type == "ED210")
        return linkBy<gED210>(u, type,
                              {{"ED211", "GINITIALED", false},
                               {"ED217", "GINITIALED", false},
                               {"ED221", "GINITIALED", false}});
    if (type == "ED218")
        return linkBy<gED218>(u, type, {{"ED219", "GINITIALED", false}});
    if (type == "ED220")
        return linkBy<gED220>(u, type,
                              {{"ED205", "GINITIALED", false}, {"ED211", "GINITIALED", false}});
    if (type == "ED240")
        return linkBy<gED240>(u, type, {{"ED241", "GINITIALED", false}});
    if (type == "ED242")
        return linkBy<gED242>(u, type, {});
    if (type == "ED243")
        return linkBy<gED243>(u, type, {ed208});
    if (type == "ED243_V2")
        return linkBy<gED243_v2>(u, type, {ed208});
    if (type == "ED244")
        return linkBy<gED244>(u, type, {ed208});
    if (type == "ED244_V2")
        return linkBy<gED244_v2>(u, type, {ed208});
    if (type == "ED273")
        return linkBy<gED273>(u, type, {ed208});
    if (type == "ED274")
        return linkBy<gED274>(u, type, {ed208});
    if (type == "ED276")
        return linkBy<gED276>(u, type, {ed208});
    if (type == "ED373")
        return linkBy<gED373>(u, type, {{"ED374", "GINITIALED", false}});
    return 0;
}

// ---- The day's lists -----------------------------------------------------------------------

std::vector<tqCreditInfo> svcCreditInfo(cUFEBC& u) {
    std::vector<tqCreditInfo> out;
    if (auto* l = u.PQof<gED217>("ED217"))
        for (const gED217& m : *l)
            out.insert(out.end(), m.PQCREDITINFO.begin(), m.PQCREDITINFO.end());
    return out;
}

std::vector<tqAccDocInfo> svcAccDocInfo(cUFEBC& u) {
    std::vector<tqAccDocInfo> out;
    if (auto* l = u.PQof<gED217>("ED217"))
        for (const gED217& m : *l)
            out.insert(out.end(), m.PQACCDOCINFO.begin(), m.PQACCDOCINFO.end());
    return out;
}

std::vector<tqEDRequisiteList> svcRequisiteList(cUFEBC& u) {
    std::vector<tqEDRequisiteList> out;
    if (auto* l = u.PQof<gED241>("ED241"))
        for (const gED241& m : *l)
            out.insert(out.end(), m.PQEDREQUISITELIST.begin(), m.PQEDREQUISITELIST.end());
    return out;
}

std::vector<tqTUInfo> svcTUInfo(cUFEBC& u) {
    std::vector<tqTUInfo> out;
    if (auto* l = u.PQof<gED374>("ED374"))
        for (const gED374& m : *l)
            for (tqTUInfo o : m.PQTUINFO) {
                o.CUSTOMERS.clear();
                out.push_back(std::move(o));
            }
    return out;
}

std::vector<tqCustomerInfo> svcCustomerInfo(cUFEBC& u) {
    std::vector<tqCustomerInfo> out;
    if (auto* l = u.PQof<gED374>("ED374"))
        for (const gED374& m : *l)
            for (const tqTUInfo& o : m.PQTUINFO)
                out.insert(out.end(), o.CUSTOMERS.begin(), o.CUSTOMERS.end());
    return out;
}

namespace {

tqListBESP bespOf(const tqCustomerInfo& c) {
    tqListBESP b;
    b.SZBIC = c.BIC.view();
    b.SZBANKNAME = c.NAME.view();
    b.IDMEMBERTYPE = c.MEMBERTYPE.view();
    b.SZMEMBERTYPE = c.SZMEMBERTYPE.view();
    b.STOPPAGEMODE = c.STOPPAGEMODE.view();
    b.SZSTOPPAGEMODE = c.SZSTOPPAGEMODE.view();
    b.STOPPAGEDATE = c.STOPPAGEDATE;
    b.STOPPAGEENDDATE = c.STOPPAGEENDDATE;
    b.STOPPAGEREASON = c.STOPPAGEREASON.view();
    b.SZSTOPPAGEREASON = c.SZSTOPPAGEREASON.view();
    b.REASONADDTEXT = c.REASONADDTEXT.view();
    return b;
}

} // namespace

std::vector<tqListBESP> svcListBESP(cUFEBC& u) {
    std::map<std::string, tqListBESP> byBic;
    for (const tqCustomerInfo& c : svcCustomerInfo(u))
        if (!c.BIC.empty())
            byBic[c.BIC.str()] = bespOf(c);
    std::vector<tqListBESP> out;
    out.reserve(byBic.size());
    for (auto& [bic, b] : byBic)
        out.push_back(std::move(b));
    return out;
}

void svcStopEntries(cUFEBC& u, const gED374& m) {
    auto& items = u.PQSTOPBESP->items();
    for (const tqTUInfo& o : m.PQTUINFO)
        for (const tqCustomerInfo& c : o.CUSTOMERS) {
            if (c.STOPPAGEMODE.view() != "2" && c.STOPPAGEDATE == 0)
                continue;
            tqStopBESP e;
            e.SZEDTYPE = "ED374";
            e.SZEDDESC = m.SZDICTIONMODE.view().substr(0, 63);
            e.BIC = c.BIC.view();
            e.NAME = c.NAME.view();
            e.STOPPAGEMODE = c.STOPPAGEMODE.view();
            e.SZSTOPPAGEMODE = c.SZSTOPPAGEMODE.view();
            e.STOPPAGEDATE = c.STOPPAGEDATE;
            e.STOPPAGEENDDATE = c.STOPPAGEENDDATE;
            e.STOPPAGEREASON = c.STOPPAGEREASON.view();
            e.SZSTOPPAGEREASON = c.SZSTOPPAGEREASON.view();
            e.REASONADDTEXT = c.REASONADDTEXT.view();
            e.EDNO = m.EDNO;
            e.EDDATE = m.EDDATE;
            e.EDAUTHOR = m.EDAUTHOR.view();
            e.GFILEPOS = m.GFILEPOS;
            auto at = std::upper_bound(
                items.begin(), items.end(), e.GFILEPOS.ID,
                [](int32_t id, const tqStopBESP& r) { return id < r.GFILEPOS.ID; });
            items.insert(at, e);
        }
}

gEDRef svcReport318(cUFEBC& u) {
    gEDRef k;
    if (auto* l = u.PQof<gED219>("ED219"))
        for (const gED219& r : *l)
            if (r.REPORTID.view() == "0401318") {
                k.EDNO = r.EDNO;
                k.EDDATE = r.EDDATE;
                k.EDAUTHOR = r.EDAUTHOR.view();
            }
    return k;
}

// ---- File names ------------------------------------------------------------------------------

namespace {

bool digits(std::string_view s, std::size_t n) {
    return s.size() == n &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string dayAndNo(const EdType& t, const void* rec, std::string_view middle) {
    const Ymd d = ymdFromDate(edDate(t, rec));
    char day[8], no[16];
    std::snprintf(day, sizeof day, "_%02d_", d.day);
    std::snprintf(no, sizeof no, "%09d", edNo(t, rec));
    std::string s = day;
    if (!middle.empty())
        s += std::string(middle) + "_";
    return s + no + ".xml";
}

} // namespace

std::string svcClarificationFileName(cUFEBC& u, const EdType& t, const void* rec) {
    const std::string_view author = edAuthor(t, rec);
    return std::string(u.SZCURRPATH.view()) + (t.table ? t.table->name : t.name.c_str()) +
           dayAndNo(t, rec, digits(author, 10) ? author : std::string_view());
}

std::string svcReportFileName(cUFEBC& u, const EdType& t, const void* rec) {
    const std::string_view id = static_cast<const gED219*>(rec)->REPORTID.view();
    const bool ok = !id.empty() &&
                    std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
    return std::string(u.SZCURRPATH.view()) + "ED219" + dayAndNo(t, rec, ok ? id : "");
}

std::string svcReportText(cUFEBC& u, const gED219& r) {
    if (r.P_PTR1 == 0 && r.P_PTR2 == 0)
        return r.REPORTSHORT.str();
    if (r.P_PTR1 <= 0 || r.P_PTR2 < r.P_PTR1)
        return {};
    std::string file = r.GFILEPOS.SZFN.str();
    if (file.empty())
        if (const tqDayFile* f = u.dayFile(r.GFILEPOS.ID))
            file = f->SZFILE.str();
    std::string body;
    if (file.empty() || !fs::readAll(file, body).ok())
        return {};
    // Positions of a text the file is not (a message taken out of an envelope) may lie past
    // the file's end: nothing outside what was read is ever shown.
    if (static_cast<std::size_t>(r.P_PTR2) > body.size())
        return {};
    return body.substr(static_cast<std::size_t>(r.P_PTR1) - 1,
                       static_cast<std::size_t>(r.P_PTR2 - r.P_PTR1 + 1));
}

std::string svcEPDFieldName(std::string_view no) {
    static const std::map<std::string, std::string, std::less<>> names = {
        {"60", "ИНН плательщика"},
        {"61", "ИНН получателя"},
        {"101", "Статус составителя расчетного документа"},
        {"102", "КПП плательщика"},
        {"103", "КПП получателя"},
        {"104", "Код бюджетной классификации"},
        {"105", "Код ОКТМО (ОКАТО)"},
        {"106", "Основание налогового платежа"},
        {"107", "Налоговый период"},
        {"108", "Номер налогового документа"},
        {"109", "Дата налогового документа"},
        {"110", "Тип налогового платежа"},
    };
    auto it = names.find(no);
    return it == names.end() ? std::string() : it->second;
}

} // namespace tq
