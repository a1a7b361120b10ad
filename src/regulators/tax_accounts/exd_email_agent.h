// The mail agent: a thread of its own with its own event loop that sends the queued mails,
// one every two seconds, and writes status 2 (sent) or 3 (not sent) back. It is the only
// writer of those two statuses. Other threads reach it only by posting events: a wake (load
// the queue again) or a close.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <memory>
#include <thread>
#include <vector>

#include "regulators/tax_accounts/exd_email.h"

namespace tq::modules::tax_accounts {


class cMailAgent {
public:
    explicit cMailAgent(cEXD_eMail& mail);
    ~cMailAgent();
    cMailAgent(const cMailAgent&) = delete;
    cMailAgent& operator=(const cMailAgent&) = delete;

    // Wakes the running agent, or starts it (the start loads the queue at once).
    int mStartMailAgent();
    // Posts the close event and waits for the thread to end.
    int mStopMailAgent();
    // Waits until the agent is idle with no wake pending (tools and tests), then stops it.
    int mStopWhenIdle();
    bool running() const;
    // The line the agent's window shows.
    std::string statusLine() const;

    // The pacing between two mails (two seconds).
    std::chrono::milliseconds interval{2000};

private:
    enum class Event { Wake, Close };
    void run();
    void load();
    void sendNext();
    void goIdle();
    void post(Event e);

    cEXD_eMail& mail_;
    mutable std::mutex m_;
    std::condition_variable cv_;
    std::deque<Event> events_;
    std::thread thread_;
    bool running_ = false;
    bool idle_ = false;
    std::string status_;
    // The agent thread's own state.
    std::vector<tqEMail> work_;
    std::size_t position_ = 0;
    bool sending_ = false, wakePending_ = false;
    std::unique_ptr<cSMTP> smtp_;
};

} // namespace tq::modules::tax_accounts
