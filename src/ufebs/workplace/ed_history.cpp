/*
 * Collects the events in a document's life from the lists of the loaded day and turns them into
 * log rows sorted for display. Two entry points clear the caller's log and hold the day's owner
 * lock throughout: mGetEDHistory serves any message in the day index, mGetEPDHistory serves
 * payments. Each calls the mHistoryAdd_ helpers, which append rows without clearing or sorting, so
 * the order of calls decides only how rows with equal sort keys stand. All rows pass through
 * add(), which drops those without a document number.
 */
#include "ufebs/workplace/ed_history.h"

#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/transport_out.h"
#include "ufebs/workplace/workplace_text.h"

#include <algorithm>
#include <mutex>

namespace tq {

namespace {

// Compares authors trimmed, so a code padded with blanks in one list equals the bare code in
// another.
bool same(const gEDRef& a, const gEDRef& b) {
    return a.EDNO == b.EDNO && a.EDDATE == b.EDDATE &&
           wp::trimmed(a.EDAUTHOR.view()) == wp::trimmed(b.EDAUTHOR.view());
}

void setRef(tqEDLog& r, int32_t no, int32_t date, std::string_view author) {
    r.EDNO = no;
    r.EDDATE = date;
    r.EDAUTHOR = author;
}

// Either file position: the one of a message or the shared one of a day list's row.
template <class FilePos> void setFile(tqEDLog& r, const FilePos& f) {
    // Copies the file ID, the start and end positions and the name, so a row can lead back to the
    // text it came from.
    r.FILEID = f.ID;
    r.POS1 = f.POS1;
    r.POS2 = f.POS2;
    r.SZFN = f.SZFN.view();
}

using wp::field;

// A copy's or a group notice's file missing from the day's files: its row is left out.
void fileNotFound(int32_t id) {
    message("Прохождение документа",
            "Файл копии документа не найден среди файлов дня: строка истории пропущена.||"
            "Подробности: File not found. EDCopy.gFilePos.ID = " +
                std::to_string(id),
            Icon::Warning);
}

} // namespace

// A zero number marks a row that refers to no document. Callers rely on this filter and add rows
// without checking, for instance for a packet that names no replied message.
void EdHistory::add(Queue<tqEDLog>& log, const tqEDLog& row) {
    if (row.EDNO != 0)
        log.add(row);
}

// Takes date and time from the day's file entry, overwriting earlier values, but fills the name
// only when it is empty. An ID not in the day's files leaves the row unchanged.
void EdHistory::fileTime(tqEDLog& row, int32_t fileId) {
    if (const tqDayFile* f = u_.dayFile(fileId)) {
        row.DATE = f->DATE;
        row.TIME = f->TIME;
        if (row.SZFN.empty())
            row.SZFN = f->SZFILE.view();
    }
}

int EdHistory::mHistoryAdd_ED201(const gEDRef& ref, Queue<tqEDLog>& log) {
    auto* l = u_.PQof<gED201>("ED201");
    if (!l)
        return 0;
    // Walks from the newest record back. The caller's sort restores time order, so the direction
    // matters only for rows with equal keys.
    for (auto it = l->rbegin(); it != l->rend(); ++it) {
        if (!same(it->GEDREFID, ref))
            continue;
        tqEDLog r;
        r.STR = it->ANNOTATION.view();
        r.ED_TYPE = "ED201";
        setRef(r, it->EDNO, it->EDDATE, it->EDAUTHOR.view());
        // The row combines the control time of the message with the date of the loaded day.
        r.DATE = u_.LDATE;
        r.TIME = it->LCTRLTIME;
        setFile(r, it->GFILEPOS);
        add(log, r);
    }
    return 0;
}

// Goes through the statuses from the last to the first. The newest one is kept, further ones from
// its file are passed over until a status from another file turns up, and from then on all are
// kept.
int EdHistory::mHistoryAdd_ED205(const gEDRef& ref, Queue<tqEDLog>& log) {
    auto* l = u_.PQof<gED205>("ED205");
    if (!l)
        return 0;
    auto* l204 = u_.PQof<gED204>("ED204");
    bool first = true;
    int32_t latestFile = 0;
    bool otherFileSeen = false;
    for (auto it = l->rbegin(); it != l->rend(); ++it) {
        const gED205& s = *it;
        if (!same(s.GEDREFID, ref))
            continue;
        // For file IDs met in the order 7, 7, 5, 7 the second is skipped and the other three are
        // added: the 5 sets otherFileSeen, which switches this test off.
        if (!first && !otherFileSeen && s.GFILEPOS.ID == latestFile)
            continue;
        // Status "04" refers to an ED204 request through GINITIALED. Its row is added before the
        // status row, and the backward search stops at the latest match. Without an ED204 list
        // only the status appears.
        if (s.STATUSSTATECODE.view() == "04" && l204)
            for (auto b = l204->rbegin(); b != l204->rend(); ++b) {
                if (b->EDNO != s.GINITIALED.EDNO || b->EDDATE != s.GINITIALED.EDDATE ||
                    b->EDAUTHOR.view() != s.GINITIALED.EDAUTHOR.view())
                    continue;
                tqEDLog r;
                std::string text;
                u_.mGetCodeText("EDDefineRequestCode", b->CODE.view(), text);
                // The text stored with the request is preferred; the one from the code list stands
                // in when it is empty.
                r.STR = b->CODE.str() + " " + (b->SZCODE.empty() ? text : b->SZCODE.str());
                r.ED_TYPE = "ED204";
                setRef(r, b->EDNO, b->EDDATE, b->EDAUTHOR.view());
                setFile(r, b->GFILEPOS);
                fileTime(r, b->GFILEPOS.ID);
                add(log, r);
                break;
            }
        tqEDLog r;
        // Only the newest status appears bare; the older ones get the "ED205 " prefix.
        r.STR = first ? s.SZSTATUS.str() : "ED205 " + s.SZSTATUS.str();
        // Session number and annotation together are cut to 30 characters.
        r.SZRACE = (std::to_string(s.SESSIONID) + " " + s.ANNOTATION.str()).substr(0, 30);
        r.ED_TYPE = "ED205";
        setRef(r, s.EDNO, s.EDDATE, s.EDAUTHOR.view());
        r.DATE = u_.LDATE;
        r.TIME = s.CTRLTIME;
        setFile(r, s.GFILEPOS);
        // A zero control time is replaced by the arrival time of the file; the date remains that
        // of the loaded day.
        if (r.TIME == 0)
            if (const tqDayFile* f = u_.dayFile(s.GFILEPOS.ID))
                r.TIME = f->TIME;
        add(log, r);
        // Runs after the row is added, because the texts above depend on whether this is still the
        // first status.
        if (first) {
            latestFile = s.GFILEPOS.ID;
            first = false;
        } else if (s.GFILEPOS.ID != latestFile) {
            otherFileSeen = true;
        }
    }
    return 0;
}

int EdHistory::mHistoryAdd_ED206(const gEDRef& ref, Queue<tqEDLog>& log) {
    auto* l = u_.PQof<gED206>("ED206");
    if (!l)
        return 0;
    // Unlike the other helpers, this one stops at the first match in list order, so a payment gets
    // at most one ED206 row.
    for (const gED206& s : *l) {
        if (!same(s.GEDREFID, ref))
            continue;
        tqEDLog r;
        r.STR = std::string("ED206 ") + (s.DC == 1 ? "Списано" : "Зачислено");
        r.SZRACE = s.SESSIONID.view();
        r.ED_TYPE = "ED206";
        setRef(r, s.EDNO, s.EDDATE, s.EDAUTHOR.view());
        r.DATE = s.TRANSDATE;
        r.TIME = s.TRANSTIME;
        setFile(r, s.GFILEPOS);
        add(log, r);
        break;
    }
    return 0;
}

// Reads the records by field label through the registered type, so both the type and the day's
// list must exist; otherwise nothing is added.
int EdHistory::mHistoryAdd_ED208(const gEDRef& ref, Queue<tqEDLog>& log) {
    const EdType* t = edRegistry().find("ED208");
    EdDayList* l = u_.PQ("ED208");
    if (!t || !l)
        return 0;
    // Counts down from the last record to 1. The index is unsigned, and the test `i >= 1` ends the
    // loop at 0, which also covers an empty list.
    for (std::size_t i = l->records(); i >= 1; --i) {
        const void* rec = l->at(i);
        gEDRef target;
        target.EDNO = wp::whole(field(*t, rec, "GEDREFID/EDNO"));
        target.EDDATE = wp::whole(field(*t, rec, "GEDREFID/EDDATE"));
        target.EDAUTHOR = field(*t, rec, "GEDREFID/EDAUTHOR");
        if (!same(target, ref))
            continue;
        tqEDLog r;
        std::string code = field(*t, rec, "RESULTCODE"), text = field(*t, rec, "SZRESULTCODE");
        // The code list is consulted only when the record carries no text of its own.
        if (text.empty())
            u_.mGetCodeText("ResultCode", code, text);
        r.STR = text + " " + field(*t, rec, "ANNOTATION");
        r.ED_TYPE = "ED208";
        setRef(r, edNo(*t, rec), edDate(*t, rec), edAuthor(*t, rec));
        r.FILEID = edFileId(*t, rec);
        fileTime(r, r.FILEID);
        add(log, r);
    }
    return 0;
}

int EdHistory::mHistoryAdd_Envelope(const gEDRef& ref, Queue<tqEDLog>& log) {
    std::vector<tqHistoryRow> rows;
    // The transport module finds the envelopes; here its rows are only converted, with "Envelope"
    // as the type where none is given.
    TransportOut(u_).mHistoryAdd_Envelope(ref, rows);
    for (const tqHistoryRow& h : rows) {
        tqEDLog r;
        r.STR = h.SZTEXT.view();
        r.DATE = h.DATE;
        r.TIME = h.TIME;
        r.ED_TYPE = h.SZED_TYPE.empty() ? std::string("Envelope") : h.SZED_TYPE.str();
        setRef(r, h.GREF.EDNO, h.GREF.EDDATE, h.GREF.EDAUTHOR.view());
        r.FILEID = h.ID_FILE;
        r.PTR = static_cast<int32_t>(h.PTR);
        add(log, r);
    }
    return 0;
}

int EdHistory::mGetEDHistory(const gEDRef& ref, Queue<tqEDLog>& log) {
    // The mutex is recursive, so a caller already holding it on this thread can ask for a history
    // without deadlock.
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    // Cleared before the lookup, so the -2 for a document absent from the day index comes with an
    // empty log and not with the previous document's rows.
    log.free();
    const tqEDDay* e = u_.PQED->find(ref.EDAUTHOR.view(), ref.EDDATE, ref.EDNO);
    if (!e)
        return -2;
    tqEDLog first;
    // A document whose author is the day's own code was created here; any other came in from
    // outside.
    first.STR = ref.EDAUTHOR.view() == u_.SZCODE.view() ? "Создан" : "Поступил в банк";
    first.ED_TYPE = e->SZTYPE.view().substr(0, 11);
    setRef(first, ref.EDNO, ref.EDDATE, ref.EDAUTHOR.view());
    first.FILEID = e->ID_FILE;
    fileTime(first, e->ID_FILE);
    add(log, first);
    mHistoryAdd_Envelope(ref, log);
    mHistoryAdd_ED201(ref, log);
    mHistoryAdd_ED208(ref, log);
    std::stable_sort(log.begin(), log.end(), [](const tqEDLog& a, const tqEDLog& b) {
        // The number breaks ties between events of the same second, and the stable sort keeps the
        // order of adding for what is still equal.
        return std::tie(a.DATE, a.TIME, a.EDNO) < std::tie(b.DATE, b.TIME, b.EDNO);
    });
    return 0;
}

// Returns 0 on every path. A payment not in the day still gets the rows that refer to its key;
// only the opening row and the packet part need the payment itself.
int EdHistory::mGetEPDHistory(const gEDRef& ref, Queue<tqEDLog>& log) {
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    log.free();
    const tqED1__* pay = nullptr;
    for (const tqED1__& e : *u_.PQED1__)
        if (e.EDNO == ref.EDNO && e.EDDATE == ref.EDDATE &&
            e.EDAUTHOR.view() == ref.EDAUTHOR.view()) {
            pay = &e;
            break;
        }
    if (pay) {
        const tqDayFile* f = u_.dayFile(pay->GFILEPOS.ID);
        // Without the file there is no time for the opening row, so the whole history is given up:
        // the operator is told, and the log stays empty.
        if (!f) {
            message("Прохождение документа",
                    "Файл, в котором пришел документ, не найден среди файлов дня: история не "
                    "построена.||Подробности: File not found. ID = " +
                        std::to_string(pay->GFILEPOS.ID),
                    Icon::Warning);
            return 0;
        }
        tqEDLog r;
        // Direction 2 is an incoming payment, 1 an outgoing one. Any other value leaves the text
        // empty, yet the row is still added.
        if (pay->FDC == 2) {
            r.STR = "Поступил в банк";
            r.SZRACE = pay->SZTRIP.view();
        } else if (pay->FDC == 1) {
            r.STR = "Создан";
        }
        r.ED_TYPE = "ED" + std::to_string(pay->ED_TYPE);
        setRef(r, ref.EDNO, ref.EDDATE, ref.EDAUTHOR.view());
        r.DATE = f->DATE;
        r.TIME = f->TIME;
        r.FILEID = pay->GFILEPOS.ID;
        r.POS1 = pay->GFILEPOS.POS1;
        r.POS2 = pay->GFILEPOS.POS2;
        r.SZFN = f->SZFILE.view();
        add(log, r);
    }
    mHistoryAdd_ED201(ref, log);
    mHistoryAdd_Envelope(ref, log);
    if (pay) {
        const gPacket* packet = nullptr;
        // There is no break, so with several packets from the payment's file the last one counts.
        for (const gPacket& p : *u_.PQPEPD)
            if (p.GFILEPOS.ID == pay->GFILEPOS.ID)
                packet = &p;
        if (packet) {
            tqEDLog r;
            r.STR = packet->ANNOTATION.view();
            // The packet holds only the key of its reply, not the type. If an ED205 of the day has
            // that key the row is labelled ED205, otherwise ED201.
            const bool by205 = [&] {
                if (auto* l = u_.PQof<gED205>("ED205"))
                    for (const gED205& s : *l)
                        if (s.EDNO == packet->GREPLYED.EDNO &&
                            s.EDDATE == packet->GREPLYED.EDDATE &&
                            s.EDAUTHOR.view() == packet->GREPLYED.EDAUTHOR.view())
                            return true;
                return false;
            }();
            r.ED_TYPE = by205 ? "ED205" : "ED201";
            setRef(r, packet->GREPLYED.EDNO, packet->GREPLYED.EDDATE,
                   packet->GREPLYED.EDAUTHOR.view());
            r.DATE = packet->EDDATE;
            r.TIME = packet->CTRLTIME;
            setFile(r, packet->GFILEPOS);
            add(log, r);
            // Envelopes are also sought under the packet's own key, since a payment sent inside a
            // packet travels in the packet's envelope.
            gEDRef pref;
            pref.EDNO = packet->EDNO;
            pref.EDDATE = packet->EDDATE;
            pref.EDAUTHOR = packet->EDAUTHOR.view();
            mHistoryAdd_Envelope(pref, log);
        }
    }
    mHistoryAdd_ED205(ref, log);
    for (const tqEDCopy& c : *u_.PQEDCOPY) {
        if (c.EDNO != ref.EDNO || c.EDDATE != ref.EDDATE ||
            c.EDAUTHOR.view() != ref.EDAUTHOR.view())
            continue;
        // Checked before the row is built: a copy whose file is unknown is reported and skipped,
        // and the rest of the history goes on.
        if (!u_.dayFile(c.GFILEPOS.ID)) {
            fileNotFound(c.GFILEPOS.ID);
            continue;
        }
        tqEDLog r;
        r.STR = "EDCopy Копия";
        r.SZRACE = "Копия";
        r.ED_TYPE = "EDCopy";
        setRef(r, ref.EDNO, ref.EDDATE, ref.EDAUTHOR.view());
        setFile(r, c.GFILEPOS);
        fileTime(r, c.GFILEPOS.ID);
        add(log, r);
    }
    for (const tqEDInfo& e : *u_.PQEDINFO) {
        if (!same(e.GEDREFID, ref))
            continue;
        if (!u_.dayFile(e.GFILEPOS.ID)) {
            fileNotFound(e.GFILEPOS.ID);
            continue;
        }
        tqEDLog r;
        // With a parent type the text is that type, the status code and its wording; without one,
        // a fixed label.
        r.STR = e.ED_TYPEPARENT.empty()
                    ? std::string("EDInfo Копия")
                    : e.ED_TYPEPARENT.str() + " " + e.STATUSCODE.str() + " " + e.SZSTATUSCODE.str();
        r.SZRACE = "Копия";
        r.ED_TYPE = "EDInfo";
        setRef(r, ref.EDNO, ref.EDDATE, ref.EDAUTHOR.view());
        setFile(r, e.GFILEPOS);
        fileTime(r, e.GFILEPOS.ID);
        add(log, r);
    }
    mHistoryAdd_ED206(ref, log);
    // Puts the events so far in order of date and time. The statement rows are added after this,
    // so they follow all others until the last sort.
    std::stable_sort(log.begin(), log.end(), [](const tqEDLog& a, const tqEDLog& b) {
        return std::tie(a.DATE, a.TIME) < std::tie(b.DATE, b.TIME);
    });
    if (auto* l211 = u_.PQof<gED211>("ED211"))
        for (const gED211& s : *l211) {
            // Only a statement with both values zero is considered, and the first such statement
            // ends the search, whether or not it mentions the payment.
            if (s.ABSTRACTKIND != 0 || s.INQUIRYSESSION != 0)
                continue;
            for (const tqTransInfo& t : *u_.PQTRANSINFO) {
                // The entry must come from the statement's own file as well as refer to the
                // payment, which ties it to this ED211 and not to another one of the day.
                if (t.GFILEPOS.ID != s.GFILEPOS.ID || !same(t.GEDREFID, ref))
                    continue;
                tqEDLog a;
                a.STR = "TransInfo в окончательной выписке";
                a.SZRACE = "Списание подтверждено";
                a.ED_TYPE = "TransInfo";
                setRef(a, ref.EDNO, ref.EDDATE, ref.EDAUTHOR.view());
                a.DATE = s.EDDATE;
                a.TIME = s.ENDTIME;
                setFile(a, t.GFILEPOS);
                add(log, a);
                // The copy shares date, time and file position with the TransInfo row; only the
                // texts, the type and the key are replaced by those of the statement.
                tqEDLog b = a;
                b.STR = "ED211 Окончательная выписка";
                b.SZRACE = "Подтверждено";
                b.ED_TYPE = "ED211";
                setRef(b, s.EDNO, s.EDDATE, s.EDAUTHOR.view());
                add(log, b);
                break;
            }
            break;
        }
    // The final order is by file, then time, without the date: a row of file 3 at 10:00 stands
    // before one of file 5 at 09:00. The earlier sort shows only where both keys are equal, and
    // there the stable sort also keeps the TransInfo row ahead of its ED211.
    std::stable_sort(log.begin(), log.end(), [](const tqEDLog& a, const tqEDLog& b) {
        return std::tie(a.FILEID, a.TIME) < std::tie(b.FILEID, b.TIME);
    });
    return 0;
}

} // namespace tq
