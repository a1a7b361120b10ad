// "УФЭБС v.4.05": the operator workplace's main window over one UFEBS object's day. The day
// loads on a worker with the shared status window; the window shows copies of the day's lists
// taken once the load ended, so a list on screen never changes under the load.
#pragma once

#include "common/files_queue.h"
#include "platform/queue.h"
#include "platform/ui/kit.h"
#include "platform/ui/workers.h"
#include "ufebs/core/svk_link_observer.h"
#include "ufebs/incoming/account_tree.h"
#include "ufebs/workplace/key_profiles.h"
#include "ufebs/workplace/svk_messages.h"
#include "ufebs/workplace/ui/svk_trace_relay.h"
#include "ufebs/workplace/workplace_day.h"
#include "ufebs/workplace/workplace_rows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <map>
#include <string>
#include <vector>

namespace tq {

class cUFEBC;

class UfebsWorkplaceWindow : public kit::Window, public SvkLinkObserver {
    Q_OBJECT
public:
    UfebsWorkplaceWindow(cUFEBC& u, int onlyUfebs, QWidget* parent = nullptr);
    ~UfebsWorkplaceWindow() override;

    // "Загрузить" for the date of the date entry; the day shows once the worker ended. `full`:
    // a full load whatever "Мягкая загрузка" says (after files were taken in); `buildOnly`
    // (Ctrl+F5): only the load-and-build step, the day's other lists left as they are.
    void load(bool full = false, bool buildOnly = false);
    // Waits for a load that runs (tests and the close of the window).
    void waitLoaded();
    void setDate(int32_t date);
    // The contour switch: the check box "Тестовый контур".
    void switchContour(bool test);
    // The exchange tab's lists read again.
    void refreshExchange();
    // "getList": the transport-server client's saved message list appended to the received
    // files (nothing without the file).
    void getList();
    const Queue<tqFiles>& received() const { return qRec_; }
    // The transport server's message list (transport kind "2") read again from the list the
    // client saved; a damaged list empties it and says so. Enter on a row acts by its state.
    void refreshMessages();
    void chooseMessage(std::size_t pos);
    const Queue<tqSvkMessage>& messages() const { return qMsg_; }
    const Queue<tqFiles>& sendFiles() const { return qSend_; }
    kit::ListView* messageList() const { return listMsg_; }
    kit::ListView* receivedList() const { return listRec_; }

    // What a test looks at.
    QTabWidget* mainTabs() const { return tabs_; }
    QPushButton* errorsButton() const { return errors_; }
    QString tabText(std::string_view saved) const;
    QCheckBox* testContour() const { return test_; }
    const Queue<tqURow>& dayTree() const { return qU_; }
    const Queue<tq243_244>& answers() const { return q243_; }
    const Queue<tq8Row>& spfsRows() const { return qCOS_; }
    const Queue<tq8Row>& rows8() const { return q8_; }
    const Queue<tqCashRow>& cashRows() const { return qCash_; }
    const Queue<tqStopBESP>& stopRows() const { return qStop_; }
    const Queue<tq999Row>& probeRows() const { return q999_; }

    // The transport server's connection state (from any thread; shown on the GUI thread).
    void connectStatus(int32_t status, std::string_view text, std::string_view button,
                       std::string_view tip, bool choiceEnabled) override;
    // The client's one-shot timer (any thread): after `hundredths` the window calls the
    // facade's send(1) on its own thread; a period other than 30 is ignored.
    bool armTimer(int32_t hundredths) override;
    // The transport server's answer to the list request (any thread): the message list shows
    // it from then on, in place of the list the client saved.
    void messagesListed(const std::vector<SvkListedMessage>& items) override;
    void messageSent(const SvkSentMessage& sent) override;
    // The connection drop list read again from the object's connections.
    void fillConnections();
    QComboBox* connectionChoice() const { return connections_; }
    QPushButton* connectButton() const { return connect_; }
    QLabel* connectionStatus() const { return connStatus_; }
    // "Ключ:": the client's key-set profiles, the key warning beside them; the day's sums.
    QComboBox* keyProfiles() const { return keys_; }
    QLabel* keyWarning() const { return keyInfo_; }
    QLabel* daySums() const { return sums_; }
    // The client's trace lines on their way into the object's trace and error lists.
    SvkTraceRelay* svkTrace() const { return svkTrace_; }
    // The key profiles read again from the client (encryption kind "2" only) and the default
    // one selected (`keep`: the key chosen stays while the list holds it).
    void fillKeys(bool keep = false);

protected:
    void closeEvent(QCloseEvent* e) override;
    // Esc: with a day loaded the operator is asked first, as its loading would be lost.
    void keyPressEvent(QKeyEvent* e) override;

private:
    // "Связь" of the tab with the transport server: the mailbox's files go to it.
    void sendToServer();
    // False, with the reason said, when there is no client or no connection to connect with.
    bool mayConnect();
    void build();
    void showDay(int result);
    void refreshCaptions();
    // The lists of "СПФС", "7xx8xx", "Касса", "ЭД209" and "Зонд" copied from the day again.
    void copyTabLists();
    void setCaption(std::string_view saved, const std::string& text);
    void openRowOf(const Queue<tqURow>& q, std::size_t pos, kit::TreeView* view, int docLevel);
    void treePopup(QPoint at);
    int runAction(const std::function<int(cUFEBC&)>& f, std::string_view what);
    // After a creation that reports something created: the exchange lists read again and, with
    // `handOver`, waiting sent files handed to the transport client.
    void afterCreation(int result, bool handOver);
    void clientPopup(QPoint at);
    // The exchange tab's received files: one processed with its preview, all of them silently,
    // the popup of the list.
    void processReceived(std::size_t pos);
    void processAll();
    void receivedPopup(QPoint at);
    void payPopup(QPoint at);
    void payToABS();
    void answersList();
    void sedPopup(QPoint at);
    void cashPopup(QPoint at);

