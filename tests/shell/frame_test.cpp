// The frame: its menu bar, the UFEBS-only and automatic-recognition starts, entries of
// sections not in this build, and the extension libraries called from the menu.
#include "crypto/skzi/skzi_db.h"
#include "crypto/skzi/skzi_windows.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_engine.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/dyn.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/qt_ui.h"
#include "shell/extensions.h"
#include "shell/startup.h"
#include "shell/ui/frame.h"
#include "support/owned_rows.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <tuple>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <utility>

namespace {

using tq::shell::MainFrame;

// The visible entries of a menu as the operator reads them ("-" for a separator).
std::vector<std::string> entries(QMenu* m) {
    std::vector<std::string> out;
    for (QAction* a : m->actions()) {
        if (!a->isVisible())
            continue;
        out.push_back(a->isSeparator() ? std::string("-") : tq::fromQs(a->text()));
    }
    return out;
}

std::vector<std::string> visibleMenus(MainFrame& f) {
    std::vector<std::string> out;
    for (QAction* a : f.menuBar()->actions())
        if (a->isVisible())
            out.push_back(tq::fromQs(a->text()));
    return out;
}

struct FrameTest : ::testing::Test {
    // The entries the assembled program's modules own, listed by the frame over the bare
    // exchange object.
    tq::test::OwnedRows owned{tq::gEXD};
    QTemporaryDir dir;
    std::string ini;
    void SetUp() override { ini = dir.path().toStdString() + "/TQ_EXD.ini"; }
    void writeIni(const char* text) { std::ofstream(ini, std::ios::binary) << text; }
};

TEST_F(FrameTest, MenuBarHasEveryEntry) {
    writeIni("[Global]\r\nOnlyUFEBS=0\r\n");
    MainFrame f({ini}, "/nowhere");
    EXPECT_EQ(tq::fromQs(f.windowTitle()), "TQ_EXD");
    EXPECT_EQ(tq::gIniFile.view(), ini);
    EXPECT_EQ(tq::gEXD.INIFILE.view(), ini);
    EXPECT_EQ(tq::gOnlyUFEBS, 0);
    using V = std::vector<std::string>;
    EXPECT_EQ(visibleMenus(f),
              (V{"&Файл", "EXD", "УФЭБС", "Расширения", "НБКИ", "iBank", "&Правка", "&Окна"}));
    EXPECT_EQ(entries(f.menuNamed("&Файл")), (V{"&Принтер...", "-", "&Выход"}));
    EXPECT_EQ(entries(f.menuNamed("EXD")),
              (V{"Список Форм", "Отчеты в XML ", "Генерация ключей", "Создание БГ", "Авто", "-",
                 "Отчет \"Сведения об операции\" (ФСФМ 375-П)", "440-П отчет по файлам TXT",
                 "440-П отчет по базе", "440-П сводный отчет за период", "311-П Счета", "ФСФМ",
                 "ФТС - филиалы", "311П - без базы", "-", "Настройки", "TestRemovable"}));
    EXPECT_EQ(entries(f.menuNamed("УФЭБС")), (V{"Просмотр XML файлов МЦИ"}));
    EXPECT_EQ(entries(f.menuNamed("Расширения")),
              (V{"ТБСВК (MSSQL)", "-", "Нотариат Залоги (CryptoPro)", "-", "Портал ЦБ - ЦИК",
                 "Портал ЦБ - Надзор", "-", "MOEX", "СКЗИ"}));
    EXPECT_EQ(entries(f.menuNamed("СКЗИ")),
              (V{"Продукт", "Поставщик", "Акт приемки", "SN", "Status"}));
    EXPECT_EQ(entries(f.menuNamed("НБКИ")), (V{"Сообщения", "Файлы для НБКИ", "-", "Банк-Участник",
                                               "Субъекты кредитной истории (Клиенты)", "Кредиты",
                                               "-", "Справочник Кодов", "-", "Работа с базой"}));
    EXPECT_EQ(entries(f.menuNamed("iBank")), (V{"Валютные документы", "Лог"}));
    EXPECT_EQ(entries(f.menuNamed("&Правка")), (V{"&Вырезать", "&Скопировать", "&Вклеить"}));
    EXPECT_EQ(entries(f.menuNamed("&Окна")), (V{"&Заголовки", "&Каскад", "&Строй"}));
    // The status-bar messages of the menus and entries that have one.
    const std::pair<const char*, const char*> menuTips[] = {
        {"&Файл", "Заведение документов, настройки ..."}, {"&Окна", "Создать и выровнить окна"}};
    for (const auto& [menu, tip] : menuTips)
        EXPECT_EQ(tq::fromQs(f.menuNamed(menu)->menuAction()->statusTip()), tip) << menu;
    const std::tuple<const char*, const char*, const char*> entryTips[] = {
        {"&Файл", "&Принтер...", "Настройки принтера"},
        {"&Файл", "&Выход", "Выход из приложения"},
        {"&Правка", "&Вырезать", "Удалить выделенное в системный буффер"},
        {"&Правка", "&Скопировать", "Скопировать выделенное в системный буффер"},
        {"&Правка", "&Вклеить", "Вставить содержимое системного буффера"},
        {"&Окна", "&Заголовки", "Сделать окна видимыми"},
        {"&Окна", "&Каскад", "Выстроить окна друг за другом"},
        {"&Окна", "&Строй", "Выровнить все оконные значки"},
    };
    for (const auto& [menu, entry, tip] : entryTips)
        EXPECT_EQ(tq::fromQs(f.entry(menu, entry)->statusTip()), tip) << entry;

    // A screenshot of the frame for review.
    f.show();
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(QString::fromStdString(tq::test::binaryDir() + "/tq_exd_frame.png")));

