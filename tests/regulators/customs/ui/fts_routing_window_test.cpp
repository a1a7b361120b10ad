// The window "ФТС - филиалы" offscreen: the lists and the tab captions with their figures, the
// branch list with the head office, "Обработать" that leaves a file the carrier cannot carry
// in its folder with the reason in the log, "Сохранить" that writes the settings (a folder
// chosen with its "..." ending in "\\"), Ctrl+T that
// shows the sample bank without touching the exchange object, and a branch's workstation where
// the window does not open; a screenshot.
#include "support/quiet_sent_windows.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_sent_windows.h"
#include "exchange/core/journal_fixture.h"
#include "platform/ini.h"
#include "platform/ui/list_view.h"
#include "regulators/customs/ui/fts_routing_window.h"
#include "support/button_of.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::customs;
namespace sfs = std::filesystem;

struct RoutingWindow : test::JournalFixture {};

TEST_F(RoutingWindow, ListsProcessesSavesAndShowsTheSampleBank) {
    test::writeFile(dir / "TQ_EXD.ini", "[EXD]\r\nFTSyy=26\r\n");
    tqBranch b;
    b.SZREGN = "1234";
    b.SZBRANCH = "0002";
    b.SZDESC = "Второй";
    exd->PQBRANCH->free();
    exd->PQBRANCH->add(b);
    const sfs::path br = dir / "work" / "FTSPathBRfrom";
    test::writeFile(br / "KESDT_1234_0002_1.arj", "abc");
    test::writeFile(dir / "work" / "FTSPathTUfrom" / "odd.txt", "x");

    FtsRoutingWindow w(*exd);
    ASSERT_TRUE(w.opened());
    QTabWidget* tabs = w.findChild<QTabWidget*>();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(fromQs(tabs->tabText(0)), "На обработку (1/0)");
    EXPECT_EQ(fromQs(tabs->tabText(1)), "На отправку");
    EXPECT_EQ(fromQs(tabs->tabText(3)), "Филиалы (1)");
    cExdFtsRouting& r = w.routing();
    ASSERT_EQ(r.todo.records(), 3u);
    EXPECT_EQ(r.log[1].SZDESC.view(), "Файл из ТУ нераспознан");
    {
        // The branch list keeps the BIC and the tax office out of sight.
        auto* branches = w.findChild<kit::ListView*>(u"Branches"_qs);
        ASSERT_TRUE(branches);
        EXPECT_EQ(branches->model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), u"БИК"_qs);
        EXPECT_TRUE(branches->isColumnHidden(3));
        EXPECT_TRUE(branches->isColumnHidden(4));
        EXPECT_FALSE(branches->isColumnHidden(5));
    }
    w.resize(1000, 500);
    w.show();
    QApplication::processEvents();
    w.grab().save(QString::fromStdString(test::binaryDir() + "/fts_routing.png"));

    // A file that is no archive is not carried: it stays, and the log says why.
    test::buttonOf(w, "Обработать")->click();
    w.waitForWork();
    EXPECT_TRUE(sfs::exists(br / "KESDT_1234_0002_1.arj"));
    EXPECT_NE(r.log.findIf([](const tqFtsRouteLog& l) {
        return l.LSTYLE01 == 3 &&
               l.SZDESC.str().find("не является архивом ARJ") != std::string::npos;
    }),
              0u);
    EXPECT_EQ(fromQs(tabs->tabText(0)), "На обработку (1/0)");

    // "Сохранить" takes the fields and writes the settings.
    r.settings.yy = "27";
    test::buttonOf(w, "Сохранить")->click(); // the fields hold "26" and win
    EXPECT_EQ(exd->mGetIniValue("FTSyy", ""), "26");
    EXPECT_EQ(exd->mGetIniValue("FTSPathBRfrom", ""), "work\\FTSPathBRfrom\\");

    // The year of the keys names their folder: anything but two digits is refused, named, and
    // the window keeps what was typed while nothing is written.
    QLineEdit* yy = nullptr;
    for (QLineEdit* e : w.findChildren<QLineEdit*>())
        if (fromQs(e->text()) == "26")
            yy = e;
    ASSERT_TRUE(yy);
    ui.on("Год ключей (Y2)", "Год ключей (Y2): код - 2 цифры", BtnOk);
    for (const char* typed : {"2", "2026", "2a", "..\\"}) {
        yy->setText(qs(typed));
        const std::size_t boxes = ui.boxes().size();
        test::buttonOf(w, "Сохранить")->click();
        EXPECT_EQ(ui.boxes().size(), boxes + 1) << typed;
        EXPECT_EQ(fromQs(yy->text()), typed);
        EXPECT_EQ(exd->mGetIniValue("FTSyy", ""), "26");
    }
    for (int i = 0; i < tabs->count(); ++i)
        if (fromQs(tabs->tabText(i)) == "Настройки")
            tabs->setCurrentIndex(i);
    QApplication::processEvents();
    w.grab().save(QString::fromStdString(test::binaryDir() + "/fts_routing_settings.png"));
    yy->setText(qs("25"));
    test::buttonOf(w, "Сохранить")->click();
    EXPECT_EQ(exd->mGetIniValue("FTSyy", ""), "25");
    yy->setText(qs("26"));
    test::buttonOf(w, "Сохранить")->click();

    QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(r.todo[2].SZSTR.view(), "KESDT_9999_0002_1.arj");
    EXPECT_EQ(exd->SZBANKREGN.view(), "1234");

    // A chosen folder gets its trailing "\\" and is saved.
    ui.folderAnswers = {"d:\\in\\br"};
    test::buttonOf(w, "...")->click();
    test::buttonOf(w, "Сохранить")->click();
    EXPECT_EQ(exd->mGetIniValue("FTSPathBRfrom", ""), "d:\\in\\br\\");
}

