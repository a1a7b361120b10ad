/*
 * Supplies the lists and actions behind several views of the day: a comparison of sent payments
 * with the core system's register, the choice of documents to print, the request and answer list,
 * the export of an order, and the probe list. The fill methods copy day records into flat rows
 * under the owner lock and put a 1-based position into PTR. Later actions use that position to get
 * back to the record, so it holds only while the day's lists keep their order. The comparison
 * reports each difference in a message and returns their number.
 */
#include "ufebs/workplace/day_tabs.h"

#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/register_check.h"
#include "ufebs/workplace/workplace_text.h"
#include "ufebs/workplace/workplace_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace tq {

namespace {

using wp::field;

// An empty code is not looked up and gives an empty text.
std::string codeText(cUFEBC& u, std::string_view list, std::string_view code) {
    std::string out;
    if (!code.empty())
        u.mGetCodeText(list, code, out);
    return out;
}

// The sign of the level is ignored: 2 and -2 are both documents.
bool isDocument(const tqACC& r) {
    return std::abs(r.LEVEL) == 2;
}

gEDRef refOf(const tqACC& r) {
    gEDRef g;
    g.EDAUTHOR = r.EDAUTHOR.view();
    g.EDDATE = r.EDDATE;
    g.EDNO = r.EDNO;
    return g;
}

} // namespace

// ---- Reconciliation with the core system ------------------------------------------------------

int DayTabs::mCheckSentWithABS(cUFEBC& u, const Queue<tqURow>& tree) {
    if (u.LDATE == 0) {
        message("", "День не загружен!");
        return -1;
    }
    std::vector<tqReestrDoc> docs;
    if (!u.mABS_GetReestrDocs(u.LDATE, "", &docs))
        return -1;
    // The binary search below needs this order, so both must use NUM_DOC_RC.
    std::sort(docs.begin(), docs.end(), [](const tqReestrDoc& a, const tqReestrDoc& b) {
        return a.NUM_DOC_RC < b.NUM_DOC_RC;
    });
    int n = 0, differences = 0;
    auto report = [&](const std::string& text) {
        message("", text);
        ++differences;
    };
    for (const tqURow& r : tree) {
        // Only rows of level 3 or -3 with DC equal to 1 take part, and type 222 is left out; the
        // count compared at the end covers the same rows.
        if (std::abs(r.LEVEL) != 3 || r.DC != 1 || r.EDTYPE == 222)
            continue;
        ++n;
        const std::string no = std::to_string(r.EDNO);
        auto d = std::lower_bound(docs.begin(), docs.end(), r.EDNO,
                                  [](const tqReestrDoc& x, int32_t v) { return x.NUM_DOC_RC < v; });
        // lower_bound stops at the first number not less than the one sought, so equality has to
        // be tested too. A payment that is not found has still been counted in `n`, and its fields
        // are not compared.
        if (d == docs.end() || d->NUM_DOC_RC != r.EDNO) {
            report("Не найден ПП с EDNo = " + no + "|EDType = " + std::to_string(r.EDTYPE) +
                   "|pqU.DC = " + std::to_string(r.DC));
            continue;
        }
        // Both sides are trimmed here and for the account, so padding blanks do not count as a
        // difference.
        if (wp::trimmed(d->BIC_BANK_BEN.view()) != wp::trimmed(r.SZBICCA.view()))
            report("EDNo = " + no + "|БИК получателя не совпадает: |" + d->BIC_BANK_BEN.str() +
                   "|" + r.SZBICCA.str());
        if (wp::trimmed(d->ACC_BEN.view()) != wp::trimmed(r.SZACCCA.view()))
            report("EDNo = " + no + "|Счет получателя не совпадает: |" + d->ACC_BEN.str() + "|" +
                   r.SZACCCA.str());
        // Kopecks against kopecks: the core system's roubles rounded once.
        edsum abs;
        // In binary 0.29 * 100.0 comes out slightly below 29; llround makes it 29, where a plain
        // cast would give 28.
        abs.v = std::llround(d->SUMMA_PAYMENT * 100.0);
        if (abs.v != r.RSUM.v)
            report("EDNo = " + no + "|Сумма платежа не совпадает: |" + wp::money(abs) + "|" +
                   wp::money(r.RSUM));
    }
    const std::string rows = std::to_string(docs.size());
    // Register rows that match no payment show up only here: 10 rows against 9 payments add one
    // difference, even if all 9 agree.
    if (docs.size() != static_cast<std::size_t>(n))
        report("Кол-во записей не совпадает:|АБС: " + rows + "|РНП: " + std::to_string(n));
    if (differences == 0)
        message("", "Расхождений по 3 полям не найдено|записей в АБС: " + rows +
                        "|записей в РНП: " + std::to_string(n));
    // Counts differences, not payments: one payment with a wrong bank code, account and sum adds
    // three.
    return differences;
}

