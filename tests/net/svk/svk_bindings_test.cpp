// The small bindings of the transport-server client: the interface list, the dial-up
// stand-in over a dial-up tool, and the WinInet-style test client over libcurl.
#include "net/bindings/mib.h"
#include "net/bindings/ras.h"
#include "net/bindings/wininet.h"
#include "net/svk/svk.h"
#include "platform/socket_window.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

namespace tq {
namespace {

// Checks three bindings through their results. The interface list is compared with fixed addresses
// and with what the tool prints. The dial-up tests write a shell script to act as the dial-up tool
// and point SZDIALTOOL at it; the dials also put a window and two event numbers in GDIAL, and
// mDial only starts the work. The outcome arrives as a message while window.run pumps, and the
// window procedure records it and destroys the window, which ends the run. The last test runs the
// libcurl client against the test server inside the same process and judges it by its trace.
TEST(SvkMib, LoopbackAndZeroAreLeftOutDuplicatesKept) {
    std::vector<std::string> out;
    cMIB::mFillInterfaces({inet_addr("127.0.0.1")}, out);
    EXPECT_EQ(out, std::vector<std::string>{"Any"});
    // The vector still holds "Any" from the call before, and the single "Any" expected below shows
    // that the call replaces the contents instead of appending. Of the five addresses, zero and
    // loopback drop out and the other three keep their input order.
    cMIB::mFillInterfaces({inet_addr("10.1.2.3"), 0, inet_addr("127.0.0.1"), inet_addr("10.1.2.3"),
                           inet_addr("192.168.0.200")},
                          out);
    EXPECT_EQ(out, (std::vector<std::string>{"Any", "10.1.2.3", "10.1.2.3", "192.168.0.200"}));
    // The machine's own list starts with "Any" and never holds the loopback address.
    cMIB mib;
    ASSERT_EQ(mib.mGetInterfaces(out), 0);
    // An empty list must stop the test here, since the next line reads out[0].
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], "Any");
    EXPECT_EQ(std::find(out.begin(), out.end(), "127.0.0.1"), out.end());
    // The tool prints the same list, one a line.
    auto tool = test::tqtool({"ifaces"});
    ASSERT_EQ(tool.exitCode, 0);
    std::string want;
    for (const auto& s : out)
        want += s + "\n";
    EXPECT_EQ(tool.out, want);
}

TEST(SvkRas, WithoutAToolDialUpIsNotAvailable) {
    test::ScriptedUi ui;
    // The answer has to be registered before mInit, which raises this box when no tool is set.
    ui.on("Ошибка библиотеки RAS",
          "Библиотека rasapi32.dll не загружена: действие не выполнено.||Подробности: RAS dll not "
          "loaded|rasapi32.dll",
          BtnOk);
    cRAS ras;
    EXPECT_EQ(ras.mInit(), -1);
    EXPECT_EQ(ui.boxes().size(), 1u);
    // Seeded with an entry so that the emptiness check proves a failing call clears the caller's
    // vector.
    std::vector<std::string> entries{"x"};
    EXPECT_EQ(ras.mEnumEntries(entries), -1);
    EXPECT_TRUE(entries.empty());
    std::string ip;
    // Without a tool the calls fail differently: mGetIP gives 0, the same as for a line that is
    // down, while mIsConnected gives -1, which sets it apart from the 0 of a known but unconnected
    // entry.
    EXPECT_EQ(ras.mGetIP("Провайдер", ip), 0);
    EXPECT_EQ(ras.mIsConnected("Провайдер"), -1);
    EXPECT_EQ(ras.mDial(), 0);
}

