// Mail subcommands: a mail through the program's mail client (its step queue and SMTP
// exchange) and a POP3 mailbox listing, for tests against real servers on this machine.
#include "tool.h"

#include "net/bindings/ws.h"
#include "net/mail/mail_windows.h"
#include "net/mail/smtp.h"
#include "net/mail/tls_channel.h"
#include "platform/codepage.h"

#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <string>

namespace {

using tq::winsock::WSADATA;

// Errors of a run go to standard error, one line each.
class StderrMailWindows : public tq::MailWindows {
public:
    // With --trace, the mail window's trace (passwords masked as there).
    bool trace = false;
    // Prints just the newest row. The queue counts from 1, so records() is the index of the last
    // row, and the empty check keeps index 0 from being asked for.
    void mailTraceAdded(const tq::cSMTP& smtp) override {
        if (trace && !smtp.PQMAILTRACE.empty())
            std::fprintf(
                stderr, "trace: %s\n",
                tq::cp1251ToUtf8(smtp.PQMAILTRACE[smtp.PQMAILTRACE.records()].STR.view()).c_str());
    }
    void mailErrorWindow(const tq::Queue<tq::ErrorReportRow>& rows) override {
        for (const auto& r : rows)
            std::fprintf(stderr, "error: step %d code %d: %s\n", r.LINE, r.CODE,
                         tq::cp1251ToUtf8(r.CODESTR.view()).c_str());
    }
};

// Splits at the last colon and accepts ports 1 to 65535. "mail:" gives port 0 and is refused. host
// and port may already be changed when the result is false.
bool splitServer(const std::string& s, std::string& host, int& port) {
    auto colon = s.rfind(':');
    if (colon == std::string::npos)
        return false;
    host = s.substr(0, colon);
    port = std::atoi(s.c_str() + colon + 1);
    return !host.empty() && port > 0 && port < 65536;
}

std::string passwordFromStdin() {
    std::string p = tqtool::readAll(stdin);
    // Strips the line end an echo or a file adds: "abc\r\n" becomes "abc". Spaces are kept, as
    // they may belong to the password.
    while (!p.empty() && (p.back() == '\n' || p.back() == '\r'))
        p.pop_back();
    return p;
}

std::string baseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// mail-send --server HOST:PORT [--tls] [--user U] [--body FILE] FROM TO SUBJECT
//           [--attach FILE]...
int mailSend(const tqtool::Args& a) {
    std::string server, user, body;
    bool tls = false, trace = false;
    std::vector<std::string> attach, pos;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--server" && i + 1 < a.size())
            server = a[++i];
        else if (a[i] == "--tls")
            tls = true;
        else if (a[i] == "--trace")
            trace = true;
        else if (a[i] == "--user" && i + 1 < a.size())
            user = a[++i];
        else if (a[i] == "--body" && i + 1 < a.size()) {
            // The index moves on to the file name here, so a[i] in the message below names the
            // same file. The body is read while parsing, so an unreadable file ends the command
            // before the other arguments are checked.
            if (!tqtool::readFileBytes(a[++i], body)) {
                std::fprintf(stderr, "mail-send: cannot read %s\n", tqtool::shown(a[i]).c_str());
                return 1;
            }
        } else if (a[i] == "--attach" && i + 1 < a.size())
            attach.push_back(a[++i]);
        else
            pos.push_back(a[i]);
    }
    std::string host;
    int port = 0;
    // The limit of five is one attachment in the mail's own fields and four in GEXTFILES.
    if (pos.size() != 3 || !splitServer(server, host, port) || attach.size() > 5)
        return tqtool::usageError("mail-send");

    auto m = std::make_unique<tq::gSendMail>();
    m->SZFROM = pos[0];
    m->SZRECIPIENTS = pos[1];
    m->SZSUBJECT = pos[2];
    m->SZBODY = body; // CP1251 bytes as they are in the file
    m->SZSMTPSERVER = host;
    m->SZSMTPPORT = port;
    m->SZUSER = user;
    // Standard input is read only when a user is given; otherwise the command would wait for input
    // nobody sends.
    if (!user.empty())
        m->SZPASS = passwordFromStdin();
    m->FHIDEWINDOW = 1;
    // The first file goes into the mail itself and the rest into GEXTFILES, one index lower. With
    // three files, i = 1 and 2 fill entries 0 and 1, and LCOUNTEXTFILES ends at 2.
    for (std::size_t i = 0; i < attach.size(); ++i) {
        tq::gMailAttachment* at = nullptr;
        if (i == 0) {
            m->FATTACHFROMFILE = 1;
            m->SZATTACHFN_FULL = attach[i];
            m->SZATTACHFN = baseName(attach[i]);
            m->SZFILETYPE = "application/octet-stream";
            continue;
        }
        at = &m->GEXTFILES[i - 1];
        at->FATTACHFROMFILE = 1;
        at->SZATTACHFN_FULL = attach[i];
        at->SZATTACHFN = baseName(attach[i]);
        at->SZFILETYPE = "application/octet-stream";
        m->LCOUNTEXTFILES = static_cast<int32_t>(i);
    }
    StderrMailWindows windows;
    windows.trace = trace;
    // The binding is global and windows is a local object, so the previous one is put back right
    // after the send; otherwise a pointer to a destroyed object would stay bound.
    tq::MailWindows* previous = tq::MailWindows::bind(&windows);
    tq::cSMTP smtp;
    if (tls)
        smtp.LSMTPTLS = tq::cSMTP::kTlsRequired;
    smtp.LIDLETIMEOUT = 30;
    int rc = smtp.mComposeMail(*m);
    tq::MailWindows::bind(previous);
    // Printed on success and on failure, so a caller can see the server's last answer either way.
    std::printf("%s\n", smtp.mLastReply().c_str());
    return rc == 0 ? 0 : 1;
}

