// The workplace's main window offscreen on the generated sample day: the load, the captions
// and the error button it leaves, the UFEBS-only start, the contour switch, the history window
// and the road from the UFEBS object's entry to the window.
#include "common/xml.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/picture.h"
#include "platform/ui/list_view.h"
#include "platform/ui/qt_text.h"
#include "platform/worker_pool.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "tree_day.h"
#include "ufebs/codes/ufebs_def.h"
#include "ufebs/core/isvk_connection.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/svk_link_observer.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_sending.h"
#include "ufebs/core/ufebs_workplace.h"
#include "ufebs/incoming/ui/ufebs_incoming_windows.h"
#include "ufebs/workplace/ed274_list.h"
#include "ufebs/workplace/ed_history.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/key_profiles.h"
#include "ufebs/workplace/svk_test_server.h"
#include "ufebs/workplace/ui/besp_list_window.h"
#include "ufebs/workplace/ui/ed274_list_window.h"
#include "ufebs/workplace/ui/history_window.h"
#include "ufebs/workplace/ui/ufebs_workplace_window.h"
#include "ufebs/workplace/ui/ufebs_workplace_windows.h"
#include "ufebs/workplace/workplace.h"
#include "ufebs/workplace/workplace_actions.h"
#include "ufebs/workplace/workplace_day.h"

#include "ufebs/workplace/workplace_shared.h"
#include "ufebs/workplace/workplace_text.h"
#include <QDateEdit>
#include <QTest>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "support/layout_check.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

