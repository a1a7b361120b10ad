/*
 * Binds receipts on deal passports to the reports they answer. mMove_qAr_to_qKVT_PS() walks the
 * arrival queue, and for each flagged receipt line the Binding helper looks up the sent report in
 * the journal, finds or creates one entry in the receipt queue, fills the columns of the first or
 * second receipt and works out the status again. The two lookup functions search sent reports by
 * form code, bank number and date, and write back the report date they matched. A last pass, run
 * once the queue is complete, copies first-receipt data from customs entries to tax-service
 * entries. Both queues are numbered from 1, so position 0 means "not found".
 */
#include "regulators/customs/deal_passports/ps_binding.h"
#include "regulators/customs/customs_setting_keys.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_receipt_groups.h"
#include "exchange/core/exd_receipt_readers.h"
#include "exchange/core/journal_records.h"
#include "exchange/engine/intake/exd_intake.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/quoted.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/customs/common/plain_name.h"
#include "regulators/customs/deal_passports/ps_receipts.h"
#include "regulators/customs/deal_passports/ps_sent_lookup.h"

#include <algorithm>

namespace tq::modules::customs {

namespace {

// Prefix of this pass's log lines. It is a std::string so that it can be joined to a literal with
// a plain +.
const std::string kLabel = "cEXD_PS.mMove_qAr_to_qKVT";

// The receipt as received, as many bytes as the line says it holds.
std::string received(const tqFnsRow& r) {
    // The stated length is forced into the range from 0 to the buffer's size. With 5 bytes in the
    // view, a length of 8 gives 5 bytes and a length of -1 gives an empty string, so substr never
    // gets a negative count turned into a huge one.
    const std::string_view all = r.SZORIGINBUFF.view();
    return std::string(
        all.substr(0, std::size_t(std::clamp<int32_t>(r.LORIGINBUFFLEN, 0, int32_t(all.size())))));
}

// Characters 16 to 23 of the group file's name as a day; 0 when the name is shorter.
int32_t groupFileDate(std::string_view gf) {
    // Position 16 is index 15, and 15 + 8 = 23 is the shortest name that holds the whole date. For
    // "ABCDEFGHIJKLMNO20240315.arj" the part taken is "20240315"; a name of 22 characters gives 0.
    return gf.size() < 23 ? 0 : intake::dateOf8(gf.substr(15, 8));
}

// Lives for one run and only borrows the intake and its exchange object. entry() goes through the
// lines of an arrival, node() binds one line with the help of search(), then first() or second()
// fills the entry and status() closes it. complete() has to come after all arrivals.
struct Binding {
    ExdIntake& run;
    cEXD& exd;

    // Where the second receipt of a bound report is kept: its group file and the dated folder.
    void groupFileColumns(QKVT& k, const QAR& a, const std::string& copyMask) {
        // ID_SENT and ID_LIST must already be set, and the steps build on each other: the sent
        // report gives the group file, its name gives SZFNTR and the date, and these give the
        // archive path. DFILEDATE is set first because the copy folder's mask is expanded with it.
        // SZFNTR replaces the name first() may have stored, and SZSAVEDIRKVT replaces the folder
        // node() gave a new entry.
        k.DFILEDATE = a.DATE;
        k.TFILETIME = a.TIME;
        k.ID_GF = exd.journal().mGet_ID_GF_by_ID_Sent(k.ID_SENT);
        std::string gf;
        exd.journal().mGet_GF_FN_Short(k.ID_GF, gf);
        gf = trimmedRight(gf);
        k.SZGF = gf;
        k.SZFNTR = cutAtDot(gf);
        k.LDATE_GF = groupFileDate(gf);
        std::string folder = exd.moduleSettings.text(customs_keys::szFNSPSSavePath), path;
        exd.mGetDatePathRaw(folder, k.LDATE_GF, path);
        k.SZSAVEPATH = path + k.SZFNTR.str() + "\\";
        k.SZSAVEDIRKVT = exd.mExpandTokens(copyMask, k.ID_LIST, 0, k.DFILEDATE);
    }