TEST(SvkRas, ToolAnswersEntriesStateAndAddress) {
    test::TempDir dir;
    // The script answers through files and exit codes: "list" writes to the path in its second
    // argument, "ip" to the one in its third. "status" exits 0 for isp-one, 2 for busy and 1 for
    // anything else.
    auto tool = test::writeScript(dir, "dialup",
                                  "case \"$1\" in\n"
                                  " list) printf 'isp-one\\n\\nisp-two\\n' > \"$2\";;\n"
                                  " status) [ \"$2\" = isp-one ] && exit 0; [ \"$2\" = busy ] && "
                                  "exit 2; exit 1;;\n"
                                  " ip) echo 10.20.30.40 > \"$3\";;\n"
                                  "esac\n");
    cRAS ras;
    ras.SZDIALTOOL = tool.string();
    std::vector<std::string> entries;
    ASSERT_EQ(ras.mEnumEntries(entries), 0);
    // The script prints a blank line between the two names, and it must not become an entry.
    EXPECT_EQ(entries, (std::vector<std::string>{"isp-one", "isp-two"}));
    std::string ip;
    EXPECT_EQ(ras.mGetIP("isp-one", ip), 1);
    EXPECT_EQ(ip, "10.20.30.40");
    // The script's "ip" command would give an address for any entry, so the differing results come
    // from "status": exit 2 becomes -1 and exit 1 becomes 0. mIsConnected below folds both kinds
    // of failure into 0.
    EXPECT_EQ(ras.mGetIP("busy", ip), -1);
    EXPECT_EQ(ras.mGetIP("isp-two", ip), 0);
    EXPECT_EQ(ras.mIsConnected("isp-one"), 1);
    EXPECT_EQ(ras.mIsConnected("busy"), 0);

    // Addresses are expected in network byte order, as inet_addr returns them. Surrounding blanks
    // are ignored; three parts instead of four, or a part that is not a number, give 0.
    struct {
        const char* text;
        uint32_t want;
    } cases[] = {{"10.1.2.3", inet_addr("10.1.2.3")},
                 {" 192.168.1.254 ", inet_addr("192.168.1.254")},
                 {"1.2.3", 0},
                 {"1.2.3.x", 0}};
    for (const auto& k : cases)
        EXPECT_EQ(cRAS::mIPToLong(k.text), k.want) << k.text;
}

// A dial tries the entry's own number, then the next one after the pause, until the line is
// up; the window's state shows the failure of the first, and the caller gets the address.
TEST(SvkRas, DialCyclesNumbersUntilTheLineIsUpAndReportsTheAddress) {
    test::TempDir dir;
    // Each command is a separate process, so the "up" file carries the line's state from "dial" to
    // "status". Only 555-0101 creates it; any other number exits 1 without an error text.
    auto tool = test::writeScript(dir, "dialup",
                                  "case \"$1\" in\n"
                                  " dial) [ \"$3\" = 555-0101 ] && touch " +
                                      (dir / "up").string() +
                                      " && exit 0; exit 1;;\n"
                                      " status) [ -f " +
                                      (dir / "up").string() +
                                      " ] && exit 0; exit 1;;\n"
                                      " ip) echo 10.9.8.7 > \"$3\";;\n"
                                      "esac\n");
    cRAS ras;
    ras.SZDIALTOOL = tool.string();
    SocketWindow window;
    ras.GDIAL.HWND = window.handle();
    ras.GDIAL.RASENTRY = "isp";
    ras.GDIAL.OKEVENT = 1224;
    ras.GDIAL.BADEVENT = 1225;
    // Extra numbers are separated by "|" and follow the entry's own, so the dial list becomes
    // "Default", then 555-0101.
    ras.ADDPHONES = "555-0101|12";
    // A short pause keeps the retry well inside the 30 seconds the window is given.
    ras.DIALPAUSETIMER = 100;
    struct Got {
        uint32_t msg = 0;
        intptr_t lParam = 0;
    } got;
    // The procedure captures nothing and finds its result through userData, so got must outlive
    // the run.
    window.userData = reinterpret_cast<intptr_t>(&got);
    window.setProc([](intptr_t h, uint32_t msg, intptr_t, intptr_t lParam) -> intptr_t {
        auto* w = SocketWindow::fromHandle(h);
        if (msg == 1224 || msg == 1225) {
            auto* g = reinterpret_cast<Got*>(w->userData);
            g->msg = msg;
            g->lParam = lParam;
        }
        // Any message destroys the window, not just the two dial events; an unexpected one
        // therefore leaves msg at 0 and fails the check after the run.
        w->destroy();
        return 0;
    });
    ASSERT_EQ(ras.mDial(), 1);
    window.run(std::chrono::seconds(30));
    EXPECT_EQ(got.msg, 1224u);
    // lParam carries the IPv4 address in network byte order; the cast narrows it to the 32 bits
    // inet_addr returns.
    EXPECT_EQ(static_cast<uint32_t>(got.lParam), inet_addr("10.9.8.7"));
    ASSERT_TRUE(ras.STATE);
    // The dial's state is read under its own mutex.
    std::lock_guard lock(ras.STATE->m);
    ASSERT_EQ(ras.STATE->numbers.records(), 2u); // "12" is too short to be a number
    EXPECT_EQ(ras.STATE->numbers[1].PHONENUMBER.view(), "Default");
    // The code in the text is the script's exit status, 1 for the failed "Default" attempt.
    EXPECT_NE(ras.STATE->numbers[1].LASTERROR.view().find("Последняя ошибка Код 1"),
              std::string_view::npos);
    EXPECT_TRUE(ras.STATE->numbers[2].LASTERROR.empty());
    EXPECT_TRUE(ras.STATE->ended);
}

