// How the receipt intake takes the receipts of the module's form types: moves, saves, parses
// and prints them.
#include "exchange/core/exd.h"
#include "exchange/engine/intake/exd_intake.h"

namespace tq::modules::finmon {

void assembleIntake(cEXD& exd) {
    ExdModule m;
    m.name = "finmon_intake";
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
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::finmon
