#include "platform/worker_pool.h"

#include "platform/ui_port.h"

#include <exception>
#include <utility>

namespace tq {

namespace {

void reportByBox(std::string_view what) {
    error("TQ_EXD", "Фоновая работа прервана: " + std::string(what));
}

} // namespace

WorkerPool::WorkerPool(std::size_t maxThreads, FailureReport report)
    : max_(maxThreads == 0 ? 1 : maxThreads),
      report_(report ? std::move(report) : FailureReport(reportByBox)) {}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(m_);
        stopping_ = true;
    }
    work_.notify_all();
    // Threads leave only when nothing is queued; a job given meanwhile is taken by the thread
    // that gave it, which is still there. No thread is added once stopping.
    for (std::thread& t : threads_)
        t.join();
}

void WorkerPool::submit(std::function<void()> job, std::function<void()> after) {
    if (!job)
        return;
    {
        std::lock_guard lock(m_);
        queue_.push_back(Job{std::move(job), std::move(after)});
        if (!stopping_ && queue_.size() > waiting_ && threads_.size() < max_) {
            try {
                threads_.emplace_back([this] { loop(); });
            } catch (...) {
                // No thread could be started (a memory or thread limit): the job is not
                // taken, so the caller that hears of it still owns what the job would use.
                queue_.pop_back();
                throw;
            }
        }
    }
    work_.notify_one();
}

void WorkerPool::waitAll() {
    std::unique_lock lock(m_);
    idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

std::size_t WorkerPool::pending() const {
    std::lock_guard lock(m_);
    return queue_.size() + running_;
}

std::size_t WorkerPool::failures() const {
    std::lock_guard lock(m_);
    return failures_;
}

std::size_t WorkerPool::threads() const {
    std::lock_guard lock(m_);
    return threads_.size();
}

void WorkerPool::loop() {
    std::unique_lock lock(m_);
    for (;;) {
        ++waiting_;
        work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        --waiting_;
        if (queue_.empty())
            return; // stopping, and nothing left to do
        Job job = std::move(queue_.front());
        queue_.pop_front();
        ++running_;
        lock.unlock();
        runOne(job);
        job = {}; // what the job holds goes before it counts as ended
        lock.lock();
        --running_;
        if (running_ == 0 && queue_.empty())
            idle_.notify_all();
    }
}

void WorkerPool::runOne(Job& job) {
    // Nothing a job throws leaves its thread.
    auto guarded = [this](const std::function<void()>& fn) {
        std::string what;
        try {
            fn();
            return;
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
            what = "неизвестная ошибка";
        }
        {
            std::lock_guard lock(m_);
            ++failures_;
        }
        try {
            report_(what);
        } catch (...) {
            // A report that fails itself has nowhere left to go.
        }
    };
    guarded(job.work);
    if (job.after)
        guarded(job.after);
}

} // namespace tq