    void first(QKVT& k, const QAR& a, const tqFnsRow& r) {
        // Line styles 1 and 2 count as accepted (1) and 3 as refused (-1); another style leaves
        // the earlier verdict alone.
        k.FOK1 = (r.LSTYLE01 == 1 || r.LSTYLE01 == 2) ? 1 : r.LSTYLE01 == 3 ? -1 : k.FOK1;
        k.SZDTMR = a.SZDTMR.view();
        k.SZFNTR = r.SZFNTR.view();
        k.FEXISTKVT1 = 1;
        const std::string text = received(r);
        k.SZORIGINBUFF1 = text;
        k.LORIGINBUFF1LEN = int32_t(text.size());
        exd.mLog("ФТС Первая KVT - тр. файл = " + inQuotes(k.SZFNTR.view()), 1);
        k.SZFN1 = a.SZFNFULL.view();
        k.SZFILE1 = r.SZFN.view();
        k.SZRESULTAT1 = r.SZRESULT.view();
        // A string_view must not be built from a null pointer, so the text is taken only when
        // there is one.
        if (a.PSTR)
            k.SZBUFF1 = std::string_view(a.PSTR);
        k.SZFILE3 = r.SZORIGINMESS.view();
        // Here SZORIGINFILE serves as the folder and SZORIGINMESS as the file name, joined without
        // a separator. A parent report that is not on disk is only logged; the path is stored
        // either way.
        if (!trimmedRight(k.SZFNTR.view()).empty()) {
            const std::string path = r.SZORIGINFILE.str() + trimmedRight(r.SZORIGINMESS.view());
            k.SZFN3 = path;
            exd.mLog(std::string("Родительскый отчет ") + (fs::exists(path) ? "" : "НЕ ") +
                         "существует: " + " " + inQuotes(path),
                     1);
        }
        k.SZKVT4 = trimmedRight(a.NAME.view());
        k.SZKVT4_FULL = a.SZFNFULL.view();
        // Both styles derive from FOK1, so this has to follow the line that sets it.
        k.LSTYLE05 = k.LSTYLE06 = kvtStyleOf(k.FOK1);
    }

    void second(QKVT& k, const QAR& a, const tqFnsRow& r, int32_t kind, int32_t taxStatus,
                const std::string& dtmo, const std::string& dtmr, const std::string& tied1) {
        // search() lets only kinds 0, 1 and 2 get this far, so the else branch below serves 0 and
        // 1. The kind is kept in LTYPEREC because status() needs it to choose the folder for kind
        // 1.
        k.LTYPEREC = kind;
        if (kind == 2) {
            k.SZDESCR = "ФНС - ПС";
            // For kind 2 the verdict comes from the parsed receipt and not from the line's style:
            // status 1 is accepted, any other value is refused.
            k.FOK2 = taxStatus == 1 ? 1 : -1;
            k.SZDTMR = dtmr;
            k.SZRESULTAT1 = tied1;
            groupFileColumns(k, a, exd.moduleSettings.text(customs_keys::szCopyFTSFNSEITo));
        } else {
            // The line's status is the one the intake read from the receipt.
            if (r.LSTYLE01 == 1 || r.LSTYLE01 == 2)
                k.FOK2 = 1;
            else if (r.LSTYLE01 == 3)
                k.FOK2 = -1;
            else {
                const std::string letter = trimmedRight(r.SZSTR2.view());
                if (kind == 0)
                    exd.mLog("???? - ФТС  2 квит : " + letter, 1);
                exd.mLog("???? - ФИС(5,6)  2 квит : " + letter, 1);
            }
            groupFileColumns(k, a, exd.moduleSettings.text(customs_keys::szCopyFTSFNSKRTo));
        }
        k.SZDTMO = dtmo;
        k.FEXISTKVT2 = 1;
        const std::string text = received(r);
        k.SZORIGINBUFF2 = text;
        // The length stored is that of the text actually copied, which can be smaller than the one
        // the line states.
        k.LORIGINBUFF2LEN = int32_t(text.size());
        k.SZDTMG = r.SZDATE.view();
        k.SZFN2 = r.SZTEMPFILE.view();
        k.SZFILE2 = r.SZFN.view();
        k.SZRESULTAT2 = r.SZRESULT.view();
        k.SZBUFF2 = r.SZBUFF.view();
        k.SZBUFFFILE2 = text;
        k.SZFILE3 = r.SZORIGINMESS.view();
        k.SZFN3 = r.SZORIGINFILE.view();
        k.SZKVT5 = trimmedRight(a.NAME.view());
        k.SZKVT5_FULL = a.SZFNFULL.view();
        k.LSTYLE07 = k.LSTYLE08 = kvtStyleOf(k.FOK2);
    }

