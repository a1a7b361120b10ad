// The mail agent's thread: its event loop, the batch of queued mails and the pacing timer.
#include "regulators/tax_accounts/exd_email_agent.h"

#include "exchange/core/exd.h"
#include "net/mail/send_mail.h"
#include "net/mail/smtp.h"
#include "platform/clock.h"

#include <cstdio>

namespace tq::modules::tax_accounts {

cMailAgent::cMailAgent(cEXD_eMail& mail) : mail_(mail) {}

cMailAgent::~cMailAgent() {
    // The thread runs on this object's members, so it has to be joined before they are destroyed;
    // destroying a joinable std::thread would also end the program.
    mStopMailAgent();
}

bool cMailAgent::running() const {
    std::lock_guard lock(m_);
    return running_;
}

std::string cMailAgent::statusLine() const {
    std::lock_guard lock(m_);
    return status_;
}

// Hands an event to the thread. The lock is released before the notify, so the woken thread can
// take it at once.
void cMailAgent::post(Event e) {
    {
        std::lock_guard lock(m_);
        events_.push_back(e);
    }
    cv_.notify_all();
}

int cMailAgent::mStartMailAgent() {
    std::unique_lock lock(m_);
    if (running_) {
        // post() takes m_ itself, so the lock is dropped first. The Wake makes a running agent
        // look at the queue again.
        lock.unlock();
        post(Event::Wake);
        return 0;
    }
    // A run that has ended leaves its thread joinable, and assigning over a joinable std::thread
    // terminates the program. The join is done unlocked because the ending run() may still need
    // m_.
    if (thread_.joinable()) {
        lock.unlock();
        thread_.join();
        lock.lock();
    }
    running_ = true;
    idle_ = false;
    events_.clear();
    events_.push_back(Event::Wake); // the opened window loads at once
    mail_.exd().EMAILTHREAD = 1;
    thread_ = std::thread([this] { run(); });
    return 0;
}

int cMailAgent::mStopMailAgent() {
    {
        std::lock_guard lock(m_);
        // Close queues behind earlier events, and a mail being sent is finished first. Mails of
        // the batch not yet reached are dropped from memory only.
        if (running_)
            events_.push_back(Event::Close);
    }
    cv_.notify_all();
    // A thread cannot join itself, so a call from the agent's own thread only posts the Close.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
    return 0;
}

int cMailAgent::mStopWhenIdle() {
    {
        std::unique_lock lock(m_);
        // Idle alone is not enough: a Wake may be queued but not yet taken. An agent that is not
        // running passes at once.
        cv_.wait(lock, [this] { return !running_ || (idle_ && events_.empty()); });
    }
    return mStopMailAgent();
}

void cMailAgent::run() {
    mail_.exd().mLog("Запуск почтового агента", 1);
    smtp_ = std::make_unique<cSMTP>();
    smtp_->mInit();
    auto nextTick = std::chrono::steady_clock::now();
    for (;;) {
        Event e;
        {
            std::unique_lock lock(m_);
            bool have = false;
            // During a batch the wait ends at nextTick, and a false result means a tick with no
            // event pending. Events therefore go before a due tick, which follows on a later pass.
            if (sending_)
                have = cv_.wait_until(lock, nextTick, [this] { return !events_.empty(); });
            else {
                cv_.wait(lock, [this] { return !events_.empty(); });
                have = true;
            }
            if (!have) {
                lock.unlock();
                sendNext(); // the timer's tick
                // Counted from the end of the send, so a slow server lengthens the gap between
                // mails.
                nextTick = std::chrono::steady_clock::now() + interval;
                continue;
            }
            e = events_.front();
            events_.pop_front();
            // Cleared in the same locked step as the pop; otherwise mStopWhenIdle() could see an
            // empty queue with the old idle state and close before the load.
            idle_ = false;
        }
        if (e == Event::Close)
            break;
        bool wasSending = sending_;
        load();
        // Only a newly started batch sets the timer, so its first mail goes one interval after the
        // load. A Wake during a batch leaves the pace alone.
        if (sending_ && !wasSending)
            nextTick = std::chrono::steady_clock::now() + interval;
        cv_.notify_all();
    }
    work_.clear();
    smtp_.reset();
    {
        std::lock_guard lock(m_);
        running_ = false;
        idle_ = true;
        events_.clear();
    }
    mail_.exd().EMAILTHREAD = 0;
    cv_.notify_all();
}

void cMailAgent::load() {
    wakePending_ = false;
    // position_ indexes work_, so the list must not be replaced mid-batch. The Wake is remembered
    // and goIdle() queues it again.
    if (sending_) {
        wakePending_ = true;
        return;
    }
    mail_.mLoadNewMail(work_);
    mail_.exd().mLog("Почтовый агент записей " + std::to_string(work_.size()), 1);
    if (work_.empty()) {
        goIdle();
        return;
    }
    mail_.mCheckLoad_eMailList(0);
    std::vector<ZN_EXD_eMailList> accounts;
    mail_.mLoad_eMailList(accounts);
    if (accounts.empty()) {
        // Nothing is sent: the mails keep status 1 until a later load.
        work_.clear();
        goIdle();
        return;
    }
    sending_ = true;
    position_ = 0;
}

void cMailAgent::sendNext() {
    // position_ counts from 1. With two mails, ticks 1 and 2 handle them and tick 3 finds 3 > 2
    // and ends the batch.
    ++position_;
    if (position_ > work_.size()) {
        goIdle();
        return;
    }
    std::string of = std::to_string(position_) + " из " + std::to_string(work_.size());
    {
        std::lock_guard lock(m_);
        status_ = "отправка " + of;
    }
    mail_.exd().mWriteLog("отправка " + of, 1);
    tqEMail& r = work_[position_ - 1];
    auto g = std::make_unique<gSendMail>();
    if (mail_.mFill_gSendMail_from_MailList(*g, r.D.ID_EMAILLIST) != 0) {
        mail_.exd().mWriteLog(" failed  pcEXD_eMail.mFill_gSendMail_from_MailList() " + of, 1);
        return;
    }
    // Neither the account nor the mail file names a sender: the mail is refused, not sent
    // with an empty one, and the log says which account lacks it.
    if (g->SZFROM.empty()) {
        ZN_EXD_eMailList acc;
        mail_.mFindAccount(r.D.ID_EMAILLIST, acc);
        mail_.exd().mLog(cEXD_eMail::noSenderText(acc), 2);
        r.D.LSTATUS = kMailFailed;
        r.D.SZRESULT = "Не отправлено";
        r.D.LDATELAST = today();
        r.D.LTIMELAST = clockNow();
        mail_.mUpdateMailStatus(r);
        return;
    }
    g->SZRECIPIENTS = r.D.SZTO.view();
    g->SZSUBJECT = r.D.SZSUBJECT.view();
    // At most the first 4095 bytes of the body are passed on.
    g->SZBODY = std::string_view(r.SZBODY).substr(0, 4095);
    g->FSMTPFEEDBACK = 1;
    g->FHIDETRACE = 1;
    g->FHIDEWINDOW = 1;
    g->FSTOPONEXIT = 0;
    // rfind from position 0 tests only the start of the body, case included: "<HTML>..." gives 1,
    // "<html>..." gives 0.
    g->LCONTENTTYPE = r.SZBODY.rfind("<HTML>", 0) == 0 ? 1 : 0;
    int rc = smtp_->mComposeMail(*g);
    r.D.LSTATUS = rc == 0 ? kMailSent : kMailFailed;
    r.D.SZRESULT = rc == 0 ? "Отправлено" : "Не отправлено";
    r.D.LDATELAST = today();
    r.D.LTIMELAST = clockNow();
    mail_.mUpdateMailStatus(r);
}

void cMailAgent::goIdle() {
    work_.clear();
    position_ = 0;
    sending_ = false;
    Hms t = hmsFromClock(clockNow());
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    bool again = false;
    {
        std::lock_guard lock(m_);
        status_ = std::string("Ожидаем ") + b;
        // A remembered Wake is queued while idle_ stays false, so mStopWhenIdle() keeps waiting
        // until that reload is done too.
        if (wakePending_) {
            wakePending_ = false;
            events_.push_back(Event::Wake);
            again = true;
        } else {
            idle_ = true;
        }
    }
    (void)again;
    cv_.notify_all();
}

} // namespace tq::modules::tax_accounts
