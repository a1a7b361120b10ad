// The summaries of the day tree: "Поступления/Списания", "PEPD", "по Банкам", the statement
// tree, the checks against the statements, "ГИС-ГМП", "На оплату" and "СЭД".
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "platform/in_place_order.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/workplace/ed274_report.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/workplace_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace tq {

using wp::Key;
using wp::keyOf;

namespace {

using wp::field;

// Walks the day list of a registered type (nothing when the type is not in this build).
template <class Fn> void eachOf(cUFEBC& u, std::string_view type, Fn fn) {
    // Both the registry entry and the day list are needed: the entry describes the record's
    // fields, the list holds the records. The callback gets the entry, the record and its
    // position, counted from 1, which callers store as a pointer back into the day list.
    const EdType* t = edRegistry().find(type);
    EdDayList* l = u.PQ(type);
    if (!t || !l)
        return;
    for (std::size_t i = 1; i <= l->records(); ++i)
        fn(*t, l->at(i), i);
}

// The list row of the payment an ED274 answers (its GED11_), null when the type has none.

} // namespace

// ---- "Поступления/Списания" ----------------------------------------------------------------

void cED_Tree::buildSV() {
    // Works in three steps: rows from the confirmations, then rows from debits nobody confirmed,
    // then one sort that brings each header to the top of its group so that a walk from the end
    // can fill in the totals. The totals may also be written to the object's SUM 1 and 2.
    cUFEBC& u = *PCUFEBC;
    PQSV.free();
    // The groups that already have a header row. A header is made with the first document of its
    // group, so a group without documents shows no header at all.
    std::set<int32_t> headers;
    const DayRefs& refs = dayRefs();
    auto& v = PQSV.entries();
    {
        // A row for each confirmation and each debit, and the two headers: sized once.
        const EdDayList* l206 = u.PQ("ED206");
        // An upper bound, not the expected size: a payment that is confirmed, is not a debit or
        // repeats an earlier one adds no row.
        v.reserve((l206 ? l206->records() : 0) + u.PQED1__->records() + 2);
    }
    // The header enters the list with no sum or count. Both are filled in after the sort, when its
    // documents lie directly below it.
    auto header = [&](int32_t group) {
        if (!headers.insert(group).second)
            return;
        SvList::Entry h;
        h.group = true;
        h.STAT = static_cast<uint8_t>(group);
        v.push_back(std::move(h));
    };
    // A document is listed once: by its first debit or credit confirmation, else (a debit) by
    // its first payment.
    auto* l206 = u.PQof<gED206>("ED206");
    // Zero when the day has no ED206 list, which leaves the marks and the confirmed set empty, so
    // the debits below are then judged by their own duplicates alone.
    const std::size_t n206 = l206 ? l206->size() : 0;
    // The documents confirmed, each by its first debit or credit confirmation (the keys view
    // the confirmations' own authors, compared as they stand).
    std::unordered_set<wp::RefKey, wp::RefKeyHash> confirmed206;
    confirmed206.reserve(n206);
    std::vector<char> first206(n206, 0);
    for (uint32_t i = 0; i < n206; ++i) {
        // A confirmation with any other direction does not count as listing its document, so a
        // debit that has nothing but such confirmations still gets a row from its payment below.
        const gED206& s = (*l206)[i];
        if (s.DC != 1 && s.DC != 2)
            continue;
        const gEDRef& x = s.GEDREFID;
        // The insert succeeds for the first confirmation of a reference and fails for repeats, so
        // exactly one position per document is marked. The keys view text inside the ED206
        // records, so that list must not change while the set is in use.
        first206[i] = confirmed206.insert({x.EDAUTHOR.view(), x.EDDATE, x.EDNO}).second;
    }
    if (l206)
        for (std::size_t i = 0; i < n206; ++i) {
            const gED206& s = (*l206)[i];
            if (!first206[i])
                continue;
            // The direction and the group number run opposite ways: DC 1 goes to group 2 and DC 2
            // to group 1. The payment rows further down keep to this, with DC 2 under STAT 1.
            const int32_t group = s.DC == 1 ? 2 : 1;
            header(group);
            SvList::Entry r;
            r.STAT = static_cast<uint8_t>(group);
            r.DC = static_cast<uint8_t>(s.DC);
            r.LSESSIONID = wp::whole(s.SESSIONID.view());
            r.STR = s.GACCDOC.ACCDOCNO.view();
            r.EDNO = s.GEDREFID.EDNO;
            r.EDDATE = s.GEDREFID.EDDATE;
            r.EDAUTHOR = s.GEDREFID.EDAUTHOR.view();
            r.RSUM = s.SUM;
            r.LDATE = s.GACCDOC.ACCDOCDATE;
            // The payment the row is: its texts are taken from it when the row is shown.
            if (const uint32_t p = refs.payOf206[i]) {
                // The position is counted from 1 and 0 means no payment was found. Such a row is
                // still listed with the confirmation's own data, but with no SZTRIP text and no
                // EDPTR.
                r.SZTRIP = (*u.PQED1__)[p].SZTRIP.view();
                r.EDPTR = static_cast<int32_t>(p);
            }
            v.push_back(std::move(r));
        }
    // The comparison is strict: a day dated 1 July 2018 still lists confirmations alone, and the
    // unconfirmed debits appear from 2 July 2018 on.
    if (u.LDATE > dateFromYmd(2018, 7, 1)) {
        // The debits, the first of each document kept unless a confirmation lists it.
        const auto& pays = u.PQED1__->items();
        std::unordered_set<wp::RefKey, wp::RefKeyHash> debits;
        std::vector<char> firstPay(pays.size(), 0);
        for (uint32_t i = 0; i < pays.size(); ++i) {
            const tqED1__& e = pays[i];
            if (e.FDC != 2)
                continue;
            // The key is recorded whether or not the payment will be listed, so a second debit
            // with the same author, date and number is dropped in both cases. With payments A, A,
            // B and a confirmation for B, just the first A gets a row.
            const wp::RefKey k{e.EDAUTHOR.view(), e.EDDATE, e.EDNO};
            if (debits.insert(k).second)
                firstPay[i] = !confirmed206.count(k);
        }
        for (std::size_t i = 0; i < pays.size(); ++i) {
            const tqED1__& e = pays[i];
            if (!firstPay[i])
                continue;
            header(1);
            SvList::Entry r;
            r.STAT = 1;
            r.DC = 2;
            r.LSESSIONID = e.LSESSIONID;
            r.STR = std::to_string(e.ACCDOCNO);
            r.EDNO = e.EDNO;
            r.EDDATE = e.EDDATE;
            r.EDAUTHOR = e.EDAUTHOR.view();
            r.RSUM = e.SUM;
            r.LDATE = e.ACCDOCDATE;
            r.SZTRIP = e.SZTRIP.view();
            // Taken from the day's references rather than from this loop's index, so it is counted
            // from 1 like the EDPTR of the confirmation rows and both kinds of row can be followed
            // the same way.
            r.EDPTR = static_cast<int32_t>(refs.firstPay[i]);
            v.push_back(std::move(r));
        }
    }
    {
        // The order on positions, then the rows move once.
        std::vector<uint32_t> at(v.size());
        for (uint32_t i = 0; i < at.size(); ++i)
            at[i] = i;
        std::stable_sort(at.begin(), at.end(), [&](uint32_t x, uint32_t y) {
            const SvList::Entry& a = v[x];
            const SvList::Entry& b = v[y];
            if (a.STAT != b.STAT)
                return a.STAT < b.STAT;
            // The header first within its group, then the documents by amount.
            if (a.group != b.group)
                return a.group;
            return a.RSUM.v < b.RSUM.v;
        });
        putInOrder(v, at);
    }
    int64_t sum = 0;
    int32_t count = 0;
    // Walking from the end meets the documents of a group before its header. For a header followed
    // by 100 and 250, the sum has reached 350 and the count 2 when the header is met; both are
    // then cleared for the group above. This relies on the header sorting first.
    for (auto it = v.rbegin(); it != v.rend(); ++it) {
        SvList::Entry& r = *it;
        if (!r.group) {
            sum += r.RSUM.v;
            ++count;
        } else {
            r.RSUM.v = sum;
            r.COUNT = count;
            // The object's total is filled from the documents just when it is still zero, so a
            // turnover set earlier is kept even if the documents add up to something else.
            if (r.STAT == 1 && u.SUM[1].v == 0)
                u.SUM[1].v = sum;
            if (r.STAT == 2 && u.SUM[2].v == 0)
                u.SUM[2].v = sum;
            sum = 0;
            count = 0;
        }
    }
}