    void status(QKVT& k) {
        // Runs after each bound line, so the status can change within one arrival: after an
        // accepted first receipt FOK1 = 1 and FOK2 = 0 give status 2, and after an accepted second
        // one 1 and 1 give status 1. Pairs without a branch of their own, such as 1 and -1, end in
        // the last one with status 3.
        bool fromJournal = false;
        if (k.FOK1 == 1 && k.FOK2 == 1) {
            k.LSTATUS = 1, k.SZSTATUS = "Выполнен";
        } else if (k.FOK1 == 1 && k.FOK2 == 0) {
            k.LSTATUS = 2, k.SZSTATUS = "Ожидает 2 квиток";
        } else if (k.FOK1 == 0 && k.FOK2 == 1) {
            // The first receipt came in an earlier run: it is in the journal.
            k.LSTATUS = 1, k.SZSTATUS = "Выполнен", fromJournal = true;
        } else if (k.FOK1 == 0 && k.FOK2 == -1) {
            k.LSTATUS = 3, k.SZSTATUS = "Не принят", fromJournal = true;
        } else {
            k.LSTATUS = 3, k.SZSTATUS = "Ошибки!";
        }
        if (fromJournal) {
            std::string text, file;
            // With no first receipt in this run, its text and file name are read from the journal,
            // and its columns get style 1.
            exd.journal().mGetKVTFileFromDB(k.ID_SENT, 1, 0, nullptr, text, file);
            k.SZBUFF1 = text;
            k.SZFILE1 = file;
            k.LSTYLE05 = k.LSTYLE06 = 1;
        }
        k.LSTYLE01 = k.LSTYLE02 = k.LSTYLE03 = k.LSTYLE04 = k.LSTATUS;
        if (trimmedRight(k.SZSAVEPATH.view()).empty()) {
            const std::string d = k.SZDTMO.str();
            k.SZSAVEPATH = exd.moduleSettings.text(customs_keys::szFTSSavePath) +
                           intake::chars(d, 1, 4) + "\\" + intake::chars(d, 5, 6) + "\\" +
                           intake::chars(d, 7, 8) + "\\" + trimmedRight(k.SZFNTR.view()) + "\\";
        }
        std::string text3, file3;
        exd.journal().mGetKVTFileFromDB(k.ID_SENT, 3, 0, nullptr, text3, file3);
        k.SZBUFF3 = text3;
        k.SZFILE3 = file3;
        const std::string dtmr = trimmedRight(k.SZDTMR.view());
        // second() sets SZDTMR only for kind 2, so for kind 1 the date comes from a first receipt
        // bound to the same entry. Without it no folder is set here.
        if (k.LTYPEREC == 1 && !dtmr.empty())
            k.SZSAVEDIRUV =
                exd.mExpandTokens(exd.moduleSettings.text(customs_keys::szCopyFTSFNSUVTo),
                                  k.ID_LIST, 0, intake::dateOf8(dtmr));
    }

