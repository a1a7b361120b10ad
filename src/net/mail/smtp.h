// cSMTP: the mail client. mComposeMail lays one mail out as a queue of steps; RunSMTP
// carries the queue out over the socket layer (an optional POP3 login, then the SMTP
// dialogue), event by event on a socket window of its own, on the caller's thread.
//
// Beyond the plain dialogue: TLS where the server offers it (STARTTLS, STLS) or from the
// first byte (implicit TLS), AUTH when the Connect step carries a login, and a login's
// password never goes over an unencrypted connection except to this machine itself, to a
// server the settings name as the bank's own (mPlainLoginServer) or when FPLAINLOGIN allows it.
#pragma once

#include "common/tcio.h"
#include "net/bindings/ws.h"
#include "net/mail/mail_trace.h"
#include "net/mail/mail_windows.h"
#include "net/mail/send_mail.h"
#include "net/mail/smtp_error.h"
#include "net/mail/smtp_step.h"
#include "net/mail/tls_channel.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/socket_window.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tq {

class cSMTP {
public:
    // Negative codes of the steps and of the secure-connection rules.
    static constexpr int kUnexpectedPop3 = -101;
    static constexpr int kNoTls = -102;      // TLS required and not offered
    static constexpr int kPlainLogin = -103; // a password would go out unencrypted
    static constexpr int kTlsFailed = -104;  // handshake or certificate failed
    static constexpr int kPop3Error = -1;    // "-ERR"

    // TLS modes of LSMTPTLS and LPOP3TLS.
    static constexpr int kTlsWhenOffered = 0;
    static constexpr int kTlsRequired = 1;
    static constexpr int kTlsImplicit = 2;

    cSMTP() = default;
    ~cSMTP();
    cSMTP(const cSMTP&) = delete;
    cSMTP& operator=(const cSMTP&) = delete;

    // 0; -4 the socket layer cannot be loaded; -5 it cannot be started.
    int mInit();
    // Releases what mInit made (nothing while INUSE). Returns 0.
    int mKill();
    // 0 sent without errors; -1 an attachment missing or unreadable, an address or header
    // refused (nothing sent), or errors recorded by the run.
    int mComposeMail(const gSendMail& mail);
    // Carries out the steps: the number of errors recorded; -1 no step queue, -2 an empty
    // one, -3 no error queue, -99 the object cannot be initialised.
    int RunSMTP(Queue<SmtpStep>* steps, Queue<SmtpError>* errors, uint32_t flags);

    // Takes the next step (the mail step queue).
    void MailNextStep();
    // Records an error of step `step` and moves on to the next Connect step (or ends).
    void mAddError(int32_t step, int32_t code, const std::string& text);
    void mShowStatus();
    // The operator's abort from the mail window ("Прервать"): any thread may ask while the
    // run's window is open; the run records it (unless it has finished) and closes. False
    // when no run is open.
    bool mAbort();

    // The message layout of a mail: composition without sending (steps as they would run).
    // -1 when an attachment or an address is refused (after the message).
    int mBuildSteps(const gSendMail& mail, Queue<SmtpStep>& steps, std::vector<char*>& blocks);
    // The encoded words of a header text: at most 75 characters each, several of them
    // joined by a folding line break (CR LF and a blank).
    std::string mEncodeWord(std::string_view text) const;

    // The server's last final reply line of the last run (for the caller's report).
    const std::string& mLastReply() const { return lastReply_; }

    static intptr_t CallBack_Mail(intptr_t hwnd, uint32_t msg, intptr_t wParam, intptr_t lParam);