// ---- "PEPD" -------------------------------------------------------------------------------

void cED_Tree::buildPEPD() {
    // First writes the answer of each packet onto the packet itself, then copies the "PacketEPD"
    // ones into rows. The rows depend on the first pass, so the two loops can't be swapped.
    cUFEBC& u = *PCUFEBC;
    auto* l205 = u.PQof<gED205>("ED205");
    auto* l201 = u.PQof<gED201>("ED201");
    // The answers by the packet they refer to. Emplacing keeps the first answer of a reference and
    // ignores later ones. The maps point into the day lists, which stay unchanged during this
    // method.
    std::map<Key, const gED205*> by205;
    std::map<Key, const gED201*> by201;
    if (l205)
        for (const gED205& s : *l205)
            by205.emplace(keyOf(s.GEDREFID), &s);
    if (l201)
        for (const gED201& s : *l201)
            by201.emplace(keyOf(s.GEDREFID), &s);
    for (gPacket& p : *u.PQPEPD) {
        // The old answer is cleared first because the packets outlive the build: without this a
        // packet whose answer is no longer in the day would go on showing the previous one.
        p.GREPLYED = gEDRef{};
        p.CTRLCODE.clear();
        p.CTRLTIME = 0;
        p.ANNOTATION.clear();
        p.ERRORDIAGNOSTIC.clear();
        const Key k = keyOf(p.EDAUTHOR.view(), p.EDDATE, p.EDNO);
        // An ED205 takes precedence: an ED201 for the same packet is looked at only when there is
        // no ED205. The type column below relies on the same precedence.
        if (auto a = by205.find(k); a != by205.end()) {
            const gED205& s = *a->second;
            p.GREPLYED.EDNO = s.EDNO;
            p.GREPLYED.EDDATE = s.EDDATE;
            p.GREPLYED.EDAUTHOR = s.EDAUTHOR.view();
            p.CTRLCODE = s.STATUSSTATECODE.view().substr(0, 5);
            p.CTRLTIME = s.CTRLTIME;
            // The status text is joined with the session number, so a session of 3 ends the
            // annotation with " в 3 рейсе ".
            p.ANNOTATION = s.SZSTATUS.str() + " в " + std::to_string(s.SESSIONID) + " рейсе ";
            p.ERRORDIAGNOSTIC = s.ERRORDIAGNOSTIC.view();
        } else if (auto b = by201.find(k); b != by201.end()) {
            const gED201& s = *b->second;
            p.GREPLYED.EDNO = s.EDNO;
            p.GREPLYED.EDDATE = s.EDDATE;
            p.GREPLYED.EDAUTHOR = s.EDAUTHOR.view();
            p.CTRLCODE = s.CTRLCODE.view();
            p.CTRLTIME = s.LCTRLTIME;
            p.ANNOTATION = s.ANNOTATION.view();
            p.ERRORDIAGNOSTIC = s.ERRORDIAGNOSTIC.view();
        }
        (void)0;
    }
    PQRNP.free();
    // Without the object's own code the direction of a packet can't be told, so the list stays
    // empty. The answers have been written to the packets by then all the same.
    if (u.SZCODE.empty())
        return;
    for (const gPacket& p : *u.PQPEPD) {
        if (p.ED_TYPE.view() != "PacketEPD")
            continue;
        tqPEPDRow r;
        r.ED_TYPE = p.ED_TYPE.view();
        r.EDNO = p.EDNO;
        r.EDDATE = p.EDDATE;
        r.EDAUTHOR = p.EDAUTHOR.view();
        r.EDRECEIVER = p.EDRECEIVER.view();
        r.EDQUANTITY = p.EDQUANTITY;
        r.SUM = p.SUM;
        r.INIT_EDNO = p.GINITIALPACKETED.EDNO;
        r.INIT_EDDATE = p.GINITIALPACKETED.EDDATE;
        r.INIT_EDAUTHOR = p.GINITIALPACKETED.EDAUTHOR.view();
        r.SESSIONID = p.SESSIONID.view();
        r.SYSTEMCODE = p.SYSTEMCODE.view();
        r.SZSYSTEMCODE = p.SZSYSTEMCODE.view();
        r.CTRLCODE = p.CTRLCODE.view();
        r.CTRLTIME = p.CTRLTIME;
        r.ANNOTATION = p.ANNOTATION.view();
        r.ERRORDIAGNOSTIC = p.ERRORDIAGNOSTIC.view();
        r.REPLY_EDNO = p.GREPLYED.EDNO;
        r.REPLY_EDDATE = p.GREPLYED.EDDATE;
        r.REPLY_EDAUTHOR = p.GREPLYED.EDAUTHOR.view();
        // Asks again whether an ED205 exists for the packet; if not, the number can only have come
        // from an ED201. A packet without an answer keeps this column empty.
        if (p.GREPLYED.EDNO)
            r.REPLYEDTYPE = by205.count(keyOf(p.EDAUTHOR.view(), p.EDDATE, p.EDNO)) ? "205" : "201";
        // 1 is a packet written by someone else, 2 a packet written under the object's own code.
        r.INOUT = p.EDAUTHOR.view() != u.SZCODE.view() ? 1 : 2;
        r.ID_FILE = p.GFILEPOS.ID;
        PQRNP.add(r);
    }
    std::stable_sort(PQRNP.begin(), PQRNP.end(), [](const tqPEPDRow& a, const tqPEPDRow& b) {
        return std::tie(a.EDAUTHOR, a.EDDATE, a.EDNO) < std::tie(b.EDAUTHOR, b.EDDATE, b.EDNO);
    });
    // The creation time shown is not the packet's own. It comes from the first packet that names
    // this row as its initial packet; a row that no packet names keeps its default time.
    for (tqPEPDRow& r : PQRNP)
        for (const gPacket& p : *u.PQPEPD)
            if (p.GINITIALPACKETED.EDNO == r.EDNO && p.GINITIALPACKETED.EDDATE == r.EDDATE &&
                p.GINITIALPACKETED.EDAUTHOR.view() == r.EDAUTHOR.view()) {
                r.EDCREATIONTIME = p.EDCREATIONTIME;
                break;
            }
}

