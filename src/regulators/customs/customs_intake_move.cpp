// The mover of customs declarations (form type 17): the messages and the archives of the
// declarations service.
#include "common/crc32.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_records.h"
#include "exchange/engine/intake/exd_intake.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/customs/customs_intake_save.h"

#include <cstring>
#include <string>

namespace tq::modules::customs {

using namespace tq::intake;

// ---- Customs declarations (form type 17) ------------------------------------------------------

int mMove_qAr_qKVT_GTD(ExdIntake& run) {
    cEXD& exd = run.exd;
    // Positions count from 1. They are later stored in ID_QAR, where the savers read 0 as "no
    // received item", so a count from 0 would lose the first one.
    for (std::size_t pos = 1; pos <= run.lists.qAr.records(); ++pos) {
        QAR& a = run.lists.qAr[pos];
        if (a.LTYPE != 17)
            continue;
        exd.mWStatus_Step("Обработка " + std::string(trimRight(a.NAME.view())));
        // Subtype 1 brings rows of messages, subtype 2 rows of archive files. Another subtype is
        // only logged, and the walk goes on to the next item.
        if (a.LSUBTYPE == 1)
            mMove_qAr_qKVT_GTD_Messages(run, pos);
        else if (a.LSUBTYPE == 2)
            mMove_qAr_qKVT_GTD_Archive(run, pos);
        else
            exd.mLog("ФТС-ГТД - - Подтип qAr не распознан " + std::to_string(a.LSUBTYPE), 1);
    }
    return 0;
}

namespace {
// Fills all three outputs only when an active form of type 17 exists. On false the movers leave
// the item without receipts and still return 0. The user's message is held back when
// FSKIPNONACTIVE is set; it is raised per received item, since each mover call asks anew.
bool gtdForm(ExdIntake& run, int32_t& id, std::string& name, ZN_EXDList& form) {
    cEXD& exd = run.exd;
    if (!run.activeForm(17, id, name)) {
        if (!exd.FSKIPNONACTIVE)
            message("Сообщения ФТС не привязаны",
                    "Сообщения ФТС о ГТД не привязаны: заведите форму с типом \"ФТС прием ГТД\" "
                    "в списке форм.||Подробности: ФТС - ГТД (406-ФЗ)||Не заведена форма с типом "
                    "\"ФТС прием ГТД\"|"
                        "Программа не может привязать сообщения к ID_Form");
        return false;
    }
    exd.journal().mGet_EXDList_rec(form, id);
    return true;
}
} // namespace

int mMove_qAr_qKVT_GTD_Messages(ExdIntake& run, std::size_t pos) {
    cEXD& exd = run.exd;
    int32_t formId = 0;
    std::string formName;
    ZN_EXDList form;
    if (!gtdForm(run, formId, formName, form))
        return 0;
    QAR& a = run.lists.qAr[pos];
    Queue<tqFtsGtdRow>* rows = rowsOf<tqFtsGtdRow>(a.PQFTS_GTD_IN);
    if (!rows) {
        exd.mLog("ФТС-ГТД - - пропускаем запись. Причина qAR.pqFTS_GTD_in &= NULL", 1);
        return 0;
    }
    for (const tqFtsGtdRow& r : *rows) {
        // Rows at levels 1 and -1 give no receipt.
        if (r.LEVEL == 1 || r.LEVEL == -1)
            continue;
        QKVT e;
        // Must come first: the assignments after it override what the row filled in, and SZDTMO,
        // needed for the archive path below, is set nowhere else here.
        ExdIntake::fillFromRow(e, a, r, formId, formName);
        e.SZSTATUS = r.LSTATUS == 1 ? "Принято" : r.LSTATUS == 2 ? "Ошибки" : "";
        e.LTYPE = 17;
        e.LSUBTYPE = a.LSUBTYPE;
        // Taken without adding an extension: the save appends ".ARJ" itself and also uses this
        // name for the message's folder.
        e.SZFNTR = a.SZGTD_ESDT.view();
        e.LDATE_GF = a.LDATE_GF;
        e.LFLAG = form.lFlag;
        // The saver finds the received item again by this position, so qAr must keep its order
        // until the receipts are saved.
        e.ID_QAR = int32_t(pos);
        e.DFILEDATE = r.DDATE;
        e.TFILETIME = r.TTIME;
        std::string arc;
        exd.mKVT_TestArcPath(arc, formId, e.SZDTMO.view());
        e.SZSAVEDIRKVT = arc;
        run.addKvt(e);
    }
    return 0;
}

int mMove_qAr_qKVT_GTD_Archive(ExdIntake& run, std::size_t pos) {
    cEXD& exd = run.exd;
    int32_t formId = 0;
    std::string formName;
    ZN_EXDList form;
    if (!gtdForm(run, formId, formName, form))
        return 0;
    QAR& a = run.lists.qAr[pos];
    Queue<tqArjFileRow>* rows = rowsOf<tqArjFileRow>(a.PQARJLISTOFFILE);
    if (!rows) {
        exd.mLog("ФТС-ГТД - - пропускаем запись. Причина qAR.pqARJListofFile &= NULL", 1);
        return 0;
    }
    const std::string bank = exd.mBankIdentity(cEXD::BankIdentity::NumFil8);
    // One result serves the whole archive: every row below takes its status, dates and outcome
    // from this notice, and only the file name and OKUD from its own row.
    const tqTxtUvOnArj& uv = a.GTXT_UVONARJ;
    for (const tqArjFileRow& r : *rows) {
        // Looks up the sent record by the row's OKUD, the form and the bank. With no record the
        // row is logged and skipped, while the other rows still get their receipts.
        int32_t id = exd.journal().mFindPrevSent_List(r.OKUD.view(), 0, formId, bank);
        if (id == 0) {
            exd.mLog("ФТС-ГТД -  " + r.SZFN.str() +
                         " пропускаем: запись ID_Sent не найдена в базе. OKUD = \"" + r.OKUD.str() +
                         "\", RNKO = \"" + bank + "\", ID_List = " + std::to_string(formId) +
                         ", Status = 0 ",
                     1);
            continue;
        }
        ZN_EXDSent s;
        exd.journal().mGet_EXDSent_ByID(s, id);
        QKVT e;
        e.ID_SENT = id;
        e.ID_LIST = formId;
        e.SZDESCR = formName + " архив КО";
        e.SZRNKO = bank;
        // The keys are copied from the sent record found, not from the row, so the receipt agrees
        // with the journal.
        e.SZOKUD = s.OKUD.view();
        e.SZDTMO = s.DTMO.view();
        e.SZDTMF = s.DTMF.view();
        e.SZDTMR = journalDate(uv.LDATEARJ) + hms6(uv.LTIMEARJ);
        e.SZDTMG = journalDate(uv.LDATEUV) + hms6(uv.LTIMEUV);
        e.FEXISTKVT1 = 0;
        e.FEXISTKVT2 = 1;
        e.SZSTATUS = uv.SZRESULT.view();
        // Only 1 and 2 have a style of their own, while FOK2 keeps the raw result: an LRESULT of 3
        // gives style 0 and FOK2 3.
        ExdIntake::setAllStyles(e, uv.LRESULT == 1 ? 1 : uv.LRESULT == 2 ? 2 : 0);
        e.FOK1 = 1;
        e.FOK2 = uv.LRESULT;
        e.SZFILE1 = r.SZFN.view();
        e.SZKVT4 = trimRight(a.NAME.view());
        // The receipt's body is the notice structure byte for byte, so a change to the layout of
        // tqTxtUvOnArj changes both the buffer and the checksum taken from it on the next line.
        e.SZBUFF1 = std::string_view(reinterpret_cast<const char*>(&uv), sizeof uv);
        e.LCTRLSUM = ExdIntake::crcOf(e.SZBUFF1.view());
        e.LTYPE = 17;
        e.LSUBTYPE = a.LSUBTYPE;
        e.SZRESULTAT1 = "получен";
        e.SZRESULTAT2 = uv.SZRESULT.view();
        e.SZFNTR = a.SZGTD_ESDT.str() + ".TXT";
        e.LDATE_GF = a.LDATE_GF;
        e.LFLAG = form.lFlag;
        e.ID_QAR = int32_t(pos);
        e.DFILEDATE = a.DATE;
        e.TFILETIME = a.TIME;
        std::string arc;
        exd.mKVT_TestArcPath(arc, formId, e.SZDTMO.view());
        e.SZSAVEDIRKVT = arc;
        run.addKvt(e);
    }
    return 0;
}

} // namespace tq::modules::customs
