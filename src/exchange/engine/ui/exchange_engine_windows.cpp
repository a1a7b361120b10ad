#include "exchange/engine/ui/exchange_engine_windows.h"

#include "common/misc.h"
#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_windows.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "exchange/engine/form/form_run.h"
#include "exchange/engine/steps/step_editor_windows.h"
#include "exchange/engine/ui/form_run_window.h"
#include "exchange/engine/ui/key_tools_binding.h"
#include "exchange/engine/ui/run_log_window.h"
#include "exchange/engine/ui/step_editor_window.h"
#include "platform/clock.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/report_render.h"
#include "platform/ui_port.h"

#include <QCoreApplication>
#include <QPrinter>

#include <algorithm>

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
    // The print step's pages on the printer it names, as many times as it says (the pages
    // are already laid out upright or across); false when there is no such printer.
    bool print(cExdFormRun&, const report::Report& r, std::string_view printer, int copies,
               bool) override {
        return kit::onGuiThreadFor([&] {
            QPrinter p(QPrinter::HighResolution);
            p.setPrinterName(qs(printer));
            if (!p.isValid() || fromQs(p.printerName()) != printer)
                return false;
            p.setCopyCount(std::max(1, copies));
            return kit::printReport(r, &p);
        });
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

} // namespace

int mFormRunWindow(cEXD& exd, int32_t formId) {
    exd.mInit();
    if (exd.FWBOTHOERROR)
        message("", "Верба не загружена");
    (void)exd.journal().mOpenFiles();
    // A run signs and encrypts with Verba-OW: a library that does not start ends it here.
    if (!exd.FWBOTHOERROR && exdWBotho(exd).mInit() != 0) {
        message("Ошибка библиотеки Верба-OW", "Ошибка инициализации библиотеки Верба-OW: wbotho.dll",
                Icon::Error);
        return -10;
    }
    exd.mLoadSettings();
    ZN_EXDList form;
    if (int rc = exd.journal().mGet_EXDList_rec(form, formId); rc != 0 || form.ID != formId) {
        message("Форма не запущена",
                "Форма не найдена в списке форм журнала обмена.||Подробности: Error "
                "get(dbEXDList, l:iID) " +
                    cMisc().mGetErrorText(rc ? rc : 35),
                Icon::Error);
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
    // A form type whose runs belong to its module's own form window.
    if (const ExdFormTypeOwner* owner = exd.modules().formTypeOwner(form.lType);
        owner && owner->ownWindow) {
        if (ExdFormAction open = exd.modules().formWindow(form.lType))
            return open(exd, formId);
        return ExdModules::unprovidedFormWindow(exd, formId, form.lType);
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
    kit::bindUntilQuit(binding, FormRunWindows::bound, FormRunWindows::bind);
    static StepEditorBinding steps;
    kit::bindUntilQuit(steps, StepEditorWindows::bound, StepEditorWindows::bind);
    static KeyToolsBinding tools;
    kit::bindUntilQuit(tools, KeyToolWindows::bound, KeyToolWindows::bind);
    RunLog::window = &mViewRunLog;
    kit::atQuit(&RunLog::window, [] {
        if (RunLog::window == &mViewRunLog)
            RunLog::window = nullptr;
    });
}

} // namespace tq