    cUFEBC& u_;
    int onlyUfebs_;
    int32_t date_ = 0;
    int32_t prodDate_ = 0; // the production date while the test contour is on
    kit::Workers workers_;
    bool loading_ = false;
    WorkplaceDay::Switches sw_;
    std::string title_;

    // Copies of the day's lists, taken on the GUI thread after each load.
    Queue<tqURow> qU_, qSV_, qGIS_;
    Queue<tqVIP> qVIP_;
    Queue<tqNOP> qNOP_;
    Queue<tqACC> qACC_;
    Queue<tqPEPDRow> qRNP_, lqRNP_;
    Queue<tq113_114> q113_;
    Queue<tqSED> qSED_;
    Queue<tq243_244> q243_;
    Queue<tqFiles> qRec_, qSend_;
    Queue<tq8Row> qCOS_, q8_;
    Queue<tqCashRow> qCash_;
    Queue<tqStopBESP> qStop_;
    Queue<tq999Row> q999_;
    Queue<tqSvkMessage> qMsg_;

    QDateEdit* dateEdit_ = nullptr;
    QLabel* weekday_ = nullptr;
    QCheckBox* test_ = nullptr;
    QCheckBox* soft_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTabWidget* summary_ = nullptr;
    std::map<std::string, int> tabIndex_; // saved caption -> tab
    kit::TreeView* treeU_ = nullptr;
    kit::TreeView* treeSV_ = nullptr;
    kit::TreeView* treeVIP_ = nullptr;
    kit::TreeView* treeNOP_ = nullptr;
    kit::TreeView* treeACC_ = nullptr;
    kit::TreeView* treeGIS_ = nullptr;
    kit::TreeView* treeSED_ = nullptr;
    kit::ListView* listRNP_ = nullptr;
    kit::ListView* listLRNP_ = nullptr;
    kit::ListView* list113_ = nullptr;
    kit::ListView* list243_ = nullptr;
    kit::ListView* listRec_ = nullptr;
    kit::ListView* listSend_ = nullptr;
    kit::ListView* listCOS_ = nullptr;
    kit::ListView* list8_ = nullptr;
    kit::TreeView* treeCash_ = nullptr;
    kit::ListView* listStop_ = nullptr;
    kit::ListView* list999_ = nullptr;
    kit::ListView* listMsg_ = nullptr;
    QTimer* svkTimer_ = nullptr;
    SvkTraceRelay* svkTrace_ = nullptr;
    int32_t svkPeriod_ = 0; // the period the client armed the timer with, hundredths
    QLabel* sums_ = nullptr;
    QLabel* race_ = nullptr;
    QPushButton* errors_ = nullptr;
    QPushButton* report318_ = nullptr;
    QComboBox* connections_ = nullptr;
    QLabel* connStatus_ = nullptr;
    QPushButton* connect_ = nullptr;
    QLabel* utc_ = nullptr;
    QLabel* keysLabel_ = nullptr;
    QComboBox* keys_ = nullptr;
    QLabel* keyInfo_ = nullptr;
    std::vector<tqKeyProfile> keyRows_;
    bool testServer_ = false; // "СВК сервер" started the client's test server
    bool dayInView_ = false;  // a day was loaded into the window
    // The transport server's last answer to the list request, once there is one.
    std::vector<SvkListedMessage> serverList_;
    bool fromServer_ = false;
    // The files sent to the server while the window is open, with the server's answers: shown
    // after the server's own list.
    std::vector<tqSvkMessage> sentRows_;
};

} // namespace tq