    // And with the exchange menu open: the popup is a window of its own, painted over the
    // frame where it stands.
    QMenu* exd = f.menuNamed("EXD");
    f.menuBar()->setActiveAction(exd->menuAction());
    QTRY_VERIFY(exd->isVisible());
    QPixmap shot = f.grab();
    {
        QPainter p(&shot);
        p.drawPixmap(f.mapFromGlobal(exd->pos()), exd->grab());
    }
    exd->hide();
    EXPECT_TRUE(
        shot.save(QString::fromStdString(tq::test::binaryDir() + "/tq_exd_frame_menu.png")));
}

// "Окна" -> "Заголовки" with windows wider than their share of the area keeps the frame on the
// screen: the area scrolls to them instead of growing.
// A window that will not close yet (its operator answered "No") is left to ask before
// anything goes: "Выход" then keeps the frame and every window; once it closes, so does the
// frame.
struct StayingWindow : QWidget {
    bool stay = true;
    int asked = 0;
    void closeEvent(QCloseEvent* e) override {
        ++asked;
        if (stay)
            e->ignore();
        else
            e->accept();
    }
};

TEST_F(FrameTest, ExitAsksTheWindowsBeforeTheFrameCloses) {
    MainFrame f({ini}, "/nowhere");
    f.show();
    auto* w = new StayingWindow;
    QMdiSubWindow* sub = f.findChild<QMdiArea*>()->addSubWindow(w);
    sub->show();
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(w->asked, 1);
    w->stay = false;
    EXPECT_TRUE(f.close());
    EXPECT_EQ(w->asked, 2);
}

TEST_F(FrameTest, TilingWideWindowsKeepsTheFrameOnTheScreen) {
    writeIni("[EXD]\r\n");
    MainFrame f({ini}, dir.path().toStdString());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(f.width(), screen.width()) << "the frame opens no wider than the screen";
    EXPECT_LE(f.height(), screen.height());
    f.show();
    QApplication::processEvents();
    const QSize before = f.size();
    for (int i = 0; i < 2; ++i) {
        auto* w = new QWidget;
        w->setWindowTitle(QString::number(i));
        w->setMinimumSize(screen.width() * 3 / 4, 200);
        tq::kit::showWindow(w);
    }
    QApplication::processEvents();
    QAction* tile = f.entry("&Окна", "&Заголовки");
    ASSERT_NE(tile, nullptr);
    tile->trigger();
    QApplication::processEvents();
    EXPECT_EQ(f.size(), before) << "the frame did not grow";
    EXPECT_LE(f.width(), screen.width());
    f.area()->closeAllSubWindows();
    QApplication::processEvents();
}

