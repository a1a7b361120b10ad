// SocketWindow: the window a socket user owns for its socket events.
//
// Socket users receive events as window messages (WSAAsyncSelect, WSAAsyncGetHostByName):
// the user hooks its own window procedure in front of the window's, keeps its object in the
// user-data slot and runs the window's message loop until the window closes. This is that
// window without a screen: a message queue, one timer, the sockets selected to it, and a
// loop on the owner's thread. Its handle is what the socket layer's entry points take as
// the window argument; a handle of a window that no longer exists is refused there.
#pragma once

#include "platform/winsock.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace tq {

class SocketWindow {
public:
    using Proc = intptr_t (*)(intptr_t hwnd, uint32_t msg, intptr_t wParam, intptr_t lParam);

    SocketWindow();
    ~SocketWindow();
    SocketWindow(const SocketWindow&) = delete;
    SocketWindow& operator=(const SocketWindow&) = delete;

    intptr_t handle() const { return reinterpret_cast<intptr_t>(this); }
    // The live window behind a handle, or nullptr.
    static SocketWindow* fromHandle(intptr_t hwnd);

    // Replaces the window procedure; returns the one it had (the window's own at first,
    // which ends the loop on WM_CLOSE).
    Proc setProc(Proc proc);
    Proc proc() const { return proc_; }
    // The user-data slot (GWL_USERDATA).
    intptr_t userData = 0;

    void post(uint32_t msg, intptr_t wParam, intptr_t lParam);
    // post() for another thread (a button of a window on the GUI thread): the message is
    // queued behind a lock and wakes the loop. The caller makes sure the window outlives
    // the call.
    void postFromAnyThread(uint32_t msg, intptr_t wParam, intptr_t lParam);
    // Takes a queued message back (a cancelled request's answer); false when none waits.
    bool unpost(uint32_t msg, intptr_t wParam);
    // One timer: WM_TIMER (id 1) after the given hundredths of a second; setting it again
    // restarts it. Stays set until killed, as a window timer does.
    void setTimer(int hundredths);
    void killTimer();
    // Asks the window to close: WM_CLOSE goes through the window procedure.
    void close() { post(winsock::WM_CLOSE, 0, 0); }
    // Ends the loop; the window's own procedure does this on WM_CLOSE.
    void destroy() { closed_ = true; }
    bool closed() const { return closed_; }

    // Runs the message loop until the window is destroyed. With nothing happening for
    // idleLimit (no message, no socket event, no timer), WM_CLOSE is posted with the word
    // parameter kIdleClose and false is returned once the loop ends; true when the window
    // closed by itself.
    static constexpr intptr_t kIdleClose = 1;
    bool run(std::chrono::milliseconds idleLimit);
    // The same with a deadline for the whole run besides: once it passes, the window is
    // closed as after idleLimit, however busy the sockets are.
    bool run(std::chrono::milliseconds idleLimit, std::chrono::steady_clock::time_point deadline);

    // The socket layer's side: a socket's events for this window (events 0 = none), and
    // the re-enabling of an event after the call that consumes it (recv, a refused send,
    // accept).
    void select(int fd, uint32_t msg, long events);
    void rearm(int fd, long event);
    void forget(int fd);

    static intptr_t defaultProc(intptr_t hwnd, uint32_t msg, intptr_t wParam, intptr_t lParam);

private:
    struct Message {
        uint32_t msg;
        intptr_t wParam;
        intptr_t lParam;
    };
    struct Selected {
        uint32_t msg = 0;
        long events = 0;
        bool connectPending = false;
        bool readArmed = true;
        bool writeArmed = true;
        bool acceptArmed = true;
        bool closeSent = false;
    };
    // Moves what other threads posted into the queue; true when there was something.
    bool takeInbox();
    // Polls the selected sockets once (waiting at most `wait`) and queues their events.
    bool pollSockets(std::chrono::milliseconds wait);

    Proc proc_;
    std::deque<Message> queue_;
    std::map<int, Selected> sockets_;
    bool timerSet_ = false;
    std::chrono::milliseconds timerPeriod_{0};
    std::chrono::steady_clock::time_point timerDue_{};
    bool closed_ = false;
    std::mutex inboxMutex_;
    std::vector<Message> inbox_;
    int wakeFd_ = -1; // an eventfd the loop polls beside the sockets
};

} // namespace tq
