// How the receipt intake takes the receipts of the module's form types: moves, saves, parses
// and prints them.
#include "exchange/core/exd.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/intake_text.h"
#include "platform/fs.h"
#include "platform/ui_port.h"
#include "regulators/finmon/finmon_numbers.h"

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
                message(c.caption, err + "|Error copy file:|From " + std::string(source) + "|To " +
                                       target + "|" + ExdIntake::existsNote(target));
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
    });
    m.intakeKinds.push_back({
        .formType = 21,
        .ownMove = true,
        .moveItem = "mMove_qAr_qKVT_407P",
        .save = ExdIntakeSave::Parse,
        .parse = {10, "mParse_qKVT_407P", {}},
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
                       return r.anyItem(26) ? r.exd.mMove_qAr_qKVT_FSFM349(r.lists.qAr, r.lists.qKVT)
                                            : 0;
                   }}},
        .save = ExdIntakeSave::Parse,
        .parse = {20, "mParse_qKVT_FSFM349",
                  [](ExdIntake& r) { return r.exd.mRFM349_RunOver_qKVT(r.lists.qKVT, r.fPrint, 0); }},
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
    });
    // The 349-P archives: its handler reads them through the exchange object.
    m.archiveScanners[26] = [](cEXD& x, Queue<QAR>& qAr, QAR& e, const Queue<qArjList>&) {
        return x.mScanKVT_ARJ_onType_FSFM349(e, qAr);
    };
    m.archiveScanners[27] = [](cEXD& x, Queue<QAR>& qAr, QAR& e, const Queue<qArjList>&) {
        return x.mScanKVT_ARJ_onType_FSFM349p_Uv(e, qAr);
    };
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::finmon