// ---- Prints by client ------------------------------------------------------------------------

std::vector<gEDRef> DayTabs::printSelection(const Queue<tqACC>& acc, std::size_t pos, int item) {
    std::vector<gEDRef> out;
    const std::size_t n = acc.records();
    // Positions start at 1. One outside the list selects nothing, even for the items that print
    // everything.
    if (pos < 1 || pos > n)
        return out;
    // PrintCreditClient and whatever is numbered above it count as credit items, so the numeric
    // place of a new item decides whether documents without a credit are dropped.
    const bool credit = item >= PrintCreditClient;
    auto take = [&](const tqACC& r) {
        if (isDocument(r) && (!credit || r.CREDIT.v != 0))
            out.push_back(refOf(r));
    };
    switch (item) {
    case PrintCurrent:
        take(acc[pos]);
        break;
    case PrintClient:
    case PrintCreditClient: {
        std::size_t i = pos;
        // Walks back from a document to its client row. For the rows client, document, document,
        // client, document and position 3 it stops at 1, and the loop below takes rows 2 and 3.
        while (i > 1 && isDocument(acc[i]))
            --i;
        // The client row itself (or the first row when the list starts with documents).
        for (std::size_t j = isDocument(acc[i]) ? i : i + 1; j <= n && isDocument(acc[j]); ++j)
            take(acc[j]);
        break;
    }
    case PrintToEnd:
    case PrintCreditToEnd:
        // Starts at the current row and runs on across later clients; their client rows are
        // dropped by `take`.
        for (std::size_t i = pos; i <= n; ++i)
            take(acc[i]);
        break;
    case PrintAll:
    case PrintCreditAll:
        for (std::size_t i = 1; i <= n; ++i)
            take(acc[i]);
        break;
    default:
        break;
    }
    return out;
}

// ---- "Запрос-Ответ" ----------------------------------------------------------------------------

std::string_view DayTabs::typeOf(const tq243_244& row) {
    const bool answer = row.SZTYPE.view() == "ED244";
    if (row.LVER == 2)
        return answer ? "ED244_V2" : "ED243_V2";
    return answer ? "ED244" : "ED243";
}

int DayTabs::mFillList243_244(cUFEBC& u, Queue<tq243_244>& out) {
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    out.free();
    const bool v2 = u.FED243_V2 != 0;
    const int32_t ver = v2 ? 2 : 1;
    const char* const requestList = v2 ? "EDDefineRequestCode_v2" : "EDDefineRequestCode";
    const char* const answerList = v2 ? "EDDefineAnswerCode_v2" : "EDDefineAnswerCode";
    const std::string own(wp::trimmed(u.SZCODE.view()));
    // Requests come first, then answers. A type or list that is missing skips only its own half.
    for (const bool answer : {false, true}) {
        const char* const name = answer ? (v2 ? "ED244_V2" : "ED244") : (v2 ? "ED243_V2" : "ED243");
        const EdType* t = edRegistry().find(name);
        EdDayList* l = u.PQ(name);
        if (!t || !l)
            continue;
        for (std::size_t i = 1; i <= l->records(); ++i) {
            const void* rec = l->at(i);
            tq243_244 r;
            const std::string author(wp::trimmed(edAuthor(*t, rec)));
            // The bank's own messages are green, the others' blue.
            const bool mine = !own.empty() && author == own;
            r.SZTYPE = answer ? "ED244" : "ED243";
            // The direction line and the counterpart, as the reader set them; a name not known
            // when the message was read is looked up now.
            r.SZTYPE_DESC = field(*t, rec, "SZOPER");
            std::string bank = field(*t, rec, "SZBANK");
            // The counterpart is the receiver of an own message and the author of any other.
            if (bank.empty())
                DayServices::mGetNameByUIS(u, mine ? field(*t, rec, "EDRECEIVER") : author, bank);
            r.SZBANK2 = bank;
            const std::string rq = field(*t, rec, "EDDEFINEREQUESTCODE");
            r.SZREQUEST = rq + " " + codeText(u, requestList, rq);
            if (answer) {
                const std::string an = field(*t, rec, "EDDEFINEANSWERCODE");
                r.SZANSWER = an + " " + codeText(u, answerList, an);
                // Only these answer codes fill the note: "05" takes the payee's long name in both
                // versions, "07" the purpose in version 2 alone.
                if (an == "05")
                    r.SZNOTE = field(*t, rec, "GEDDEFINEANSWERINFO/PAYEELONGNAME");
                else if (v2 && an == "07")
                    r.SZNOTE = field(*t, rec, "GEDDEFINEANSWERINFO/PURPOSE");
            }
            r.SZSTATUS = field(*t, rec, "GREPLY/ANNOTATION");
            // The position is counted within the request or answer list separately, so it
            // identifies a record only together with SZTYPE and LVER.
            r.PTR = static_cast<int32_t>(i);
            r.LVER = ver;
            const int style = mine ? 1 : 2;
            // All seven columns share one style, which colours the whole row.
            r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = r.LSTYLE05 = r.LSTYLE06 =
                r.LSTYLE07 = style;
            out.add(r);
        }
    }
    return static_cast<int>(out.records());
}