// The key choice offered for signing keys of the field's folder.
struct KeyChoice : test::QuietSentWindows {
    std::vector<std::string> asked; // kind|folder
    std::string answer;
    int mSelectKeyWindow(cEXD&, std::string& key, int32_t, int32_t kind,
                         std::string_view folder, std::string_view, std::string_view) override {
        asked.push_back(std::to_string(kind) + "|" + std::string(folder));
        key = answer;
        return answer.empty() ? 0 : 1;
    }
};

// The signing tests asked for: folder|key.
struct SignTests : ExdEngine {
    std::vector<std::string> tests;
    int mTestSignWindow(std::string_view folder, std::string_view key) override {
        tests.push_back(std::string(folder) + "|" + std::string(key));
        return 0;
    }
};

// The sub-tab "Верба": each key number's "..." chooses a signing key of the folder above it and
// "Тест" checks signing with that folder and key; the chosen key is saved, and while the
// sample bank is shown the key fields show the sample key and "Сохранить" keeps the real ones.
TEST_F(RoutingWindow, KeysAreChosenAndTestedFromTheirFolders) {
    test::writeFile(dir / "TQ_EXD.ini",
                    "[EXD]\r\nFTSSignPath=d:\\keys\\msg\\\r\nFTSSignKey=111100000001\r\n"
                    "FTSSignPathTRN=d:\\keys\\trn\\\r\n");
    exd->mInit();
    delete exd->PCENGINE;
    auto* engine = new SignTests;
    exd->PCENGINE = engine;
    KeyChoice choice;
    ExdSentWindows* old = ExdSentWindows::bind(&choice);
    FtsRoutingWindow w(*exd);
    ASSERT_TRUE(w.opened());
    std::vector<QAbstractButton*> choose, tests;
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
        if (fromQs(b->toolTip()) == "Выбрать ключ подписи из списка")
            choose.push_back(b);
        if (fromQs(b->text()) == "Тест" && fromQs(b->toolTip()) == "Проверка подписи")
            tests.push_back(b);
    }
    ASSERT_EQ(choose.size(), 2u);
    ASSERT_EQ(tests.size(), 2u);

    choice.answer = "222200000002";
    choose[1]->click();
    tests[0]->click();
    tests[1]->click();
    EXPECT_EQ(choice.asked, (std::vector<std::string>{"1|d:\\keys\\trn\\"}));
    EXPECT_EQ(engine->tests, (std::vector<std::string>{"d:\\keys\\msg\\|111100000001",
                                                       "d:\\keys\\trn\\|222200000002"}));
    test::buttonOf(w, "Сохранить")->click();
    EXPECT_EQ(exd->mGetIniValue("FTSSignKeyTRN", ""), "222200000002");

    w.sample(); // Ctrl+T
    int shownSample = 0;
    for (QLineEdit* e : w.findChildren<QLineEdit*>())
        shownSample += fromQs(e->text()) == cExdFtsRouting::kSampleKey;
    EXPECT_EQ(shownSample, 2);
    EXPECT_EQ(fromQs(w.findChild<QLabel*>(u"Alias"_qs)->text()),
              std::string(cExdFtsRouting::kSampleKey) + ", ООО \"Банк\"");
    test::buttonOf(w, "Сохранить")->click();
    EXPECT_EQ(exd->mGetIniValue("FTSSignKey", ""), "111100000001");
    EXPECT_EQ(exd->mGetIniValue("FTSSignKeyTRN", ""), "222200000002");

    QTabWidget* tabs = w.findChild<QTabWidget*>();
    tabs->setCurrentIndex(4);
    for (QTabWidget* t : w.findChildren<QTabWidget*>())
        if (t != tabs)
            t->setCurrentIndex(1);
    w.resize(1000, 560);
    w.show();
    QApplication::processEvents();
    w.grab().save(QString::fromStdString(test::binaryDir() + "/fts_routing_verba.png"));
    ExdSentWindows::bind(old);
}

TEST_F(RoutingWindow, DoesNotOpenInABranch) {
    exd->SZNUMFIL = "002";
    ui.on("", "Только для головного банка", BtnOk, 1);
    FtsRoutingWindow w(*exd);
    EXPECT_FALSE(w.opened());
    EXPECT_EQ(ui.boxes().size(), 1u);
}

} // namespace
} // namespace tq