namespace tq {
namespace {

namespace fsys = std::filesystem;

int32_t kDay() {
    return dateFromYmd(2026, 3, 5);
}

// The sample day with the incoming windows bound as well (the history and pick windows).
struct TreeDay : test::TreeDay {
    TreeDay() {
        static const bool incoming = [] {
            setupUfebsIncomingWindows();
            return true;
        }();
        (void)incoming;
    }
};

using test::grabTo;

// The sample day loaded through the window, as "Загрузить" does, and shown.
void showDay(UfebsWorkplaceWindow& w) {
    w.setDate(kDay());
    w.load();
    w.waitLoaded();
    QApplication::processEvents();
}

TEST(UfebsWorkplaceWindow, LoadsTheDayAndShowsItsCountsAndErrors) {
    TreeDay d;
    UfebsWorkplaceWindow w(d.u, 0);
    w.show();
    EXPECT_EQ(fromQs(w.windowTitle()), "УФЭБС v.4.05");
    // The tab captions carry no count before a load.
    EXPECT_EQ(fromQs(w.tabText("На оплату")), "На оплату");
    showDay(w);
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

// A branch of the loaded day opened as the operator opens it: the documents' dates and
// accounts show whole in their columns, as do the sums.
TEST(UfebsWorkplaceWindow, AnOpenedBranchShowsItsDatesAndAccountsWhole) {
    TreeDay d;
    UfebsWorkplaceWindow w(d.u, 0);
    w.show();
    showDay(w);
    QTreeView* tree = nullptr;
    for (QTreeView* t : w.findChildren<QTreeView*>())
        if (t->isVisible())
            tree = t;
    ASSERT_TRUE(tree);
    const QModelIndex received = tree->model()->index(0, 0);
    tree->expand(received);
    QApplication::processEvents();
    tree->expand(tree->model()->index(0, 0, received));
    QApplication::processEvents();
    ASSERT_GT(tree->model()->rowCount(tree->model()->index(0, 0, received)), 0);
    QHeaderView* h = tree->header();
    int checked = 0;
    for (int c = 0; c < h->count(); ++c) {
        const std::string title = fromQs(tree->model()->headerData(c, Qt::Horizontal).toString());
        if (title != "Дата" && title != "Счет клиента" && title != "Сумма")
            continue;
        ++checked;
        EXPECT_GE(h->sectionSize(c), static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(c))
            << tree->model()->headerData(c, Qt::Horizontal).toString().toStdString();
    }
    EXPECT_EQ(checked, 3);
    grabTo(w, "workplace_window_branch.png");
    w.close();
}

// The SED list's look remembers its tab's title in the object; the tab's counted title is
// built on that field.
// "Загрузить" without the bank's BIC loads no empty day: it says the BIC is not set, where to
// set it and which settings file the workplace reads.
TEST(UfebsWorkplaceWindow, LoadWithoutTheBicSaysWhereToSetIt) {
    TreeDay d;
    test::ScriptedUi ui;
    ui.on("Загрузить",
          "БИК банка не задан: день не загружен.|Укажите \"БИК банка:\" в окне \"Настройка\" "
          "(вкладка \"Общие\") и нажмите \"Сохранить\".|Файл настроек: " +
              d.u.INIFILE.str(),
          BtnOk, 1);
    UfebsWorkplaceWindow w(d.u, 0);
    d.u.SZBIC = "";
    showDay(w);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    w.close();
}

// "Отмена" in the status window during "Загрузить": the load stops before its next file, says
// so, and leaves an empty day (no file, message, tree row, count or date of a half day), not
// the day's index either; the next "Загрузить" loads the whole day again.
TEST(UfebsWorkplaceWindow, ALoadCancelledInTheStatusWindowLeavesAnEmptyDayAndSaysSo) {
    TreeDay d;
    test::ScriptedUi ui;
    UfebsWorkplaceWindow w(d.u, 0);
    w.show();
    showDay(w);
    ASSERT_EQ(fromQs(w.tabText("На оплату")), "На оплату (3/1)");
    const std::size_t wholeTree = w.dayTree().records();
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();

    // Pressed while the day's third file is being read.
    ui.statusLog.clear();
    ui.cancelOn = "PESID_05_000000200.xml";
    ui.on("Загрузка дня отменена",
          "Загрузка дня 05.03.2026 отменена: день не загружен, списки дня пусты.|Чтобы загрузить "
          "день, нажмите \"Загрузить\" еще раз.",
          BtnOk, 1);
    showDay(w);
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    auto shown = [&](std::string_view text) {
        return std::any_of(ui.statusLog.begin(), ui.statusLog.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        });
    };
    EXPECT_TRUE(shown("cancel: offered"));
    EXPECT_TRUE(shown("cancel: withdrawn"));
    // The tree of the emptied day is built under its own progress line.
    EXPECT_TRUE(shown("text1: Обработка данных"));
    EXPECT_TRUE(shown("PESID_05_000000200.xml"));
    EXPECT_FALSE(shown("PEID_05_000000300.xml")) << "the load went on after the cancel";
    EXPECT_FALSE(shown("ED101_05_000000001.xml")) << "the load went on after the cancel";
    {
        std::lock_guard<std::recursive_mutex> g(d.u.ownerLock());
        EXPECT_TRUE(d.u.PQFILES->empty());
        EXPECT_TRUE(d.u.PQED1__->empty());
        EXPECT_TRUE(d.u.PQXML->empty());
        for (const edsum& s : d.u.SUM)
            EXPECT_EQ(s.v, 0);
    }
    EXPECT_EQ(fromQs(w.windowTitle()), "УФЭБС v.4.05");
    EXPECT_EQ(fromQs(w.tabText("На оплату")), "На оплату");
    EXPECT_EQ(fromQs(w.tabText("ГИС-ГМП")), "ГИС-ГМП");
    EXPECT_FALSE(w.errorsButton()->isVisible());
    EXPECT_LT(w.dayTree().records(), wholeTree);
    for (std::size_t i = 1; i <= w.dayTree().records(); ++i) {
        EXPECT_NE(std::abs(w.dayTree()[i].LEVEL), 3) << w.dayTree()[i].STR.view();
        EXPECT_EQ(w.dayTree()[i].RSUM.v, 0) << w.dayTree()[i].STR.view();
    }

    // Nothing is pressed this time: the whole day again.
    ui.cancelOn.clear();
    showDay(w);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_EQ(fromQs(w.windowTitle()), "УФЭБС v.4.05 05.03.2026");
    EXPECT_EQ(fromQs(w.tabText("На оплату")), "На оплату (3/1)");
    EXPECT_EQ(w.dayTree().records(), wholeTree);
    w.close();
}

// The date typed over Ctrl+A is the date typed: "05.03.26" is the 5th of March 2026, part by
// part, where the whole text selected took the first key alone and gave the 31st.
TEST(UfebsWorkplaceWindow, ADateTypedAfterSelectAllIsTheDateTyped) {
    TreeDay d;
    test::ScriptedUi ui;
    ui.allowAll();
    UfebsWorkplaceWindow w(d.u, 0);
    w.show();
    auto* date = w.findChild<QDateEdit*>();
    ASSERT_NE(date, nullptr);
    date->setDate(QDate(2026, 12, 31));
    date->setFocus();
    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(date, QStringLiteral("05.03.26"));
    EXPECT_EQ(date->date(), QDate(2026, 3, 5)) << date->date().toString().toStdString();
    w.close();
}

TEST(UfebsWorkplaceWindow, TheSedTabTitleIsTheOneTheObjectRemembers) {
    TreeDay d;
    d.u.SZTABSED = "старый";
    UfebsWorkplaceWindow w(d.u, 0);
    EXPECT_EQ(d.u.SZTABSED.view(), "СЭД");
    EXPECT_EQ(fromQs(w.tabText("СЭД")), "СЭД");
    d.u.SZTABSED = "СЭД ЦБ";
    w.refreshExchange();
    EXPECT_EQ(fromQs(w.tabText("СЭД")), "СЭД ЦБ");
    EXPECT_EQ(WorkplaceShared::mSetSEDTabTitle(d.u, 0), "СЭД ЦБ");
    EXPECT_EQ(WorkplaceShared::mSetSEDTabTitle(d.u, 4), "СЭД ЦБ (4)");
}

TEST(UfebsWorkplaceWindow, TheUfebsOnlyStartHidesTheSummary) {
    TreeDay d;
    UfebsWorkplaceWindow w(d.u, 1);
    QTabWidget* tabs = w.mainTabs();
    // Without a transport (the settings' "TRS_App" 0) the exchange tab is hidden as well.
    for (int i = 0; i < tabs->count(); ++i) {
        const std::string t = fromQs(tabs->tabText(i));
        EXPECT_EQ(tabs->isTabVisible(i), t != "Сводная" && t.rfind("Обмен", 0) != 0) << t;
    }
}

TEST(UfebsWorkplaceWindow, TheContourSwitchAndTheCloseBackToProduction) {
    TreeDay d;
    test::ScriptedUi ui;
    ui.allowAll();
    // Once a day is in view the switch asks before it loads the other contour's day.
    ui.on("Тестовый контур", "Вернуться на промышленный контур?", BtnYes, 1);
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
    showDay(w);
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

// "Ключ:" lists the client's key-set profiles of the circuit with the key warning, selects the
// default one and takes the operator's choice; the test circuit lists its own; without the
// client's encryption the list is hidden.
TEST(UfebsWorkplaceWindow, TheKeyListShowsTheClientsProfiles) {
    TreeDay d;
    test::ScriptedUi ui;
    ui.allowAll();
    ui.on("Тестовый контур", "Загруженный день", BtnYes);
    ASSERT_TRUE(ini::putString(d.ini(), "UFEBC", "CBR_App", "2"));
    std::vector<int32_t> asked;
    KeyProfiles::setSource([&](cUFEBC&, int32_t test, std::vector<tqKeyProfile>& rows,
                               std::vector<std::string>& warnings) {
        asked.push_back(test);
        auto profile = [](int32_t id, const char* name, int style) {
            tqKeyProfile p;
            p.ID = id;
            p.SZNAME = name;
            p.LSTYLE = style;
            p.TODATE = dateFromYmd(2026, 3, 20);
            return p;
        };
        if (test) {
            rows.push_back(profile(9, "Тестовый", 1));
            rows.back().FTEST = 1;
            warnings.push_back("");
        } else {
            rows.push_back(profile(5, "Основной", 1));
            rows.push_back(profile(7, "Резервный", 3));
            rows.back().FDEFAULT = 1;
            warnings.push_back("Истекает срок секретных ключей. Кол-во 1");
        }
        return 0;
    });
    {
        UfebsWorkplaceWindow w(d.u, 0);
        w.show();
        QComboBox* keys = w.keyProfiles();
        ASSERT_TRUE(keys->isVisible());
        ASSERT_EQ(keys->count(), 2);
        EXPECT_EQ(keys->currentIndex(), 1);
        EXPECT_EQ(d.u.ID_CERT, 7);
        EXPECT_EQ(fromQs(keys->itemText(0)).rfind("Основной |  |  |  | 20.03.2026 | ", 0), 0u)
            << fromQs(keys->itemText(0));
        EXPECT_EQ(fromQs(w.keyWarning()->text()), "Предупреждение о истечении срока");
        grabTo(w, "workplace_window_keys.png");
        emit keys->activated(0);
        EXPECT_EQ(d.u.ID_CERT, 5);
        w.testContour()->setChecked(true);
        w.waitLoaded();
        QApplication::processEvents();
        ASSERT_EQ(keys->count(), 1);
        EXPECT_EQ(d.u.ID_CERT, 9);
        EXPECT_EQ(fromQs(w.keyWarning()->text()), "");
        EXPECT_EQ(asked, (std::vector<int32_t>{0, 1}));
        // Back on production the key the operator chose before the switch is chosen again,
        // not the default one.
        w.testContour()->setChecked(false);
        w.waitLoaded();
        QApplication::processEvents();
        ASSERT_EQ(keys->count(), 2);
        EXPECT_EQ(d.u.ID_CERT, 5);
        EXPECT_EQ(keys->currentIndex(), 0);
        w.close();
    }
    // Another encryption: nothing asked, nothing shown.
    ASSERT_TRUE(ini::putString(d.ini(), "UFEBC", "CBR_App", "0"));
    asked.clear();
    {
        UfebsWorkplaceWindow w(d.u, 0);
        w.show();
        EXPECT_FALSE(w.keyProfiles()->isVisible());
        EXPECT_TRUE(asked.empty());
        w.close();
    }
    KeyProfiles::setSource({});
    // Without the client the list stays empty.
    std::vector<tqKeyProfile> rows;
    std::string info;
    EXPECT_EQ(KeyProfiles::mFill(d.u, rows, info), kNotAvailable);
}

// The switch of the contour loads the other contour's day: with a day in view it asks first,
// and "Нет" keeps the day and the contour as they were.
TEST(UfebsWorkplaceWindow, TheContourSwitchAsksBeforeItDropsTheDayInView) {
    TreeDay d;
    test::ScriptedUi ui;
    ui.allowAll();
    UfebsWorkplaceWindow w(d.u, 0);
    w.show();
    showDay(w);
    ui.on("Тестовый контур", "Загруженный день 05.03.2026 будет закрыт", BtnNo, 1);
    w.testContour()->setChecked(true);
    EXPECT_FALSE(w.testContour()->isChecked());
    EXPECT_EQ(d.u.FSVK_TEST, 0);
    EXPECT_EQ(d.u.LDATE, kDay());
    EXPECT_EQ(fromQs(w.windowTitle()), "УФЭБС v.4.05 05.03.2026");
    ui.on("Тестовый контур", "Переключиться на тестовый контур?", BtnYes, 1);
    w.testContour()->setChecked(true);
    w.waitLoaded();
    QApplication::processEvents();
    EXPECT_EQ(d.u.FSVK_TEST, 1);
    std::size_t asked = 0;
    for (const test::Box& b : ui.boxes())
        asked += b.caption == "Тестовый контур" ? 1 : 0;
    EXPECT_EQ(asked, 2u);
    w.close();
}

// Esc with a day loaded asks first: "No" keeps the window and its day, "Yes" closes it. Without
// a day Esc closes at once.
TEST(UfebsWorkplaceWindow, EscAsksBeforeItClosesALoadedDay) {
    TreeDay d;
    test::ScriptedUi ui;
    ui.allowAll();
    {
        UfebsWorkplaceWindow w(d.u, 0);
        w.show();
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
    UfebsWorkplaceWindow w(d.u, 0);
    w.show();
    showDay(w);
    const std::size_t before = ui.boxes().size();
    ui.on("Внимание!", "Закрыть рабочее место УФЭБС?|Загруженный день будет закрыт", BtnNo, 1);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(d.u.LDATE, kDay());
    ui.on("Внимание!", "Закрыть рабочее место УФЭБС?", BtnYes, 1);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ui.boxes().size(), before + 2) << ui.transcript();
}

// The day tree's popup: the items of "Дополнительно" in their submenu, no markup shown, and a
// request item that names only the requests the request list offers.
TEST(UfebsWorkplaceWindow, TheDayTreePopupHasItsSubmenuAndNamesOnlyTheOfferedRequests) {
    TreeDay d;
    UfebsWorkplaceWindow w(d.u, 0);
    w.show();
    auto* tree = w.mainTabs()->widget(0)->findChild<kit::TreeView*>();
    ASSERT_NE(tree, nullptr);
    std::vector<std::string> top, sub;
    QTimer peek;
    peek.setInterval(20);
    QObject::connect(&peek, &QTimer::timeout, [&] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m)
            return;
        peek.stop();
        for (QAction* a : m->actions()) {
            top.push_back(a->isSeparator() ? "-" : fromQs(a->text()));
            if (a->menu())
                for (QAction* s : a->menu()->actions())
                    sub.push_back(s->isSeparator() ? "-" : fromQs(s->text()));
        }
        m->close();
    });
    peek.start();
    emit tree->customContextMenuRequested(QPoint(5, 5));
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(top.front(), "Создать запрос ED: 202,203,204,210,218,240,242,243,999");
    EXPECT_EQ(top.back(), "Дополнительно");
    EXPECT_EQ(top.size(), 13u) << "eight items, four separators and the submenu";
    EXPECT_EQ(sub, (std::vector<std::string>{"Создать ED501 - Сообщение свободного формата", "-",
                                             "Проверить все ПП по базе PNU",
                                             "Проверить все ПП по базе AntiDrop", "-",
                                             "Импортировать ED244 из К-Б уточнение"}));
    for (const std::string& t : top)
        EXPECT_EQ(t.find_first_of("{}"), std::string::npos) << t;
}

// The sending buttons of "Обмен" never do nothing: without a day, and with settings whose
// encryption the sending windows cannot work with, each says what is missing; so does "Связь"
// without the transport-server client.
TEST(UfebsWorkplaceWindow, TheSendingButtonsSayWhatIsMissing) {
    TreeDay d;
    ASSERT_TRUE(ini::putString(d.ini(), "UFEBC", "CBR_App", "0"));
    test::ScriptedUi ui;
    UfebsWorkplaceWindow w(d.u, 0);
    w.show();
    auto click = [&](const char* text) {
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (fromQs(b->text()) == text) {
                b->click();
                return true;
            }
        return false;
    };
    ui.on("", "День не загружен!", BtnOk, 1);
    ASSERT_TRUE(click("Одиночный ED"));
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    showDay(w);
    ui.on("Одиночный ED", "Сигнатура API", BtnOk, 1);
    ASSERT_TRUE(click("Одиночный ED"));
    ASSERT_EQ(ui.boxes().size(), 2u) << ui.transcript();
    EXPECT_NE(ui.boxes().back().text.find("Шифрование:"), std::string::npos);
    // "Срочный ПД": the urgent sending window refuses the client setting, or is not there.
    const bool besp = static_cast<bool>(ufebsSendingWindows().mSendBESP);
    ui.on("Срочный ПД", besp ? "Сигнатура API" : "недоступно", BtnOk, 1);
    ASSERT_TRUE(click("Срочный ПД"));
    ASSERT_EQ(ui.boxes().size(), 3u) << ui.transcript();
    ui.on("Связь", "Сигнатура API", BtnOk, 1);
    w.connectButton()->click();
    EXPECT_EQ(ui.boxes().size(), 4u) << ui.transcript();
    w.close();
}

// The transport server's answer to the client's list request fills the message list (from the
// client's thread); none of its messages is downloaded yet, and a name that is a path names no
// file.
TEST(UfebsWorkplaceWindow, TheServersAnswerToTheListRequestFillsTheMessageList) {
    TreeDay d;
    test::StartFolder start(d.dir.str());
    ASSERT_TRUE(ini::putString(d.ini(), "UFEBC", "TRS_App", "2"));
    test::ScriptedUi ui;
    UfebsWorkplaceWindow w(d.u, 0);
    w.show();
    EXPECT_EQ(w.messages().records(), 0u);
    std::thread client([&] {
        w.messagesListed({{"id-1", "2026-03-05T10:15:00", "ED", "5", "in_1.ubf"},
                          {"id-2", "", "ED", "5", "../../etc/passwd"}});
    });
    client.join();
    QElapsedTimer t;
    t.start();
    while (w.messages().records() < 2 && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    const Queue<tqSvkMessage>& m = w.messages();
    ASSERT_EQ(m.records(), 2u);
    EXPECT_EQ(m[1].LEGACYTRANSPORTFILENAME.view(), "in_1.ubf");
    EXPECT_EQ(m[1].INSTANCEID.view(), "id-1");
    EXPECT_EQ(m[1].DATE, kDay());
    EXPECT_EQ(m[1].LSTATUS, 1);
    EXPECT_EQ(m[1].SZSTATUS.view(), "Не скачано");
    EXPECT_TRUE(m[2].SZFULLNAME.empty());
    ui.on("", "Скачать!", BtnOk, 1);
    w.chooseMessage(1);
    EXPECT_EQ(ui.boxes().size(), 1u);
    w.close();
}

// "Участники БЭСПа" says where its table comes from, also when it is empty.
TEST(UfebsWorkplaceWindow, TheBespListSaysWhereItsTableComesFrom) {
    TreeDay d;
    BespListWindow w(d.u);
    w.show();
    std::string texts;
    for (QLabel* l : w.findChildren<QLabel*>())
        texts += fromQs(l->text()) + "\n";
    EXPECT_NE(texts.find("Список пуст: он заполняется при загрузке дня"), std::string::npos)
        << texts;
    EXPECT_NE(texts.find("ED374"), std::string::npos);
    // The columns stand under their groups.
    auto* list = w.findChild<kit::ListView*>();
    ASSERT_NE(list, nullptr);
    std::vector<std::string> heads;
    for (int c = 0; c < list->model()->columnCount(); ++c)
        heads.push_back(
            fromQs(list->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()));
    EXPECT_EQ(heads, (std::vector<std::string>{
                         "БИК", "Банк", "Категория\nКод", "Категория\nОписание",
                         "Ограничения\nКод", "Ограничения\nОписание", "Дата\nограничения",
                         "Дата\nснятия", "Причина ограничения\nКод",
                         "Причина ограничения\nОписание", "Пояснения"}));
    grabTo(w, "workplace_besp_list.png");
}

// Ctrl+L on the day tree opens the day's message counts; the sums show the difference between
// the tree's outgoing balance and the statements' one only when there is one.
TEST(UfebsWorkplaceWindow, CtrlLListsTheDaysTypesAndTheSumsShowTheDifference) {
    TreeDay d;
    UfebsWorkplaceWindow w(d.u, 0);
    w.show();
    showDay(w);
    const std::string sums = fromQs(w.daySums()->text());
    EXPECT_NE(sums.find("Исход.остаток"), std::string::npos) << sums;
    const bool differs = d.u.SUM[4].v != d.u.SUM[3].v;
    EXPECT_EQ(sums.find("Разница") != std::string::npos, differs) << sums;
    // The counts window is modal: it is closed as soon as it shows.
    std::string title;
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != &w && top->inherits("tq::DayCountsWindow")) {
                title = fromQs(top->windowTitle());
                top->close();
            }
    });
    w.mainTabs()->setCurrentIndex(0);
    QWidget* tree = w.mainTabs()->currentWidget()->findChild<QTreeView*>();
    ASSERT_NE(tree, nullptr);
    QShortcut* ctrlL = nullptr;
    for (QShortcut* k : tree->findChildren<QShortcut*>())
        if (k->key() == QKeySequence(Qt::CTRL | Qt::Key_L))
            ctrlL = k;
    ASSERT_NE(ctrlL, nullptr);
    emit ctrlL->activated();
    EXPECT_EQ(title, "Количество ED дня");
    w.close();
}

