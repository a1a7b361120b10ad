// The 407-P readers of receipt archives (NI, PI, PIFM, ERRINC) and of their containers.
#include "regulators/finmon/f407p.h"
#include "regulators/finmon/fsfm_member.h"
#include "regulators/finmon/rfm349_names.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_quarantine.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_records.h"
#include "exchange/core/receipt_values.h"
#include "formats/arj/arj_list.h"
#include "formats/arj/unarj.h"
#include "platform/codepage.h"

#include <algorithm>
#include <vector>

namespace tq {

using rfm349::members;

namespace {

const std::string k407 = "407П - ";
const std::string k407ForSend = "FSFM_407P_ForSend ";

// The form in which names and OKUD keys are compared. Both sides of a comparison must have gone
// through the same folding, otherwise a name differing in letter case or trailing spaces finds no
// match.
std::string up407(std::string_view s) {
    return upper1251(trimmedRight(s));
}

// The characters from..to (1-based) of a text, as far as it reaches.
std::string part407(std::string_view s, std::size_t from, std::size_t to) {
    return intake::chars(s, from, to);
}

// The receipt's date and time as yyyymmddhhmmss.
template <class G> std::string moment407(const G& g) {
    return journalDate(g.LDATE_KVIT) + intake::hms6(g.LTIME_KVIT);
}

// The fields every receipt kind shares, each held to its field and format and given once; true
// when the tag was one of them.
template <class G>
bool common407(receipt::Held& held, G& g, const std::string& name, std::string_view v,
               bool longer) {
    // Date and time are kept twice, as text and as a number. The number is read whether or not the
    // text was accepted; that does no harm because walk407 clears the whole group once a value is
    // refused.
    if (name == "BIK")
        held.put(g.BIK, v, "BIK", longer, checks::bic);
    else if (name == "nRec")
        held.put(g.NREC, v, "nRec", longer, receipt::receiptNumber);
    else if (name == "DATE_KVIT")
        held.put(g.DATE_KVIT, v, "DATE_KVIT", longer, receipt::receiptDate),
            g.LDATE_KVIT = receipt::readDate(v);
    else if (name == "TIME_KVIT")
        held.put(g.TIME_KVIT, v, "TIME_KVIT", longer, checks::time),
            g.LTIME_KVIT = receipt::readTime(v);
    else if (name == "OPER")
        held.put(g.OPER, v, "OPER", longer);
    else if (name == "TEL_OPER")
        held.put(g.TEL_OPER, v, "TEL_OPER", longer);
    else
        return false;
    return true;
}

// The current record of a RecId, or null (counted) outside the table.
template <class R, class G> R* record407(std::array<R, k407Records>& t, int32_t cur, G& g) {
    // Before the first RecId the number is 0, so a record field that comes too early lands here as
    // well. The counter grows by one for a tag, not for a record: an NI record beyond the table
    // with RecId, KOD_ERR and NAM_ERR adds three.
    if (cur < 1 || cur > k407Records) {
        ++g.NOUTSIDE;
        return nullptr;
    }
    return &t[cur - 1];
}

// The tags of a receipt walked once: the fields every kind shares are filled here, the others
// handed to `own`. 0; -1 when the text is no XML; kReceiptBadValue when a value is not of its
// format, longer than its field or given twice (the group then cleared, the refusal logged and
// put in `why` when given).
template <class G, class Own>
int walk407(cEXD& exd, const char* reader, std::string_view text, G& g, std::string* why,
            Own own) {
    receipt::Parsed p(exd.PCXML, "", text);
    // Here `why` is left untouched, so a caller tells text that is no XML from a refused value by
    // an empty reason and puts its own wording in.
    if (p.rc < 0)
        return -1;
    receipt::Held held;
    // Records are numbered from 1. The walk stops at the first refusal, so the logged reason
    // belongs to that value and later tags are not read.
    for (std::size_t i = 1; i <= p.q.records() && !held.refused(); ++i) {
        const std::string name(p.q.name(i));
        const std::string_view v = p.q.data(i);
        const bool longer = p.longer(i);
        if (!common407(held, g, name, v, longer))
            own(held, name, v, longer);
    }
    if (held.refused()) {
        // Clearing the group keeps a half-read receipt from being used: fields accepted before the
        // bad value go too.
        g = G{};
        exd.mLog(std::string(reader) + ": квитанция отвергнута: " + held.why(), 2);
        if (why)
            *why = held.why();
        return kReceiptBadValue;
    }
    return 0;
}

// The NI reader; ERRINC reads the attachment's FV fields in place of ES.
int readNi407(cEXD& exd, std::string_view text, G407P_NI& g, const char* es, const char* date,
              const char* time, std::string* why) {
    // The group may hold an earlier receipt, and a new one need not fill the same records, so it
    // starts from a blank group. `cur` outlives the single tag: KOD_ERR and NAM_ERR go to the
    // record named by the last RecId before them.
    g = G407P_NI{};
    int32_t cur = 0;
    return walk407(
        exd, "mF407P_ParseNI", text, g, why,
        [&](receipt::Held& held, const std::string& name, std::string_view v, bool longer) {
            // The three tag names are parameters, but the target fields are the same: for ERRINC
            // the attachment's name ends up in ES and its date and time in DATE_ES and TIME_ES.
            // That is why errInc reads the file name from ES.
            if (name == es) {
                held.put(g.ES, v, es, longer);
            } else if (name == date) {
                held.put(g.DATE_ES, v, date, longer, receipt::receiptDate),
                    g.LDATE_ES = receipt::readDate(v);
            } else if (name == time) {
                held.put(g.TIME_ES, v, time, longer, checks::time),
                    g.LTIME_ES = receipt::readTime(v);
            } else if (name == "RecId") {
                held.check(v, "RecId", receipt::receiptNumber);
                cur = receipt::readNumber(v);
                if (auto* r = record407(g.GERR_REC, cur, g))
                    r->RECID = std::to_string(cur);
            } else if (name == "KOD_ERR") {
                if (auto* r = record407(g.GERR_REC, cur, g))
                    held.put(r->KOD_ERR, v, "KOD_ERR", longer);
            } else if (name == "NAM_ERR") {
                // The error's text is shown as written: its character references undone.
                if (auto* r = record407(g.GERR_REC, cur, g))
                    held.put(r->NAM_ERR, cXML::decodeEntities(v), "NAM_ERR", longer);
            }
        });
}

// The records a receipt says it has, within the table; the overflow logged.
int32_t recordsOf407(cEXD& exd, std::string_view nrec, int32_t outside, const std::string& file) {
    // The number is what the receipt declares in nRec, not a count of the records read. The clamp
    // lets callers index the table from 0 to n - 1: a declared number above the table's size gives
    // the table's size, and a negative one gives 0.
    const int32_t n = receipt::readNumber(nrec);
    if (n > k407Records || outside > 0)
        exd.mLog(k407 + " " + file + ": записей " + std::to_string(n) + ", за пределами таблицы " +
                     std::to_string(outside) + ", прочитаны первые " + std::to_string(k407Records),
                 2);
    return std::clamp<int32_t>(n, 0, k407Records);
}

// One error kept for the end of the scan: `fn` is the upper-case key of the file it concerns,
// `kod` and `nam` its code and text. listErrors writes these lines and markAttachmentErrors
// matches them to rows.
struct ErrLine407 {
    std::string fn, kod, nam;
};

// What one type-19 archive gathers over its members.
struct Scan407 {
    // Lives for one call of the scan. `items` refers to the rows held through the entry's PQFNS,
    // so those rows must not be deleted or replaced while this object is in use.
    cEXD& exd;
    cEXD_407P& h;
    QAR& e;
    Queue<tq407Item>& items;
    std::vector<ErrLine407> errors;
    int32_t style = 0; // the previous receipt's style

