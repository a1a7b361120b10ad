// The settings window and the journal maintenance window, opened offscreen on a real settings
// file and journal and driven through their controls.
#include "support/quiet_sent_windows.h"
#include "common/xml.h"
#include "common/xml_windows.h"
#include "crypto/signatura/exd_signatura.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_sent_windows.h"
#include "exchange/core/ui/exchange_core_windows.h"
#include "exchange/core/ui/ini_view_window.h"
#include "exchange/settings/exd_io.h"
#include "exchange/settings/exd_settings_table.h"
#include "exchange/settings/exd_settings_windows.h"
#include "exchange/settings/settings_fixture.h"
#include "exchange/settings/ui/exchange_settings_windows.h"
#include "exchange/settings/ui/maintenance_window.h"
#include "exchange/settings/ui/settings_window.h"
#include "formats/ui/window_steps.h"
#include "platform/ui/kit.h"
#include "platform/worker_pool.h"
#include "support/bound_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>

namespace tq::test {
namespace {

using namespace kit;

struct SettingsWindowTest : SettingsFixture {
    template <class W> W* child(QWidget& w, const std::string& name) {
        return w.findChild<W*>(qs(name));
    }
    void type(QWidget& w, const std::string& key, const std::string& text) {
        auto* e = child<Entry>(w, key);
        ASSERT_NE(e, nullptr) << key;
        e->setText(qs(text));
        e->store();
    }
    static void shot(QWidget& w, const char* name) {
        if (const char* shots = std::getenv("TQ_SCREENSHOTS"))
            w.grab().save(QString::fromUtf8(shots) + u"/"_qs + QString::fromLatin1(name));
    }
};

TEST_F(SettingsWindowTest, EditsSavesAndDropsSettings) {
    ASSERT_TRUE(ini::putString(iniFile(), "EXD", "szTransportType", "2"));
    // The bank's number is required: no bank has 0000.
    ASSERT_TRUE(ini::putString(iniFile(), "EXD", "szBankRegn", "1234"));
    SettingsWindow w(*def);
    w.show();
    QTabWidget* tabs = w.mainTabs();
    ASSERT_EQ(tabs->count(), 13);
    EXPECT_EQ(tabs->tabText(0), qs("Банк"));
    EXPECT_EQ(tabs->tabText(12), qs("Отчеты XML"));
    // Only the tab of the chosen transport shows.
    EXPECT_TRUE(tabs->isTabVisible(2));
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_FALSE(tabs->isTabVisible(3));
    EXPECT_FALSE(tabs->isTabVisible(4));
    auto* transport = child<QComboBox>(w, "szTransportType");
    transport->setCurrentIndex(0);
    emit transport->activated(0);
    EXPECT_TRUE(tabs->isTabVisible(4));
    EXPECT_FALSE(tabs->isTabVisible(2));

    // Every key of the table is in the window with its value.
    for (const ExdSettingKey& k : exdSettingsTable(*exd)) {
        bool there = child<QWidget>(w, k.key) != nullptr;
        EXPECT_TRUE(there || k.save == ExdSave::No) << k.key;
    }
    EXPECT_EQ(child<Entry>(w, "szAstraS")->text(), qs("S"));
    EXPECT_TRUE(child<Entry>(w, "szAstraS")->toolTip().contains(qs("BoxSend ASTRA")));
    EXPECT_TRUE(child<Entry>(w, "szFNSPath")->toolTip().contains(qs("как szKFMPath")));

    // Folder choosers: the Astra folder gains its backslash, the log folder loses it; the
    // send folder of the PSD tab fills its own entry only.
    ui.folderAnswers = {"C:\\Work", "C:\\Work\\", "E:\\Arh", "D:\\Send"};
    child<QPushButton>(w, "folder:szAstraPath")->click();
    child<QPushButton>(w, "folder:szLogPath")->click();
    child<QPushButton>(w, "folder:szAstraArc")->click();
    child<QPushButton>(w, "folder:szPSD_Send")->click();
    EXPECT_EQ(w.copy().get("szAstraPath"), "C:\\Work\\");
    EXPECT_EQ(w.copy().get("szLogPath"), "C:\\Work");
    EXPECT_EQ(w.copy().get("szAstraArc"), "E:\\Arh\\~y4~\\");
    EXPECT_EQ(w.copy().get("szPSD_Send"), "D:\\Send\\");
    EXPECT_EQ(w.copy().get("szPSD_Receive"), "work\\PSD_Receive\\");

    // The currency-control type switches the KESDT flag off and back on, cleared.
    auto* kesdt = child<QCheckBox>(w, "fFTS_406FZ_AddTBSVK");
    kesdt->setChecked(true);
    child<QComboBox>(w, "lTypePOVK")->setCurrentIndex(2);
    EXPECT_FALSE(kesdt->isChecked());
    EXPECT_FALSE(kesdt->isEnabled());
    child<QComboBox>(w, "lTypePOVK")->setCurrentIndex(1);
    EXPECT_TRUE(kesdt->isEnabled());
    EXPECT_FALSE(kesdt->isChecked());

    // The separate FSFM signature takes the Bank of Russia key folder and key.
    type(w, "szVerbaSign", "123456789012345");
    child<QCheckBox>(w, "fSignKFMa")->setChecked(true);
    EXPECT_EQ(w.copy().get("szBaseDirKFMa"), "data\\verba_ow\\DiskA_17\\");
    EXPECT_EQ(w.copy().get("szVerbaSignKFMa"), "123456789012");
    EXPECT_EQ(w.aliasOf("szVerbaSign")->text(), qs(" ()"));

    type(w, "szBankName", "Банк \"Тест\"");
    type(w, "szNumFil", "2");
    shot(w, "exd_settings.png");
    child<QPushButton>(w, "Save")->click();
    EXPECT_EQ(inFile("szBankName"), "Банк \"Тест\"");
    EXPECT_EQ(inFile("szNumFil"), "0002");
    EXPECT_EQ(inFile("szAstraPath"), "C:\\Work\\");
    EXPECT_EQ(inFile("szLogPath"), "C:\\Work");
    EXPECT_EQ(inFile("szTransportType"), "0");
    EXPECT_EQ(exd->SZBANKNAME, "Банк \"Тест\"");

    // Edits after the save are dropped by "Выход".
    type(w, "szGNI", "9");
    child<QPushButton>(w, "Exit")->click();
    EXPECT_EQ(inFile("szGNI"), "");
    EXPECT_EQ(exd->SZGNI, "7777");
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

// Ctrl+T runs the cabinet trial; F3 asks for the tax-service request window, which has no
// request kind to offer and shows nothing; the settings-as-text button shows the file in
// "Просмотр", where a save keeps the window open and the file's CR LF line ends, and the
// settings window reads the file again when it closes.
// A module's tab stands at its slot among the window's own tabs, and its entries and folder
// choices work as the window's own do.
TEST_F(SettingsWindowTest, AModulesTabStandsAtItsSlot) {
    ASSERT_TRUE(ini::putString(iniFile(), "EXD", "szBankRegn", "1234"));
    SettingsWindow w(*def);
    QTabWidget* fts = nullptr;
    for (QTabWidget* t : w.findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            if (t->tabText(i) == qs("406-ФЗ (ГТД)"))
                fts = t;
    ASSERT_NE(fts, nullptr);
    std::vector<std::string> titles;
    for (int i = 0; i < fts->count(); ++i)
        titles.push_back(fromQs(fts->tabText(i)));
    EXPECT_EQ(titles, (std::vector<std::string>{"364-П (Паспорта)", "406-ФЗ (ГТД)",
                                                "545-П (Банковские гарантии)", "390-П (Счета)"}));
    QWidget* page = fts->widget(2);
    ASSERT_NE(page->findChild<Entry*>(qs("szFTSBGSavePath")), nullptr);
    EXPECT_EQ(page->findChild<Entry*>(qs("szFTSBGSavePath"))->text(), qs("work\\FTSBG\\Arh\\"));
    ui.folderAnswers = {"E:\\BG"};
    QPushButton* folder = page->findChild<QPushButton*>(qs("folder:szFTSBGCopyTo"));
    ASSERT_NE(folder, nullptr);
    folder->click();
    EXPECT_EQ(w.copy().get("szFTSBGCopyTo"), "E:\\BG\\");
    EXPECT_EQ(page->findChild<Entry*>(qs("szFTSBGCopyTo"))->text(), qs("E:\\BG\\"));

    // Its keys are the window's working copy as the core's are: the save writes them by their
    // rule, "Выход" drops what was typed after.
    type(*page, "szFTSBGSavePath", "F:\\Arh");
    w.findChild<QPushButton*>(u"Save"_qs)->click();
    EXPECT_EQ(inFile("szFTSBGSavePath"), "F:\\Arh\\");
    EXPECT_EQ(inFile("szFTSBGCopyTo"), "E:\\BG\\");
    EXPECT_EQ(exd->moduleSettings.text("szFTSBGSavePath"), "F:\\Arh\\");
    type(*page, "szFTSBGSavePath", "G:\\Other\\");
    w.findChild<QPushButton*>(u"Exit"_qs)->click();
    EXPECT_EQ(inFile("szFTSBGSavePath"), "F:\\Arh\\");
    EXPECT_EQ(exd->moduleSettings.text("szFTSBGSavePath"), "F:\\Arh\\");
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

// The parent tabs are the window's; their sub-tabs are the modules', each at its rank. A
// module's drop list follows the working copy when the window shows it again, and its rule
// (the KESDT flag only with ТБСВК) runs then as it does on a choice.
TEST_F(SettingsWindowTest, EveryParentTabListsItsModulesTabsInOrder) {
    SettingsWindow w(*def);
    auto subTabs = [&](const char* parent) {
        QTabWidget* top = w.mainTabs();
        std::vector<std::string> titles;
        for (int i = 0; i < top->count(); ++i) {
            if (top->tabText(i) != qs(parent))
                continue;
            QTabWidget* inner = top->widget(i)->findChild<QTabWidget*>();
            for (int j = 0; inner && j < inner->count(); ++j)
                titles.push_back(fromQs(inner->tabText(j)));
        }
        return titles;
    };
    struct Case {
        const char* parent;
        std::vector<std::string> tabs;
    };
    const Case cases[] = {
        {"Верба ФСФМ", {"321-П", "407-П Запрос РФМ", "443-П"}},
        {"Верба ФНС", {"311-П", "440-П", "402-П (Паспорта)", "211"}},
        {"Верба ФТС",
         {"364-П (Паспорта)", "406-ФЗ (ГТД)", "545-П (Банковские гарантии)", "390-П (Счета)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(subTabs(c.parent), c.tabs) << c.parent;

    auto* povk = child<QComboBox>(w, "lTypePOVK");
    auto* kesdt = child<QCheckBox>(w, "fFTS_406FZ_AddTBSVK");
    ASSERT_NE(povk, nullptr);
    ASSERT_NE(kesdt, nullptr);
    EXPECT_EQ(povk->currentIndex(), 1);
    kesdt->setChecked(true);
    w.copy().set("lTypePOVK", "2");
    w.reload();
    EXPECT_EQ(povk->currentIndex(), 2);
    EXPECT_FALSE(kesdt->isChecked());
    EXPECT_FALSE(kesdt->isEnabled());
    EXPECT_FALSE(child<QPushButton>(w, "TestTBSVK")->isEnabled());
    EXPECT_EQ(w.copy().number("fFTS_406FZ_AddTBSVK"), 0);
}

TEST_F(SettingsWindowTest, CabinetTrialRequestWindowAndSettingsAsText) {
    {
        std::ofstream f(iniFile(), std::ios::binary);
        f << "[EXD]\r\nszGNI=7777\r\n";
    }
    setupExchangeCoreWindows();
    SettingsWindow w(*def);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window's keys need it active";
    EXPECT_EQ(w.copy().get("szGNI"), "7777");

    ui.on("", "fnFCI", BtnOk);
    ui.on("", "Done", BtnOk, 1);
    QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
    const std::string trial = ui.transcript();
    EXPECT_NE(trial.find("fnFCIGetNextCabinet"), std::string::npos) << trial;
    EXPECT_NE(trial.find("Done"), std::string::npos) << trial;

    ui.clear();
    QTest::keyClick(&w, Qt::Key_F3);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();

    bool seen = false;
    whenOpen<IniViewWindow>([&](IniViewWindow* v) {
        seen = true;
        EXPECT_EQ(v->windowTitle(), qs("Просмотр"));
        EXPECT_EQ(v->textBox()->toPlainText(), u"[EXD]\nszGNI=7777\n"_qs);
        v->textBox()->setPlainText(u"[EXD]\nszGNI=4321\n"_qs);
        v->saveButton()->click();
        EXPECT_TRUE(v->isVisible()) << "a save leaves the window open";
        screenshot(v, "exd_ini_view");
        buttonOf(v, "Закрыть")->click();
    });
    child<QPushButton>(w, "SettingsAsTextButton")->click();
    EXPECT_TRUE(seen);
    std::ifstream f(iniFile(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "[EXD]\r\nszGNI=4321\r\n");
    EXPECT_EQ(w.copy().get("szGNI"), "4321");
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
    w.close();
}

// Letters in a number field are refused at "Сохранить" with the rule the field keeps: nothing is
// written, and the window stays open with the operator's text in the field, the cursor in it.
TEST_F(SettingsWindowTest, NumberFieldsRefuseLettersAndNothingIsSaved) {
    ASSERT_TRUE(ini::putString(iniFile(), "EXD", "szBankRegn", "1234"));
    ui.on("Рег.номер", "Рег.номер: регистрационный номер - не более 4 цифр. Введено \"abc12\"",
          BtnOk, 1);
    const std::string name = inFile("szBankName");
    SettingsWindow w(*def);
    w.show();
    auto* regn = child<Entry>(w, "szBankRegn");
    regn->setFocus();
    regn->selectAll();
    QTest::keyClicks(regn, u"abc12"_qs);
    type(w, "szBankName", "Новое имя");
    child<QPushButton>(w, "Save")->click();
    EXPECT_EQ(inFile("szBankRegn"), "1234");
    EXPECT_EQ(inFile("szBankName"), name) << "nothing of the window is written";
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(regn->text(), u"abc12"_qs);
    EXPECT_EQ(w.focusWidget(), regn);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();

    // Five digits: the refusal says the limit of four.
    ui.on("Рег.номер", "не более 4 цифр. Введено \"12345\"", BtnOk, 1);
    regn->setText(u"12345"_qs);
    child<QPushButton>(w, "Save")->click();
    EXPECT_EQ(inFile("szBankRegn"), "1234");
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();

    // No bank has the number 0000 (nor 0).
    for (const char16_t* zero : {u"0000", u"0"}) {
        ui.on("Рег.номер", "регистрационный номер не может быть 0000", BtnOk, 1);
        regn->setText(QString::fromUtf16(zero));
        child<QPushButton>(w, "Save")->click();
        EXPECT_EQ(inFile("szBankRegn"), "1234");
        EXPECT_TRUE(w.isVisible());
    }
    EXPECT_EQ(ui.boxes().size(), 4u) << ui.transcript();

    regn->setText(u"12"_qs);
    child<QPushButton>(w, "Save")->click();
    EXPECT_EQ(inFile("szBankRegn"), "0012");
    EXPECT_EQ(inFile("szBankName"), "Новое имя");
}

// The key-generation ranges are refused at "Сохранить" unless they are two numbers a key
// number (four digits) or a personal code (two) can hold, the first not above the second.
TEST_F(SettingsWindowTest, KeyRangesBeyondTheirDigitsAreRefused) {
    ASSERT_TRUE(ini::putString(iniFile(), "EXD", "szBankRegn", "1234"));
    ASSERT_TRUE(ini::putString(iniFile(), "EXD", "szGenKeyNums", "4776-4780"));
    ASSERT_TRUE(ini::putString(iniFile(), "EXD", "szGenSignNums", "01-10"));
    SettingsWindow w(*def);
    w.show();
    struct Row {
        const char* key;
        const char16_t* typed;
        const char* said;
    } rows[] = {
        {"szGenKeyNums", u"4776-20000", "Диапазон ключей шифрования: диапазон - два числа"},
        {"szGenKeyNums", u"4780-4776", "от 1 до 9999, первое не больше второго"},
        {"szGenKeyNums", u"4776", "Введено \"4776\""},
        {"szGenSignNums", u"01-100", "Диапазон ключей подписи: диапазон - два числа через \"-\", от 1 "
                                     "до 99"},
        {"szGenSignNums", u"0-10", "Введено \"0-10\""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.said);
        ui.clear();
        ui.on("", r.said, BtnOk, 1);
        auto* e = child<Entry>(w, r.key);
        e->setText(QString::fromUtf16(r.typed));
        child<QPushButton>(w, "Save")->click();
        EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
        EXPECT_EQ(inFile("szGenKeyNums"), "4776-4780");
        EXPECT_EQ(inFile("szGenSignNums"), "01-10");
        EXPECT_TRUE(w.isVisible());
        e->setText(qs(inFile(r.key)));
    }
    ui.clear();
    child<Entry>(w, "szGenKeyNums")->setText(u"1-9999"_qs);
    child<QPushButton>(w, "Save")->click();
    EXPECT_EQ(inFile("szGenKeyNums"), "1-9999");
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

// The arrow keys of the tab bar go through the tabs the operator sees: the pages of the
// transports not chosen (Rex400, ПТК ПСД, УТА with Астра) are never opened.
TEST_F(SettingsWindowTest, TabBarArrowsSkipThePagesOfOtherTransports) {
    ASSERT_TRUE(ini::putString(iniFile(), "EXD", "szTransportType", "0"));
    SettingsWindow w(*def);
    w.show();
    QTabWidget* tabs = w.mainTabs();
    tabs->setCurrentIndex(0);
    QTabBar* bar = tabs->tabBar();
    bar->setFocus();
    std::vector<int> seen{0};
    for (int i = 0; i < tabs->count(); ++i) {
        QTest::keyClick(bar, Qt::Key_Right);
        if (tabs->currentIndex() != seen.back())
            seen.push_back(tabs->currentIndex());
    }
    std::vector<int> shown;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            shown.push_back(i);
    EXPECT_EQ(seen, shown);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 1), 0) << "Rex400 is hidden with Астра";
    for (int i = tabs->count(); i > 0; --i)
        QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST_F(SettingsWindowTest, BranchListOfTheHeadOffice) {
    ASSERT_TRUE(ini::putString(iniFile(), "EXD", "szBankRegn", "9999"));
    SettingsWindow w(*def);
    w.show();
    EXPECT_FALSE(child<QPushButton>(w, "Help")->isVisibleTo(&w));
    QTimer::singleShot(100, [] {
        QWidget* m = QApplication::activeModalWidget();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->objectName(), u"Branches"_qs);
        auto* list = m->findChild<ListView*>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->model()->rowCount(), 3);
        m->close();
    });
    child<QPushButton>(w, "BranchesButton")->click();
}

TEST_F(SettingsWindowTest, OpenedThroughTheExchangeObject) {
    setupExchangeSettingsWindows();
    QTimer::singleShot(100, [] {
        QWidget* m = QApplication::activeModalWidget();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->objectName(), u"ExdSettingsWindow"_qs);
        m->close();
    });
    EXPECT_EQ(exd->mSettingsWindow(), 0);
    QTimer::singleShot(100, [] {
        QWidget* m = QApplication::activeModalWidget();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->objectName(), u"ExdMaintenanceWindow"_qs);
        m->close();
    });
    EXPECT_EQ(exd->PCEXD_DEF->mMaintenanceWindow(), 0);
    ExdSettingsWindows::bind(nullptr);
}

// Asked from a worker, both windows are built and run on the GUI thread while the worker
// waits for them to close.
TEST_F(SettingsWindowTest, ACallerOnAWorkerGetsTheWindowsOnTheGuiThread) {
    setupExchangeSettingsWindows();
    std::vector<std::pair<QString, QThread*>> opened;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->isVisible())
            return;
        opened.emplace_back(m->objectName(), m->thread());
        m->close();
    });
    poll.start(20);
    std::atomic<int> settings{-1}, maintenance{-1};
    {
        WorkerPool pool(1);
        pool.submit([&] {
            EXPECT_FALSE(QThread::currentThread() == qApp->thread());
            settings = exd->mSettingsWindow();
            maintenance = exd->PCEXD_DEF->mMaintenanceWindow();
        });
        QElapsedTimer clock;
        clock.start();
        while (maintenance < 0 && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(maintenance, 0) << "the worker still waits for its windows";
    }
    EXPECT_EQ(settings, 0);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].first, u"ExdSettingsWindow"_qs);
    EXPECT_EQ(opened[1].first, u"ExdMaintenanceWindow"_qs);
    for (const auto& [name, thread] : opened)
        EXPECT_EQ(thread, qApp->thread()) << name.toStdString();
    ExdSettingsWindows::bind(nullptr);
}

TEST_F(SettingsWindowTest, MaintenanceWindowLoadsAndExports) {
    exd->SZBANKREGN = "1234";
    exd->SZNUMFIL = "0";
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    ZN_EXDList f;
    f.szName = "Форма";
    ASSERT_NE(exd->journal().addWithNewId(jfList, &f), 0);
    ASSERT_NE(exd->journal().mAdd_EXDSent_Short(1, 1, 0, "", "20240101", "20240101", "1234", "F1"),
              0);
    cEXD_IO& io = *static_cast<cEXD_IO*>(exd->service<ExdIoService>());
    io.SZFOLDER = dir.str();
    io.mPrepareFolders();
    MaintenanceWindow w(io);
    w.show();
    EXPECT_EQ(w.listView(cEXD_IO::ioList)->model()->rowCount(), 0);
    child<QPushButton>(w, "Load")->click();
    EXPECT_EQ(w.listView(cEXD_IO::ioList)->model()->rowCount(), 1);
    EXPECT_EQ(w.listView(cEXD_IO::ioSent)->model()->rowCount(), 1);
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);
    for (int l = 0; l < cEXD_IO::ioCount; ++l)
        EXPECT_TRUE(std::filesystem::exists(dir / "Exp" / cEXD_IO::mExportFileName(l))) << l;
    shot(w, "exd_maintenance.png");
}

