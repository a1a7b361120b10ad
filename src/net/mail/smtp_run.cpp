// The SMTP and POP3 exchange of a mail run: connection, replies, TLS and the run's window.
#include "net/mail/smtp.h"

#include "net/mail/mail_windows.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/ui_port.h"

#include <arpa/inet.h>
#include <cctype>
#include <cstring>
#include <netinet/in.h>

namespace tq {

using namespace winsock;

namespace {

// Drives a queue of mail steps over a non-blocking socket, with window messages as the engine.
// RunSMTP() sets up the run's state, starts the first step and stays in the window's loop; from
// there onEvent() gets lookup, connect, data, timer and close messages. Received bytes pass
// through MailReadNext() (and TLS when active) to processInput(), which cuts lines and hands them
// to onSmtpReply() or onPop3Line(); these send the next command or move on to the next step. SMTP
// keeps its place in phase_, POP3 in MAILCONNECTSTATUS. Errors go into the caller's queue, and the
// teardown of a started run is done in onClose().
constexpr uint32_t kLookupMsg = 1079;
constexpr uint32_t kConnectMsg = 1080;
constexpr uint32_t kDataMsg = 1081;
// Limit for reply text waiting for its line end. processInput() gives up the connection when an
// unfinished line reaches it.
constexpr std::size_t kInBuff = 1048;
// The mail window's button 1 ("Прервать"), as the window's command message carries it.
constexpr uint32_t kCommandMsg = 0x0111;
constexpr intptr_t kAbortButton = 1;

// A shared object without windows lets shown() return a reference at all times, so callers need no
// null test.
MailWindows& headlessWindows() {
    static MailWindows none;
    return none;
}
// What a run starts with: the bound windows, or none.
MailWindows& windowsOf() {
    MailWindows* w = MailWindows::bound();
    return w ? *w : headlessWindows();
}

// Only s is put into upper case, so the prefix must be given in capitals: "pass x" matches "PASS
// ", but nothing matches a prefix of small letters.
bool startsNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

MailWindows& cSMTP::shown() const {
    return shownWindows_ ? *shownWindows_ : headlessWindows();
}

// May be called from another thread: it only posts the button's message, and the run's own loop
// does the work. The lock keeps the window alive between test and post, because RunSMTP() and
// onClose() clear abortWindow_ under the same lock. False means that no run is there to abort.
bool cSMTP::mAbort() {
    std::lock_guard lock(abortMutex_);
    if (!abortWindow_)
        return false;
    abortWindow_->postFromAnyThread(kCommandMsg, kAbortButton, 0);
    return true;
}

cSMTP::~cSMTP() {
    // mKill() does nothing while INUSE is set, so it is cleared first.
    INUSE = 0;
    mKill();
}

// Gets the socket layer and the helper object ready; a second call returns 0 at once. Failures
// give -4 or -5 and undo what was set up.
int cSMTP::mInit() {
    if (INITED == 1)
        return 0;
    auto record = [&](const char* text) {
        if (PQSMTPERROR) {
            SmtpError e;
            e.PTR = INDEX;
            e.STR = text;
            PQSMTPERROR->add(e);
        }
    };
    // FDISPOSE remembers who owns the socket layer: 0 for one that was already there, 1 for one
    // created here. mKill() deletes it only in the second case.
    if (PCWS)
        FDISPOSE = 0;
    else {
        PCWS = new cWS;
        if (!SZWSDLLNAME.empty())
            PCWS->DLLNAME = SZWSDLLNAME.view();
        FDISPOSE = 1;
    }
    if (PCWS->mInit() != 0) {
        // Recorded before mKill(), which forgets the error queue.
        record("Error init WS subclass");
        mKill();
        return -4;
    }
    if (PCWS->mStartUp() != 0) {
        record("Error Load WinSocket");
        mKill();
        return -5;
    }
    if (!PCIO)
        PCIO = std::make_unique<tcIO>();
    LENCODE = 1;
    PQMAILTRACE.free();
    INITED = 1;
    return 0;
}

// Can be called again without harm, since pointers are set to null after they are released. The
// step and error queues belong to the caller of RunSMTP(), so they are only forgotten. It returns
// 0 even when INUSE makes it do nothing.
int cSMTP::mKill() {
    if (INUSE)
        return 0;
    if (PCWS) {
        if (FDISPOSE) {
            PCWS->mKill();
            delete PCWS;
        }
        FDISPOSE = 0;
        PCWS = nullptr;
    }
    PQMAILTRACE.free();
    std::free(PTR2FREE); // blocks of the process heap (tcIO)
    std::free(PTR2FREE1);
    PTR2FREE = PTR2FREE1 = nullptr;
    PCIO.reset();
    PQSMTP = nullptr;
    PQSMTPERROR = nullptr;
    PWINDOW = nullptr;
    INDEX = 0;
    INITED = 0;
    return 0;
}

// Returns -1, -2 or -3 for missing or empty arguments and -99 when mInit() fails; otherwise the
// number of errors recorded by the end of the run. The call blocks until the window is gone, so
// the caller's queues only have to live that long.
int cSMTP::RunSMTP(Queue<SmtpStep>* steps, Queue<SmtpError>* errors, uint32_t flags) {
    if (!steps) {
        error("Ошибка отправки почты",
              "Список шагов SMTP не передан: письмо не отправлено.||Подробности: qSMTP is null");
        return -1;
    }
    if (steps->empty()) {
        error("Ошибка отправки почты",
              "Список шагов SMTP пуст: письмо не отправлено.||Подробности: qSMTP is empty");
        return -2;
    }
    if (!errors) {
        error("Ошибка отправки почты", "Список ошибок SMTP не передан: письмо не "
                                       "отправлено.||Подробности: qSMTPError is empty");
        return -3;
    }
    // Both queues are set before mInit(), which records its own failures in the error queue.
    PQSMTP = steps;
    PQSMTPERROR = errors;
    if (INITED != 1 && mInit() != 0)
        return -99;
    PQMAILTRACE.free();
    SocketWindow window;
    PWINDOW = &window;
    lastReply_.clear();
    runResult_ = 0;
    inUseRaised_ = false;
    phase_ = Phase::None;
    tls_.reset();
    inbuf_.clear();
    outRaw_.clear();
    WAITINGDATA = 0;
    dataPending_ = false;
    P_FLAG = flags;
    F_DEBUG = 0;
    RETURNFLAG = (flags & 0x80000000u) ? 1 : 0;
    // The window gets the address of cell_, not of the object. onClose() clears both, so a late
    // message finds no object and CallBack_Mail() drops it.
    cell_ = this;
    window.userData = reinterpret_cast<intptr_t>(&cell_);
    savedProc_ = window.setProc(&cSMTP::CallBack_Mail);
    MailWindows& shown = windowsOf(); // the same windows from the opening to the close
    shownWindows_ = &shown;
    shown.mailWindowOpened(*this);
    {
        std::lock_guard lock(abortMutex_);
        abortWindow_ = &window;
    }
    setStatus(0);
    if (PCWS->mStartUp() != 0) {
        SmtpError e;
        e.STR = "Error Load WinSocket";
        PQSMTPERROR->add(e);
        // The close message is handled once the loop below runs, so this failure goes through the
        // same teardown as a normal end. inUseRaised_ stays false and onClose() leaves INUSE
        // alone.
        window.close();
    } else {
        PCWS->INUSE += 1;
        inUseRaised_ = true;
        // INDEX stands one before the step to run next. Steps count from 1, so 0 starts with the
        // first.
        INDEX = 0;
        MailNextStep();
    }
    // Idle limit in seconds, at least 1 even when LIDLETIMEOUT is 0 or negative.
    window.run(std::chrono::seconds(std::max(1, LIDLETIMEOUT)));
    {
        std::lock_guard lock(abortMutex_); // the close may have been refused by no one
        abortWindow_ = nullptr;
    }
    if (shownWindows_) {
        shownWindows_->mailWindowClosed(*this);
        shownWindows_ = nullptr;
    }
    PWINDOW = nullptr;
    // onClose() stored this count, because mKill() has dropped the error queue by now.
    return runResult_;
}

// Finds the object behind a window handle. An unknown handle or a cleared cell gives 0 and the
// message is ignored.
intptr_t cSMTP::CallBack_Mail(intptr_t hwnd, uint32_t msg, intptr_t wParam, intptr_t lParam) {
    SocketWindow* w = SocketWindow::fromHandle(hwnd);
    if (!w)
        return 0;
    auto** cell = reinterpret_cast<cSMTP**>(w->userData);
    if (!cell || !*cell)
        return 0;
    (*cell)->onEvent(msg, wParam, lParam);
    return 0;
}

void cSMTP::onEvent(uint32_t msg, intptr_t wParam, intptr_t lParam) {
    // Windows Sockets packs the event into the low word and the error into the high one.
    // 0x274C0010 means event 0x10 (FD_CONNECT) with error 0x274C, which is 10060 or WSAETIMEDOUT.
    int event = static_cast<int>(lParam & 0xFFFF);
    int err = static_cast<int>((lParam >> 16) & 0xFFFF);
    switch (msg) {
    case kLookupMsg: {
        if (wParam != HANDLE)
            return; // the answer of a lookup given up
        // Cleared before the error is handled, or MailCloseSocket() would try to cancel a lookup
        // that has already ended.
        HANDLE = 0;
        if (err) {
            mAddError(INDEX, err,
                      "Lookup DNS for \"" + REMOTECONNECT.str() + "\" failed. " +
                          cWS::mGetErrorText(err));
            return;
        }
        auto* h = reinterpret_cast<HOSTENT*>(BUFF);
        if (h->h_addr_list && h->h_addr_list[0]) {
            // Only the first address is used: 4 bytes, already in network order as connect() needs
            // them.
            std::memcpy(&IP, h->h_addr_list[0], 4);
            MailConnecting();
        } else
            failAndEnd(0, "Error extracting IP");
        return;
    }
    case kConnectMsg: {
        HANDLE = 0;
        if (err) {
            failAndEnd(err,
                       "Main Connect Error " + std::to_string(err) + ":" + cWS::mGetErrorText(err));
            return;
        }
        setStatus(F_ISPOP3 ? 103 : 3);
        sockaddr_in a{};
        int len = sizeof a;
        if (PCWS->getsockname(SOCKET, &a, &len) == 0) {
            HOMEIP = a.sin_addr.s_addr;
            HOMEIPSTR = PCWS->inet_ntoa(HOMEIP);
            // The parentheses keep a macro named ntohs in the system headers from replacing the
            // member call.
            HOMEPORT = (PCWS->ntohs)(a.sin_port);
        }
        len = sizeof a;
        // loopbackPeer() judges by this address, which is the one really connected to and not the
        // one asked for.
        if (PCWS->getpeername(SOCKET, &a, &len) == 0) {
            REMOTEIP = a.sin_addr.s_addr;
            REMOTEIPSTR = PCWS->inet_ntoa(REMOTEIP);
            REMOTEPORT = (PCWS->ntohs)(a.sin_port);
        }
        // This replaces the FD_CONNECT request on the socket; from now on its events arrive as
        // kDataMsg.
        if (PCWS->WSAAsyncSelect(SOCKET, PWINDOW->handle(), kDataMsg,
                                 FD_READ | FD_WRITE | FD_CLOSE) != 0) {
            int code = PCWS->WSAGetLastError();
            failAndEnd(code, "AsyncSelect error # " + std::to_string(code) + ":" +
                                 cWS::mGetErrorText(code));
            return;
        }
        inbuf_.clear();
        ID = 0;
        // With implicit TLS the handshake comes before the greeting, and onTlsUp() then starts the
        // wait for it.
        if (tlsMode_ == kTlsImplicit) {
            startTls();
            return;
        }
        setStatus(F_ISPOP3 ? 104 : 4);
        phase_ = Phase::Greeting;
        return;
    }
    case kDataMsg:
        if (err) {
            failAndEnd(err, (err == WSAECONNRESET ? "WSAECONNRESET # " : "NetEvent error # ") +
                                std::to_string(err) + ":" + cWS::mGetErrorText(err));
            return;
        }
        // One message may carry several events, and each handler may close the connection, so
        // SOCKET is tested again before the next. Reading comes before the close, so that a last
        // reply still counts.
        if (event & FD_WRITE) {
            WAITINGDATA = 0;
            flush();
        }
        if ((event & FD_READ) && SOCKET)
            MailReadNext();
        if ((event & FD_CLOSE) && SOCKET)
            onPeerClosed();
        return;
    case WM_TIMER:
        // The timer serves as a single shot: it is stopped before the step, which may set it
        // again.
        PWINDOW->killTimer();
        MailNextStep();
        return;
    case kCommandMsg:
        if (wParam != kAbortButton)
            return;
        // An abort after the run finished (status 20) records nothing.
        if (MAILCONNECTSTATUS != 20 && PQSMTPERROR) {
            SmtpError e;
            e.PTR = INDEX;
            e.STR = "Задача была прервана пользователем";
            PQSMTPERROR->add(e);
        }
        endRun();
        return;
    case WM_CLOSE:
        // wParam tells a close by the idle limit from an ordinary one.
        onClose(wParam == SocketWindow::kIdleClose);
        return;
    default:
        if (savedProc_)
            savedProc_(PWINDOW->handle(), msg, wParam, lParam);
    }
}

void cSMTP::onPeerClosed() {
    // Closed by the server: expected after QUIT only; before that the mail (or the login)
    // did not go through.
    bool expected = F_ISPOP3 ? MAILCONNECTSTATUS >= 110 : MAILCONNECTSTATUS == 18;
    if (!expected) {
        mAddError(INDEX, WSAECONNABORTED,
                  "Connection closed by the server|" + cWS::mGetErrorText(WSAECONNABORTED));
        return;
    }
    // After an expected close the search goes on for a later Connect step, which starts another
    // connection in the same run. With Connect at 12, INDEX becomes 11 and the timer's
    // MailNextStep() goes on with 12.
    MailCloseSocket();
    for (std::size_t i = static_cast<std::size_t>(INDEX) + 1; i <= PQSMTP->records(); ++i)
        if ((*PQSMTP)[i].ID == Connect) {
            INDEX = static_cast<int32_t>(i) - 1;
            PWINDOW->setTimer(1);
            return;
        }
    endRun();
}

// Single teardown of a run, whether it ended, failed, was aborted or timed out. The order matters:
// the object is detached from the window first, and what needs the error queue, the trace or PCWS
// comes before mKill().
void cSMTP::onClose(bool idle) {
    // Kept in a local because mKill() sets PWINDOW to null and destroy() is still to come.
    SocketWindow* w = PWINDOW;
    w->killTimer();
    if (idle && MAILCONNECTSTATUS != 20 && PQSMTPERROR) {
        SmtpError e;
        e.PTR = INDEX;
        e.CODE = WSAETIMEDOUT;
        e.STR = cWS::mGetErrorText(WSAETIMEDOUT);
        PQSMTPERROR->add(e);
    }
    {
        // From here the operator's button belongs to the window alone.
        std::lock_guard lock(abortMutex_);
        abortWindow_ = nullptr;
    }
    w->userData = 0;
    cell_ = nullptr;
    w->setProc(savedProc_);
    savedProc_ = nullptr;
    // Comes before the count below, since cancelling a lookup may add one more error.
    if (SOCKET)
        MailCloseSocket();
    runResult_ = PQSMTPERROR ? static_cast<int>(PQSMTPERROR->records()) : 0;
    if (inUseRaised_) {
        PCWS->INUSE -= 1;
        inUseRaised_ = false;
    }
    // The trace is still there at this point; mKill() empties it.
    if (RETURNFLAG && shownWindows_)
        shownWindows_->mailWindowKeptOpen(*this);
    mKill();
    w->destroy();
}

// Only asks the window to close; the resulting WM_CLOSE brings onClose().
void cSMTP::endRun() {
    if (PWINDOW) {
        PWINDOW->killTimer();
        PWINDOW->close();
    }
}

// Records the error and ends the whole run, unlike mAddError(), which goes on with the next
// connection. The error is added before MailCloseSocket(), because that shows the final status
// with the number of errors.
void cSMTP::failAndEnd(int32_t code, const std::string& text) {
    if (PQSMTPERROR) {
        SmtpError e;
        e.PTR = INDEX;
        e.CODE = code;
        e.STR = text;
        PQSMTPERROR->add(e);
    }
    MailCloseSocket();
    endRun();
}

// Gives up the current connection but not the run: later steps are skipped up to the next Connect.
// A failure at step 5 with Connect at 12 sets INDEX to 11, and the timer resumes there. Without
// another Connect the run ends.
void cSMTP::mAddError(int32_t step, int32_t code, const std::string& text) {
    if (!PQSMTPERROR)
        return;
    SmtpError e;
    e.PTR = step;
    e.CODE = code;
    e.STR = text;
    PQSMTPERROR->add(e);
    MailCloseSocket();
    for (std::size_t i = static_cast<std::size_t>(INDEX) + 1; i <= PQSMTP->records(); ++i)
        if ((*PQSMTP)[i].ID == Connect) {
            INDEX = static_cast<int32_t>(i) - 1;
            PWINDOW->setTimer(1);
            return;
        }
    endRun();
}

// Opens the socket and finds the address. A numeric address goes straight to MailConnecting(), a
// name first through an asynchronous lookup whose answer arrives in onEvent().
void cSMTP::MailConnectionUp(const std::string& host, int port) {
    SOCKET = PCWS->socket(2, 1, 0);
    if (SOCKET < 0) {
        // 0 stands for "no socket" in the tests of this class, so a failed call must not leave a
        // negative value.
        SOCKET = 0;
        int code = PCWS->WSAGetLastError();
        mAddError(INDEX, code,
                  "Error Creating Socket " + std::to_string(code) + "|" + cWS::mGetErrorText(code));
        return;
    }
    REMOTECONNECT = host;
    REMOTEPORT = static_cast<uint16_t>(port);
    IP = PCWS->inet_addr(host.c_str());
    if (IP != INADDR_NONE) {
        MailConnecting();
        return;
    }
    std::memset(BUFF, 0, sizeof BUFF);
    setStatus(F_ISPOP3 ? 101 : 1);
    // The answer is written into BUFF while the run goes on, so BUFF must stay untouched until
    // kLookupMsg. HANDLE identifies that answer.
    HANDLE =
        PCWS->WSAAsyncGetHostByName(PWINDOW->handle(), kLookupMsg, host.c_str(), BUFF, sizeof BUFF);
    if (HANDLE == 0 || HANDLE == -99) {
        HANDLE = 0;
        int code = PCWS->WSAGetLastError();
        mAddError(INDEX, code,
                  "Error GetHostName " + std::to_string(code) + "|" + cWS::mGetErrorText(code));
    }
}

void cSMTP::MailConnecting() {
    setStatus(F_ISPOP3 ? 102 : 2);
    // Asked for before connect(), so that the result can't come without a message to report it.
    if (PCWS->WSAAsyncSelect(SOCKET, PWINDOW->handle(), kConnectMsg, FD_CONNECT) != 0) {
        int code = PCWS->WSAGetLastError();
        mAddError(INDEX, code,
                  "WSAAsyncSelect (FD_CONNECT) = " + std::to_string(code) + "|" +
                      cWS::mGetErrorText(code));
        return;
    }
    sockaddr_in a{};
    a.sin_family = 2;
    a.sin_port = (PCWS->htons)(REMOTEPORT);
    a.sin_addr.s_addr = IP;
    if (PCWS->connect(SOCKET, &a, sizeof a) != 0) {
        int code = PCWS->WSAGetLastError();
        // WSAEWOULDBLOCK is the normal answer of a non-blocking socket: the attempt is under way
        // and kConnectMsg tells how it ended.
        if (code != WSAEWOULDBLOCK)
            failAndEnd(code, "MailConnecting. IP: " + REMOTECONNECT.str() + "(" +
                                 std::to_string(IP) + ")|Port: " + std::to_string(REMOTEPORT) +
                                 "|Connection Error= " + std::to_string(code) + "|" +
                                 cWS::mGetErrorText(code));
    }
}

// Ends the current connection in whatever state it is and can be called again. It also runs
// between two connections of one run, so status 20 alone doesn't mean that the queue is finished.
void cSMTP::MailCloseSocket() {
    if (!PCWS)
        return;
    if (HANDLE) {
        setStatus(16);
        intptr_t task = HANDLE;
        // With HANDLE at 0 first, an answer already in the message queue no longer matches and
        // onEvent() ignores it.
        HANDLE = 0;
        if (PCWS->WSACancelAsyncRequest(task) != 0 && PQSMTPERROR) {
            int code = PCWS->WSAGetLastError();
            SmtpError e;
            e.PTR = INDEX;
            e.CODE = code;
            e.STR = "Error Cancel Async Request " + std::to_string(code) + "|" +
                    cWS::mGetErrorText(code);
            PQSMTPERROR->add(e);
        }
    }
    if (PCWS->WSAIsBlocking() > 0) {
        setStatus(17);
        PCWS->WSACancelBlockingCall();
    }
    if (SOCKET) {
        // Event mask 0 stops messages for this socket before it is closed.
        PCWS->WSAAsyncSelect(SOCKET, PWINDOW ? PWINDOW->handle() : 0, 0, 0);
        PCWS->closesocket(SOCKET);
        SOCKET = 0;
    }
    // Keys, unsent bytes and half-read replies belong to the old connection and must not reach the
    // next one.
    tls_.reset();
    outRaw_.clear();
    inbuf_.clear();
    replyLines_.clear();
    WAITINGDATA = 0;
    dataPending_ = false;
    phase_ = Phase::None;
    setStatus(20);
}

// ---- bytes out ---------------------------------------------------------------------------

bool cSMTP::secretLine(std::string_view text) const {
    // The answers of AUTH LOGIN are bare Base64 without a keyword, so only the phase can tell them
    // from other commands. It must therefore be set before they are sent.
    return startsNoCase(text, "PASS ") || startsNoCase(text, "AUTH ") || phase_ == Phase::Auth ||
           phase_ == Phase::AuthLogin2;
}

// Kinds are 1 for received text, 2 for commands, 3 for message data and 4 for debug lines, which
// need F_DEBUG. Only commands are masked, and other text is cut to 254 bytes.
void cSMTP::mTrace(std::string_view text, int kind) {
    if ((kind == 4 && !F_DEBUG) || (P_FLAG & 1))
        return;
    MailTrace t;
    if (kind == 2 && secretLine(text))
        t.STR = startsNoCase(text, "PASS ")   ? std::string_view("PASS ******\r\n")
                : startsNoCase(text, "AUTH ") ? std::string_view("AUTH ******\r\n")
                                              : std::string_view("******\r\n");
    else
        t.STR = text.substr(0, 254);
    int color = kind == 2 ? 0xFF0000 : kind == 3 ? 0x800000 : kind == 4 ? 0x808080 : 0x008000;
    t.NFG = t.SFG = color;
    t.NBG = t.SBG = 0xFFFFFF;
    PQMAILTRACE.add(t);
    shown().mailTraceAdded(*this);
}

// New bytes go behind those still unsent, so the order holds when the socket was full.
void cSMTP::sendRaw(std::string bytes) {
    outRaw_ += bytes;
    flush();
}

// Sends until the queue is empty or the socket takes no more. 150000 bytes go out as 65536, 65536
// and 18928 if each call takes its full piece; after a smaller one the rest is offered again.
void cSMTP::flush() {
    while (!outRaw_.empty() && SOCKET) {
        int n = PCWS->send(SOCKET, outRaw_.data(),
                           static_cast<int>(std::min<std::size_t>(outRaw_.size(), 65536)), 0);
        if (n > 0) {
            outRaw_.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        int code = PCWS->WSAGetLastError();
        if (code == WSAEWOULDBLOCK) {
            // The rest stays in outRaw_ and FD_WRITE calls flush() again. 2 marks a waiting
            // message block, 1 other bytes.
            WAITINGDATA = dataPending_ ? 2 : 1;
            return;
        }
        failAndEnd(code, "Send error = " + std::to_string(code) + "|" + cWS::mGetErrorText(code));
        return;
    }
    if (outRaw_.empty() && dataPending_ && PWINDOW) {
        // Cleared before the timer is set, so one block moves the run on only once. The timer lets
        // the next step start from the message loop, not from inside this call.
        dataPending_ = false;
        MAILCONNECTSTATUSSTR = "Sent 100%";
        shown().mailStatusChanged(*this);
        PWINDOW->setTimer(1);
    }
}

// The text must bring its own CR LF. It is traced before encryption, as the trace should show
// commands and not TLS records.
void cSMTP::sendCommand(const std::string& text) {
    mTrace(text, 2);
    if (tls_.established()) {
        if (!tls_.write(text)) {
            failAndEnd(kTlsFailed, tls_.error());
            return;
        }
        sendRaw(tls_.takeOutput());
    } else
        sendRaw(text);
}

void cSMTP::sendData(const char* data, std::size_t n, bool step) {
    // Dot-stuffing: a line of the message that starts with "." gets a second one, so that
    // no line of it can end the message early (the receiver takes the first away).
    std::string out;
    out.reserve(n + n / 64 + 1);
    for (std::size_t i = 0; i < n; ++i) {
        // "a\r\n.b" becomes "a\r\n..b". lineStart_ lives on between calls, so a dot that opens a
        // block is doubled too if the block before it ended a line.
        if (lineStart_ && data[i] == '.')
            out += '.';
        out += data[i];
        lineStart_ = data[i] == '\n';
    }
    mTrace(std::string_view(data, std::min<std::size_t>(n, 254)), 3);
    // Must be set before sendRaw(), as flush() tests it at the moment the queue runs empty, often
    // within that same call.
    if (step)
        dataPending_ = true; // the run goes on once the whole block is out
    if (tls_.established()) {
        if (!tls_.write(out)) {
            failAndEnd(kTlsFailed, tls_.error());
            return;
        }
        sendRaw(tls_.takeOutput());
    } else
        sendRaw(std::move(out));
}

// ---- TLS ---------------------------------------------------------------------------------

void cSMTP::startTls() {
    inbuf_.clear(); // nothing received in the clear counts once TLS is asked for
    replyLines_.clear();
    phase_ = Phase::Handshake;
    setStatus(F_ISPOP3 ? 112 : 6);
    if (!tls_.start(REMOTECONNECT.str())) {
        mAddError(INDEX, kTlsFailed, tls_.error());
        return;
    }
    // The result is negative on failure, 0 while more input is needed and positive once TLS is up.
    // The output is sent before the result is judged, since each round may leave bytes for the
    // server.
    int h = tls_.handshake();
    sendRaw(tls_.takeOutput());
    if (h < 0)
        mAddError(INDEX, kTlsFailed, tls_.error());
}

// Where the run goes on depends on how TLS began: implicit TLS still awaits the greeting, POP3
// goes on to its login, and SMTP says EHLO again.
void cSMTP::onTlsUp() {
    if (tlsMode_ == kTlsImplicit) {
        setStatus(F_ISPOP3 ? 104 : 4);
        phase_ = Phase::Greeting;
        return;
    }
    if (F_ISPOP3) {
        phase_ = Phase::None;
        MAILCONNECTSTATUS = 104; // on with the login as after the greeting
        mPop3Next();
        return;
    }
    phase_ = Phase::Ehlo;
    // Capabilities announced before TLS no longer count; the new EHLO reply fills them in again.
    capStartTls_ = capAuthPlain_ = capAuthLogin_ = cap8Bit_ = false;
    setStatus(5);
    sendCommand("EHLO " + heloName_ + "\r\n");
}

bool cSMTP::loopbackPeer() const {
    // REMOTEIP is in network order. 0x7F000001 after the swap gives 127 in its top byte, so the
    // whole loopback block qualifies.
    return (ntohl(REMOTEIP) >> 24) == 127;
}

// Decides if a password may be sent: over TLS, to the same machine, with FPLAINLOGIN set, or to a
// server listed in the settings. Both the SMTP and the POP3 login ask here first.
bool cSMTP::loginAllowed() const {
    return tls_.established() || loopbackPeer() || FPLAINLOGIN == 1 ||
           mPlainLoginServer(REMOTECONNECT.view());
}

// Looks the host up in the settings list, whole names only and without regard to case. In "mail1;
// MAIL2" the blank after the semicolon gives an empty item, which is skipped, and "mail2" matches
// the last one. The list is read anew on each call.
bool cSMTP::mPlainLoginServer(std::string_view host) {
    if (host.empty())
        return false;
    const std::string list =
        ini::getString(fs::settingsFile(), kPlainLoginSection, kPlainLoginKey, "");
    auto lower = [](std::string_view s) {
        std::string r(s);
        for (char& c : r)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return r;
    };
    const std::string want = lower(host);
    std::size_t at = 0;
    while (at < list.size()) {
        const std::size_t end = list.find_first_of(",; \t", at);
        const std::string_view item =
            std::string_view(list).substr(at, (end == std::string::npos ? list.size() : end) - at);
        if (!item.empty() && lower(item) == want)
            return true;
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return false;
}

std::string cSMTP::mPlainLoginRefusal(std::string_view host) {
    return "Пароль не передаётся по незащищённому соединению (" + std::string(host) +
           "): " + mPlainLoginHint();
}

std::string cSMTP::mPlainLoginHint() {
    // The file by its name alone: the text of an error holds 255 characters.
    return std::string("внутренний сервер банка без TLS разрешает ключ ") + kPlainLoginKey +
           " раздела [" + kPlainLoginSection + "] файла " + fs::nameOf(fs::settingsFile());
}

// ---- bytes in ----------------------------------------------------------------------------

void cSMTP::MailReadNext() {
    char buf[4096];
    // In the clear no more is read than inbuf_ may still hold: with 1000 bytes waiting, 48. Under
    // TLS the bytes go to the TLS layer first, so the full buffer is used.
    std::size_t cap = tls_.active() ? sizeof buf : kInBuff - std::min(kInBuff, inbuf_.size());
    int n = cap ? PCWS->recv(SOCKET, buf, static_cast<int>(cap), 0) : 0;
    if (n <= 0) {
        if (n < 0 && PCWS->WSAGetLastError() == WSAEWOULDBLOCK)
            return;
        mAddError(INDEX, n, "Error while recieve DATA = " + std::to_string(n));
        return;
    }
    if (tls_.active()) {
        tls_.feed(buf, static_cast<std::size_t>(n));
        if (!tls_.established()) {
            int h = tls_.handshake();
            sendRaw(tls_.takeOutput());
            if (h < 0) {
                mAddError(INDEX, kTlsFailed, tls_.error());
                return;
            }
            if (h == 0)
                return;
            onTlsUp();
            // onTlsUp() sends a command in most cases, and a failure there closes the connection.
            if (!SOCKET)
                return;
        }
        // Reached right after the handshake as well, since its last packet may already carry data
        // such as the greeting.
        std::string plain;
        bool ok = tls_.read(plain);
        sendRaw(tls_.takeOutput());
        if (!ok && !tls_.peerClosed()) {
            mAddError(INDEX, kTlsFailed, tls_.error());
            return;
        }
        // Text that arrived together with the peer's close is handled first, so a final reply
        // isn't lost.
        if (!plain.empty()) {
            mTrace(plain, 1);
            inbuf_ += plain;
            processInput();
        }
        // The peer's close_notify ends the connection as its close would.
        if (tls_.peerClosed() && SOCKET)
            onPeerClosed();
        return;
    } else {
        mTrace(std::string_view(buf, static_cast<std::size_t>(n)), 1);
        inbuf_.append(buf, static_cast<std::size_t>(n));
    }
    processInput();
}

// Cuts the received text into lines and gives out complete ones only; the rest waits for more
// bytes. A handler may close the connection, which is why the loop tests SOCKET each time.
void cSMTP::processInput() {
    std::size_t eol;
    while (SOCKET && (eol = inbuf_.find('\n')) != std::string::npos) {
        std::string line = inbuf_.substr(0, eol);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string rest = inbuf_.substr(eol + 1);
        // The line is taken out before a handler sees it, because startTls() and MailCloseSocket()
        // empty inbuf_ and that must hold.
        inbuf_ = rest;
        if (F_ISPOP3) {
            onPop3Line(line);
            continue;
        }
        bool digits = line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
                      std::isdigit(static_cast<unsigned char>(line[1])) &&
                      std::isdigit(static_cast<unsigned char>(line[2]));
        // Three digits followed by a blank or nothing end a reply. "250-SIZE" is kept in
        // replyLines_, and the "250 OK" after it delivers both.
        if (digits && (line.size() == 3 || line[3] == ' ')) {
            int code = std::stoi(line.substr(0, 3));
            ERRSTRING = (line + "\r\n" + rest).substr(0, 80);
            lastReply_ = line;
            std::vector<std::string> lines = std::move(replyLines_);
            replyLines_.clear();
            lines.push_back(line);
            onSmtpReply(code, lines);
        } else
            replyLines_.push_back(line); // continuation lines ("250-"): judged with the last
    }
    if (SOCKET && inbuf_.size() >= kInBuff) // a reply line that never ends
        mAddError(INDEX, 0, "Error while recieve DATA = 0");
}

// Judges a whole reply by the phase in which it came. Outside a login or greeting phase, 2xx and
// 3xx start the next step, so the 354 that answers DATA does as well.
void cSMTP::onSmtpReply(int code, const std::vector<std::string>& lines) {
    auto refused = [&] {
        // Copied first, since ERRSTRING is emptied before the error is recorded.
        std::string text = ERRSTRING.str();
        ERRSTRING = "";
        mAddError(INDEX, code, text);
    };
    switch (phase_) {
    case Phase::Greeting:
        phase_ = Phase::None;
        if (code >= 200 && code < 300)
            MailNextStep();
        else
            refused();
        return;
    case Phase::Ehlo:
        if (code == 250) {
            // The first line holds the server's own greeting. In the others the first 4 characters
            // are the code and its separator.
            for (std::size_t i = 1; i < lines.size(); ++i) {
                std::string cap = lines[i].size() > 4 ? lines[i].substr(4) : std::string();
                for (char& ch : cap)
                    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                if (cap == "STARTTLS")
                    capStartTls_ = true;
                else if (cap == "8BITMIME")
                    cap8Bit_ = true;
                else if (cap.rfind("AUTH", 0) == 0 && cap.size() > 4 &&
                         (cap[4] == ' ' || cap[4] == '=')) {
                    // The blanks around the list make each name match as a whole word: "AUTH LOGIN
                    // PLAIN" gives " LOGIN PLAIN " and sets both flags, while "XPLAIN" would set
                    // none.
                    std::string list = " " + cap.substr(5) + " ";
                    capAuthPlain_ = list.find(" PLAIN ") != std::string::npos;
                    capAuthLogin_ = list.find(" LOGIN ") != std::string::npos;
                }
            }
            // An offered STARTTLS is used whatever the mode; the mode only decides what happens
            // without it.
            if (!tls_.established() && capStartTls_) {
                phase_ = Phase::StartTls;
                sendCommand("STARTTLS\r\n");
                return;
            }
            if (!tls_.established() && tlsMode_ == kTlsRequired) {
                mAddError(INDEX, kNoTls,
                          "Сервер не предлагает STARTTLS: защищённое соединение невозможно; " +
                              mPlainLoginHint());
                return;
            }
            afterHello();
            return;
        }
        if (code >= 500 && code <= 502) { // a server without the extensions
            phase_ = Phase::Helo;
            sendCommand("HELO " + heloName_ + "\r\n");
            return;
        }
        refused();
        return;
    case Phase::Helo:
        if (code < 200 || code >= 300) {
            refused();
            return;
        }
        if (!tls_.established() && tlsMode_ == kTlsRequired) {
            mAddError(INDEX, kNoTls,
                      "Сервер не предлагает STARTTLS: защищённое соединение невозможно; " +
                              mPlainLoginHint());
            return;
        }
        afterHello();
        return;
    case Phase::StartTls:
        if (code == 220) {
            startTls();
            return;
        }
        if (tlsMode_ == kTlsRequired) {
            refused();
            return;
        }
        // TLS was refused but isn't required, so the run goes on in the clear. A password still
        // has to pass loginAllowed().
        afterHello();
        return;
    case Phase::Auth:
    case Phase::AuthLogin2:
        if (code == 235) {
            phase_ = Phase::None;
            MailNextStep();
            return;
        }
        // AUTH LOGIN takes two 334 replies: the first is answered with the login, the second with
        // the password, and 235 ends it. AUTH PLAIN starts at stage 3, so a 334 there counts as a
        // refusal.
        if (code == 334 && authStage_ == 1) {
            authStage_ = 2;
            sendCommand(base64Of(login_) + "\r\n");
            return;
        }
        if (code == 334 && authStage_ == 2) {
            authStage_ = 3;
            phase_ = Phase::AuthLogin2;
            sendCommand(base64Of(password_) + "\r\n");
            return;
        }
        phase_ = Phase::None;
        refused();
        return;
    case Phase::Handshake:
        return; // nothing is read in the clear during the handshake
    case Phase::None:
        // The answer to QUIT starts no step; the server's close does, through onPeerClosed().
        if (code == 221)
            return;
        // 2xx and 3xx move the run on; 4xx (try later) and 5xx are failures of the mail.
        if (code >= 200 && code < 400)
            MailNextStep();
        else
            refused();
        return;
    }
}

// Logs in when a login is set and the server offers PLAIN or LOGIN; otherwise the next step
// follows without one.
void cSMTP::afterHello() {
    phase_ = Phase::None;
    if (!login_.empty() && (capAuthPlain_ || capAuthLogin_)) {
        if (!loginAllowed()) {
            mAddError(INDEX, kPlainLogin, mPlainLoginRefusal(REMOTECONNECT.view()));
            return;
        }
        setStatus(8);
        phase_ = Phase::Auth;
        if (capAuthPlain_) {
            authStage_ = 3;
            // PLAIN sends everything in one line: a zero byte, the login, a zero byte, the
            // password. "u" with "p" gives "AHUAcA==". The zeros are built by count because a
            // literal "\0" would convert to an empty string.
            sendCommand("AUTH PLAIN " +
                        base64Of(std::string(1, '\0') + login_ + std::string(1, '\0') + password_) +
                        "\r\n");
        } else {
            authStage_ = 1;
            sendCommand("AUTH LOGIN\r\n");
        }
        return;
    }
    MailNextStep();
}

std::string cSMTP::base64Of(std::string_view bytes) {
    if (!PCIO)
        PCIO = std::make_unique<tcIO>();
    return PCIO->mEncodeBase64(bytes);
}

// ---- POP3 --------------------------------------------------------------------------------

void cSMTP::onPop3Line(const std::string& line) {
    bool ok = startsNoCase(line, "+OK");
    lastReply_ = line;
    if (MAILCONNECTSTATUS == 113 && !ok) { // STLS refused: plain login, where allowed
        if (tlsMode_ == kTlsRequired) {
            mAddError(INDEX, kNoTls,
                      "Сервер не принял STLS (" + line.substr(0, 60) +
                          "): защищённое соединение невозможно; " + mPlainLoginHint());
            return;
        }
        // Back to the state after the greeting. stlsTried_ is set by now, so mPop3Next() goes on
        // to the login instead of asking again.
        MAILCONNECTSTATUS = 104;
        mPop3Next();
        return;
    }
    if (!ok) {
        // Every reply is judged by itself: "-ERR" (or anything else) to any command fails.
        ERRSTRING = "";
        mAddError(INDEX, kPop3Error, line.substr(0, 254));
        return;
    }
    if (MAILCONNECTSTATUS == 113) {
        // The status must not move on here: the login waits until onTlsUp() sets 104.
        startTls();
        return;
    }
    mPop3Next();
}

// Sends the command that follows the reply just accepted. Without TLS the path is 104, 106, 108,
// 110; a try at STLS goes through 113 and returns to 104. In each step the first status means
// sending and the second waiting for the answer.
void cSMTP::mPop3Next() {
    switch (MAILCONNECTSTATUS) {
    case 104:
        if (!tls_.established() && tlsMode_ != kTlsImplicit && !stlsTried_) {
            stlsTried_ = true;
            setStatus(112);
            sendCommand("STLS\r\n");
            setStatus(113);
            return;
        }
        if (!loginAllowed()) {
            mAddError(INDEX, kPlainLogin, mPlainLoginRefusal(REMOTECONNECT.view()));
            return;
        }
        setStatus(105);
        sendCommand("USER " + login_ + "\r\n");
        setStatus(106);
        return;
    case 106:
        setStatus(107);
        sendCommand("PASS " + password_ + "\r\n");
        setStatus(108);
        return;
    case 108:
        setStatus(109);
        sendCommand("QUIT\r\n");
        setStatus(110);
        return;
    case 110: {
        setStatus(111);
        // Used when the step gives no positive PAUSE; mails from mBuildSteps() bring 100.
        int pause = 10;
        if (const SmtpStep* s = current(); s && s->GPOPAUTHEN.PAUSE > 0)
            pause = s->GPOPAUTHEN.PAUSE;
        MailCloseSocket();
        // Cleared before the timer fires, so that the next connection's lines are read as SMTP
        // replies.
        F_ISPOP3 = 0;
        PWINDOW->setTimer(pause);
        return;
    }
    default:
        return;
    }
}

// ---- status ------------------------------------------------------------------------------

void cSMTP::setStatus(int status, const std::string&) {
    MAILCONNECTSTATUS = status;
    mShowStatus();
}

// Turns the status number into the text for the window; POP3 numbers start at 100. A number
// without a text gives an empty string.
void cSMTP::mShowStatus() {
    std::string host = "\"" + REMOTECONNECT.str() + "\"";
    std::string errors = std::to_string(PQSMTPERROR ? static_cast<int>(PQSMTPERROR->records()) : 0);
    std::string s;
    switch (MAILCONNECTSTATUS) {
    case 0:
        s = "Соединения нет";
        break;
    case 1:
        s = "Поиск в DNS  " + host;
        break;
    case 2:
        s = "Установление связи";
        break;
    case 3:
        s = "Связь есть";
        break;
    case 4:
        s = "Ожидание приглашения сервера";
        break;
    case 5:
        s = "Отправка поля HELO";
        break;
    case 6:
        s = "Установка защищённого соединения";
        break;
    case 7:
        s = "Отправка поля \"From\"";
        break;
    case 8:
        s = "Отправка поля AUTH";
        break;
    case 9:
        s = "Отправка поля \"To\"";
        break;
    case 11:
        s = "Отправка поля \"Data\"";
        break;
    case 14:
        s = "Ожидание ответа на тело сообщения";
        break;
    case 16:
        s = "Cancelling Async";
        break;
    case 17:
        s = "Cancelling Block";
        break;
    case 18:
        s = "Отсоединение";
        break;
    case 20:
        s = "Задание завершено. Ошибок:" + errors;
        break;
    case 100:
        s = "(POP3) Соединение не занято";
        break;
    case 101:
        s = "(POP3) Поиск в DNS  " + host;
        break;
    case 102:
        s = "(POP3) Установление связи";
        break;
    case 103:
        s = "(POP3) Связь есть";
        break;
    case 104:
        s = "(POP3) Ожидание приглашения сервера";
        break;
    case 105:
        s = "(POP3) Отправка поля LOGIN";
        break;
    case 106:
        s = "(POP3) Ожидание ответа на поле \"LOGIN\"";
        break;
    case 107:
        s = "(POP3) Отправка поля \"PASS\"";
        break;
    case 108:
        s = "(POP3) Ожидание ответа на поле \"PASS\"";
        break;
    case 109:
        s = "(POP3) Отправка поля \"QUIT\"";
        break;
    case 110:
        s = "(POP3) Ожидание ответа на поле \"QUIT\"";
        break;
    case 111:
        s = "(POP3) Задание завершено. Ошибок:";
        break;
    case 112:
        s = "(POP3) Установка защищённого соединения";
        break;
    case 113:
        s = "(POP3) Ожидание ответа на поле \"STLS\"";
        break;
    default:
        break;
    }
    // This also replaces the "Sent 100%" that flush() writes directly.
    MAILCONNECTSTATUSSTR = s;
    shown().mailStatusChanged(*this);
}

} // namespace tq
