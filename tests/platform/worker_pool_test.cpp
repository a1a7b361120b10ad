// The background work of the program: jobs in order, waiting, failures caught and reported,
// nothing lost when the pool goes.
#include "platform/worker_pool.h"
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using tq::WorkerPool;

// A gate jobs wait at until the test opens it (a guard time keeps a broken pool from hanging
// the suite).
class Gate {
public:
    void open() {
        {
            std::lock_guard lock(m_);
            open_ = true;
        }
        cv_.notify_all();
    }
    bool pass() {
        std::unique_lock lock(m_);
        return cv_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = false;
};

// Counts arrivals; waits until `n` are there.
class Meeting {
public:
    explicit Meeting(int n) : n_(n) {}
    bool arriveAndWait() {
        std::unique_lock lock(m_);
        if (++here_ >= n_)
            cv_.notify_all();
        return cv_.wait_for(lock, std::chrono::seconds(20), [this] { return here_ >= n_; });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    int n_, here_ = 0;
};

TEST(WorkerPool, OneThreadRunsJobsInTheOrderGiven) {
    std::vector<int> order;
    {
        WorkerPool pool(1);
        for (int i = 0; i < 50; ++i)
            pool.submit([&order, i] { order.push_back(i); });
        pool.waitAll();
        EXPECT_EQ(pool.pending(), 0u);
        EXPECT_EQ(pool.threads(), 1u);
    }
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST(WorkerPool, RunsUpToItsBoundAtOnceAndNoMore) {
    WorkerPool pool(3);
    Meeting three(3);
    Gate gate;
    std::atomic<int> now{0}, most{0}, met{0};
    for (int i = 0; i < 12; ++i)
        pool.submit([&, i] {
            int n = ++now;
            for (int m = most.load(); n > m && !most.compare_exchange_weak(m, n);)
                ;
            // The first three can only get past here together: the pool runs three at once.
            if (i < 3 && three.arriveAndWait())
                ++met;
            gate.pass();
            --now;
        });
    gate.open();
    pool.waitAll();
    EXPECT_EQ(met.load(), 3);
    EXPECT_EQ(most.load(), 3);
    EXPECT_EQ(pool.threads(), 3u);
}

TEST(WorkerPool, WaitAllCoversWorkThatJobsGive) {
    WorkerPool pool(2);
    std::atomic<int> done{0};
    for (int i = 0; i < 4; ++i)
        pool.submit([&] {
            pool.submit([&] {
                pool.submit([&] { ++done; });
                ++done;
            });
            ++done;
        });
    pool.waitAll();
    EXPECT_EQ(done.load(), 12);
    EXPECT_EQ(pool.pending(), 0u);
}

TEST(WorkerPool, AFailingJobIsReportedAndTheRestRun) {
    std::mutex m;
    std::vector<std::string> reports;
    std::vector<std::string> trail;
    {
        WorkerPool pool(1, [&](std::string_view what) {
            std::lock_guard lock(m);
            reports.emplace_back(what);
            trail.push_back("report");
        });
        pool.submit([] { throw std::runtime_error("нет файла"); },
                    [&] {
                        std::lock_guard lock(m);
                        trail.push_back("after");
                    });
        pool.submit([] { throw 42; });
        pool.submit([&] {
            std::lock_guard lock(m);
            trail.push_back("next");
        });
        pool.waitAll();
        EXPECT_EQ(pool.failures(), 2u);
    }
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], "нет файла");
    EXPECT_EQ(reports[1], "неизвестная ошибка");
    // What follows a failed job runs after its report.
    EXPECT_EQ(trail, (std::vector<std::string>{"report", "after", "report", "next"}));
}

TEST(WorkerPool, AFailureIsShownToTheOperatorByDefault) {
    tq::test::ScriptedUi ui;
    ui.on("TQ_EXD", "Фоновая работа прервана: нет связи", tq::BtnOk, 1);
    WorkerPool pool;
    pool.submit([] { throw std::runtime_error("нет связи"); });
    pool.waitAll();
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

TEST(WorkerPool, NothingGivenIsLostWhenThePoolGoes) {
    std::atomic<int> done{0};
    Gate gate;
    // Opened a little later, most likely once the pool is already going with work queued.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gate.open();
    });
    {
        WorkerPool pool(1);
        for (int i = 0; i < 200; ++i)
            pool.submit([&, i] {
                if (i == 0)
                    gate.pass();
                if (i % 10 == 0)
                    pool.submit([&] { ++done; });
                ++done;
            });
    }
    opener.join();
    EXPECT_EQ(done.load(), 220);
}

} // namespace
