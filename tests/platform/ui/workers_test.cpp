// The frame's workers: the shared status window while work runs, results and boxes on the GUI
// thread, and waiting that keeps the GUI answering.
#include "platform/ui/kit.h"
#include "support/bound_windows.h"
#include "support/scripted_ui.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using tq::kit::Workers;

TEST(Workers, StatusWindowIsOpenWhileWorkRunsAndTheResultComesToTheGuiThread) {
    tq::test::ScriptedUi ui;
    Workers workers;
    std::vector<std::string> seenByWork;
    bool doneOnGui = false;
    int result = 0;
    workers.run<int>(
        "Загрузка дня",
        [&] {
            // The copy is taken before the work sets its own text, so it holds just the open line:
            // the window must be up before the work starts.
            seenByWork = ui.statusLog;
            workers.status().setText(1, "файл 1");
            return 7;
        },
        [&](int r) {
            result = r;
            doneOnGui = QThread::currentThread() == qApp->thread();
        });
    // Must hold even if the work has already returned, because its result is still to be handed
    // over on this thread.
    EXPECT_TRUE(workers.busy());
    workers.waitAll();
    EXPECT_FALSE(workers.busy());
    EXPECT_EQ(seenByWork, std::vector<std::string>{"open: Загрузка дня"});
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(doneOnGui);
    EXPECT_EQ(ui.statusLog,
              (std::vector<std::string>{"open: Загрузка дня", "text1: файл 1", "close: "}));
}

TEST(Workers, OneStatusWindowServesWorkThatOverlaps) {
    tq::test::ScriptedUi ui;
    Workers workers(2);
    std::atomic<bool> release{false};
    // Held until the second work has been given; if the first could finish earlier, the window
    // might close and open again instead of changing its title.
    workers.run("Первая", [&] {
        while (!release)
            QThread::msleep(1);
    });
    workers.run("Вторая", [] {});
    // Has to come before the wait, which would otherwise never see the first work end.
    release = true;
    workers.waitAll();
    EXPECT_EQ(ui.statusLog, (std::vector<std::string>{"open: Первая", "title: Вторая", "close: "}));
}

TEST(Workers, WaitingKeepsAnsweringTheBoxesOfTheWork) {
    tq::kit::QtUi port;
    tq::test::BoundWindows<tq::UiPort> bound(&tq::setUi, &port);
    std::atomic<unsigned> answer{0};
    QTimer timer;
    // Runs on the GUI thread, so it can click only if waitAll keeps handling events. Ticks with no
    // message box open get a null cast and do nothing.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    timer.start(20);
    Workers workers;
    workers.run("Проверка", [&] {
        answer = tq::message("Вопрос", "Продолжить?", tq::Icon::Question, tq::BtnYes | tq::BtnNo,
                             tq::BtnNo);
    });
    workers.waitAll(); // on the GUI thread, which must still show and close the box
    EXPECT_EQ(answer.load(), tq::BtnYes);
    timer.stop();
    // Objects marked for deferred deletion go now, while the port is still bound, as no event loop
    // follows to remove them.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(Workers, AFailedWorkIsReportedWithoutItsResultAndTheStatusCloses) {
    tq::test::ScriptedUi ui;
    ui.on("TQ_EXD", "Фоновая работа прервана: сбой", tq::BtnOk, 1);
    bool done = false;
    {
        Workers workers;
        // The explicit int is needed: a body that only throws would be deduced as void, at odds
        // with run<int>.
        workers.run<int>(
            "Сбой", []() -> int { throw std::runtime_error("сбой"); }, [&](int) { done = true; });
    } // the destructor waits
    EXPECT_FALSE(done);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_EQ(ui.statusLog, (std::vector<std::string>{"open: Сбой", "close: "}));
}

} // namespace