// What a load shows beside the lists: "Вед+счет" only while the day holds the Bank of Russia's
// service report 0401318, the totals of the day's packets and of the sent registers under
// their groups' titles, and the clients' accounts grouped 5.3.1.4.7.
// Ctrl+F5 runs only the load-and-build step: the tree is built again, the lists "Загрузить"
// fills after it (the statements among them) are left as they are.
TEST(UfebsWorkplaceWindow, CtrlF5OnlyLoadsAndBuildsTheTree) {
    TreeDay d;
    UfebsWorkplaceWindow w(d.u, 0);
    w.show();
    showDay(w);
    ASSERT_GT(edTree(d.u).PQVIP.records(), 0u);
    edTree(d.u).PQVIP.free();
    edTree(d.u).PQU.free();
    QShortcut* f5 = nullptr;
    for (QShortcut* k : w.findChildren<QShortcut*>())
        if (k->key() == QKeySequence(Qt::CTRL | Qt::Key_F5))
            f5 = k;
    ASSERT_NE(f5, nullptr);
    emit f5->activated();
    w.waitLoaded();
    QApplication::processEvents();
    EXPECT_GT(edTree(d.u).PQU.records(), 0u);
    EXPECT_EQ(edTree(d.u).PQVIP.records(), 0u);
    showDay(w);
    EXPECT_GT(edTree(d.u).PQVIP.records(), 0u) << "\"Загрузить\" builds the statements";
    w.close();
}

