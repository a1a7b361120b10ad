// The 365-P file browser window offscreen over a test tree: the frame's entry opens it, with no
// folders it opens on the settings tab, "Загрузить" fills the tree and the counts, "Распознать"
// reads the files the index lacks on a worker, the officer and client tabs list their documents
// and Ctrl+D masks the bank's code in the names.
#include "exchange/core/journal_fixture.h"
#include "regulators/tax/ui/tax_files_window.h"
#include "support/scripted_ui.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::tax;
namespace sfs = std::filesystem;

struct TaxFilesWindowTest : test::JournalFixture {};

TEST_F(TaxFilesWindowTest, LoadsRecognisesRegroupsAndMasks) {
    ui.allowAll();
    {
        cExd365PFiles none(*exd);
        none.readSettings();
        TaxFilesWindow w(none);
        EXPECT_EQ(w.pages()->tabText(w.pages()->currentIndex()), QStringLiteral("Настройки"));
    }
    const sfs::path in = dir / "365";
    sfs::create_directories(in);
    auto put = [&](const char* name, const std::string& text) {
        std::ofstream(in / name, std::ios::binary) << cp1251ToCp866(text);
    };
    put("ZNO11234567_770120190131_000003.txt",
        "ИдФайл:Z\r\nТипИнф:ЗАПРОСНО\r\n@@@\r\nВидЗапр:3\r\nНаимНП:ООО \"Астра\"\r\n"
        "ИНННП:7701000002\r\n===\r\n");
    put("BOS1_ZNO11234567_770120190131_000003.txt",
        "ИдФайл:Y\r\nТипИнф:ОСТАТКИ\r\nФамОтпр:Петров\r\n@@@\r\n===\r\n");
    ASSERT_EQ(exd->mPutIniValue("sz365p_Path", in.string()), 0);
    ASSERT_EQ(exd->mPutIniValue("szFNSBankCode7", "1234567"), 0);

    ASSERT_EQ(exd->mPutIniValue("sz365p_UseTPS", "1"), 0);
    ASSERT_EQ(exd->mPutIniValue("szBankBIC", "044525225"), 0);
    cExd365PFiles model(*exd);
    model.readSettings();
    ASSERT_EQ(model.openIndex(), 0) << ui.transcript();
    TaxFilesWindow w(model);
    w.resize(900, 400);
    EXPECT_EQ(w.pages()->tabText(w.pages()->currentIndex()), QStringLiteral("Список"));
    EXPECT_FALSE(w.recogniseButton()->isEnabled());
    w.load();
    ASSERT_EQ(model.tree().records(), 2u) << ui.transcript();
    EXPECT_EQ(w.countLabel()->text(), QStringLiteral("Записей: 2"));
    EXPECT_EQ(w.missingLabel()->text(), QStringLiteral("Не распознано: 2"));
    EXPECT_TRUE(w.recogniseButton()->isEnabled());
    EXPECT_EQ(model.tree()[1].FLOADED, 0);
    w.recogniseMissing();
    EXPECT_FALSE(w.recogniseButton()->isEnabled()); // until the worker's result is shown
    w.waitWork();
    EXPECT_EQ(w.missingLabel()->text(), QStringLiteral("Не распознано: 0"));
    EXPECT_FALSE(w.recogniseButton()->isEnabled());
    EXPECT_EQ(model.index().cachedCount(), 2u);
    EXPECT_EQ(model.tree()[1].SZTYPE.str(), "Запрос выписки");
    EXPECT_EQ(model.tree()[1].SZDESC.str(), "Астра");
    EXPECT_EQ(model.tree()[1].SZOI.str(), "Петров");
    w.grab().save(QString::fromStdString(test::binaryDir() + "/tax_files_window.png"));

    w.officers().select(1);
    w.loadOfficer();
    EXPECT_EQ(w.officerTree().model()->rowCount(), 1); // the document, its reply below it
    w.clients().select(1);
    w.loadClient();
    EXPECT_EQ(w.clientTree().model()->rowCount(), 1);

    w.show();
    w.activateWindow();
    w.tree().setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w.tree(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(model.tree()[1].SZSTR.str(), "ZNO11211111_770120190131_000003");
    EXPECT_EQ(model.tree()[1].SZDESC.str(), "Клиент 1");
}

} // namespace
} // namespace tq
