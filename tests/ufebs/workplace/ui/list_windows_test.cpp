// The workplace's list windows offscreen: the BESP participants with the search by BIC and
// the save as a workbook, reached from the main window's "Участники БЭСПа"; the hits of the
// day's checks against AntiDrop and the PNU list, with the exclusion of a hit's key.
#include "../test_types.h"
#include "platform/clock.h"
#include "platform/ui/list_view.h"
#include "platform/ui/qt_text.h"
#include "shell/program.h"
#include "support/button_of.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "tree_day.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/workplace/antidrop.h"
#include "ufebs/workplace/pnu_list.h"
#include "ufebs/workplace/ui/besp_list_window.h"
#include "ufebs/workplace/ui/antidrop_base_window.h"
#include "ufebs/workplace/ui/party_hits_window.h"
#include "ufebs/workplace/ui/pnu_window.h"
#include "ufebs/workplace/ui/workplace_settings_window.h"
#include "ufebs/workplace/ui/ufebs_workplace_window.h"
#include "ufebs/workplace/ui/ufebs_workplace_windows.h"
#include "ufebs/workplace/workplace.h"
#include "ufebs/workplace/workplace_actions.h"
#include "ufebs/workplace/workplace_day.h"
#include "ufebs/workplace/workplace_lists.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace tq {
namespace {

namespace fsys = std::filesystem;

struct ListWindowsDay {
    test::TempDir dir;
    test::StartFolder start{dir.str()};
    cUFEBC u;
    test::ScriptedUi ui;
    ListWindowsDay() {
        test::registerWorkplaceWindows();
        test::writeFile(dir / "zn_UFEBC.ini", "[UFEBC]\r\nBIC=044525999\r\n");
        u.INIFILE = (dir / "zn_UFEBC.ini").string();
        u.mInit();
        u.mReadINI();
    }
};

void addBesp(cUFEBC& u, const char* bic, const char* name, const char* stop) {
    tqListBESP r;
    r.SZBIC = bic;
    r.SZBANKNAME = name;
    r.IDMEMBERTYPE = "U";
    r.SZMEMBERTYPE = "Участник";
    r.STOPPAGEMODE = stop;
    r.STOPPAGEDATE = *stop ? dateFromYmd(2026, 3, 5) : 0;
    workplaceLists(u).PQLISTBESP.add(r);
}

TEST(WorkplaceListWindows, TheBespListFindsABicAndSavesTheWorkbook) {
    ListWindowsDay d;
    addBesp(d.u, "044525000", "ГУ Банка России", "");
    addBesp(d.u, "044525111", "АО Банк Первый", "ZA");
    addBesp(d.u, "044525222", "ПАО Банк Второй", "");
    BespListWindow w(d.u);
    w.show();
    EXPECT_EQ(fromQs(w.windowTitle()), "Список банков участников БЭСПа");
    ASSERT_EQ(w.rows()->model()->rowCount(), 3);
    // Found: its row is selected; Enter in the BIC entry searches.
    w.bicEntry()->setText(qs("044525222"));
    emit w.bicEntry()->returnPressed();
    EXPECT_EQ(w.rows()->current(), 3u);
    w.find("044525111");
    EXPECT_EQ(w.rows()->current(), 2u);
    w.grab().save(QString::fromStdString(test::binaryDir() + "/workplace_besp.png"));
    // Not found: the message with the BIC, and the former selection is gone.
    d.ui.on("", "БИК не найден в списке БЭСПа|044599999", BtnOk, 1);
    w.find("044599999");
    EXPECT_EQ(w.rows()->current(), 0u);
    EXPECT_EQ(d.ui.boxes().size(), 1u) << d.ui.transcript();
    // "Excel" writes data\ListBESP.xls under the start folder.
    d.ui.allowAll();
    test::buttonOf(w, "Excel")->click();
    EXPECT_TRUE(fsys::exists(d.dir / "data" / "ListBESP.xls") ||
                fsys::exists(d.dir / "data\\ListBESP.xls"));
}

TEST(WorkplaceListWindows, AnEmptyBespListReportsEverySearch) {
    ListWindowsDay d;
    BespListWindow w(d.u);
    d.ui.on("", "БИК не найден в списке БЭСПа|044525000", BtnOk, 1);
    w.find("044525000");
    EXPECT_EQ(w.rows()->current(), 0u);
    EXPECT_EQ(d.ui.boxes().size(), 1u);
}

TEST(WorkplaceListWindows, TheMainWindowsButtonOpensTheBespList) {
    ListWindowsDay d;
    UfebsWorkplaceWindow main(d.u, 0);
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (auto* w = qobject_cast<BespListWindow*>(QApplication::activeModalWidget())) {
            opened = true;
            w->closeWith(0);
        }
    });
    test::buttonOf(main, "Участники БЭСПа")->click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(d.ui.boxes().size(), 0u) << d.ui.transcript();
}