// ---- "по Банкам" -----------------------------------------------------------------------------

void cED_Tree::buildNOP() {
    // The three heads are made first, then every document and bank is reduced to a small entry,
    // the entries are sorted, the full rows are written in that order, and a last walk from the
    // end adds up the sums and counts.
    cUFEBC& u = *PCUFEBC;
    PQNOP.free();
    if (u.SZCODE.empty())
        return;
    // The head's FNOP is compared with the number read from a payment's SYSTEMCODE, and that alone
    // puts the payment's bank under the head. The codes used here are 1, 2 and 5.
    auto head = [&](const char* str, int32_t nop, const char* dest) {
        tqNOP h;
        h.STR = str;
        h.LEVEL = h.LEV = 1;
        h.FNOP = nop;
        h.SZDEST = dest;
        h.LSTYLE1 = h.LSTYLE2 = h.LSTYLE3 = h.LSTYLE4 = h.LSTYLE5 = h.LSTYLE6 = h.LSTYLE7 = 1;
        PQNOP.add(h);
    };
    head("НОП", 1, "Непрерывная обработка платежей");
    head("ДОП", 2, "Дискретная обработка платежей");
    head("БЭСП", 5, "БЭСП");
    // The first confirmation of each payment of the day: only the payments' keys are held, so a
    // day of confirmations without their payments builds no index of them.
    // (By the first payment of each reference.)
    const DayRefs& refs = dayRefs();
    // Indexed by payment position from 1, hence the extra element. Element 0 stays null and serves
    // payments that have no reference position: they look up 0 and are skipped as unconfirmed.
    std::vector<const gED206*> by206(refs.firstPay.size() + 1, nullptr);
    if (auto* l206 = u.PQof<gED206>("ED206"))
        for (std::size_t i = 0; i < l206->size(); ++i)
            if (const uint32_t p = refs.payOf206[i]; p && !by206[p])
                by206[p] = &(*l206)[i];
    // The rows are large: their order (mode, BIC, level, credit, debit; stable) is worked out
    // on small keys, then each row is made once in its place. The three heads come first.
    struct Entry {
        int32_t fnop = 0;
        char bic[sizeof(tqNOP::BIC)] = {}; // zero after the text: compared whole, as the texts
        int32_t lev = 0;
        int64_t sumc = 0, sumd = 0;
        // The number of the entry as it was added. As the last sort key it makes the order
        // complete, so the plain sort gives the same result on each run and keeps the arrival
        // order among equals.
        uint32_t seq = 0;
        uint32_t pay = 0; // the payment of a document row (0-based)
        int32_t fdc = 0;
    };
    std::vector<Entry> entries;
    for (const tqNOP& h : PQNOP.items()) {
        Entry e;
        e.fnop = h.FNOP;
        e.lev = h.LEV;
        // For a head this is also its index in the copy made below, from which the row is fetched
        // after the sort. The heads therefore have to be the first entries added.
        e.seq = static_cast<uint32_t>(entries.size());
        entries.push_back(e);
    }
    // (The list keeps its room from one build to the next.)
    std::vector<tqNOP> heads(PQNOP.items().begin(), PQNOP.items().end());
    PQNOP.free();
    // The bank nodes made, by BIC and processing mode.
    std::unordered_set<std::string> banks;
    std::string bankKey;
    std::vector<tqED1__>& pays = u.PQED1__->items();
    entries.reserve(pays.size() + 64);
    for (std::size_t pi = 0; pi < pays.size(); ++pi) {
        tqED1__& e = pays[pi];
        // A payment without a system code takes it from the packet it came in, found by number,
        // date and author among the packets the object's own code sent or received. The code is
        // written to the day's payment itself and so remains there after this build.
        if (e.SYSTEMCODE.empty())
            for (const gPacket& p : *u.PQPEPD)
                if ((p.EDRECEIVER.view() == u.SZCODE.view() ||
                     p.EDAUTHOR.view() == u.SZCODE.view()) &&
                    p.EDNO == e.GPARENT_REF.EDNO && p.EDDATE == e.GPARENT_REF.EDDATE &&
                    p.EDAUTHOR.view() == e.GPARENT_REF.EDAUTHOR.view()) {
                    e.SYSTEMCODE = p.SYSTEMCODE.view();
                    break;
                }
        if (e.SYSTEMCODE.empty())
            continue;
        // Goes through the first payment of the reference, so repeated copies of a payment share
        // one confirmation and each still gets its own row. A payment without a confirmation is
        // left out of this list.
        const gED206* s = by206[refs.firstPay[pi]];
        if (!s)
            continue;
        Entry d;
        d.lev = 3;
        // The direction is the confirmation's, not the payment's own FDC.
        d.fdc = s->DC;
        d.fnop = wp::whole(e.SYSTEMCODE.view());
        d.pay = static_cast<uint32_t>(pi);
        cstring<sizeof(tqNOP::BIC)> bic;
        // The bank shown is the other side's: the payee's for direction 2, with the amount as
        // SUMC, and the payer's for direction 1, with the amount as SUMD. The unused sum stays
        // zero, which the sort and the totals depend on.
        if (d.fdc == 2) {
            bic = e.PAYEEBANKBIC.view();
            d.sumc = e.SUM.v;
        } else if (d.fdc == 1) {
            bic = e.PAYERBANKBIC.view();
            d.sumd = e.SUM.v;
        } else {
            message("Ожидаемые платежи",
                    "Направление платежа (дебет или кредит) не определено: платеж "
                    "пропущен.||Подробности: self.pcUFEBC.pqNOP.fDC " +
                        std::to_string(d.fdc));
            continue;
        }
        // Copies the text alone; the rest of the array is still zero from its initialiser, which
        // lets the sort and the bank node compare the whole array at once.
        std::memcpy(d.bic, bic.view().data(), bic.view().size());
        // The key is the raw bytes of the mode followed by the BIC. The mode has a fixed width, so
        // two different pairs can't produce the same key. One bank used in two modes gets two
        // nodes.
        bankKey.assign(reinterpret_cast<const char*>(&d.fnop), sizeof d.fnop);
        bankKey.append(bic.view());
        if (banks.insert(bankKey).second) {
            Entry b;
            std::memcpy(b.bic, d.bic, sizeof b.bic);
            b.lev = 2;
            b.fnop = d.fnop;
            b.seq = static_cast<uint32_t>(entries.size());
            entries.push_back(b);
        }
        d.seq = static_cast<uint32_t>(entries.size());
        entries.push_back(d);
    }
    // The level comes before the sums, so a bank node precedes its documents. Among the documents
    // SUMC is compared first, and it is zero for direction 1: amounts 70 and 50 of direction 1 and
    // 30 of direction 2 come out as 50, 70, 30.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.fnop != b.fnop)
            return a.fnop < b.fnop;
        if (const int c = std::memcmp(a.bic, b.bic, sizeof a.bic); c != 0)
            return c < 0;
        return std::tie(a.lev, a.sumc, a.sumd, a.seq) < std::tie(b.lev, b.sumc, b.sumd, b.seq);
    });
    {
        std::vector<tqNOP>& rows = PQNOP.items();
        // Room for all rows is made at once, so no row has to be moved while the list is being
        // filled.
        rows.reserve(entries.size());
        for (const Entry& x : entries) {
            if (x.lev == 1) {
                // Each head has exactly one entry, so moving it out of the copy is done once per
                // head.
                rows.push_back(std::move(heads[x.seq]));
                continue;
            }
            tqNOP& r = rows.emplace_back();
            // The length is limited by the array because a BIC that fills it completely has no
            // zero after it.
            const std::string_view bic(x.bic, strnlen(x.bic, sizeof x.bic));
            r.BIC = bic;
            r.FNOP = x.fnop;
            if (x.lev == 2) {
                r.STR = bic;
                // LEVEL is negative for a bank node while LEV holds its plain depth. The totals
                // below test LEV, so the two must not be mixed up.
                r.LEVEL = -2;
                r.LEV = 2;
                r.LSTYLE1 = r.LSTYLE2 = r.LSTYLE3 = r.LSTYLE4 = r.LSTYLE5 = r.LSTYLE6 =
                    r.LSTYLE7 = 2;
                continue;
            }
            const tqED1__& e = pays[x.pay];
            r.LEVEL = r.LEV = 3;
            r.LSTYLE1 = r.LSTYLE2 = r.LSTYLE3 = r.LSTYLE4 = r.LSTYLE5 = r.LSTYLE6 = r.LSTYLE7 = 3;
            r.FDC = x.fdc;
            r.STR = std::to_string(e.ACCDOCNO);
            r.NDATE = e.ACCDOCDATE;
            r.EDNO = e.EDNO;
            r.EDDATE = e.EDDATE;
            r.EDAUTHOR = e.EDAUTHOR.view();
            r.SZDEST = e.PURPOSE.view();
            // The other party follows the bank chosen above: the payee for direction 2, the payer
            // for direction 1. The client is the remaining side.
            if (x.fdc == 2) {
                r.SZCA = e.PAYEENAME.view();
                r.SZCLIENT = e.PAYERNAME.view();
            } else {
                r.SZCA = e.PAYERNAME.view();
                r.SZCLIENT = e.PAYEENAME.view();
            }
            r.SUMC.v = x.sumc;
            r.SUMD.v = x.sumd;
        }
    }
    // Two sets of running totals: the names starting with "m" gather for the head, those starting
    // with "b" for the bank node. With one bank and documents of SUMC 100 and SUMD 40, the bank
    // row gets both sums and "Кол-во: 2", and the head above it the same plus "Банков: 1".
    int64_t md = 0, mc = 0, bd = 0, bc = 0;
    int32_t mn = 0, bn = 0, nbanks = 0;
    for (auto it = PQNOP.items().rbegin(); it != PQNOP.items().rend(); ++it) {
        tqNOP& r = *it;
        if (r.LEV == 3) {
            md += r.SUMD.v, mc += r.SUMC.v, bd += r.SUMD.v, bc += r.SUMC.v;
            ++mn, ++bn;
        } else if (r.LEV == 2) {
            // The name is that of the first directory entry with this BIC. A BIC that is not in
            // the directory leaves the description empty, and the node still shows its code.
            for (const tqBankRF& b : *u.PQBANKRF)
                if (b.SZBIC.view() == r.BIC.view()) {
                    r.SZDEST = b.SZNAME.view();
                    break;
                }
            r.SUMD.v = bd, r.SUMC.v = bc;
            r.SZCLIENT = "Кол-во: " + std::to_string(bn);
            bd = bc = 0, bn = 0;
            ++nbanks;
        } else {
            // Reached by the heads alone. A head with nothing below it shows zero sums, "Банков:
            // 0" and "Кол-во: 0".
            r.SZCA = "Банков: " + std::to_string(nbanks);
            r.SUMD.v = md, r.SUMC.v = mc;
            r.SZCLIENT = "Кол-во: " + std::to_string(mn);
            md = mc = 0, mn = 0, nbanks = 0;
        }
    }
}

