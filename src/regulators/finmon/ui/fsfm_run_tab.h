// What the financial-monitoring form windows share: the form's name and the report date with
// its weekday at the head, the run log's tab "Выполнение" with the buttons "Обновить", "Дальше"
// and "Прервать" below it, the run log shown at its newest line, and the window's foot.
#pragma once

#include "exchange/core/exd_lists.h"
#include "platform/ui/kit.h"

#include <functional>
#include <string_view>

class QLabel;

namespace tq {
class cEXD;
}

namespace tq::modules::finmon {

// The head of a form window: "Форма: " and its name, the report date's entry and, beside it,
// the label of its weekday (made here); `changed` runs when the date's entry is left.
kit::Entry& fsfmDateHead(kit::Window& w, std::string_view formName, kit::FieldRef date,
                         QLabel*& weekday, std::function<void()> changed);
// The foot of a form window over its tree, after the tree's tab: the run log's tab and its
// buttons, the list style, Enter moving on, the values and the date's weekday shown, the tree
// and the run log shown with the tree focused, and the window's size. The run log's list.
kit::ListView& fsfmFoot(kit::Window& w, kit::TreeView& tree, Queue<tqRunMsg>& trace, cEXD& exd,
                        QLabel& weekday, int32_t date, std::function<void()> refresh,
                        std::function<void()> next);
// The tree and the run log shown again.
void fsfmShown(kit::TreeView& tree, kit::ListView& list, const Queue<tqRunMsg>& trace);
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