TEST(UfebsWorkplaceWindow, TheLoadShowsTheReportButtonTheTotalsAndGroupedAccounts) {
    TreeDay d;
    UfebsWorkplaceWindow w(d.u, 0);
    w.show();
    QPushButton* report = nullptr;
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (fromQs(b->text()) == "Вед+счет")
            report = b;
    ASSERT_NE(report, nullptr);
    showDay(w);
    EXPECT_FALSE(report->isVisible()) << "the sample day holds no service report";
    auto header = [](QAbstractItemView* v, int c) {
        return fromQs(v->model()->headerData(c, Qt::Horizontal).toString());
    };
    QAbstractItemView *sent = nullptr, *packets = nullptr;
    for (QAbstractItemView* v : w.findChildren<QAbstractItemView*>())
        if (v->model() && v->model()->columnCount() > 5) {
            if (header(v, 0) == "EDType")
                sent = v;
            else if (header(v, 0) == "ED_Type")
                packets = v;
        }
    ASSERT_TRUE(sent && packets);
    auto totals = [](const Queue<tqPEPDRow>& q) {
        int64_t count = 0;
        edsum sum;
        for (const tqPEPDRow& r : q)
            count += r.EDQUANTITY, sum.v += r.SUM.v;
        return std::make_pair(count, sum);
    };
    const auto [count, sum] = totals(edTree(d.u).PQRNP);
    ASSERT_GT(count, 0);
    EXPECT_EQ(header(packets, 4), "Кол-во\n" + std::to_string(count));
    EXPECT_EQ(header(packets, 5), "Сумма\n" + wp::money(sum));
    // The sent registers' count shows even when it is nothing.
    const auto [sentCount, sentSum] = totals(edTree(d.u).LQRNP);
    EXPECT_EQ(header(sent, 4), "Кол-во\n" + std::to_string(sentCount));
    EXPECT_EQ(header(sent, 5), "Сумма\n" + (sentSum.v ? wp::money(sentSum) : std::string()));
    // The clients of "по Клиентам" by their grouped accounts.
    kit::TreeView* acc = nullptr;
    for (kit::TreeView* t : w.findChildren<kit::TreeView*>())
        if (header(t, 0) == "Acc")
            acc = t;
    ASSERT_NE(acc, nullptr);
    ASSERT_GT(acc->model()->rowCount(), 0);
    const std::string first = fromQs(acc->model()->index(0, 0).data().toString());
    EXPECT_EQ(first, wp::groupedAccount(edTree(d.u).PQACC[1].SZACC.view())) << first;
    EXPECT_EQ(first.size(), 24u) << first;
    EXPECT_EQ(std::count(first.begin(), first.end(), '.'), 4) << first;

    // An ED219 of the report joins the day: the next load shows the button.
    {
        std::FILE* f = std::fopen((d.dir / "vp2603" / "05" / "ED219_05_000000050.xml").c_str(),
                                  "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                   "<ED219 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"50\" EDDate=\"2026-03-05\" "
                   "EDAuthor=\"4583001999\" EDReceiver=\"4525999000\" ReportID=\"0401318\" "
                   "ReportDate=\"2026-03-05\"><ReportContent>Report</ReportContent></ED219>\n",
                   f);
        std::fclose(f);
    }
    showDay(w);
    EXPECT_TRUE(report->isVisible());
    w.close();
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
    QAbstractItemModel* m = h.rows()->model();
    EXPECT_EQ(fromQs(m->headerData(5, Qt::Horizontal).toString()), "EDRef\nEDNo");
    EXPECT_EQ(fromQs(m->headerData(11, Qt::Horizontal).toString()), "Файл\nИмя");
    // The right click offers the row's file to the core system's loader.
    h.rows()->select(1);
    std::vector<std::string> items;
    QTimer peek;
    peek.setInterval(20);
    QObject::connect(&peek, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            peek.stop();
            for (QAction* a : menu->actions())
                items.push_back(fromQs(a->text()));
            menu->close();
        }
    });
    peek.start();
    emit h.rows()->customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(items, std::vector<std::string>{"Загрузить в АБС файл " + log[1].SZFN.str()});
    EXPECT_FALSE(log[1].SZFN.empty());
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

// The tab of a saved caption (its count may follow).
void showTab(UfebsWorkplaceWindow& w, const std::string& saved) {
    QTabWidget* t = w.mainTabs();
    for (int i = 0; i < t->count(); ++i)
        if (fromQs(t->tabText(i)).rfind(saved, 0) == 0)
            t->setCurrentIndex(i);
    QApplication::processEvents();
}

