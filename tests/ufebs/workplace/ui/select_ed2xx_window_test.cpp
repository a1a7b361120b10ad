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

// An ED243 of a day that is not in memory is read from the file its index names: the list
// describes it and the choice hands back the payment it asks about and its request code.
TEST(SelectEd2xxWindow, AnEd243OfADayNotInMemoryIsReadFromItsFile) {
    IndexedDay d;
    const int32_t day = dateFromYmd(2026, 3, 4);
    const fsys::path file = d.dir / "in" / "ED243_1.xml";
    fsys::create_directories(file.parent_path());
    test::writeFile(file,
                    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                    "<ED243 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"243\" EDDate=\"2026-03-04\" "
                    "EDAuthor=\"4525000000\" EDReceiver=\"4525999000\" EDDefineRequestCode=\"08\">"
                    "<OriginalEPD EDNo=\"55\" EDDate=\"2026-03-03\" EDAuthor=\"4525999000\"/>"
                    "<EDDefineRequestInfo AccDocNo=\"55\" AccDocDate=\"2026-03-03\" Sum=\"150\">"
                    "<PayerName>Payer</PayerName></EDDefineRequestInfo></ED243>\n");
    tqEDDay e;
    e.SZTYPE = "ED243";
    e.EDAUTHOR = "4525000000";
    e.EDDATE = day;
    e.EDNO = 243;
    const fsys::path index = DayIndex(d.u).mDayIndexFileName(day);
    fsys::create_directories(index.parent_path());
    test::writeFile(index, DayIndex::formatLine(e, file.string()));
    gEDRef key, second;
    std::string code;
    key.EDDATE = day;
    SelectEd2xxWindow w(d.u, "ED243", 1 | 2, &key, &second, &code);
    EXPECT_EQ(fromQs(w.dayState()->text()), "НЕ загружен");
    ASSERT_EQ(w.rows()->model()->rowCount(), 1);
    const std::string desc = fromQs(w.rows()->model()->index(0, 5).data().toString());
    EXPECT_NE(desc.find("08"), std::string::npos) << desc;
    w.rows()->select(1);
    w.choose();
    EXPECT_EQ(w.result(), 1);
    EXPECT_EQ(key.EDNO, 243);
    EXPECT_EQ(second.EDNO, 55);
    EXPECT_EQ(second.EDDATE, dateFromYmd(2026, 3, 3));
    EXPECT_EQ(second.EDAUTHOR.view(), "4525999000");
    EXPECT_EQ(code, "08");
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