    // 0 stands for no sent record, and callers test it before asking for a group file. An empty
    // OKUD, as left by an unrecognised name, is not looked up at all.
    int32_t bindKey(const std::string& okud, const std::string& dtmo, const std::string& rnko) {
        return okud.empty() ? 0 : exd.journal().mFindPrevSent_DTMO_Short(okud, 1, dtmo, rnko);
    }
    // The three parts are cleared first because mF407P_GetOKUD leaves its outputs alone for an
    // unknown name, and leaves `rnko` alone when the BIC is not the bank's own. Without this the
    // key of a previous file could be searched for.
    void keyOf(std::string_view name, std::string& okud, std::string& dtmo, std::string& rnko) {
        okud.clear(), dtmo.clear(), rnko.clear();
        if (!h.mF407P_GetOKUD(name, rnko, dtmo, okud))
            exd.mLog(k407 + " Файл нераспознан \"" + std::string(name) + "\"", 1);
    }
    // The sent records of a group file, their count logged.
    Queue<ZN_EXDSent> sentOf(int32_t gf, bool log = false) {
        Queue<ZN_EXDSent> q;
        if (gf != 0)
            exd.journal().mFill_qSent_By_ID_GF(gf, q);
        if (log && q.records() == 0)
            exd.mLog(k407 + " По гр. файлу " + std::to_string(gf) + " не найдено записей", 1);
        else if (log)
            exd.mLog(k407 + " По гр. файлу " + std::to_string(gf) + " найдено " +
                         std::to_string(q.records()) + " записей",
                     1);
        return q;
    }
    // The group file's records marked not accepted, the message itself skipped when asked.
    void markGroup(int32_t gf, bool skipMessage, const std::string& when) {
        // Adds result rows for the sent records and leaves the journal as it is. A message is told
        // from its attachments by the first letter of its OKUD: mF407P_GetOKUD builds "D..." for a
        // DI name and "I..." for an IN name. Records whose status is not 0 are logged and passed
        // over, so their earlier outcome is not overlaid by this refusal.
        Queue<ZN_EXDSent> q = sentOf(gf, true);
        for (const ZN_EXDSent& s : q) {
            const std::string okud = trimmedRight(s.OKUD.view());
            if (skipMessage && !okud.empty() && okud[0] == 'D') {
                exd.mLog(k407 + " ПРОПУСКАЕМ (NI) " + okud, 1);
                continue;
            }
            if (s.lStatus != 0) {
                exd.mLog(k407 + " пропускаем " + okud + ": статус <> 0 (" +
                             std::to_string(s.lStatus) + ")",
                         1);
                continue;
            }
            tq407Item it;
            it.LEVEL = 3;
            it.STR = okud;
            it.STR1 = "не принято, т.к. ЭС не принято";
            it.SZSTR2 = when;
            it.SZRESULT = "не принято (ЭС не принято)";
            it.SZDATE = s.DTMO.view();
            it.SZRNKO = s.RNKO.view();
            it.SZOKUD = s.OKUD.view();
            it.ID_SENT = it.CODE = s.ID;
            it.FOK = -1;
            items.add(it);
        }
    }
    // The error lines of an NI receipt; their joined text.
    std::string listErrors(const G407P_NI& g, int32_t n, const std::string& key) {
        tq407Item head;
        head.LEVEL = 3;
        head.STR = "Список ошибок";
        items.add(head);
        std::string joined;
        for (int32_t i = 0; i < n; ++i) {
            const tq407ErrRec& r = g.GERR_REC[i];
            tq407Item it;
            it.LEVEL = 4;
            it.STR = r.NAM_ERR.view();
            it.SZDATE = r.KOD_ERR.view();
            items.add(it);
            joined += trimmedRight(r.NAM_ERR.view()) + ";";
            errors.push_back({key, trimmedRight(r.KOD_ERR.view()), trimmedRight(r.NAM_ERR.view())});
        }
        return joined.substr(0, 255);
    }