// The day's messages of the tabs "СПФС", "7xx8xx", "Касса", "ЭД209" and "Зонд": an ED501
// letter, a liquidity notice ED802, a cash order ED462, a stop-list notice ED209 and a probe
// ED999 of the bank with the ED201 that answers it.
TEST(UfebsWorkplaceWindow, TheMessageTabsListTheDaysMessages) {
    TreeDay d;
    const fsys::path folder = d.dir / "vp2603" / "05";
    const std::string ns = "xmlns=\"urn:cbr-ru:ed:v2.0\"";
    const std::string decl = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n";
    test::writeFile(folder / "ED501_77.xml",
                    decl + "<ED501 " + ns +
                        " EDNo=\"77\" EDDate=\"2026-03-05\" EDAuthor=\"4525111000\" "
                        "ActualReceiver=\"4525999000\"><ProprietoryDocument>SGVsbG8KV29ybGQK"
                        "</ProprietoryDocument></ED501>");
    test::writeFile(folder / "ED802_5.xml",
                    decl + "<ED802 " + ns +
                        " EDNo=\"5\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" "
                        "EDReceiver=\"4525999000\" InfoTypeCode=\"FIRR\" "
                        "CreationReason=\"ACCH\" PoolInfoFlag=\"0\" "
                        "CreationDateTime=\"2026-03-05T10:15:00Z\"><Account BIC=\"044525999\" "
                        "Account=\"30101810400000000999\" SpecialModeIndicator=\"0\"><LiquidityInfo Balance=\"-50000\" "
                        "NetAvailableLiquidity=\"20000\"/></Account></ED802>");
    test::writeFile(folder / "ED462_17.xml",
                    decl + "<ED462 " + ns +
                        " EDAuthor=\"4525999000\" EDDate=\"2026-03-05\" EDNo=\"17\" "
                        "EDReceiver=\"4583001999\"><Request DocNo=\"12\" DocDate=\"2026-03-05\" "
                        "OrgBIC=\"044525999\" NameClient=\"Банк\" BicPBR=\"044583001\" "
                        "NamePBR=\"ГУ\" OperationType=\"1\" OperationDate=\"2026-03-06\" "
                        "Acc=\"30101810400000000999\" Sum=\"1000000000\"></Request>"
                        "<CashInfo CashCode=\"36\" CashSum=\"1000000000\"></CashInfo>"
                        "<CustomerData CustomerName=\"Банк\"/>"
                        "<CreatorInfo Position=\"Кассир\" FIO=\"Иванова И.И.\"/></ED462>");
    test::writeFile(folder / "ED209_820.xml",
                    decl + "<ED209 " + ns +
                        " EDNo=\"820\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" "
                        "EDReceiver=\"4525999000\" OperatingModeCode=\"3\" "
                        "BeginDate=\"2026-03-05\" BIC=\"044525000\" UIS=\"4525000000\" "
                        "StoppageReason=\"1\"><Annotation>Приостановлено</Annotation></ED209>");
    test::writeFile(folder / "ED999_901.xml",
                    decl + "<ED999 " + ns +
                        " EDNo=\"901\" EDDate=\"2026-03-05\" EDAuthor=\"4525999000\" "
                        "CreationDateTime=\"2026-03-05T08:00:00Z\"/>");
    test::writeFile(folder / "ED201_902.xml",
                    decl + "<ED201 " + ns +
                        " EDNo=\"902\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" "
                        "EDReceiver=\"4525999000\" CtrlCode=\"3001\" "
                        "CtrlTime=\"2026-03-05T10:00:00Z\"><Annotation>Зонд получен</Annotation>"
                        "<EDRefID EDNo=\"901\" EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"/>"
                        "</ED201>");
    UfebsWorkplaceWindow w(d.u, 0);
    w.show();
    // Nothing is listed before a load.
    EXPECT_EQ(fromQs(w.tabText("СПФС")), "СПФС");
    showDay(w);

    ASSERT_EQ(w.spfsRows().records(), 1u);
    EXPECT_EQ(w.spfsRows()[1].SZTYPE.view(), "ED501");
    EXPECT_EQ(w.spfsRows()[1].EDNO, 77);
    EXPECT_EQ(fromQs(w.tabText("СПФС")), "СПФС (1)");
    showTab(w, "СПФС");
    grabTo(w, "workplace_tab_spfs.png");

    ASSERT_GE(w.rows8().records(), 1u);
    EXPECT_EQ(w.rows8()[1].SZTYPE.view(), "ED802");
    EXPECT_EQ(w.rows8()[1].EDNO, 5);
    showTab(w, "7xx8xx");
    grabTo(w, "workplace_tab_8.png");

    ASSERT_GE(w.cashRows().records(), 1u);
    EXPECT_EQ(w.cashRows()[1].EDNO, 17);
    EXPECT_EQ(w.cashRows()[1].SUM.v, 1000000000);
    EXPECT_EQ(fromQs(w.tabText("Касса")), "Касса (" + std::to_string(w.cashRows().records()) + ")");
    showTab(w, "Касса");
    grabTo(w, "workplace_tab_cash.png");

    ASSERT_EQ(w.stopRows().records(), 1u);
    EXPECT_EQ(w.stopRows()[1].BIC.view(), "044525000");
    EXPECT_EQ(w.stopRows()[1].EDNO, 820);
    EXPECT_EQ(fromQs(w.tabText("ЭД209")), "ЭД209 (1)");
    showTab(w, "ЭД209");
    grabTo(w, "workplace_tab_209.png");

    ASSERT_EQ(w.probeRows().records(), 1u);
    const tq999Row& p = w.probeRows()[1];
    EXPECT_EQ(p.EDNO, 901);
    EXPECT_EQ(p.REPLY_EDTYPE, 201);
    EXPECT_EQ(p.CTRLCODE.view(), "3001");
    EXPECT_EQ(p.ANNOTATION.view(), "Зонд получен");
    EXPECT_EQ(p.REPLY_EDNO, 902);
    EXPECT_NE(p.SZFN.view().find("ED999_901.xml"), std::string_view::npos) << p.SZFN.str();
    EXPECT_EQ(fromQs(w.tabText("Зонд")), "Зонд (1)");
    showTab(w, "Зонд");
    grabTo(w, "workplace_tab_probe.png");
    w.close();
}

// "Связь" of the exchange tab runs the Astra client of the settings in its own folder with the
// connection code as its only argument, waits for it and builds the day again: a fake client
// records its folder and arguments; its path and its folder hold a blank and a quote.
// "СВК сервер" starts the client's test server on port 1028 and the window's close stops it;
// without the client the operator is told the function is not available.
TEST(UfebsWorkplaceWindow, TheTestServerButtonStartsAndTheCloseStopsIt) {
    TreeDay d;
    test::ScriptedUi ui;
    ui.allowAll();
    std::vector<int32_t> calls;
    auto button = [](UfebsWorkplaceWindow& w) {
        QPushButton* b = nullptr;
        for (QPushButton* x : w.findChildren<QPushButton*>())
            if (fromQs(x->text()) == "СВК сервер")
                b = x;
        return b;
    };
    SvkTestServer::setRunner([&](cUFEBC&, int32_t n) {
        calls.push_back(n);
        return 0;
    });
    {
        UfebsWorkplaceWindow w(d.u, 0);
        w.show();
        QPushButton* b = button(w);
        ASSERT_TRUE(b);
        EXPECT_EQ(fromQs(b->toolTip()), "Запустить тестовый СВК сервер (HTTP)");
        b->click();
        EXPECT_EQ(calls, (std::vector<int32_t>{1028}));
        w.close();
        EXPECT_EQ(calls, (std::vector<int32_t>{1028, 99999}));
    }
    // A window whose button was not used stops nothing.
    calls.clear();
    {
        UfebsWorkplaceWindow w(d.u, 0);
        w.show();
        w.close();
        EXPECT_TRUE(calls.empty());
    }
    // A bound runner that fails says which step failed, and a failed start is never stopped.
    for (const auto& [code, text] : std::vector<std::pair<int, std::string>>{
             {SvkTestServer::kNoClient, "Клиент транспортного сервера (СВК) не создан."},
             {SvkTestServer::kNoInit, "Клиент транспортного сервера (СВК) не инициализирован"},
             {SvkTestServer::kNoPort, "Не удалось открыть порт 1028"}}) {
        calls.clear();
        SvkTestServer::setRunner([&, code = code](cUFEBC&, int32_t n) {
            calls.push_back(n);
            return code;
        });
        UfebsWorkplaceWindow w(d.u, 0);
        w.show();
        button(w)->click();
        w.close();
        EXPECT_EQ(calls, (std::vector<int32_t>{1028})) << code;
        ASSERT_FALSE(ui.boxes().empty());
        EXPECT_EQ(ui.boxes().back().text.rfind(text, 0), 0u) << ui.boxes().back().text;
        EXPECT_EQ(ui.boxes().back().text.find("недоступна"), std::string::npos);
    }
    SvkTestServer::setRunner({});
    {
        UfebsWorkplaceWindow w(d.u, 0);
        w.show();
        button(w)->click();
        w.close();
    }
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Функция в этой версии программы недоступна.");
}