// ---- The checks against the statements ---------------------------------------------------

int cED_Tree::mCheckTotals() {
    // Has to run after the tree is built, when both the kept turnovers and the group totals stand.
    // A difference is only reported in the trace; nothing is corrected and the result is 0 in
    // either case.
    cUFEBC& u = *PCUFEBC;
    // The statement turnovers as the statements gave them (kept before the tree's group
    // totals replaced SUM 2 and 3) against the documents of the tree.
    auto check = [&](const char* what, const edsum& stmt, const edsum& docs) {
        // Statement minus documents, compared exactly in whole units of the sum. A negative figure
        // means the documents add up to more than the statement.
        const int64_t diff = stmt.v - docs.v;
        if (diff == 0)
            return;
        edsum d;
        d.v = diff;
        u.mTrace(std::string("Сумма ") + what + " по выписке и сумма по документам расходятся на " +
                     wp::money(d) + " = " + wp::money(stmt) + " - " + wp::money(docs),
                 33);
    };
    check("прихода", STMTCREDIT, RQSUM[1]);
    check("расхода", STMTDEBIT, RQSUM[2]);
    return 0;
}

// Picks one final statement, collects the documents its file lists, and writes a trace line for
// each payment of the day that is not among them. Without an ED211 list or a final statement it
// does nothing. Repeated payments are reported once per copy.
int cED_Tree::mCheckFinalStatement() {
    cUFEBC& u = *PCUFEBC;
    auto* l211 = u.PQof<gED211>("ED211");
    if (!l211)
        return 0;
    std::vector<const gED211*> order;
    for (const gED211& s : *l211)
        order.push_back(&s);
    // Kind 0 with session 0 sorts to the front, and the stable sort keeps the list order among
    // several of them, so the earliest matching statement is the one used.
    std::stable_sort(order.begin(), order.end(), [](const gED211* a, const gED211* b) {
        return std::tie(a->ABSTRACTKIND, a->INQUIRYSESSION) <
               std::tie(b->ABSTRACTKIND, b->INQUIRYSESSION);
    });
    const gED211* fin = nullptr;
    // When the object has its own correspondent account, a statement of another account is passed
    // over. When none is set, the first statement with kind 0 and session 0 is accepted for
    // whatever account.
    for (const gED211* s : order)
        if (s->ABSTRACTKIND == 0 && s->INQUIRYSESSION == 0 &&
            (u.SZCORRACC.empty() || s->ACC.view() == u.SZCORRACC.view())) {
            fin = s;
            break;
        }
    if (!fin)
        return 0;
    u.mTrace("Выверка с окончательной выпиской", 0);
    std::set<Key> listed;
    // The entries are tied to the statement by the file they came from, so documents listed in
    // another statement file of the day do not count as confirmed here.
    for (const tqTransInfo& t : *u.PQTRANSINFO)
        if (t.GFILEPOS.ID == fin->GFILEPOS.ID)
            listed.insert(keyOf(t.GEDREFID));
    // The status lines that came with an ED207, by the document they refer to. They explain why a
    // payment is not in the final statement.
    std::multimap<Key, const tqEDInfo*> info;
    for (const tqEDInfo& e : *u.PQEDINFO)
        if (e.ED_TYPEPARENT.view() == "ED207")
            info.emplace(keyOf(e.GEDREFID), &e);
    for (const tqED1__& e : *u.PQED1__) {
        const Key k = keyOf(e.EDAUTHOR.view(), e.EDDATE, e.EDNO);
        if (listed.count(k))
            continue;
        const std::string doc = "Документ с EDAuthor=" + e.EDAUTHOR.str() +
                                ", EDDate=" + edDateText(e.EDDATE) +
                                ", EDNo=" + std::to_string(e.EDNO);
        // A payment with a known ED207 status is traced with that code and its text at 0; one that
        // nothing explains is traced as not found at 1.
        if (auto i = info.find(k); i != info.end())
            u.mTrace(doc + " " + i->second->STATUSCODE.str() + " " + i->second->SZSTATUSCODE.str(),
                     0);
        else
            u.mTrace(doc + " не найден в окончательной выписке", 1);
    }
    return 0;
}

