// The transport-server client end to end: its connection and HTTP exchange against the test
// transport server and against a Python digest server, curl against the test server, and the
// client's settings, trace and connection entries.
#include "net/bindings/mib.h"
#include "net/bindings/ws.h"
#include "net/peer_process.h"
#include "net/svk/ip_server.h"
#include "net/svk/md5.h"
#include "net/svk/svk.h"
#include "net/svk/svk_connection_view.h"
#include "net/svk/svk_windows.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/ini.h"
#include "platform/picture.h"
#include "platform/proc.h"
#include "platform/socket_window.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tq {
namespace {

using test::TempDir;

// Statuses the attached window was shown, in order.
class RecordingView : public SvkConnectionView {
public:
    std::vector<int32_t> shown;
    std::string lastText;
    void showConnectStatus(int32_t status, std::string_view text, std::string_view,
                           std::string_view, bool) override {
        shown.push_back(status);
        lastText = text;
    }
};

// One attached window with one connection entry; runs the window until every task ended
// (or the connection closed).
struct Session {
    cSVK& svk;
    SocketWindow window;
    Queue<gConnection> connections;
    int32_t id = 1, status = 0;
    cstring<81> statusText;
    RecordingView view;
    tq::GCB_SVK g;

    Session(cSVK& s, const std::string& addr, int port, const std::string& user,
            const std::string& pass, const std::string& iface = "")
        : svk(s) {
        gConnection e;
        e.ID_CONNECTION = 1;
        e.SZPROT = "HTTP";
        e.SZADDR = addr;
        e.LPORT = port;
        e.SZIF = iface;
        e.SZHUSER = user;
        e.SZHPASS = pass;
        connections.add(e);
        g.FINIT = 1;
        g.PWINDOW = &view;
        g.HCLIENTWND = g.HWND = window.handle();
        g.PID_CONNECTION = &id;
        g.PLCONNECTSTATUS = &status;
        g.PSZCONNECTSTATUS = &statusText;
        g.PQCONNECTIONS = &connections;
        svk.onTaskDone = [this] {
            if (svk.PQTASK->empty())
                window.close();
        };
    }
    // Attaches, connects, runs, detaches; the connect result.
    int run() {
        svk.mSVKWindow(g, 1);
        int r = svk.mConnect();
        if (status != 0)
            window.run(std::chrono::seconds(20));
        svk.mSVKWindow(g, 2);
        svk.onTaskDone = nullptr;
        return r;
    }
};

struct Client {
    TempDir dir;
    test::StartFolder start{dir.str()};
    cSVK svk;
    Client() {
        svk.INIFILE = (dir / "zn_UFEBC.ini").string();
        EXPECT_EQ(svk.mInit(), 0);
        svk.SZBODYFOLDER = dir.str();
    }
};

void writeMessages(const TempDir& dir, std::vector<std::string> names) {
    std::filesystem::create_directories(dir / "out");
    for (const auto& n : names)
        test::writeFile(dir / "out" / n, "x");
}

// The whole road: an entry whose interface is "localhost" starts the test transport server on
// the entry's port, the client connects, is challenged, answers with its digest, reads the
// server's version and the list of waiting messages.
TEST(SvkClient, ListsMessagesFromTheTestServerOverDigest) {
    Client c;
    writeMessages(c.dir, {"EPD_0001.ubf", "EPD_0002.ubf"});
    c.svk.SZTEST_USER = "svkuser";
    c.svk.SZTEST_PASS = "Пароль-1";
    c.svk.SZTEST_FOLDER = (c.dir / "out").string();
    // A free port for the entry.
    cIPServer probe;
    uint16_t port = probe.mStartServer(
        0, [](cIPServer&, intptr_t) { return 0; }, "probe");
    ASSERT_GT(port, 0);
    probe.mStopServer(0);
    probe.mKill();

    Queue<gSVKTrace> trace, errors;
    c.svk.mSetTraceQueues(&trace, &errors);
    Session s(c.svk, "localhost", port, "svkuser", "Пароль-1", "localhost");
    EXPECT_EQ(s.run(), 0);
    c.svk.mTest(99999);

    EXPECT_EQ(c.svk.FAUTHFAILED, 0);
    EXPECT_EQ(c.svk.SZSVKVER.view(), "Тестовый сервер СВК 1.0");
    ASSERT_EQ(c.svk.GMESSAGELIST.PQMESSAGEITEM.records(), 2u);
    EXPECT_EQ(c.svk.GMESSAGELIST.PQMESSAGEITEM[1].LEGACYTRANSPORTFILENAME.view(), "EPD_0001.ubf");
    EXPECT_EQ(c.svk.GMESSAGELIST.PQMESSAGEITEM[2].INSTANCEID.size(), 32u);
    EXPECT_TRUE(c.svk.PQTASK->empty());
    // Connected, sending, receiving, back to idle, closed at the end.
    EXPECT_EQ(s.view.shown.front(), 2);
    EXPECT_NE(std::find(s.view.shown.begin(), s.view.shown.end(), 5), s.view.shown.end());
    EXPECT_EQ(s.view.shown.back(), 0);
    EXPECT_EQ(s.statusText.view(), "Соединения нет");
    bool versionTraced = false;
    for (const auto& t : trace)
        versionTraced |= t.SZTEXT.view() == "Версия СВК Тестовый сервер СВК 1.0";
    EXPECT_TRUE(versionTraced);
    // The body files went to the folder the client was given, one per reply, none overwritten.
    int bins = 0;
    for (const auto& f : std::filesystem::directory_iterator(c.dir.path()))
        bins += f.path().extension() == ".bin";
    EXPECT_GE(bins, 4);
}

// Without a body folder of the caller's the replies' bodies leave nothing behind: none in the
// start folder, and the private temporary folder goes with the client.
TEST(SvkClient, BodyFilesWithoutAFolderLeaveNothingBehind) {
    TempDir tmp;
    const char* was = std::getenv("TMPDIR");
    const std::string before = was ? was : "";
    ::setenv("TMPDIR", tmp.str().c_str(), 1);
    TempDir dir;
    {
        test::StartFolder start{dir.str()};
        cSVK svk;
        svk.INIFILE = (dir / "zn_UFEBC.ini").string();
        ASSERT_EQ(svk.mInit(), 0);
        writeMessages(dir, {"EPD_0001.ubf"});
        svk.SZTEST_USER = "svkuser";
        svk.SZTEST_PASS = "Пароль-1";
        svk.SZTEST_FOLDER = (dir / "out").string();
        cIPServer probe;
        uint16_t port = probe.mStartServer(
            0, [](cIPServer&, intptr_t) { return 0; }, "probe");
        ASSERT_GT(port, 0);
        probe.mStopServer(0);
        probe.mKill();
        Session s(svk, "localhost", port, "svkuser", "Пароль-1", "localhost");
        EXPECT_EQ(s.run(), 0);
        svk.mTest(99999);
        EXPECT_EQ(svk.SZSVKVER.view(), "Тестовый сервер СВК 1.0");
    }
    if (was)
        ::setenv("TMPDIR", before.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    for (const auto& f : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(f.path().extension(), ".bin") << f.path();
    for (const auto& f : std::filesystem::recursive_directory_iterator(tmp.path()))
        EXPECT_NE(f.path().extension(), ".bin") << f.path();
    for (const auto& f : std::filesystem::directory_iterator(tmp.path()))
        EXPECT_EQ(f.path().filename().string().rfind("tq_svk_body", 0), std::string::npos)
            << f.path();
}

TEST(SvkClient, WrongPasswordIsAnsweredOnceAndTheTaskGivenUp) {
    Client c;
    c.svk.SZTEST_USER = "svkuser";
    c.svk.SZTEST_PASS = "right";
    uint16_t port = c.svk.mStartTestServer(0);
    ASSERT_GT(port, 0);
    Queue<gSVKTrace> trace, errors;
    c.svk.mSetTraceQueues(&trace, &errors);
    c.svk.mAddTask(3, 6, "/KbrInterface/System/Version.aspx");
    Session s(c.svk, "127.0.0.1", port, "svkuser", "wrong");
    s.run();
    c.svk.mTest(99999);
    EXPECT_EQ(c.svk.FAUTHFAILED, 1);
    EXPECT_EQ(c.svk.LLASTRETCODE, 401);
    EXPECT_TRUE(c.svk.PQTASK->empty());
    int refused = 0;
    for (const auto& e : errors)
        refused += e.SZTEXT.view().find("авторизацию") != std::string_view::npos;
    EXPECT_EQ(refused, 1);
}

// A server that refuses the authorisation leaves the connection up with nothing going through
// it; its state says the server refused, not merely that the bank is on line: a wrong password
// or no HTTP user of the test server (401 twice), and a user the server knows and forbids (403).
TEST(SvkClient, ConnectionStateSaysTheServerRefusedTheAuthorisation) {
    struct Case {
        const char* what;
        const char* user;
        const char* password;
        bool forbid;
    };
    for (const Case& k : {Case{"wrong password", "svk", "wrong", false},
                          Case{"no HTTP user", "", "", false},
                          Case{"forbidden", "svk", "s3cret", true}}) {
        SCOPED_TRACE(k.what);
        Client c;
        std::vector<std::string> args = {"/usr/bin/python3",
                                         tq::test::sourceDir() + "/tests/net/peers/digest_peer.py",
                                         "--user", "svk", "--password", "s3cret", "--http11"};
        if (k.forbid)
            args.push_back("--forbid");
        test::PeerProcess peer(args);
        ASSERT_GT(peer.port(), 0);
        std::vector<std::string> states;
        struct StateView : RecordingView {
            std::vector<std::string>* states;
            void showConnectStatus(int32_t status, std::string_view text, std::string_view b,
                                   std::string_view t, bool f) override {
                RecordingView::showConnectStatus(status, text, b, t, f);
                states->push_back(std::to_string(status) + " " + std::string(text));
            }
        };
        StateView view;
        view.states = &states;
        c.svk.mAddTask(3, 6, "/KbrInterface/System/Version.aspx");
        Session s(c.svk, "127.0.0.1", peer.port(), k.user, k.password);
        s.g.PWINDOW = &view;
        s.run();
        EXPECT_EQ(c.svk.FAUTHFAILED, 1);
        EXPECT_EQ(c.svk.LLASTRETCODE, k.forbid ? 403 : 401);
        bool refusedWhileUp = false;
        for (const std::string& st : states) {
            refusedWhileUp |= st == "3 На связи с банком: сервер не принял авторизацию";
            // Once refused, the bank is never shown plainly on line.
            if (refusedWhileUp) {
                EXPECT_NE(st, "3 На связи с банком");
            }
        }
        EXPECT_TRUE(refusedWhileUp) << ::testing::PrintToString(states);
        EXPECT_EQ(s.statusText.view(), "Соединения нет: сервер не принял авторизацию");
    }
}

// Against a server written with Python's own digest check: MD5 and MD5-sess, qop "auth"; a
// wrong password is answered exactly once.
TEST(SvkClient, PythonDigestServerAcceptsTheClientAndSeesOneAnswerForAWrongPassword) {
    for (const char* alg : {"MD5", "MD5-sess"})
        for (const char* password : {"s3cret", "wrong"}) {
            Client c;
            std::string record = (c.dir / "auth.txt").string();
            test::PeerProcess peer({"/usr/bin/python3",
                                    tq::test::sourceDir() + "/tests/net/peers/digest_peer.py",
                                    "--user", "svk", "--password", "s3cret", "--algorithm", alg,
                                    "--record", record, "--http11"});
            int port = peer.port();
            ASSERT_GT(port, 0);
            std::string body;
            c.svk.onBody = [&](const char* d, std::size_t n) { body.append(d, n); };
            c.svk.mAddTask(3, 6, "/KbrInterface/System/Version.aspx");
            Session s(c.svk, "127.0.0.1", port, "svk", password);
            s.run();
            std::ifstream in(record);
            std::vector<std::string> answers;
            for (std::string line; std::getline(in, line);)
                answers.push_back(line);
            ASSERT_EQ(answers.size(), 1u) << alg << " " << password;
            EXPECT_NE(answers[0].find("algorithm=" + std::string(alg)), std::string::npos)
                << answers[0];
            if (std::string(password) == "s3cret") {
                EXPECT_EQ(c.svk.LLASTRETCODE, 200) << alg;
                EXPECT_NE(body.find("digest-ok"), std::string::npos);
                EXPECT_EQ(c.svk.FAUTHFAILED, 0);
            } else {
                EXPECT_EQ(c.svk.LLASTRETCODE, 401) << alg;
                EXPECT_EQ(c.svk.FAUTHFAILED, 1);
            }
        }
}

// curl as the peer of the client's test server, whose one user is "svk" with "s3cret"; false
// when curl is not installed.
bool curlPeer(Client& c) {
    c.svk.SZTEST_USER = "svk";
    c.svk.SZTEST_PASS = "s3cret";
    return test::haveProgram("curl");
}

// Files go to the test server as POSTs after the digest challenge: the server keeps their
// bytes under the message identifier it answers with, and a file's own name (blanks and "%"
// included) only travels in the query. A file the server refuses and one that is not there end
// their tasks with the reason.
TEST(SvkClient, SendsFilesAndTheServerKeepsThemUnderItsOwnNames) {
    Client c;
    c.svk.SZTEST_USER = "svkuser";
    c.svk.SZTEST_PASS = "Пароль-1";
    std::filesystem::create_directories(c.dir / "taken");
    c.svk.SZTEST_UPLOAD_FOLDER = (c.dir / "taken").string();
    c.svk.LTEST_UPLOAD_MAX = 100000;
    uint16_t port = c.svk.mStartTestServer(0);
    ASSERT_GT(port, 0);
    // Bytes of every value, larger than one socket send and one server read.
    std::string bytes;
    for (int i = 0; i < 70000; ++i)
        bytes += static_cast<char>((i * 7 + i / 256) & 0xFF);
    struct Case {
        std::string name; // the file's name in the client's folder
        std::string data;
        int32_t code;
        const char* state;
    } cases[] = {
        {"PEPD_05_000000100.xml", bytes, 200, "Принято сервером"},
        {"..%2F..%2Fevil 100%.ed", "x", 200, "Принято сервером"},
        {"absent.ed", "", 0, "Не отправлено: файл не найден"},
        // Refused unread, and the connection ends: last.
        {"big.ed", std::string(100001, 'b'), 413, "Не принято сервером: 413 Payload Too Large"},
    };
    for (const Case& k : cases) {
        if (k.name != "absent.ed")
            test::writeFile(c.dir / k.name, k.data);
        c.svk.mAddTask(4, 6, (c.dir / k.name).string());
    }
    Session s(c.svk, "127.0.0.1", port, "svkuser", "Пароль-1");
    std::vector<gSentMessage> answers;
    auto closeWhenDone = c.svk.onTaskDone;
    c.svk.onTaskDone = [&] {
        if (c.svk.GHTTP.EREQUEST == 4)
            answers.push_back(c.svk.GSENT);
        closeWhenDone();
    };
    s.run();
    c.svk.mTest(99999);
    ASSERT_EQ(answers.size(), std::size(cases));
    std::size_t kept = 0;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const Case& k = cases[i];
        const gSentMessage& a = answers[i];
        EXPECT_EQ(a.LRETCODE, k.code) << k.name;
        EXPECT_EQ(a.SZSTATUS.view(), k.state) << k.name;
        if (k.code != 200) {
            EXPECT_TRUE(a.INSTANCEID.empty()) << k.name;
            continue;
        }
        ++kept;
        ASSERT_EQ(a.INSTANCEID.size(), 32u) << k.name;
        EXPECT_EQ(a.RECEIVETIME.view().substr(0, 10), dateText(today(), "@d10-", true));
        EXPECT_EQ(test::readFile(c.dir / "taken" / (a.INSTANCEID.str() + ".bin")), k.data);
    }
    // Nothing but the kept files: no name the client gave reached the disk.
    std::size_t files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(c.dir / "taken"))
        files += e.is_regular_file();
    EXPECT_EQ(files, kept);
}

// What the server does with bodies it should not take, asked by curl: no folder to keep files
// in, a name that is a path, a length past the limit, and a body of no stated length.
TEST(SvkTestServer, CurlUploadsAreKeptOnlyWhenTheyMayBe) {
    Client c;
    if (!curlPeer(c))
        GTEST_SKIP() << "curl is not installed";
    c.svk.LTEST_UPLOAD_MAX = 1000;
    uint16_t port = c.svk.mStartTestServer(0);
    ASSERT_GT(port, 0);
    test::writeFile(c.dir / "packet.xml", "<PacketEPD/>");
    test::writeFile(c.dir / "big.xml", std::string(1001, 'b'));
    const std::string url = "http://127.0.0.1:" + std::to_string(port) +
                            "/KbrInterface/System/Main.aspx?Method=Upload&FileName=";
    auto curl = [&](const std::string& name, const std::string& file,
                    std::vector<std::string> extra = {}) {
        std::vector<std::string> argv{"curl",   "-s",  "-D", "-", "--max-time", "20", "--digest",
                                      "-u",     "svk:s3cret", "--data-binary",
                                      "@" + (c.dir / file).string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        argv.push_back(url + name);
        return test::run(argv).out;
    };
    // Without a folder to keep them in, files are refused.
    EXPECT_NE(curl("packet.xml", "packet.xml").find("403 Forbidden"), std::string::npos);
    std::filesystem::create_directories(c.dir / "taken");
    c.svk.SZTEST_UPLOAD_FOLDER = (c.dir / "taken").string();
    struct Case {
        std::string name, file;
        std::vector<std::string> extra;
        const char* status;
    } cases[] = {
        {"packet.xml", "packet.xml", {}, "200 OK"},
        {"..%2Fpacket.xml", "packet.xml", {}, "400 Bad Request"},
        {"a%5Cb", "packet.xml", {}, "400 Bad Request"},
        {"", "packet.xml", {}, "400 Bad Request"},
        {"x%0D%0Ay", "packet.xml", {}, "400 Bad Request"},
        {"big.xml", "big.xml", {}, "413 Payload Too Large"},
        {"chunked.xml", "packet.xml", {"-H", "Transfer-Encoding: chunked"}, "411 Length Required"},
    };
    for (const Case& k : cases)
        EXPECT_NE(curl(k.name, k.file, k.extra).find(k.status), std::string::npos) << k.name;
    std::size_t taken = 0;
    for (const auto& e : std::filesystem::directory_iterator(c.dir / "taken")) {
        ++taken;
        EXPECT_EQ(test::readFile(e.path()), "<PacketEPD/>");
        EXPECT_EQ(e.path().extension(), ".bin");
    }
    EXPECT_EQ(taken, 1u);
    c.svk.mTest(99999);
}

// curl's digest against the test server: let in with the password, refused without it, and
// a request without any Authorization gets the challenge of a 128-digit nonce.
TEST(SvkTestServer, CurlDigestIsLetInOnlyWithThePassword) {
    Client c;
    if (!curlPeer(c))
        GTEST_SKIP() << "curl is not installed";
    c.svk.SZTEST_REALM = "svk.test";
    uint16_t port = c.svk.mStartTestServer(0);
    ASSERT_GT(port, 0);
    std::string url = "http://127.0.0.1:" + std::to_string(port) + "/KbrInterface/System/";
    auto curl = [&](std::vector<std::string> extra, const std::string& page) {
        std::vector<std::string> argv{"curl", "-s", "-D", "-", "--max-time", "20"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        argv.push_back(url + page);
        return test::run(argv);
    };
    auto ok = curl({"--digest", "-u", "svk:s3cret"}, "Main.aspx?Method=List");
    EXPECT_NE(ok.out.find("HTTP/1.1 200 OK"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("<MessageList>"), std::string::npos);
    auto bad = curl({"--digest", "-u", "svk:nope"}, "Version.aspx");
    EXPECT_EQ(bad.out.find("200 OK"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("401 Unauthorized"), std::string::npos);
    auto plain = curl({}, "Version.aspx");
    EXPECT_NE(plain.out.find("Content-Length: 66\r\n"), std::string::npos) << plain.out;
    auto n = plain.out.find("nonce=\"");
    ASSERT_NE(n, std::string::npos);
    std::string nonce = plain.out.substr(n + 7, plain.out.find('"', n + 7) - n - 7);
    EXPECT_EQ(nonce.size(), 128u);
    EXPECT_EQ(nonce.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_NE(plain.out.find("algorithm=MD5-sess"), std::string::npos);
    c.svk.mTest(99999);
}

int connectTo(uint32_t addr, uint16_t port, uint32_t from = 0) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (from) {
        sockaddr_in s{};
        s.sin_family = AF_INET;
        s.sin_addr.s_addr = from;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&s), sizeof s) != 0) {
            ::close(fd);
            return -1;
        }
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = addr;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
}

std::string exchange(int fd, const std::string& request) {
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string out;
    char b[4096];
    for (ssize_t n; (n = ::recv(fd, b, sizeof b, 0)) > 0;) {
        out.append(b, static_cast<std::size_t>(n));
        if (out.find("\r\n\r\n") != std::string::npos)
            break;
    }
    return out;
}

// What the test server refuses: more connections than its cap, more from one address than
// that address's share, an endless header, a request body, a nonce it never gave out; and it
// is not reachable from other addresses.
TEST(SvkTestServer, RefusesWhatItShouldNotServe) {
    Client c;
    c.svk.SZTEST_USER = "svk";
    c.svk.SZTEST_PASS = "s3cret";
    uint16_t port = c.svk.mStartTestServer(0);
    ASSERT_GT(port, 0);
    const uint32_t lo = inet_addr("127.0.0.1");

    // Two addresses fill the port, each its share; every peer has been heard, so none makes
    // room: one more from either address, or from a third, is closed at once.
    const uint32_t second = inet_addr("127.0.0.2"), third = inet_addr("127.0.0.3");
    std::vector<int> held;
    for (int i = 0; i < cIPServer::kMaxConnections; ++i) {
        int fd = connectTo(lo, port, i < cIPServer::kMaxPerAddress ? lo : second);
        ASSERT_GE(fd, 0);
        held.push_back(fd);
        EXPECT_NE(exchange(fd, "GET / HTTP/1.1\r\nHost: x\r\n\r\n").find("401"), std::string::npos);
    }
    for (uint32_t from : {lo, second, third}) {
        int extra = connectTo(lo, port, from);
        ASSERT_GE(extra, 0);
        EXPECT_EQ(exchange(extra, "GET / HTTP/1.1\r\nHost: x\r\n\r\n"), ""); // closed at once
        ::close(extra);
    }
    for (int fd : held)
        ::close(fd);

    // Once the held ones are gone, connections are served again.
    std::string served;
    for (int i = 0; i < 50 && served.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        int fd = connectTo(lo, port);
        served = exchange(fd, "GET / HTTP/1.1\r\n\r\n");
        ::close(fd);
    }
    EXPECT_NE(served.find("401"), std::string::npos);

    struct Case {
        const char* what;
        std::string request;
        const char* status;
    } cases[] = {
        {"endless header", "GET / HTTP/1.1\r\nX: " + std::string(9000, 'a') + "\r\n\r\n", "431"},
        {"body", "POST /KbrInterface/System/Main.aspx HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc",
         "405"},
        {"foreign nonce",
         "GET /KbrInterface/System/Version.aspx HTTP/1.1\r\nAuthorization: Digest "
         "username=\"svk\",realm=\"svk-test\",nonce=\"ABCD\",uri=\"/KbrInterface/System/"
         "Version.aspx\",response=\"0123456789abcdef0123456789abcdef\",qop=auth,nc=00000001,"
         "cnonce=\"x\"\r\n\r\n",
         "401"},
    };
    for (const auto& k : cases) {
        int fd = connectTo(lo, port);
        ASSERT_GE(fd, 0);
        EXPECT_NE(exchange(fd, k.request).find(k.status), std::string::npos) << k.what;
        ::close(fd);
    }
    // Listening on the loopback address only: the machine's other addresses are refused.
    std::vector<std::string> ifaces;
    cMIB().mGetInterfaces(ifaces);
    for (std::size_t i = 1; i < ifaces.size(); ++i)
        EXPECT_EQ(connectTo(inet_addr(ifaces[i].c_str()), port), -1) << ifaces[i];
    c.svk.mTest(99999);
}

// A server that answers each request of one connection with scripted bytes, sent in the
// pieces given, and closes after the last.
class ScriptedServer {
public:
    explicit ScriptedServer(std::vector<std::vector<std::string>> replies)
        : replies_(std::move(replies)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = inet_addr("127.0.0.1");
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 1);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~ScriptedServer() {
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    uint16_t port = 0;
    std::vector<std::string> requests;

private:
    void serve() {
        int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0)
            return;
        timeval tv{10, 0};
        setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        for (const auto& pieces : replies_) {
            std::string req;
            char b[2048];
            while (req.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(c, b, sizeof b, 0);
                if (n <= 0)
                    break;
                req.append(b, static_cast<std::size_t>(n));
            }
            requests.push_back(req);
            for (const auto& p : pieces) {
                ::send(c, p.data(), p.size(), MSG_NOSIGNAL);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        ::close(c);
    }
    int fd_ = -1;
    std::vector<std::vector<std::string>> replies_;
    std::thread thread_;
};

// Replies framed every way HTTP allows, arriving in pieces that cut through lines and chunk
// sizes; the version is read from each.
TEST(SvkClient, ReadsRepliesInAnyFramingAndPieces) {
    const std::string xml = "<ResponseInfo><Description>Версия 7</Description></ResponseInfo>";
    auto hex = [](std::size_t n) {
        char b[16];
        std::snprintf(b, sizeof b, "%zx", n);
        return std::string(b);
    };
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
    } cases[] = {
        {"length",
         {"HTTP/1.1 200 OK\r\ncontent-length: " + std::to_string(xml.size()) + "\r\n\r\n" + xml}},
        {"chunked in pieces",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r",
          "\n" + hex(10) + "\r\n" + xml.substr(0, 10) + "\r", "\n" + hex(xml.size() - 10),
          "\r\n" + xml.substr(10) + "\r\n0\r\n", "\r\n"}},
        {"to the close", {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", xml}},
    };
    for (const auto& k : cases) {
        Client c;
        ScriptedServer server({k.pieces});
        c.svk.mAddTask(2, 6);
        Session s(c.svk, "127.0.0.1", server.port, "u", "p");
        s.run();
        EXPECT_EQ(c.svk.SZSVKVER.view(), "Версия 7") << k.what;
        EXPECT_EQ(c.svk.LLASTRETCODE, 200) << k.what;
        ASSERT_EQ(server.requests.size(), 1u);
        EXPECT_EQ(server.requests[0].rfind("GET /KbrInterface/System/Version.aspx HTTP/1.1\r\n", 0),
                  0u);
    }
}

// A reply that breaks the rules ends the connection and the task, and says why; it never
// completes as a success.
TEST(SvkClient, ABrokenReplyFailsTheTask) {
    struct Case {
        const char* what;
        std::string reply;
    } cases[] = {
        {"endless header", "HTTP/1.1 200 OK\r\nX: " + std::string(70000, 'a')},
        {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"},
        {"cut body", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort"},
    };
    for (const auto& k : cases) {
        Client c;
        Queue<gSVKTrace> trace, errors;
        c.svk.mSetTraceQueues(&trace, &errors);
        ScriptedServer server({{k.reply}});
        c.svk.mAddTask(3, 6, "/x");
        Session s(c.svk, "127.0.0.1", server.port, "u", "p");
        s.run();
        EXPECT_NE(c.svk.LLASTRETCODE, 200) << k.what;
        EXPECT_EQ(s.status, 0) << k.what;
        bool said = false;
        for (const auto& e : errors)
            said |= e.SZTEXT.view().find("Ошибка в ответе сервера") != std::string_view::npos;
        EXPECT_TRUE(said) << k.what;
    }
}

TEST(SvkConnection, UnknownEntryRefusesToConnectAndNewIdsNeverCollide) {
    Client c;
    test::ScriptedUi ui;
    ui.on("Ошибка связи", "не найдена", BtnOk);
    Session s(c.svk, "127.0.0.1", 1, "u", "p");
    s.id = 7; // no such entry
    EXPECT_EQ(s.run(), -2);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(ui.boxes().size(), 1u);

    Queue<gConnection> q;
    for (int32_t id : {1, 2, 3}) {
        gConnection e;
        e.ID_CONNECTION = id;
        q.add(e);
    }
    q.del(2); // 1 and 3 are left
    EXPECT_EQ(cSVK::mNewConnectionID(q), 4);
    EXPECT_EQ(cSVK::mNewConnectionID(Queue<gConnection>{}), 1);
}

// A server that refuses the connection: one box in Russian, the step's own words after
// "Подробности:", and the connection back at rest.
TEST(SvkConnection, ARefusedConnectionIsReportedInRussian) {
    int port = 0;
    {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        socklen_t n = sizeof a;
        ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n), 0);
        port = ntohs(a.sin_port);
        ::close(fd); // nothing listens there now
    }
    Client c;
    test::ScriptedUi ui;
    ui.on("Ошибка связи",
          "Ошибка соединения 10061|WSAECONNREFUSED:|Попытка соединения отвергнута."
          "||Подробности: CallBack_mSVKTCPClient",
          BtnOk, 1);
    Session s(c.svk, "127.0.0.1", port, "u", "p");
    c.svk.mSVKWindow(s.g, 1);
    c.svk.mConnect();
    s.window.run(std::chrono::seconds(2));
    c.svk.mSVKWindow(s.g, 2);
    c.svk.onTaskDone = nullptr;
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_EQ(s.status, 0);
}

// The entry window as a test binds it: it answers "Да" after changing the name.
class EntryWindows : public SvkWindows {
public:
    int md5TestWindow() override { return 0; }
    int digestCheckWindow(cSVK&) override { return 0; }
    int winInetTestWindow(cSVK&) override { return 0; }
    int connectionWindow(gConnection& rec, int32_t mode,
                         const std::vector<std::string>& ifs) override {
        interfaces = ifs;
        modes.push_back(mode);
        rec.SZNAME = "изменено";
        return answer;
    }
    std::vector<std::string> interfaces;
    std::vector<int32_t> modes;
    int answer = 1;
};

TEST(SvkConnection, EntryWindowAddsWithAFreshIdChangesAndDeletes) {
    Client c;
    EntryWindows w;
    SvkWindows* before = SvkWindows::bind(&w);
    Queue<gConnection> q;
    for (int32_t id : {1, 5}) {
        gConnection e;
        e.ID_CONNECTION = id;
        q.add(e);
    }
    gConnection cur = q[2];
    EXPECT_EQ(c.svk.mEditConnection(q, cur, 1), 1);
    ASSERT_EQ(q.records(), 3u);
    EXPECT_EQ(q[3].ID_CONNECTION, 6);
    EXPECT_EQ(w.interfaces.front(), "Any");
    EXPECT_NE(std::find(w.interfaces.begin(), w.interfaces.end(), "localhost"), w.interfaces.end());
    cur = q[1];
    EXPECT_EQ(c.svk.mEditConnection(q, cur, 2), 1);
    EXPECT_EQ(q[1].SZNAME.view(), "изменено");
    w.answer = 0; // cancelled: nothing is written
    cur = q[2];
    EXPECT_EQ(c.svk.mEditConnection(q, cur, 3), 0);
    EXPECT_EQ(q.records(), 3u);
    w.answer = 1;
    EXPECT_EQ(c.svk.mEditConnection(q, cur, 3), 1);
    EXPECT_EQ(q.records(), 2u);
    EXPECT_EQ(cSVK::mNewConnectionID(q), 7);
    SvkWindows::bind(before);
}

TEST(SvkSettings, NodesAndAddressesRoundTripAndThePasswordStaysOutOfTheSettingsFile) {
    Client c;
    const char* nodes[8] = {"", "11", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(c.svk.mSetNodes(nodes), 1);
    EXPECT_EQ(c.svk.SZNATO.view(), "11");
    EXPECT_EQ(c.svk.SZNA.view(), "00");
    const char* sed[4] = {nullptr, nullptr, "1234567890", "1.2.3"};
    EXPECT_EQ(c.svk.mSetSED(sed), 1);
    char b0[64], b1[64], b2[64], b3[64];
    char* out[4] = {b0, b1, b2, b3};
    EXPECT_EQ(c.svk.mGetSED(out, 64), 1);
    EXPECT_STREQ(b2, "1234567890"); // kept in memory
    EXPECT_STREQ(b3, "1.2.3");      // read back from the file
    char* none[8] = {};
    EXPECT_EQ(c.svk.mGetNodes(none, 64), 0);
    int32_t v = 0;
    EXPECT_EQ(c.svk.mSetPKCS7(&v, 2), 0);
    EXPECT_EQ(c.svk.mGetPKCS7(&v, 0), 1);
    EXPECT_EQ(v, 1);

    c.svk.mSetHttpCredentials("operator", "Секрет-42");
    c.svk.mSaveSettings();
    std::string ini = test::readFile(c.svk.INIFILE.str());
    EXPECT_NE(ini.find("HTTP_User=operator"), std::string::npos);
    EXPECT_EQ(ini.find("Секрет-42"), std::string::npos);
    EXPECT_EQ(ini::getString(c.svk.mSecretsFile(), "SVK", "HTTP_Pass"), "Секрет-42");

    // A restart forgets the UIS given by command 30 and keeps the OID.
    cSVK again;
    again.INIFILE = c.svk.INIFILE;
    ASSERT_EQ(again.mInit(), 0);
    EXPECT_EQ(again.SZUISTOSED.view(), "5555555888");
    EXPECT_EQ(again.SZOID_ENCODE_FORSED.view(), "1.2.3");
    EXPECT_EQ(again.SZHTTP_PASS.view(), "");
}

TEST(SvkTrace, NothingUntilQueuesAreRegisteredThenErrorsWithoutTrailingBlanks) {
    Client c;
    test::writeFile(c.dir / "SVK_Trace.txt", "old");
    c.svk.mTrace(8, "before");
    EXPECT_EQ(test::readFile(c.dir / "SVK_Trace.txt"), "old");
    Queue<gSVKTrace> trace, errors;
    c.svk.mSetTraceQueues(&trace, &errors);
    c.svk.mTrace(0, "info line");
    c.svk.mTrace(8, "error line   ");
    ASSERT_EQ(errors.records(), 1u);
    EXPECT_EQ(errors[1].SZTEXT.view(), "error line");
    EXPECT_EQ(errors[1].LLEVEL, 8);
    EXPECT_EQ(trace.records(), 3u); // with the registration line
    std::string file = test::readFile(c.dir / "SVK_Trace.txt");
    EXPECT_EQ(file.find("old"), std::string::npos);
    EXPECT_NE(file.find("    8 error line\r\n"), std::string::npos);
}

// A caller whose lists live on another thread takes the lines through a sink: every line
// once, error lines marked, each thread's lines in their order; once let go, no call follows.
TEST(SvkTrace, ASinkTakesEveryLineInOrderAndNothingOnceLetGo) {
    Client c;
    std::mutex m;
    std::vector<std::pair<std::string, bool>> got;
    auto count = [&] {
        std::lock_guard lock(m);
        return got.size();
    };
    c.svk.mSetTraceSink([&](const gSVKTrace& r, bool error) {
        std::lock_guard lock(m);
        got.emplace_back(r.SZTEXT.str(), error);
    });
    ASSERT_EQ(count(), 1u); // the registration line
    auto lines = [&](char who) {
        for (int i = 0; i < 200; ++i)
            c.svk.mTrace(i % 3 == 0 ? 8 : 0, std::string(1, who) + std::to_string(i) + "  ");
    };
    std::thread a(lines, 'a'), b(lines, 'b');
    a.join();
    b.join();
    {
        std::lock_guard lock(m);
        ASSERT_EQ(got.size(), 401u);
        int next[2] = {0, 0};
        for (std::size_t i = 1; i < got.size(); ++i) {
            const int who = got[i].first[0] - 'a';
            ASSERT_EQ(got[i].first, std::string(1, got[i].first[0]) + std::to_string(next[who]));
            EXPECT_EQ(got[i].second, next[who] % 3 == 0) << got[i].first;
            ++next[who];
        }
    }
    // Let go while another thread traces: nothing reaches the sink after that.
    std::atomic<bool> stop{false};
    std::thread t([&] {
        while (!stop)
            c.svk.mTrace(0, "more");
    });
    while (count() < 450)
        std::this_thread::yield();
    c.svk.mSetTraceSink(nullptr);
    const std::size_t after = count();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stop = true;
    t.join();
    EXPECT_EQ(count(), after);
}

// A send the socket refuses (would block) is tried again when the armed timer calls back: the
// retry asks the socket again, so what waits goes out as soon as the socket takes it, and a
// socket still full only arms the next retry. The peer on 127.0.0.1 reads nothing until told.
TEST(SvkClient, TheTimersRetrySendsWhatTheSocketRefused) {
    Client c;
    Queue<gSVKTrace> trace, errors;
    c.svk.mSetTraceQueues(&trace, &errors);
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    int small = 4096;
    ::setsockopt(server, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = inet_addr("127.0.0.1");
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(server, 1), 0);
    socklen_t alen = sizeof a;
    ::getsockname(server, reinterpret_cast<sockaddr*>(&a), &alen);
    std::mutex m;
    std::condition_variable cv;
    bool drain = false;
    std::string first, rest;
    std::thread peer([&] {
        const int p = ::accept(server, nullptr, nullptr);
        if (p < 0)
            return;
        timeval tv{10, 0};
        ::setsockopt(p, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        char b[4096];
        std::string got;
        while (got.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(p, b, sizeof b, 0);
            if (n <= 0)
                break;
            got.append(b, static_cast<std::size_t>(n));
        }
        {
            std::unique_lock lock(m);
            first = got;
            cv.notify_all();
            cv.wait_for(lock, std::chrono::seconds(20), [&] { return drain; });
        }
        got.clear();
        while (got.find("GET /second") == std::string::npos ||
               got.find("\r\n\r\n", got.find("GET /second")) == std::string::npos) {
            const ssize_t n = ::recv(p, b, sizeof b, 0);
            if (n <= 0)
                break;
            got.append(b, static_cast<std::size_t>(n));
        }
        std::lock_guard lock(m);
        rest = got;
        ::close(p);
    });

    // Connected: the first request goes out on the write event and the peer has it.
    c.svk.mAddTask(3, 6, "/first");
    Session s(c.svk, "127.0.0.1", ntohs(a.sin_port), "u", "p");
    c.svk.mSVKWindow(s.g, 1);
    c.svk.mConnect();
    {
        std::unique_lock lock(m);
        for (int i = 0; i < 40 && first.empty(); ++i) {
            lock.unlock();
            s.window.run(std::chrono::milliseconds(100));
            lock.lock();
        }
        ASSERT_EQ(first.rfind("GET /first HTTP/1.1\r\n", 0), 0u) << first;
    }
    // The socket is filled until it takes nothing more.
    const int fd = static_cast<int>(c.svk.SOCKET);
    ASSERT_GT(fd, 0);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    const std::string junk(4096, 'j');
    for (int round = 0; round < 200; ++round) {
        int taken = 0;
        while (::send(fd, junk.data(), junk.size(), MSG_DONTWAIT | MSG_NOSIGNAL) > 0)
            ++taken;
        if (taken == 0 && round > 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The second request meets the full socket: it waits, the flag is set.
    (*c.svk.PQTASK)[1].SZBUFF = "/second";
    c.svk.mTask_GetPage(nullptr);
    ASSERT_EQ(c.svk.PQHTTP2SEND->records(), 1u);
    EXPECT_EQ((*c.svk.PQHTTP2SEND)[1].SENT, 0);
    EXPECT_EQ(c.svk.GHTTP.FWOULDBLOCK, 1);
    auto wouldBlocks = [&] {
        int n = 0;
        for (const auto& t : trace)
            n += t.SZTEXT.view() == "mSendNext WouldBlock";
        return n;
    };
    EXPECT_EQ(wouldBlocks(), 1);
    // The timer's retry on a socket still full: still waiting, the next retry armed.
    c.svk.mSend(1);
    EXPECT_EQ(c.svk.PQHTTP2SEND->records(), 1u);
    EXPECT_EQ(wouldBlocks(), 2);
    // The peer reads; once the socket takes writes again, the timer's retry sends the request
    // (no write event is waited for: the window does not run meanwhile).
    {
        std::lock_guard lock(m);
        drain = true;
        cv.notify_all();
    }
    pollfd w{fd, POLLOUT, 0};
    ASSERT_EQ(::poll(&w, 1, 10000), 1);
    c.svk.mSend(1);
    EXPECT_EQ(c.svk.PQHTTP2SEND->records(), 0u) << "the retry sent nothing";
    c.svk.mSVKWindow(s.g, 2);
    c.svk.onTaskDone = nullptr;
    peer.join();
    ::close(server);
    std::lock_guard lock(m);
    const std::size_t at = rest.find("GET /second HTTP/1.1\r\n");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(rest.find_first_not_of('j'), at) << "the request follows what the socket held";
}

// The HTTP traffic files are written only when asked for, and never hold the Authorization.
TEST(SvkTrace, TrafficFilesOnlyWhenAskedAndWithoutTheAuthorization) {
    for (int on : {0, 1}) {
        Client c;
        ASSERT_TRUE(ini::putInt(c.svk.INIFILE.view(), "SVK", "HTTP_TraceFiles", on));
        c.svk.mLoadSettings();
        c.svk.SZTEST_USER = "svkuser";
        c.svk.SZTEST_PASS = "pw";
        uint16_t port = c.svk.mStartTestServer(0);
        c.svk.mAddTask(3, 6, "/KbrInterface/System/Version.aspx");
        Session s(c.svk, "127.0.0.1", port, "svkuser", "pw");
        s.run();
        c.svk.mTest(99999);
        EXPECT_EQ(c.svk.LLASTRETCODE, 200);
        int files = 0;
        for (const auto& f : std::filesystem::directory_iterator(c.dir.path())) {
            std::string name = f.path().filename().string();
            if (name.rfind("SVK_HTTP_", 0) != 0)
                continue;
            ++files;
            std::string text = test::readFile(f.path());
            EXPECT_EQ(text.find("response="), std::string::npos) << name;
            EXPECT_EQ(text.find("username="), std::string::npos) << name;
        }
        EXPECT_EQ(files > 0, on == 1);
    }
}

// The tool's own road: the test server as a process of its own, a page through the client's
// http-get, and the same page through curl, byte for byte.
TEST(SvkTool, HttpGetAgainstTheToolsTestServerMatchesCurl) {
    if (!test::haveProgram("curl"))
        GTEST_SKIP() << "curl is not installed";
    TempDir dir;
    test::writeFile(dir / "pw", "s3cret\n");
    std::filesystem::create_directories(dir / "out");
    test::writeFile(dir / "out" / "EPD_1.ubf", "x");
    test::PeerProcess server({tq::test::tqtoolPath(), "test-server", "--port", "0", "--user", "svk",
                              "--password-file", (dir / "pw").string(), "--folder",
                              (dir / "out").string()});
    int port = server.port();
    ASSERT_GT(port, 0);
    std::string url =
        "http://127.0.0.1:" + std::to_string(port) + "/KbrInterface/System/Main.aspx?Method=List";
    auto ours = test::tqtool({"http-get", url, "--user", "svk"}, "s3cret\n");
    ASSERT_EQ(ours.exitCode, 0) << ours.err;
    EXPECT_EQ(ours.out.rfind("HTTP/1.1 200 OK\n", 0), 0u) << ours.out;
    auto theirs =
        test::run({"curl", "-sf", "--max-time", "20", "--digest", "-u", "svk:s3cret", url});
    ASSERT_EQ(theirs.exitCode, 0);
    EXPECT_NE(theirs.out.find("EPD_1.ubf"), std::string::npos);
    cMD5 md5;
    char hex[33];
    md5.mMD5_Hex(theirs.out.data(), theirs.out.size(), hex);
    EXPECT_NE(ours.out.find("size " + std::to_string(theirs.out.size()) + "\n"), std::string::npos)
        << ours.out;
    EXPECT_NE(ours.out.find("md5 " + std::string(hex)), std::string::npos) << ours.out;

    auto wrong = test::tqtool({"http-get", url, "--user", "svk"}, "nope\n");
    EXPECT_NE(wrong.exitCode, 0);
    EXPECT_NE(wrong.out.find("401"), std::string::npos) << wrong.out;
}

// A password as long as the connection entry holds logs in whole, past the 30 characters an
// older field kept; a longer one is refused by the tool, naming the limit.
TEST(SvkTool, LongPasswordsLogInWholeOrAreRefused) {
    TempDir dir;
    std::filesystem::create_directories(dir / "out");
    for (std::size_t n : {31u, 40u, 63u, 64u}) {
        SCOPED_TRACE(n);
        const std::string password = std::string(n - 1, 'p') + "!";
        test::writeFile(dir / "pw", password + "\n");
        test::PeerProcess server({tq::test::tqtoolPath(), "test-server", "--port", "0", "--user",
                                  "svk", "--password-file", (dir / "pw").string(), "--folder",
                                  (dir / "out").string()});
        int port = server.port();
        ASSERT_GT(port, 0);
        std::string url = "http://127.0.0.1:" + std::to_string(port) +
                          "/KbrInterface/System/Main.aspx?Method=List";
        auto got = test::tqtool({"http-get", url, "--user", "svk"}, password + "\n");
        if (n <= 63) {
            EXPECT_EQ(got.exitCode, 0) << got.out << got.err;
            EXPECT_EQ(got.out.rfind("HTTP/1.1 200 OK\n", 0), 0u) << got.out;
        } else {
            EXPECT_NE(got.exitCode, 0);
            EXPECT_NE(got.err.find("longer than 63 characters"), std::string::npos) << got.err;
        }
    }
    cSVK svk;
    EXPECT_EQ(svk.mSetHttpCredentials("svk", std::string(63, 'p')), 0);
    EXPECT_EQ(svk.mSetHttpCredentials("svk", std::string(64, 'p')), -1);
}

TEST(SvkDateTemplate, PlaceholdersBecomeTheDate) {
    Client c;
    struct {
        const char* mask;
        const char* want;
    } cases[] = {{"C:\\In\\ССГГ\\ММДД", "C:\\In\\2024\\0305"},
                 {"X\\РР\\ДД", "X\\??\\05"},
                 {"C:\\Plain\\", "C:\\Plain\\"}};
    for (const auto& k : cases) {
        std::string out;
        EXPECT_EQ(c.svk.mFillDateTemplate(k.mask, dateFromYmd(2024, 3, 5), out), 0);
        EXPECT_EQ(out, k.want);
    }
    // A leap day, the calendar's last day, a day number past it (the year keeps its last four
    // digits) and no date (zeros).
    const struct {
        int32_t date;
        const char* want;
    } days[] = {{dateFromYmd(2024, 2, 29), "2024\\0229"},
                {dateFromYmd(9999, 12, 31), "9999\\1231"},
                {dateFromYmd(9999, 12, 31) + 1, "0000\\0101"},
                {0, "0000\\0000"},
                {-3, "0000\\0000"}};
    for (const auto& d : days) {
        std::string out;
        EXPECT_EQ(c.svk.mFillDateTemplate("ССГГ\\ММДД", d.date, out), 0);
        EXPECT_EQ(out, d.want) << d.date;
    }
}

} // namespace
} // namespace tq
