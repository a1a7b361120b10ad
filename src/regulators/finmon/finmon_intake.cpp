// How the receipt intake takes the receipts of the module's form types: moves, saves, parses
// and prints them.
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/receipt_page.h"
#include "platform/fs.h"
#include "platform/ui_port.h"
#include "regulators/finmon/finmon_numbers.h"
#include "regulators/finmon/finmon_scanner.h"
#include "regulators/finmon/p550.h"
#include "regulators/finmon/rfm349.h"
#include "regulators/finmon/u4077.h"

namespace tq::modules::finmon {

namespace {

// The FSFM receipts' copies before the main save moves file n (1, 2) into the archive folder:
// the answer into the extra folder 4 of group 5, then the copies for Komita and the report's
// folder.
void fsfmBeforeMove(ExdIntake& r, QKVT& e, int n) {
    cEXD& exd = r.exd;
    auto fsfmCopies = [&](int which, std::string_view file, std::string_view source) {
        struct Copy {
            std::string base, caption, failLog, okLog;
        };
        const std::string k = "File" + std::to_string(which) + ": ";
        const Copy copies[] = {
            {exd.SZCOPYKVTTO.str(), "Копия для Комиты", " " + k + "Комита Файл copy file:|From ",
             k + "Комита Файл скопирован: "},
            {exd.SZSAVEDIR_CURRFSFM.str(), "Копия для папки отчета",
             which == 1 ? " File1: В папку для отчета copy file:|From "
                        : " File2: В папку для отчета сopy file:|From ",
             k + "В папку для отчета Файл скопирован: "},
        };
        for (const Copy& c : copies) {
            if (c.base.empty())
                continue;
            std::string target = c.base + std::string(file);
            ExdIntake::mAddKVTExt(target);
            std::string err;
            if (!r.copyReplacing(source, target, err)) {
                message(c.caption, "Файл " + std::string(source) + " не скопирован в " + target + ": " +
                                       err + "||Подробности: Error copy file:|From " +
                                       std::string(source) + "|To " + target + "|" +
                                       ExdIntake::existsNote(target));
                exd.mLog(err + "|" + c.failLog + std::string(source) + "|To " + target + "|" +
                             ExdIntake::existsNote(target),
                         1);
            } else {
                exd.mLog(c.okLog + std::string(source) + "|To " + target + " ", 1);
            }
        }
    };
    if (n == 1) {
        fsfmCopies(1, e.SZFILE1.view(), e.SZFN1.view());
        return;
    }
    r.extGroup = 5;
    std::string extPath;
    if (r.extCopy(5, 4, extPath)) {
        std::string path = exd.mExpandTokens(extPath, 0, 0, intake::dateOf8(e.SZDTMO.view()));
        const std::string target = path + e.SZFILE2.str();
        std::string err;
        if (r.copyReplacing(e.SZFN2.view(), target, err))
            exd.mLog("FTSExt_4: Ответ ФСФМ сохранен в: " + target, 1);
        else
            exd.mLog(err + " FTSExt_4: Ответ  ФСФМ НЕ сохранен в: " + target, 1);
    }
    fsfmCopies(2, e.SZFILE2.view(), e.SZFN2.view());
}

// The receipt print of an FSFM report: the size of the first receipt, no check sum.
void printFsfm(ExdReceiptPage& p, const QKVT&) {
    p.file2 = p.s.szKVT2_FN.str();
    p.hat();
    p.line("Размер: " + std::to_string(p.text1.size()));
    p.body1();
    p.body2();
    p.signature();
    p.pb();
}

// A receipt file of an FSFM report printed from its sent record: up to the line before the
// list of its records ("o000...").
void cutFsfm(std::string& t) {
    if (std::size_t at = t.find("o000"); at != std::string::npos) {
        std::size_t crlf = t.rfind("\r\n", at);
        if (crlf != std::string::npos)
            t.resize(crlf + 2);
    }
}

// The 349-P print: a request of the financial monitoring, or the territorial office's notice
// on the bank's archive, from the receipt alone.
void print349p(ExdReceiptPage& p, const QKVT& e) {
    using P = ExdReceiptPage;
    if (e.LSUBTYPE == 0 || e.LSUBTYPE == 1) {
        p.line("Запрос Росфинмониторинга (349-П)", true);
        p.line("Дата: " + P::showDate(e.SZDTMO.view()));
        p.line("Сформирован: " + P::showMoment(e.SZDTMF.view()));
        p.line("Получен: " + P::showMoment(e.SZDTMR.view()));
        p.line("Результат проверки: " + e.SZRESULTAT1.str());
        p.line("Файл-запрос: " + e.SZFILE1.str());
        p.line("Архивный файл: " + e.SZKVT4.str());
        p.line("Транспортный файл: " + e.SZFNTR.str());
        p.lines(e.SZBUFF1.view());
        p.pb();
    } else if (e.LSUBTYPE == 2) {
        p.line("Уведомление ТУ на архивный файл КО (349-П)", true);
        p.line("Дата: " + P::showDate(e.SZDTMO.view()));
        p.line("Сформирован: " + P::showMoment(e.SZDTMF.view()));
        p.line("Получен: " + P::showMoment(e.SZDTMR.view()));
        p.line("Результат обработки: " + e.SZRESULTAT1.str());
        p.line("Уведомление ТУ: " + e.SZFILE1.str());
        p.line("на архив КО: " + e.SZFNTR.str());
        p.line("с квитанцией КО: " + e.SZFILE2.str());
        p.rule();
        p.line("Файл: " + e.SZFILE1.str() + "  " + e.SZKVT4.str());
        p.rule();
        p.lines(e.SZBUFF1.view());
        p.rule();
        p.line("Файл: " + e.SZFILE2.str());
        p.rule();
        p.lines(e.SZBUFF2.view());
        p.pb();
    }
}

// A 349-P sent record's entry: its transport file, signer, archive and request.
void sent349p(ExdIntake& r, const ZN_EXDSent& s, int32_t, QKVT& e) {
    e.SZFNTR = r.sentGroupFile(s);
    e.SZRESULTAT1 = s.szSignBy.view();
    e.SZKVT4 = s.szKVT1_FN.view();
    ExdIntake::copySentRecord(s, e);
    r.kvtOfSent(s.ID, 20, 1, e);
}

} // namespace

void assembleIntake(cEXD& exd) {
    ExdModule m;
    m.name = "finmon_intake";
    m.intakeKinds.push_back({
        .formType = 4,
        .acceptedScript = "mFSFM_1.cmd",
        // The dated folder of the FSFM report (the report's month from the receipt, its day
        // from the form code) is made; the receipt goes into the archive folder.
        .saveFolder =
            [](ExdIntake& r, const QKVT& e, std::string& dir) {
                cEXD& exd = r.exd;
                const int32_t date = intake::dateOf8(intake::chars(e.SZDTMR.view(), 1, 6) +
                                                     intake::chars(e.SZOKUD.view(), 7, 8));
                std::string fsfm =
                    exd.mExpandTokens(exd.SZMASKSAVEDIRFSFM.view(), e.ID_LIST, 0, date);
                exd.SZSAVEDIR_CURRFSFM = fsfm;
                (void)fs::createFolders(fsfm);
                dir = exd.SZMASKSAVEDIR.str();
                return date;
            },
        .saver =
            [](ExdIntake& r, QKVT& e) {
                return r.SaveKVT_Main(e, {"KVT_FSFM_", fsfmBeforeMove});
            },
        .count = {30, "mFSFM.cmd", "RunOverKVT_Main: ФСФМ. ", ExdIntake::countBoth},
        .printPage = printFsfm,
        .sentText = cutFsfm,
    });
    m.intakeKinds.push_back({
        .formType = 21,
        .ownMove = true,
        .moveItem = "mMove_qAr_qKVT_407P",
        .save = ExdIntakeSave::Parse,
        .parse = {10, "mParse_qKVT_407P", {}},
        // One page for the receipts of a group file, with the outcome of the second.
        .printGroup = [](const QKVT&) { return ExdPrintGroup::GroupFile; },
        .printPage =
            [](ExdReceiptPage& p, const QKVT& e) {
                p.status = e.FOK2 == -1  ? "НЕ принято"
                           : e.FOK2 == 1 ? "Принято"
                           : e.FOK2 == 2 ? "Принято частично"
                                         : "";
                p.general();
            },
    });
    m.intakeKinds.push_back({
        .formType = 23,
        .ownMove = true,
        .moves = {{70, "cEXD.mMove_qAr_qKVT_FM443", {}}},
        .save = ExdIntakeSave::Skip,
    });
    m.intakeKinds.push_back({
        .formType = 26,
        .ownMove = true,
        .moves = {{80, "mMove_qAr_qKVT_FSFM349",
                   [](ExdIntake& r) {
                       return r.anyItem(26)
                                  ? r.exd.mMove_qAr_qKVT_FSFM349(r.lists.qAr, r.lists.qKVT)
                                  : 0;
                   }}},
        .save = ExdIntakeSave::Parse,
        .parse = {20, "mParse_qKVT_FSFM349",
                  [](ExdIntake& r) {
                      // The received archives join the run's move list.
                      if (auto* h = r.exd.modules().handler<cEXD_349P>())
                          return h->mParse_qKVT(r.lists.qKVT, r.qTransfer, r.fPrint);
                      return r.exd.mRFM349_RunOver_qKVT(r.lists.qKVT, r.fPrint, 0);
                  }},
        .printAlone = print349p,
        .sentEntry = sent349p,
    });
    m.intakeKinds.push_back({
        .formType = 28,
        .ownMove = true,
        .moves = {{100, "cEXD_4077U.mMove_qAr_qKVT", {}}},
    });
    m.intakeKinds.push_back({
        .formType = 29,
        .ownMove = true,
        .moveItem = "mFill_qKVT",
        .save = ExdIntakeSave::Parse,
        .parse = {50, "cEXD_550P.mParse_qKVT", {}},
        // Subtype 1: one page for a group file, with the outcome of the first receipt;
        // subtype 0 is not printed.
        .printGroup =
            [](const QKVT& e) {
                return e.LSUBTYPE == 1   ? ExdPrintGroup::GroupFile
                       : e.LSUBTYPE == 0 ? ExdPrintGroup::None
                                         : ExdPrintGroup::Each;
            },
        .printPage =
            [](ExdReceiptPage& p, const QKVT& e) {
                p.file2 = p.s.szKVT2_FN.str();
                p.status = e.FOK1 == -1 ? "НЕ принято" : e.FOK1 == 1 ? "Принято" : "";
                p.general();
            },
    });
    // The 349-P archives: its handler reads them through the exchange object.
    m.archiveScanners[26] = [](cEXD& x, Queue<QAR>& qAr, QAR& e, const Queue<qArjList>&) {
        return x.mScanKVT_ARJ_onType_FSFM349(e, qAr);
    };
    m.archiveScanners[27] = [](cEXD& x, Queue<QAR>& qAr, QAR& e, const Queue<qArjList>&) {
        return x.mScanKVT_ARJ_onType_FSFM349p_Uv(e, qAr);
    };
    // The 4077-U receipts and notices: its handler reads them through the receipt search.
    m.archiveScanners[30] = handlerScanner(&cEXD_4077U::mScanKVT_ARJ_onType_4077U);
    m.archiveScanners[31] = handlerScanner(&cEXD_4077U::mScanKVT_ARJ_onType_4077U_Uv);
    // The 550-P messages and notices.
    m.archiveScanners[32] = handlerScanner(&cEXD_550P::mScanKVT_ARJ_onType_CB_550P);
    m.archiveScanners[33] = handlerScanner(&cEXD_550P::mScanKVT_ARJ_onType_CB_550P_Uv);
    m.ownedArchiveTypes = {{26, "mScanKVT_ARJ_onType_FSFM349", "RRFM"},
                           {27, "mScanKVT_ARJ_onType_FSFM349p_Uv", "UVARHKRFM"},
                           {30, "mScanKVT_ARJ_onType_4077U", "RFMFM4077U"},
                           {31, "mScanKVT_ARJ_onType_4077U_Uv", "UVFM4077U"},
                           {32, "mScanKVT_ARJ_onType_CB_550P"},
                           {33, "mScanKVT_ARJ_onType_CB_550P_Uv", "UVARH550P"}};
    // A transport container's member "CB_550P..." is a 550-P message; another "CB_..." keeps
    // the type found so far and lets the members after it be read.
    m.archiveRules = {{.site = ExdArchiveSite::Member,
                       .match = ExdArchiveMatch::Part,
                       .text = "CB",
                       .type = 32,
                       .second = "550P",
                       .secondLength = 4,
                       .rank = 300},
                      {.site = ExdArchiveSite::Member,
                       .match = ExdArchiveMatch::Part,
                       .text = "CB",
                       .action = ExdArchiveAction::Keep,
                       .stop = false,
                       .rank = 310}};
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::finmon