// A dial whose result is awaited on a socket window: the event and its lParam.
struct DialResult {
    // Stays 0 if the run times out, which matches neither event.
    uint32_t msg = 0;
    intptr_t lParam = 0;
    static intptr_t proc(intptr_t h, uint32_t msg, intptr_t, intptr_t lParam) {
        auto* w = SocketWindow::fromHandle(h);
        if (msg == 1224 || msg == 1225) {
            auto* g = reinterpret_cast<DialResult*>(w->userData);
            g->msg = msg;
            g->lParam = lParam;
        }
        w->destroy();
        return 0;
    }
};

// The tool's failure text is the attempt's error; a number the operator chooses is dialled
// next; a tool that cannot start ends the dial with its message.
TEST(SvkRas, FailureTextsChoiceAndAToolThatCannotStart) {
    test::TempDir dir;
    // Here a failed dial also writes its reason to the path in the fourth argument and exits 3,
    // and "hangup" appends the entry's name to a file, so the number of hang-ups can be read
    // afterwards.
    auto tool = test::writeScript(dir, "dialup",
                                  "case \"$1\" in\n"
                                  " dial) [ \"$3\" = 555-0202 ] && touch " +
                                      (dir / "up").string() +
                                      " && exit 0; echo 'NO CARRIER' > \"$4\"; exit 3;;\n"
                                      " status) [ -f " +
                                      (dir / "up").string() +
                                      " ] && exit 0; exit 1;;\n"
                                      " ip) echo 10.9.8.7 > \"$3\";;\n"
                                      " hangup) echo \"$2\" >> " +
                                      (dir / "hangups").string() +
                                      ";;\n"
                                      "esac\n");
    EXPECT_EQ(cRAS::mStateText(2), "Набор номера");
    EXPECT_EQ(cRAS::mStateText(8192), "На связи");
    EXPECT_EQ(cRAS::mStateText(77), "Unknown");
    for (bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "chosen" : "in turn");
        // An "up" file left by the first pass would make "status" report a line that this pass
        // never dialled.
        std::filesystem::remove(dir / "up");
        cRAS ras;
        ras.SZDIALTOOL = tool.string();
        SocketWindow window;
        ras.GDIAL.HWND = window.handle();
        ras.GDIAL.RASENTRY = "isp";
        ras.GDIAL.OKEVENT = 1224;
        ras.GDIAL.BADEVENT = 1225;
        ras.ADDPHONES = "555-0101|555-0202";
        ras.DIALPAUSETIMER = 100;
        DialResult got;
        window.userData = reinterpret_cast<intptr_t>(&got);
        window.setProc(&DialResult::proc);
        ASSERT_EQ(ras.mDial(), 1);
        // Records count from 1: "Default", 555-0101, 555-0202, so 3 picks the only number that
        // works. The choice must take effect before the first attempt, since the checks below
        // expect no error on records 1 and 2.
        if (choose)
            ras.STATE->chosen = 3;
        window.run(std::chrono::seconds(30));
        EXPECT_EQ(got.msg, 1224u);
        // Declared after ras, so the lock is released before ras is destroyed at the end of the
        // pass.
        std::lock_guard lock(ras.STATE->m);
        ASSERT_EQ(ras.STATE->numbers.records(), 3u);
        const std::string failure = "Последняя ошибка Код 3 - \"NO CARRIER\"";
        for (std::size_t n : {1u, 2u})
            EXPECT_EQ(ras.STATE->numbers[n].LASTERROR.str(), choose ? "" : failure) << n;
        EXPECT_TRUE(ras.STATE->numbers[3].LASTERROR.empty());
        EXPECT_EQ(ras.STATE->dialStr, "10.9.8.7");
        // Each failed attempt hung the line up before the next.
        EXPECT_EQ(test::readFile(dir / "hangups"), choose ? "" : "isp\nisp\n");
        // The script appends, so lines left here would be counted in the next pass.
        std::filesystem::remove(dir / "hangups");
    }

    test::ScriptedUi ui;
    ui.on("Ошибка дозвона", "Подробности: Error start dial-up", BtnOk);
    cRAS ras;
    ras.SZDIALTOOL = (dir / "no-such-tool").string();
    SocketWindow window;
    ras.GDIAL.HWND = window.handle();
    ras.GDIAL.RASENTRY = "isp";
    ras.GDIAL.OKEVENT = 1224;
    ras.GDIAL.BADEVENT = 1225;
    DialResult got;
    window.userData = reinterpret_cast<intptr_t>(&got);
    window.setProc(&DialResult::proc);
    // mDial still returns 1 for a tool that does not exist; the failure comes later, as one box
    // and the BADEVENT message.
    ASSERT_EQ(ras.mDial(), 1);
    window.run(std::chrono::seconds(30));
    EXPECT_EQ(got.msg, 1225u);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_EQ(ras.DIALINUSE, 0);
}

