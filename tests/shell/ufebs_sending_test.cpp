// The operator's day at the project's test transport server, through the workplace's windows:
// the day loaded, a connection to the server on 127.0.0.1 added on the settings' "TCP\IP"
// through the transport-server client's own connection window, "Связь", and the server's
// answer to the client's requests - the messages it holds for the bank - in the message list of
// the tab "Обмен"; then the day's packet put into the server's mailbox and sent with the tab's
// "Связь", and the server's answer to it in the same list. The server is the test-support
// tool's `test-server`, a process of its own, listing the files of the day's folder as its
// waiting messages and keeping the files sent to it in a folder of its own.
//
// A process of its own: the program's assembly registers for the whole process.
#include "../formats/ui/window_steps.h"
#include "net/svk/connection_entry.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/ui/kit.h"
#include "platform/ui/list_view.h"
#include "platform/ui/qt_text.h"
#include "shell/ui/program_windows.h"
#include "support/layout_check.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/workplace/ui/ufebs_workplace_window.h"
#include "ufebs/workplace/ui/workplace_settings_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tq::test {
namespace {

// The button of `scope` that reads `text` (CP1251); none fails the test at the caller.
QPushButton* buttonNamed(QWidget* scope, const std::string& text) {
    for (QPushButton* b : scope->findChildren<QPushButton*>())
        if (fromQs(b->text()) == text)
            return b;
    ADD_FAILURE() << "no button " << cp1251ToUtf8(text);
    return nullptr;
}

// Types into the entry of the connection window bound to the record's field `label`.
void type(QWidget* w, const std::string& label, const std::string& text) {
    const int index = descriptor<gConnection>().indexOf(label);
    kit::Entry* e = nullptr;
    for (kit::Entry* c : w->findChildren<kit::Entry*>())
        if (c->ref().index == index)
            e = c;
    ASSERT_NE(e, nullptr) << label;
    e->setText(qs(text));
    ASSERT_TRUE(e->store());
}

// Brings forward the tab page that holds `w`, for the picture.
void showPageOf(QWidget* w) {
    for (QWidget* page = w; page && page->parentWidget(); page = page->parentWidget())
        if (auto* sheet = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget()))
            if (sheet->indexOf(page) >= 0)
                sheet->setCurrentWidget(page);
}

// The object's trace and error lines (UTF-8), for a failure's message.
std::string logOf(cUFEBC& u) {
    std::string all;
    for (auto* q : {u.PQTRACE.get(), u.PQERROR.get()})
        for (std::size_t i = 1; q && i <= q->records(); ++i)
            all += cp1251ToUtf8(q->get(i)->SZDESC.str()) + "\n";
    return all;
}