TEST_F(FrameTest, UfebsOnlyHidesTheExchangeMenuAndStartsTheWorkplace) {
    writeIni("[Global]\r\nOnlyUFEBS=1\r\n");
    tq::test::ScriptedUi ui;
    ui.on("TQ_EXD", "Просмотр XML файлов МЦИ", tq::BtnOk, 1);
    MainFrame f({ini}, "/nowhere");
    EXPECT_EQ(tq::gOnlyUFEBS, 1);
    auto menus = visibleMenus(f);
    EXPECT_EQ(std::count(menus.begin(), menus.end(), "EXD"), 0);
    EXPECT_EQ(menus.size(), 7u);
    EXPECT_EQ(entries(f.menuNamed("УФЭБС")).size(), 1u);
    f.show();
    f.opened();
    QTRY_COMPARE(ui.boxes().size(), size_t(1));
}

TEST_F(FrameTest, AutoParseStartFillsTheExchangeObject) {
    tq::test::ScriptedUi ui;
    ui.on("TQ_EXD", "Список Форм", tq::BtnOk);
    {
        MainFrame f({"EXD_AutoParse=1 08:00 20:00"}, tq::utf8ToCp1251(dir.path().toStdString()));
        EXPECT_EQ(tq::gIniFile.view(), ini) << "a switch first: the default settings file";
        f.opened();
        EXPECT_EQ(tq::gEXD.FAUTOPARSE, 1);
        EXPECT_EQ(tq::gEXD.TAUTOPARSETIMEFROM, tq::clockFromHms(8, 0, 0));
        EXPECT_EQ(tq::gEXD.TAUTOPARSETIMEUNTIL, tq::clockFromHms(20, 0, 0));
        QTRY_COMPARE(ui.boxes().size(), size_t(1));
    }
    {
        MainFrame f({"/etc/other.ini", "EXD_AutoParse=0 09:15 18:00"}, "/nowhere");
        EXPECT_EQ(tq::gIniFile.view(), "/etc/other.ini");
        f.opened();
        EXPECT_EQ(tq::gEXD.FAUTOPARSE, 0);
        EXPECT_EQ(tq::gEXD.TAUTOPARSETIMEFROM, tq::clockFromHms(9, 15, 0));
    }
}

TEST_F(FrameTest, SectionNotInThisBuildSaysSo) {
    tq::test::ScriptedUi ui;
    ui.on("TQ_EXD", "", tq::BtnOk);
    MainFrame f({ini}, "/nowhere");
    f.entry("Расширения", "MOEX")->trigger();
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "Раздел \"MOEX\" в этой версии программы пока недоступен.");
}

