// The small windows and services of the exchange object: the journal export window's buttons
// reach the registered exporter (and say so when none is), the transport-server facade is
// made from the program's registration on the settings file, ended and freed once, and the crypto
// workplace without a crypto module says so.
#include "exchange/core/exd_isvk.h"
#include "exchange/core/journal_fixture.h"
#include "exchange/core/ui/ini_view_window.h"
#include "exchange/core/ui/tps2txt_window.h"
#include "platform/fs.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace tq {
namespace {

struct RecordingIo : ExdIoService {
    std::vector<int> exported;
    int mExportFile2Txt(int file) override {
        exported.push_back(file);
        return 0;
    }
};

struct CountingIsvk : ExdIsvk {
    int* kills;
    int* freed;
    CountingIsvk(int* k, int* f) : kills(k), freed(f) {}
    ~CountingIsvk() override { ++*freed; }
    int mKill() override {
        ++*kills;
        return 0;
    }
};

using Small = test::JournalFixture;

// A settings file that cannot be read or written is said in Russian, the file layer's text
// after "Подробности:"; one that was not read cannot be saved over, and its button says why.
TEST_F(Small, TheSettingsFileViewSaysWhatFailed) {
    ASSERT_TRUE(fs::createFolders("adir.ini"));
    exd->INIFILE = "adir.ini";
    ui.on("Файл настроек не прочитан",
          "Файл настроек не прочитан: он показан пустым и не может быть сохранен.||Подробности: "
          "tcIO.File2Buff|Error CreateFile adir.ini|",
          BtnOk, 1);
    {
        IniViewWindow v(*exd);
        EXPECT_FALSE(v.saveButton()->isEnabled());
        EXPECT_FALSE(v.saveButton()->toolTip().isEmpty());
    }
    ASSERT_TRUE(fs::writeAll("afile", "x"));
    exd->INIFILE = "afile\\TQ_EXD.ini";
    ui.on("Файл настроек не записан",
          "Изменения файла настроек не сохранены.||Подробности: tcIO.Buff2File|Error CreateFile "
          "afile\\TQ_EXD.ini|",
          BtnOk, 1);
    IniViewWindow v(*exd);
    EXPECT_TRUE(v.saveButton()->isEnabled());
    EXPECT_FALSE(v.save());
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

TEST_F(Small, EachExportButtonExportsItsJournalFile) {
    exd->registerService<ExdIoService>([] { return std::make_unique<RecordingIo>(); });
    auto* io = static_cast<RecordingIo*>(exd->service<ExdIoService>());
    Tps2TxtWindow w(*exd);
    const std::pair<const char*, int> table[] = {
        {"EXDList", jfList}, {"EXDSteps", jfSteps}, {"EXDSent", jfSent}, {"EXDSent_EI", jfSentEI},
        {"EXDGF", jfGF},     {"EXDKVT", jfKVT},     {"EXD_AF", jfAF},    {"EXD_GR", jfGR}};
    for (const auto& [name, file] : table) {
        QPushButton* b = w.exportButton(name);
        ASSERT_NE(b, nullptr) << name;
        io->exported.clear();
        b->click();
        EXPECT_EQ(io->exported, std::vector<int>{file}) << name;
    }
    // The e-mail queue's files belong to the mail module, not built here.
    ui.on("", "EXD_eMailList", BtnOk, 1);
    io->exported.clear();
    w.exportButton("EXD_eMailList")->click();
    EXPECT_TRUE(io->exported.empty());

    // Without an exporter the button says the export is not available.
    exd->registerService<ExdIoService>([] { return std::unique_ptr<ExdIoService>(); });
    ui.on("", "EXDKVT", BtnOk, 1);
    EXPECT_EQ(exd->mTps2Txt_Export("EXDKVT"), EXD_NOT_AVAILABLE);
}

TEST_F(Small, TheTransportServerFacadeIsEndedAndFreedOnce) {
    int kills = 0, freed = 0;
    exd->PCISVK = new CountingIsvk(&kills, &freed);
    EXPECT_EQ(exd->mKill_ISVK(), 0);
    EXPECT_EQ(exd->PCISVK, nullptr);
    EXPECT_EQ(exd->mKill_ISVK(), 0);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(freed, 1);
    // One still held when the exchange object goes is ended with it.
    exd->PCISVK = new CountingIsvk(&kills, &freed);
    exd.reset();
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(freed, 2);
}

TEST_F(Small, TheTransportServerFacadeIsMadeFromTheRegistrationOnTheSettingsFile) {
    int kills = 0, freed = 0;
    EXPECT_EQ(exd->mGetISVK(), nullptr); // nothing registered: no facade
    std::vector<std::string> made;
    exd->registerIsvk([&](std::string_view ini) -> std::unique_ptr<ExdIsvk> {
        made.emplace_back(ini);
        return std::make_unique<CountingIsvk>(&kills, &freed);
    });
    exd->INIFILE = "C:\\TQ\\TQ_EXD.ini";
    ExdIsvk* first = exd->mGetISVK();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->PCEXD, exd.get());
    EXPECT_EQ(exd->mGetISVK(), first); // one facade while it is held
    EXPECT_EQ(made, std::vector<std::string>{"C:\\TQ\\TQ_EXD.ini"});
    // Ended by the settings window's close, the next use starts a new one.
    exd->mKill_ISVK();
    EXPECT_EQ(kills, 1);
    ASSERT_NE(exd->mGetISVK(), nullptr);
    EXPECT_EQ(made.size(), 2u);
    // The plain facade has no client behind it.
    ExdIsvk plain;
    EXPECT_EQ(plain.mGetData(19), EXD_NOT_AVAILABLE);
}

TEST_F(Small, TheCryptoWorkplaceWithoutACryptoModuleSaysSo) {
    ui.on("", "Криптография", BtnOk, 1);
    EXPECT_EQ(exd->mRunCryptoWorkplace(), 0);
    EXPECT_EQ(ui.boxes().size(), 1u);
}

} // namespace
} // namespace tq
