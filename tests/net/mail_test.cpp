#include "net/mail/mail_windows.h"
#include "net/mail/smtp.h"
#include "peer_process.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/net_interfaces.h"
#include "support/bound_windows.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <gtest/gtest.h>

namespace tq {
namespace {

using test::PeerProcess;
using test::TempDir;

const std::string kPython = "/usr/bin/python3";

std::string peerScript(const char* name) {
    return tq::test::sourceDir() + "/tests/net/peers/" + name;
}

// A certificate for 127.0.0.1 that the client trusts through SSL_CERT_FILE.
struct TestCert {
    explicit TestCert(const TempDir& dir)
        : cert((dir / "cert.pem").string()), key((dir / "key.pem").string()) {
        auto r = test::run({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                            "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                            "-addext", "subjectAltName=IP:127.0.0.1"});
        ok = r.exitCode == 0;
        ::setenv("SSL_CERT_FILE", cert.c_str(), 1);
    }
    std::string cert, key;
    bool ok = false;
};

TEST(MailComposition, EncodedWordsStayWithin75Characters) {
    cSMTP smtp;
    std::string subject(150, '\xC6'); // "Ж" in CP1251, two bytes in UTF-8
    subject += " конец";
    std::string words = smtp.mEncodeWord(subject);
    std::string joined;
    std::size_t start = 0;
    while (start < words.size()) {
        std::size_t end = words.find("\r\n ", start);
        std::string w =
            words.substr(start, end == std::string::npos ? std::string::npos : end - start);
        EXPECT_LE(w.size(), 75u) << w;
        ASSERT_EQ(w.rfind("=?UTF-8?B?", 0), 0u);
        std::string b64 = w.substr(10, w.size() - 12);
        std::string bytes(b64.size(), '\0');
        tcIO io;
        bytes.resize(
            static_cast<std::size_t>(io.mBase64DecodeBin(b64, bytes.data(), bytes.size())));
        // no word cuts a character in two
        EXPECT_EQ(cp1251ToUtf8(utf8ToCp1251(bytes)), bytes);
        joined += bytes;
        start = end == std::string::npos ? words.size() : end + 3;
    }
    EXPECT_EQ(joined, cp1251ToUtf8(subject));
    EXPECT_EQ(smtp.mEncodeWord(""), "=?UTF-8?B?" "?=");
}

// A run without its lists sends nothing, each refusal told in Russian with the call's own words
// on the details line.
TEST(SmtpRun, AMissingOrEmptyListIsRefusedInRussian) {
    test::ScriptedUi ui;
    Queue<SmtpStep> none, steps;
    steps.add(SmtpStep{});
    Queue<SmtpError> errors;
    const struct {
        Queue<SmtpStep>* steps;
        Queue<SmtpError>* errors;
        int rc;
        const char* text;
    } cases[] = {
        {nullptr, &errors, -1,
         "Список шагов SMTP не передан: письмо не отправлено.||Подробности: qSMTP is null"},
        {&none, &errors, -2,
         "Список шагов SMTP пуст: письмо не отправлено.||Подробности: qSMTP is empty"},
        {&steps, nullptr, -3,
         "Список ошибок SMTP не передан: письмо не отправлено.||Подробности: qSMTPError is empty"},
    };
    for (const auto& c : cases) {
        ui.clear();
        ui.on("Ошибка отправки почты", c.text, BtnOk, 1);
        cSMTP smtp;
        EXPECT_EQ(smtp.RunSMTP(c.steps, c.errors, 0), c.rc) << c.text;
        EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    }
}

TEST(MailComposition, RecipientsAndRefusedFields) {
    struct Case {
        std::string recipients;
        std::vector<std::string> rcpt;
    } cases[] = {
        {"a@x, b@y", {"a@x", " b@y"}},
        {"a@x,,b@y", {"a@x", "", "b@y"}},
        {"a@x,", {"a@x"}},
        {"a@x,b", {"a@x", "b"}},
    };
    for (const auto& c : cases) {
        auto m = std::make_unique<gSendMail>();
        m->SZFROM = "me@x";
        m->SZRECIPIENTS = c.recipients;
        cSMTP smtp;
        Queue<SmtpStep> q;
        std::vector<char*> blocks;
        ASSERT_EQ(smtp.mBuildSteps(*m, q, blocks), 0);
        std::vector<std::string> got;
        for (const auto& s : q)
            if (s.ID == RcptTo)
                got.push_back(s.STR.str());
        EXPECT_EQ(got, c.rcpt) << c.recipients;
        for (char* b : blocks)
            std::free(b);
    }
    // Line breaks and angle brackets would start a command or header of their own.
    for (std::string bad : {"me@x>\r\nRCPT TO:<evil@y", "me@x\nBcc: evil@y", "<me@x>"}) {
        auto m = std::make_unique<gSendMail>();
        m->SZFROM = bad;
        m->SZRECIPIENTS = "a@x";
        cSMTP smtp;
        Queue<SmtpStep> q;
        std::vector<char*> blocks;
        EXPECT_EQ(smtp.mBuildSteps(*m, q, blocks), -1) << bad;
        m->SZFROM = "me@x";
        m->SZRECIPIENTS = bad;
        EXPECT_EQ(smtp.mBuildSteps(*m, q, blocks), -1) << bad;
        EXPECT_TRUE(q.empty());
    }
}

// The mail through a real SMTP server: STARTTLS, AUTH, a Cyrillic subject, a body line
// ".", a CP1251 attachment; Python's email parser reads what arrived.
class SmtpSink : public ::testing::Test {
protected:
    void SetUp() override {
        cert_ = std::make_unique<TestCert>(dir_);
        ASSERT_TRUE(cert_->ok);
        std::filesystem::create_directory(dir_ / "mail");
        sink_ = std::make_unique<PeerProcess>(std::vector<std::string>{
            kPython, peerScript("smtp_sink.py"), "--dir", (dir_ / "mail").string(), "--cert",
            cert_->cert, "--key", cert_->key, "--user", "bob", "--password", "s3cret", "--refuse",
            "later@example.org=451 4.3.0 Try again later", "--limit", "60"});
        port_ = sink_->port();
        ASSERT_GT(port_, 0);
    }
    std::string server() const { return "127.0.0.1:" + std::to_string(port_); }

    TempDir dir_;
    std::unique_ptr<TestCert> cert_;
    std::unique_ptr<PeerProcess> sink_;
    int port_ = 0;
};

TEST_F(SmtpSink, MailArrivesWholeOverTls) {
    std::string body = "Здравствуйте!\r\n.\r\n..две точки\r\nконец"; // CP1251 literal
    test::writeFile(dir_ / "body.txt", body);
    std::string attachment = std::string("Отчёт за день\r\n.\r\n") + std::string("\0\xFF", 2);
    test::writeFile(dir_ / "report.txt", attachment);
    auto r = test::tqtool({"mail-send", "--server", server(), "--tls", "--user", "bob", "--body",
                           (dir_ / "body.txt").string(), "a@example.org", "b@example.org",
                           test::utf8(u8"Отчёт: ежедневная сводка"), "--attach",
                           (dir_ / "report.txt").string()},
                          "s3cret\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "221 Bye\n");
    std::string env = test::readFile(dir_ / "mail" / "1.env");
    EXPECT_EQ(env, "a@example.org\nb@example.org\ntls=1\nauth=True\n");

    // The answer is built whole and written once: text and bytes written through the two
    // layers of stdout may reach the pipe in either order.
    auto py = test::run({kPython, "-c", R"(
import email, email.policy, sys
m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)
parts = list(m.iter_parts())
out = (str(m['subject']) + '\n' + parts[0].get_content_charset() + '\n').encode('utf-8')
out += parts[0].get_payload(decode=True) + b'|'
out += (parts[1].get_filename() + '\n').encode('utf-8')
out += parts[1].get_payload(decode=True).hex().encode() + b'\n'
sys.stdout.buffer.write(out)
sys.stdout.buffer.flush()
)",
                         (dir_ / "mail" / "1.eml").string()});
    ASSERT_EQ(py.exitCode, 0) << py.err;
    // The parser hands the text part over with its line ends as "\n".
    std::string lines = body + "\r\n";
    for (std::size_t i; (i = lines.find("\r\n")) != std::string::npos;)
        lines.replace(i, 2, "\n");
    std::string expected =
        test::utf8(u8"Отчёт: ежедневная сводка\nwindows-1251\n") + lines + "|report.txt\n";
    std::string hex;
    for (unsigned char c : attachment) {
        char b[3];
        std::snprintf(b, sizeof b, "%02x", c);
        hex += b;
    }
    EXPECT_EQ(py.out, expected + hex + "\n");
}

TEST_F(SmtpSink, WrongPasswordAndTemporaryRefusalAreFailures) {
    auto r = test::tqtool(
        {"mail-send", "--server", server(), "--user", "bob", "a@example.org", "b@example.org", "x"},
        "wrong\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("code 535"), std::string::npos) << r.err;

    // 4xx means "not now": the mail did not go, and the caller must hear it.
    r = test::tqtool({"mail-send", "--server", server(), "--user", "bob", "a@example.org",
                      "later@example.org", "x"},
                     "s3cret\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("code 451"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "mail" / "1.eml"));
}

TEST(SmtpTls, UntrustedCertificateStopsTheMail) {
    TempDir dir;
    TestCert trusted(dir); // SSL_CERT_FILE names this one
    TempDir other;
    auto r =
        test::run({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                   (other / "k.pem").string(), "-out", (other / "c.pem").string(), "-days", "2",
                   "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    ASSERT_EQ(r.exitCode, 0);
    std::filesystem::create_directory(dir / "mail");
    PeerProcess sink({kPython, peerScript("smtp_sink.py"), "--dir", (dir / "mail").string(),
                      "--cert", (other / "c.pem").string(), "--key", (other / "k.pem").string(),
                      "--limit", "30"});
    ASSERT_GT(sink.port(), 0);
    r = test::tqtool({"mail-send", "--server", "127.0.0.1:" + std::to_string(sink.port()),
                      "a@example.org", "b@example.org", "x"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("code -104"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "mail" / "1.eml"));
}

class Pop3Peer : public ::testing::Test {
protected:
    void SetUp() override {
        cert_ = std::make_unique<TestCert>(dir_);
        ASSERT_TRUE(cert_->ok);
        test::writeFile(dir_ / "m1.eml", "Subject: first\r\nFrom: a@x\r\n\r\nbody\r\n");
        test::writeFile(dir_ / "m2.eml",
                        "From: a@x\r\nSubject: =?UTF-8?B?0KLQtdC80LA=?=\r\n\r\n.\r\n");
        pop_ = std::make_unique<PeerProcess>(std::vector<std::string>{
            kPython, peerScript("pop3_peer.py"), "--user", "bob", "--password", "s3cret", "--cert",
            cert_->cert, "--key", cert_->key, "--message", (dir_ / "m1.eml").string(), "--message",
            (dir_ / "m2.eml").string(), "--log", (dir_ / "pop3.log").string(), "--limit", "60"});
        ASSERT_GT(pop_->port(), 0);
    }
    std::string server() const { return "127.0.0.1:" + std::to_string(pop_->port()); }

    TempDir dir_;
    std::unique_ptr<TestCert> cert_;
    std::unique_ptr<PeerProcess> pop_;
};

TEST_F(Pop3Peer, ListsTheMailboxAndRefusesAWrongPassword) {
    auto r = test::tqtool({"pop3-list", "--server", server(), "bob"}, "s3cret\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "1 35 first\n2 51 =?UTF-8?B?0KLQtdC80LA=?=\n");
    r = test::tqtool({"pop3-list", "--server", server(), "bob"}, "wrong\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    // The password never went in the clear: STLS came first every time.
    std::string log = test::readFile(dir_ / "pop3.log");
    EXPECT_EQ(log.rfind("STLS\nUSER bob\nPASS ******\n", 0), 0u) << log;
}

// Dovecot as the POP3 server (a private configuration on 127.0.0.1, one password-file user):
// the listing over STLS, and a wrong password refused.
TEST(DovecotPop3, ListsTheMailboxAndRefusesAWrongPassword) {
    ASSERT_TRUE(std::filesystem::exists("/usr/sbin/dovecot")) << "dovecot-pop3d is missing";
    TempDir dir;
    TestCert cert(dir);
    ASSERT_TRUE(cert.ok);
    test::writeFile(dir / "m1.eml", "Subject: first\r\nFrom: a@x\r\n\r\nbody\r\n");
    test::writeFile(dir / "m2.eml", "From: a@x\r\nSubject: =?UTF-8?B?0KLQtdC80LA=?=\r\n\r\n.\r\n");
    PeerProcess dovecot({kPython, peerScript("dovecot_peer.py"), "--user", "bob", "--password",
                         "s3cret", "--cert", cert.cert, "--key", cert.key, "--message",
                         (dir / "m1.eml").string(), "--message", (dir / "m2.eml").string(),
                         "--limit", "60"});
    ASSERT_GT(dovecot.port(20000), 0);
    std::string server = "127.0.0.1:" + std::to_string(dovecot.port());
    auto r = test::tqtool({"pop3-list", "--server", server, "bob"}, "s3cret\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "1 35 first\n2 51 =?UTF-8?B?0KLQtdC80LA=?=\n");
    r = test::tqtool({"pop3-list", "--server", server, "bob"}, "wrong\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("-ERR"), std::string::npos) << r.err;
}

// The login before sending, inside the mail client: a refused password is an error of the
// run (each reply is judged by itself), and the run goes on with the SMTP connection.
class RecordingWindows : public MailWindows {
public:
    void mailErrorWindow(const Queue<ErrorReportRow>& r) override {
        for (const auto& row : r)
            rows.push_back(row);
    }
    std::vector<ErrorReportRow> rows;
};

TEST_F(Pop3Peer, LoginBeforeSendingJudgesEveryReply) {
    TempDir mailDir;
    PeerProcess sink({kPython, peerScript("smtp_sink.py"), "--dir", mailDir.str(), "--cert",
                      cert_->cert, "--key", cert_->key, "--user", "bob", "--password", "s3cret",
                      "--limit", "60"});
    ASSERT_GT(sink.port(), 0);
    for (std::string password : {"s3cret", "wrong"}) {
        auto m = std::make_unique<gSendMail>();
        m->SZFROM = "a@example.org";
        m->SZRECIPIENTS = "b@example.org";
        m->SZSUBJECT = "pop";
        m->FAUTH = 1;
        m->SZPOP3SERVER = "127.0.0.1";
        m->SZPOP3PORT = pop_->port();
        m->SZSMTPSERVER = "127.0.0.1";
        m->SZSMTPPORT = sink.port();
        m->SZUSER = "bob";
        m->SZPASS = password;
        RecordingWindows windows;
        test::BoundWindows bound(&MailWindows::bind, &windows);
        cSMTP smtp;
        smtp.LIDLETIMEOUT = 20;
        int rc = smtp.mComposeMail(*m);
        if (password == "s3cret") {
            EXPECT_EQ(rc, 0);
            EXPECT_TRUE(windows.rows.empty());
        } else {
            // "-ERR" to PASS fails the login; the run goes on with the SMTP connection,
            // where the same password is refused too.
            EXPECT_EQ(rc, -1);
            ASSERT_EQ(windows.rows.size(), 2u);
            EXPECT_EQ(windows.rows[0].LINE, 1);
            EXPECT_EQ(windows.rows[0].CODE, -1);
            EXPECT_EQ(windows.rows[1].LINE, 3);
            EXPECT_EQ(windows.rows[1].CODE, 535);
        }
    }
    EXPECT_TRUE(std::filesystem::exists(mailDir.path() / "1.eml"));
    EXPECT_FALSE(std::filesystem::exists(mailDir.path() / "2.eml"));
}

// A server that takes the connection and never says a word: a socket listening on 127.0.0.1
// whose connections the kernel completes and nobody reads or answers.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(fd_, 8) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            return;
        port_ = ntohs(a.sin_port);
    }
    ~SilentServer() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A POP3 server that stops answering holds neither the listing tool (each read waits at most
// its ten seconds) nor the mail client's login before sending (the run's idle time-out ends it
// with a time-out error on the login step and on the SMTP connection after it).
TEST(SilentPop3, TheListingAndTheLoginBeforeSendingEndWithATimeOut) {
    SilentServer silent;
    ASSERT_GT(silent.port(), 0);
    const std::string server = "127.0.0.1:" + std::to_string(silent.port());
    auto r = test::tqtool({"pop3-list", "--server", server, "bob"}, "s3cret\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("greeting"), std::string::npos) << r.err;

    auto m = std::make_unique<gSendMail>();
    m->SZFROM = "a@example.org";
    m->SZRECIPIENTS = "b@example.org";
    m->SZSUBJECT = "pop";
    m->FAUTH = 1;
    m->SZPOP3SERVER = "127.0.0.1";
    m->SZPOP3PORT = silent.port();
    m->SZSMTPSERVER = "127.0.0.1";
    m->SZSMTPPORT = silent.port();
    m->SZUSER = "bob";
    m->SZPASS = "s3cret";
    RecordingWindows windows;
    test::BoundWindows bound(&MailWindows::bind, &windows);
    cSMTP smtp;
    smtp.LIDLETIMEOUT = 1;
    EXPECT_NE(smtp.mComposeMail(*m), 0);
    ASSERT_FALSE(windows.rows.empty());
    EXPECT_EQ(windows.rows[0].LINE, 1);
    EXPECT_EQ(windows.rows[0].CODE, winsock::WSAETIMEDOUT);
}

} // namespace
} // namespace tq

namespace tq {
namespace {

// A login to another machine's server without TLS: refused by a text that names the setting,
// and sent once the settings name that server as the bank's own. The server listens on an
// address of this machine that is not the loopback, as a server of the bank's network would.
TEST(SmtpPlainLogin, RefusedToAnotherHostUnlessTheSettingNamesIt) {
    std::string host;
    for (uint32_t a : netif::ipv4Addresses())
        if (a != 0 && (ntohl(a) >> 24) != 127) {
            in_addr in{};
            in.s_addr = a;
            host = ::inet_ntoa(in);
            break;
        }
    if (host.empty())
        GTEST_SKIP() << "no address besides the loopback";
    TempDir dir;
    PeerProcess sink({kPython, peerScript("smtp_sink.py"), "--dir", dir.str(), "--host", host,
                      "--user", "bob", "--password", "s3cret", "--plain-auth", "--limit", "60"});
    ASSERT_GT(sink.port(), 0);
    const std::string settings = (dir / "TQ_EXD.ini").string();
    struct SettingsFile {
        std::string old = fs::settingsFile();
        explicit SettingsFile(const std::string& f) { fs::setSettingsFile(f); }
        ~SettingsFile() { fs::setSettingsFile(old); }
    } settingsFile(settings);
    auto send = [&](std::vector<ErrorReportRow>& rows) {
        auto m = std::make_unique<gSendMail>();
        m->SZFROM = "a@example.org";
        m->SZRECIPIENTS = "b@example.org";
        m->SZSUBJECT = "plain";
        m->SZSMTPSERVER = host;
        m->SZSMTPPORT = sink.port();
        m->SZUSER = "bob";
        m->SZPASS = "s3cret";
        m->FHIDEWINDOW = 1;
        RecordingWindows windows;
        test::BoundWindows bound(&MailWindows::bind, &windows);
        cSMTP smtp;
        smtp.LIDLETIMEOUT = 20;
        const int rc = smtp.mComposeMail(*m);
        rows = windows.rows;
        return rc;
    };
    std::vector<ErrorReportRow> rows;
    EXPECT_EQ(send(rows), -1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].CODE, cSMTP::kPlainLogin);
    EXPECT_EQ(rows[0].CODESTR.str(),
              "Пароль не передаётся по незащищённому соединению (" + host +
                  "): внутренний сервер банка без TLS разрешает ключ PlainLoginServers раздела "
                  "[Mail] файла TQ_EXD.ini");
    EXPECT_FALSE(std::filesystem::exists(dir / "1.eml"));

    test::writeFile(settings, "[Mail]\r\nPlainLoginServers=mail.bank.local; " + host + "\r\n");
    EXPECT_EQ(send(rows), 0);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(test::readFile(dir / "1.env"), "a@example.org\nb@example.org\ntls=0\nauth=True\n");
}

} // namespace
} // namespace tq