// The generated sample day (every payment's payee INN 7700000002) and an AntiDrop base held in
// memory with that INN, the folder only keeping the exclusions.
struct CheckDay : test::TreeDay {
    test::ScriptedUi ui;
    CheckDay() {
        u.mReadINI();
        ui.allowAll();
        EXPECT_EQ(WorkplaceDay(u).mLoadButton(dateFromYmd(2026, 3, 5), {}), 0);
        ui.clear();
        fsys::create_directories(dir / "anti");
        u.SZANTIDROPPATH = (dir / "anti").string();
        WorkplaceLists& w = workplaceLists(u);
        tqAntiDrop a;
        a.ID = 1;
        a.SZINN = "7700000002";
        a.SZFILE = "База дропов.xls";
        a.SZSHEET = "Лист1";
        w.PQANTIDROP.add(a);
        w.PQANTIDROP_I2["7700000002"] = 1;
    }
};

TEST(WorkplaceListWindows, TheAntiDropCheckShowsItsHitsAndAnExclusionEmptiesThem) {
    CheckDay d;
    Queue<tqPartyHit> hits;
    const int n = AntiDrop::mAntiDropCheck(d.u, hits);
    ASSERT_GT(n, 0) << d.u.PQED1__->records() << " payments";
    PartyHitsWindow w(d.u, PartyHitsWindow::Base::AntiDrop, hits);
    w.show();
    EXPECT_EQ(fromQs(w.windowTitle()), "AntiDrop проверка платежей пор базе");
    EXPECT_EQ(w.rows()->model()->rowCount(), n);
    EXPECT_EQ(fromQs(w.rows()->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString()),
              "Что найдено");
    // The amount shows in roubles, not kopecks, with its decimal comma.
    const std::string sum = fromQs(w.rows()->model()->index(0, 11).data().toString());
    EXPECT_NE(sum.find(','), std::string::npos) << sum;
    w.grab().save(QString::fromStdString(test::binaryDir() + "/workplace_antidrop_hits.png"));
    w.rows()->select(1);
    // The key of the hit goes to the exclusion file; the search runs again and nothing is left.
    EXPECT_EQ(w.excludeSelected(), 1);
    EXPECT_EQ(test::readFile(d.dir / "anti" / "AntiDrop_Exclude.txt"), "7700000002\r\n");
    EXPECT_EQ(hits.records(), 0u);
    EXPECT_EQ(w.rows()->model()->rowCount(), 0);
    EXPECT_EQ(w.excludeSelected(), 0);
}

TEST(WorkplaceListWindows, ThePopupChecksOfTheDay) {
    CheckDay d;
    // Through the actions the day tree's popup runs: hits open the window.
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (auto* w = qobject_cast<PartyHitsWindow*>(QApplication::activeModalWidget())) {
            opened = w->rows()->model()->rowCount() > 0;
            w->closeWith(0);
        }
    });
    EXPECT_GT(workplaceActions().mCheckAllByAntiDrop(d.u), 0);
    EXPECT_TRUE(opened);
    // Excluded, nothing is found: the message, no window.
    AntiDrop::mAntiDropExcludeAdd(d.u, "7700000002");
    d.ui.on("Проверка AntiDrop", "Не найдено (по ИНН и БИК + Счет)", BtnOk, 1);
    EXPECT_EQ(workplaceActions().mCheckAllByAntiDrop(d.u), 0);
    // An empty base says so with its folder.
    workplaceLists(d.u).PQANTIDROP.free();
    d.ui.on("", "База AntiDrop пуста. Папка базы (*.xls) ", BtnOk, 1);
    EXPECT_EQ(workplaceActions().mCheckAllByAntiDrop(d.u), 0);
    // PNU: the list is held in memory with the payee INN.
    tqPNU p;
    p.NN = 1;
    p.SZINN = "7700000002";
    p.SZNAME = "АО Получатель";
    p.LGROUP = 2;
    workplaceLists(d.u).PQPNU.add(p);
    Queue<tqPartyHit> hits;
    ASSERT_GT(PnuList::mCheckPaymentsPNU(d.u, hits), 0);
    PartyHitsWindow w(d.u, PartyHitsWindow::Base::PNU, hits);
    EXPECT_EQ(fromQs(w.windowTitle()), "193-Т (PNU) проверка платежей пор базе");
    EXPECT_EQ(fromQs(w.rows()->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString()),
              "Группа");
    w.grab().save(QString::fromStdString(test::binaryDir() + "/workplace_pnu_hits.png"));
    EXPECT_EQ(d.ui.boxes().size(), 2u) << d.ui.transcript();
}

// The column titles of a list.
std::vector<std::string> heads(kit::ListView* l) {
    std::vector<std::string> h;
    for (int c = 0; c < l->model()->columnCount(); ++c)
        h.push_back(fromQs(l->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()));
    return h;
}

