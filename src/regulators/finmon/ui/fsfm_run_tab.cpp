#include "regulators/finmon/ui/fsfm_run_tab.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"

#include <QLabel>

namespace tq::modules::finmon {

kit::ListView& fsfmRunTab(kit::Window& w, Queue<tqRunMsg>& trace, std::function<void()> refresh,
                          std::function<void()> next) {
    kit::Form& run = w.tab("Выполнение");
    kit::ListView& list = run.list(trace)
                              .column("DATE", "Дата", "@d06.", 40)
                              .column("TIME", "Время", "@t4", 32)
                              .column("LSORT", "Шаг", "@n3", 16)
                              .column("SZSTR", "Отчет", "@s255", 300);
    list.setObjectName(u"Trace"_qs);
    w.button("Обновить", std::move(refresh), "Обновить список файлов по маске");
    w.button("Дальше", std::move(next));
    w.button("Прервать", [&w] { w.closeWith(0); });
    return list;
}

void fsfmShowTrace(kit::ListView& list, const Queue<tqRunMsg>& trace) {
    list.refresh();
    if (trace.records())
        list.select(trace.records());
}

void fsfmWeekday(cEXD& exd, QLabel& label, int32_t date) {
    label.setText(qs(exd.PCIO ? exd.PCIO->mDate2Words(date, 0) : std::string()));
}

} // namespace tq::modules::finmon
