// The exchange-rate window "Курсы валют MOEX": the event log, the trades of both currencies, the
// rates log and the settings, with the window timer that starts the runs.
#pragma once

#include "platform/ui/kit.h"
#include "rates/moex.h"

#include <QTimer>

#include <memory>
#include <string>

class QLabel;

namespace tq {

class MoexWindow : public kit::Window {
public:
    explicit MoexWindow(const std::string& iniFile, QWidget* parent = nullptr);
    ~MoexWindow() override;

    cMOEX& moex() { return *m_; }
    // The buttons and the timer's tick, as the window calls them.
    void startClicked();
    void stopClicked();
    void saveClicked();
    void excelClicked();
    void tick();
    // A run is on the object's worker.
    bool running() const { return running_; }
    // Waits for a run on the worker and shows what it did.
    void waitRun();
    const QTimer& timer() const { return timer_; }

private:
    void runNow();
    void runEnded();
    void refresh();

    std::unique_ptr<cMOEX> m_;
    // What the lists show: copies taken between runs, never the object's lists while a run is on.
    Queue<gMOEXEvent> events_;
    Queue<gMOEXTrade> trades_[2], log_;
    kit::ListView* eventList_ = nullptr;
    kit::ListView* tradeList_[2] = {};
    kit::ListView* logList_ = nullptr;
    QLabel* lastNo_[2] = {};
    QLabel* left_ = nullptr;
    kit::Entry* periods_[2][2] = {}; // the request periods of USD and EUR: from, to
    QTabWidget* tabs_ = nullptr;
    QStringList captions_;
    QTimer timer_;
    bool running_ = false;
};

} // namespace tq