    // The sent report the line answers: its ID (0 none), with the report date used.
    int32_t search(QAR& a, const tqFnsRow& r, const std::string& okud, const std::string& rnko,
                   int32_t& kind, int32_t& taxStatus, std::string& dtmo, std::string& dtmf,
                   std::string& tied1) {
        // A result of -1 tells node() to drop the line without a further log entry, while 0 makes
        // it log that no report was found. The first receipt is searched by the arrival's own
        // report date, the second by a date that depends on its kind.
        const std::string tied = trimmedRight(a.SZTIED.view());
        const std::string str = trimmedRight(r.STR.view());
        if (tied == "1") {
            dtmo = trimmedRight(a.SZDTMO.view());
            return exd.journal().mFindPrevSent_DTMO_Short(okud, 1, dtmo, rnko);
        }
        if (tied != "2") {
            exd.mLog(kLabel + " пропускаем " + str + " pqAr.szTIED  = " + tied, 1);
            return -1;
        }
        kind = r.CODE;
        const std::string data = received(r);
        const std::string day = intake::chars(r.SZDATE.view(), 1, 8);
        if (kind == 0) {
            tqFts g;
            if (std::string why; mParse_KVT_ES(exd, g, data, &why) < 0) {
                exd.mLog(kLabel + " пропускаем " + str + ": квитанция не прочитана: " + why, 1);
                return -1;
            }
            // The date inside the receipt is preferred; if it is 0, the first 8 characters of the
            // line's date stand in.
            dtmo = g.DATE_ES ? journalDate(g.DATE_ES) : day;
            // The search by date range goes first. It changes dtmo only when it finds a report, so
            // the wider search that follows still starts from the original date. If both fail, the
            // user gets a message and the result is -1, which spares a second "not found" entry
            // from node().
            int32_t id = mGetSentID_From_OKUD_RNKO_inDateRange(exd, okud, g.DATE_KVIT, g.DATE_ES,
                                                               dtmo, rnko);
            if (id)
                return id;
            exd.mLog(" Не найдена запись (in RangeDate) в EXDSent: OKUD = '" + okud +
                         "' and RNKO = '" + rnko + "' and DTMO = '" + dtmo + "' Ищем по-старому...",
                     1);
            id = mGetSentID_From_OKUD_RNKO(exd, okud, rnko, dtmo);
            if (!id)
                message("Квитанция ПС не привязана",
                        trimmedRight(a.NAME.view()) +
                            "|--|ФТС ПС - вторая отбойка:|Нет привязки к отправленной записи! "
                            "pqAr.ID_Sent = 0.|ОКУД= " +
                            inQuotes(okud) + ", RNKO = " + inQuotes(rnko) +
                            ", DTMO = " + inQuotes(dtmo) +
                            "|причины:| - отчет отправлен не этой программой| - это повторная "
                            "отбойка| - недоработка программы||Сверьте со списком отправленных "
                            "и, если повтор, переместите руками этот файл в архив.|" +
                            a.SZFNFULL.str() + "||Подробности: Line:12578");
            return id ? id : -1;
        }
        if (kind == 1) {
            dtmo = day;
            return mGetSentID_From_OKUD_RNKO(exd, okud, rnko, dtmo);
        }
        if (kind == 2) {
            dtmo = day;
            tqFnsPsKvt2 g;
            if (mParse_KVT_FNS_PS(data, g) < 0)
                return -1;
            taxStatus = g.LSTATUS;
            // Day and time are joined into one key: 15 March 2024, 10:15:00 becomes
            // "20240315101500". The caller later stores it as SZDTMR of the entry.
            dtmf = journalDate(g.DDATE_ES) + intake::hms6(g.TTIME_ES);
            return mGetSentID_FNS_PS(exd, okud, dtmf, dtmo, tied1, rnko);
        }
        exd.mLog(kLabel + " пропускаем " + str + " pqFNS.lTypeRec  = " + std::to_string(kind), 1);
        return -1;
    }

