#include "exchange/engine/ui/exchange_engine_windows.h"

#include "common/misc.h"
#include "exchange/core/exd.h"
#include "exchange/engine/form/form_run.h"
#include "exchange/engine/steps/step_editor_windows.h"
#include "exchange/engine/ui/form_run_window.h"
#include "exchange/engine/ui/key_tools_binding.h"
#include "exchange/engine/ui/run_log_window.h"
#include "exchange/engine/ui/step_editor_window.h"
#include "platform/clock.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui_port.h"

namespace tq {

namespace {

// The run's questions to its window, sent to the window of that run. The calls come from the
// worker that runs the steps: the window takes them over to its own thread.
class FormRunBinding : public FormRunWindows {
public:
    void showTab(cExdFormRun& run, std::string_view tab) override {
        if (FormRunWindow* w = FormRunWindow::of(run))
            w->askTab(tab);
    }
    void setNext(cExdFormRun&, bool) override {
        // The window enables "Дальше" from the run's state once the step has ended.
    }
    void setCloseText(cExdFormRun& run, std::string_view text) override {
        if (FormRunWindow* w = FormRunWindow::of(run))
            w->askCloseText(text);
    }
    void traced(cExdFormRun& run) override {
        // Copied on the run's own thread, while the step writes nothing else into the trace.
        if (FormRunWindow* w = FormRunWindow::of(run); w && !run.trace.empty())
            w->traced(run.trace[run.trace.records()]);
    }
    bool print(cExdFormRun&, const report::Report&, std::string_view, int, bool) override {
        return false;
    }
    void close(cExdFormRun& run) override {
        if (FormRunWindow* w = FormRunWindow::of(run))
            w->askClose();
    }
    int openFormWindow(cEXD& exd, int32_t formId) override { return mFormRunWindow(exd, formId); }
};

class StepEditorBinding : public StepEditorWindows {
public:
    int stepEditor(cEXD& exd, int32_t formId) override {
        cExdStepEditor ed(exd, formId);
        if (!ed.mOpen())
            return 0;
        kit::runModal<StepEditorWindow>(ed);
        return 0;
    }
};

// Form types whose runs belong to a regulator's own form window.
bool regulatorType(int32_t lType) {
    switch (lType) {
    case 6:
    case 15:
    case 16:
    case 21:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 31:
        return true;
    default:
        return false;
    }
}

} // namespace

int mFormRunWindow(cEXD& exd, int32_t formId) {
    exd.mInit();
    if (exd.FWBOTHOERROR)
        message("", "Верба не загружена");
    (void)exd.mOpenFiles();
    exd.mLoadSettings();
    ZN_EXDList form;
    if (int rc = exd.mGet_EXDList_rec(form, formId); rc != 0 || form.ID != formId) {
        message("", "Error get(dbEXDList, l:iID) " + cMisc().mGetErrorText(rc ? rc : 35));
        return 0;
    }
    if (form.lStatus == 0) {
        message("", "Форма неактивна!");
        return -3;
    }
    if (form.lFlag & 8 && exd.FUSEGZIP) {
        exd.FUSEGZIP = 0;
        exd.mWriteLog("Флаг fUseGZip сброшен на 0. Верба ПАК должна стоять ID_List = " +
                          std::to_string(formId),
                      1);
    }
    // The two bank-control forms are sent through their own window, not step by step.
    if (form.szCode == "DIVBK" || form.szCode == "ZIVBK")
        return exd.mVBK_SendWindow(formId);
    if (regulatorType(form.lType)) {
        exd.mWriteLog("Форма " + std::to_string(formId) + ": окно формы типа " +
                          std::to_string(form.lType) + " не подключено",
                      2);
        return EXD_NOT_AVAILABLE;
    }
    auto run =
        std::make_unique<cExdFormRun>(exd, formId, cEXD::mGetPeriodDate(today(), form.lPeriod));
    if (!run->mOpen())
        return 0;
    run->FASKABS = (form.lFlag & 4) != 0;
    kit::runModal<FormRunWindow>(exd, std::move(run));
    return 0;
}

void setupExchangeEngineWindows() {
    static FormRunBinding binding;
    cExdFormRun::setFormRunWindows(&binding);
    static StepEditorBinding steps;
    StepEditorWindows::set(&steps);
    static KeyToolsBinding tools;
    KeyToolWindows::set(&tools);
    RunLog::window = [](cEXD& exd, int32_t formId) { return mViewRunLog(exd, formId); };
}

} // namespace tq
