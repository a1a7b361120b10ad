// What the financial-monitoring form windows share: the run log's tab "Выполнение" with the
// buttons "Обновить", "Дальше" and "Прервать" below it, the run log shown at its newest line,
// and the report date's weekday.
#pragma once

#include "exchange/core/exd_lists.h"
#include "platform/ui/kit.h"

#include <functional>

class QLabel;

namespace tq {
class cEXD;
}

namespace tq::modules::finmon {

// The tab and the buttons of the window; the tab's list.
kit::ListView& fsfmRunTab(kit::Window& w, Queue<tqRunMsg>& trace, std::function<void()> refresh,
                          std::function<void()> next);
// The list shown again with its newest line chosen.
void fsfmShowTrace(kit::ListView& list, const Queue<tqRunMsg>& trace);
// The date's weekday in the label.
void fsfmWeekday(cEXD& exd, QLabel& label, int32_t date);
// The report date's entry left: when it stored a new date (into `date`), its weekday is shown
// and the model moved to it; true then.
template <class Model>
bool fsfmNewDate(kit::Entry& entry, const int32_t& date, Model& model, QLabel& weekday) {
    if (!entry.store() || date == model.date())
        return false;
    fsfmWeekday(model.exd(), weekday, date);
    model.setDate(date);
    return true;
}

} // namespace tq::modules::finmon