// ---- "На оплату" to the core system
// --------------------------------------------------------------

int DayTabs::mq113_114_to_ABS(cUFEBC& u, const tq113_114& row) {
    // The type is held here without the "ED" prefix; other types end with 0 and no message.
    const std::string_view type = row.SZTYPE.view();
    if (type != "113" && type != "114")
        return 0;
    // Only an order that came in an ED273 has a file the core system's loader takes; the others
    // are told after the day's lock is let go.
    std::string refused;
    bool inED273 = false;
    std::string file;
    {
        std::lock_guard<std::recursive_mutex> g(u.ownerLock());
        const tqED1__* m = u.PQED11_ ? u.PQED11_->get(static_cast<std::size_t>(row.PTR)) : nullptr;
        if (!m)
            return 0;
        // The parent type is copied into a string because the record must not be used once the
        // lock is released.
        const std::string parent(wp::trimmed(m->SZPARENT_EDTYPE.view()));
        inED273 = parent == "ED273";
        refused = parent;
    }
    if (!inED273) {
        const bool eid = refused == "PacketEID";
        message("Выгрузка в АБС",
                std::string("Поручение не выгружено в АБС: выгружаются только поручения, "
                            "пришедшие в ED273, а это пришло ") +
                    (eid ? "в пакете PacketEID."
                         : refused.empty() ? "неизвестно в чем." : "в " + refused + ".") +
                    "||Подробности: mq113_114_to_ABS: " + (eid ? refused : "не понято " + refused),
                Icon::Warning);
        return 0;
    }
    {
        std::lock_guard<std::recursive_mutex> g(u.ownerLock());
        // The record is fetched again by position, as the lock was released in between and the
        // earlier pointer may no longer hold.
        const tqED1__* m = u.PQED11_ ? u.PQED11_->get(static_cast<std::size_t>(row.PTR)) : nullptr;
        if (!m)
            return 0;
        const EdType* t = edRegistry().find("ED273");
        EdDayList* l = u.PQ("ED273");
        if (!t || !l)
            return 0;
        // The order's parent reference is matched by author, date and number against the ED273
        // records, to reach the file that carried the packet.
        const wp::Key want = wp::keyOf(m->GPARENT_REF);
        for (std::size_t i = 1; i <= l->records(); ++i) {
            const void* rec = l->at(i);
            if (wp::keyOf(edAuthor(*t, rec), edDate(*t, rec), edNo(*t, rec)) != want)
                continue;
            if (const tqDayFile* f = u.dayFile(edFileId(*t, rec)))
                file = f->SZFILE.str();
            // The first matching packet ends the search even when its file is not in the day's
            // list; `file` then stays empty and the result is 0.
            break;
        }
    }
    if (file.empty())
        return 0;
    // Called after the lock taken above has been released, with only the copied file name.
    return WorkplaceTools::mMakeXML2ABSCmd(u, file, 0, u.LDATE);
}

int DayTabs::mFillList999(cUFEBC& u, Queue<tq999Row>& out) {
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    out.free();
    const auto* probes = u.PQof<gED999>("ED999");
    if (!probes)
        return 0;
    int32_t ptr = 0;
    for (const gED999& p : *probes) {
        tq999Row r;
        // Counts from 1, matching the record's place in the probe list.
        r.PTR = ++ptr;
        r.EDNO = p.EDNO;
        r.EDDATE = p.EDDATE;
        r.EDAUTHOR = p.EDAUTHOR.view();
        r.REPLY_EDTYPE = p.GREPLY.EDTYPE;
        r.CTRLCODE = p.GREPLY.CTRLCODE.view();
        r.CTRLTIME = p.GREPLY.CTRLTIME;
        r.ANNOTATION = p.GREPLY.ANNOTATION.view();
        r.REPLY_EDNO = p.GREPLY.GEDREF.EDNO;
        r.REPLY_EDDATE = p.GREPLY.GEDREF.EDDATE;
        r.REPLY_EDAUTHOR = p.GREPLY.GEDREF.EDAUTHOR.view();
        r.ID_FILE = p.GFILEPOS.ID;
        r.POS1 = p.GFILEPOS.POS1;
        r.POS2 = p.GFILEPOS.POS2;
        r.SZFN = p.GFILEPOS.SZFN.view();
        // The file's name from the day's file list when the message did not keep it.
        if (r.SZFN.empty() && u.PQFILES)
            for (const tqDayFile& f : *u.PQFILES)
                if (f.ID == r.ID_FILE) {
                    r.SZFN = f.SZFN.view();
                    break;
                }
        out.add(r);
    }
    return static_cast<int>(out.records());
}

} // namespace tq
