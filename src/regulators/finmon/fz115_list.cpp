#include "regulators/finmon/fz115_list.h"

#include "exchange/core/exd.h"
#include "exchange/engine/form/form_run.h"
#include "platform/ui_port.h"

namespace tq {

void cExdFz115List::style(tqFz115File& e) {
    const int32_t s = e.M.view() == "*" ? 1 : 2;
    e.LSTYLE01 = e.LSTYLE02 = e.LSTYLE03 = e.LSTYLE04 = s;
}

void cExdFz115List::RefreshFz115List(cExdFormRun& run) {
    QLISTDBF_FZ115.free();
    const Handler& h = handler;
    if (h.fill)
        h.fill(run, QLISTDBF_FZ115);
    else
        run.AddTrace("ФСФМ: модуль финансового мониторинга не подключен, список пуст");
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
    e->M = marked ? "" : "*";
    LCOUNT_DBF_FZ115 += marked ? -1 : 1;
    style(*e);
}

bool cExdFz115List::SendFz115Files(cExdFormRun& run) {
    if (LCOUNT_DBF_FZ115 == 0) {
        message("", "Нет выбранных файлов на отправку!");
        return false;
    }
    if (LCOUNT_DBF_FZ115 != LTOT_DBF_FZ115 &&
        message("Внимание!",
                "Отправляем " + std::to_string(LCOUNT_DBF_FZ115) + " из " +
                    std::to_string(LTOT_DBF_FZ115) + "?",
                Icon::Question, BtnYes | BtnNo, BtnYes) != BtnYes)
        return false;
    std::string folder;
    run.expand(run.step.szParam1.view(), folder, false);
    const Handler& h = handler;
    if (h.make)
        h.make(run, QLISTDBF_FZ115, folder);
    else
        run.AddTrace("ФСФМ: модуль финансового мониторинга не подключен, ничего не отправлено");
    QLISTDBF_FZ115.free();
    LCOUNT_DBF_FZ115 = LTOT_DBF_FZ115 = 0;
    return true;
}

} // namespace tq