    void node(QAR& a, std::size_t pos, const tqFnsRow& r) {
        const std::string okud = trimmedRight(r.SZOKUD.view());
        const std::string rnko = trimmedRight(r.SZRNKO.view());
        // An empty bank number only warns the user; the search still runs, with an empty number.
        if (rnko.empty())
            message("Номер банка в квитанции ПС пуст",
                    "В квитанции " + trimmedRight(r.STR.view()) +
                        " нет регистрационного номера банка: отправленная запись ищется без "
                        "него.||Подробности: Fill_pqKVT_PS: RNKO = \"\"");
        int32_t kind = -1, taxStatus = 0;
        std::string dtmo, dtmf, tied1;
        const int32_t id = search(a, r, okud, rnko, kind, taxStatus, dtmo, dtmf, tied1);
        if (id < 0)
            return;
        const std::string tied = trimmedRight(a.SZTIED.view());
        if (id == 0) {
            exd.mLog(" TIED = " + tied + " Не найдена запись (min) в EXDSent: OKUD = '" + okud +
                         "' and RNKO = '" + rnko + "' and DTMO = '" + dtmo +
                         "', DTMR = " + inQuotes(dtmf),
                     1);
            return;
        }
        exd.mLog("ПС найдена запись (" + std::to_string(id) + ") в EXDSent: OKUD = '" + okud +
                     "' and RNKO = '" + rnko + "' and DTMO = '" + dtmo +
                     "', DTMR = " + inQuotes(dtmf),
                 1);
        a.ID_SENT = id;
        // One entry exists per sent report, type and subtype. This is how the first and second
        // receipts of the same report meet in one row.
        std::size_t at = run.findKvt(id, a.LTYPE, a.LSUBTYPE);
        if (!at) {
            QKVT k;
            k.ID_SENT = id;
            k.LTYPE = a.LTYPE;
            k.LSUBTYPE = a.LSUBTYPE;
            k.SZOKUD = okud;
            k.SZDTMO = dtmo;
            int32_t form = 0;
            std::string formName;
            exd.journal().mGetFormOfSent(id, form, formName);
            // A report without a form is dropped when FSKIPNONACTIVE is set; otherwise the entry
            // is made with form 0 and a default list record.
            if (form == 0 && exd.FSKIPNONACTIVE)
                return;
            // The tenth character of the form code decides the suffix, and the size is checked
            // first because shorter codes have no such character. For kind 2, second() replaces
            // this description.
            k.SZDESCR = formName +
                        (okud.size() >= 10 && (okud[9] == '5' || okud[9] == '6') ? " (5,6)" : "");
            k.ID_LIST = form;
            ZN_EXDList rec;
            if (form)
                exd.journal().mGet_EXDList_rec(rec, form);
            k.LFLAG = rec.lFlag;
            k.ID_QAR = int32_t(pos);
            std::string dir;
            exd.mKVT_TestArcPath(dir, form, dtmo);
            k.SZSAVEDIRKVT = dir;
            at = run.addKvt(k);
        }
        // From here on, work goes through a reference to the queue's own element; the k filled
        // above was a local used to add it.
        QKVT& k = run.lists.qKVT[at];
        if (tied == "1")
            first(k, a, r);
        else if (tied == "2")
            second(k, a, r, kind, taxStatus, dtmo, dtmf, tied1);
        else
            return;
        status(k);
    }

    void entry(QAR& a, std::size_t pos) {
        const std::string name = trimmedRight(a.NAME.view());
        exd.mLog(kLabel + " Обработка " + name, 1);
        exd.mWStatus_Step("Обработка " + name);
        // An arrival without parsed lines, or with fewer than two, is logged and left unbound.
        Queue<tqFnsRow>* rows = rowsOf<tqFnsRow>(a.PQFNS);
        if (!rows) {
            exd.mLog(kLabel + " - пропускаем запись. Причина pqAr.pqFNS &= NULL", 1);
            return;
        }
        if (rows->records() < 2) {
            exd.mLog(kLabel + " - пропускаем запись. Причина records(qFNS) < 2 (" +
                         std::to_string(rows->records()) + ")",
                     1);
            return;
        }
        exd.mWStatus_SetPropLong(exd.EPROGRESS2, cEXD::StatusProp::RangeHigh,
                                 int32_t(rows->records()));
        exd.mWStatus_SetPropLong(exd.EPROGRESS2, cEXD::StatusProp::Progress, 0);
        exd.mWStatus_SetProp(exd.ESTATUS2, cEXD::StatusProp::Text, "");
        // Counts only the lines handled. Lines with FLAG 0 are skipped before the count, so the
        // bar can stop short of its upper limit.
        int32_t done = 0;
        for (const tqFnsRow& r : *rows) {
            if (r.FLAG == 0) {
                exd.mLog(kLabel + " пропускаем " + trimmedRight(r.STR.view()) +
                             "  pqFNS.Flag  = " + std::to_string(r.FLAG),
                         1);
                continue;
            }
            exd.mWStatus_SetPropLong(exd.EPROGRESS2, cEXD::StatusProp::Progress, ++done);
            exd.mWStatus_SetProp(exd.ESTATUS2, cEXD::StatusProp::Text, trimmedRight(r.STR.view()));
            node(a, pos, r);
        }
    }

