// The exchange main window "Список Форм для отправки по EXD": the forms as a tree or a list,
// the files waiting in the transport's outgoing folder, the receipts that came back, the
// device mappings, the reports sent on a date, the automatic forms and the exchange log. Its
// routines without widgets live in ExdMainLocals; the work of a timer tick and of the folder
// scans runs on the window's workers.
#pragma once

#include "exchange/core/exd_lists.h"
#include "exchange/core/exd_main_locals.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_quarantine.h"
#include "platform/ui/kit.h"

#include <QTimer>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace tq {

class cEXD;

class ExchangeMainWindow : public kit::Window {
    Q_OBJECT
public:
    explicit ExchangeMainWindow(cEXD& exd, QWidget* parent = nullptr);
    ~ExchangeMainWindow() override;

    // The opening sequence: settings, bank identity, journal, forms, receipts, timer. False
    // when the window closed itself (the bank's identity is still missing).
    bool start();

    ExdMainLocals& locals() { return locals_; }
    // One timer tick now (its work on a worker); waitIdle() returns once it is done.
    void tick();
    void waitIdle() { workers_.waitAll(); }
    // Switches between list (1) and tree (2).
    void setDisplayMode(int32_t mode);
    // The search box.
    void searchFor(std::string_view text);
    // Program shutdown while the window is open: the notice about waiting files, then close.
    void shutdown();
    // True once the window has begun to close (it is gone for good then).
    bool isClosing() const { return closing_; }
    QLineEdit* searchBox() const { return search_; }

    kit::TreeView* formTree() const { return tree_; }
    kit::TreeView* printerTree() const { return printers_; }
    kit::ListView* formList() const { return list_; }
    kit::ListView* foundList() const { return found_; }
    kit::ListView* sentList() const { return sent_; }
    QDateEdit* sentDateEdit() const { return sentDate_; }
    QTabWidget* sheet() const { return sheet_; }
    QCheckBox* onlyActiveCheck() const { return onlyActive_; }
    QTimer& timer() { return timer_; }
    bool formsTabShown(int32_t mode) const;
    bool autoTabShown() const;

    // Form actions on the selected form.
    void insertForm(bool asCopy);
    void changeForm();
    void deleteForm();
    void refreshForms();
    void runForm();
    // "Установить дату XML" with the busy cursor, then the refresh.
    void setXmlDates();
    // F9 "Экспорт в TSP".
    void exportToJournal();
    // The receipt at pos of the receipt list (0: every receipt) after the print options.
    void printReceipts(std::size_t pos);
    // "Разобрать текущую": the receipt at pos alone, after the print options.
    void recogniseCurrent(std::size_t pos);
    // "test": the developer's gzip check of the sample "test.gz" of the start folder.
    void gzipCheck();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void changeEvent(QEvent* e) override;

private:
    void buildFormsTabs();
    void buildTransportTab();
    void buildKvtTab();
    void buildMappingTab();
    void buildSentTab();
    void buildAutoTab();
    void buildLogTab();
    void bindKeys();
    // What a module's action of this window is handed, and the run of one by its name.
    ExdActionContext actionContext();
    void mainAction(std::string_view name);
    void redraw();
    // Reads the quarantine register into its list.
    void readQuarantine();
    void showForms();
    void setTransportTab();
    void receiptsAsync(bool recognise, bool release = true);
    std::unique_ptr<ExdReceiptLists> takeLists();
    void afterReceipts(std::unique_ptr<ExdReceiptLists> lists);
    int32_t selectedFormId(); // the form of the shown view (in the tree: its form row)
    const ZN_EXDList* selectedForm();
    void formEditor(int32_t mode);
    void formPopup(QPoint at, QWidget* on);
    void regulatorWindow();
    void stepsOfForm();
    void settingsSequence();
    void outgoingPopup(QPoint at);
    void kvtPopup(QPoint at);
    void arPopup(QPoint at);
    void printBufferWindow();
    // The archive-entry view of the selected incoming entry.
    void viewArchiveEntry();
    // The view of the selected sent report of the tab "Отправленные".
    void viewSent();
    // The sent list of the selected form.
    void sentOfForm();
    // The manual acceptance of a second receipt for the receipt row at pos.
    void manualAccept(std::size_t pos);
    void rex400Rescan();
    void mappingQuery();
    void mappingRemove();
    void sentOnDate();
    void dateTest();
    void startAstra();

    cEXD& exd_;
    ExdMainLocals locals_;
    kit::Workers workers_{1};
    QTimer timer_;
    bool opened_ = false;
    bool busy_ = false;
    bool closing_ = false;

    Queue<tqMapping> qMapping_;
    Queue<ZN_EXDSent> qSent_;
    Queue<tqExdKey> qKeys_;
    // The files intakes put into quarantine, as their register holds them.
    Queue<tqQuarantined> qQuarantine_;
    // The exchange log as last shown: a copy taken at each redraw, since other threads (the
    // mail agent) add lines to the log while the list paints.
    Queue<tqLog> qLog_;

    QTabWidget* sheet_ = nullptr;
    int treeTab_ = -1, listTab_ = -1, transportTab_ = -1, kvtTab_ = -1, autoTab_ = -1;
    kit::TreeView* tree_ = nullptr;
    kit::ListView* list_ = nullptr;
    kit::ListView* found_ = nullptr;
    kit::ListView* keys_ = nullptr;
    kit::ListView* out_ = nullptr;
    kit::ListView* kvtList_ = nullptr;
    kit::ListView* arList_ = nullptr;
    kit::ListView* quarantine_ = nullptr;
    kit::TreeView* printers_ = nullptr;
    kit::ListView* mapping_ = nullptr;
    kit::ListView* sent_ = nullptr;
    kit::ListView* auto_ = nullptr;
    kit::ListView* log_ = nullptr;
    QTabWidget* kvtTabs_ = nullptr;
    int printersTab_ = -1;
    QCheckBox* onlyActive_ = nullptr;
    QCheckBox* ar_ = nullptr;
    QCheckBox* ar2_ = nullptr;
    QCheckBox* autoActive_ = nullptr;
    QCheckBox* skipNonActive_ = nullptr;
    QCheckBox* printFlag_ = nullptr;
    QCheckBox* preview_ = nullptr;
    QComboBox* printer_ = nullptr;
    QSpinBox* copies_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLineEdit* device_ = nullptr;
    QDateEdit* sentDate_ = nullptr;
    QLabel* sentWeekday_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* autoCount_ = nullptr;
    QLabel* verbaStatus_ = nullptr;
    QLabel* commandLine_ = nullptr;
    QLabel* outMask_ = nullptr;
    QLabel* lastError_ = nullptr;
    QPushButton* astra_ = nullptr;
};

} // namespace tq
