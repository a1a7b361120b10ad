// "Авто": the event list of the automatic processing, "Прогон", the interval and the time of
// the last pass. Passes run on a worker; the window's timer starts one whenever it is due.
#pragma once

#include "platform/ui/kit.h"
#include "platform/ui/workers.h"
#include "regulators/cbr_reports/auto_process.h"

class QLabel;
class QSpinBox;
class QTimer;

namespace tq::modules::cbr_reports {

class AutoProcessWindow : public kit::Window {
    Q_OBJECT
public:
    // The process must be open (cAutoProcess::open); the first pass starts at once.
    explicit AutoProcessWindow(cAutoProcess& p, QWidget* parent = nullptr);
    ~AutoProcessWindow() override;

    // "Прогон": a pass on the worker, unless one runs.
    void runPass();
    // The timer's check: a pass when one is due.
    void timerTick();
    // Waits (serving events) until the pass that runs has ended.
    void waitIdle();

    kit::ListView* eventList() const { return list_; }
    const Queue<tqAutoEvent>& shownEvents() const { return shown_; }
    QSpinBox* intervalBox() const { return interval_; }
    QLabel* lastPassLabel() const { return last_; }

private:
    cAutoProcess& p_;
    kit::Workers workers_{1};
    Queue<tqAutoEvent> shown_;
    kit::ListView* list_ = nullptr;
    QSpinBox* interval_ = nullptr;
    QLabel* last_ = nullptr;
    QTimer* timer_ = nullptr;
    bool running_ = false;
};

} // namespace tq::modules::cbr_reports
