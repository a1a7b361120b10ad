// FormRunWindow: the form processing window. It only shows what the run context (cExdFormRun)
// does: the run trace, the tab a step asks for, "Дальше" and the close button. Each press of
// "Дальше" hands the run to the window's worker; the window reads the run's state only when no
// step is running, and the run talks to the operator through the message port.
#pragma once

#include "exchange/core/exd_lists.h"
#include "exchange/engine/form/form_run.h"
#include "platform/ui/kit.h"

#include <QPointer>

#include <memory>
#include <mutex>
#include <string>

class QLabel;
class QSpinBox;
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
    // The 2828-U files list and ViewArjFile on its row (its members, XML in the tag window).
    kit::ListView* files2828() const { return files2828_; }
    int ViewArjFile(std::size_t row);
    // The FSFM refusal tab's folders (kind 45).
    kit::ListView* fsfmPaths() const { return fsfmPaths_; }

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

private:
    void buildRegulatorTabs();
    void showRegulatorTab(std::string_view tab);
    void showFileSelect();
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
    QLabel* transferInfo_ = nullptr;
    QComboBox* paths_ = nullptr;
    kit::ListView* folder_ = nullptr;
    kit::ListView* dbfList_ = nullptr;
    kit::ListView* uchList_ = nullptr;
    QLabel* recCount_ = nullptr;
    QLabel* maskCount_ = nullptr;
    Queue<tqFiles> folderShown_;
    Queue<tqDbfFz115> dbfShown_;
    Queue<tqUch> uchShown_;
    int32_t maskMarked_ = 0;
    bool fillingPaths_ = false;
    // the regulators' tabs: copies of the run's lists, taken while no step runs
    Queue<tqCkkiFile> ckki_;
    Queue<tqFns211> fns211_;
    Queue<tqGtdDt> gtdDtShown_;
    Queue<tqGtdArj> gtdArjShown_;
    Queue<tqGtdMember> gtdMembersShown_;
    Queue<tqFtsPs> ftsPs_;
    Queue<tqFz115File> fz115_;
    Queue<tqFiles> fsfmShown_;
    Queue<tqFiles> xmlShown_, files2828Shown_;
    kit::ListView *xmlList_ = nullptr, *files2828_ = nullptr;
    kit::ListView* fsfmPaths_ = nullptr;
    kit::ListView *ckkiList_ = nullptr, *fnsList_ = nullptr, *gtdDt_ = nullptr, *gtdArj_ = nullptr,
                  *gtdMembers_ = nullptr, *psList_ = nullptr, *fzList_ = nullptr;
    QSpinBox *fnsNumber_ = nullptr, *gtdNumber_ = nullptr;
    QComboBox* gtdMode_ = nullptr;
    QLabel *fnsInfo_ = nullptr, *gtdInfo_ = nullptr, *fzCount_ = nullptr;
    bool running_ = false;
    bool finished_ = false;

    // What the run asked while its step ran; taken on the GUI thread when the step ended.
    std::mutex asked_;
    std::string askedTab_, askedCloseText_;
    bool askedClose_ = false;
};

} // namespace tq
