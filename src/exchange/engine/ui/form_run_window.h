// FormRunWindow: the form processing window. It only shows what the run context (cExdFormRun)
// does: the run trace, the tab a step asks for, "Дальше" and the close button. Each press of
// "Дальше" hands the run to the window's worker; the window reads the run's state only when no
// step is running, and the run talks to the operator through the message port.
#pragma once

#include "exchange/core/exd_lists.h"
#include "exchange/engine/form/form_run.h"
#include "exchange/engine/ui/form_run_tab_view.h"
#include "platform/ui/kit.h"

#include <QPointer>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace tq {

// The window's own fields: the report date, its weekday and the "АБС" flag.
struct tqFormRunLoc {
    int32_t DATE = 0;
    cstring<13> WD;
    int32_t FASKABS = 0;
};

class FormRunWindow : public kit::Window {
    Q_OBJECT
public:
    // The run must be open (cExdFormRun::mOpen).
    FormRunWindow(cEXD& exd, std::unique_ptr<cExdFormRun> run, QWidget* parent = nullptr);
    ~FormRunWindow() override;

    // The window of a run, while the window is there.
    static FormRunWindow* of(const cExdFormRun& run);

    cExdFormRun& formRun() { return *run_; }
    // Presses "Дальше": the run goes on, on the worker.
    void next();
    // A step is running on the worker.
    bool running() const { return running_; }
    // Waits (serving events) until the step that runs has ended.
    void waitIdle();

    QPushButton* nextButton() const { return next_; }
    QPushButton* closeButton() const { return close_; }
    QTabWidget* sheet() const { return sheet_; }
    // The caption of the tab shown now.
    std::string currentTab() const;
    const Queue<tqRunMsg>& shownTrace() const { return shown_; }
    QPlainTextEdit* bufferText() const { return buffer_; }
    // "Контрольная сумма": the XML versions of the report; Ctrl+Shift+X on it makes the
    // transport container of the one under the cursor.
    kit::ListView* xmlReports() const { return xmlList_; }
    int makeXmlReportContainer();
    cEXD& exd() { return exd_; }
    // The widgets of a module's tab; null when no window library bound them.
    FormRunTabView* tabView(std::string_view title) const;
    // A module's tab shows the run's state again (its buttons, the end of a step).
    void refreshTab(std::string_view title);
    // The window is taking the run's state into its widgets: their change signals are its own.
    bool filling() const { return fillingPaths_; }

    // ---- From the run, on the worker's thread ---------------------------------------------
    void traced(const tqRunMsg& line);
    void askTab(std::string_view tab);
    void askCloseText(std::string_view text);
    void askClose();

    // Closes the window: the run ends first.
    void reject() override;

    // The tab "Выбрать файл".
    QComboBox* pathBox() const { return paths_; }
    kit::ListView* folderList() const { return folder_; }
    const Queue<tqFiles>& shownFolder() const { return folderShown_; }
    // "Файлы по маске": the entry's mark toggled and the count "Выбрано:".
    void toggleMaskMark(std::size_t row);
    int32_t maskMarked() const { return maskMarked_; }
    // "Transfer": the kind, the sender's fields, "Обновить" and the run's files. A confirmed
    // change of a field collects the files again.
    QComboBox* transferKind() const { return trKind_; }
    QLineEdit* transferRegion() const { return trRegion_; }
    QLineEdit* transferRegn() const { return trRegn_; }
    QLineEdit* transferName() const { return trName_; }
    kit::TreeView* runFiles() const { return runFiles_; }
    kit::TreeView* sumFiles() const { return sumFiles_; }
    // The XML version's attachments, in the archive list's place when only it goes.
    kit::ListView* attachments() const { return attachList_; }
    const Queue<tqRunFile>& shownRunFiles() const { return runFilesShown_; }
    // The run's file under the cursor: the header's tags, any other file by its program.
    void viewRunFile(std::size_t row);

private:
    void buildModuleTabs();
    void showFileSelect();
    void showTransfer();
    void showRunFiles();
    void transferChanged();
    void fileChosen(std::size_t row);
    void stepsEnded();
    void showAskedTab(const std::string& tab);
    void hideRunTabs();
    int pageOf(std::string_view caption) const;
    void finish();

    cEXD& exd_;
    std::unique_ptr<cExdFormRun> run_;
    kit::Workers workers_{1};
    tqFormRunLoc loc_;
    Queue<tqRunMsg> shown_;
    Queue<tqFiles> mask_;
    kit::ListView* traceList_ = nullptr;
    kit::ListView* maskList_ = nullptr;
    kit::Entry* date_ = nullptr;
    QLabel* wd_ = nullptr;
    QComboBox* senders_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* close_ = nullptr;
    QTabWidget* sheet_ = nullptr;
    QPlainTextEdit* buffer_ = nullptr;
    QLabel* fileInfo_ = nullptr;
    QLabel* sumInfo_ = nullptr;
    QCheckBox* createTk_ = nullptr; // "Создать ТК для XML отчета"
    QLineEdit* trRegion_ = nullptr;
    QComboBox* trKind_ = nullptr;
    QLineEdit* trRegn_ = nullptr;
    QLineEdit* trName_ = nullptr;
    QLabel* trPath_ = nullptr;
    kit::TreeView* runFiles_ = nullptr;
    kit::TreeView* sumFiles_ = nullptr; // the same files on "Контрольная сумма" (form type 11)
    Queue<tqRunFile> runFilesShown_; // the run's files without their contents
    QComboBox* paths_ = nullptr;
    kit::ListView* folder_ = nullptr;
    kit::ListView* dbfList_ = nullptr;
    kit::ListView* uchList_ = nullptr;
    QTabWidget* recordTabs_ = nullptr; // "DBF" and "Uch" of the tab "Выбрать файл"
    QLabel* recCount_ = nullptr;
    QLabel* maskCount_ = nullptr;
    Queue<tqFiles> folderShown_;
    Queue<tqDbfFz115> dbfShown_;
    Queue<tqUch> uchShown_;
    int32_t maskMarked_ = 0;
    bool fillingPaths_ = false;
    Queue<tqFiles> xmlShown_;
    kit::ListView* xmlList_ = nullptr;
    Queue<tqFiles> attachShown_;
    kit::ListView* attachList_ = nullptr;
    // The tabs a step shows; "Дальше" hides them again: the core's and the modules'.
    std::vector<std::string> runTabs_;
    std::map<std::string, std::unique_ptr<FormRunTabView>, std::less<>> tabViews_;
    bool running_ = false;
    bool finished_ = false;

    // What the run asked while its step ran; taken on the GUI thread when the step ended.
    std::mutex asked_;
    std::string askedTab_, askedCloseText_;
    bool askedClose_ = false;
};

} // namespace tq