TEST(UfebsWorkplaceWindow, TheExchangeTabRunsTheAstraClientAndWaitsForIt) {
    TreeDay d;
    const fsys::path astra = d.dir / "Astra o'q dir";
    fsys::create_directories(astra / "MailBox" / "BANK01" / "r");
    const fsys::path log = d.dir / "astra.log";
    const fsys::path client =
        test::writeScript(d.dir, "my \"astra\" client.sh",
                          "pwd > '" + log.string() + "'\nprintf '%s\\n' \"$#\" \"$@\" >> '" +
                              log.string() + "'\nsleep 0.3\necho done >> '" + log.string() + "'\n");
    ASSERT_TRUE(ini::putString(d.ini(), "UFEBC", "TRS_App", "3"));
    ASSERT_TRUE(ini::putString(d.ini(), "UFEBC", "TRS3Program", client.string()));
    ASSERT_TRUE(ini::putString(d.ini(), "UFEBC", "AstraSVKPath_Prom", astra.string()));
    ASSERT_TRUE(ini::putString(d.ini(), "UFEBC", "szAstraSVKCode_Prom", "BANK01"));
    UfebsWorkplaceWindow w(d.u, 0);
    w.show();
    w.setDate(kDay());
    QPushButton* run = nullptr;
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (fromQs(b->toolTip()) == "Соединиться с МЦИ. Запросить сообщения.")
            run = b;
    ASSERT_TRUE(run);
    run->click();
    w.waitLoaded();
    QApplication::processEvents();
    // The client ended before the day was built again.
    EXPECT_EQ(test::readFile(log), astra.string() + "\n1\nBANK01\ndone\n");
    w.waitLoaded();
    QApplication::processEvents();
    EXPECT_EQ(fromQs(w.windowTitle()), "УФЭБС v.4.05 05.03.2026");
    w.close();
}

// "getList": the transport-server client's saved message list, appended to the received files
// at each press; a damaged list appends nothing and says so.
std::string savedListItem(const char* id, const char* name, const char* when) {
    return std::string("<MessageItem><InstanceID>") + id + "</InstanceID><ReceiveTime>" + when +
           "</ReceiveTime><MessageFormat>ED</MessageFormat><Priority>5</Priority>"
           "<LegacyTransportFileName>" +
           name + "</LegacyTransportFileName></MessageItem>";
}

void saveMessageList(const fsys::path& root, const std::string& items) {
    fsys::create_directories(root / "Temp");
    test::writeFile(root / "Temp" / "UFEBS_List100.XML",
                    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<Answer><MessageList>" +
                        items + "</MessageList></Answer>");
}

TEST(UfebsWorkplaceWindow, GetListAppendsTheSavedMessageList) {
    TreeDay d;
    test::StartFolder start(d.dir.str());
    UfebsWorkplaceWindow w(d.u, 0);
    w.getList(); // no file: nothing
    EXPECT_EQ(w.received().records(), 0u);
    saveMessageList(d.dir.path(), savedListItem("id-1", "ed_1.xml", "2026-03-05T10:15:00") +
                                      savedListItem("id-2", "ed_2.xml", "2026-03-04T23:00:00"));
    w.getList();
    w.getList();
    const Queue<tqFiles>& r = w.received();
    ASSERT_EQ(r.records(), 4u);
    EXPECT_EQ(r[1].NAME.str(), "ed_1.xml");
    EXPECT_EQ(r[1].SZFULLNAME.view(), "ED 5 id-1 2026-03-05T10:15:00");
    EXPECT_EQ(r[1].SZDESC.view(), "id-1");
    EXPECT_EQ(r[1].DATE, kDay());
    // The received files show their dates as dd.mm.yy.
    EXPECT_EQ(fromQs(w.receivedList()->model()->index(0, 1).data().toString()),
              dateText(r[1].DATE, "@d05."));
    EXPECT_EQ(r[2].SZDESC.view(), "id-2");
    EXPECT_EQ(r[3].SZDESC.view(), "id-1");
    EXPECT_EQ(fromQs(w.tabText("Обмен")), "Обмен(4/0)");
    // The server's message list was read from the same file.
    EXPECT_EQ(w.messages().records(), 2u);
    // A message sent from the window keeps its row when the list is read again.
    {
        test::ScriptedUi quiet;
        quiet.allowAll();
        SvkSentMessage sent;
        sent.SZFILE = (d.dir / "nowhere.xml").string();
        sent.LRETCODE = 500;
        sent.INSTANCEID = "sent-1";
        sent.SZSTATUS = "Ошибка";
        w.messageSent(sent);
        QApplication::processEvents();
    }
    EXPECT_EQ(w.messages().records(), 3u);
    w.getList();
    EXPECT_EQ(w.messages().records(), 3u);
    const std::size_t received = w.received().records();
    test::writeFile(d.dir / "Temp" / "UFEBS_List100.XML", "<Answer><MessageList><MessageItem>");
    test::ScriptedUi ui;
    ui.on("Внимание!", "Список сообщений сервера поврежден", BtnOk);
    w.getList();
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_EQ(w.received().records(), received);
    EXPECT_EQ(w.messages().records(), 1u) << "the sent row stays";
}

