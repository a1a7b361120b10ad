/*
 * Builds one ExdModule that ties the customs declaration code to the exchange core and hands it
 * over with registerModule. The archive kinds lead types 10 and 11 to their intake scans, form
 * type 17 gets its sent-list summary, and the actions put commands into the settings, sent-list
 * and archive windows. The lambdas adapt the core's call shapes to the declaration functions and
 * keep no state, so what they work on comes in through their arguments.
 */
#include "regulators/customs/declarations/declarations_module.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/engine/intake/exd_intake.h"
#include "regulators/customs/deal_passports/ps_notice.h"
#include "regulators/customs/declarations/esdt_message.h"
#include "regulators/customs/declarations/gtd_intake.h"
#include "regulators/customs/declarations/gtd_report.h"
#include "regulators/customs/declarations/gtd_summary.h"
#include "regulators/customs/declarations/gtd_windows.h"
#include "regulators/customs/declarations/tbsvk_link.h"

namespace tq::modules::customs {

void assembleDeclarations(cEXD& exd) {
    ExdModule m;
    m.name = "fts_gtd_declarations";
    // The core's scan signature also passes the queue of entries; the scanners work on the one
    // entry alone, so the lambda drops it.
    m.archiveKinds.push_back(
        {.type = 10,
         .name = "mScanKVT_ARJ_onType_FTS_GTD",
         .intakeScan = [](ExdIntakeService& in, Queue<QAR>&, QAR& e, const Queue<qArjList>& list) {
             return mScanKVT_ARJ_onType_FTS_GTD(in, e, list);
         }});
    m.archiveKinds.push_back(
        {.type = 11,
         .name = "mScanKVT_ARJ_onType_FTS_GTD_UVKESDT",
         .intakeScan = [](ExdIntakeService& in, Queue<QAR>&, QAR& e, const Queue<qArjList>& list) {
             return mScanKVT_ARJ_onType_FTS_GTD_UVKESDT(in, e, list);
         }});
    m.ownedArchiveTypes = {{10, "mScanKVT_ARJ_onType_FTS_GTD", "ESDT"},
                           {11, "mScanKVT_ARJ_onType_FTS_GTD_UVKESDT", "UVKESDT"}};
    // The form type stays the core's, run by its steps; the module gives its sent list's summary.
    m.formTypes.push_back(
        {.type = 17, .summary = [](cEXD& exd, int32_t) { return mFTS_GTD_Report(exd); }});
    // The run is reduced to its exchange object and its group file queue, which is what the
    // handler takes.
    m.handleGroupFiles = [](ExdIntake& run) { return mHandle_qID(run.exd, run.qGFPrint); };
    m.actions.push_back({ExdWindow::Settings, "Тест ТБСВК",
                         [](const ExdActionContext& c) { return cExdTbsvk::mTBSVK_Test(c.exd); }});
    m.actions.push_back({ExdWindow::SentList, "Архивные файлы", [](const ExdActionContext& c) {
                             return mTBSVK_SyncWindow(c.exd, c.window);
                         }});
    m.actions.push_back(
        {ExdWindow::ArchiveView, "Просмотр сообщения ФТС", [](const ExdActionContext& c) {
             // The rows are those the type 10 intake put into the entry. Without an archive,
             // without rows or with no row at c.row the action ends with 0 and opens nothing.
             Queue<tqFtsGtdRow>* rows =
                 c.archive ? rowsOf<tqFtsGtdRow>(c.archive->PQFTS_GTD_IN) : nullptr;
             const tqFtsGtdRow* r = rows ? rows->get(c.row) : nullptr;
             if (!r)
                 return 0;
             GFTS_GTD_DT g;
             // The result is not tested, so a message read only in part is still shown with the
             // fields it gave.
             mFTS_ReadESDT_BNK(c.exd, r->SZBUFF.view(), g);
             return mFTS_ViewESDT(g, c.window);
         }});
    // The view of a received entry of a deal-passport notice records it in the database.
    m.actions.push_back(
        {ExdWindow::ArchiveView, "Создать запись об архиве в ТБСВК",
         [](const ExdActionContext& c) { return mView_PS_Uv(c.exd, c.text, 1, c.window); }});
    // The actions it owns, with the answers their windows give while they are missing.
    using W = ExdWindow;
    using A = ExdActionAnswer;
    // Window and caption repeat those of the actions pushed above; a caption changed in one list
    // has to be changed in the other for both to name the same action.
    m.ownedActions = {
        {W::SentList, "Архивные файлы", "gtd", A::NotConnected, "Архивные файлы", "Отправленные"},
        {W::ArchiveView, "Просмотр сообщения ФТС", "gtd", A::NotAvailable,
         "Просмотр сообщения ФТС"},
        {W::ArchiveView, "Создать запись об архиве в ТБСВК", "gtd", A::NotAvailable,
         "Создать запись об архиве в ТБСВК"},
        {W::Settings, "Тест ТБСВК", "gtd", A::NotInVersion, nullptr, "Настройка"},
    };
    // Comes last, since the move leaves m without the lists filled above.
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::customs