// A blocking POP3 session over the socket layer, with TLS. Each read waits at most ten seconds,
// and the whole session at most a minute: a server that sends a byte now and then never holds
// the tool.
class Pop3 {
public:
    // Holds ws_ by reference and uses it in the destructor, so the cWS object must outlive the
    // session.
    explicit Pop3(tq::cWS& ws) : ws_(ws) {}
    ~Pop3() {
        if (s_ > 0)
            ws_.closesocket(s_);
    }
    bool connect(const std::string& host, int port) {
        host_ = host;
        // Set once for the whole session; fill compares the clock with it before each read.
        deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        s_ = ws_.socket(2, 1, 0);
        if (s_ < 0)
            return false;
        uint32_t ms = 10000; // a silent server does not hold the test
        ws_.setsockopt(s_, 0xFFFF, 0x1006, &ms, 4);
        ws_.setsockopt(s_, 0xFFFF, 0x1005, &ms, 4);
        sockaddr_in a{};
        a.sin_family = 2;
        // The parentheses keep htons from being expanded as a macro, which the system header may
        // define it as.
        a.sin_port = (ws_.htons)(static_cast<uint16_t>(port));
        // inet_addr converts a dotted numeric address and looks up no names, so HOST has to be
        // given in that form.
        a.sin_addr.s_addr = ws_.inet_addr(host.c_str());
        return ws_.connect(s_, &a, sizeof a) == 0;
    }
    bool handshake() {
        if (!tls_.start(host_))
            return false;
        for (;;) {
            // 1 means done and a negative value failed; anything else needs more bytes from the
            // server. The pending output is sent before the result is judged, because even the
            // last step can leave bytes the server is waiting for.
            int h = tls_.handshake();
            if (!sendRaw(tls_.takeOutput()))
                return false;
            if (h == 1)
                return true;
            if (h < 0 || !fill())
                return false;
        }
    }
    bool send(const std::string& line) {
        if (!tls_.established())
            return sendRaw(line);
        return tls_.write(line) && sendRaw(tls_.takeOutput());
    }
    // Gives one line without its line end and leaves the rest in in_ for the next call: from
    // "+OK\r\n1 20\r\n" it returns "+OK" and keeps "1 20\r\n". The size limit stops a server that
    // never ends its line.
    bool line(std::string& out) {
        std::size_t eol;
        while ((eol = in_.find('\n')) == std::string::npos) {
            if (in_.size() > 65536 || !fill())
                return false;
        }
        out = in_.substr(0, eol);
        if (!out.empty() && out.back() == '\r')
            out.pop_back();
        in_.erase(0, eol + 1);
        return true;
    }
    // The reply stays in the caller's string even when it is not +OK, so that it can be shown in
    // the error message.
    bool ok(std::string& reply) { return line(reply) && reply.rfind("+OK", 0) == 0; }
    bool tlsUp() const { return tls_.established(); }
    const std::string& tlsError() const { return tls_.error(); }

private:
    // send may take only part of the bytes, so the loop goes on from where it stopped. An empty
    // string succeeds without a call, which handshake and fill rely on when TLS has nothing to
    // send.
    bool sendRaw(const std::string& b) {
        std::size_t done = 0;
        while (done < b.size()) {
            int n = ws_.send(s_, b.data() + done, static_cast<int>(b.size() - done), 0);
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    bool fill() {
        if (std::chrono::steady_clock::now() > deadline_)
            return false;
        char buf[4096];
        int n = ws_.recv(s_, buf, sizeof buf, 0);
        if (n <= 0)
            return false;
        // Received bytes take one of three ways: without TLS they go straight to in_; during the
        // handshake they are only fed to the channel, and the loop in handshake goes on;
        // afterwards they are decrypted into in_.
        if (!tls_.active()) {
            in_.append(buf, static_cast<std::size_t>(n));
            return true;
        }
        tls_.feed(buf, static_cast<std::size_t>(n));
        if (!tls_.established())
            return true;
        bool ok = tls_.read(in_);
        // sendRaw stands first so that output the channel produced goes out even when reading
        // failed.
        return sendRaw(tls_.takeOutput()) && ok;
    }

    tq::cWS& ws_;
    intptr_t s_ = -1;
    std::string host_;
    std::string in_;
    tq::TlsChannel tls_;
    std::chrono::steady_clock::time_point deadline_{};
};

// pop3-list --server HOST:PORT [--tls] USER: number, size and subject of every message.
int pop3List(const tqtool::Args& a) {
    std::string server, user;
    bool implicitTls = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--server" && i + 1 < a.size())
            server = a[++i];
        else if (a[i] == "--tls")
            implicitTls = true;
        else if (user.empty())
            user = a[i];
        else
            return tqtool::usageError("pop3-list");
    }
    std::string host;
    int port = 0;
    if (user.empty() || !splitServer(server, host, port))
        return tqtool::usageError("pop3-list");
    std::string password = passwordFromStdin();
    tq::cWS ws;
    if (ws.mStartUp() != 0) {
        std::fprintf(stderr, "pop3-list: the socket layer cannot start\n");
        return 1;
    }
    // Declared after ws, so its destructor closes the socket while ws still exists.
    Pop3 p(ws);
    std::string r;
    // Captures r by reference and so shows the latest reply at the moment of the failure.
    auto fail = [&](const char* what) {
        std::fprintf(stderr, "pop3-list: %s: %s%s\n", what, r.c_str(),
                     p.tlsError().empty() ? "" : p.tlsError().c_str());
        return 1;
    };
    if (!p.connect(host, port))
        return fail("connect");
    // With --tls the handshake comes before the greeting, since the server speaks TLS from the
    // first byte. Without it the greeting is read in plain text and STLS is asked for afterwards.
    if (implicitTls && !p.handshake())
        return fail("TLS");
    if (!p.ok(r))
        return fail("greeting");
    if (!implicitTls) {
        if (!p.send("STLS\r\n"))
            return fail("STLS");
        // A refused STLS is no error yet: the session stays in plain text, and the check below
        // decides whether the password may be sent.
        if (p.ok(r) && !p.handshake())
            return fail("TLS");
    }
    bool loopback = host.rfind("127.", 0) == 0;
    if (!p.tlsUp() && !loopback)
        return fail("no TLS: the password is not sent in the clear");
    if (!p.send("USER " + user + "\r\n") || !p.ok(r))
        return fail("USER");
    if (!p.send("PASS " + password + "\r\n") || !p.ok(r))
        return fail("PASS");
    if (!p.send("LIST\r\n") || !p.ok(r))
        return fail("LIST");
    // The whole list is read before the first TOP, because the LIST reply has to be taken up to
    // its "." before another command's reply can be read.
    std::vector<std::pair<std::string, std::string>> list;
    while (p.line(r) && r != ".") {
        // "1 120" gives number "1" and size "120"; a line without a space is kept as a number with
        // an empty size.
        auto sp = r.find(' ');
        list.emplace_back(r.substr(0, sp), sp == std::string::npos ? "" : r.substr(sp + 1));
        if (list.size() > 100000)
            return fail("LIST too long");
    }
    // A failed read leaves the previous line in r, so anything but "." here means the list was cut
    // short.
    if (r != ".")
        return fail("LIST");
    for (auto& [num, size] : list) {
        // TOP with 0 asks for the headers and no body lines, so the message is not fetched whole.
        if (!p.send("TOP " + num + " 0\r\n") || !p.ok(r))
            return fail("TOP");
        std::string subject;
        bool inSubject = false;
        while (p.line(r) && r != ".") {
            // A header line that starts with a space or tab continues the one before: "Subject: a"
            // followed by " b" gives "a b". The next header or the empty line resets the flag.
            if (inSubject && !r.empty() && (r[0] == ' ' || r[0] == '\t'))
                subject += r;
            else {
                inSubject = r.size() > 8 && strncasecmp(r.c_str(), "Subject:", 8) == 0;
                // Skips the spaces after the colon. When only spaces follow, r.size() gives an
                // empty subject, whereas substr with npos would throw.
                if (inSubject)
                    subject = r.substr(r.find_first_not_of(' ', 8) == std::string::npos
                                           ? r.size()
                                           : r.find_first_not_of(' ', 8));
            }
        }
        std::printf("%s %s %s\n", num.c_str(), size.c_str(), subject.c_str());
    }
    // The listing is already printed, so the outcome of QUIT does not change the exit status.
    p.send("QUIT\r\n");
    p.ok(r);
    return 0;
}

tqtool::Register rSend{
    "mail-send",
    "mail-send --server HOST:PORT [--tls] [--user U] [--body FILE] [--trace] FROM TO "
    "SUBJECT [--attach FILE]...  (password on stdin when --user is given)",
    mailSend};
tqtool::Register rList{"pop3-list",
                       "pop3-list --server HOST:PORT [--tls] USER  (password on stdin; --tls: "
                       "POP3S, otherwise STLS when offered)",
                       pop3List};

} // namespace