// ---- "Выписки" -------------------------------------------------------------------------------

int cED_Tree::mBuildStatementTree() {
    // Builds three levels, account, kind and session, in one pass over the statements. The lock is
    // recursive, so a caller that already holds it can call this.
    cUFEBC& u = *PCUFEBC;
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    PQVIP.free();
    auto* l211 = u.PQof<gED211>("ED211");
    if (!l211)
        return 0;
    // The rows are collected as the statements come and put in order once: an account and a
    // kind node is added by the first statement that needs it (a key already present, on any
    // row, adds none), runs always; rows of one key keep the order they came in.
    std::vector<tqVIP> rows;
    // An estimate that saves regrowth, not a limit: 100 statements reserve 158 rows, and more are
    // added if many accounts or kinds need nodes.
    rows.reserve(l211->size() * 3 / 2 + 8);
    std::unordered_set<std::string> present;
    present.reserve(l211->size() * 2 + 8);
    // Eight fixed bytes of kind and session, then the account text, so keys of different rows
    // can't run into each other. The fields are the same three the final sort compares.
    auto keyOfRow = [](const tqVIP& r) {
        std::string k(8, '\0');
        std::memcpy(k.data(), &r.ABSTRACTKIND, 4);
        std::memcpy(k.data() + 4, &r.INQUIRYSESSION, 4);
        k.append(r.ACC.view());
        return k;
    };
    // The probe needs just its account, kind and session set, so a node is tested before its texts
    // are worked out.
    auto has = [&](const tqVIP& probe) { return present.count(keyOfRow(probe)) != 0; };
    // The key is taken before the row is moved away, since it is read from the row's own account
    // text.
    auto insert = [&](tqVIP&& r) {
        present.insert(keyOfRow(r));
        rows.push_back(std::move(r));
    };
    auto setStyle = [](tqVIP& r, int s) {
        r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = r.LSTYLE05 = r.LSTYLE06 = s;
    };
    for (const gED211& s : *l211) {
        tqVIP acc;
        acc.ACC = s.ACC.view();
        if (!has(acc)) {
            // The account grouped 5.3.1.4.7 as the account picture shows it.
            acc.SZSTR = wp::groupedAccount(s.ACC.view());
            acc.LLEVEL = 1;
            acc.LICON = 1;
            setStyle(acc, 1);
            if (!u.SZCORRACC.empty() && s.ACC.view() == u.SZCORRACC.view())
                acc.SZDESC = "Корр. счет";
            insert(std::move(acc));
        }
        const int style = s.ABSTRACTKIND != 0 ? 3 : 2;
        tqVIP kind;
        kind.ACC = s.ACC.view();
        // Kind and session are stored one higher than in the statement so that 0 is left for the
        // parents. Kind 0, session 0 gives an account row (0, 0), a kind row (1, 0) and a session
        // row (1, 1), and the sort puts each parent above its children.
        kind.ABSTRACTKIND = s.ABSTRACTKIND + 1;
        if (!has(kind)) {
            // The statement's own wording is preferred; the general text for the kind is looked up
            // when it is empty. The first statement of a kind decides the wording for its node.
            std::string text(s.SZABSTRACTKIND.view());
            if (text.empty())
                u.mGetAbstractKindText(s.ABSTRACTKIND, text);
            kind.SZSTR = text;
            kind.LLEVEL = 2;
            kind.LICON = 1;
            setStyle(kind, style);
            insert(std::move(kind));
        }
        tqVIP run;
        run.ACC = s.ACC.view();
        run.ABSTRACTKIND = s.ABSTRACTKIND + 1;
        run.INQUIRYSESSION = s.INQUIRYSESSION + 1;
        // The title shows the session number as the statement gives it, while the row's
        // INQUIRYSESSION is one higher.
        run.SZSTR = "Рейс " + std::to_string(s.INQUIRYSESSION);
        run.LLEVEL = 3;
        run.LICON = 2;
        setStyle(run, style);
        run.ENTERBAL = s.ENTERBAL;
        run.DEBETSUM = s.DEBETSUM;
        run.CREDITSUM = s.CREDITSUM;
        run.OUTBAL = s.OUTBAL;
        run.EDNO = s.EDNO;
        run.EDDATE = s.EDDATE;
        run.EDAUTHOR = s.EDAUTHOR.view();
        run.EDRECEIVER = s.EDRECEIVER.view();
        // Added without a test for its key, so two statements of one account, kind and session
        // both show.
        insert(std::move(run));
    }
    stableSortRows(rows, [](const tqVIP& a, const tqVIP& b) {
        return std::tie(a.ACC, a.ABSTRACTKIND, a.INQUIRYSESSION) <
               std::tie(b.ACC, b.ABSTRACTKIND, b.INQUIRYSESSION);
    });
    PQVIP.items() = std::move(rows);
    return 0;
}

// ---- "ГИС-ГМП" -------------------------------------------------------------------------------

