// How the receipt intake takes the receipts of the module's form types: moves, saves, parses
// and prints them.
#include "exchange/core/exd.h"
#include "exchange/engine/intake/exd_intake.h"

namespace tq::modules::guarantees {

void assembleIntake(cEXD& exd) {
    ExdModule m;
    m.name = "bg_intake";
    // Its items also take the common path.
    m.intakeKinds.push_back({
        .formType = 27,
        .moves = {{110, "cEXD_BG.mMove_qAr_qKVT", {}}},
        .save = ExdIntakeSave::Parse,
        .parse = {40, "cEXD_BG.mParse_qKVT", {}},
    });
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::guarantees
