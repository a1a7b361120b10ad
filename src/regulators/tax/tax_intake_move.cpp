// The mover of the tax service's text messages (form type 15): their receipts as lists inside
// archives, bound to the sent messages.
#include "common/crc32.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_records.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/pair_move.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/tax/fns440_move.h"
#include "regulators/tax/tax_intake_save.h"

#include <cstring>
#include <string>

namespace tq::modules::tax {

using namespace tq::intake;

// ---- Tax-service text messages (form type 15) -----------------------------------------------

int Fill_Color_qKVT_365P(ExdIntake&, QKVT& e) {
    // The status is worked out from the whole entry, so this is called again whenever one of its
    // two receipts has been filled in or borrowed from the group file.
    ExdIntake::setReceiptPairStatus(e, "Fill_Color_qKVT_365P");
    return 0;
}

// Goes through the archives' rows of form type 15 and turns them into receipt entries. A first
// message of the tax service becomes an entry of its own; replies to a sent message are gathered
// in one entry with two slots. mFind_365P_TU_KVT finishes the work when the archives are done.
int mMove_qAr_qKVT_365P(ExdIntake& run) {
    cEXD& exd = run.exd;
    int32_t formId = 0;
    std::string formName;
    bool found = false, searched = false, statusCleared = false;
    int32_t formFlag = 0;
    for (std::size_t pos = 1; pos <= run.lists.qAr.records(); ++pos) {
        QAR& a = run.lists.qAr[pos];
        if (a.LTYPE != 15 || a.FXML == 1)
            continue;
        // The form is looked up once, at the first archive that qualifies, so a run without such
        // archives does not touch the journal for it. Its flag is later copied into each new
        // entry. If no active form is found and inactive ones are to be skipped, the whole move
        // ends here.
        if (!searched) {
            searched = true;
            found = run.activeForm(15, formId, formName);
            if (!found && exd.FSKIPNONACTIVE)
                return 0;
            ZN_EXDList f;
            if (formId)
                exd.journal().mGet_EXDList_rec(f, formId);
            formFlag = f.lFlag;
        }
        exd.mWStatus_Step("Обработка " + std::string(trimRight(a.NAME.view())));
        Queue<tq365pRow>* rows = rowsOf<tq365pRow>(a.PQFNS_365P_IN);
        if (!rows) {
            exd.mLog("ФНС 365П - пропускаем запись. Причина qAR.pqFNS_365p_In &= NULL", 1);
            continue;
        }
        if (!statusCleared) {
            exd.mWStatus_SetProp(2, cEXD::StatusProp::Text, "");
            statusCleared = true;
        }
        exd.mWStatus_SetPropLong(2, cEXD::StatusProp::RangeHigh, int32_t(rows->records()));
        int32_t done = 0;
        for (tq365pRow& r : *rows) {
            exd.mWStatus_SetPropLong(2, cEXD::StatusProp::Progress, ++done);
            // These rows move the progress bar on but yield no entry.
            if (r.LEVEL == 1 || r.LEVEL == -1)
                continue;
            exd.mWStatus_SetProp(2, cEXD::StatusProp::Text, r.STR.view());
            if (r.FREFUSED) {
                // Listed on the archive as refused; never a document or a receipt to file.
                exd.mLog("ФНС 365П - файл не принят: " + r.STR.str() + " " + r.SZRESULT.str(), 1);
                continue;
            }
            // Measured against the entry's own buffer before anything is created, so a text that
            // is too long is logged and passed over whole instead of being cut.
            if (!QKVT().SZBUFF1.fits(r.SZBUFF.view())) {
                exd.mLog("ФНС 365П - файл слишком велик для списка квитанций, не перенесен: " +
                             r.STR.str() + " (" + std::to_string(r.SZBUFF.size()) + ")",
                         1);
                continue;
            }
            // The first two characters decide the row's path: "__" is a first message, and the
            // digit pairs below are replies.
            const std::string code = r.SZOKUD.str().substr(0, 2);
            std::string arc;
            if (code == "__") {
                std::string bank = exd.mBankIdentity(cEXD::BankIdentity::NumFil);
                r.ID_SENT = exd.journal().mFindPrevSent_DTMO_Short(r.SZOKUD.view(), 0,
                                                                   r.SZDATE.view(), bank);
                QKVT e;
                // The common fields come first; the assignments after it set what is particular to
                // a first message and win over whatever the row gave.
                ExdIntake::fillFromRow(e, a, r, formId, formName);
                e.SZSTATUS = r.SZTYPE[0].view();
                e.LTYPE = 15;
                e.LSUBTYPE = 1;
                e.SZFNTR = a.SZ365P_AFN.view();
                e.LDATE_GF = a.LDATE_GF;
                // The length is signed. Without the lower limit of 0 a negative value would turn
                // into a huge count and take the whole buffer.
                e.SZORIGINBUFF1 =
                    r.SZORIGINBUFF.view().substr(0, std::size_t(std::max(0, r.LORIGINBUFFLEN)));
                e.LORIGINBUFF1LEN = int32_t(e.SZORIGINBUFF1.size());
                e.LFLAG = formFlag;
                exd.mKVT_TestArcPath(arc, formId, e.SZDTMO.view());
                e.SZSAVEDIRKVT = arc;
                run.addKvt(e);
                continue;
            }
            // The code gives the entry's subtype and the receipt's slot: "12" means subtype 2,
            // slot 2, while "31" means subtype 3, slot 1. Codes not named here are skipped.
            int32_t sub = 0, slot = 0;
            if (code == "11")
                sub = 2, slot = 1;
            else if (code == "12")
                sub = 2, slot = 2;
            else if (code == "21" || code == "31")
                sub = 3, slot = 1;
            else if (code == "22" || code == "32")
                sub = 3, slot = 2;
            else
                continue;
            // The sent record's number, the form type and the subtype identify the entry. The
            // second receipt therefore joins the first whichever of them comes earlier, even from
            // another archive.
            std::size_t at = run.findKvt(r.ID_SENT, 15, sub);
            if (!at) {
                QKVT e;
                e.ID_SENT = r.ID_SENT;
                e.LTYPE = 15;
                e.LSUBTYPE = sub;
                e.ID_LIST = formId;
                e.SZDTMO = r.SZDATE.view();
                e.SZDTMF = r.DTMF.view();
                e.SZRNKO = r.SZRNKO.view();
                // Slot 1 takes the code from the row's STR, while slot 2 takes that of its parent.
                // This is set only on creation, so the receipt that comes first decides the value.
                e.SZOKUD = slot == 1 ? r.STR.view() : r.SZOKUD_PARENT.view();
                if (slot == 2)
                    e.SZAFN = r.SZAFN.view();
                std::string text, file;
                // Fetches file 3 of the sent record from the journal; its name also completes the
                // entry's description.
                exd.journal().mGetKVTFileFromDB(r.ID_SENT, 3, 0, nullptr, text, file);
                e.SZBUFF3 = text;
                e.SZFILE3 = file;
                e.SZDESCR = formName + " " + file;
                e.LFLAG = formFlag;
                exd.mKVT_TestArcPath(arc, formId, e.SZDTMO.view());
                e.SZSAVEDIRKVT = arc;
                at = run.addKvt(e);
            }
            // From here on a found entry and a new one are treated alike.
            QKVT& e = run.lists.qKVT[at];
            const std::string_view orig =
                r.SZORIGINBUFF.view().substr(0, std::size_t(std::max(0, r.LORIGINBUFFLEN)));
            if (slot == 1) {
                e.FEXISTKVT1 = 1;
                e.SZORIGINBUFF1 = orig;
                e.LORIGINBUFF1LEN = int32_t(e.SZORIGINBUFF1.size());
                e.SZDTMR = journalDate(r.LDATE) + hms6(r.LTIME);
                e.SZFILE1 = r.SZFN.view();
                e.SZFN1 = a.SZFNFULL.view();
                e.SZKVT4 = trimRight(a.NAME.view());
                e.SZBUFF1 = r.SZBUFF.view();
                e.LCTRLSUM = 0;
                e.SZRESULTAT1 = r.SZRESULT.view();
                e.SZFNTR = a.SZ365P_AFN.view();
                e.LDATE_GF = a.LDATE_GF;
                // The result has a sign: code 1 gives 1, and any other code gives -1. Slot 2 does
                // the same with FOK2.
                e.FOK1 = r.CODE == 1 ? 1 : -1;
            } else {
                e.FEXISTKVT2 = 1;
                // Unlike slot 1, an empty original leaves the one already held in the entry
                // untouched.
                if (!orig.empty()) {
                    e.SZORIGINBUFF2 = orig;
                    e.LORIGINBUFF2LEN = int32_t(e.SZORIGINBUFF2.size());
                }
                e.SZDTMG = journalDate(r.LDATE) + hms6(r.LTIME);
                e.SZFILE2 = r.SZFN.view();
                e.SZFN2 = a.SZFNFULL.view();
                e.SZKVT5 = trimRight(a.NAME.view());
                e.SZBUFF2 = r.SZBUFF.view();
                e.LCTRLSUM = 0;
                e.SZRESULTAT2 = r.KWT_SZDESCR.view();
                std::string afn = r.SZAFN.str();
                // Only the last extension is cut off: "a.b.txt" becomes "a.b", and a name without
                // a dot stays whole.
                if (std::size_t dot = afn.rfind('.'); dot != std::string::npos)
                    afn.resize(dot);
                e.SZAFN = afn;
                e.LDATE_GF = a.LDATE_GF;
                e.FOK2 = r.CODE == 1 ? 1 : -1;
            }
            Fill_Color_qKVT_365P(run, e);
        }
    }
    // Done after all archives, because a first receipt may still turn up in a later one.
    return mFind_365P_TU_KVT(run);
}

int copyGroupNotice(cEXD& exd, QKVT& e) {
    return exdBorrowGroupNotice(exd, e);
}

int mFind_365P_TU_KVT(ExdIntake& run) {
    cEXD& exd = run.exd;
    for (QKVT& e : run.lists.qKVT) {
        // Picks the replies bound to a sent record that have their second receipt but not the
        // first.
        if (e.ID_SENT == 0 || e.LTYPE != 15 || e.LSUBTYPE == 1 || e.FEXISTKVT1 != 0 ||
            e.FEXISTKVT2 != 1)
            continue;
        // A negative result means that the group file was not found and is shown to the operator;
        // the loop still goes on. A positive one means that the entry has changed and needs a new
        // status; 0 needs nothing.
        const int rc = copyGroupNotice(exd, e);
        if (rc < 0)
            message("Квитанции группового файла не найдены",
                    "Групповой файл записи " + std::to_string(e.ID_SENT) +
                        " журнала отправленных не найден.||Подробности: Не найден ID_GF  "
                        "mGet_ID_GF_by_ID_Sent(" +
                        std::to_string(e.ID_SENT) + ")",
                    Icon::Error);
        else if (rc > 0)
            Fill_Color_qKVT_365P(run, e);
    }
    return 0;
}

} // namespace tq::modules::tax