// "TestRemovable" opens the engine's signing and encryption test with both kinds left to it.
TEST_F(FrameTest, TestRemovableOpensTheEnginesSignTest) {
    struct Engine : tq::ExdEngine {
        std::vector<std::pair<int32_t, int32_t>> calls;
        int mTestSign(int32_t sign, int32_t crypt) override {
            calls.emplace_back(sign, crypt);
            return 0;
        }
    };
    tq::test::ScriptedUi ui;
    tq::gEXD.mInit();
    Engine engine;
    tq::ExdEngine* was = std::exchange(tq::gEXD.PCENGINE, &engine);
    {
        MainFrame f({ini}, "/nowhere");
        f.entry("EXD", "TestRemovable")->trigger();
    }
    tq::gEXD.PCENGINE = was;
    EXPECT_EQ(engine.calls, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

// The register's entries open its list windows on the one register object, whose owner
// password is read from the secrets file beside the settings file.
TEST_F(FrameTest, RegisterEntriesOpenTheRegisterWindows) {
    struct Calls : tq::SkziWindows {
        std::vector<std::string> seen;
        int32_t browseProduct(tq::cSKZI_DB& db, int32_t id, int32_t a, bool s) override {
            EXPECT_EQ(&db, &tq::gSKZI_DB);
            seen.push_back("product " + std::to_string(id) + std::to_string(a) + std::to_string(s));
            return 0;
        }
        int32_t browseClient(tq::cSKZI_DB&, int32_t id, int32_t k, int32_t a, bool s) override {
            seen.push_back("client " + std::to_string(id) + std::to_string(k) + std::to_string(a) +
                           std::to_string(s));
            return 0;
        }
        int32_t browseStatus(tq::cSKZI_DB&) override {
            seen.push_back("status");
            return 0;
        }
        int32_t browseAct(tq::cSKZI_DB&, int32_t k) override {
            seen.push_back("act " + std::to_string(k));
            return 0;
        }
        int32_t browseSN(tq::cSKZI_DB&) override {
            seen.push_back("sn");
            return 0;
        }
        int32_t editProduct(tq::cSKZI_DB&, int32_t, int32_t) override { return 0; }
        int32_t editClient(tq::cSKZI_DB&, int32_t, int32_t, int32_t) override { return 0; }
        int32_t editStatus(tq::cSKZI_DB&, int32_t, int32_t, int32_t, int32_t) override { return 0; }
        int32_t editAct(tq::cSKZI_DB&, int32_t, int32_t, int32_t) override { return 0; }
        int32_t editSN(tq::cSKZI_DB&, int32_t, int32_t, int32_t, int32_t) override { return 0; }
        void importSN(tq::cSKZI_DB&, tq::SkziImport&) override {}
    } calls;
    tq::SkziWindows* before = tq::SkziWindows::bind(&calls);
    tq::gSKZI_DB.SZPATH = dir.path().toStdString() + "/data/";
    MainFrame f({ini}, "/nowhere");
    EXPECT_EQ(tq::gSKZI_DB.SZSECRETSFILE.str(), dir.path().toStdString() + "/TQ_EXD.secrets");
    for (const char* e : {"Продукт", "Поставщик", "Акт приемки", "SN", "Status"})
        f.entry("СКЗИ", e)->trigger();
    EXPECT_EQ(calls.seen,
              (std::vector<std::string>{"product 000", "client 0100", "act 1", "sn", "status"}));
    EXPECT_EQ(tq::gSKZI_DB.FOPENED_STATUS, 1) << "the list windows open the files first";
    tq::SkziWindows::bind(before);
}

// The "not found" box of an extension is asked from the menu's worker on the GUI thread; the
// shared load state must not stay locked meanwhile, or a window asking about it would wait
// for the worker while the worker waits for the GUI.
TEST_F(FrameTest, ExtensionMessageDoesNotHoldTheLoadState) {
    if (tq::shell::extKiLoaded())
        GTEST_SKIP() << "the library was kept loaded by an earlier case of this process";
    QTemporaryDir empty;
    tq::dyn::setExtensionFolder(empty.path().toStdString());
    tq::kit::QtUi port;
    tq::UiPort* before = tq::setUi(&port);
    bool answeredAtOnce = false, seen = false;
    std::future<bool> asked; // outlives the box: waiting for it there would be the deadlock
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || seen)
            return;
        seen = true;
        asked = std::async(std::launch::async, [] { return tq::shell::extKiLoaded(); });
        answeredAtOnce = asked.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
        box->accept();
    });
    timer.start(20);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        tq::shell::callExtKi(1, tq::gIniFile.data());
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done.load(), 10000);
    worker.join();
    timer.stop();
    tq::setUi(before);
    tq::dyn::setExtensionFolder({});
    EXPECT_TRUE(seen);
    EXPECT_TRUE(answeredAtOnce);
    EXPECT_FALSE(tq::shell::extKiLoaded());
}

