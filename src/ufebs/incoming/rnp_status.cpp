/*
 * Joins the day's loaded tables into a list of registers and a list of what the bank sent.
 * Registers come from the packet table, with the direction derived from their author. Urgent
 * payments come from the payment table and need an ED205 answer with code 19; an ED206 only
 * extends their note. The list builders take the owner's recursive lock, the lookups by reference
 * take none themselves.
 */
#include "ufebs/incoming/rnp_status.h"

#include "platform/clock.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <tuple>

namespace tq {

namespace {

// Gives 0 when the file is unknown, which puts such items at the front of the sent list.
int32_t fileTime(cUFEBC& u, int32_t id) {
    if (!u.PQFILES || id == 0)
        return 0;
    for (const tqDayFile& f : *u.PQFILES)
        if (f.ID == id)
            return f.TIME;
    return 0;
}

std::string hhmmss(int32_t t) {
    const Hms h = hmsFromClock(t);
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", h.hour % 100, h.minute % 100, h.second % 100);
    return b;
}

} // namespace

std::vector<tqRNP> RnpStatus::mDayRegisters(cUFEBC& u) {
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    std::vector<tqRNP> out;
    if (!u.PQPEPD)
        return out;
    for (const gPacket& p : *u.PQPEPD) {
        if (p.ED_TYPE.view() != "PacketEPD")
            continue;
        tqRNP r;
        r.PACKET = p;
        // With an empty own code no packet counts as the bank's, not even one whose author is
        // empty as well.
        r.INOUT = !u.SZCODE.empty() && p.EDAUTHOR.view() == u.SZCODE.view() ? 2 : 1;
        out.push_back(std::move(r));
    }
    std::stable_sort(out.begin(), out.end(), [](const tqRNP& a, const tqRNP& b) {
        return std::make_tuple(a.PACKET.EDAUTHOR.str(), a.PACKET.EDDATE, a.PACKET.EDNO) <
               std::make_tuple(b.PACKET.EDAUTHOR.str(), b.PACKET.EDDATE, b.PACKET.EDNO);
    });
    return out;
}

// The first match in table order wins. On 0 the output arguments keep what the caller put in them.
int RnpStatus::mFindED205_ByRef(cUFEBC& u, std::string_view author, int32_t date, int32_t no,
                                std::string& code, int32_t& ctrlTime, std::string& session) {
    const auto* l = u.PQof<gED205>("ED205");
    if (!l)
        return 0;
    for (const gED205& r : *l)
        if (sameEdRef(r.GEDREFID, no, date, author)) {
            code = r.STATUSSTATECODE.str();
            ctrlTime = r.CTRLTIME;
            // The text form of the session is preferred, then a nonzero number; otherwise the
            // result is empty and the caller can use its own source.
            session = !r.SZSESSIONID.empty() ? r.SZSESSIONID.str()
                      : r.SESSIONID          ? std::to_string(r.SESSIONID)
                                             : std::string();
            return 1;
        }
    return 0;
}

int RnpStatus::mFindED206_ByRef(cUFEBC& u, std::string_view author, int32_t date, int32_t no,
                                std::string& session, int32_t& time, int32_t& tdate) {
    const auto* l = u.PQof<gED206>("ED206");
    if (!l)
        return 0;
    for (const gED206& r : *l)
        if (sameEdRef(r.GEDREFID, no, date, author)) {
            session = r.SESSIONID.str();
            time = r.TRANSTIME;
            tdate = r.TRANSDATE;
            return 1;
        }
    return 0;
}

int RnpStatus::mRNP_Status(cUFEBC& u, std::vector<gPacket>& list) {
    list.clear();
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    // mDayRegisters locks again on the same thread, which works because the mutex is recursive.
    for (const tqRNP& r : mDayRegisters(u)) {
        if (r.INOUT != 2)
            continue;
        gPacket p = r.PACKET;
        // Changes the copy only. Registers and payments both carry the file's time here, so the
        // final sort compares like with like.
        p.EDCREATIONTIME = fileTime(u, p.GFILEPOS.ID);
        list.push_back(std::move(p));
    }
    if (u.PQED1__)
        for (const tqED1__& e : *u.PQED1__) {
            if (e.FDC != 1 || e.SYSTEMCODE.view() != "05")
                continue;
            // Declared inside the loop so that no answer carries over from the previous payment.
            std::string code, session;
            int32_t ctrlTime = 0;
            // The lookup must run before the comparison, as it fills code. A payment without an
            // answer, or with another code, is left out.
            if (!mFindED205_ByRef(u, e.EDAUTHOR.view(), e.EDDATE, e.EDNO, code, ctrlTime,
                                  session) ||
                code != "19")
                continue;
            gPacket p;
            p.ED_TYPE = "ED" + std::to_string(e.ED_TYPE) + " (БЭСП)";
            p.EDNO = e.EDNO;
            p.EDDATE = e.EDDATE;
            p.EDAUTHOR = e.EDAUTHOR.view();
            p.EDCREATIONTIME = fileTime(u, e.GFILEPOS.ID);
            // Lets totals() count a single payment alongside registers of many.
            p.EDQUANTITY = 1;
            p.SUM = e.SUM;
            // The session from the answer takes precedence; the payment's own is used only when
            // the answer has none.
            if (session.empty())
                session = !e.SZSESSIONID.empty() ? e.SZSESSIONID.str()
                          : e.SESSIONID          ? std::to_string(e.SESSIONID)
                                                 : std::string();
            p.SESSIONID = session;
            p.SYSTEMCODE = e.SYSTEMCODE.view();
            p.CTRLCODE = "19";
            p.CTRLTIME = ctrlTime;
            std::string note = "ЭПС прошел контроль, рейс: " + session;
            std::string s206;
            int32_t t206 = 0, d206 = 0;
            // The debit goes in front of the control note, for example "Списано (14:05:09 ED206).
            // ЭПС прошел контроль, рейс: 3".
            if (mFindED206_ByRef(u, e.EDAUTHOR.view(), e.EDDATE, e.EDNO, s206, t206, d206))
                note = "Списано (" + hhmmss(t206) + " ED206). " + note;
            p.ANNOTATION = note;
            list.push_back(std::move(p));
        }
    // Items of equal time keep the order of insertion, registers before urgent payments.
    std::stable_sort(list.begin(), list.end(), [](const gPacket& a, const gPacket& b) {
        return a.EDCREATIONTIME < b.EDCREATIONTIME;
    });
    return 0;
}

void RnpStatus::totals(const std::vector<gPacket>& list, int64_t& count, int64_t& kopecks) {
    count = 0;
    kopecks = 0;
    for (const gPacket& p : list) {
        count += p.EDQUANTITY;
        kopecks += p.SUM.v;
    }
}

} // namespace tq
