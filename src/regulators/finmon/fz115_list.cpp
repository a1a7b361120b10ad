/*
 * Joins the form run to the 115-FZ file functions and keeps the operator's list of files between
 * them. The handler's fill builds the list from the form's folders, the marks are then toggled row
 * by row, and its make receives the same list with the expanded output folder. A row counts as
 * marked when M is "*"; the row styles and both counters follow from that and have to change
 * together with it.
 */
#include "regulators/finmon/fz115_list.h"

#include "exchange/core/exd.h"
#include "exchange/engine/form/form_run.h"
#include "platform/ui_port.h"
#include "regulators/finmon/fz115_files.h"

namespace tq {

cExdFz115List::Handler cExdFz115List::folderHandler() {
    using namespace modules::finmon;
    Handler h;
    h.fill = [](cExdFormRun& r, Queue<tqFz115File>& list) {
        std::string mask;
        r.expand(r.step.szParam1.view(), mask, false);
        return mFZ115_ListFiles(
            r.exd, [&r](const std::string& t) { r.AddTrace(t); }, list, r.DATE, mask,
            r.form.szFN.view());
    };
    h.make = [](cExdFormRun& r, Queue<tqFz115File>& list, std::string_view folder) {
        return mMake_qDBF_FZ115(
            r.exd, [&r](const std::string& t) { r.AddTrace(t); }, list, r.DATE, folder, r.form.ID);
    };
    return h;
}

void cExdFz115List::style(tqFz115File& e) {
    const int32_t s = e.M.view() == "*" ? 1 : 2;
    e.LSTYLE01 = e.LSTYLE02 = e.LSTYLE03 = e.LSTYLE04 = s;
}

void cExdFz115List::RefreshFz115List(cExdFormRun& run) {
    QLISTDBF_FZ115.free();
    // Emptied before the handler is looked at, so with no fill set the list stays empty and the
    // restyle brings both counters to 0.
    if (handler.fill)
        handler.fill(run, QLISTDBF_FZ115);
    RestyleFz115List();
}

void cExdFz115List::RestyleFz115List() {
    LTOT_DBF_FZ115 = int32_t(QLISTDBF_FZ115.records());
    LCOUNT_DBF_FZ115 = 0;
    for (tqFz115File& e : QLISTDBF_FZ115) {
        style(e);
        if (e.M.view() == "*")
            ++LCOUNT_DBF_FZ115;
    }
}

void cExdFz115List::toggle(std::size_t row) {
    tqFz115File* e = QLISTDBF_FZ115.get(row);
    if (!e)
        return;
    const bool marked = e->M.view() == "*";
    // Only setting a mark is refused; a marked row can be unmarked whatever its LERROR.
    if (!marked && e->LERROR != 0) {
        message("", "Файл не может быть отправлен. " + e->SZERROR.str());
        return;
    }
    e->M = marked ? "" : "*";
    LCOUNT_DBF_FZ115 += marked ? -1 : 1;
    style(*e);
}

bool cExdFz115List::SendFz115Files(cExdFormRun& run) {
    if (LCOUNT_DBF_FZ115 == 0) {
        message("", "Нет выбранных файлов на отправку!");
        return false;
    }
    // Only a partial choice is asked about: 3 marked of 5 brings up the question, 5 of 5 goes
    // straight on.
    if (LCOUNT_DBF_FZ115 != LTOT_DBF_FZ115 &&
        message("Внимание!",
                "Отправляем " + std::to_string(LCOUNT_DBF_FZ115) + " из " +
                    std::to_string(LTOT_DBF_FZ115) + "?",
                Icon::Question, BtnYes | BtnNo, BtnYes) != BtnYes)
        return false;
    std::string folder;
    run.expand(run.step.szParam1.view(), folder, false);
    if (handler.make)
        handler.make(run, QLISTDBF_FZ115, folder);
    QLISTDBF_FZ115.free();
    LCOUNT_DBF_FZ115 = LTOT_DBF_FZ115 = 0;
    return true;
}

} // namespace tq
