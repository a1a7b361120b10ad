// How the receipt intake takes the receipts of the module's form types: moves, saves, parses
// and prints them.
#include "exchange/core/exd.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/intake_text.h"
#include "regulators/tax_accounts/tax_accounts_intake_save.h"

namespace tq::modules::tax_accounts {

void assembleIntake(cEXD& exd) {
    ExdModule m;
    m.name = "311p_intake";
    m.intakeKinds.push_back({
        .formType = 6,
        .signersHead = "Подписи (ФНС): ",
        .acceptedScript = "mAcc_1.cmd",
        .ownMove = true,
        .moves = {{10, "Fill_qKVT_Acc", Fill_qKVT_Acc}},
        // The second receipt alone: the tax service's is only logged, the funds' are saved.
        .secondOnly =
            [](ExdIntake& r, QKVT& e) {
                if (e.LSUBTYPE == 1) {
                    r.exd.mLog("KVT2 ФНС", 1);
                    return true;
                }
                if (e.LSUBTYPE != 2 && e.LSUBTYPE != 3)
                    return false;
                r.exd.mLog(e.LSUBTYPE == 2 ? "KVT2 ПФ" : "KVT2 ФСС", 1);
                r.printAndSave(e);
                return true;
            },
        .saver = SaveKVT_Accounts,
        .count = {40, "mAcc_311.cmd", "RunOverKVT_Main: 311П. ",
                  [](const QKVT& k, int32_t& first, int32_t& second) {
                      if (k.FOK2 != 0)
                          (k.FOK2 == 1 ? first : second)++;
                  }},
    });
    m.intakeKinds.push_back({
        .formType = 20,
        .ownMove = true,
        .moves = {{60, "cEXD.mMove_qAr_qKVT_FNS211", {}}},
        .saveFolder =
            [](ExdIntake& r, const QKVT& e, std::string& dir) {
                dir = !e.SZSAVEPATH.empty() ? e.SZSAVEPATH.str()
                                            : r.exd.SZFNS211SAVEPATH.str() + e.SZFNTR.str() + "\\";
                return intake::dateOf8(e.SZDTMO.view());
            },
        // The handler files the receipts of the run.
        .saver =
            [](ExdIntake& r, QKVT&) {
                ExdIntakeHandler* h = r.handlerFor(20);
                if (!h || h->mIntakeParse(-20, r.lists.qKVT, r.qTransfer, r.fPrint, r.lists.qAr) ==
                              EXD_NOT_AVAILABLE)
                    r.exd.mLog("SaveKVT_FNS211_KVT: обработчик не подключен", 1);
                return 0;
            },
        .count = {70, "mAcc_211.cmd", "RunOverKVT_Main: 211. ", ExdIntake::countBoth},
    });
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::tax_accounts
