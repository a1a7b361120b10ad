// The 365-P file browser window offscreen over a test tree: the frame's entry opens it, with no
// folders it opens on the settings tab, "Загрузить" fills the tree and the counts, "Распознать"
// reads the files the index lacks on a worker, the officer and client tabs list their documents
// and Ctrl+D masks the bank's code in the names.
#include "exchange/core/journal_fixture.h"
#include "regulators/tax/tax_view.h"
#include "regulators/tax/ui/tax_files_window.h"
#include "regulators/tax/fns365_view.h"
#include "support/scripted_ui.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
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
        "ИНННП:7701000019\r\n===\r\n");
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

// Records the views the browser opens instead of showing them.
struct ViewRecorder : Tax440ViewWindows {
    std::vector<std::string> captions;
    int view(const P440View& v, const std::function<void()>&) override {
        captions.push_back(v.caption);
        return 0;
    }
};

// A node is viewed in the window of its kind: a document in the 365-P document window, a
// receipt list in the receipt-list window, Enter on the file list in the file-name window; the
// two dates carry the date in words and the build shows its steps.
TEST_F(TaxFilesWindowTest, NodesOpenTheWindowsOfTheirKind) {
    ui.allowAll();
    ViewRecorder rec;
    Tax440ViewWindows* old = Tax440ViewWindows::bind(&rec);
    struct Unbind {
        Tax440ViewWindows* old;
        ~Unbind() { Tax440ViewWindows::bind(old); }
    } unbind{old};
    const sfs::path in = dir / "365";
    sfs::create_directories(in);
    auto put = [&](const char* name, const std::string& text) {
        std::ofstream(in / name, std::ios::binary) << cp1251ToCp866(text);
    };
    put("ZNO11234567_770120190131_000003.txt",
        "ИдФайл:Z\r\nТипИнф:ЗАПРОСНО\r\n@@@\r\nВидЗапр:3\r\nНаимНП:ООО \"Астра\"\r\n"
        "ИНННП:7701000019\r\n===\r\n");
    put("KWTFCB_ZNO11234567_770120190131_000003.txt", "F\r\n11;Ошибка в имени@@@\r\n");
    ASSERT_EQ(exd->mPutIniValue("sz365p_Path", in.string()), 0);
    cExd365PFiles model(*exd);
    model.readSettings();
    TaxFilesWindow w(model);
    EXPECT_EQ(w.fromWords()->text(), QStringLiteral("01 января 2012 г."));
    EXPECT_FALSE(w.toWords()->text().isEmpty());
    w.load();
    EXPECT_NE(std::find(ui.statusLog.begin(), ui.statusLog.end(), "title: Посторение дерева"),
              ui.statusLog.end())
        << ui.transcript();
    ASSERT_EQ(model.tree().records(), 2u) << ui.transcript();
    for (std::size_t i = 1; i <= 2; ++i) {
        ASSERT_TRUE(model.recognise(i));
        w.view(model.tree().get(i));
    }
    ASSERT_EQ(rec.captions.size(), 2u);
    EXPECT_EQ(rec.captions[0], "Просмотр сообщения 365-П");
    P440View doc, list, name;
    p365ReceiptView(G365P_KWT{}, list);
    EXPECT_EQ(rec.captions[1], list.caption);
    EXPECT_NE(rec.captions[1], rec.captions[0]);
    w.viewFileName(1);
    ASSERT_EQ(rec.captions.size(), 3u);
    p365NameView(G365P_FT{}, name);
    EXPECT_EQ(rec.captions[2], name.caption);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
    // A node whose name tells no kind shows its text under the file's name.
    tq365pNode plain;
    plain.SZSTR = "XYZ_770120190131_000003";
    plain.SZBUFF = "просто текст";
    plain.FLOADED = 1;
    w.view(&plain);
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_EQ(ui.boxes()[0].caption, "Текст файла XYZ_770120190131_000003");
    EXPECT_EQ(ui.boxes()[0].text, "просто текст");
    w.grab().save(QString::fromStdString(test::binaryDir() + "/tax_files_window_dates.png"));
}

} // namespace
} // namespace tq
