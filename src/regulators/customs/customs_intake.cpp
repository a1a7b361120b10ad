// How the receipt intake takes the receipts of the module's form types: moves, saves, parses
// and prints them.
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/receipt_page.h"
#include "platform/ui_port.h"
#include "regulators/customs/currency_violations/vf_filing.h"
#include "regulators/customs/customs_intake_save.h"
#include "regulators/customs/customs_setting_keys.h"
#include "regulators/customs/deal_passports/ps_binding.h"
#include "regulators/customs/fts390/fts390_filing.h"
#include "regulators/customs/fts390/fts390_handler.h"
#include "regulators/customs/fts390/fts390_print.h"

namespace tq::modules::customs {

namespace {

// A declaration receipt of another subtype than the notice reaches the save by mistake.
std::string gtdMisplaced(const QKVT& e) {
    return "Тип KVT =  \"FTS_GTD\" с подтипом " + std::to_string(e.LSUBTYPE) +
           " не должен быть здесь - сообщите разработчику.";
}

// Deal passports: the record of the sent passport keeps its third value when the customs'
// answer is accepted.
bool psAccepted(ExdIntake& r, QKVT& e) {
    if (e.LTYPEREC != 0) {
        r.updateSent(e, 2);
        return true;
    }
    cEXD& exd = r.exd;
    std::string kept;
    exd.journal().mGet_EXDSent_Str(e.ID_SENT, kept);
    std::string p3;
    exd.mSplitSentStr(kept, nullptr, nullptr, &p3, nullptr);
    const std::string str = e.SZKVT4.str() + "|" + e.SZKVT5.str() + "|" + p3 + "|" +
                            e.SZACCNAME.str() + "|" + e.SZAFN.str();
    exd.journal().mUpdate_EXDSent_Str(e.ID_SENT, e.SZDTMR.view(), 2, str, e.SZRESULTAT2.view(),
                                      e.SZRESULTAT1.view(), e.SZFILE2.view(), e.SZFILE1.view(),
                                      e.SZDTMG.view());
    return true;
}

// A deal passport's sent record: the customs' second receipt (subtype 0) or the tax service's.
void sentPs(ExdIntake& r, const ZN_EXDSent& s, int32_t subType, QKVT& e) {
    if (subType == 0)
        e.LTYPEREC = 0, r.kvtOfSent(s.ID, 2, 2, e);
    else
        e.LTYPEREC = subType == 2 ? 2 : 1, r.kvtOfSent(s.ID, 13, 2, e);
}

} // namespace

void assembleIntake(cEXD& exd) {
    ExdModule m;
    m.name = "customs_intake";
    m.intakeKinds.push_back({
        .formType = 13,
        .signersHead = "Подписи (ФТС): ",
        .ownMove = true,
        .moves = {{20, "cEXD_PS.mMove_qAr_to_qKVT", mMove_qAr_to_qKVT_PS}},
        // The second receipt alone: the tax service's on a passport is saved.
        .secondOnly =
            [](ExdIntake& r, QKVT& e) {
                if (e.LSUBTYPE == 2) {
                    r.exd.mLog("KVT2 ФНС ПС", 1);
                    r.printAndSave(e);
                }
                return true;
            },
        .accepted = psAccepted,
        .saver = SaveKVT_PS,
        .count = {50, "mFTS_PS.cmd", "RunOverKVT_Main: ФТС ПС. ", ExdIntake::countBoth},
        // The page names whose receipt it is.
        .printPage =
            [](ExdReceiptPage& p, const QKVT& e) {
                p.formName = e.LTYPEREC == 0   ? "ПС ФТС"
                             : e.LTYPEREC == 1 ? "ПС(5,6) ФНС"
                                               : "ПС ФНС";
                p.status = p.s.szTIED2.str();
                p.general();
            },
        .sentEntry = sentPs,
    });
    m.intakeKinds.push_back({
        .formType = 16,
        .ownMove = true,
        .moves = {{130, "cEXD_VF.mMove_qAr_qKVT", mMove_qAr_qKVT_VF}},
        .save = ExdIntakeSave::Parse,
        .parse = {80, "cEXD_VF.mParse_qKVT", mRunOver_qKVT_VF},
    });
    m.intakeKinds.push_back({
        .formType = 17,
        .ownMove = true,
        .moves = {{50, "mMove_qAr_qKVT_GTD", mMove_qAr_qKVT_GTD}},
        // New messages are filed as they come; a notice waits for its save.
        .firstOnly =
            [](ExdIntake& r, QKVT& e) {
                if (e.LSUBTYPE == 1)
                    SaveKVT_FTS_GTD_New(r, e);
                else if (e.LSUBTYPE == 2)
                    message("", "Неожидаемо eRepSubType_FTS_GTD_UVKESDT");
                return true;
            },
        .saveFolder =
            [](ExdIntake& r, const QKVT& e, std::string& dir) {
                if (e.LSUBTYPE != 2) {
                    const std::string text = gtdMisplaced(e);
                    message("Квитанция не сохранена", text + "||Подробности: SaveKVT");
                    r.exd.mLog(text + " SaveKVT", 1);
                    return int32_t(0);
                }
                return ExdIntake::inDatedFolder(
                    r.exd.moduleSettings.text(customs_keys::szFTS_406FZ_SavePath), e, dir);
            },
        .saver =
            [](ExdIntake& r, QKVT& e) {
                if (e.LSUBTYPE == 2)
                    return SaveKVT_FTS_GTD_UV(r, e);
                r.exd.mLog("Save KVT " + gtdMisplaced(e) + " SaveKVT", 1);
                return 0;
            },
        .count = {20, "mFTS_GTD.cmd", "RunOverKVT_Main: ГТД. ",
                  [](const QKVT& k, int32_t& first, int32_t& second) {
                      first += k.LSUBTYPE == 1;
                      second += k.LSUBTYPE == 2;
                  }},
        .print = ExdIntakePrint::None,
    });
    // The tax service's answers on deal passports: only their count.
    m.intakeKinds.push_back({
        .formType = 19,
        .count = {60, "mFNS_PS.cmd", "RunOverKVT_Main: ФНС ПС. ", ExdIntake::countBoth},
    });
    // Its items also take the common path.
    m.intakeKinds.push_back({
        .formType = 24,
        .moves = {{120, "cEXD_FTS390p.mMove_qAr_qKVT", mMove_qAr_qKVT_FTS390p}},
        .save = ExdIntakeSave::Parse,
        .parse = {70, "cEXD_FTS390p.mParse_qKVT", mRunOverKVT_FTS390p},
        // A decision prints as its report (P39, P41).
        .printPage =
            [](ExdReceiptPage& p, const QKVT& e) {
                cEXD_FTS390p handler(&p.exd);
                mPrintKVT(p, handler, e);
            },
    });
    m.intakeKinds.push_back({
        .formType = 31,
        .ownMove = true,
        .moves = {{140, "cEXD_DIVBK.mUKVBKMove_qAr_qKVT", {}}},
        .save = ExdIntakeSave::Parse,
        .parse = {90, "cEXD_DIVBK.mRunOver_UKVBK", {}},
    });
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::customs
