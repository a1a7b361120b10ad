/*
 * Emulates a message window for sockets on top of poll: readiness of descriptors, a timer and
 * messages from other threads all become queued messages that one procedure receives. The run loop
 * hands out queued messages first, then looks at the timer and the time limits, and only then
 * sleeps in pollSockets. A socket event is reported once and its flag disarmed; rearm lets it be
 * reported again. The queue and the socket table have no lock and belong to the thread that runs
 * the loop, while other threads go through the locked inbox and an eventfd that ends the sleep. A
 * locked registry of live windows turns integer handles back into pointers.
 */
#include "platform/socket_window.h"

#include "platform/winsock.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <poll.h>
#include <set>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace tq {

using namespace winsock;

namespace {

// Never destroyed: a window held by a global is destroyed at exit, after statics made later.
std::mutex& registryMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
std::set<const SocketWindow*>& registry() {
    static auto* r = new std::set<const SocketWindow*>;
    return *r;
}

} // namespace

SocketWindow::SocketWindow()
    : proc_(&SocketWindow::defaultProc), wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    std::lock_guard lock(registryMutex());
    registry().insert(this);
}

// Leaves the registry before the members go, so a later fromHandle with this address gives null.
SocketWindow::~SocketWindow() {
    {
        std::lock_guard lock(registryMutex());
        registry().erase(this);
    }
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

// The handle is only compared as an address, not dereferenced, until it is found among the live
// windows; a stale or null one gives null.
SocketWindow* SocketWindow::fromHandle(intptr_t hwnd) {
    auto* w = reinterpret_cast<SocketWindow*>(hwnd);
    std::lock_guard lock(registryMutex());
    return registry().count(w) ? w : nullptr;
}

// Null puts the default procedure back, so proc_ is always callable. The old one is returned so
// that the caller can chain to it or restore it.
SocketWindow::Proc SocketWindow::setProc(Proc proc) {
    Proc old = proc_;
    proc_ = proc ? proc : &SocketWindow::defaultProc;
    return old;
}

intptr_t SocketWindow::defaultProc(intptr_t hwnd, uint32_t msg, intptr_t, intptr_t) {
    if (msg == WM_CLOSE)
        if (SocketWindow* w = fromHandle(hwnd))
            w->destroy();
    return 0;
}

void SocketWindow::post(uint32_t msg, intptr_t wParam, intptr_t lParam) {
    queue_.push_back({msg, wParam, lParam});
}

void SocketWindow::postFromAnyThread(uint32_t msg, intptr_t wParam, intptr_t lParam) {
    std::lock_guard lock(inboxMutex_);
    inbox_.push_back({msg, wParam, lParam});
    if (wakeFd_ >= 0) {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
}

bool SocketWindow::takeInbox() {
    std::lock_guard lock(inboxMutex_);
    // Reading sets the eventfd's counter back to zero, however many posts raised it. It happens
    // under the lock that covers both push and write, so no message can be left behind with its
    // wake already consumed. The descriptor is non-blocking, so with nothing posted the read
    // returns at once.
    if (wakeFd_ >= 0) {
        uint64_t count = 0;
        [[maybe_unused]] ssize_t n = ::read(wakeFd_, &count, sizeof count);
    }
    if (inbox_.empty())
        return false;
    for (const Message& m : inbox_)
        queue_.push_back(m);
    inbox_.clear();
    return true;
}

// Takes out only the first match; later duplicates stay queued.
bool SocketWindow::unpost(uint32_t msg, intptr_t wParam) {
    auto it = std::find_if(queue_.begin(), queue_.end(),
                           [&](const Message& m) { return m.msg == msg && m.wParam == wParam; });
    if (it == queue_.end())
        return false;
    queue_.erase(it);
    return true;
}

void SocketWindow::setTimer(int hundredths) {
    timerSet_ = true;
    // At least one hundredth: 0 gives a period of 10 ms, 25 gives 250 ms.
    timerPeriod_ = std::chrono::milliseconds(std::max(1, hundredths) * 10);
    timerDue_ = std::chrono::steady_clock::now() + timerPeriod_;
}

void SocketWindow::killTimer() {
    timerSet_ = false;
}

// Replaces whatever was selected for the socket, including its armed flags and a pending connect.
void SocketWindow::select(int fd, uint32_t msg, long events) {
    if (events == 0 || msg == 0) {
        sockets_.erase(fd);
        // Events already queued for the socket are dropped: the user asked for none.
        std::erase_if(queue_, [&](const Message& m) {
            // Timer and close messages carry numbers of their own in wParam (the timer's is 1),
            // which may equal a descriptor.
            return m.wParam == fd && m.msg != WM_TIMER && m.msg != WM_CLOSE;
        });
        return;
    }
    Selected s;
    s.msg = msg;
    s.events = events;
    s.connectPending = (events & FD_CONNECT) != 0;
    sockets_[fd] = s;
}

void SocketWindow::rearm(int fd, long event) {
    auto it = sockets_.find(fd);
    if (it == sockets_.end())
        return;
    if (event & FD_READ)
        it->second.readArmed = true;
    if (event & FD_WRITE)
        it->second.writeArmed = true;
    if (event & FD_ACCEPT)
        it->second.acceptArmed = true;
}

void SocketWindow::forget(int fd) {
    select(fd, 0, 0);
}

bool SocketWindow::pollSockets(std::chrono::milliseconds wait) {
    std::vector<pollfd> fds;
    for (auto& [fd, s] : sockets_) {
        short want = 0;
        // Until the connect is settled only writability matters; reads and writes are not reported
        // before it.
        if (s.connectPending)
            want |= POLLOUT;
        else {
            if ((s.events & (FD_READ | FD_CLOSE)) && s.readArmed)
                want |= POLLIN;
            if ((s.events & FD_ACCEPT) && s.acceptArmed)
                want |= POLLIN;
            if ((s.events & FD_WRITE) && s.writeArmed)
                want |= POLLOUT;
        }
        if (want)
            fds.push_back({fd, want, 0});
    }
    if (wakeFd_ >= 0)
        fds.push_back({wakeFd_, POLLIN, 0});
    // A negative wait would make poll block without limit, hence the floor of 0.
    int n = ::poll(fds.empty() ? nullptr : fds.data(), fds.size(),
                   static_cast<int>(std::max<long long>(0, wait.count())));
    if (n <= 0)
        return false;
    bool any = false;
    for (const pollfd& p : fds) {
        if (!p.revents)
            continue;
        if (p.fd == wakeFd_) {
            any = takeInbox() || any;
            continue;
        }
        auto it = sockets_.find(p.fd);
        if (it == sockets_.end())
            continue;
        Selected& s = it->second;
        if (s.connectPending) {
            int err = 0;
            socklen_t len = sizeof err;
            ::getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &err, &len);
            sockaddr_storage peer{};
            socklen_t plen = sizeof peer;
            bool connected = ::getpeername(p.fd, reinterpret_cast<sockaddr*>(&peer), &plen) == 0;
            if (!err && !connected)
                continue; // not connected yet (a socket never connected polls as writable)
            s.connectPending = false;
            post(s.msg, p.fd, selectReply(FD_CONNECT, err ? wsaFromErrno(err) : 0));
            any = true;
            continue;
        }
        if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
            if ((s.events & FD_ACCEPT) && s.acceptArmed) {
                s.acceptArmed = false;
                post(s.msg, p.fd, selectReply(FD_ACCEPT, 0));
                any = true;
            } else {
                char c;
                // Peeking leaves the byte for the reader. A result of 0 means the peer closed; an
                // error other than "would block" is reported as a close with its code.
                ssize_t k = ::recv(p.fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
                // Data first: the close is reported once what came before it has been read.
                if (k > 0) {
                    s.readArmed = false;
                    if (s.events & FD_READ) {
                        post(s.msg, p.fd, selectReply(FD_READ, 0));
                        any = true;
                    }
                } else if (!(k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))) {
                    s.readArmed = false;
                    // A rearmed socket still polls readable after the close, so this flag keeps
                    // the close from being posted twice.
                    if (!s.closeSent) {
                        s.closeSent = true;
                        if (s.events & FD_CLOSE)
                            post(s.msg, p.fd,
                                 selectReply(FD_CLOSE, k < 0 ? wsaFromErrno(errno) : 0));
                        any = true;
                    }
                }
            }
        }
        if ((p.revents & POLLOUT) && (s.events & FD_WRITE) && s.writeArmed) {
            s.writeArmed = false;
            post(s.msg, p.fd, selectReply(FD_WRITE, 0));
            any = true;
        }
    }
    return any;
}

