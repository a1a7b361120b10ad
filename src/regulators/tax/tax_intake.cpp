// How the receipt intake takes the receipts of the module's form types: moves, saves, parses
// and prints them.
#include "exchange/core/exd.h"
#include "exchange/engine/intake/exd_intake.h"

namespace tq::modules::tax {

void assembleIntake(cEXD& exd) {
    ExdModule m;
    m.name = "440p_intake";
    m.intakeKinds.push_back({
        .formType = 15,
        .ownMove = true,
        .moves = {{30, "mMove_qAr_qKVT_365P", [](ExdIntake& r) { return r.mMove_qAr_qKVT_365P(); }},
                  {40, "cEXD_440P.mMove_qAr_qKVT", {}}},
        // The messages of the tax service go to the parse; the receipts are saved.
        .parsedAlone = [](const QKVT& e) { return e.LTYPEREC == 1; },
        .parse = {60, "cEXD_440P.mParse_qKVT", {}},
        .print = ExdIntakePrint::Handler,
    });
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::tax
