// "База УФЭБС ED2**" and the statement print, offscreen on a generated day.
#include "platform/ui/report_render.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/service/service_views.h"
#include "ufebs/service/ufebs_service.h"
#include "ufebs/service/ui/ed2xx_list_window.h"

#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tq {
namespace {

namespace fsys = std::filesystem;

// Records the frames asked for instead of showing them.
struct Frames : EdFrameWindows {
    std::vector<std::string> titles;
    int viewFrame(const EdFrameModel& m) override {
        titles.push_back(m.title);
        return 0;
    }
};

struct Day {
    test::TempDir dir;
    cUFEBC u;
    Day() {
        assembleUfebs();
        const auto r = test::run(
            {"/usr/bin/python3",
             test::sourceDir() + "/tests/data/ufebs_service/make_service_day.py", dir.str()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        u.INIFILE = (dir / "zn_UFEBC.ini").string();
        u.mInit();
        u.mReadINI();
        DayBase(u).mLoadDay(edParseDate("2026-03-05"));
        linkServiceAnswers(u);
    }
};

TEST(ServiceDayWindows, DayListHidesEmptyTabsAndOpensARow) {
    test::ScriptedUi ui;
    ui.allowAll();
    Day d;
    Frames frames;
    EdFrameWindows* before = setEdFrameWindows(&frames);
    {
        Ed2xxListWindow w(d.u);
        w.show();
        const QString shot = QString::fromStdString(
            (fsys::path(test::binaryDir()) / "ed2xx_list_window.png").string());
        w.grab().save(shot);
        EXPECT_EQ(w.listOf("ED206"), nullptr);
        QTableWidget* t = w.listOf("ED211");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->rowCount(), 4);
        t->setCurrentCell(1, 0);
        w.openCurrent("ED211");
    }
    setEdFrameWindows(before);
    ASSERT_EQ(frames.titles.size(), 1u);
    EXPECT_EQ(frames.titles[0].substr(0, 5), "ED211");
}

TEST(ServiceDayWindows, StatementPrintReadsBackFromPdf) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    test::ScriptedUi ui;
    ui.allowAll();
    Day d;
    const auto& s = *d.u.PQof<gED211>("ED211");
    const gED211& r =
        *std::find_if(s.begin(), s.end(), [](const gED211& x) { return x.EDNO == 833; });
    test::TempDir box;
    const std::string pdf = (box / "ed211.pdf").string();
    ASSERT_TRUE(kit::savePdf(ed211Report(d.u, r, d.u.PQTRANSINFO->items()), pdf));
    const auto txt = test::run({"pdftotext", "-layout", pdf, "-"});
    ASSERT_EQ(txt.exitCode, 0);
    for (const char8_t* want : {u8"Дебет", u8"Кредит", u8"Исходящий остаток", u8"11.00", u8"12.00"})
        EXPECT_NE(txt.out.find(test::utf8(want)), std::string::npos) << test::utf8(want);
    // The other statement of the packet has its own row.
    EXPECT_EQ(txt.out.find("21.00"), std::string::npos);
}

} // namespace
} // namespace tq