TEST(SvkRas, CancelledDialReportsFailure) {
    test::TempDir dir;
    // Every command fails, "status" included, so the line can never be reported up.
    auto tool = test::writeScript(dir, "dialup", "exit 1\n");
    cRAS ras;
    ras.SZDIALTOOL = tool.string();
    SocketWindow window;
    ras.GDIAL.HWND = window.handle();
    ras.GDIAL.RASENTRY = "isp";
    ras.GDIAL.OKEVENT = 1224;
    ras.GDIAL.BADEVENT = 1225;
    ras.DIALPAUSETIMER = 100;
    uint32_t got = 0;
    window.userData = reinterpret_cast<intptr_t>(&got);
    window.setProc([](intptr_t h, uint32_t msg, intptr_t, intptr_t) -> intptr_t {
        auto* w = SocketWindow::fromHandle(h);
        if (msg == 1224 || msg == 1225)
            *reinterpret_cast<uint32_t*>(w->userData) = msg;
        w->destroy();
        return 0;
    });
    ASSERT_EQ(ras.mDial(), 1);
    EXPECT_EQ(ras.mDial(), 0); // one dial at a time
    // Cancelled before the window first runs; the caller must still get BADEVENT instead of
    // waiting for an answer that never comes.
    ras.mCancelDial();
    window.run(std::chrono::seconds(30));
    EXPECT_EQ(got, 1225u);
}

// The test client asks for the version page, and for the list only when the version came
// with 200.
TEST(SvkWinInet, VersionThenListOnlyAfterA200) {
    test::TempDir dir;
    test::StartFolder start(dir.str());
    cSVK svk;
    svk.INIFILE = (dir / "zn_svk.ini").string();
    ASSERT_EQ(svk.mInit(), 0);
    svk.SZTEST_USER = "svk";
    svk.SZTEST_PASS = "s3cret";
    // Port 0 asks for a free port, and the return value is the one actually taken.
    uint16_t port = svk.mStartTestServer(0);
    ASSERT_GT(port, 0);
    for (const char* password : {"s3cret", "wrong"}) {
        cWinInet inet;
        if (inet.mInit() != 0)
            GTEST_SKIP() << "libcurl is not available";
        gWinInetParam p;
        p.SZAGENT = "ZN agent";
        p.SZSERVERNAME = "127.0.0.1";
        p.SSERVERPORT = port;
        p.SZUSERNAME = "svk";
        p.SZUSERPASSWORD = password;
        p.SZMETHOD = "GET";
        ASSERT_EQ(inet.mRunThread(p), 0);
        // The request runs apart from the caller, so the trace is read only after the wait.
        inet.mWait();
        std::string all;
        for (const auto& t : inet.trace())
            all += t.SZDESC.str() + "\n";
        // Checked for both passwords, so neither an accepted nor a refused login may leave its
        // password in the trace.
        EXPECT_EQ(all.find(password), std::string::npos) << "the password reached the trace";
        // The list's root element in the trace is the sign that the second request was made and
        // answered.
        bool listAsked = all.find("<MessageList>") != std::string::npos;
        if (std::string(password) == "s3cret") {
            EXPECT_NE(all.find("200 OK"), std::string::npos) << all;
            EXPECT_TRUE(listAsked) << all;
        } else {
            EXPECT_NE(all.find("401"), std::string::npos) << all;
            EXPECT_FALSE(listAsked);
        }
        EXPECT_NE(all.find("Описатель создан"), std::string::npos);
    }
    svk.mTest(99999);
}

} // namespace
} // namespace tq
