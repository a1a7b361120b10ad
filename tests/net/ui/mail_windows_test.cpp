// The mail agent window and the error window over real runs against the SMTP sink of
// tests/net/peers on 127.0.0.1: the run goes on a worker as the program's callers run it, the
// window shows its status and trace, the operator's abort ends a run that waits for the
// server, and a refused mail opens the error window with its rows.
#include "net/mail/smtp.h"
#include "net/peer_process.h"
#include "net/ui/mail_error_window.h"
#include "net/ui/mail_window.h"
#include "net/ui/net_windows.h"
#include "platform/worker_pool.h"
#include "support/loopback_listener.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/when_modal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <sys/socket.h>
#include <unistd.h>

namespace tq {
namespace {

using test::PeerProcess;
using test::TempDir;

const std::string kPython = "/usr/bin/python3";

std::string peerScript(const char* name) {
    return tq::test::sourceDir() + "/tests/net/peers/" + name;
}

// Serves the GUI thread until `done` holds or the time is up.
bool serveUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

MailWindow* openMailWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<MailWindow*>(w); m && m->isVisible())
            return m;
    return nullptr;
}

// Runs `step` on the error window once it is up (it is modal: it blocks the code that
// opened it, so the step runs from the event loop).
void whenErrorWindow(std::function<void(MailErrorWindow*)> step) {
    test::whenModal<MailErrorWindow>(std::move(step));
}

std::unique_ptr<gSendMail> mailTo(int port, const char* to) {
    auto m = std::make_unique<gSendMail>();
    m->SZFROM = "a@example.org";
    m->SZRECIPIENTS = to;
    m->SZSUBJECT = "Проверка";
    m->SZBODY = "Тело письма";
    m->SZSMTPSERVER = "127.0.0.1";
    m->SZSMTPPORT = port;
    m->SZUSER = "a@example.org";
    return m;
}

// One mail run on a worker, as the program's callers run it.
struct MailRun {
    explicit MailRun(const gSendMail& m) {
        smtp.LIDLETIMEOUT = 20;
        pool.submit([this, &m] {
            rc = smtp.mComposeMail(m);
            done = true;
        });
    }
    cSMTP smtp;
    std::atomic<bool> done{false};
    std::atomic<int> rc{1};
    WorkerPool pool{1};
};

class MailWindows : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = tq::MailWindows::bound();
        setupNetWindows();
    }
    void TearDown() override { tq::MailWindows::bind(previous_); }
    tq::MailWindows* previous_ = nullptr;
    test::ScriptedUi ui_;
};

TEST_F(MailWindows, SendShowsTheStatusAndTraceAndStaysOpenUntilClosed) {
    TempDir dir;
    PeerProcess sink({kPython, peerScript("smtp_sink.py"), "--dir", dir.str(), "--limit", "60"});
    ASSERT_GT(sink.port(), 0);
    auto m = mailTo(sink.port(), "b@example.org");
    m->FSTOPONEXIT = 1; // the window stays with "Закрыть" at the end
    MailRun run(*m);

    MailWindow* w = nullptr;
    ASSERT_TRUE(serveUntil([&] { return (w = openMailWindow()) != nullptr; }));
    EXPECT_EQ(w->windowTitle(), u" Почтовый агент"_qs);
    ASSERT_TRUE(serveUntil([&] { return w->button()->text() == u"Закрыть"_qs; }))
        << w->status().toStdString();
    EXPECT_FALSE(run.done) << "the run waits for the operator";
    EXPECT_EQ(w->status(), u"Задание завершено. Ошибок:0"_qs);

    // The trace: the server's lines in green, our commands in blue, the data in dark blue.
    const auto& rows = w->traceRows();
    ASSERT_GT(rows.records(), 5u);
    EXPECT_EQ(rows[1].STR.view().substr(0, 4), "220 ");
    EXPECT_EQ(rows[1].NFG, 0x008000);
    bool sawCommand = false, sawData = false;
    for (const MailTrace& r : rows) {
        if (r.STR.view().rfind("Mail From:<a@example.org>", 0) == 0) {
            sawCommand = true;
            EXPECT_EQ(r.NFG, 0xFF0000);
        }
        if (r.STR.view().rfind("Subject: ", 0) == 0) {
            sawData = true;
            EXPECT_EQ(r.NFG, 0x800000);
        }
    }
    EXPECT_TRUE(sawCommand);
    EXPECT_TRUE(sawData);
    EXPECT_EQ(w->trace().current(), rows.records()) << "the last line is selected";
    EXPECT_EQ(w->trace().model()->cellText(1, 0).left(4), u"220 "_qs);
    QPixmap shot = w->grab();
    EXPECT_FALSE(shot.isNull());

    QPointer<MailWindow> gone = w;
    w->button()->click();
    ASSERT_TRUE(serveUntil([&] { return run.done.load(); }));
    EXPECT_EQ(run.rc, 0);
    ASSERT_TRUE(serveUntil([&] { return gone.isNull(); })) << "the window goes with the run";
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "1.eml"));
}