    // A receipt whose text is refused: one error line, bound to nothing.
    void unread(const std::string& kind, const std::string& why) {
        exd.mLog(k407 + " " + kind + " не прочитана: " + why, 1);
        tq407Item it;
        it.LEVEL = 2;
        it.STR = kind;
        it.SZRESULT = "Квитанция не прочитана: " + why;
        it.FOK = -1;
        setRowStyles(it, 3);
        items.add(it);
    }

    void ni(const std::string& text) {
        G407P_NI g;
        // Both failures end in one error row: a refused value brings its own reason, and text that
        // is no XML leaves `why` empty and gets the general wording.
        if (std::string why; h.mF407P_ParseNI(text, g, &why) != 0)
            return unread("NI", why.empty() ? "текст не прочитан" : why);
        exd.mLog(k407 + " NI записей: " + trimmedRight(g.NREC.view()), 1);
        const int32_t n = recordsOf407(exd, g.NREC.view(), g.NOUTSIDE, trimmedRight(g.ES.view()));
        const std::string es = trimmedRight(g.ES.view());
        tq407Item it;
        it.LEVEL = 2;
        it.STR = es;
        it.STR1 = "Ошибок " + trimmedRight(g.NREC.view());
        it.SZSTR2 = moment407(g);
        it.FOK = -1;
        setRowStyles(it, 3);
        // The name in ES decides how far the refusal reaches. A name starting with DIFM is the
        // transport archive, whose group file is looked up by the name up to its first dot,
        // "DIFM_x" for "DIFM_x.arj"; the message record is then marked along with the attachments.
        // Another name is a single message, and its group is reached through its sent record.
        if (es.rfind("DIFM", 0) == 0) {
            // The transport archive was not accepted: every record of its group file.
            const int32_t gf = exd.journal().mGet_ID_GF_szGF(es.substr(0, es.find('.')));
            e.ID_GF = gf;
            it.SZRESULT = "архив не принят";
            items.add(it);
            listErrors(g, n, up407(es.substr(0, es.find('.'))));
            markGroup(gf, false, moment407(g));
            return;
        }
        std::string okud, dtmo, rnko;
        keyOf(es, okud, dtmo, rnko);
        const int32_t id = bindKey(okud, dtmo, rnko);
        // Without a sent record there is no group to ask for: gf stays 0, the message row and its
        // errors are still listed, and markGroup is not run.
        const int32_t gf = id ? exd.journal().mGet_ID_GF_by_ID_Sent(id) : 0;
        e.ID_GF = gf;
        it.SZRESULT = "ЭС не принято";
        it.SZDATE = dtmo;
        it.SZRNKO = rnko;
        it.SZOKUD = okud;
        it.ID_SENT = it.CODE = id;
        items.add(it);
        // Rows count from 1, so the number of rows right after the add is the position of the
        // message row. The position is kept because listErrors and markGroup append more rows
        // before the result text is written back into that row.
        const std::size_t at = items.records();
        const std::string joined = listErrors(g, n, up407(okud));
        // The message already has its own row, so its record is skipped here and the other records
        // of the group are marked.
        if (gf != 0)
            markGroup(gf, true, moment407(g));
        if (!joined.empty())
            items[at].SZRESULT = joined;
    }

