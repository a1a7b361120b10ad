// How the receipt intake takes the receipts of the module's form types: moves, saves, parses
// and prints them.
#include "exchange/core/exd.h"
#include "exchange/engine/intake/exd_intake.h"
#include "regulators/tax/tax_intake_save.h"

namespace tq::modules::tax {

void assembleIntake(cEXD& exd) {
    ExdModule m;
    m.name = "440p_intake";
    m.intakeKinds.push_back({
        .formType = 15,
        .acceptedScript = "m365p_1.cmd",
        .ownMove = true,
        .moves = {{30, "mMove_qAr_qKVT_365P", mMove_qAr_qKVT_365P},
                  {40, "cEXD_440P.mMove_qAr_qKVT", {}}},
        // The messages of the tax service go to the parse; the receipts are saved.
        .parsedAlone = [](const QKVT& e) { return e.LTYPEREC == 1; },
        .parse = {60, "cEXD_440P.mParse_qKVT", {}},
        // A first message of the tax service is registered as it comes.
        .firstOnly =
            [](ExdIntake& r, QKVT& e) {
                if (e.LSUBTYPE == 1)
                    RunOver_365p_First(r, e);
                return true;
            },
        .saveFolder =
            [](ExdIntake& r, const QKVT& e, std::string& dir) {
                return ExdIntake::inDatedFolder(r.exd.SZFNS_365P_SAVEPATH.view(), e, dir);
            },
        // Only the replies to the bank's own messages are saved here.
        .saver =
            [](ExdIntake& r, QKVT& e) {
                return e.LSUBTYPE == 2 || e.LSUBTYPE == 3 ? SaveKVT_FNS_365p_Reply(r, e) : 0;
            },
        .count = {10, "m365P.cmd", "RunOverKVT_Main: 365П. ",
                  [](const QKVT& k, int32_t& first, int32_t& second) {
                      if (k.FOK1 == 1) {
                          first += k.LSUBTYPE != 1 && k.FOK2 == 1;
                          second += k.LSUBTYPE == 1 && k.FOK2 == 0;
                      }
                  }},
        .print = ExdIntakePrint::Handler,
    });
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::tax
