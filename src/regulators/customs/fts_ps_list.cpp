/*
 * Holds the list of the tab and leaves its filling and sending to two replaceable functions.
 * FillFtsPsList rebuilds qFTS, the clearing methods then turn error rows back into marked ones,
 * and ExportFtsPs hands the list over and empties it, so another export needs a new fill.
 */
#include "regulators/customs/fts_ps_list.h"

#include "exchange/core/exd.h"
#include "exchange/engine/form/form_run.h"
#include "platform/ui_port.h"
#include "regulators/customs/deal_passports/ps_export.h"

namespace tq {

cExdFtsPsList::Handler cExdFtsPsList::exportHandler() {
    return {modules::customs::mFill_qFTS, modules::customs::mRunMake_FTS};
}

void cExdFtsPsList::FillFtsPsList(cExdFormRun& run) {
    qFTS.free();
    if (handler.fill)
        handler.fill(run, qFTS);
    run.AddTrace(" ФТС-ПС mFill_qFTS вернул записей: " + std::to_string(qFTS.records()));
}

int cExdFtsPsList::ExportFtsPs(cExdFormRun& run) {
    run.AddTrace(" ФТС-ПС " + std::to_string(qFTS.records()));
    if (qFTS.empty()) {
        message("Паспорта сделок не выгружены", "Нет паспортов сделок для выгрузки.||Подробности: "
                    "Пусто: records(qFTS) = 0");
        return 0;
    }
    // Without a make function the result is 0. The list is released whatever the result.
    const int rc = handler.make ? handler.make(run, qFTS) : 0;
    qFTS.free();
    return rc;
}

void cExdFtsPsList::SetFtsPsRowOk(tqFtsPs& e) {
    e.LSTYLE01 = e.LSTYLE02 = e.LSTYLE03 = e.LSTYLE04 = e.LSTYLE05 = e.LSTYLE06 = e.LSTYLE07 = 3;
}

void cExdFtsPsList::ClearFtsPsError(std::size_t row) {
    tqFtsPs* e = qFTS.get(row);
    // Style 1 in the first column is what makes a row an error; a row without it keeps its mark as
    // it was.
    if (!e || e->LSTYLE01 != 1)
        return;
    SetFtsPsRowOk(*e);
    e->M = "*";
}

void cExdFtsPsList::ClearAllFtsPsErrors() {
    for (tqFtsPs& e : qFTS)
        if (!folderRow(e) && e.LSTYLE01 == 1) {
            e.M = "*";
            SetFtsPsRowOk(e);
        }
}

} // namespace tq