    void errInc(const std::string& text) {
        G407P_NI g;
        if (std::string why; h.mF407P_ParseErrInc(text, g, &why) != 0)
            return unread("ERRINC", why.empty() ? "текст не прочитан" : why);
        exd.mLog(k407 + " ErrInc записей: " + trimmedRight(g.NREC.view()), 1);
        const std::string fv = trimmedRight(g.ES.view());
        const int32_t n = recordsOf407(exd, g.NREC.view(), g.NOUTSIDE, fv);
        std::string okud, dtmo, rnko;
        // The key parts are shown in the row, but no sent record is looked up and no group file is
        // set in the entry. The link to a record is made through the file name, when
        // markAttachmentErrors finds the attachment row with the same name.
        keyOf(fv, okud, dtmo, rnko);
        tq407Item it;
        it.LEVEL = 2;
        it.STR = fv;
        it.STR1 = "Ошибок " + trimmedRight(g.NREC.view());
        it.SZSTR2 = moment407(g);
        it.SZRESULT = "ЭС не принято";
        it.SZDATE = dtmo;
        it.SZRNKO = rnko;
        it.SZOKUD = okud;
        it.FOK = -1;
        it.LTYPEREC = 1;
        setRowStyles(it, 3);
        items.add(it);
        // The joined text is not needed here. What matters is the key: it is the whole file name,
        // the same value bindAttachments puts in STR, so the errors can find their row later.
        listErrors(g, n, up407(fv));
    }

    // The attachment lines of a PI or PIFM receipt.
    void bindAttachments(const G407P_PI& g, int32_t n, Queue<ZN_EXDSent>& sent) {
        // An attachment is looked for first among the sent records of its own group, by OKUD
        // alone, where the first match wins; failing that, the journal is searched by OKUD, date
        // and RNKO. The caller must have passed `sent` through mUpperSortSentQueue, since the
        // comparison is exact and `okud` is in upper case.
        for (int32_t i = 0; i < n; ++i) {
            const tq407FvRec& r = g.GERR_FV_REC[i];
            const std::string fv = trimmedRight(r.NAME_FV.view());
            std::string okud, dtmo, rnko;
            keyOf(fv, okud, dtmo, rnko);
            okud = up407(okud);
            int32_t id = 0;
            for (const ZN_EXDSent& s : sent)
                if (!okud.empty() && trimmedRight(s.OKUD.view()) == okud) {
                    id = s.ID;
                    break;
                }
            if (id == 0)
                id = bindKey(okud, dtmo, rnko);
            exd.mLog(k407 + " файл вложения " + fv + " " + trimmedRight(r.SZREZ_FV.view()), 1);
            exd.mLog(k407 + " " + (id ? "" : "НЕ") + "найдена запись Sent: OKUD " + okud +
                         ", DTMO = \"" + dtmo + "\", RNKO = \"" + rnko + "\"",
                     1);
            tq407Item it;
            it.LEVEL = 3;
            it.STR = fv;
            it.STR1 = r.SZREZ_FV.view();
            it.SZSTR2 = moment407(g);
            it.SZRESULT = r.SZREZ_FV.view();
            it.SZDATE = dtmo;
            it.SZRNKO = rnko;
            it.SZOKUD = okud;
            it.ID_SENT = it.CODE = id;
            // Anything but 1 is shown as refused. A record with REZ_FV "0" has FOK 1 and becomes
            // accepted; "1", another value or a missing tag becomes -1 with the error style.
            it.FOK = r.FOK == 1 ? 1 : -1;
            setRowStyles(it, r.FOK == 1 ? 2 : 3);
            items.add(it);
        }
    }