TEST(UfebsSending, ADayReachesTheTestServerAndItsAnswerComesBackIntoTheMessageList) {
    TempDir dir;
    StartFolder start(dir.str());
    ScriptedUi ui;
    ui.allowAll();
    setupProgram();

    // The generated day, on the transport server ("2") with the client's own encryption.
    const auto made = run({"/usr/bin/python3",
                           sourceDir() + "/tests/data/ufebs_workplace/make_tree_day.py", dir.str()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::string ini = (dir / "zn_UFEBC.ini").string();
    ASSERT_TRUE(ini::putString(ini, "UFEBC", "TRS_App", "2"));
    ASSERT_TRUE(ini::putString(ini, "UFEBC", "CBR_App", "2"));
    const std::filesystem::path day = dir / "vp2603" / "05";

    // The project's test transport server on a free port of 127.0.0.1, listing the day's files,
    // with the channel's HTTP user and password.
    writeFile(dir / "pw", "Kanal-7q!\n");
    std::filesystem::create_directories(dir / "taken");
    QProcess server;
    server.start(QString::fromStdString(tqtoolPath()),
                 {QStringLiteral("test-server"), QStringLiteral("--port"), QStringLiteral("0"),
                  QStringLiteral("--user"), QStringLiteral("chan"),
                  QStringLiteral("--password-file"), QString::fromStdString((dir / "pw").string()),
                  QStringLiteral("--folder"), QString::fromStdString(day.string()),
                  QStringLiteral("--upload-folder"),
                  QString::fromStdString((dir / "taken").string())});
    ASSERT_TRUE(server.waitForReadyRead(20000)) << server.readAllStandardError().toStdString();
    const QString ready = QString::fromLatin1(server.readLine()).trimmed();
    ASSERT_TRUE(ready.startsWith(QStringLiteral("READY "))) << ready.toStdString();
    const std::string port = ready.mid(6).toStdString();

    cUFEBC u;
    u.INIFILE = ini;
    u.mInit();
    ASSERT_NE(u.PCISVK, nullptr) << "the client comes with the encryption \"2\"";
    {
        UfebsWorkplaceWindow w(u, 0);
        w.show();
        // ---- The day.
        w.setDate(dateFromYmd(2026, 3, 5));
        w.load();
        w.waitLoaded();
        QApplication::processEvents();
        EXPECT_EQ(fromQs(w.windowTitle()), "УФЭБС v.4.05 05.03.2026");
        ASSERT_GT(w.dayTree().records(), 0u);
        // No key profile is chosen yet: the load says so once, in its log, and no box asks
        // for a profile file by file.
        for (const Box& b : ui.boxes())
            EXPECT_EQ(b.text.find("Запись профиля"), std::string::npos) << cp1251ToUtf8(b.text);
        std::size_t said = 0;
        for (std::size_t i = 1; i <= u.PQERROR->records(); ++i)
            said += u.PQERROR->get(i)->SZDESC.view().find("Профиль ключей (\"Ключ:\") не выбран") !=
                    std::string_view::npos;
        EXPECT_EQ(said, 1u) << logOf(u);

        // ---- A connection to the server, in the settings' "TCP\IP", through the client's
        // connection window.
        whenOpen<WorkplaceSettingsWindow>([&](WorkplaceSettingsWindow* settings) {
            EXPECT_TRUE(settings->tcpipShown());
            whenOpen<kit::Window>([&](kit::Window* c) {
                EXPECT_EQ(fromQs(c->windowTitle()), "Добавить запись");
                type(c, "SZNAME", "Тестовый сервер");
                type(c, "SZADDR", "127.0.0.1");
                type(c, "LPORT", port);
                type(c, "SZHUSER", "chan");
                type(c, "SZHPASS", "Kanal-7q!");
                grabTo(*c, "ufebs_sending_connection.png");
                QPushButton* yes = buttonNamed(c, "Да");
                ASSERT_NE(yes, nullptr);
                yes->click();
            });
            QPushButton* add = buttonNamed(settings->connections()->parentWidget(), "Вставить");
            ASSERT_NE(add, nullptr);
            add->click();
            ASSERT_EQ(settings->connections()->model()->rowCount(), 1);
            showPageOf(settings->connections());
            grabTo(*settings, "ufebs_sending_settings.png");
            settings->closeWith(0);
        });
        QPushButton* open = buttonNamed(&w, "Настройка");
        ASSERT_NE(open, nullptr);
        open->click();
        ASSERT_TRUE(u.PQCONNECTIONS);
        ASSERT_EQ(u.PQCONNECTIONS->records(), 1u);
        EXPECT_EQ((*u.PQCONNECTIONS)[1].SZADDR.view(), "127.0.0.1");
        // The only connection is the one "Связь" takes.
        EXPECT_EQ(u.ID_CONNECTION, (*u.PQCONNECTIONS)[1].ID);
        EXPECT_EQ(w.connectionChoice()->count(), 1);

        // ---- "Связь": connected, the client asks for the server's version and its list.
        w.connectButton()->click();
        ASSERT_TRUE(until([&] { return w.messages().records() > 0; }))
            << ui.transcript() << cp1251ToUtf8(fromQs(w.connectionStatus()->text())) << "\n"
            << logOf(u);
        // The list fills while the status still shows the download's progress; the status
        // turns to the connection's own line once the exchange is over.
        auto status = [&] { return fromQs(w.connectionStatus()->text()); };
        EXPECT_TRUE(until([&] { return status() == "На связи с банком"; }))
            << cp1251ToUtf8(status());
        // The server's answer: the day's files it holds, not downloaded yet.
        std::size_t files = 0;
        for (const auto& e : std::filesystem::directory_iterator(day))
            files += e.is_regular_file() ? 1 : 0;
        EXPECT_EQ(w.messages().records(), files);
        bool found = false;
        for (const tqSvkMessage& m : w.messages()) {
            found = found || m.LEGACYTRANSPORTFILENAME.view() == "ED101_05_000000001.xml";
            EXPECT_EQ(m.LSTATUS, 1);
            EXPECT_EQ(m.SZSTATUS.view(), "Не скачано");
        }
        EXPECT_TRUE(found);
        for (int i = 0; i < w.mainTabs()->count(); ++i)
            if (fromQs(w.mainTabs()->tabText(i)).rfind("Обмен", 0) == 0)
                w.mainTabs()->setCurrentIndex(i);
        EXPECT_TRUE(layoutFaults(&w).empty());
        grabTo(w, "ufebs_sending_answer.png");

        // ---- The day's packet in the server's mailbox: the tab lists it to be sent.
        const std::string packet = "PEPD_05_000000100.xml";
        std::filesystem::create_directories(dir / "SVK" / "Send");
        std::filesystem::copy_file(day / packet, dir / "SVK" / "Send" / packet);
        QPushButton* refresh = buttonNamed(&w, "Обновить");
        ASSERT_NE(refresh, nullptr);
        refresh->click();
        ASSERT_EQ(w.sendFiles().records(), 1u);
        EXPECT_EQ(w.sendFiles()[1].NAME.view(), packet);

        // ---- "Связь" of the tab sends it; the server's answer comes back into the list.
        QPushButton* send = nullptr;
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (fromQs(b->toolTip()) == "Соединиться с МЦИ. Запросить сообщения.")
                send = b;
        ASSERT_NE(send, nullptr);
        send->click();
        auto sentRow = [&]() -> const tqSvkMessage* {
            for (const tqSvkMessage& m : w.messages())
                if (m.LEGACYTRANSPORTFILENAME.view() == packet && !m.SZSTATUS.empty() &&
                    m.SZSTATUS.view() != "Не скачано")
                    return &m;
            return nullptr;
        };
        ASSERT_TRUE(until([&] { return sentRow() != nullptr; }))
            << ui.transcript() << logOf(u);
        const tqSvkMessage& row = *sentRow();
        EXPECT_EQ(row.SZSTATUS.view(), "Принято сервером") << logOf(u);
        EXPECT_EQ(row.INSTANCEID.size(), 32u);
        EXPECT_EQ(row.LSTATUS, 0);
        EXPECT_EQ(row.DATE, today());
        // The server kept the bytes under its own name, the message's identifier; the file left
        // the mailbox for the sent folder, and the list asked after it still came.
        EXPECT_EQ(readFile(dir / "taken" / (row.INSTANCEID.str() + ".bin")),
                  readFile(day / packet));
        EXPECT_FALSE(std::filesystem::exists(dir / "SVK" / "Send" / packet));
        EXPECT_TRUE(std::filesystem::exists(dir / "SVK" / "Sent" / packet));
        EXPECT_EQ(row.SZFULLNAME.view(), "SVK\\Sent\\" + packet);
        ASSERT_TRUE(until([&] { return w.messages().records() == files + 1; }));
        EXPECT_TRUE(w.sendFiles().empty());
        EXPECT_TRUE(until([&] { return status() == "На связи с банком"; }))
            << cp1251ToUtf8(status());
        EXPECT_TRUE(layoutFaults(&w).empty());
        grabTo(w, "ufebs_sending_sent.png");

        // ---- On the open connection a second packet goes at once; pressed twice, it goes once.
        // Pressed again once the server took it, while its answer still waits for the window
        // (the window's events are not run meanwhile, so the file is still in the mailbox), it
        // is not sent again either.
        const std::string second = "PEPD_05_000000900.xml";
        std::filesystem::copy_file(day / second, dir / "SVK" / "Send" / second);
        auto takenFiles = [&] {
            std::size_t n = 0;
            for (const auto& e : std::filesystem::directory_iterator(dir / "taken"))
                n += e.is_regular_file();
            return n;
        };
        send->click();
        send->click();
        for (int i = 0; i < 2000 && takenFiles() < 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(takenFiles(), 2u);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_TRUE(std::filesystem::exists(dir / "SVK" / "Send" / second));
        send->click();
        ASSERT_TRUE(until([&] { return w.messages().records() == files + 2; }))
            << ui.transcript() << logOf(u);
        ASSERT_TRUE(until([&] { return std::filesystem::exists(dir / "SVK" / "Sent" / second); }));
        QApplication::processEvents();
        // (The server also lists the day's copy of the packet as waiting: that row is its own.)
        std::size_t rows = 0;
        for (const tqSvkMessage& m : w.messages())
            if (m.LEGACYTRANSPORTFILENAME.view() == second && m.SZSTATUS.view() != "Не скачано") {
                ++rows;
                EXPECT_EQ(m.SZSTATUS.view(), "Принято сервером");
            }
        EXPECT_EQ(rows, 1u) << logOf(u);
        EXPECT_EQ(takenFiles(), 2u);
        w.close();
    }
    server.closeWriteChannel();
    EXPECT_TRUE(server.waitForFinished(20000));
}

} // namespace
} // namespace tq::test
