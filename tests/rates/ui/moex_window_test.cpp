/*
 * Drives the rate window end to end against a local HTTPS peer, with dialogs answered by a script.
 * Runs happen on the window's worker, so a test waits for the run to finish before it reads tabs,
 * the result file or the request count. In the timer test a fixed clock stands in for the
 * program's clock and ticks are called by hand, so no real minutes pass. The settings test checks
 * both the loaded settings and the file behind them.
 */
#include "platform/clock.h"
#include "platform/fixed_clock.h"
#include "rates/moex_windows.h"
#include "rates/rates_peer.h"
#include "rates/ui/moex_window.h"
#include "support/button_of.h"
#include "support/scripted_ui.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace tq::modules::rates {
void setupWindows();
}

namespace tq {
namespace {

// "Пуск" runs at once on the window's worker and starts the timer; the tabs count the trades;
// the timer's ticks count the minutes down to the next run.
TEST(MoexWindow, StartRunsAndTheTimerCountsDownToTheNextRun) {
    test::ScriptedUi ui;
    test::RatesPeer peer;
    ASSERT_GT(peer.port, 0);
    // The clock stands at noon on the day the served trades carry, just after the last of them,
    // and is set before the window exists so that its first run already sees this date.
    FixedClock clock(epochFromLocal(dateFromYmd(2026, 3, 2), clockFromHms(12, 0, 0)));
    setClock(&clock);
    peer.serve("trades.csv", test::portionCsv("2026-03-02", {{1001, "11:58:00", "70.10"},
                                                             {1002, "11:59:00", "70.20"},
                                                             {1003, "11:59:30", "70.31"}}));
    {
        MoexWindow w(peer.writeIni("TimerMin=2\r\n"));
        w.resize(900, 500);
        QAbstractButton* start = test::buttonOf(w, "Пуск");
        ASSERT_TRUE(start);
        start->click();
        EXPECT_TRUE(w.running());
        w.waitRun();
        EXPECT_FALSE(w.running());
        EXPECT_TRUE(w.timer().isActive());
        // The timer fires once a minute whatever TimerMin says; the two minutes of the setting are
        // counted in ticks.
        EXPECT_EQ(w.timer().interval(), 60000);
        auto* tabs = w.findChild<QTabWidget*>();
        ASSERT_TRUE(tabs);
        EXPECT_EQ(tabs->tabText(1), qs("USD (3)"));
        EXPECT_EQ(tabs->tabText(2), qs("EUR"));
        EXPECT_EQ(tabs->tabText(3), qs("Курсы расчитанные (лог)") + qs(" (5)"));
        // The USD figure equals the mean of the three prices to four decimals: (70.10 + 70.20 +
        // 70.31) / 3 = 70.2033. EUR got no trades and is written as 0.
        EXPECT_EQ(test::readFile(peer.out), "USD:70.2033\r\nEUR:0\r\n");
        w.grab().save(QString::fromStdString(test::binaryDir() + "/moex_log.png"));
        tabs->setCurrentIndex(1);
        w.grab().save(QString::fromStdString(test::binaryDir() + "/moex_usd.png"));
        tabs->setCurrentIndex(4);
        w.grab().save(QString::fromStdString(test::binaryDir() + "/moex_settings.png"));

        // Taken before the ticks: only a higher count afterwards shows that the second run really
        // asked the peer again.
        const std::size_t asked = peer.requests().size();
        w.tick();
        EXPECT_FALSE(w.running());
        // With TimerMin=2 the first tick leaves 1 and starts nothing; the second uses up the wait
        // and starts the run.
        EXPECT_EQ(w.moex().COUNTDOWN, 1);
        w.tick();
        EXPECT_TRUE(w.running());
        w.waitRun();
        EXPECT_GT(peer.requests().size(), asked);

        test::buttonOf(w, "Стоп")->click();
        EXPECT_FALSE(w.timer().isActive());
        EXPECT_FALSE(w.moex().TIMERON);
    }
    // The inner block has already destroyed the window, so it cannot read the clock after this
    // local object is gone.
    setClock(nullptr);
}

// A request period that is no time of day or ends before it starts is refused at "Сохранить"
// with the rule; the settings file keeps the period in force.
TEST(MoexWindow, SaveRefusesAPeriodOutsideTheDay) {
    test::ScriptedUi ui;
    test::RatesPeer peer;
    const std::string ini = peer.writeIni("TimerMin=2\r\n");
    MoexWindow w(ini);
    auto* from = w.findChild<QLineEdit*>(qs("USDFROM"));
    auto* to = w.findChild<QLineEdit*>(qs("USDTO"));
    ASSERT_TRUE(from && to);
    QAbstractButton* save = test::buttonOf(w, "Сохранить");
    ASSERT_TRUE(save);
    struct Step {
        const char *from, *to, *said;
    };
    // The first pair fails as a time of day; the second holds two valid times, 18:05 and 09:55, in
    // the wrong order.
    const Step steps[] = {
        {"25:99", "18:05", "Время запросов USD: период в виде чч:мм-чч:мм, часы 00-23, минуты "
                           "00-59. Введено \"25:99-18:05\""},
        {"18:05", "09:55", "начало периода должно быть раньше его конца"},
    };
    for (const Step& st : steps) {
        ui.on("Время запросов", st.said, BtnOk, 1);
        from->setText(qs(st.from));
        to->setText(qs(st.to));
        save->click();
        // The start in force stays 09:55 after both refusals, in the settings and in the value
        // worked out from them for the first currency.
        EXPECT_EQ(w.moex().SET.USDFROM.str(), "09:55") << st.from;
        EXPECT_EQ(w.moex().CUR[0].from, w.moex().mClockOf("09:55"));
    }
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
    from->setText(qs("10:00"));
    to->setText(qs("17:00"));
    save->click();
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
    // A second object reads the file afresh, so the new period is proved to be on disk and not
    // just in the window's memory.
    cMOEX again;
    again.SZINIFILE = ini;
    again.mInit();
    again.mReadSettings();
    EXPECT_EQ(again.SET.USDFROM.str(), "10:00");
    EXPECT_EQ(again.SET.USDTO.str(), "17:00");
}

// The module's menu entry opens the window through the binding its window setup fills.
TEST(MoexWindow, TheModuleSetupBindsTheWindow) {
    test::ScriptedUi ui;
    test::TempDir dir;
    modules::rates::setupWindows();
    ASSERT_NE(MoexWindows::bound(), nullptr);
    QMdiArea area;
    const std::size_t before = QApplication::topLevelWidgets().size();
    MoexWindows::bound()->open(dir.str() + "/TQ_EXD.ini");
    QWidget* opened = nullptr;
    // The window is looked up by its title among the top-level widgets, as the test gets no
    // pointer to it from the binding.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == qs("Курсы валют MOEX"))
            opened = w;
    ASSERT_TRUE(opened);
    EXPECT_GE(QApplication::topLevelWidgets().size(), before);
    opened->close();
    QApplication::processEvents();
}

} // namespace
} // namespace tq
