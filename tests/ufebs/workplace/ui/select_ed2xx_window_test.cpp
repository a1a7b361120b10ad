// "Поиск ESID" offscreen over a day index written for the test: only the type asked for, only
// incoming with flag 4, the key filters, the day state, the choice handed back, an unknown
// type refused, and a day without an index.
#include "../test_types.h"
#include "platform/clock.h"
#include "platform/ui/list_view.h"
#include "platform/ui/qt_text.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "tree_day.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_day.h"
#include "ufebs/core/ufebs_workplace.h"
#include "ufebs/workplace/day_index.h"
#include "ufebs/workplace/ui/select_ed2xx_window.h"
#include "ufebs/workplace/ui/ufebs_workplace_windows.h"
#include "ufebs/workplace/workplace.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace tq {
namespace {

namespace fsys = std::filesystem;

int32_t kSelectEd2xxWindowDay() {
    return dateFromYmd(2026, 3, 5);
}

struct IndexedDay {
    test::TempDir dir;
    cUFEBC u;
    test::ScriptedUi ui;
    IndexedDay() {
        test::registerWorkplaceWindows();
        test::writeFile(dir / "zn_UFEBC.ini",
                        "[UFEBC]\r\nBIC=044525999\r\nPathMask=" + dir.str() + "/vpГГММ/ДД/\r\n");
        u.INIFILE = (dir / "zn_UFEBC.ini").string();
        u.mInit();
        u.mReadINI();
        u.LDATE = kSelectEd2xxWindowDay();
        u.SZCODE = "4525999000";
        std::string text;
        auto line = [&](const char* type, const char* author, int32_t no, const char* file) {
            tqEDDay r;
            r.SZTYPE = type;
            r.EDAUTHOR = author;
            r.EDDATE = kSelectEd2xxWindowDay();
            r.EDNO = no;
            text += DayIndex::formatLine(r, file);
        };
        line("ED213", "4525000000", 11, "c:\\in\\a.xml");
        line("ED213", "4525000000", 12, "c:\\in\\b.xml");
        line("ED213", "4525999000", 13, "c:\\out\\c.xml");
        line("ED201", "4525000000", 14, "c:\\in\\d.xml");
        const fsys::path index = DayIndex(u).mDayIndexFileName(kSelectEd2xxWindowDay());
        fsys::create_directories(index.parent_path());
        test::writeFile(index, text);
    }
};

TEST(SelectEd2xxWindow, ListsTheTypeOfTheDayWithItsFiltersAndHandsTheChoiceBack) {
    IndexedDay d;
    gEDRef key;
    key.EDDATE = kSelectEd2xxWindowDay();
    {
        // Flag 1 with a date only: the search runs at once over every ED213 of the day.
        SelectEd2xxWindow w(d.u, "ED213", 1, &key, nullptr, nullptr);
        w.show();
        EXPECT_EQ(fromQs(w.windowTitle()), "Поиск ESID");
        EXPECT_EQ(fromQs(w.dayState()->text()), "день текущий");
        EXPECT_EQ(w.rows()->model()->rowCount(), 3);
        w.grab().save(QString::fromStdString(test::binaryDir() + "/workplace_select_ed2xx.png"));
    }
    {
        // Flag 4: only what other participants sent.
        SelectEd2xxWindow w(d.u, "ED213", 1 | 4, &key, nullptr, nullptr);
        EXPECT_EQ(fromQs(w.note()->text()), "Только входящие");
        ASSERT_EQ(w.rows()->model()->rowCount(), 2);
        w.rows()->select(2);
        w.choose();
        EXPECT_EQ(w.result(), 1);
        EXPECT_EQ(key.EDNO, 12);
        EXPECT_EQ(key.EDAUTHOR.view(), "4525000000");
    }
    {
        // A preset key with number and author: that one row, and it is the current one.
        SelectEd2xxWindow w(d.u, "ED213", 1, &key, nullptr, nullptr);
        ASSERT_EQ(w.rows()->model()->rowCount(), 1);
        EXPECT_EQ(w.rows()->current(), 1u);
        // Another date without an index: an empty list, and the day is not loaded.
        w.setDate(dateFromYmd(2026, 3, 6));
        EXPECT_EQ(fromQs(w.dayState()->text()), "НЕ загружен");
        w.search();
        EXPECT_EQ(w.rows()->model()->rowCount(), 0);
    }
    EXPECT_EQ(d.ui.boxes().size(), 0u) << d.ui.transcript();
}

TEST(SelectEd2xxWindow, TheEntryRefusesATypeItDoesNotKnowAndRunsTheWindow) {
    IndexedDay d;
    gEDRef key;
    d.ui.on("Внимание!", "Поиск ED244 не прописан", BtnOk, 1);
    EXPECT_EQ(UfebsWorkplace::bound()->selectED2xx(d.u, "ED244", 1, key, nullptr, nullptr), -1);
    EXPECT_EQ(d.ui.boxes().size(), 1u);
    QTimer::singleShot(0, [] {
        if (auto* w = qobject_cast<SelectEd2xxWindow*>(QApplication::activeModalWidget())) {
            w->rows()->select(1);
            w->choose();
        }
    });
    key.EDDATE = kSelectEd2xxWindowDay();
    EXPECT_EQ(UfebsWorkplace::bound()->selectED2xx(d.u, "ED213", 1 | 4, key, nullptr, nullptr), 1);
    EXPECT_EQ(key.EDNO, 11);
}

} // namespace
} // namespace tq