bool SocketWindow::run(std::chrono::milliseconds idleLimit) {
    return run(idleLimit, std::chrono::steady_clock::time_point::max());
}

// Returns false once a limit was reached, even if the procedure then closed the window itself or
// activity resumed. Handling any message, timer ticks included, restarts the idle time but does
// not move the deadline.
bool SocketWindow::run(std::chrono::milliseconds idleLimit,
                       std::chrono::steady_clock::time_point deadline) {
    using clock = std::chrono::steady_clock;
    auto lastActivity = clock::now();
    bool timedOut = false;
    while (!closed_) {
        if (queue_.empty())
            takeInbox();
        if (!queue_.empty()) {
            // Copied and removed before the call, since the procedure may post to or erase from
            // the queue.
            Message m = queue_.front();
            queue_.pop_front();
            proc_(handle(), m.msg, m.wParam, m.lParam);
            lastActivity = clock::now();
            continue;
        }
        auto now = clock::now();
        if (timerSet_ && now >= timerDue_) {
            // Counted from now, so missed ticks do not pile up: with a 100 ms period, a loop held
            // up for 350 ms posts one tick.
            timerDue_ = now + timerPeriod_;
            post(WM_TIMER, 1, 0);
            continue;
        }
        auto idleDue = std::min(lastActivity + idleLimit, deadline);
        if (now >= idleDue) {
            if (!timedOut) {
                timedOut = true;
                post(WM_CLOSE, kIdleClose, 0);
                // Gives a refused idle close one more idle period; a passed deadline stays passed
                // and ends the loop on the next idle turn.
                lastActivity = now;
                continue;
            }
            destroy(); // the procedure refused the close and nothing happens any more
            break;
        }
        auto wake = idleDue;
        if (timerSet_)
            wake = std::min(wake, timerDue_);
        // The cast truncates, so 0.4 ms left would become 0 and the loop would spin until the time
        // came; the extra millisecond makes it sleep past it.
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now) +
                    std::chrono::milliseconds(1);
        if (pollSockets(wait))
            lastActivity = clock::now();
    }
    return !timedOut;
}

} // namespace tq