    // A tax-service entry takes the first receipt of the customs entry of its passport.
    void complete() {
        // Subtypes 1 and 2 receive, subtype 0 gives, and the two are matched by equal SZOKUD; the
        // first match in queue order wins. The texts are cut to 63, 254 and 3999 characters.
        // FEXISTKVT1 is cleared, whereas first() sets it to 1. LSTATUS is not worked out again
        // here.
        Queue<QKVT>& kvt = run.lists.qKVT;
        for (std::size_t i = 1; i <= kvt.records(); ++i) {
            QKVT& t = kvt[i];
            if (t.LTYPE != 13 || (t.LSUBTYPE != 1 && t.LSUBTYPE != 2))
                continue;
            for (std::size_t j = 1; j <= kvt.records(); ++j) {
                const QKVT& c = kvt[j];
                if (c.LTYPE != 13 || c.LSUBTYPE != 0 || c.SZOKUD.view() != t.SZOKUD.view())
                    continue;
                t.SZFILE1 = c.SZFILE1.view().substr(0, 63);
                t.SZFN1 = c.SZFN1.view().substr(0, 254);
                t.SZBUFF1 = c.SZBUFF1.view().substr(0, 3999);
                t.FOK1 = c.FOK1;
                t.SZDTMR = c.SZDTMR.view();
                t.LSTYLE05 = c.LSTYLE05;
                t.SZRESULTAT1 = c.SZRESULTAT1.view();
                t.LSTYLE06 = c.LSTYLE06;
                t.FEXISTKVT1 = 0;
                break;
            }
        }
    }
};

} // namespace

int32_t mGetSentID_From_OKUD_RNKO_inDateRange(cEXD& exd, std::string_view okud, int32_t lastDate,
                                              int32_t firstDate, std::string& dtmo,
                                              std::string_view rnko) {
    Queue<ZN_EXDSent> q;
    exd.journal().mFill_qSent_onOKUD_RNKO_inDateRange(okud, 1, q, lastDate, firstDate, rnko);
    const ZN_EXDSent* taken = nullptr;
    // A single hit is taken without looking at its dates. Among several, a report must have been
    // sent on firstDate and already have a receipt date in DTMR; those still waiting for one are
    // logged and passed over. With no hits the loop does nothing and the result is 0.
    if (q.records() == 1) {
        taken = &q[1];
    } else {
        const std::string day = journalDate(firstDate);
        for (const ZN_EXDSent& s : q) {
            if (s.DTMF.view().substr(0, 8) != day)
                continue;
            if (!trimmedRight(s.DTMR.view()).empty()) {
                taken = &s;
                break;
            }
            exd.mLog("inDateRange: Запись найдена (ID = " + std::to_string(s.ID) +
                         "), но по ней не пришла еще отбойка от ФТС ",
                     1);
        }
    }
    if (!taken)
        return 0;
    dtmo = taken->DTMO.str();
    return taken->ID;
}

int32_t mGetSentID_From_OKUD_RNKO(cEXD& exd, std::string_view okud, std::string_view rnko,
                                  std::string& dtmo) {
    Queue<ZN_EXDSent> q;
    // The text in dtmo sets the end of the range, and the lower bound is passed as 0. Text that
    // yields no date ends the search with 0 and leaves dtmo as it was.
    const int32_t last = intake::dateOf8(dtmo);
    if (!last)
        return 0;
    exd.journal().mFill_qSent_onOKUD_RNKO_inDateRange(okud, 1, q, last, 0, rnko);
    // The report with the smallest DTMO is taken, by comparing text, which puts year-first dates
    // in time order: of "20240312" and "20240315" the first is chosen. On a tie the earlier record
    // in the queue stays.
    const ZN_EXDSent* taken = nullptr;
    for (const ZN_EXDSent& s : q)
        if (!taken || s.DTMO.view() < taken->DTMO.view())
            taken = &s;
    if (!taken)
        return 0;
    // The pointer refers to an element of the local queue, so the date is copied out before the
    // function returns.
    dtmo = taken->DTMO.str();
    return taken->ID;
}

int mMove_qAr_to_qKVT_PS(ExdIntake& run) {
    Binding b{run, run.exd};
    Queue<QAR>& qAr = run.lists.qAr;
    // Only arrivals of type 13 are bound here, and pos is passed along because a new entry
    // remembers it in ID_QAR.
    for (std::size_t pos = 1; pos <= qAr.records(); ++pos)
        if (qAr[pos].LTYPE == 13)
            b.entry(qAr[pos], pos);
    // This waits until the loop is done, because a customs entry may come later in the queue than
    // the tax-service entry that needs its first receipt.
    b.complete();
    return 0;
}

} // namespace tq::modules::customs
