// FormRunWindows: what the form run asks of its window. The form processing window binds an
// implementation (setupExchangeEngineWindows); without one the run goes on headless: a step
// that shows a tab only pauses, and printing reports that no printer is bound.
#pragma once

#include "platform/bound_windows.h"
#include "platform/report.h"

#include <cstdint>
#include <string_view>

namespace tq {

class cEXD;
class cExdFormRun;

class FormRunWindows : public BoundWindows<FormRunWindows> {
public:
    virtual ~FormRunWindows() = default;
    // Shows and selects a tab of the form window ("Буффер", "Transfer", ...).
    virtual void showTab(cExdFormRun& run, std::string_view tab) = 0;
    // "Дальше" enabled or not, and the text of the close button.
    virtual void setNext(cExdFormRun& run, bool enabled) = 0;
    virtual void setCloseText(cExdFormRun& run, std::string_view text) = 0;
    // A trace line was added.
    virtual void traced(cExdFormRun& run) = 0;
    // Prints the pages on the printer: false when nothing was printed.
    virtual bool print(cExdFormRun& run, const report::Report& pages, std::string_view printer,
                       int copies, bool landscape) = 0;
    // The job is closed: the window closes.
    virtual void close(cExdFormRun& run) = 0;
    // Opens the processing window of a form and returns its result when it closes (the
    // exchange main window's run of the selected form); EXD_NOT_AVAILABLE without windows.
    virtual int openFormWindow(cEXD& exd, int32_t formId);
};

} // namespace tq
