// How the receipt intake takes the receipts of the module's form types: moves, saves, parses
// and prints them.
#include "exchange/core/exd.h"
#include "exchange/engine/intake/exd_intake.h"

namespace tq::modules::customs {

void assembleIntake(cEXD& exd) {
    ExdModule m;
    m.name = "customs_intake";
    m.intakeKinds.push_back({
        .formType = 13,
        .ownMove = true,
        .moves = {{20, "cEXD_PS.mMove_qAr_to_qKVT", {}}},
    });
    m.intakeKinds.push_back({
        .formType = 16,
        .ownMove = true,
        .moves = {{130, "cEXD_VF.mMove_qAr_qKVT", {}}},
        .save = ExdIntakeSave::Parse,
        .parse = {80, "cEXD_VF.mParse_qKVT", {}},
    });
    m.intakeKinds.push_back({
        .formType = 17,
        .ownMove = true,
        .moves = {{50, "mMove_qAr_qKVT_GTD", [](ExdIntake& r) { return r.mMove_qAr_qKVT_GTD(); }}},
        .print = ExdIntakePrint::None,
    });
    // Its items also take the common path.
    m.intakeKinds.push_back({
        .formType = 24,
        .moves = {{120, "cEXD_FTS390p.mMove_qAr_qKVT", {}}},
        .save = ExdIntakeSave::Parse,
        .parse = {70, "cEXD_FTS390p.mParse_qKVT", {}},
        .print = ExdIntakePrint::Handler,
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
