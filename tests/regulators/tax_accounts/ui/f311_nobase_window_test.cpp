// The window "311П без базы" on real folders: the files of the three types listed as a tree,
// "Запуск" confirmed packs them on the window's worker and shows the trace, the folders are
// listed again when the trace window closes; "..." edits only its own folder.
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/journal_fixture.h"
#include "exchange/engine/formats/exd_arj_writer_impl.h"
#include "platform/clock.h"
#include "regulators/tax_accounts/ui/f311_nobase_window.h"
#include "support/button_of.h"
#include "support/test_env.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace tq {
namespace {

namespace sfs = std::filesystem;
using namespace modules::tax_accounts;

// Runs the no-database window with signing, encryption and key choice replaced by test doubles, so
// a run writes real output files without real keys. The fixture puts the doubles into exd and
// points five settings at folders of the temporary directory before a window is built. One test
// follows a run from the file mask through the confirmation, the worker and the trace window to
// the second listing. The other changes a single folder and checks what is saved.
struct SignAll : ExdCrypto {
    int mSignMemEx(std::string& data, std::string_view) override {
        data += "|SIGNED";
        return 0;
    }
    int mCryptMem(std::string& data, int, std::string&, std::string_view, std::string_view,
                  int) override {
        // The marks go on opposite ends, so "abc" signed and then encrypted by this class reads
        // "ENCabc|SIGNED". Signing answers 0 and encryption 1, and the run below completes with
        // these values.
        data = "ENC" + data;
        return 1;
    }
    int mScanKeyDirs(const std::vector<std::pair<std::string, std::string>>&, int32_t,
                     Queue<tqExdKey>& sign, Queue<tqExdKey>& crypt) override {
        // One record is reused for both queues, so each field is set again before the second add;
        // otherwise the encryption key would carry the signing key's text. Id 0001 goes only into
        // sign, which the alias checks below rely on.
        tqExdKey k;
        k.KEY_ID = "0001";
        k.SZALIAS = "Подпись банка";
        k.SZTYPE = "подпись";
        sign.add(k);
        k.KEY_ID = "3793421363";
        k.SZALIAS = "ФНС";
        k.SZTYPE = "шифрование";
        crypt.add(k);
        return 0;
    }
};

// Answers key questions with the ids that SignAll lists, whatever form id is passed. The last
// string of mSetCrypt_Short stays as the caller gave it.
struct Keys : ExdEngine {
    int mSetSign(int32_t, std::string& key, std::string& alias) override {
        key = "0001";
        alias = "Банк";
        return 1;
    }
    int mSetCrypt_Short(int32_t, std::string& own, std::string& to, std::string&) override {
        own = "0001";
        to = "3793421363";
        return 1;
    }
};

struct NoBaseWindow : test::JournalFixture {
    void SetUp() override {
        JournalFixture::SetUp();
        // exd holds both helpers by raw pointer, so the old object is deleted before its pointer
        // is overwritten. The base SetUp has to come first, since it prepares exd.
        delete exd->PCCRYPTO;
        exd->PCCRYPTO = new SignAll;
        delete exd->PCENGINE;
        exd->PCENGINE = new Keys;
        exd->SZBANKBIC = "044525999";
        exd->SZVERBASIGNFNS = "0001";
        exd->SZFNSCODEFOR = "3793421363";
        registerExdArjWriter(*exd);
        // The two arrays run in parallel: entry 2 pairs 311P_v3_szPath5 with folder t5, so a
        // change to one needs the same change in the other.
        const char* keys[] = {"311P_v3_szPath1", "311P_v3_szPath2", "311P_v3_szPath5",
                              "311P_v3_szPathOut", "311P_v3_szPathArh"};
        const char* names[] = {"t1", "t2", "t5", "out", "arh"};
        for (int i = 0; i < 5; ++i)
            exd->mPutIniValue(keys[i], (dir / names[i]).string() + "/");
    }
};

TEST_F(NoBaseWindow, ListsTheTypeFoldersAndSendsThemOnStart) {
    for (int i = 1; i <= 3; ++i)
        test::writeFile(dir / "t2" / ("SBC01_00" + std::to_string(i) + ".xml"), "<a/>");
    test::writeFile(dir / "t5" / "SBC01_009.xml", "<b/>");
    F311NoBaseWindow w(*exd);
    ASSERT_TRUE(w.opened());
    // The default mask names today's messages of the bank; these are listed once it is widened.
    EXPECT_EQ(w.noBase().mask, cF311NoBase::kDefaultMask);
    // No file matches the default mask, yet the tree still holds its three type headings.
    EXPECT_EQ(w.noBase().tree().records(), 3u);
    EXPECT_FALSE(w.weekdayText().isEmpty());
    QLineEdit* mask = nullptr;
    // The mask field is recognised by its text, so it has to be found before that text is changed.
    for (QLineEdit* e : w.findChildren<QLineEdit*>())
        if (e->text() == qs(cF311NoBase::kDefaultMask))
            mask = e;
    ASSERT_NE(mask, nullptr);
    mask->setText(QStringLiteral("S*.xml"));
    test::buttonOf(w, "Обновить")->click();
    // Three headings, three files in t2 and one in t5 make 7. Type 1 has no files, so the heading
    // of type 2 is record 2, and its SIZE of 3 counts files, not bytes.
    ASSERT_EQ(w.noBase().tree().records(), 7u);
    EXPECT_EQ(w.noBase().tree()[2].SZFN.str(), "Тр. файл 2 типа");
    EXPECT_EQ(w.noBase().tree()[2].SIZE, 3);
    w.resize(900, 420);
    w.grab().save(QString::fromStdString(test::binaryDir() + "/f311_nobase_files.png"));
    w.findChild<QTabWidget*>()->setCurrentIndex(1);
    w.grab().save(QString::fromStdString(test::binaryDir() + "/f311_nobase_settings.png"));
    EXPECT_EQ(w.noBase().signAlias("0001"), "Подпись банка (подпись)");
    EXPECT_EQ(w.noBase().cryptAlias("3793421363"), "ФНС (шифрование)");
    // Id 0001 is a signing key only, so the encryption lookup finds neither alias nor type and
    // just the punctuation around them remains.
    EXPECT_EQ(w.noBase().cryptAlias("0001"), " ()");

    // The 4 counts the files alone, without the three headings. The scripted Yes lets the run
    // start.
    ui.on("Внимание!", "Обработать  4 файлов(а)", BtnYes, 1);
    test::buttonOf(w, "Запуск")->click();
    // The worker has to finish first; processEvents() then lets the window handle what is waiting
    // in its event queue, and only after that is the trace window looked for.
    w.waitIdle();
    QApplication::processEvents();
    ASSERT_NE(w.traceWindow(), nullptr) << ui.transcript();
    w.traceWindow()->resize(800, 400);
    w.traceWindow()->grab().save(
        QString::fromStdString(test::binaryDir() + "/f311_nobase_trace.png"));
    EXPECT_TRUE(sfs::exists(dir / "out" / "MIFNS2.BN0001"));
    EXPECT_TRUE(sfs::exists(dir / "out" / "MIFNS2.EN0001"));
    EXPECT_EQ(w.noBase().tree().records(), 7u) << "listed again only when the trace closes";
    w.traceWindow()->close();
    QApplication::processEvents();
    // Back to the bare headings: the sent files have left their folders, as the check on t2
    // confirms.
    EXPECT_EQ(w.noBase().tree().records(), 3u);
    EXPECT_FALSE(sfs::exists(dir / "t2" / "SBC01_001.xml"));
}

TEST_F(NoBaseWindow, EachFolderButtonEditsItsOwnFolderAndSaveKeepsThem) {
    F311NoBaseWindow w(*exd);
    ASSERT_TRUE(w.opened());
    w.findChild<QTabWidget*>()->setCurrentIndex(1);
    ui.folderAnswers = {"/chosen/out"};
    auto dots = w.findChildren<QPushButton*>(QString(), Qt::FindChildrenRecursively);
    std::vector<QPushButton*> lookups;
    for (QPushButton* b : dots)
        if (b->text() == QStringLiteral("..."))
            lookups.push_back(b);
    ASSERT_EQ(lookups.size(), 5u);
    // Index 3 is the fourth lookup button, which belongs to the output folder: the buttons follow
    // the order of the fixture's keys array.
    lookups[3]->click();
    test::buttonOf(w, "Сохранить")->click();
    // The chosen folder is saved with a backslash added, while the untouched ones keep the
    // trailing slash they were set up with.
    EXPECT_EQ(exd->mGetIniValue("311P_v3_szPathOut", ""), "/chosen/out\\");
    EXPECT_EQ(exd->mGetIniValue("311P_v3_szPath1", ""), (dir / "t1").string() + "/");
    EXPECT_EQ(exd->mGetIniValue("311P_v3_szPathArh", ""), (dir / "arh").string() + "/");
}

} // namespace
} // namespace tq
