// How the receipt intake takes the receipts of the module's form types: moves, saves, parses
// and prints them.
#include "exchange/core/exd.h"
#include "exchange/engine/intake/exd_intake.h"

namespace tq::modules::tax_accounts {

void assembleIntake(cEXD& exd) {
    ExdModule m;
    m.name = "311p_intake";
    m.intakeKinds.push_back({
        .formType = 6,
        .ownMove = true,
        .moves = {{10, "Fill_qKVT_Acc", [](ExdIntake& r) { return r.Fill_qKVT_Acc(); }}},
    });
    m.intakeKinds.push_back({
        .formType = 20,
        .ownMove = true,
        .moves = {{60, "cEXD.mMove_qAr_qKVT_FNS211", {}}},
    });
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::tax_accounts
