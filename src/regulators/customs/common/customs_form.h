// The common side of the customs forms that work in their own window (the module form
// window): the form and its active steps read, the run log with the sort number of the step
// it speaks of, the report date, and the log's file when the window closes.
#pragma once

#include "exchange/core/exd.h"
#include "exchange/core/exd_lists.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/journal_records.h"
#include "platform/queue.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string_view>

namespace tq::modules::customs {

class cExdCustomsForm : public ExdFormModel {
public:
    // `date` 0: the date of the form's period for today.
    cExdCustomsForm(cEXD& exd, int32_t formId, int32_t date)
        : exd_(exd), formId_(formId), date_(date) {}

    int32_t date() const { return date_; }
    void setDate(int32_t date) { date_ = date; }
    Queue<tqRunMsg>& runLog() { return runLog_; }
    std::string title() const override { return "Дата отчета"; }
    std::string formName() const { return form_.szName.str(); }
    // The listing made anew for the report date ("Обновить", a new date): -1 when the form can
    // no longer be worked (the window ends), else 0.
    virtual int refreshList() = 0;
    // The warning line over the listing (empty: none).
    virtual std::string warning() const { return {}; }
    // A new report date and the listing made anew for it.
    int changeDate(int32_t date) {
        date_ = date;
        return refreshList();
    }

protected:
    // Reads the form and hands each active step to `step`, which tells whether it knew the
    // step (the others but 5 and 35 get "Этот шаг не обрабатывается"). False when the form
    // cannot be read.
    bool openForm(const std::function<bool(const ZN_EXDStep&)>& step);
    // The run log into the day's run-log file, once; true the first time.
    bool closeForm();
    void log(std::string_view text);

    cEXD& exd_;
    int32_t formId_;
    int32_t date_;
    ZN_EXDList form_;
    Queue<tqRunMsg> runLog_;

private:
    int32_t sort_ = 0; // of the step the log speaks of
    bool opened_ = false, closed_ = false;
};

// Registers the module again with the form model of the form type and its own window (empty:
// the core's module form window over the model).
template <class Form>
void registerFormModel(cEXD& exd, ExdModule module, int32_t type, ExdFormAction window = {}) {
    auto model = [](cEXD& e, int32_t formId, int32_t date) {
        return std::make_unique<Form>(e, formId, date);
    };
    // The module may list the form type already (its handler serves it): the model joins that
    // entry rather than a second one.
    auto it = std::find_if(module.formTypes.begin(), module.formTypes.end(),
                           [type](const ExdFormTypeEntry& f) { return f.type == type; });
    if (it == module.formTypes.end()) {
        module.formTypes.push_back({});
        it = std::prev(module.formTypes.end());
        it->type = type;
    }
    it->model = std::move(model);
    if (window)
        it->openWindow = std::move(window);
    exd.registerModule(std::move(module));
}

} // namespace tq::modules::customs