int cED_Tree::mFillListGISGMP() {
    // The counting row is added first, empty, and filled in at the end. It exists on a day without
    // matching payments too and then reads "Кол-во 0" with a zero sum, while the method returns 0.
    cUFEBC& u = *PCUFEBC;
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    QGISGMP.free();
    tqURow first;
    first.LEVEL = 1;
    first.ULEVEL = 1;
    QGISGMP.add(first);
    int32_t count = 0;
    int64_t total = 0;
    for (std::size_t pos = 1; pos <= u.PQED1__->records(); ++pos) {
        const tqED1__& e = (*u.PQED1__)[pos];
        // Two conditions must hold: direction 1, and a session text that is more than blanks.
        if (e.FDC != 1 || wp::trimmed(e.SZSESSIONID.view()).empty())
            continue;
        const std::string acc(e.PAYEEPERSONALACC.view());
        // The test below reads the fourteenth character of the account, so shorter accounts have
        // to be dropped before it.
        if (acc.size() < 14)
            continue;
        const std::string head = acc.substr(0, 5);
        const char d = acc[13];
        std::string label;
        // Two prefixes are accepted as they are; the others need a certain fourteenth digit, which
        // is then added to the label. An account beginning 40501 with 2 in that place is shown as
        // "40501 (2)"; with 3 there it is not listed.
        if (head == "40101" || head == "40302")
            label = head;
        else if ((head == "40501" && d == '2') || (head == "40503" && d == '4') ||
                 (head == "40601" && (d == '1' || d == '3')) || (head == "40603" && d == '4') ||
                 (head == "40701" && (d == '1' || d == '3')) || (head == "40703" && d == '4'))
            label = head + " (" + d + ")";
        else
            continue;
        tqURow r;
        r.LEVEL = 2;
        r.ULEVEL = 2;
        r.STR = label;
        r.DC = e.FDC;
        r.EDNO = e.EDNO;
        r.EDDATE = e.EDDATE;
        r.EDAUTHOR = e.EDAUTHOR.view();
        r.RSUM = e.SUM;
        r.LDATE = e.ACCDOCDATE;
        r.SZACCCLIENT = e.PAYERPERSONALACC.view();
        r.SZNAMECLIENT = e.PAYERNAME.view();
        r.SZNAMECA = e.PAYEENAME.view();
        r.SZACCCA = e.PAYEEPERSONALACC.view();
        r.SZBICCA = e.PAYEEBANKBIC.view();
        r.SZCORRCA = e.PAYEEBANKCORRESPACC.view();
        // This column takes the first two digits of the priority and NDOC below the first four of
        // the document number, so number 123456 shows as 1234. EDPTR leads to the payment with its
        // full values.
        r.OCH = std::to_string(e.PRIORITY).substr(0, 2);
        r.SZDEST = e.PURPOSE.view();
        r.NDOC = std::to_string(e.ACCDOCNO).substr(0, 4);
        r.EDTYPE = e.ED_TYPE;
        r.PEPD_EDNO = e.GPARENT_REF.EDNO;
        r.PEPD_EDDATE = e.GPARENT_REF.EDDATE;
        r.PEPD_EDAUTHOR = e.GPARENT_REF.EDAUTHOR.view();
        r.EDPTR = static_cast<int32_t>(pos);
        QGISGMP.add(r);
        ++count;
        total += e.SUM.v;
    }
    QGISGMP[1].STR = "Кол-во " + std::to_string(count);
    QGISGMP[1].RSUM.v = total;
    return count;
}

// ---- "На оплату" -------------------------------------------------------------------------------

int cED_Tree::mFillList113_114() {
    // Collects rows from the orders and then from five message types, and sorts them once at the
    // end. Each source uses the same columns, but some put other data in them, so a column has to
    // be read together with SZTYPE.
    cUFEBC& u = *PCUFEBC;
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    PQ113_114.free();
    // The direction text, the other bank and the row style all hang on whether the author is the
    // object's own code.
    auto own = [&](std::string_view author) { return author == u.SZCODE.view(); };
    auto dir = [&](std::string_view author) { return own(author) ? " в банк" : " из банка"; };
    auto style = [](tq113_114& r, int s) {
        r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = r.LSTYLE05 = r.LSTYLE06 = r.LSTYLE07 =
            r.LSTYLE08 = s;
    };
    auto nameByUIS = [&](std::string_view uis) {
        std::string n;
        DayServices::mGetNameByUIS(u, uis, n);
        return n;
    };
    int32_t ptr = 0;
    for (const tqED1__& e : *u.PQED11_) {
        // Counted before the type is tested, so PTR is the position in the whole PQED11_ list and
        // not among the ED113 and ED114.
        ++ptr;
        if (e.ED_TYPE != 113 && e.ED_TYPE != 114)
            continue;
        tq113_114 r;
        r.SZTYPE = std::to_string(e.ED_TYPE);
        r.SZTYPE_DESC =
            std::string(e.ED_TYPE == 113 ? "Требование" : "Инкассо") + dir(e.EDAUTHOR.view());
        std::string bank;
        // The bank shown is the other side's: the payer's for an order the object sent itself, the
        // payee's for one it received.
        u.mGetBankNameByBIC(own(e.EDAUTHOR.view()) ? e.PAYERBANKBIC.view() : e.PAYEEBANKBIC.view(),
                            bank);
        r.SZBANK2 = bank;
        r.SZPAYER = e.PAYERNAME.view();
        r.SZPAYEE = e.PAYEENAME.view();
        r.SZNOTE = e.PURPOSE.view();
        r.SUM = e.SUM;
        r.LFILE = e.GFILEPOS.ID;
        r.PTR = ptr;
        r.EDNO = e.EDNO;
        r.EDDATE = e.EDDATE;
        r.EDAUTHOR = e.EDAUTHOR.view();
        style(r, own(e.EDAUTHOR.view()) ? 1 : 2);
        PQ113_114.add(r);
    }
    // The messages about them, read through their types' tables.
    auto common = [&](const EdType& t, const void* rec, std::size_t pos, const char* type,
                      const std::string& desc) {
        // Fills what the message types share; the caller adds the parties, the note and the sum.
        // PTR here counts within the list of the message's own type, so it has a meaning only
        // together with SZTYPE.
        tq113_114 r;
        r.SZTYPE = type;
        const std::string author(edAuthor(t, rec));
        r.SZTYPE_DESC = desc.empty() ? std::string() : desc + dir(author);
        // The other bank is the receiver of an own message and the author of a received one.
        r.SZBANK2 = nameByUIS(own(author) ? field(t, rec, "EDRECEIVER") : author);
        r.LFILE = edFileId(t, rec);
        r.PTR = static_cast<int32_t>(pos);
        r.EDNO = edNo(t, rec);
        r.EDDATE = edDate(t, rec);
        r.EDAUTHOR = author;
        style(r, own(author) ? 1 : 2);
        return r;
    };
    eachOf(u, "ED274", [&](const EdType& t, const void* rec, std::size_t pos) {
        const std::string orderType(wp::trimmed(field(t, rec, "GED11_/ED_TYPE")));
        // A notice about another order type is not for this list. An empty type or "0" is let
        // through: such a notice is listed with its note and reference but without parties, EDTYPE
        // or sum.
        if (!orderType.empty() && orderType != "0" && orderType != "113" && orderType != "114")
            return;
        tq113_114 r = common(t, rec, pos, "274", "Уведомление");
        r.SZNOTE = field(t, rec, "INFOCODE") + " " + field(t, rec, "SZINFOCODE") + " " +
                   field(t, rec, "ANNOTATION");
        if (orderType == "113" || orderType == "114") {
            r.EDTYPE = wp::whole(orderType);
            // There may be no order record even when the type is known, so the names depend on
            // this test while the sum is read from the field directly.
            if (const tqED1__* o = wp::ed274Order(t, rec)) {
                r.SZPAYER = o->PAYERNAME.view();
                r.SZPAYEE = o->PAYEENAME.view();
            }
            r.SUM.v = std::atoll(field(t, rec, "GED11_/SUM").c_str());
        }
        r.ORDER_EDNO = wp::whole(field(t, rec, "GEDREFID/EDNO"));
        r.ORDER_EDDATE = wp::whole(field(t, rec, "GEDREFID/EDDATE"));
        r.ORDER_EDAUTHOR = field(t, rec, "GEDREFID/EDAUTHOR");
        PQ113_114.add(r);
    });
    eachOf(u, "ED213", [&](const EdType& t, const void* rec, std::size_t pos) {
        tq113_114 r = common(t, rec, pos, "213", "Запрос Акцепта");
        r.SZPAYER = field(t, rec, "GED113/PAYERNAME");
        r.SZPAYEE = field(t, rec, "GED113/PAYEENAME");
        r.SZNOTE = field(t, rec, "GED113/PURPOSE");
        r.SUM.v = std::atoll(field(t, rec, "GED113/SUM").c_str());
        PQ113_114.add(r);
    });
    eachOf(u, "ED214", [&](const EdType& t, const void* rec, std::size_t pos) {
        tq113_114 r = common(t, rec, pos, "214", "Извещение об акцепте");
        // An acceptance notice has no parties to show, so the payer column carries the acceptance
        // code with its text and the payee column the number and date of the initial document.
        r.SZPAYER = field(t, rec, "ACPTCODE") + " " + field(t, rec, "SZACPTCODE");
        r.SZPAYEE = field(t, rec, "GINITIALED/EDNO") + " " +
                    wp::dmy(wp::whole(field(t, rec, "GINITIALED/EDDATE")));
        r.SZNOTE = field(t, rec, "VIOLATION");
        r.SUM.v = std::atoll(field(t, rec, "SUMPT").c_str());
        PQ113_114.add(r);
    });
    eachOf(u, "ED275", [&](const EdType& t, const void* rec, std::size_t pos) {
        tq113_114 r = common(t, rec, pos, "275", "Отзыв");
        // The payer column holds an account number here, not a name.
        r.SZPAYER = field(t, rec, "PAYERPERSONALACC");
        r.SZNOTE = field(t, rec, "TRANSKIND") + " " + field(t, rec, "SZTRANSKIND");
        r.SUM.v = std::atoll(field(t, rec, "SUM").c_str());
        PQ113_114.add(r);
    });
    eachOf(u, "ED276", [&](const EdType& t, const void* rec, std::size_t pos) {
        tq113_114 r = common(t, rec, pos, "276", "");
        r.SZNOTE = field(t, rec, "INFOCODE") + " " + field(t, rec, "SZINFOCODE");
        // Built from the note, so the note must be set first. The empty description passed above
        // keeps the direction words out of this type's title.
        r.SZTYPE_DESC = r.SZNOTE.view().substr(0, 30);
        PQ113_114.add(r);
    });
    // Rows are grouped by file and ordered by sum within it. Equal rows stay in the order they
    // were added: the orders, then ED274, ED213, ED214, ED275 and ED276.
    std::stable_sort(PQ113_114.begin(), PQ113_114.end(),
                     [](const tq113_114& a, const tq113_114& b) {
                         return std::tie(a.LFILE, a.SUM) < std::tie(b.LFILE, b.SUM);
                     });
    // Before October 2017 an ED274 carries no copy of the order: it is taken from the ED273.
    EdDayList* l274 = u.PQ("ED274");
    // A day whose date is not set is left alone, as is one without any ED274.
    if (l274 && l274->records() && u.LDATE > 0 && u.LDATE < Ed274Report::linkBefore())
        Ed274Report::mLinkED274List(*this);
    return 0;
}