    uint8_t INITED = 0;
    cstring<255> INIFILE;
    cstring<81> ERRSTRING;
    std::unique_ptr<tcIO> PCIO;
    int32_t ID = 0;
    int32_t MAILCONNECTSTATUS = 0;
    cstring<81> MAILCONNECTSTATUSSTR;
    cstring<81> REMOTECONNECT;
    uint32_t REMOTEIP = 0;
    cstring<31> REMOTEIPSTR;
    uint16_t REMOTEPORT = 0;
    uint32_t HOMEIP = 0;
    cstring<31> HOMEIPSTR;
    uint16_t HOMEPORT = 0;
    intptr_t SOCKET = 0;
    uint32_t IP = 0;
    intptr_t HANDLE = 0; // pending host lookup
    char BUFF[1024] = {};
    char* PTR2FREE = nullptr;
    char* PTR2FREE1 = nullptr;
    Queue<MailTrace> PQMAILTRACE;
    Queue<SmtpStep>* PQSMTP = nullptr;
    int32_t INDEX = 0;
    Queue<SmtpError>* PQSMTPERROR = nullptr;
    SocketWindow* PWINDOW = nullptr;
    uint8_t SUBHEADER = 0;
    uint32_t P_FLAG = 0;
    int32_t WAITINGDATA = 0;
    uint8_t F_DEBUG = 0;
    uint8_t RETURNFLAG = 0;
    uint8_t F_ISPOP3 = 0;
    cWS* PCWS = nullptr;
    uint8_t FDISPOSE = 0;
    cstring<255> SZWSDLLNAME;
    int32_t INUSE = 0;
    int32_t LENCODE = 1;

    // Secure connections (kTlsWhenOffered, kTlsRequired, kTlsImplicit).
    int32_t LSMTPTLS = kTlsWhenOffered;
    int32_t LPOP3TLS = kTlsWhenOffered;
    // 1: a login may go over an unencrypted connection to another machine.
    int32_t FPLAINLOGIN = 0;

    // The bank's own mail servers that take a login without TLS: key kPlainLoginKey of section
    // kPlainLoginSection of the program's settings file, host names or addresses separated by
    // commas, semicolons or blanks. One setting for every mail the program sends.
    static constexpr const char* kPlainLoginSection = "Mail";
    static constexpr const char* kPlainLoginKey = "PlainLoginServers";
    static bool mPlainLoginServer(std::string_view host);
    // The refusal of a login in the clear to `host`, naming the setting that allows it.
    static std::string mPlainLoginRefusal(std::string_view host);
    static std::string mPlainLoginHint();
    // Seconds without any event after which a run is given up.
    int32_t LIDLETIMEOUT = 120;

private:
    enum class Phase { None, Greeting, Ehlo, Helo, StartTls, Handshake, Auth, AuthLogin2 };

    void MailConnectionUp(const std::string& host, int port);
    void MailConnecting();
    void MailReadNext();
    void MailCloseSocket();
    void endRun();
    void failAndEnd(int32_t code, const std::string& text);
    void setStatus(int status, const std::string& extra = {});
    void mTrace(std::string_view text, int kind);
    bool secretLine(std::string_view text) const;

    void onEvent(uint32_t msg, intptr_t wParam, intptr_t lParam);
    void onClose(bool idle);
    void onPeerClosed();
    // Bytes to the peer: through TLS when it is up.
    void sendCommand(const std::string& text);
    void sendData(const char* data, std::size_t n, bool step = true);
    void sendRaw(std::string bytes);
    void flush();
    void startTls();
    void onTlsUp();
    void processInput();
    void onSmtpReply(int code, const std::vector<std::string>& lines);
    void onPop3Line(const std::string& line);
    void mPop3Next();
    void afterHello();
    bool loginAllowed() const;
    bool loopbackPeer() const;
    const SmtpStep* current() const;
    std::string base64Of(std::string_view bytes);
    void sendClosingHeader();
    // The windows of the run in progress (none outside a run).
    MailWindows& shown() const;

    TlsChannel tls_;
    std::string inbuf_;  // received text not yet judged
    std::string outRaw_; // bytes waiting for the socket
    std::vector<std::string> replyLines_;
    Phase phase_ = Phase::None;
    bool dataPending_ = false; // a data step waits for its bytes to go out
    bool lineStart_ = true;    // dot-stuffing: the next data byte starts a line
    bool capStartTls_ = false;
    bool capAuthPlain_ = false;
    bool capAuthLogin_ = false;
    bool cap8Bit_ = false;
    bool inUseRaised_ = false;
    int runResult_ = 0;
    SocketWindow::Proc savedProc_ = nullptr;
    cSMTP* cell_ = nullptr; // the window's user-data slot points here
    // The window the operator's abort reaches from another thread while a run is open.
    std::mutex abortMutex_;
    SocketWindow* abortWindow_ = nullptr;
    MailWindows* shownWindows_ = nullptr;
    int tlsMode_ = kTlsWhenOffered;
    std::string login_, password_;
    std::string lastReply_;
    std::string heloName_;
    int authStage_ = 0;
    bool stlsTried_ = false;
};

} // namespace tq