TEST_F(MailWindows, RefusedRecipientOpensTheErrorWindowWithItsRows) {
    TempDir dir;
    PeerProcess sink({kPython, peerScript("smtp_sink.py"), "--dir", dir.str(), "--refuse",
                      "nobody@example.org=550 No such user here", "--limit", "60"});
    ASSERT_GT(sink.port(), 0);
    auto m = mailTo(sink.port(), "nobody@example.org");
    bool seen = false;
    whenErrorWindow([&](MailErrorWindow* e) {
        seen = true;
        EXPECT_EQ(e->windowTitle(), u"Ошибки почтового агента"_qs);
        EXPECT_EQ(e->groups()->model()->headerData(0, Qt::Horizontal).toString(),
                  u"Строка задания"_qs);
        EXPECT_EQ(e->groups()->model()->headerData(1, Qt::Horizontal).toString(), u"Ошибка"_qs);
        auto* model = e->list().model();
        EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), u"Задание"_qs);
        ASSERT_EQ(model->rowCount(), 1);
        // Connect, Helo, MailFrom, RcptTo: the fourth step was refused.
        EXPECT_EQ(model->cellText(1, 0).trimmed(), u"4"_qs);
        EXPECT_EQ(model->cellText(1, 1).trimmed(), u"nobody@example.org"_qs);
        EXPECT_EQ(model->cellText(1, 2).trimmed(), u"550"_qs);
        EXPECT_TRUE(model->cellText(1, 3).startsWith(u"550 No such user here"_qs));
        EXPECT_TRUE(e->description().startsWith(u"550 No such user here"_qs));
        EXPECT_FALSE(e->grab().isNull());
        for (QPushButton* b : e->findChildren<QPushButton*>())
            if (b->text() == u"Закрыть"_qs)
                b->click();
    });
    MailRun run(*m);
    ASSERT_TRUE(serveUntil([&] { return run.done.load(); }));
    EXPECT_TRUE(seen);
    EXPECT_EQ(run.rc, -1);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "1.eml"));
    EXPECT_TRUE(serveUntil([] { return openMailWindow() == nullptr; }));
}

// A server that takes the connection and never greets: the run waits until the operator
// presses "Прервать"; the abort is recorded and shown in the error window.
TEST_F(MailWindows, AbortEndsARunWaitingForTheServer) {
    const test::LoopbackListener listener;
    ASSERT_GE(listener.fd(), 0);
    auto m = mailTo(listener.port(), "b@example.org");

    bool seen = false;
    whenErrorWindow([&](MailErrorWindow* e) {
        seen = true;
        auto* model = e->list().model();
        ASSERT_EQ(model->rowCount(), 1);
        EXPECT_EQ(model->cellText(1, 0).trimmed(), u"1"_qs); // the Connect step
        EXPECT_EQ(model->cellText(1, 2).trimmed(), u"0"_qs);
        EXPECT_EQ(e->description(), u"Задача была прервана пользователем"_qs);
        e->closeWith(0);
    });
    MailRun run(*m);
    MailWindow* w = nullptr;
    ASSERT_TRUE(serveUntil([&] { return (w = openMailWindow()) != nullptr; }));
    ASSERT_TRUE(serveUntil([&] { return w->status() == u"Ожидание приглашения сервера"_qs; }))
        << w->status().toStdString();
    EXPECT_EQ(w->button()->text(), u"Прервать"_qs);
    w->button()->click();
    ASSERT_TRUE(serveUntil([&] { return run.done.load(); }, 10000));
    EXPECT_TRUE(seen);
    EXPECT_EQ(run.rc, -1);
    EXPECT_TRUE(serveUntil([] { return openMailWindow() == nullptr; }));
}

} // namespace
} // namespace tq
