// The service messages in the day: loaders, linkings, the day's lists and the file names.
#include "ufebs/service/svc_service.h"

#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/number_text.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/payment_list.h"
#include "ufebs/incoming/rnp_reports.h"
#include "ufebs/workplace/workplace_lists.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tq {

// ---- The day's lists -----------------------------------------------------------------------

std::vector<tqCreditInfo> svcCreditInfo(cUFEBC& u) {
    std::vector<tqCreditInfo> out;
    if (auto* l = u.PQof<gED217>("ED217"))
        for (const gED217& m : *l)
            out.insert(out.end(), m.PQCREDITINFO.begin(), m.PQCREDITINFO.end());
    return out;
}

// Reads the flat list that the ED217 table's afterAll builds, since by then the operations' own
// ACCDOCS are empty. ID_CREDITINFO starts again at 1 in each message, so a document is matched to
// its operation by number and message key together.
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
                // The loop variable is a copy, so dropping the participants here leaves the
                // message's own offices whole for svcCustomerInfo and svcStopEntries.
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
    // The map holds one row per BIC and sorts by its text. A later participant replaces the whole
    // row, not single fields: if the first has a stoppage date and the second has none, the result
    // has none.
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

void svcWorkplaceLists(cUFEBC& u) {
    WorkplaceLists& w = workplaceLists(u);
    // Each list is emptied before its rows are added, so a second call does not double them.
    w.PQCUSTOMERINFO.free();
    for (const tqCustomerInfo& c : svcCustomerInfo(u))
        w.PQCUSTOMERINFO.add(c);
    w.PQLISTBESP.free();
    for (const tqListBESP& b : svcListBESP(u))
        w.PQLISTBESP.add(b);
}

void svcStopEntries(cUFEBC& u, const gED374& m) {
    auto& items = u.PQSTOPBESP->items();
    for (const tqTUInfo& o : m.PQTUINFO)
        for (const tqCustomerInfo& c : o.CUSTOMERS) {
            // Mode "2" passes with or without a date, other modes need one: "1" with date 0 is
            // skipped, "1" with a date is kept.
            if (c.STOPPAGEMODE.view() != "2" && c.STOPPAGEDATE == 0)
                continue;
            tqStopBESP e;
            e.SZEDTYPE = "ED374";
            // The description is cut to its first 63 characters; a shorter one is taken whole.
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
            // The search needs the list in ascending order of GFILEPOS.ID, and this insertion
            // keeps it so. A new row goes after those with the same number: with 3, 5, 5, 8 in the
            // list, another 5 lands before the 8, so participants of one message stay in their
            // order.
            auto at = std::upper_bound(
                items.begin(), items.end(), e.GFILEPOS.ID,
                [](int32_t id, const tqStopBESP& r) { return id < r.GFILEPOS.ID; });
            items.insert(at, e);
        }
}

int svcPrintReport318(cUFEBC& u, std::string_view text) {
    (void)u;
    RnpReports::print(svcPrintReport318Text(text), "Печать отчета " + std::to_string(text.size()));
    return 0;
}

int svcViewReport318(cUFEBC& u) {
    gEDRef k;
    {
        // The lock covers the search alone. The key is copied into k, so the view opens after the
        // lock is released and needs no pointer into the day's list.
        std::lock_guard<std::recursive_mutex> g(u.ownerLock());
        k = svcReport318(u);
    }
    if (k.EDNO == 0)
        return 0;
    u.mViewED_ByRef(k.EDAUTHOR.view(), k.EDDATE, k.EDNO);
    return 1;
}

gEDRef svcReport318(cUFEBC& u) {
    // The loop has no early exit: each match overwrites the key, which is how the last matching
    // message in the list wins.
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

// Day 5, number 123 and middle "0401318" give "_05_0401318_000000123.xml"; with an empty middle
// the result is "_05_000000123.xml", without a doubled underscore.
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
           dayAndNo(t, rec, digitsOnly(author, 10) ? author : std::string_view());
}

std::string svcReportFileName(cUFEBC& u, const EdType& t, const void* rec) {
    // The cast is unchecked, so rec must point to a gED219 whatever t says.
    const std::string_view id = static_cast<const gED219*>(rec)->REPORTID.view();
    // all_of is true for an empty range, so emptiness is tested separately.
    const bool ok = !id.empty() &&
                    std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
    return std::string(u.SZCURRPATH.view()) + "ED219" + dayAndNo(t, rec, ok ? id : "");
}

std::string svcReportText(cUFEBC& u, const gED219& r) {
    if (r.P_PTR1 == 0 && r.P_PTR2 == 0)
        return r.REPORTSHORT.str();
    // Positions count from 1, so a zero start with a non-zero end is refused here, as is an end
    // before the start.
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
    // Both ends are included: positions 5 to 9 become offset 4 and length 5, and equal positions
    // give one character.
    return body.substr(static_cast<std::size_t>(r.P_PTR1) - 1,
                       static_cast<std::size_t>(r.P_PTR2 - r.P_PTR1 + 1));
}

} // namespace tq
