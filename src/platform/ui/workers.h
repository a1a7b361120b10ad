// The window side of the background work (platform/worker_pool.h): the pool the frame owns.
//
//   // in the frame, on a menu entry:
//   workers_.run("Загрузка дня", [this] { loadDay(...); });          // fire and forget
//   workers_.run<int>("Сканирование", [] { return scan(); },         // a result for the GUI
//                     [this](int found) { showFound(found); });
//
// While any work runs, the shared status window (tq::ui().openStatus) is open with the title
// of the work last started; work may write into it through status(). Boxes and pickers asked
// from the work go through the message port, which brings them to the GUI thread. A result's
// `done` runs on the GUI thread after its work ended. The owner waits for all of it when it
// closes (waitAll keeps the GUI thread serving events, so a box asked by the work meanwhile is
// answered and nothing deadlocks); the destructor waits too.
//
// Create it on the GUI thread; run() and status() may be called from any thread.
#pragma once

#include "platform/ui_port.h"
#include "platform/worker_pool.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace tq::kit {

class Workers : public QObject {
    Q_OBJECT
public:
    explicit Workers(std::size_t maxThreads = 4, QObject* parent = nullptr);
    ~Workers() override;

    // Runs `work` on a worker.
    void run(std::string_view title, std::function<void()> work);
    // Runs `work` on a worker, then `done` with its result on the GUI thread (not when the work
    // threw: the failure is reported instead).
    template <class R>
    void run(std::string_view title, std::function<R()> work, std::function<void(R)> done) {
        run(title, [this, work = std::move(work), done = std::move(done)] {
            R result = work();
            toGui([done, result = std::move(result)]() mutable { done(std::move(result)); });
        });
    }

    // Returns once every job given so far has ended and its results were delivered.
    void waitAll();
    // Some work is queued, running, or has results not yet delivered.
    bool busy() const;
    // The shared status window of the work that runs: valid in a job while it runs.
    StatusWindow& status();

    const WorkerPool& pool() const { return pool_; }

private:
    void toGui(std::function<void()> fn);
    void begin(const std::string& title);
    void end();

    std::atomic<int> active_{0};           // changed on the GUI thread only
    std::unique_ptr<StatusWindow> status_; // GUI thread; open while active_ > 0

    WorkerPool pool_;
};

} // namespace tq::kit