// The engine's key tools as a double: each call is noted with its arguments.
struct KeyToolsEngine : ExdEngine {
    std::vector<std::string> calls;
    int mTestSign(int32_t sign, int32_t crypt) override {
        calls.push_back("test " + std::to_string(sign) + " " + std::to_string(crypt));
        return 0;
    }
    int mDecryptFileWindow(int32_t kind) override {
        calls.push_back("decrypt " + std::to_string(kind));
        return 0;
    }
    int mSignKeyDirsWindow(std::string_view dirs, std::string_view keys) override {
        calls.push_back("dirs " + std::string(dirs) + " | " + std::string(keys));
        return 0;
    }
};

TEST_F(SettingsWindowTest, KeyToolButtonsReachTheEngineWithEachTabsKindAndFolders) {
    // Without an engine the buttons say so.
    {
        SettingsWindow w(*def);
        ui.on("TQ_EXD", "Тест", BtnOk, 1);
        child<QPushButton>(w, "TestSign:1")->click();
        ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    }
    ui.clear();
    delete exd->PCENGINE;
    auto* engine = new KeyToolsEngine;
    exd->PCENGINE = engine;
    engine->PCEXD = exd.get();

    SettingsWindow w(*def);
    w.show();
    for (const char* b : {"TestSign:1", "TestSign:7", "TestSign:4", "TestSign:6", "DecryptFile"})
        child<QPushButton>(w, b)->click();
    // Directory signing takes the folders as the window holds them, saved or not; the Bank of
    // Russia diskette folder follows the key folder.
    type(w, "szVerbaPath", "D:\\KEYS\\");
    emit child<Entry>(w, "szVerbaPath")->editingFinished();
    type(w, "szFNSPath", "D:\\FNS");
    type(w, "szCryPath", "D:\\CRY");
    type(w, "szDITPath", "D:\\DIT");
    for (const char* b :
         {"SignDirs:szVerbaPath", "SignDirs:szFNSPath", "SignDirs:szCryPath", "SignDirs:szDITPath"})
        child<QPushButton>(w, b)->click();
    EXPECT_EQ(engine->calls,
              (std::vector<std::string>{"test 1 1", "test 7 7", "test 4 4", "test 6 6", "decrypt 1",
                                        "dirs D:\\KEYS\\ | D:\\KEYS", "dirs D:\\FNS | D:\\FNS",
                                        "dirs D:\\CRY | D:\\CRY", "dirs D:\\DIT | D:\\DIT"}));
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

// The key pickers: each key number's picker over its folder, for one's own encryption key
// (mode 1) or a recipient's (mode 2), signing keys with kind 1.
struct KeyPickerLog : test::QuietSentWindows {
    std::vector<std::string> calls;
    int mSelectKeyWindow(cEXD&, std::string& key, int32_t mode, int32_t kind,
                         std::string_view folder, std::string_view partnerKey,
                         std::string_view partnerSetting) override {
        calls.push_back(std::to_string(mode) + " " + std::to_string(kind) + " " +
                        std::string(folder));
        // The key an encryption key must share its series with, and its setting.
        if (!partnerSetting.empty())
            calls.back() += " with " + std::string(partnerKey) + " of \"" +
                            std::string(partnerSetting) + "\"";
        key = "0001AB1234";
        return 1;
    }
    std::string mSelectFolderWindow(std::string_view, std::string_view,
                                    const std::vector<std::string>&, const std::vector<int32_t>&,
                                    const std::vector<int32_t>&) override {
        return {};
    }
};

TEST_F(SettingsWindowTest, KeyPickersAskForOwnOrRecipientKeysOfTheirFolder) {
    KeyPickerLog log;
    ExdSentWindows* before = ExdSentWindows::bind(&log);
    {
        SettingsWindow w(*def);
        type(w, "szVerbaPath", "D:\\KEYS\\");
        type(w, "szKFMPath", "D:\\KFM\\");
        type(w, "szFTSPath", "D:\\FTS\\");
        // Each encryption key is chosen against the key it goes with (typed here first).
        struct Case {
            const char* key;
            const char* partner;
            std::string call;
        } cases[] = {
            {"szVerbaSign", nullptr, "0 1 D:\\KEYS\\"},
            {"szVerbaCode", "szVerbaCodeFor",
             "1 2 D:\\KEYS\\ with 0009CD5678 of \"Шифровать для\""},
            {"szVerbaCodeFor", "szVerbaCode",
             "2 2 D:\\KEYS\\ with 0009CD5678 of \"Шифровать ключом\""},
            {"szKFMCodeBy", "szKFMCodeFor",
             "1 2 D:\\KFM\\ with 0009CD5678 of \"Шифровать для\""},
            {"szKFMCodeFor", "szKFMCodeBy",
             "2 2 D:\\KFM\\ with 0009CD5678 of \"Шифровать ключом\""},
            {"szVBKCodeFor", "szFTSCodeBy",
             "2 2 D:\\FTS\\ with 0009CD5678 of \"Шифровать ключом\""},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            if (c.partner)
                type(w, c.partner, "0009CD5678  ");
            log.calls.clear();
            child<QPushButton>(w, std::string("key:") + c.key)->click();
            EXPECT_EQ(log.calls, std::vector<std::string>{c.call});
            EXPECT_EQ(fromQs(child<Entry>(w, c.key)->text()), "0001AB1234");
        }
    }
    ExdSentWindows::bind(before);
}

// "Тестовый просмотр Паспортов из XML": every passport file of d:\PS\ in one tag queue, shown.
TEST_F(SettingsWindowTest, PassportsOfTheFolderAreShownAsOneTagQueue) {
    struct Shown : XmlWindows {
        std::vector<std::string> tags;
        int viewQueue(cXML&, tqXML& q) override {
            for (std::size_t i = 1; i <= q.records(); ++i)
                if (q[i].isElement())
                    tags.push_back(std::string(q[i].STR()));
            return 0;
        }
        int viewChargeData(cXML&, std::string_view) override { return 0; }
        int genSource(cXML&, tqXML&) override { return 0; }
    } shown;
    XmlWindows* before = XmlWindows::bind(&shown);
    const std::string folder = fs::toPosix("d:\\PS\\");
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/a.xml") << "<Passport><PsNo>1</PsNo></Passport>";
    std::ofstream(folder + "/b.xml") << "<Passport><PsNo>2</PsNo><Bank/></Passport>";
    std::ofstream(folder + "/c.txt") << "<NotAPassport/>";
    SettingsWindow w(*def);
    child<QPushButton>(w, "PassportsXml")->click();
    XmlWindows::bind(before);
    std::filesystem::remove_all(folder);
    auto count = [&](const char* tag) {
        return std::count(shown.tags.begin(), shown.tags.end(), std::string(tag));
    };
    EXPECT_EQ(count("Passport"), 2) << shown.tags.size();
    EXPECT_EQ(count("PsNo"), 2);
    EXPECT_EQ(count("Bank"), 1);
    EXPECT_EQ(count("NotAPassport"), 0);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

// The profile window as a double: it notes each call and deletes in mode 3 as "Да" would.
struct ProfileWindows : ExdSignaturaWindows {
    std::vector<std::pair<int, std::size_t>> calls;
    void editProfile(cEXD_Signatura& s, int mode, std::size_t pos) override {
        calls.emplace_back(mode, pos);
        if (mode == 3)
            s.applyProfile(3, pos, QSPKI_PROFILE{});
    }
    void test(cEXD_Signatura&, std::string_view, uint32_t, std::string_view) override {}
};

TEST_F(SettingsWindowTest, SignaturaProfilesLoadEditDeleteAndRelease) {
    {
        // Two profiles in the profile file of the start folder.
        cEXD_Signatura maker;
        maker.mInit();
        for (const char* name : {"Основной ЦБ", "Резерв"}) {
            QSPKI_PROFILE p = maker.newProfile(0);
            p.SZNAME = name;
            p.GKEYSET.SZPSE = std::string("C:\\pse\\") + name;
            p.GKEYSET.SZGDBM = "C:\\gdbm";
            ASSERT_EQ(maker.applyProfile(1, 0, p), 0);
        }
        maker.mKill();
    }
    ASSERT_TRUE(fs::exists("EXD_Profiles.xml"));
    ProfileWindows fake;
    BoundWindows<ExdSignaturaWindows> bound(&ExdSignaturaWindows::bind, &fake);

    SettingsWindow w(*def);
    w.show();
    w.mainTabs()->setCurrentIndex(11);
    QApplication::setActiveWindow(&w);
    (void)QTest::qWaitForWindowActive(&w);
    ListView* list = w.profileList();
    ASSERT_NE(list, nullptr);
    auto* load = child<QCheckBox>(w, "SignaturaLoad");
    EXPECT_EQ(list->model()->rowCount(), 0);
    // Without a loaded list no action opens the profile window.
    for (const char* b : {"ProfileInsert", "ProfileChange", "ProfileDelete"})
        child<QPushButton>(w, b)->click();
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_EQ(exd->PCEXD_SIGNATURA, nullptr);

    load->setChecked(true);
    ASSERT_NE(exd->PCEXD_SIGNATURA, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 2);
    RecordModel* m = list->model();
    EXPECT_EQ(fromQs(m->cellText(1, 0)), "000001");
    EXPECT_EQ(fromQs(m->cellText(1, 1)), "Основной ЦБ");
    EXPECT_EQ(fromQs(m->cellText(2, 3)), "C:\\pse\\Резерв");
    EXPECT_EQ(fromQs(m->cellText(2, 4)), "C:\\gdbm");
    EXPECT_EQ(fromQs(m->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString()), "GDMB");

    // Change and delete want a selected profile; add does not.
    child<QPushButton>(w, "ProfileChange")->click();
    child<QPushButton>(w, "ProfileInsert")->click();
    list->select(2);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Insert);
    w.profileMenu(2);
    w.profileMenu(4); // "Сертификаты" and "Ключи в Слотох" open nothing
    w.profileMenu(5);
    using Calls = std::vector<std::pair<int, std::size_t>>;
    EXPECT_EQ(fake.calls, (Calls{{1, 0}, {2, 2}, {1, 2}, {2, 2}}));

    // A delete through the window leaves the list showing what is left.
    list->select(1);
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(fake.calls.size(), 5u);
    EXPECT_EQ(fake.calls.back(), (std::pair<int, std::size_t>{3, 1}));
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(fromQs(m->cellText(1, 1)), "Резерв");

    // Cleared: the list empties, the profiles are released and the actions do nothing.
    load->setChecked(false);
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_EQ(exd->PCEXD_SIGNATURA, nullptr);
    child<QPushButton>(w, "ProfileInsert")->click();
    EXPECT_EQ(fake.calls.size(), 5u);

    // Loaded again, the file holds the one left; closing the window releases the profiles.
    load->setChecked(true);
    ASSERT_EQ(m->rowCount(), 1);
    child<QPushButton>(w, "Exit")->click();
    EXPECT_EQ(exd->PCEXD_SIGNATURA, nullptr);
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

// The buttons that have no action of their own are shown disabled and their tips say why.
TEST_F(SettingsWindowTest, ButtonsWithoutAnActionSayWhy) {
    SettingsWindow w(*def);
    for (const char* name : {"Odbc", "ProfileCertificates"}) {
        SCOPED_TRACE(name);
        QPushButton* b = child<QPushButton>(w, name);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->isEnabled());
        EXPECT_EQ(fromQs(b->toolTip()).rfind("Ничего не выполняет: ", 0), 0u);
    }
}

} // namespace
} // namespace tq::test