// Waits for the calls an extension library noted beside the settings file.
std::string calls(const std::string& ini) {
    std::ifstream in(ini + ".calls");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool copyLib(const std::string& from, const std::string& to, mode_t mode) {
    QFile::remove(QString::fromStdString(to));
    if (!QFile::copy(QString::fromStdString(from), QString::fromStdString(to)))
        return false;
    return ::chmod(to.c_str(), mode) == 0;
}

TEST_F(FrameTest, ExtensionLibrariesAreCalledFromTheMenu) {
    QTemporaryDir libs;
    tq::dyn::setExtensionFolder(libs.path().toStdString());
    std::string folder = libs.path().toStdString();
    tq::test::ScriptedUi ui;
    MainFrame f({ini}, "/nowhere");

    // Not there: the message with the file and the folder it is looked for in, nothing loaded.
    ui.on("Внимание!",
          "Расширение для просмотра базы ТБСВК (MSSQL) не найдено.|Обратитесь к разработчику.|"
          "Нет файла tq_ext.so в папке " +
              folder + ".",
          tq::BtnOk, 1);
    f.entry("Расширения", "ТБСВК (MSSQL)")->trigger();
    QTRY_COMPARE(ui.boxes().size(), size_t(1));

    // There, in another case of its name: called with the settings file, twice in a row.
    ASSERT_TRUE(copyLib(tq::test::extensionTestLibrary(true), folder + "/TQ_EXT.so", 0755));
    f.entry("Расширения", "ТБСВК (MSSQL)")->trigger();
    QTRY_COMPARE(calls(ini), "tq_ext01 " + ini + "\n");
    f.entry("Расширения", "ТБСВК (MSSQL)")->trigger();
    QTRY_COMPARE(calls(ini), "tq_ext01 " + ini + "\ntq_ext01 " + ini + "\n");

    // Writable by the group: refused with the loader's message.
    ASSERT_TRUE(copyLib(tq::test::extensionTestLibrary(true), folder + "/TQ_EXT.so", 0775));
    ui.on("Расширение не загружено",
          "Файл расширения tq_ext.so в папке " + folder +
              " есть, но не загружается.|Проверьте, что файл собран для этой версии программы, "
              "и обратитесь к разработчику.||Подробности: Dll not loaded|tq_ext.dll|Errorcode = ",
          tq::BtnOk, 1);
    f.entry("Расширения", "ТБСВК (MSSQL)")->trigger();
    QTRY_COMPARE(ui.boxes().size(), size_t(2));
    EXPECT_NE(ui.boxes()[1].text.find("refused"), std::string::npos) << ui.transcript();
    std::string twice = calls(ini);
    EXPECT_EQ(std::count(twice.begin(), twice.end(), '\n'), 2)
        << "the refused library was not called";

    // НБКИ: an incomplete library does nothing, silently, and is not kept.
    std::remove((ini + ".calls").c_str());
    ASSERT_TRUE(copyLib(tq::test::extensionTestLibrary(false), folder + "/tq_extki.so", 0755));
    f.entry("НБКИ", "Кредиты")->trigger();
    QTest::qWait(200);
    EXPECT_FALSE(tq::shell::extKiLoaded());
    EXPECT_EQ(calls(ini), "");
    // The complete one: each entry calls its own entry point, the library stays loaded.
    ASSERT_TRUE(copyLib(tq::test::extensionTestLibrary(true), folder + "/tq_extki.so", 0755));
    f.entry("НБКИ", "Кредиты")->trigger();
    QTRY_COMPARE(calls(ini), "tq_extki05 " + ini + "\n");
    EXPECT_TRUE(tq::shell::extKiLoaded());
    f.entry("НБКИ", "Работа с базой")->trigger();
    QTRY_COMPARE(calls(ini), "tq_extki05 " + ini + "\ntq_extki03 " + ini + "\n");

    // iBank: "Лог" only loads; "Валютные документы" calls tq_VD01.
    std::remove((ini + ".calls").c_str());
    ASSERT_TRUE(copyLib(tq::test::extensionTestLibrary(true), folder + "/tq_IBank.so", 0755));
    f.entry("iBank", "Лог")->trigger();
    QTRY_VERIFY(tq::shell::iBankLoaded());
    EXPECT_EQ(calls(ini), "");
    f.entry("iBank", "Валютные документы")->trigger();
    QTRY_COMPARE(calls(ini), "tq_VD01 " + ini + "\n");
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

// The frame owns its background work: an extension runs with the shared status window, and
// closing the frame waits until the work has ended.
TEST_F(FrameTest, FrameClosesOnlyAfterItsWorkEnded) {
    QTemporaryDir libs;
    tq::dyn::setExtensionFolder(libs.path().toStdString());
    tq::test::ScriptedUi ui;
    ui.on("Внимание!", "ТБСВК (MSSQL) не найдено", tq::BtnOk, 1);
    MainFrame f({ini}, "/nowhere");
    f.show();
    f.entry("Расширения", "ТБСВК (MSSQL)")->trigger();
    f.workers().waitAll();
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_EQ(ui.statusLog, (std::vector<std::string>{"open: ТБСВК (MSSQL)", "close: "}));

    ui.statusLog.clear();
    std::atomic<bool> release{false}, ended{false};
    bool visibleMeanwhile = false;
    f.workers().run("Долгая работа", [&] {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ended = true;
    });
    QTimer::singleShot(100, [&] {
        visibleMeanwhile = f.isVisible() && !f.menuBar()->isEnabled();
        release = true;
    });
    EXPECT_TRUE(f.close());
    EXPECT_TRUE(ended.load()) << "the frame closed while its work still ran";
    EXPECT_TRUE(visibleMeanwhile);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(ui.statusLog, (std::vector<std::string>{"open: Долгая работа", "close: "}));
    tq::dyn::setExtensionFolder({});
}

} // namespace
