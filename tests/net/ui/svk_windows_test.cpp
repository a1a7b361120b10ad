// The windows of the transport-server client, opened on real data and driven through their
// main action: the connection entry (passwords masked, delete mode read-only, the record
// written only on "Да"), the digest check (the RFC 2617 example and the list file), the MD5
// self-test, and the WinInet-style test client against the test transport server.
#include "net/svk/svk.h"
#include "net/ui/svk_connection_window.h"
#include "net/ui/svk_dial_window.h"
#include "net/ui/svk_digest_window.h"
#include "net/ui/svk_listen_window.h"
#include "net/ui/svk_md5_window.h"
#include "net/ui/svk_server_window.h"
#include "net/ui/svk_wininet_window.h"
#include "platform/ui/qt_text.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tq {
namespace {

// The window works on the caller's record: confirm() in mode 2 must copy the chosen values into
// rec, while in mode 3 it must leave rec alone. The second half reuses the record the first half
// saved.
TEST(SvkWindows, ConnectionEntryMasksPasswordsAndWritesOnlyOnYes) {
    gConnection rec;
    rec.ID_CONNECTION = 4;
    rec.SZNAME = "Основной";
    rec.SZPROT = "HTTP";
    rec.SZADDR = "10.0.0.1";
    rec.LPORT = 80;
    rec.SZHPASS = "Секрет";
    std::vector<std::string> ifs{"Any", "192.0.2.2", "localhost"};
    {
        SvkConnectionWindow w(rec, 2, ifs);
        EXPECT_EQ(w.httpPassword()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(w.httpPassword()->text(), qs("Секрет"));
        // The list index selects the text to store: entry 2 of ifs is "localhost", which is what
        // SZIF must hold afterwards. For the status, the index 2 itself ends up in LSTATUS.
        w.interfaces()->setCurrentIndex(2);
        w.status()->setCurrentIndex(2);
        w.grab().save(QString::fromStdString(tq::test::binaryDir() + "/svk_connection.png"));
        w.confirm();
        EXPECT_EQ(w.result(), 1);
    }
    EXPECT_EQ(rec.SZIF.view(), "localhost");
    EXPECT_EQ(rec.LSTATUS, 2);
    // Masking changes the display and not the content: the password must come back from the field
    // unaltered.
    EXPECT_EQ(rec.SZHPASS.view(), "Секрет");

    gConnection before = rec;
    SvkConnectionWindow del(rec, 3, ifs);
    EXPECT_FALSE(del.httpPassword()->isEnabled());
    EXPECT_FALSE(del.interfaces()->isEnabled());
    // Disabling a widget stops the user, not the code, so this really moves the box to "Any". The
    // check below therefore shows that confirm() does not write, rather than that nothing had
    // changed on the screen.
    del.interfaces()->setCurrentIndex(0);
    del.confirm();
    EXPECT_EQ(rec.SZIF.view(), before.SZIF.view());
}

// "Да" keeps no connection without its address or with a port outside 1-65535: the box names
// the field and the rule, and the record stays as it was.
TEST(SvkWindows, ConnectionEntryRefusesAnEmptyAddressAndAPortOutOfRange) {
    test::ScriptedUi ui;
    gConnection rec;
    rec.SZPROT = "HTTP";
    rec.SZADDR = "10.0.0.1";
    rec.LPORT = 80;
    struct Step {
        const char *addr, *port, *caption, *said;
    };
    // The last row breaks both rules at once and expects the address box, so the address is
    // reported ahead of the port, and one press of "Да" gives one box and not two.
    const Step steps[] = {
        {"10.0.0.1", "99999", "Порт", "Порт: порт - целое число от 1 до 65535. Введено \"99999\""},
        {"10.0.0.1", "0", "Порт", "от 1 до 65535. Введено \"0\""},
        {"", "0", "Адрес", "Адрес: поле должно быть заполнено"},
    };
    // One window serves the three steps: a refused confirm() must leave it usable, and each step
    // overwrites both fields, so no bad value carries over to the next.
    SvkConnectionWindow w(rec, 1, {"Any"});
    for (const Step& st : steps) {
        // The answer has to be registered before confirm(), which opens the box.
        ui.on(st.caption, st.said, BtnOk, 1);
        const QList<kit::Entry*> entries = w.findChildren<kit::Entry*>();
        for (kit::Entry* e : entries) {
            // Finds the entry by the position of its field in the record's descriptor, so the test
            // depends on neither the order of the widgets nor their captions.
            if (e->ref().index == descriptor<gConnection>().indexOf("szAddr"))
                e->setText(qs(st.addr));
            if (e->ref().index == descriptor<gConnection>().indexOf("lPort"))
                e->setText(qs(st.port));
        }
        w.confirm();
        EXPECT_NE(w.result(), 1) << st.said;
    }
    EXPECT_EQ(ui.boxes().size(), 3u) << ui.transcript();
    EXPECT_EQ(rec.LPORT, 80);
    EXPECT_EQ(rec.SZADDR.view(), "10.0.0.1");
}

TEST(SvkWindows, DigestCheckShowsTheRfcExampleAndListsAFile) {
    test::TempDir dir;
    // Three items, of which the middle one has a single space as its identifier, so listFile()
    // must return 2 (A1 and B2).
    test::writeFile(dir / "list.xml",
                    "<MessageList xmlns=\"urn:x\"><MessageItem><InstanceID>A1</InstanceID>"
                    "<Priority>5</Priority></MessageItem><MessageItem><InstanceID> </InstanceID>"
                    "</MessageItem><MessageItem><InstanceID>B2</InstanceID></MessageItem>"
                    "</MessageList>");
    test::ScriptedUi ui;
    SvkDigestWindow w((dir / "zn.ini").string(), (dir / "s").string(), (dir / "list.xml").string(),
                      {});
    w.loadRfc2617();
    // The fixed text pins the example itself; the next line alone would also pass if the computed
    // and the expected response were wrong in the same way or both empty.
    EXPECT_EQ(w.fields().RESPONSE.view(), "6629fae49393a05397450978507c4ef1");
    EXPECT_EQ(w.fields().RESPONSE.view(), w.fields().EXPRESPONSE.view());
    w.grab().save(QString::fromStdString(tq::test::binaryDir() + "/svk_digest.png"));
    // The item with a blank identifier is not listed.
    EXPECT_EQ(w.listFile(), 2);
    // Must come before the scripted answer below, whose box would make the list non-empty.
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_EQ(ui.clipboard(), ""); // nothing goes to the clipboard unasked
    ui.on("Проверка дайджеста", "не прочитан", BtnOk);
    SvkDigestWindow missing((dir / "zn.ini").string(), (dir / "s").string(),
                            (dir / "none.xml").string(), {});
    // A file that cannot be read gives -1, which keeps it apart from the count of a readable file.
    EXPECT_EQ(missing.listFile(), -1);
}

TEST(SvkWindows, Md5SelfTestIsAllOk) {
    SvkMd5Window w;
    w.runTest();
    // Fatal, because the loop below would pass on an empty table without checking anything.
    ASSERT_EQ(w.rows().records(), 7u);
    for (const auto& r : w.rows())
        EXPECT_EQ(r.SZREZULT.view(), "OK!") << r.SZBUFF.view();
}

TEST(SvkWindows, WinInetWindowRunsAgainstTheTestServer) {
    test::TempDir dir;
    test::StartFolder start(dir.str());
    cSVK svk;
    svk.INIFILE = (dir / "zn_svk.ini").string();
    ASSERT_EQ(svk.mInit(), 0);
    // The null test comes first, so mInit() is not called through an empty pointer. Without the
    // library the test is skipped and not failed.
    if (!svk.PCWININET || svk.PCWININET->mInit() != 0)
        GTEST_SKIP() << "libcurl is not available";
    // The server takes its credentials from svk and the client from p below; the two pairs must
    // agree for the listing to be returned.
    svk.SZTEST_USER = "svk";
    svk.SZTEST_PASS = "pw";
    // Port 0 leaves the choice to the server, and the returned number is what the client must be
    // given.
    uint16_t port = svk.mStartTestServer(0);
    ASSERT_GT(port, 0);
    gWinInetParam p;
    p.SZSERVERNAME = "127.0.0.1";
    p.SSERVERPORT = port;
    p.SZUSERNAME = "svk";
    p.SZUSERPASSWORD = "pw";
    {
        SvkWinInetWindow w(*svk.PCWININET, p);
        w.runClicked();
        QElapsedTimer t;
        t.start();
        // Two conditions are needed, since running() can be false while the window has no rows to
        // show yet. Events are processed here because the window lives on this thread; the loop
        // gives up after 20 seconds.
        while ((svk.PCWININET->running() || w.shownTrace().empty()) && t.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        // The order matters: wait for the run to end, deliver the events it left queued, then
        // refresh, so that the final trace lines are in the window before they are examined.
        svk.PCWININET->mWait();
        QApplication::processEvents();
        w.refreshTrace();
        ASSERT_FALSE(w.shownTrace().empty());
        // Rows are numbered from 1, so the count is also the number of the last row.
        std::size_t last = w.shownTrace().records();
        w.showLine(last);
        EXPECT_EQ(w.lineText().toStdString().empty(), false);
        bool listed = false;
        // The opening tag of the server's list somewhere in the trace proves that the reply body
        // arrived, not merely that a connection was made.
        for (const auto& l : w.shownTrace())
            listed |= l.SZDESC.view().find("<MessageList>") != std::string_view::npos;
        EXPECT_TRUE(listed);
    }
    svk.mTest(99999);
}

TEST(SvkWindows, ServerConnectionWindowShowsTrafficAndEndsTheConnectionWhenClosed) {
    gSVKTCPServer c;
    c.SSOCKET = 12;
    c.GLOCALADDR.SZIP = "127.0.0.1";
    c.GLOCALADDR.SPORT = 1028;
    c.GREMOTEADDR.SZIP = "127.0.0.1";
    c.GREMOTEADDR.SPORT = 50000;
    // Lives outside both blocks because the two windows' callbacks count into it, and the last
    // check runs after both windows are destroyed.
    int closes = 0;
    {
        SvkServerWindow w(c, [&] { ++closes; });
        qTCPData in;
        in.LDIR = 1;
        in.SZDIR = "Прием";
        in.SZBUFF = "GET /KbrInterface/System/Version.aspx HTTP/1.1";
        in.LSIZE = static_cast<int32_t>(in.SZBUFF.size());
        w.addBlock(in);
        ASSERT_EQ(w.blocks().records(), 1u);
        kit::Window* data = w.showBlock(1);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->windowTitle(), qs("Данные"));
        // One block was added, so number 2 is past the end and must give a null pointer instead of
        // a window.
        EXPECT_EQ(w.showBlock(2), nullptr);
        w.grab().save(QString::fromStdString(tq::test::binaryDir() + "/svk_server.png"));
        w.reject(); // the operator closes the window
        EXPECT_EQ(closes, 1);
    }
    {
        SvkServerWindow w(c, [&] { ++closes; });
        // After this call neither the window nor its destructor may run the callback. The count is
        // read after the block for that reason and must still be 1, from the first window.
        w.connectionEnded(); // the connection went first: nothing to end
    }
    EXPECT_EQ(closes, 1);
}

// A port another program listens on starts no server, and the box says in words that the port
// is taken, the socket layer's lines after it.
TEST(SvkWindows, AServerOnATakenPortSaysThePortIsTaken) {
    int other = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(other, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // The port stays 0 from the initialiser, so the kernel picks a free one at bind. getsockname()
    // below reads back which, and ntohs() turns it into host order.
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(other, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(other, 1), 0);
    socklen_t len = sizeof a;
    ::getsockname(other, reinterpret_cast<sockaddr*>(&a), &len);
    const uint16_t taken = ntohs(a.sin_port);
    test::ScriptedUi ui;
    ui.on("Сервер СВК",
          "Порт " + std::to_string(taken) + " уже занят другой программой: Сервер СВК не "
          "запущен.|Закройте программу",
          BtnOk, 1);
    cIPServer server;
    // 0 is the failure result, while a started server returns its port. The handler is there for
    // the signature and must not be reached.
    EXPECT_EQ(server.mStartServer(taken, [](cIPServer&, intptr_t) { return 0; }, "Сервер СВК"), 0);
    ::close(other);
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    // 10048 is the WinSock code for an address already in use; the details carry that number
    // although the socket calls here are POSIX ones.
    EXPECT_NE(ui.boxes()[0].text.find("Подробности: mRunServer Bind bind = 10048"),
              std::string::npos)
        << ui.transcript();
}

TEST(SvkWindows, ListenWindowShowsConnectionsAndStopsThePortWhenClosed) {
    cIPServer server;
    uint16_t port = server.mStartServer(
        0,
        [](cIPServer&, intptr_t) {
            // Holds the connection open for 300 ms, long enough for the polling below, at steps of
            // about 10 ms, to find it in the list.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return 0;
        },
        "Сервер СВК");
    ASSERT_GT(port, 0);
    SvkListenWindow w(&server, port, "Сервер СВК");
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = inet_addr("127.0.0.1");
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    bool seen = false;
    // connect() can return before the server has accepted and listed the connection, so the list
    // is polled, for at least a second, instead of being read once.
    for (int i = 0; i < 100 && !seen; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        w.refreshConnections();
        seen = w.shownConnections().records() == 1;
    }
    EXPECT_TRUE(seen);
    w.grab().save(QString::fromStdString(tq::test::binaryDir() + "/svk_listen.png"));
    // Closing the window is what stops the port: the list of ports must be empty before
    // mStopServer() is called.
    w.reject();
    EXPECT_EQ(server.ports().records(), 0u);
    ::close(fd);
    server.mStopServer(0);
}

TEST(SvkWindows, DialWindowFollowsTheDialAndInterruptsIt) {
    // The state is shared: the test changes it as a dial would, and the window reads it and sets
    // cancel in it.
    auto st = std::make_shared<gDialState>();
    st->caption = "Дозвон на isp 900";
    for (const char* n : {"Default", "555-0101"}) {
        gPhoneRow r;
        r.PHONENUMBER = n;
        st->numbers.add(r);
    }
    SvkDialWindow w(st);
    {
        // The state is changed under its mutex, and the block releases it before refresh() reads
        // the same fields.
        std::lock_guard lock(st->m);
        st->prompt = "Пауза 9 сек.";
        // Numbered from 1, so this is the row "Default".
        st->numbers[1].LASTERROR = "Последняя ошибка Код 1";
    }
    w.refresh();
    EXPECT_EQ(w.promptText(), qs("Пауза 9 сек."));
    EXPECT_EQ(w.shownNumbers()[1].LASTERROR.view(), "Последняя ошибка Код 1");
    EXPECT_EQ(w.windowTitle(), qs("Дозвон на isp 900"));
    w.grab().save(QString::fromStdString(tq::test::binaryDir() + "/svk_dial.png"));
    // Closing it while the dial goes on asks first; "Нет" keeps the dial.
    test::ScriptedUi ui;
    ui.on("Внимание!", "Прервать дозвон?", BtnNo, 1);
    w.show();
    w.reject();
    // After "Нет" both must hold: the dial is not cancelled and the window is still up to follow
    // it.
    EXPECT_FALSE(st->cancel);
    EXPECT_TRUE(w.isVisible());
    ui.on("Внимание!", "Прервать дозвон?", BtnYes, 1);
    w.reject();
    EXPECT_TRUE(st->cancel);
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
    // "Прервать" ends the dial without a question.
    auto st2 = std::make_shared<gDialState>();
    // A fresh state is needed, as st is already cancelled and would prove nothing. The count
    // staying at 2 shows that interrupt() opened no box.
    SvkDialWindow again(st2);
    again.interrupt();
    EXPECT_TRUE(st2->cancel);
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

} // namespace
} // namespace tq
