// The receipt report "KVT": one page group per receipt entry marked for printing (a header
// with the sent report's data and the outcomes of its receipts, the receipt texts and the
// signature section), shown in the print preview; and the print of one sent record's
// receipts as the journal holds them.
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_sent_windows.h"
#include "exchange/core/exd_windows.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/intake_kinds.h"
#include "exchange/engine/intake/receipt_page.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>
#include <set>
#include <vector>

namespace tq {

using namespace intake;

// Builds the receipt pages in memory and hands them to the bound preview window. Two sources feed
// the same page code: the queue of a run, and a single entry rebuilt from a sent record. For the
// second, mPrintKVTByID reads the record and its form, buildKvtOfSent fills a QKVT from journal
// texts or saved files, and mReportKVT gets a queue of one. The kind found for LTYPE decides who
// draws an entry: the core, a handler or a hook. fromQueue tells whether dates and outcomes come
// from the entry (1) or from the journal record.
report::Report ExdIntake::mReportKVT_Pages(const Queue<QKVT>& q, int32_t fromQueue) {
    report::Report r;
    r.title = "KVT";
    ExdReceiptPage p(exd, r);
    // ID_GF values that already have their pages in this report, so that a group file shared by
    // several receipts is printed once.
    std::set<int32_t> groupsDone;
    const IntakeKinds kinds(exd);
    for (const QKVT& e : q) {
        // Bit 64 of LFLAG keeps an entry out of the report even when it is marked for printing.
        if (e.FTOPRINT != 1 || (e.LFLAG & 64))
            continue;
        auto regulator = [&] {
            ExdIntakeHandler* h = handlerFor(e.LTYPE);
            if (!h || h->mIntakePrint(e.LTYPE, e, r) == EXD_NOT_AVAILABLE)
                exd.mLog("mReportKVT: печать типа " + std::to_string(e.LTYPE) + " не подключена",
                         2);
            p.pb();
        };
        const ExdIntakeKind* k = kinds.find(e.LTYPE);
        // An entry whose type has no kind goes on to the core page, like a Core one. Of the other
        // print values Handler calls the regulator, and the rest print nothing.
        if (k && k->print != ExdIntakePrint::Core) {
            if (k->print == ExdIntakePrint::Handler)
                regulator();
            continue;
        }
        // Runs before the journal is read, so this hook can print an entry that has no sent
        // record.
        if (k && k->printAlone) {
            k->printAlone(p, e);
            continue;
        }
        if (k && k->printGroup) {
            // With GroupFile the first entry of an ID_GF in queue order gets through: three
            // receipts with ID_GF 7 give one page group.
            const ExdPrintGroup g = k->printGroup(e);
            if (g == ExdPrintGroup::None ||
                (g == ExdPrintGroup::GroupFile && !groupsDone.insert(e.ID_GF).second))
                continue;
        }
        // ---- the general page ----
        ZN_EXDSent& s = p.s;
        // p is shared by the whole loop, so the record is reset here; otherwise fields of the
        // previous receipt could show up on this one's page.
        s = ZN_EXDSent{};
        if (exd.journal().mGet_EXDSent_ByID(s, e.ID_SENT) != 0 || s.ID == 0)
            continue;
        p.form = ZN_EXDList{};
        exd.journal().mGet_EXDList_rec(p.form, s.ID_List);
        if (p.form.ID == 0)
            continue;
        p.status.clear();
        p.file1 = s.szKVT1_FN.str();
        // A receipt of the current run prints its own outcomes, since the journal need not hold
        // them: mSaveKVT_Run marks test receipts for printing without updating the sent record.
        // The texts are cut to 120 characters.
        if (fromQueue == 1) {
            s.DTMR = e.SZDTMR.view();
            s.DTMG = e.SZDTMG.view();
            s.szTIED1 = e.SZRESULTAT1.view().substr(0, 120);
            s.szTIED2 = e.SZRESULTAT2.view().substr(0, 120);
            p.file1 = e.SZFILE1.str();
        }
        // These fields are taken from the entry whatever fromQueue says, so an entry rebuilt from
        // the journal must have them filled beforehand.
        p.name1 = e.SZKVT4.str(), p.name2 = e.SZKVT5.str(), p.file2 = e.SZFILE2.str();
        p.formName = p.form.szName.str();
        p.text1 = e.SZBUFF1.str(), p.text2 = e.SZBUFF2.str();
        if (!k || !k->printQuiet)
            exd.mLog("Печать ", 1);
        // The hook draws the whole body from the p prepared above; neither the type 10 layout nor
        // the general page follows.
        if (k && k->printPage) {
            k->printPage(p, e);
            continue;
        }
        if (e.LTYPE == 10) {
            // The core's own receipt of a received report.
            p.line("Отчет об Приеме ОЭС", true);
            p.line(p.formName);
            p.line("Сообщение: " + s.OKUD.str());
            p.line("Рег.номер: " + s.RNKO.str());
            p.line("Отчетная дата: " + ExdReceiptPage::showDate(s.DTMO.view()));
            p.line("Время приема ОЭС: " + ExdReceiptPage::showMoment(s.DTMG.view()));
            p.line("Результат приема ОЭС: " + s.szTIED2.str());
            // The stored text is cut where its own list of saved files starts; the folder line
            // printed below is built from the form's szFN and the report date instead.
            if (std::size_t cut = p.text2.find("Файлы сохранены в:"); cut != std::string::npos)
                p.text2.resize(cut);
            p.body2();
            std::string folder(trimRight(p.form.szFN.view()));
            p.line("Файы сохранены в: " + folder + "\\" + s.DTMO.str() + "\\");
            p.line("Отчетность для регулирования: " + p.formName);
            p.line("Отчетность по ОКУД: " + s.OKUD.str());
            p.line("Время формирования ОЭС: " + ExdReceiptPage::showMoment(s.DTMF.view()));
            p.line("Время регистрации ОЭС: " + ExdReceiptPage::showMoment(s.DTMR.view()));
            p.line("Результат регистрации ОЭС: " + s.szTIED1.str());
            p.checksum();
            if (!p.text1.empty())
                p.body1();
            p.signature();
            p.pb();
            continue;
        }
        p.general();
    }
    return r;
}

// Returns 0 on every path, also when nothing was marked or no window is bound, so the result does
// not tell whether anything was shown.
int ExdIntake::mReportKVT(const Queue<QKVT>& q, std::string_view printerName, int32_t fromQueue,
                          int32_t copies, int32_t preview) {
    bool any = false;
    for (const QKVT& e : q)
        any = any || e.FTOPRINT == 1;
    if (q.empty() || !any)
        return 0;
    report::Report r = mReportKVT_Pages(q, fromQueue);
    // Marked entries can still yield no page, for example when their sent record or form is gone.
    if (r.pages.empty())
        return 0;
    if (ExdSentWindows* w = ExdSentWindows::bound())
        w->mShowReportOn(r, printerName, copies, preview);
    else
        exd.mLog("mReportKVT: окно просмотра не подключено", 2);
    return 0;
}

// kind selects the stored receipt in the journal, slot the pair of text and file fields that takes
// it; a slot other than 1 or 2 means the third pair. The fields are overwritten even if the
// journal gave no text.
void ExdIntake::kvtOfSent(int32_t idSent, int32_t kind, int slot, QKVT& e) {
    std::string text, file;
    exd.journal().mGetKVTFileFromDB(idSent, kind, 0, nullptr, text, file);
    if (slot == 1)
        e.SZBUFF1 = text, e.SZFILE1 = file;
    else if (slot == 2)
        e.SZBUFF2 = text, e.SZFILE2 = file;
    else
        e.SZBUFF3 = text, e.SZFILE3 = file;
}

// Gives an empty string when the record belongs to no group file (ID_GF is 0).
std::string ExdIntake::sentGroupFile(const ZN_EXDSent& s) const {
    std::string gf;
    if (s.ID_GF)
        exd.journal().mGet_GF_Name(s.ID_GF, gf);
    return gf;
}

void ExdIntake::copySentRecord(const ZN_EXDSent& s, QKVT& e) {
    e.LCTRLSUM = uint32_t(s.lCtrlSum);
    e.SZRNKO = s.RNKO.view();
    e.SZDTMO = s.DTMO.view();
    e.SZDTMF = s.DTMF.view();
    e.SZDTMR = s.DTMR.view();
    e.SZDTMG = s.DTMG.view();
    e.ID_LIST = s.ID_List;
}

// Texts come from the journal first; a slot left empty is then filled from the saved receipt file.
// With fromFiles set, the journal texts are dropped so that the files are read. Whatever e held
// before is lost.
int ExdIntake::buildKvtOfSent(const ZN_EXDSent& s, const ZN_EXDList& form, int32_t subType,
                              int32_t fromFiles, QKVT& e) {
    const bool fsfm = exd.modules().formTypeTraits(form.lType).sentRecords == ExdSentRecords::Fsfm;
    std::string dir = fsfm ? exd.SZMASKSAVEDIRFSFM.str() : exd.SZMASKSAVEDIR.str();
    // The folder mask is expanded with the date of the report, not today's, so a receipt of an
    // earlier period is looked for in that period's folder.
    dir = exd.mExpandTokens(dir, form.ID, 0, dateOf8(s.DTMO.view()));
    (void)fs::createFolders(dir);
    const IntakeKinds kinds(exd);
    const ExdIntakeKind* k = kinds.find(form.lType);
    e = QKVT{};
    e.ID_SENT = s.ID;
    e.LTYPE = form.lType;
    e.LSUBTYPE = subType;
    kvtOfSent(s.ID, 1, 1, e);
    // The hook takes over everything after the first receipt: the second text and the split of
    // szStr are then left to it.
    if (k && k->sentEntry) {
        k->sentEntry(*this, s, subType, e);
    } else {
        kvtOfSent(s.ID, 2, 2, e);
        std::string p1, p2, p3, p4;
        exd.mSplitSentStr(s.szStr.view(), &p1, &p2, &p3, &p4);
        if (e.SZKVT4.empty())
            e.SZKVT4 = p4;
        if (e.SZKVT5.empty())
            e.SZKVT5 = p3;
    }
    if (fromFiles) {
        e.SZBUFF1.clear();
        e.SZBUFF2.clear();
    }
    for (int slot = 1; slot <= 2; ++slot) {
        const std::string fn = slot == 1 ? s.szKVT1_FN.str() : s.szKVT2_FN.str();
        // The name comes from the record and is appended to dir, so one that is not a plain file
        // name is skipped.
        if ((slot == 1 ? e.SZBUFF1.empty() : e.SZBUFF2.empty()) && !fn.empty() &&
            fs::isPlainName(trimRight(fn))) {
            std::string raw;
            if (fs::readAll(dir + fn, raw).ok()) {
                std::string t = cp866ToCp1251(raw);
                if (k && k->sentText) {
                    k->sentText(t);
                } else if (form.lType == 1) {
                    // The core's reserve-requirement receipt: its first paragraph.
                    if (std::size_t at = t.find("\r\n\r\n"); at != std::string::npos)
                        t.resize(at + 4);
                }
                // The text is in a one-byte code page by now, so the cut cannot split a character.
                if (slot == 1)
                    e.SZBUFF1 = t.substr(0, 119999);
                else
                    e.SZBUFF2 = t.substr(0, 127999);
            }
        }
    }
    return 0;
}

int ExdIntake::mPrintKVTByID(int32_t idSent, int32_t subType, int32_t fromFiles, int32_t mode) {
    ZN_EXDSent s;
    if (exd.journal().mGet_EXDSent_ByID(s, idSent) != 0 || s.ID == 0) {
        message("Квитанции не напечатаны",
                "Запись в Sent по ID =  " + std::to_string(idSent) + " не найдена.|Пропускаем!");
        return 0;
    }
    ZN_EXDList form;
    exd.journal().mGet_EXDList_rec(form, s.ID_List);
    if (form.ID == 0) {
        message("Квитанции не напечатаны",
                "Запись в List по ID =  " + std::to_string(s.ID_List) + " не найдена.|Пропускаем!");
        return 0;
    }
    std::string chosen;
    int32_t copies = 1, previewFlag = 1;
    // Mode 1 skips the settings window and goes on with an empty printer name, one copy and the
    // preview flag set.
    if (mode != 1 &&
        exd.mPrintKVTSetupWindow("Печать", chosen, copies, previewFlag, fromFiles) == 0)
        return 0;
    Queue<QKVT> one;
    QKVT e;
    buildKvtOfSent(s, form, subType, fromFiles, e);
    // Set after buildKvtOfSent, which resets the entry; without the mark mReportKVT would find
    // nothing to print.
    e.FTOPRINT = 1;
    one.add(e);
    return mReportKVT(one, chosen, 0, copies, previewFlag);
}

} // namespace tq
