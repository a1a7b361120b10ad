// Long work off the caller's thread: the program's one way to run work in the background.
//
// A WorkerPool owns every job given to it. Jobs start in the order they were given, on at most
// `maxThreads` threads (started as work comes and kept until the pool goes). A job that throws
// is caught on its thread and reported; the pool goes on with the next one. The pool's
// destructor runs every job already given (and those they give in turn) before it returns, so
// no work is lost and no thread outlives its owner. Nothing here needs Qt: cores and tests use
// the pool as it is.
//
//   WorkerPool pool(2);                      // a core's own pool, e.g. a scan over folders
//   for (const auto& folder : folders)
//       pool.submit([&, folder] { scanFolder(folder); });
//   pool.waitAll();                          // every job has ended
//
// Work started from a window goes through the GUI side, kit::Workers (platform/ui/workers.h):
// the frame owns one, shows the shared status window while it works, brings results back to
// the GUI thread and waits for it when it closes. Day loads, scans and archive runs take that
// road: the menu entry hands the whole run to the frame's workers, and the run talks to the
// operator only through the message port (tq::message, tq::ui().openStatus, pickers), which
// the GUI marshals to its thread. Never ask the operator while holding a lock the GUI thread
// may wait for, and never start a thread of your own for work.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tq {

class WorkerPool {
public:
    // How a job's failure is reported (on the job's thread): the exception's text.
    using FailureReport = std::function<void(std::string_view what)>;

    // `maxThreads` 0 counts as 1. Without `report` a failure is shown as an error box through
    // the message port.
    explicit WorkerPool(std::size_t maxThreads = 2, FailureReport report = {});
    // Runs every job already given, then stops the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues a job; any thread may give one, a job too. `after`, when given, runs on the same
    // thread once the job ended and its failure, if any, was reported. When the job needs a
    // new thread and none can be started, std::system_error leaves and the job is not queued.
    void submit(std::function<void()> job, std::function<void()> after = {});
    // Returns once every job given so far, and every job they gave, has ended. Never call it
    // from a job of the same pool.
    void waitAll();

    // Jobs queued or running.
    std::size_t pending() const;
    // Jobs that ended with an exception so far.
    std::size_t failures() const;
    // Threads started so far (never more than maxThreads()).
    std::size_t threads() const;
    std::size_t maxThreads() const { return max_; }

private:
    void loop();
    struct Job {
        std::function<void()> work, after;
    };
    void runOne(Job& job);

    const std::size_t max_;
    FailureReport report_;
    mutable std::mutex m_;
    std::condition_variable work_; // a job was queued, or the pool stops
    std::condition_variable idle_; // nothing queued and nothing running
    std::deque<Job> queue_;
    std::vector<std::thread> threads_;
    std::size_t waiting_ = 0; // threads waiting for a job
    std::size_t running_ = 0;
    std::size_t failures_ = 0;
    bool stopping_ = false;
};

} // namespace tq
