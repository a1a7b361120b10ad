// The workplace's main window offscreen on the generated sample day: the load, the captions
// and the error button it leaves, the UFEBS-only start, the contour switch, the history window
// and the road from the UFEBS object's entry to the window.
#include "../test_types.h"
#include "platform/clock.h"
#include "platform/ini.h"
#include "platform/ui/list_view.h"
#include "platform/ui/qt_text.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_workplace.h"
#include "ufebs/workplace/ed_history.h"
#include "ufebs/workplace/ui/history_window.h"
#include "ufebs/workplace/ui/ufebs_workplace_window.h"
#include "ufebs/workplace/ui/ufebs_workplace_windows.h"
#include "ufebs/workplace/workplace.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace tq {
namespace {

namespace fsys = std::filesystem;

int32_t kDay() {
    return dateFromYmd(2026, 3, 5);
}

struct Registered {
    Registered() {
        assembleUfebsTypes();
        test::registerWorkplaceTestTypes();
        registerUfebsWorkplace();
        setupUfebsWorkplaceWindows();
    }
};

struct TreeDay {
    test::TempDir dir;
    cUFEBC u;
    TreeDay() {
        static const Registered registered;
        const auto r = test::run(
            {"/usr/bin/python3", test::sourceDir() + "/tests/data/ufebs_workplace/make_tree_day.py",
             dir.str()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        u.INIFILE = ini();
        u.mInit();
    }
    std::string ini() const { return (dir / "zn_UFEBC.ini").string(); }
};

std::string grabTo(QWidget& w, const std::string& name) {
    const std::string path = test::binaryDir() + "/" + name;
    EXPECT_TRUE(w.grab().save(QString::fromStdString(path)));
    return path;
}

TEST(UfebsWorkplaceWindow, LoadsTheDayAndShowsItsCountsAndErrors) {
    TreeDay d;
    UfebsWorkplaceWindow w(d.u, 0);
    w.show();
    EXPECT_EQ(fromQs(w.windowTitle()), "УФЭБС v.4.05");
    // The tab captions carry no count before a load.
    EXPECT_EQ(fromQs(w.tabText("На оплату")), "На оплату");
    w.setDate(kDay());
    w.load();
    w.waitLoaded();
    QApplication::processEvents();
    EXPECT_EQ(fromQs(w.windowTitle()), "УФЭБС v.4.05 05.03.2026");
    EXPECT_EQ(fromQs(w.errorsButton()->text()), "Ошибок-1");
    EXPECT_TRUE(w.errorsButton()->isVisible());
    EXPECT_EQ(fromQs(w.tabText("На оплату")), "На оплату (3/1)");
    EXPECT_EQ(fromQs(w.tabText("ГИС-ГМП")), "ГИС-ГМП (1)");
    EXPECT_EQ(w.dayTree().records(), 15u);
    EXPECT_EQ(w.dayTree()[1].STR.view(), "Поступило");
    grabTo(w, "workplace_window.png");
    // The summary's statements tab.
    w.mainTabs()->setCurrentIndex(1);
    grabTo(w, "workplace_window_summary.png");
    w.close();
}

TEST(UfebsWorkplaceWindow, TheUfebsOnlyStartHidesTheSummary) {
    TreeDay d;
    UfebsWorkplaceWindow w(d.u, 1);
    QTabWidget* tabs = w.mainTabs();
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_EQ(tabs->isTabVisible(i), fromQs(tabs->tabText(i)) != "Сводная")
            << fromQs(tabs->tabText(i));
}

TEST(UfebsWorkplaceWindow, TheContourSwitchAndTheCloseBackToProduction) {
    TreeDay d;
    ASSERT_TRUE(ini::putString(d.ini(), "UFEBC", "TestDate", "02.03.2026"));
    ASSERT_TRUE(ini::putString(d.ini(), "UFEBC", "AstraSVKPath_Prom", "c:\\prom\\"));
    ASSERT_TRUE(ini::putString(d.ini(), "UFEBC", "AstraSVKPath_Test", "c:\\test\\"));
    UfebsWorkplaceWindow w(d.u, 0);
    w.show();
    EXPECT_EQ(d.u.FSVK_TEST, 0);
    w.setDate(kDay() - 10);
    d.u.SZTRS_APP = "0";
    w.testContour()->setChecked(true);
    // The switch loads the test contour's last day at once, on transport kind "3".
    w.waitLoaded();
    QApplication::processEvents();
    EXPECT_EQ(d.u.FSVK_TEST, 1);
    EXPECT_EQ(d.u.SZASTRASVKPATH.view(), "c:\\test\\");
    EXPECT_EQ(d.u.LDATE, dateFromYmd(2026, 3, 2));
    EXPECT_EQ(d.u.SZTRS_APP.view(), "3");
    // The date last loaded on the test contour comes back; a load stores the one loaded.
    w.setDate(kDay());
    w.load();
    w.waitLoaded();
    QApplication::processEvents();
    EXPECT_EQ(ini::getString(d.ini(), "UFEBC", "TestDate", ""), "05.03.2026");
    // Back on production: the production date and transport kind return.
    w.testContour()->setChecked(false);
    w.waitLoaded();
    QApplication::processEvents();
    EXPECT_EQ(d.u.LDATE, kDay() - 10);
    EXPECT_EQ(d.u.SZTRS_APP.view(), "0");
    w.close();
    EXPECT_EQ(d.u.FSVK_TEST, 0);
    EXPECT_EQ(d.u.SZASTRASVKPATH.view(), "c:\\prom\\");
}

TEST(UfebsWorkplaceWindow, TheHistoryOfAPayment) {
    TreeDay d;
    {
        UfebsWorkplaceWindow w(d.u, 0);
        w.setDate(kDay());
        w.load();
        w.waitLoaded();
    }
    gEDRef ref;
    ref.EDNO = 101;
    ref.EDDATE = kDay();
    ref.EDAUTHOR = "4525999000";
    Queue<tqEDLog> log;
    EdHistory(d.u).mGetEPDHistory(ref, log);
    HistoryWindow h(d.u, ref, log);
    h.show();
    EXPECT_EQ(fromQs(h.windowTitle()), "Прохождение документа");
    ASSERT_GE(h.rows()->model()->rowCount(), 4);
    grabTo(h, "workplace_history.png");
    // Enter on the payment's own row opens it in its view window (one box, unbound here).
    test::ScriptedUi ui;
    ui.on("", "", BtnOk);
    h.rows()->select(1);
}

TEST(UfebsWorkplaceWindow, TheObjectsEntryOpensTheWindow) {
    TreeDay d;
    bool opened = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<UfebsWorkplaceWindow*>(w); v && v->isVisible()) {
                opened = true;
                v->close();
            }
    });
    EXPECT_EQ(d.u.mOpenWorkplace(0), 0);
    EXPECT_TRUE(opened);
}

} // namespace
} // namespace tq
