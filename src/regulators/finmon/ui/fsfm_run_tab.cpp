/*
 * Builds the parts shared by form windows: a date row at the top, then the run log, its buttons
 * and the first display at the end. fsfmDateRow has to run first because it creates the weekday
 * label that fsfmWindowEnd fills; a window adds its own tabs between the two. The functions keep
 * no state of their own and work on the window, date and log queue passed in.
 */
#include "regulators/finmon/ui/fsfm_run_tab.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"

#include <QLabel>

namespace tq::modules::finmon {

namespace {

kit::ListView& runTab(kit::Window& w, Queue<tqRunMsg>& trace, std::function<void()> refresh,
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

} // namespace

kit::Entry& fsfmDateRow(kit::Window& w, const std::string& formName, kit::FieldRef date,
                        QLabel*& weekday, std::function<void()> changed) {
    w.text("Форма: " + formName);
    kit::Entry* entry = w.entry("Дата", date, "@d05.", 40);
    entry->setObjectName(u"Date"_qs);
    QObject::connect(entry, &QLineEdit::editingFinished, &w, std::move(changed));
    // The label starts without text; fsfmWeekday fills it from fsfmWindowEnd and again after a
    // date change.
    weekday = new QLabel(&w);
    w.add(weekday, true);
    return *entry;
}

kit::ListView& fsfmWindowEnd(kit::Window& w, cEXD& exd, kit::TreeView& tree, QLabel& weekday,
                             int32_t date, Queue<tqRunMsg>& trace, std::function<void()> refresh,
                             std::function<void()> next) {
    kit::ListView& list = runTab(w, trace, std::move(refresh), std::move(next));
    kit::setListStyle(&w, 10);
    kit::enter2Tab(&w);
    // Loaded only after the last control has been added, so every bound field already has its
    // control.
    w.loadAll();
    fsfmWeekday(exd, weekday, date);
    fsfmShown(tree, list, trace);
    tree.setFocus();
    w.resize(1000, 600);
    return list;
}

void fsfmShown(kit::TreeView& tree, kit::ListView& list, const Queue<tqRunMsg>& trace) {
    tree.refresh();
    list.refresh();
    // Positions count from 1, so the record count is the position of the newest line: 12 lines
    // select row 12. An empty log selects nothing.
    if (trace.records())
        list.select(trace.records());
}

void fsfmWeekday(cEXD& exd, QLabel& label, int32_t date) {
    // Without PCIO the label is cleared, so it does not keep the weekday of an earlier date.
    label.setText(qs(exd.PCIO ? exd.PCIO->mDate2Words(date, 0) : std::string()));
}

} // namespace tq::modules::finmon
