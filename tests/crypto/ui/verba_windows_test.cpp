// The Verba-OW windows on keys made by the stand-in: loading a carrier into a slot, the key
// window and its slot actions, the slots beside the key files of folders, and the key import
// that shows the fingerprint before the key is trusted.
#include "crypto/ui/crypto_windows.h"
#include "crypto/ui/verba_import_window.h"
#include "crypto/ui/verba_keys_window.h"
#include "crypto/ui/verba_load_slot_window.h"
#include "crypto/ui/verba_slots_dirs_window.h"
#include "crypto/verba/wbotho.h"
#include "formats/ui/window_steps.h"
#include "platform/fs.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <QComboBox>

namespace tq {
namespace {

// Runs the Verba-OW windows over keys that tqtool generates into a temporary folder for these
// three identifiers. SetUp starts the driver and points w at that folder; a test then puts keys
// into slots, directly with load or through a window. The windows are driven by whenOpen callbacks
// while the w method that opened them waits. Results are read from the queues and return codes of
// w and from the boxes collected by ui.
const char* const kIds[] = {"000100012301", "000200012301", "000300012301"};

class VerbaWindowsTest : public ::testing::Test {
protected:
    // The driver's state lives outside w, so it is reset before mInit and again after mKill. Keys
    // left in slots by one test would otherwise change the slot counts of the next.
    void SetUp() override {
        for (const char* id : kIds)
            ASSERT_EQ(test::tqtool({"verba-keygen", dir.str(), id}).exitCode, 0);
        verba::resetDriver();
        ASSERT_EQ(w.mInit(), 0);
        w.SZBASEDIR = base();
        w.SZSECRETDIR = base();
        setupCryptoWindows();
    }
    void TearDown() override {
        w.mKill();
        verba::resetDriver();
    }
    std::string base() const { return fs::fromPosix(dir.str()); }
    // A carrier's folder is named by the first ten characters of the identifier: "000200012301"
    // gives ...\carriers\0002000123\. Those ten are the encryption key's number, and all twelve
    // are the signature key's.
    std::string carrier(std::string_view id) const {
        return base() + "\\carriers\\" + std::string(id.substr(0, 10)) + "\\";
    }
    // Drive K: is needed just while the key is read. The key stays in its slot after the mapping
    // is removed, so the next call can map another carrier to the same letter.
    void load(std::string_view id) {
        ASSERT_TRUE(fs::defineDrive("K:", carrier(id)));
        ASSERT_EQ(w.mInitKey("K:", ""), 0);
        (void)fs::removeDrive("K:", "");
    }
    test::TempDir dir;
    test::ScriptedUi ui;
    tcWBotho w;
};

TEST_F(VerbaWindowsTest, LoadInSlotTakesTheCarrierChosenInItsWindow) {
    bool seen = false;
    test::whenOpen<VerbaLoadSlotWindow>([&](VerbaLoadSlotWindow* win) {
        seen = true;
        EXPECT_EQ(win->windowTitle(), u"Загрузка ключей в слот"_qs);
        QComboBox* dev = win->device();
        ASSERT_EQ(dev->count(), 8);
        EXPECT_EQ(dev->currentText(), u"A:"_qs) << "positioned on the current carrier";
        EXPECT_EQ(dev->itemText(2), u"SC:GSR4"_qs);
        dev->setCurrentIndex(1); // "B:"
        win->folder()->setText(qs(carrier(kIds[1])));
        test::screenshot(win, "verba_load_slot");
        test::buttonOf(win, "Загрузить")->click();
    });
    EXPECT_EQ(w.mLoadInSlot(), 0);
    EXPECT_TRUE(seen);
    EXPECT_EQ(w.SZKEY_DEV, "B:");
    // One carrier fills one slot with both of its keys: NUM holds the ten-character number and
    // NUMP the twelve-character one.
    ASSERT_EQ(w.PQKEYSINSLOT.records(), 1u);
    EXPECT_EQ(w.PQKEYSINSLOT[1].NUM, "0002000123");
    EXPECT_EQ(w.PQKEYSINSLOT[1].NUMP, "000200012301");
    EXPECT_EQ(w.PQKEYSINSLOT[1].QSZNUMP, "Абонент 000200012301");
    std::string targets;
    (void)fs::queryDrive("B:", targets);
    EXPECT_EQ(targets.find(carrier(kIds[1])), std::string::npos) << "the mapping is removed";

    // The same carrier again: both keys are there already.
    ui.on("Загрузка ключей в слот", "Такие Ключи уже загружены:", BtnOk, 1);
    test::whenOpen<VerbaLoadSlotWindow>([&](VerbaLoadSlotWindow* win) {
        // The window opens with the device and folder of the previous load, so pressing
        // "Загрузить" at once repeats it. Both keys are then found in a slot, and the call returns
        // -9 after the box.
        EXPECT_EQ(win->device()->currentText(), u"B:"_qs);
        EXPECT_EQ(win->folder()->text(), qs(carrier(kIds[1])));
        test::buttonOf(win, "Загрузить")->click();
    });
    EXPECT_EQ(w.mLoadInSlot(), -9);

    // Leaving the window loads nothing.
    test::whenOpen<VerbaLoadSlotWindow>(
        [&](VerbaLoadSlotWindow* win) { test::buttonOf(win, "Выход")->click(); });
    EXPECT_EQ(w.mLoadInSlot(), -2);
    // Three calls, one box: the successful load and the window left by "Выход" show none, and the
    // latter is told apart by its result -2.
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

TEST_F(VerbaWindowsTest, ACarrierWhoseOnlyKeyIsLoadedHasNoOtherKeyToLoad) {
    // Loaded while the carrier is still complete, then its .fsg signature key is deleted. The
    // order cannot be swapped, since the slot must hold the encryption key before the carrier
    // loses the other one.
    load(kIds[0]);
    // The carrier keeps its encryption key only; that key is in a slot already.
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "carriers" /
                                                             std::string(kIds[0], 10) / "DB1"))
        if (e.path().extension() == ".fsg")
            std::filesystem::remove(e.path());
    // With this flag the window is not shown and the carrier is taken from SZKEY_DEV and SZVDPATH,
    // which is why no callback is armed.
    w.FNOTASKKEYDEV = 1;
    w.SZKEY_DEV = "K:";
    w.SZVDPATH = carrier(kIds[0]);
    // The box lists what the carrier offers: E is the encryption key 0001000123, already in a
    // slot, and S is empty because the signature key is gone. With nothing left to load the result
    // is -4, not the -9 of a carrier whose two keys are both loaded.
    ui.on("Загрузка ключей в слот", "Key_ID не может быть пустым!||E = 0001000123|S = ", BtnOk, 1);
    EXPECT_EQ(w.mLoadInSlot(), -4);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    ASSERT_EQ(w.PQKEYSINSLOT.records(), 1u);
    EXPECT_EQ(w.PQKEYSINSLOT[1].NUM, "0001000123");
}

TEST_F(VerbaWindowsTest, AFolderThatCannotBeShownAsTheCarrierSaysWhyInTheSystemsWords) {
    w.FNOTASKKEYDEV = 1;
    // "BAD" is not a drive name, so the mapping fails with system error 87, invalid parameter,
    // before any key is read. The result is -2, the same as for leaving the window.
    w.SZKEY_DEV = "BAD";
    w.SZVDPATH = carrier(kIds[0]);
    ui.on("Ошибка виртуального диска",
          "Ошибка создания виртуального диска \"BAD\"|Путь: \"" + carrier(kIds[0]) +
              "\"|StrError: 87: INVALID PARAMETER|Код = 87",
          BtnOk, 1);
    EXPECT_EQ(w.mLoadInSlot(), -2);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

TEST_F(VerbaWindowsTest, KeyWindowShowsSlotsAndDirectoryAndClearsSlots) {
    load(kIds[0]);
    // Two of the three generated keys are loaded, so the slot list (2) and the directory lists (3)
    // have different lengths and cannot be mistaken for one another.
    load(kIds[2]);
    bool seen = false;
    test::whenOpen<VerbaKeysWindow>([&](VerbaKeysWindow* win) {
        seen = true;
        EXPECT_EQ(win->windowTitle(), u"Верба - ОW"_qs);
        ASSERT_EQ(w.PQKEYSINSLOT.records(), 2u);
        EXPECT_EQ(win->slotList().model()->rowCount(), 2);
        EXPECT_EQ(w.PQKEYSINSLOT[2].SZALIASP, "Банк, Абонент 000300012301");
        ASSERT_EQ(w.PQCRYPT.records(), 3u) << "the numeric series of OPENKEY";
        ASSERT_EQ(w.PQSIGN.records(), 3u);
        EXPECT_EQ(w.PQCRYPT[2].KEY_ID, "0002000123");
        EXPECT_EQ(w.PQSIGN[3].SZALIAS, "Банк, Абонент 000300012301");
        EXPECT_EQ(win->signList().model()->rowCount(), 3);
        test::screenshot(win, "verba_keys");

        win->slotList().select(1);
        win->contextItem(4); // "Очистить слот"
        // Clearing the first slot moves the remaining record up: 0003000123 was second and is now
        // at index 1. The queue of w and the list on screen must shrink together.
        ASSERT_EQ(w.PQKEYSINSLOT.records(), 1u);
        EXPECT_EQ(w.PQKEYSINSLOT[1].NUM, "0003000123");
        EXPECT_EQ(win->slotList().model()->rowCount(), 1);
        win->contextItem(5); // "Очистить все слоты"
        EXPECT_EQ(w.PQKEYSINSLOT.records(), 0u);
        EXPECT_EQ(win->slotList().model()->rowCount(), 0);
        test::buttonOf(win, "Закрыть")->click();
    });
    EXPECT_EQ(w.mViewKeys(), 0);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

TEST_F(VerbaWindowsTest, SlotsAndKeyFilesOfFolders) {
    load(kIds[1]);
    // A signature key file beside the directories, named twice in the folder list.
    test::writeFile(dir.str() + "/HD1/0001.pub",
                    test::readFile(dir.str() + "/OPENKEY/000123/lpub.spr").substr(0, 304));
    bool seen = false;
    test::whenOpen<VerbaSlotsDirsWindow>([&](VerbaSlotsDirsWindow* win) {
        seen = true;
        EXPECT_EQ(win->windowTitle(), u"Верба - OW"_qs);
        ASSERT_EQ(win->slotRecords().records(), 1u);
        EXPECT_EQ(win->slotRecords()[1].NUMP, "000200012301");
        // Still three keys of each kind: 0001.pub repeats the first 304-byte record of lpub.spr,
        // and the folder is passed twice, yet a key found again is not listed again.
        ASSERT_EQ(win->cryptKeys().records(), 3u);
        ASSERT_EQ(win->signKeys().records(), 3u);
        EXPECT_EQ(win->cryptKeys()[1].KEY_ID, "0001000123");
        EXPECT_EQ(win->cryptKeys()[1].SZTYPE, "ГОСТ 3410-2001");
        EXPECT_EQ(win->signKeys()[2].SZALIAS, "Банк, Абонент 000200012301");
        test::screenshot(win, "verba_slots_dirs");
        // Loaded behind the open window's back. "Обновить" makes it read the driver again, and its
        // slot records go from 1 to 2.
        load(kIds[0]);
        test::buttonOf(win, "Обновить")->click();
        EXPECT_EQ(win->slotRecords().records(), 2u);
        test::buttonOf(win, "Закрыть")->click();
    });
    EXPECT_EQ(w.mViewSlotsAndDirs({base(), base()}), 0);
    EXPECT_TRUE(seen);
}

TEST_F(VerbaWindowsTest, ImportAsksWithTheFingerprintAndAddsTheKeyItNames) {
    // A key file whose records are not in order of identifier: 0003, then 0002.
    std::string lfax = test::readFile(dir.str() + "/FAXKEY/000123/lfax.spr");
    // Records are 304 bytes long, so offset 608 is the third key and offset 304 the second. The
    // file thus begins with 0003, while the sorted list begins with 0002; an import that took the
    // file's first record would add the wrong key.
    test::writeFile(dir.str() + "/in/keys.lfx", lfax.substr(2 * 304, 304) + lfax.substr(304, 304));
    std::string file = base() + "\\in\\keys.lfx";
    std::string other = base() + "\\other";
    // The fingerprint question is scripted twice with one use apiece, so the first import is
    // answered with Cancel and the second with Yes.
    ui.on("", "Запись не выбрана", BtnOk, 1)
        .on("Внимание!", "Отпечаток", BtnCancel, 1)
        .on("Внимание!", "Отпечаток", BtnYes, 1)
        .on("Добавление открытого ключа", "Ключ ", BtnOk, 1);
    bool seen = false;
    int asked = 0;
    test::whenOpen<VerbaImportWindow>([&](VerbaImportWindow* win) {
        seen = true;
        EXPECT_EQ(win->windowTitle(), u"Импорт ключа Подписи"_qs);
        EXPECT_EQ(win->baseEntry()->text(), u"/nowhere"_qs);
        win->baseEntry()->setText(qs(other));
        win->fileEntry()->setText(qs(file));
        test::buttonOf(win, "Обновить")->click();
        ASSERT_EQ(win->shown().records(), 2u);
        EXPECT_EQ(win->shown()[1].KEY_ID, "000200012301") << "the list is in identifier order";
        win->keys().clearSelection();
        // The current row is dropped along with the selection, so that no row can pass for a
        // chosen one when "Импорт" is pressed.
        win->keys().setCurrentIndex({});
        test::buttonOf(win, "Импорт")->click(); // nothing selected
        win->keys().select(1);
        test::buttonOf(win, "Импорт")->click(); // Cancel, the default
        EXPECT_TRUE(win->isVisible());
        EXPECT_EQ(win->result(), 0);
        // Counted before the last click: the "Запись не выбрана" box and the cancelled question
        // make 2. The accepted question and the confirmation bring the total to 4.
        asked = static_cast<int>(ui.boxes().size());
        test::screenshot(win, "verba_import");
        test::buttonOf(win, "Импорт")->click(); // Yes: added, the window closes
    });
    std::string baseDir = "/nowhere";
    // baseDir is both input and output: "/nowhere" fills the entry at the start, and the folder
    // typed in the window comes back in it. The result 1 means a key was added.
    EXPECT_EQ(w.mImportKeyWindow(baseDir, 1), 1);
    EXPECT_TRUE(seen);
    EXPECT_EQ(baseDir, other);
    EXPECT_EQ(asked, 2);
    auto boxes = ui.boxes();
    ASSERT_EQ(boxes.size(), 4u) << ui.transcript();
    // The question names the key the operator chose, not the file's first record.
    EXPECT_NE(boxes[2].text.find("000200012301"), std::string::npos);
    EXPECT_EQ(boxes[1].answer, static_cast<unsigned>(BtnCancel));
    std::string alias;
    EXPECT_EQ(w.mGetAlias(other, "000200012301", alias), 0);
    EXPECT_EQ(alias.rfind("Банк, Абонент 000200012301", 0), 0u);
    // A non-zero result means the key is not in the directory: 0003 was in the same file, but just
    // the selected record was imported.
    EXPECT_NE(w.mGetAlias(other, "000300012301", alias), 0);
    // Another kind opens nothing.
    EXPECT_EQ(w.mImportKeyWindow(baseDir, 3), 0);
}

} // namespace
} // namespace tq
