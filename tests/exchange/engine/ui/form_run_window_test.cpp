// The form processing window on a form of the Bank of Russia with the default steps: the run
// starts as the window opens, stops at the control-sum tab, goes on with "Дальше" on the
// worker and the close step closes the window, leaving the encrypted report in the outgoing
// folder and the transport started. Inactive and regulator forms never open the window.
#include "../engine_fixture.h"

#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_windows.h"
#include "exchange/engine/ui/exchange_engine_windows.h"
#include "exchange/engine/ui/form_run_window.h"
#include "formats/ui/window_steps.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>

namespace tq {
namespace {

namespace sfs = std::filesystem;

const char kReport[] = "BEGIN_REPORT 1\r\n"
                       "BEGIN_FORM EXD_101 1\r\n"
                       "\"OKUD\",\"0409101\"\r\n"
                       "\"RNKO\",\"1234\"\r\n"
                       "\"DTMO\",\"20240301\"\r\n"
                       "\"DTMF\",\"20240305101010\"\r\n"
                       "END_FORM EXD_101\r\n"
                       "BEGIN_FORM F101 1\r\n"
                       "\"A\",\"строка отчета\"\r\n"
                       "END_FORM F101\r\n"
                       "END_REPORT 12345\r\n";

// Serves events until `done` holds; false when it never did.
bool until(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

struct FormRunWindowTest : test::EngineFixture {
    void SetUp() override {
        test::EngineFixture::SetUp();
        setupExchangeEngineWindows();
    }
    // The default steps with the transport switched on; the report of the run's date in place.
    int32_t defaultForm(int32_t lType = 1, int32_t status = 1) {
        std::vector<ZN_EXDStep> steps;
        for (const tqDefStep& d : *exd->PQDEFSTEPS) {
            ZN_EXDStep s;
            copyByName(d, s);
            if (s.lStep == 5) {
                s.lStatus = 1;
                s.szParam3 = "1";
            }
            steps.push_back(s);
        }
        if (status == 0) {
            ZN_EXDList f;
            f.szName = "Неактивная";
            f.lType = lType;
            f.lStatus = 0;
            return exd->journal().addWithNewId(jfList, &f);
        }
        int32_t id = addForm(lType, "K1X", "101", steps, "Форма 101");
        const int32_t date = cEXD::mGetPeriodDate(today(), 0);
        std::string posix = fs::toPosix(exd->mExpandTokens(steps[1].szParam1.view(), id, 0, date));
        sfs::create_directories(sfs::path(posix).parent_path());
        test::writeFile(posix, kReport);
        return id;
    }
};

TEST_F(FormRunWindowTest, TheRunStopsAtItsTabAndGoesOnWithNext) {
    int32_t id = defaultForm();
    bool seen = false;
    test::whenOpen<FormRunWindow>([&](FormRunWindow* w) {
        seen = true;
        EXPECT_EQ(w->windowTitle(), u"Форма 101"_qs);
        // The first steps run at once and stop at the control sum.
        ASSERT_TRUE(until([&] { return w->nextButton()->isEnabled(); })) << ui.transcript();
        EXPECT_FALSE(w->running());
        EXPECT_EQ(w->currentTab(), "Контрольная сумма");
        std::string trace = test::EngineFixture::traceText(w->shownTrace());
        EXPECT_NE(trace.find("Блок памяти"), std::string::npos) << cp1251ToUtf8(trace);
        test::screenshot(w, "form_run_window");
        w->nextButton()->click();
        EXPECT_FALSE(w->nextButton()->isEnabled()) << "one press, one run";
        // The close step closes the window.
        ASSERT_TRUE(until([&] { return !w->isVisible(); }))
            << cp1251ToUtf8(test::EngineFixture::traceText(w->shownTrace())) << ui.transcript();
    });
    EXPECT_EQ(exd->PCENGINE->mFormRunWindow(id), 0);
    EXPECT_TRUE(seen);
    std::vector<sfs::path> out;
    for (const auto& e : sfs::directory_iterator(dir / "out"))
        out.push_back(e.path());
    ASSERT_EQ(out.size(), 1u) << ui.transcript()
                              << test::readFile(dir / "Log" / (journalDate(today()) + ".txt"));
    EXPECT_EQ(test::readFile(out[0]).find("строка отчета"), std::string::npos) << "encrypted";
    EXPECT_EQ(argvLines(), std::vector<std::string>{"box"});
    EXPECT_EQ(exd->FVDCURR, 0) << "no key disk is left";
    std::string log = test::readFile(dir / "Log" / (journalDate(today()) + ".txt"));
    EXPECT_NE(log.find("Завершение задания"), std::string::npos);
}

TEST_F(FormRunWindowTest, ClosingTheWindowEndsTheRunAndTakesNothingFurther) {
    int32_t id = defaultForm();
    test::whenOpen<FormRunWindow>([&](FormRunWindow* w) {
        ASSERT_TRUE(until([&] { return w->nextButton()->isEnabled(); })) << ui.transcript();
        test::buttonOf(w, "Отмена")->click();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->formRun().state(), cExdFormRun::State::Ended);
    });
    EXPECT_EQ(mFormRunWindow(*exd, id), 0);
    EXPECT_FALSE(sfs::exists(dir / "bin" / "argv.txt")) << "the transport never ran";
    EXPECT_TRUE(sfs::is_empty(dir / "out"));
    EXPECT_EQ(exd->FVDCURR, 0);
}

// A form that asks for the report date: a day that is not in the calendar is refused with a
// box, the run does not start (with today's date or any other) and the window waits for a
// real day.
TEST_F(FormRunWindowTest, AReportDateThatIsNoDayIsRefusedAndTheRunWaits) {
    ui.on("Дата отчета", "Неверная дата \"31.02.2026\"", BtnOk, 1);
    std::vector<ZN_EXDStep> steps;
    for (const tqDefStep& d : *exd->PQDEFSTEPS) {
        ZN_EXDStep s;
        copyByName(d, s);
        steps.push_back(s);
    }
    ZN_EXDList f;
    f.szName = "С датой";
    f.szCode = "K1X";
    f.szNumForm = "101";
    f.szFN = fs::fromPosix(dir.str());
    f.lType = 1;
    f.lStatus = 1;
    f.lAskDate = 1;
    int32_t id = exd->journal().addWithNewId(jfList, &f);
    ASSERT_GT(id, 0);
    Queue<ZN_EXDStep> q;
    int32_t sort = 1;
    for (ZN_EXDStep s : steps) {
        s.ID_List = id;
        s.lSort = sort++;
        q.add(s);
    }
    ASSERT_EQ(exd->journal().mAddStepsFromQueue(q), 0);
    bool seen = false;
    test::whenOpen<FormRunWindow>([&](FormRunWindow* w) {
        seen = true;
        auto* date = w->findChild<kit::Entry*>();
        ASSERT_NE(date, nullptr);
        ASSERT_TRUE(w->nextButton()->isEnabled());
        date->setText(u"31.02.2026"_qs);
        w->nextButton()->click();
        QApplication::processEvents();
        EXPECT_FALSE(w->running());
        EXPECT_TRUE(w->shownTrace().empty()) << "no step ran";
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->nextButton()->isEnabled());
        EXPECT_EQ(w->focusWidget(), date);
        EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
        test::buttonOf(w, "Отмена")->click();
    });
    EXPECT_EQ(exd->PCENGINE->mFormRunWindow(id), 0);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(sfs::is_empty(dir / "out"));
}

TEST_F(FormRunWindowTest, InactiveAndRegulatorFormsOpenNoWindow) {
    // The inactive check comes before the hand-off by type.
    ui.on("", "Форма неактивна!", BtnOk, 1);
    EXPECT_EQ(mFormRunWindow(*exd, defaultForm(15, 0)), -3);
    EXPECT_EQ(mFormRunWindow(*exd, defaultForm(15)), EXD_NOT_AVAILABLE);
    ui.on("", "Error get(dbEXDList", BtnOk, 1);
    EXPECT_EQ(mFormRunWindow(*exd, 99999), 0);
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

} // namespace
} // namespace tq