// The settings' "Проверить" beside AntiDrop and beside PNU show the loaded bases: the AntiDrop
// base with its two indexes, the PNU list with its workbooks.
TEST(WorkplaceListWindows, TheSettingsChecksShowTheAntiDropBaseAndThePnuList) {
    CheckDay d;
    tqPNU p;
    p.NN = 1;
    p.SZINN = "7700000002";
    p.SZNAME = "АО Получатель";
    p.SZFULLNAME = (d.dir / "pnu1.xls").string();
    workplaceLists(d.u).PQPNU.add(p);
    WorkplaceSettingsWindow w(d.u);
    w.show();
    QTabWidget* tabs = w.findChild<QTabWidget*>();
    QWidget* books = nullptr;
    for (int i = 0; i < tabs->count(); ++i)
        if (fromQs(tabs->tabText(i)) == "Справочники")
            books = tabs->widget(i);
    ASSERT_NE(books, nullptr);
    std::vector<QAbstractButton*> checks;
    for (QAbstractButton* b : books->findChildren<QAbstractButton*>())
        if (fromQs(b->text()) == "Проверить")
            checks.push_back(b);
    ASSERT_EQ(checks.size(), 3u); // BnkSeek, PNU, AntiDrop
    QAbstractButton* anti = nullptr;
    for (QAbstractButton* b : checks)
        if (fromQs(b->toolTip()) == "Загрузить и посмотреть")
            anti = b;
    ASSERT_NE(anti, nullptr);
    EXPECT_NE(test::buttonOf(*books, "Выбрать файл"), nullptr);

    std::vector<std::string> tabTitles, baseHeads, accHeads, innHeads;
    int baseRows = 0, innRows = 0;
    bool refresh = false;
    QTimer::singleShot(0, [&] {
        auto* b = qobject_cast<AntiDropBaseWindow*>(QApplication::activeModalWidget());
        if (!b)
            return;
        QTabWidget* t = b->findChild<QTabWidget*>();
        for (int i = 0; i < t->count(); ++i)
            tabTitles.push_back(fromQs(t->tabText(i)));
        baseHeads = heads(b->base());
        accHeads = heads(b->byAccount());
        innHeads = heads(b->byInn());
        baseRows = b->base()->model()->rowCount();
        innRows = b->byInn()->model()->rowCount();
        if (QAbstractButton* r = test::buttonOf(*b, "Обновить")) {
            refresh = true;
            r->click(); // no workbook in the folder: the base stays as loaded
        }
        baseRows = std::min(baseRows, b->base()->model()->rowCount());
        b->grab().save(QString::fromStdString(test::binaryDir() + "/workplace_antidrop_base.png"));
        test::buttonOf(*b, "Выход")->click();
    });
    anti->click();
    EXPECT_EQ(tabTitles, (std::vector<std::string>{"АнтиДроп", "индексы"})) << d.ui.transcript();
    EXPECT_EQ(baseHeads, (std::vector<std::string>{"ID", "Дата", "Счет", "БИК", "Банк",
                                                   "Получатель", "ИНН", "Назначение", "паспорт",
                                                   "День Р", "Владелец", "Файл", "Лист"}));
    EXPECT_EQ(accHeads, (std::vector<std::string>{"БИК", "Счет", "ID"}));
    EXPECT_EQ(innHeads, (std::vector<std::string>{"ИНН", "ID"}));
    EXPECT_EQ(baseRows, 1);
    EXPECT_EQ(innRows, 1);
    EXPECT_TRUE(refresh);

    QAbstractButton* pnu = nullptr;
    for (QAbstractButton* b : checks)
        if (b != anti && fromQs(b->toolTip()).empty())
            pnu = b;
    ASSERT_NE(pnu, nullptr);
    std::vector<std::string> pnuTabs, pnuHeads;
    std::string title;
    QTimer::singleShot(0, [&] {
        auto* v = qobject_cast<PnuWindow*>(QApplication::activeModalWidget());
        if (!v)
            return;
        title = fromQs(v->windowTitle());
        QTabWidget* t = v->findChild<QTabWidget*>();
        for (int i = 0; i < t->count(); ++i)
            pnuTabs.push_back(fromQs(t->tabText(i)));
        pnuHeads = heads(v->entries());
        v->grab().save(QString::fromStdString(test::binaryDir() + "/workplace_pnu.png"));
        v->closeWith(0);
    });
    pnu->click();
    EXPECT_EQ(title, "PNU");
    EXPECT_EQ(pnuTabs, (std::vector<std::string>{"Отчет", "Файлы (1)"}));
    EXPECT_EQ(pnuHeads, (std::vector<std::string>{"NN", "Наименование резидента", "ОГРН", "ИНН",
                                                  "Дата рег.", "Гр", "Файл"}));
}

} // namespace
} // namespace tq