// The HTTP transport (kind "2"): the exchange tab shows the server's messages as the client
// saved them, by the state of their files, instead of the received files; Enter acts by the
// state and the list is read again.
TEST(UfebsWorkplaceWindow, TheHttpTransportListsTheServersMessagesByTheirState) {
    TreeDay d;
    test::StartFolder start(d.dir.str());
    ASSERT_TRUE(ini::putString(d.ini(), "UFEBC", "TRS_App", "2"));
    saveMessageList(d.dir.path(), savedListItem("id-1", "in_1.ubf", "2026-03-05T10:15:00") +
                                      savedListItem("id-2", "in_2.ubf", "2026-03-05T10:16:30") +
                                      savedListItem("id-3", "in_3.ubf", "2026-03-05T10:17:00"));
    test::writeFile(d.dir / "Temp" / "in_2.ubf", "0123456789");
    test::writeFile(d.dir / "Temp" / "in_3.ubf", "x");
    ASSERT_TRUE(fs::setAttributes((d.dir / "Temp" / "in_3.ubf").string(), 0));
    test::ScriptedUi ui;
    UfebsWorkplaceWindow w(d.u, 0);
    w.show();
    // Read as the window opened.
    const Queue<tqSvkMessage>& m = w.messages();
    ASSERT_EQ(m.records(), 3u);
    EXPECT_EQ(m[1].LSTATUS, 1);
    EXPECT_EQ(m[2].LSTATUS, 3);
    EXPECT_EQ(m[3].LSTATUS, 2);
    EXPECT_EQ(m[2].LSIZE, 10);
    QAbstractItemModel* model = w.messageList()->model();
    std::vector<std::string> heads;
    for (int c = 0; c < model->columnCount(); ++c)
        heads.push_back(fromQs(model->headerData(c, Qt::Horizontal).toString()));
    EXPECT_EQ(heads, (std::vector<std::string>{"InstanceID", "Date", "Time", "Формат", "Пр",
                                               "LegacyTransportName", "Состояние", "Размер",
                                               "Полной путь"}));
    EXPECT_EQ(fromQs(model->index(1, 6).data().toString()), "Скачано");
    EXPECT_EQ(fromQs(model->index(1, 2).data().toString()), "10:16:30");
    EXPECT_EQ(model->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    EXPECT_EQ(model->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
    // Not downloaded: green and bold; marked (state 2): blue and italic; downloaded: plain.
    const QFont notFetched = model->index(0, 3).data(Qt::FontRole).value<QFont>();
    EXPECT_TRUE(notFetched.bold());
    EXPECT_FALSE(notFetched.italic());
    const QFont marked = model->index(2, 3).data(Qt::FontRole).value<QFont>();
    EXPECT_TRUE(marked.italic());
    EXPECT_FALSE(marked.bold());
    EXPECT_EQ(model->index(2, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_FALSE(model->index(1, 3).data(Qt::FontRole).isValid());
    EXPECT_FALSE(w.messageList()->isHidden());
    for (int i = 0; i < w.mainTabs()->count(); ++i)
        if (fromQs(w.mainTabs()->tabText(i)).rfind("Обмен", 0) == 0)
            w.mainTabs()->setCurrentIndex(i);
    grabTo(w, "workplace_svk_messages.png");
    // Enter: a message not downloaded yet is only asked for; a downloaded one is marked by
    // clearing its attributes, a marked one gets the archive attribute back.
    ui.on("", "Скачать!", BtnOk);
    w.chooseMessage(1);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(m[1].LSTATUS, 1);
    w.chooseMessage(2);
    EXPECT_EQ(m[2].LSTATUS, 2);
    fs::Info info;
    ASSERT_TRUE(fs::stat((d.dir / "Temp" / "in_2.ubf").string(), info));
    EXPECT_EQ(info.attrib, 0u);
    w.chooseMessage(3);
    EXPECT_EQ(m[3].LSTATUS, 3);
    // "Обновить" reads a damaged list as an error and shows no message.
    test::writeFile(d.dir / "Temp" / "UFEBS_List100.XML", "<Answer><MessageList>");
    ui.on("Внимание!", "Список сообщений сервера поврежден", BtnOk);
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (fromQs(b->text()) == "Обновить")
            b->click();
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
    EXPECT_EQ(m.records(), 0u);
    // The Astra transport shows the received files and hides the message list.
    d.u.SZTRS_APP = "3";
    w.refreshExchange();
    EXPECT_TRUE(w.messageList()->isHidden());
    w.close();
}

// The transport-server client asks for its next send through the window's one-shot timer:
// from its own thread, with a period of 30 hundredths the window calls send(1) once, on the
// window's thread, about 300 ms later; another period is ignored; a closed window sends nothing.
class TimerFacade : public IsvkFacade {
public:
    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view) override { return 1; }
    int createZK(std::string_view, std::string&, int32_t, int32_t) override { return 0; }
    int profileVZ(int32_t) override { return 0; }
    int attachConnection(gCB_SVK& g, int32_t mode) override {
        if (mode == 1)
            observer = g.PWINDOW;
        return 0;
    }
    int connect() override { return 0; }
    int send(int32_t mode) override {
        std::lock_guard lock(m);
        sends.push_back({mode, QThread::currentThread()});
        return 0;
    }
    std::size_t count() {
        std::lock_guard lock(m);
        return sends.size();
    }
    std::mutex m;
    std::vector<std::pair<int32_t, QThread*>> sends;
    SvkLinkObserver* observer = nullptr;
};

// Runs the window's event loop until `done` or `limit` passes.
bool waitFor(const std::function<bool()>& done, int limit) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    poll.start(10);
    loop.exec();
    return done();
}

TEST(UfebsWorkplaceWindow, TheClientsTimerCallsItsSendBackOnTheWindowsThread) {
    TreeDay d;
    TimerFacade f;
    d.u.PCISVK = &f;
    // One connection to connect with: without any "Связь" says so and connects nothing.
    d.u.PQCONNECTIONS = std::make_unique<Queue<tqSvkConnection>>();
    tqSvkConnection c;
    c.ID = 1;
    c.SZNAME = "Сервер";
    c.SZPROT = "HTTP";
    c.SZADDR = "127.0.0.1";
    c.LPORT = 1028;
    d.u.PQCONNECTIONS->add(c);
    {
        UfebsWorkplaceWindow w(d.u, 0);
        w.show();
        // "Связь" attaches the window to the connection: the client gets the window's timer.
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (fromQs(b->toolTip()) == "Соединиться с МЦИ")
                b->click();
        ASSERT_EQ(f.observer, static_cast<SvkLinkObserver*>(&w));
        WorkerPool pool(1);
        bool armed = false;
        QElapsedTimer clock;
        clock.start();
        pool.submit([&] { armed = f.observer->armTimer(30); });
        pool.waitAll();
        EXPECT_TRUE(armed);
        EXPECT_EQ(f.count(), 0u); // nothing before the period
        ASSERT_TRUE(waitFor([&] { return f.count() > 0; }, 5000));
        EXPECT_GE(clock.elapsed(), 250);
        EXPECT_EQ(f.sends[0].first, 1);
        EXPECT_EQ(f.sends[0].second, w.thread());
        EXPECT_EQ(f.sends[0].second, QThread::currentThread());
        // One shot: no second call.
        waitFor([] { return false; }, 500);
        EXPECT_EQ(f.count(), 1u);
        // Another period is ignored.
        pool.submit([&] { f.observer->armTimer(20); });
        pool.waitAll();
        waitFor([] { return false; }, 600);
        EXPECT_EQ(f.count(), 1u);
        // Armed again, then the window closes before the period ends: no call.
        f.observer->armTimer(30);
        QApplication::processEvents();
        w.close();
        waitFor([] { return false; }, 600);
        EXPECT_EQ(f.count(), 1u);
    }
    d.u.PCISVK = nullptr;
}

// The client's trace lines (command 17) reach the object's trace and error lists on the
// window's thread, in the client's order, also while a day load holds the object; once the
// window is gone, lines the client handed over before never touch the object.
class TraceFacade : public IsvkFacade {
public:
    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view) override { return 1; }
    int createZK(std::string_view, std::string&, int32_t, int32_t) override { return 0; }
    int profileVZ(int32_t) override { return 0; }
    int setTraceSink(TraceSink s) override {
        std::lock_guard lock(m);
        sink = std::move(s);
        return 0;
    }
    TraceSink current() {
        std::lock_guard lock(m);
        return sink;
    }
    std::mutex m;
    TraceSink sink;
};

tqUfebsLog clientLine(int i, int level) {
    tqUfebsLog l;
    l.DATE = kDay();
    l.TIME = 100 * i + 1;
    l.ERROR = level;
    l.SZDESC = "строка " + std::to_string(i) + "  ";
    return l;
}

TEST(UfebsWorkplaceWindow, TheClientsTraceLinesReachTheListsOnTheWindowsThread) {
    TreeDay d;
    TraceFacade f;
    d.u.PCISVK = &f;
    d.u.PQTRACE->free();
    d.u.PQERROR->free();
    IsvkFacade::TraceSink old;
    {
        UfebsWorkplaceWindow w(d.u, 0);
        w.show();
        IsvkFacade::TraceSink sink = f.current();
        ASSERT_TRUE(sink) << "the window gives the client its lists as it opens";
        WorkerPool pool(2);
        // Lines from the client's thread while a load on a worker holds the object: they wait.
        std::atomic<bool> held{false}, done{false};
        WorkerPool load(1);
        load.submit([&] {
            std::lock_guard busy(d.u.ownerLock());
            held = true;
            while (!done)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
        while (!held)
            std::this_thread::yield();
        pool.submit([&] {
            for (int i = 1; i <= 50; ++i)
                sink(clientLine(i, i % 5 == 0 ? 11 : 0));
        });
        pool.waitAll();
        waitFor([] { return false; }, 200);
        EXPECT_EQ(d.u.PQTRACE->records(), 0u);
        EXPECT_EQ(w.svkTrace()->waiting(), 50u);
        done = true;
        load.waitAll();
        ASSERT_TRUE(waitFor([&] { return d.u.PQTRACE->records() == 50; }, 5000));
        ASSERT_EQ(d.u.PQERROR->records(), 10u);
        for (std::size_t i = 1; i <= 50; ++i) {
            const tqUfebsLog& l = (*d.u.PQTRACE)[i];
            EXPECT_EQ(l.SZDESC.str(), "строка " + std::to_string(i));
            EXPECT_EQ(l.TIME, static_cast<int32_t>(100 * i + 1)) << "the client's time";
            EXPECT_EQ(l.ERROR, i % 5 == 0 ? 11 : 0);
        }
        EXPECT_EQ((*d.u.PQERROR)[2].SZDESC.str(), "строка 10");
        // The encryption choice makes the facade afresh: the new one gets the same lists.
        d.u.PCISVK = nullptr;
        TraceFacade again;
        IsvkFacadeMaker before =
            registerIsvkFacade([&](std::string_view) -> std::unique_ptr<IsvkFacade> {
                struct Borrowed : TraceFacade {
                    explicit Borrowed(TraceFacade& t) : to(t) {}
                    int setTraceSink(TraceSink s) override { return to.setTraceSink(std::move(s)); }
                    TraceFacade& to;
                };
                return std::make_unique<Borrowed>(again);
            });
        d.u.mCreateISVK();
        registerIsvkFacade(before);
        EXPECT_TRUE(again.current());
        d.u.mKillISVK();
        d.u.PCISVK = &f;
        // The client hands over lines just as the window closes.
        old = sink;
        pool.submit([&] {
            for (int i = 51; i <= 60; ++i)
                old(clientLine(i, 1));
        });
        pool.waitAll();
        w.close();
        EXPECT_FALSE(f.current()) << "the client lets the lists go with the window";
    }
    // What was still queued finds the window gone.
    WorkerPool late(1);
    late.submit([&] { old(clientLine(61, 1)); });
    late.waitAll();
    waitFor([] { return false; }, 200);
    EXPECT_EQ(d.u.PQTRACE->records(), 50u);
    EXPECT_EQ(d.u.PQERROR->records(), 10u);
    d.u.PCISVK = nullptr;
}

// "Ответ на ED273 списком" on the loaded day: the orders under their payer, a payer marked by
// its key, the count under the list.
TEST(UfebsWorkplaceWindow, TheED274ListMarksThePayersOrders) {
    TreeDay d;
    d.u.mReadINI();
    WorkplaceDay(d.u).mLoadButton(kDay(), {});
    Ed274List l(d.u);
    l.filter.EDDATE = kDay();
    Ed274ListWindow w(l);
    w.show();
    ASSERT_EQ(l.LQED11.records(), 4u); // one payer without INN, its three orders
    EXPECT_EQ(l.LQED11[1].ACCDOCNO, 3);
    EXPECT_EQ(l.LQED11[1].SUM.v, 11300 + 11400 + 11500);
    // ED113 20 is answered by the day's ED274 22: "ED274 найден" asks first; "Новый" marks it.
    bool asked = false;
    auto answer = [&](const char* button) {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<Ed274FoundWindow*>(t); f && f->isVisible()) {
                asked = true;
                grabTo(*f, "ed274_found_window.png");
                for (QPushButton* b : f->findChildren<QPushButton*>())
                    if (fromQs(b->text()) == button)
                        b->click();
            }
    };
    QTimer::singleShot(0, [&] { answer("Новый"); });
    QTimer::singleShot(5000, [&] { answer("Отказ"); }); // never left waiting
    w.orders()->select(1);
    w.markSelected(1);
    EXPECT_TRUE(asked);
    EXPECT_EQ(l.LCOUNT, 3);
    EXPECT_EQ(fromQs(w.countLabel()->text()), "Отмечено: 3");
    EXPECT_EQ(l.LQED11[3].INFOCODE.view(), "1");
    // The type and the notification code stand under their groups; the date reads dd.mm.yy.
    QAbstractItemModel* m = w.orders()->model();
    auto head = [m](int c) { return fromQs(m->headerData(c, Qt::Horizontal).toString()); };
    EXPECT_EQ(head(1), "Тип\nТип");
    EXPECT_EQ(head(2), "Тип\nОписание");
    EXPECT_EQ(head(7), "Код уведомления\nInfoCode");
    EXPECT_EQ(head(8), "Код уведомления\nЗначение");
    const QModelIndex doc = m->index(0, 4, m->index(0, 0));
    EXPECT_EQ(fromQs(doc.data().toString()), "05.03.26");
    grabTo(w, "ed274_list_window.png");
    w.close();
}

// With the program's code lists the orders marked from the list carry the listed text of their
// code; the edit window offers each code with its text and sets the code picked.
TEST(UfebsWorkplaceWindow, TheED274ListShowsTheListedTextOfEachCode) {
    // The program's code lists for this test only.
    const UfebsCodeTables before = ufebsCodeTables();
    UfebsCodeTables lists = before;
    lists.fillListCode = [](cUFEBC& u) {
        cUFEBC_Def d;
        d.mInit(&u);
        d.mLoadCodeLists();
    };
    registerUfebsCodeTables(lists);
    {
        TreeDay d;
        d.u.mReadINI();
        WorkplaceDay(d.u).mLoadButton(kDay(), {});
        Ed274List l(d.u);
        l.filter.EDDATE = kDay();
        Ed274ListWindow w(l);
        w.show();
        ASSERT_EQ(l.LQED11.records(), 4u);
        std::string four;
        d.u.mGetCodeText("InfoCode", "4", four);
        ASSERT_TRUE(four.starts_with("Частичный отказ от акцепта платежного требования"));
        // The order answered already asks through "ED274 найден" first; "Новый" goes on.
        auto answer = [] {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<Ed274FoundWindow*>(t); f && f->isVisible())
                    for (QPushButton* b : f->findChildren<QPushButton*>())
                        if (fromQs(b->text()) == "Новый")
                            b->click();
        };
        QTimer::singleShot(0, answer);
        QTimer::singleShot(5000, answer);
        w.orders()->select(1);
        w.markSelected(4);
        EXPECT_EQ(l.LCOUNT, 3);
        for (std::size_t i = 2; i <= 4; ++i) {
            EXPECT_EQ(l.LQED11[i].INFOCODE.view(), "4") << i;
            EXPECT_EQ(l.LQED11[i].SZINFOCODE.view(), four.substr(0, 127)) << i;
            EXPECT_EQ(l.LQED11[i].SZANNOTATION.view(), four) << i;
        }
        // The picture shows the texts whole: the window wide, the column of the texts wider.
        w.resize(1900, w.height());
        w.orders()->header()->resizeSection(8, 760);
        QApplication::processEvents();
        const char* shots = std::getenv("TQ_SHOTS");
        if (shots)
            EXPECT_TRUE(
                w.grab().save(QString::fromStdString(std::string(shots) + "/ed274_list.png")));
        else
            grabTo(w, "ed274_list.png");

        // The edit window: the empty row, then every code with its text; the row picked is
        // the code that comes back.
        std::string code = "4", annotation;
        Ed274EditWindow e(l, l.LQED11[2], code, annotation);
        QComboBox* codes = nullptr;
        for (QComboBox* box : e.findChildren<QComboBox*>())
            if (box->count() == 11)
                codes = box;
        ASSERT_NE(codes, nullptr);
        EXPECT_EQ(codes->currentIndex(), 5);
        EXPECT_EQ(fromQs(codes->itemText(5)).substr(0, 20), ("4 " + four).substr(0, 20));
        codes->setCurrentIndex(9);
        for (QPushButton* b : e.findChildren<QPushButton*>())
            if (fromQs(b->text()) == "Сохранить")
                b->click();
        EXPECT_EQ(code, "8");
        w.close();
    }
    registerUfebsCodeTables(before);
}

// "Ответ по списку" of "На оплату" opens the list on the loaded day; "Выход" creates nothing.
TEST(UfebsWorkplaceWindow, TheAnswerByListEntryOpensTheED274List) {
    TreeDay d;
    d.u.mReadINI();
    WorkplaceDay(d.u).mLoadButton(kDay(), {});
    std::size_t rows = 0;
    QTimer::singleShot(0, [&] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<Ed274ListWindow*>(t); l && l->isVisible()) {
                rows = static_cast<std::size_t>(l->orders()->model()->rowCount());
                EXPECT_EQ(fromQs(l->windowTitle()), "Ответ на ED273 списком");
                for (QPushButton* b : l->findChildren<QPushButton*>())
                    if (fromQs(b->text()) == "Выход")
                        b->click();
            }
    });
    EXPECT_EQ(WorkplaceActions::run(workplaceActions().mED274List, d.u, "Ответ по списку"), 0);
    EXPECT_EQ(rows, 1u); // the payer's row; its orders under it
}

} // namespace
} // namespace tq