    void pi(const std::string& text, bool archive) {
        G407P_PI g;
        if (std::string why; h.mF407P_ParsePI(text, g, &why) != 0)
            return unread(archive ? "PIFM" : "PI", why.empty() ? "текст не прочитан" : why);
        exd.mLog(k407 + (archive ? " PIFM записей: " : " PI записей: ") + trimmedRight(g.NREC.view()), 1);
        const std::string rez = trimmedRight(g.REZ_ES.view());
        // Another value, or none, leaves the style of the previous receipt in this archive in
        // force, so the result depends on the order of members; the first one starts from 0.
        if (rez == "0" || rez == "1")
            style = 2;
        const std::string es = trimmedRight(g.ES.view());
        const int32_t n = recordsOf407(exd, g.NREC.view(), g.NOUTSIDE, es);
        tq407Item it;
        it.LEVEL = 2;
        it.STR = es;
        it.STR1 = g.SZREZ_ES.view();
        it.SZSTR2 = moment407(g);
        it.SZRESULT = g.SZREZ_ES.view();
        it.FOK = g.FOK;
        setRowStyles(it, style);
        // A message accepted in part keeps the general style 2, with the error style laid over two
        // of its columns. This must follow setRowStyles, which is called for the whole row.
        if (rez == "1")
            it.LSTYLE03 = it.LSTYLE04 = 3;
        Queue<ZN_EXDSent> sent;
        // A PIFM names the transport archive, so its group is found by the archive name and the
        // row gets no sent record. If that group has no records, the attachments are not listed. A
        // PI names the message itself and goes on even with an empty group, as bindAttachments can
        // still search the journal for each file.
        if (archive) {
            const int32_t gf = exd.journal().mGet_ID_GF_szGF(es.substr(0, es.find('.')));
            e.ID_GF = gf;
            items.add(it);
            sent = sentOf(gf, true);
            if (sent.records() == 0)
                return;
        } else {
            std::string okud, dtmo, rnko;
            keyOf(es, okud, dtmo, rnko);
            const int32_t id = bindKey(okud, dtmo, rnko);
            const int32_t gf = id ? exd.journal().mGet_ID_GF_by_ID_Sent(id) : 0;
            e.ID_GF = gf;
            sent = sentOf(gf);
            it.SZDATE = dtmo;
            it.SZRNKO = rnko;
            it.SZOKUD = okud;
            it.ID_SENT = it.CODE = id;
            items.add(it);
        }
        // Needed before bindAttachments: it puts the OKUD of the local copies into the upper case
        // that the search there compares with.
        cEXD_407P::mUpperSortSentQueue(sent);
        bindAttachments(g, n, sent);
    }

