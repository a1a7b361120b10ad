// What the financial-monitoring form windows share: the form's name and the report date's row,
// the run log's tab "Выполнение" with the buttons "Обновить", "Дальше" and "Прервать" below
// it, the window's end, the run log shown at its newest line, and the report date's weekday.
#pragma once

#include "exchange/core/exd_lists.h"
#include "platform/ui/kit.h"

#include <functional>
#include <string>

class QLabel;

namespace tq {
class cEXD;
}

namespace tq::modules::finmon {

// "Форма: " and the form's name, then the report date's entry ("Date") with the label of its
// weekday beside it (into `weekday`); `changed` runs when the entry is left.
kit::Entry& fsfmDateRow(kit::Window& w, const std::string& formName, kit::FieldRef date,
                        QLabel*& weekday, std::function<void()> changed);
// The window's end once its own tabs are built: the run log's tab and the buttons, the list
// style, Enter moving on, the values shown, the weekday of `date`, the tree and the run log
// shown with the tree focused, at 1000 by 600. The tab's list.
kit::ListView& fsfmWindowEnd(kit::Window& w, cEXD& exd, kit::TreeView& tree, QLabel& weekday,
                             int32_t date, Queue<tqRunMsg>& trace, std::function<void()> refresh,
                             std::function<void()> next);
// The tree shown again and the run log with its newest line chosen.
void fsfmShown(kit::TreeView& tree, kit::ListView& list, const Queue<tqRunMsg>& trace);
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
