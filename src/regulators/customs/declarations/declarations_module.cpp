#include "regulators/customs/declarations/declarations_module.h"

#include "exchange/core/exd.h"
#include "exchange/engine/intake/intake.h"
#include "exchange/engine/intake/exd_intake.h"
#include "regulators/customs/declarations/gtd_intake.h"
#include "regulators/customs/declarations/gtd_report.h"
#include "regulators/customs/declarations/tbsvk_link.h"

namespace tq::modules::customs {

void assembleDeclarations(cEXD& exd) {
    ExdModule m;
    m.name = "fts_gtd";
    m.archiveKinds.push_back(
        {.type = 10,
         .name = "mScanKVT_ARJ_onType_FTS_GTD",
         .intakeScan = [](cExdIntake& in, Queue<QAR>&, QAR& e, const Queue<qArjList>& list) {
             return mScanKVT_ARJ_onType_FTS_GTD(in, e, list);
         }});
    m.archiveKinds.push_back(
        {.type = 11,
         .name = "mScanKVT_ARJ_onType_FTS_GTD_UVKESDT",
         .intakeScan = [](cExdIntake& in, Queue<QAR>&, QAR& e, const Queue<qArjList>& list) {
             return mScanKVT_ARJ_onType_FTS_GTD_UVKESDT(in, e, list);
         }});
    m.handleGroupFiles = [](ExdIntake& run) { return mHandle_qID(run.exd, run.qGFPrint); };
    m.actions.push_back({ExdWindow::Settings, "Тест ТБСВК",
                         [](const ExdActionContext& c) { return cExdTbsvk::mTBSVK_Test(c.exd); }});
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::customs