// ---- "СЭД" ---------------------------------------------------------------------------------

int cED_Tree::mFillListSED() {
    // The rows are never sorted: each request is followed directly by its answers because they are
    // added together. The order of the three passes is therefore the order on the screen.
    cUFEBC& u = *PCUFEBC;
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    PQSED.free();
    // Indexed by status: 1 new, 2 unfinished, 3 finished, 4 rejected. Other code here passes 1 to
    // 4, and element 0 just fills the place below them.
    static const char* const kStatus[] = {"", "Новый", "Незавершен", "Завершен", "Отвергнут"};
    auto setStatus = [](tqSED& r, int s) {
        r.LSTATUS = s;
        r.SZSTATUS = kStatus[s];
        // FEDBOLD must be set before this is called, since it selects the styles. A bold row with
        // status 3 gets icon 2, style 13 in three columns and 3 in the rest. A plain row keeps the
        // icon it was given elsewhere.
        if (r.FEDBOLD) {
            r.LICON = s == 3 ? 2 : 1;
            r.LSTYLE01 = r.LSTYLE05 = r.LSTYLE07 = s + 10;
            r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = r.LSTYLE06 = r.LSTYLE08 = s;
        } else {
            r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = r.LSTYLE05 = r.LSTYLE06 =
                r.LSTYLE07 = r.LSTYLE08 = s;
        }
    };
    // The key list: one entry per message of the four types; a message gets one row.
    std::map<Key, bool> done;
    for (const char* t : {"ED408", "ED431", "ED432", "ED499"})
        eachOf(u, t, [&](const EdType& ty, const void* rec, std::size_t) {
            done.emplace(keyOf(edAuthor(ty, rec), edDate(ty, rec), edNo(ty, rec)), false);
        });
    // True once per message: the first caller gets to show it, later ones are refused. A key that
    // is not in the list is refused too. ED201 and ED277 are not in it, so they are shown without
    // asking.
    auto take = [&](const Key& k) {
        auto it = done.find(k);
        if (it == done.end() || it->second)
            return false;
        it->second = true;
        return true;
    };
    auto keyOfRec = [](const EdType& t, const void* rec) {
        return keyOf(edAuthor(t, rec), edDate(t, rec), edNo(t, rec));
    };
    auto refOf = [](const EdType& t, const void* rec) {
        return keyOf(field(t, rec, "GEDREFID/EDAUTHOR"),
                     wp::whole(field(t, rec, "GEDREFID/EDDATE")),
                     wp::whole(field(t, rec, "GEDREFID/EDNO")));
    };
    auto base = [&](const EdType& t, const void* rec, const char* str, int level,
                    const char* type) {
        tqSED r;
        r.SZSTR = str;
        r.LLEVEL = level;
        r.SZEDTYPE = type;
        r.EDAUTHOR = edAuthor(t, rec);
        r.EDDATE = edDate(t, rec);
        r.EDNO = edNo(t, rec);
        return r;
    };
    const EdType* t408 = edRegistry().find("ED408");
    EdDayList* l408 = u.PQ("ED408");
    // Needs the ED408 type to be registered. Its callers hold a record from the ED408 list, found
    // after testing for the type.
    auto answerRow = [&](const void* a, const char* str, int level) {
        tqSED r = base(*t408, a, str, level, "ED408");
        r.LDATE = wp::whole(field(*t408, a, "RECEIPTDATE"));
        r.LTIME = wp::whole(field(*t408, a, "RECEIPTTIME"));
        r.SZCONTENT = field(*t408, a, "SZRESULTCODE");
        r.LICON = wp::trimmed(field(*t408, a, "RESULTCODE")) == "1" ? 3 : 4;
        return r;
    };
    // Probes.
    eachOf(u, "ED499", [&](const EdType& t, const void* rec, std::size_t) {
        const Key k = keyOfRec(t, rec);
        if (!take(k))
            return;
        int status = 1;
        const void* last408 = nullptr;
        // All answers to the probe are marked as shown, but the last one decides the status and is
        // the single one displayed. With result "2" followed by "1" the probe ends as finished and
        // the row shows the second answer.
        if (t408 && l408)
            for (std::size_t i = 1; i <= l408->records(); ++i) {
                const void* a = l408->at(i);
                if (refOf(*t408, a) != k)
                    continue;
                status = wp::trimmed(field(*t408, a, "RESULTCODE")) == "1" ? 3 : 4;
                take(keyOfRec(*t408, a));
                last408 = a;
            }
        const void* a201 = nullptr;
        const EdType* t201 = edRegistry().find("ED201");
        // An ED201 is considered when no ED408 answers the probe, and here the first match counts.
        // Control code "2999" gives finished, any other gives rejected.
        if (!last408)
            eachOf(u, "ED201", [&](const EdType& ty, const void* r, std::size_t) {
                if (!a201 && refOf(ty, r) == k) {
                    a201 = r;
                    status = wp::trimmed(field(ty, r, "CTRLCODE")) == "2999" ? 3 : 4;
                }
            });
        tqSED row = base(t, rec, "Зонд", 1, "ED499");
        row.FEDBOLD = 1;
        // The probe's date and time are those of the file it came in. If the file isn't known to
        // the day, both keep their defaults.
        if (const tqDayFile* f = u.dayFile(edFileId(t, rec))) {
            row.LDATE = f->DATE;
            row.LTIME = f->TIME;
        }
        row.SZCONTENT = edAuthor(t, rec) == u.SZUISSED.view() ? "Из СЭД" : "В СЭД";
        setStatus(row, status);
        PQSED.add(row);
        if (last408) {
            tqSED r = answerRow(last408, "Ответ", 2);
            r.SZDESC = field(*t408, last408, "CTRLCODE") + " " +
                       field(*t408, last408, "SZCTRLCODE") + " " +
                       field(*t408, last408, "ANNOTATION") + " " +
                       field(*t408, last408, "DETAILINFO");
            setStatus(r, status);
            PQSED.add(r);
        } else if (a201 && t201) {
            tqSED r = base(*t201, a201, "Ответ", 2, "ED201");
            r.LTIME = wp::whole(field(*t201, a201, "LCTRLTIME"));
            r.SZCONTENT = field(*t201, a201, "ANNOTATION");
            r.SZDESC = field(*t201, a201, "ERRORDIAGNOSTIC");
            setStatus(r, status);
            PQSED.add(r);
        }
    });
    // Deposit requests with their answers and counter-requests.
    eachOf(u, "ED431", [&](const EdType& t, const void* rec, std::size_t) {
        const Key k = keyOfRec(t, rec);
        if (!take(k))
            return;
        // Remembers where this request's rows begin, so that the final status can be written over
        // all of them at the end.
        const std::size_t first = PQSED.records() + 1;
        tqSED req = base(t, rec, "Заявка-депозит", 1, "ED431");
        req.FEDBOLD = 1;
        req.LDATE = wp::whole(field(t, rec, "DEPOSITOPDATE"));
        req.LTIME = wp::whole(field(t, rec, "EDTIME"));
        req.SZCONTENT = field(t, rec, "DEPOSITOPKIND");
        req.RSUM.v = std::atoll(field(t, rec, "APPLICATIONSUM").c_str());
        req.SZDESC = field(t, rec, "DEPOSITOPMETHOD") + " " + field(t, rec, "SZDEPOSITOPMETHOD");
        setStatus(req, 1);
        PQSED.add(req);
        int status = 1;
        // Adds the answers to one message and updates the status shared by the whole request. The
        // accepted status is a parameter because acceptance means different things: for the
        // request itself it leaves the deal unfinished (2), for the counter-request it finishes it
        // (3).
        auto answers = [&](const Key& ref, const char* str, int level, int okStatus) {
            if (!t408 || !l408)
                return;
            for (std::size_t i = 1; i <= l408->records(); ++i) {
                const void* a = l408->at(i);
                if (refOf(*t408, a) != ref)
                    continue;
                // Set before the test for an already shown answer, so an answer without a new row
                // still affects the outcome. When several match, the last one decides.
                status = wp::trimmed(field(*t408, a, "RESULTCODE")) == "1" ? okStatus : 4;
                if (!take(keyOfRec(*t408, a)))
                    continue;
                tqSED r = answerRow(a, str, level);
                r.SZDESC = field(*t408, a, "CTRLCODE") + " " + field(*t408, a, "DETAILINFO");
                setStatus(r, status);
                PQSED.add(r);
            }
        };
        answers(k, "Отбойка СЭД 2", 2, 2);
        eachOf(u, "ED432", [&](const EdType& t2, const void* c, std::size_t) {
            // The reference is compared first on purpose: asking take first would mark a
            // counter-request of another deposit as shown, and it would then appear nowhere.
            if (refOf(t2, c) != k || !take(keyOfRec(t2, c)))
                return;
            tqSED r = base(t2, c, "Встречная Заявка-депозит", 2, "ED432");
            r.FEDBOLD = 1;
            r.LDATE = wp::whole(field(t2, c, "DEPOSITOPDATE"));
            r.LTIME = wp::whole(field(t2, c, "EDTIME"));
            const std::string oprc(wp::trimmed(field(t2, c, "OPRC")));
            r.SZCONTENT = oprc == "1"   ? std::string("в полной сумме")
                          : oprc == "2" ? std::string("частично")
                                        : field(t2, c, "SZOPRC");
            r.RSUM.v = std::atoll(field(t2, c, "APPLICATIONSUM").c_str());
            setStatus(r, 2);
            PQSED.add(r);
            // The answers go one level below their counter-request and are added right after it,
            // before the next counter-request.
            answers(keyOfRec(t2, c), "Отбойка КО", 3, 3);
        });
        // The whole group ends with one status. A request accepted with 2 whose counter-request is
        // then accepted turns to 3 on every row; a refusal of the counter-request turns all of
        // them to 4. Plain answer rows keep their own icons.
        for (std::size_t i = first; i <= PQSED.records(); ++i)
            setStatus(PQSED[i], status);
    });
    // Overnight notices.
    eachOf(u, "ED277", [&](const EdType& t, const void* rec, std::size_t) {
        // These notices are not in the key list, so each record gets a row, repeated ones
        // included.
        tqSED r = base(t, rec, "Извещение Овернайт", 1, "ED277");
        r.FEDBOLD = 1;
        u.mXML_DeformatDateTime(field(t, rec, "EDDATETIME"), r.LDATE, r.LTIME);
        r.SZCONTENT = "Из ДОФРа";
        r.RSUM.v = std::atoll(field(t, rec, "APPLICATIONSUM").c_str());
        r.SZDESC = "Ставка: " + field(t, rec, "APPLICATIONRATE") +
                   "%, возврат: " + wp::dmy(wp::whole(field(t, rec, "RETURNDATE")), " ");
        setStatus(r, 1);
        // Written after the status call, which would otherwise replace it with "Новый". The row
        // keeps status 1 with its styles and differs in the text alone.
        r.SZSTATUS = "Принят";
        PQSED.add(r);
    });
    return 0;
}

} // namespace tq