    // The errors of ERRINC receipts carried onto the lines of the files they name.
    void markAttachmentErrors() {
        // Must run after the last member has been read, because an ERRINC may stand before or
        // after the receipt that lists its file. Rows with no sent record are passed over.
        if (errors.empty())
            return;
        for (tq407Item& it : items) {
            if (it.ID_SENT == 0)
                continue;
            const std::string key = up407(it.STR.view());
            // The text starts from what the row already holds, so errors from a later archive of
            // the same container are added to earlier ones. The error list itself is new for each
            // archive, so old errors are not added again.
            std::string buf = std::string(it.SZBUFFFILE.view());
            bool any = false;
            for (const ErrLine407& l : errors)
                if (l.fn == key) {
                    buf += l.kod + " " + l.nam + "\r\n";
                    any = true;
                }
            if (!any)
                continue;
            it.SZBUFFFILE = std::string_view(buf).substr(0, 255999);
            // One error with code "5" and text "X" gives "вложение не принято: 5 X" and a line
            // end. The row keeps the list in SZBUFFFILE and this shorter cut of it as the result.
            it.SZRESULT = ("вложение не принято: " + buf).substr(0, 1023);
        }
    }
};

} // namespace

int cEXD_407P::mF407P_ParseNI(std::string_view text, G407P_NI& g, std::string* why) {
    if (!PCEXD)
        return -1;
    return readNi407(*PCEXD, text, g, "ES", "DATE_ES", "TIME_ES", why);
}

int cEXD_407P::mF407P_ParseErrInc(std::string_view text, G407P_NI& g, std::string* why) {
    if (!PCEXD)
        return -1;
    return readNi407(*PCEXD, text, g, "FV", "DATE_FV", "TIME_FV", why);
}

int cEXD_407P::mF407P_ParsePI(std::string_view text, G407P_PI& g, std::string* why) {
    if (!PCEXD)
        return -1;
    cEXD& exd = *PCEXD;
    g = G407P_PI{};
    int32_t cur = 0;
    return walk407(
        exd, "mF407P_ParsePI", text, g, why,
        [&](receipt::Held& held, const std::string& name, std::string_view v, bool longer) {
            tq407FvRec* r = nullptr;
            // The record is looked up once for all its tags. Outside the table the tag is dropped
            // here, so the record branches below can use `r` without testing it; RecId must update
            // `cur` before the lookup.
            if (name == "RecId" || name == "NAME_FV" || name == "SIZE_FV" || name == "DATE_FV" ||
                name == "TIME_FV" || name == "REZ_FV") {
                if (name == "RecId") {
                    held.check(v, "RecId", receipt::receiptNumber);
                    cur = receipt::readNumber(v);
                }
                r = record407(g.GERR_FV_REC, cur, g);
                if (!r)
                    return;
            }
            if (name == "ES") {
                held.put(g.ES, v, "ES", longer);
            } else if (name == "DATE_ES") {
                held.put(g.DATE_ES, v, "DATE_ES", longer, receipt::receiptDate),
                    g.LDATE_ES = receipt::readDate(v);
            } else if (name == "TIME_ES") {
                held.put(g.TIME_ES, v, "TIME_ES", longer, checks::time),
                    g.LTIME_ES = receipt::readTime(v);
            } else if (name == "REZ_ES") {
                held.put(g.REZ_ES, v, "REZ_ES", longer);
                // "0" gives FOK 1 and "1" gives FOK 2. Another value is kept as text, while FOK
                // and the wording stay as the blank group set them, and the receipt is not refused
                // for it.
                if (v == "0")
                    g.SZREZ_ES = "ЭС принято полностью", g.FOK = 1;
                else if (v == "1")
                    g.SZREZ_ES = "ЭС принято не полностью", g.FOK = 2;
            } else if (name == "RecId") {
                r->RECID = std::to_string(cur);
            } else if (name == "NAME_FV") {
                held.put(r->NAME_FV, v, "NAME_FV", longer);
            } else if (name == "SIZE_FV") {
                held.put(r->SIZE_FV, v, "SIZE_FV", longer, receipt::receiptNumber);
            } else if (name == "DATE_FV") {
                held.put(r->DATE_FV, v, "DATE_FV", longer, receipt::receiptDate);
            } else if (name == "TIME_FV") {
                held.put(r->TIME_FV, v, "TIME_FV", longer, checks::time);
            } else if (name == "REZ_FV") {
                held.put(r->REZ_FV, v, "REZ_FV", longer);
                // The same digits map differently from REZ_ES: "1" here means the file was refused
                // and gives -1, not 2.
                if (v == "0")
                    r->FOK = 1, r->SZREZ_FV = "файл вложения принят";
                else if (v == "1")
                    r->FOK = -1, r->SZREZ_FV = "файл вложения не принят";
            }
        });
}

bool cEXD_407P::mF407P_GetOKUD(std::string_view name, std::string& rnko, std::string& dtmo,
                               std::string& okud) {
    const std::string n = trimmedRight(name.substr(0, 128));
    const std::string kind = upper1251(n.substr(0, 2));
    std::string bic;
    // Positions are fixed and counted from 1. A DI name gives "D" and characters 4 to 29, 27 in
    // all; an IN name gives "I", characters 8 to 33 and 53 to 55, 30 in all, so attachments
    // differing in those last three get different keys. The nine characters of the BIC and the
    // eight of the date follow in both.
    if (kind == "DI") {
        okud = "D" + part407(n, 4, 29);
        bic = part407(n, 31, 39);
        dtmo = part407(n, 40, 47);
    } else if (kind == "IN") {
        okud = "I" + part407(n, 8, 33) + part407(n, 53, 55);
        bic = part407(n, 35, 43);
        dtmo = part407(n, 44, 51);
    } else {
        return false;
    }
    // `rnko` is written when the BIC in the name is the bank's own, as the registration number
    // filled to four digits: 77 becomes "0077". Otherwise the caller's value stays, though the
    // function still returns true.
    if (PCEXD && bic == trimmedRight(PCEXD->SZBANKBIC.view())) {
        const int32_t regn = receipt::readNumber(PCEXD->SZBANKREGN.view());
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d", static_cast<int>(regn));
        rnko = buf;
    }
    return true;
}

bool cEXD_407P::mF407P_ParseDIFMName(std::string_view name, std::string& okud, std::string& rnko,
                                     std::string& dtmo) {
    std::string n = trimmedRight(name.substr(0, 124));
    // Turning the first dot into an underscore makes the extension a part of its own, so it does
    // not stick to the part before it. With parts split at underscores, "DIFM_B_D_1_2_3.arj" gives
    // the date "D" and the OKUD "DIFM123".
    if (std::size_t dot = n.find('.'); dot != std::string::npos)
        n[dot] = '_';
    std::vector<std::string> p = rfm349::splitParts(n, 8);
    // A short name leaves the later parts empty instead of missing, so the indexes up to 5 below
    // are valid for whatever was split. The prefix test is case-sensitive, unlike the one in
    // mF407P_GetOKUD.
    p.resize(8);
    if (p[0] != "DIFM" && p[0] != "UVDIFM")
        return false;
    if (PCEXD && p[1] == trimmedRight(PCEXD->SZBANKBIC.view())) {
        char regn[16] = {};
        PCEXD->mBankRegnNumFil(regn, sizeof regn);
        rnko = trimmedRight(regn);
    }
    dtmo = p[2];
    okud = "DIFM" + p[3] + p[4] + p[5];
    return true;
}

int cEXD_407P::unpackFrom(ExdIntakeService& in, std::string& archive, const qArjList& m,
                          std::string& out) {
    // `src` borrows the bytes of `archive` for the length of the call. PTR is cleared before `src`
    // goes out of scope because the string owns that memory, not the entry.
    QAR src;
    src.PTR = archive.data();
    src.LSIZE = static_cast<int32_t>(archive.size());
    const int rc = in.unpack(src, m, out);
    src.PTR = nullptr;
    return rc;
}

void cEXD_407P::mUpperSortSentQueue(Queue<ZN_EXDSent>& q) {
    for (ZN_EXDSent& s : q)
        s.OKUD = up407(s.OKUD.view());
    q.sortBy(
        [](const ZN_EXDSent& a, const ZN_EXDSent& b) { return a.OKUD.view() < b.OKUD.view(); });
}

int cEXD_407P::mScanKVT_ARJ_onType_FSFM_407P(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list) {
    cEXD& exd = in.exd();
    e.ID_SENT = -1;
    e.FOK = 1;
    e.LTYPE = 21;
    e.LSUBTYPE = 0;
    e.SZTIED = "2";
    e.FXML = 1;
    e.SZOKUD = "407П";
    // The items of every archive of a container are kept.
    Queue<tq407Item>* prior = keep_ ? rowsOf<tq407Item>(e.PQFNS) : nullptr;
    // Rows and the original text are started anew unless rows of an earlier archive in the same
    // container are being kept. The old rows are deleted before makeRows is given the pointer
    // below.
    if (!prior) {
        e.SZORIGINBUFF = "";
        e.LORIGINBUFFLEN = 0;
        delete e.PQFNS;
        e.PQFNS = nullptr;
    }
    Scan407 s{exd, *this, e, prior ? *prior : makeRows<tq407Item>(e.PQFNS), {}, 0};
    std::string summary = keep_ ? summary_ : std::string();
    // Members are unpacked from this copy, so the reading does not depend on the entry's own
    // buffer; an entry without data gives an empty archive.
    std::string archive(e.PTR ? e.PTR : "", e.PTR ? static_cast<std::size_t>(e.LSIZE) : 0);
    for (const qArjList& m : list) {
        const std::string name = trimmedRight(m.SZFN.view());
        exd.mLog(k407 + " " + name, m.LEVEL);
        // Level 1 is the archive itself: it gives the entry its file name and, from characters 16
        // to 23, its date, and opens the list of rows. Members to be read are at level 2.
        if (m.LEVEL == 1) {
            e.SZ365P_AFN = name;
            e.SZDTMO = part407(name, 16, 23);
            tq407Item it;
            it.LEVEL = 1;
            it.STR = name;
            s.items.add(it);
            continue;
        }
        if (m.LEVEL != 2)
            continue;
        std::string block, status;
        // A member that cannot be unpacked is logged and left out, and the rest are still read.
        if (unpackFrom(in, archive, m, block) != 0) {
            exd.mLog(k407 + " Ошибка встроенного UnArj: " + name, 1);
            continue;
        }
        exd.mLog(k407 + " Файл разархивирован: " + name + " размер " + std::to_string(block.size()),
                 1);
        // A receipt whose signature fails is listed as an error and kept aside: nothing in it
        // is read, bound or carried into the receipt rows.
        const std::string received = block; // the check strips the signature
        if (in.checkSign(block, 5, status) != 0) {
            exd.mLog(k407 + " mCheckMEMSignEx вернул ошибку " + status + " " + name, 2);
            ExdQuarantine q(exd);
            (void)q.keep(q.receivedFolder(trimmedRight(e.NAME.view()), e.ID_LIST), name, received,
                         ExdQuarantine::kBadSignature, k407);
            e.SZRESULTAT = trimmedRight(e.SZRESULTAT.view()) + " " + status;
            tq407Item bad;
            bad.LEVEL = 2;
            bad.STR = name;
            bad.STR1 = "Подпись не принята";
            bad.SZRESULT = "Подпись не принята: " + status;
            bad.FOK = -1;
            setRowStyles(bad, 3);
            s.items.add(bad);
            continue;
        }
        exd.mWriteLog(status, 1);
        // The kind is the part of the name before the first underscore, in upper case; a name
        // without one is taken whole. An unknown kind adds no row, yet its text still goes into
        // the original buffer and the summary below.
        const std::string kind = up407(name.substr(0, name.find('_')));
        if (kind == "NI")
            s.ni(block);
        else if (kind == "PI")
            s.pi(block, false);
        else if (kind == "PIFM")
            s.pi(block, true);
        else if (kind == "ERRINC")
            s.errInc(block);
        else
            exd.mLog(k407 + " --- нераспознан тип файла " + kind, 1);
        // Member texts are chained, each behind the mark "!?:" with its file name and a line end,
        // and the chain is cut at 128000. LORIGINBUFFLEN adds up the member texts alone, without
        // marks, names or the cut.
        const std::string orig = trimmedRight(e.SZORIGINBUFF.view()) + "!?:" + name + "\r\n" + block;
        e.SZORIGINBUFF = std::string_view(orig).substr(0, 128000);
        e.LORIGINBUFFLEN += static_cast<int32_t>(block.size());
        std::string shown;
        exd.mXMLBuff2TextEx(block, shown, 4000, 21);
        // A member gives at most 4000 characters of readable text after its indented name, and the
        // whole summary stops at 16000. Four full members already pass that limit because of their
        // name lines, so the end of the fourth is lost.
        summary += std::string(10, ' ') + name + "\r\n" + shown.substr(0, 4000);
        if (summary.size() > 16000)
            summary.resize(16000);
    }
    // One is taken off for the archive's own line: a list of four gives 3. Members that were
    // skipped or refused are counted too. The cast comes before the subtraction to keep it signed.
    e.SZRESULTAT = trimmedRight(e.SZRESULTAT.view()) + " Записей " +
                   std::to_string(static_cast<long>(list.records()) - 1);
    // Hands the text on to the next archive of the container, which starts its summary from it.
    if (keep_)
        summary_ = summary;
    if (!summary.empty()) {
        // The readable summary takes the place of the archive in the entry, so this comes after
        // the last member is unpacked.
        in.setEntryData(e, summary, 32);
    }
    s.markAttachmentErrors();
    return 0;
}

int cEXD_407P::mScanKVT_ARJ_onType_FSFM_407P_ForSend(ExdIntakeService& in, QAR& e,
                                                     const Queue<qArjList>& list) {
    cEXD& exd = in.exd();
    int rc = 0;
    // Each member takes the container's place in the entry: the container is read from a copy.
    std::string container(e.PTR ? e.PTR : "", e.PTR ? static_cast<std::size_t>(e.LSIZE) : 0);
    delete e.PQFNS;
    e.PQFNS = nullptr;
    // The rows and the summary must be empty before `keep_` is set, since from then on each inner
    // scan adds to what it finds there.
    summary_.clear();
    keep_ = true;
    for (const qArjList& m : list) {
        const std::string name = trimmedRight(m.SZFN.view());
        if (m.LEVEL == 1) {
            exd.mLog(k407ForSend + " Архив " + name, 1);
            continue;
        }
        if (m.LEVEL != 2)
            continue;
        std::string block;
        // Unlike the scan of a single archive, this stops at the first member that fails. `keep_`
        // is reset before leaving, and rows from archives already read stay in the entry.
        if (unpackFrom(in, container, m, block) != 0) {
            exd.mLog(k407ForSend + " Ошибка встроенного UnArj: " + name, 1);
            keep_ = false;
            return -1;
        }
        exd.mLog(k407ForSend + " Файл разархивирован: " + name, 1);
        // The inner scan takes its archive from the entry, so the member is put there before it is
        // listed and scanned. A member that cannot be listed as an archive is passed over without
        // changing `rc`.
        in.setEntryData(e, block);
        Queue<qArjList> inner;
        if (in.arj().mARJ_ListBuff(e.PTR, static_cast<uint32_t>(e.LSIZE), inner) == 0)
            rc = mScanKVT_ARJ_onType_FSFM_407P(in, e, inner);
    }
    // If the flag stayed set, a later archive scanned on its own would go on from this container's
    // rows and summary.
    keep_ = false;
    return rc;
}

} // namespace tq
