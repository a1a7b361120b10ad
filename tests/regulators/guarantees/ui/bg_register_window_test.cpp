// "Ведение БГ": the three folders with their counts, a guarantee moved to
// sending through "БГ на отправку" and taken back.
#include "exchange/core/exd.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/ui/qt_text.h"
#include "regulators/guarantees/bg_settings.h"
#include "regulators/guarantees/bg_windows.h"
#include "regulators/guarantees/ui/bg_register_window.h"
#include "regulators/guarantees/ui/bg_send_window.h"
#include "support/button_of.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/when_modal.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <filesystem>

namespace tq::modules::guarantees {

// Declared outside the unnamed namespace on purpose: inside it, this would name a different
// function local to this file, and the call would not link.
void setupWindows();

namespace {

namespace sfs = std::filesystem;

TEST(BgRegisterWindow, MovesAGuaranteeToSendingAndBack) {
    test::TempDir dir;
    // The current folder and the start folder belong to the whole process; both are kept here and
    // put back at the end.
    const sfs::path was = sfs::current_path();
    const std::string wasStart = fs::startFolder();
    sfs::current_path(dir.path());
    fs::setStartFolder(dir.str());
    setupWindows();
    test::ScriptedUi ui;
    cEXD exd;
    exd.INIFILE = (dir.path() / "TQ_EXD.ini").string();
    exd.SZBANKREGN = "254";
    setBgSavePath(exd, "arh\\");
    cEXD_BG bg;
    bg.PCEXD = &exd;
    sfs::create_directories("work/BG/Template");
    sfs::copy_file(TQ_BG_DATA "/guarantee.xml", "work/BG/g.xml");
    const int32_t date = dateFromYmd(2026, 5, 12);
    {
        // The window lives in its own block, so it is gone before the windows are unbound and the
        // folders restored.
        BgRegisterWindow w(bg, 7, date, "send\\");
        w.resize(900, 400);
        w.grab().save(QString::fromStdString(test::binaryDir() + "/bg_register.png"));
        // A tab shows its count only when there is something in the folder, as the two empty ones
        // show.
        EXPECT_EQ(fromQs(w.pages()->tabText(0)), "Подготовка (1)");
        EXPECT_EQ(fromQs(w.pages()->tabText(1)), "Шаблоны");
        EXPECT_EQ(fromQs(w.pages()->tabText(2)), "На отпраку");
        ASSERT_EQ(w.list(BgRegisterWindow::Work)->current(), 1u);

        std::string target;
        // The handler has to be set up before workItem, because the modal dialog holds that call
        // until "Да" is pressed.
        test::whenModal<BgSendWindow>([&](BgSendWindow* s) {
            s->grab().save(QString::fromStdString(test::binaryDir() + "/bg_send.png"));
            EXPECT_FALSE(s->findChild<QCheckBox*>()->isChecked());
            test::buttonOf(*s, "Да")->click();
        });
        w.workItem(6);
        EXPECT_EQ(fromQs(w.pages()->tabText(0)), "Подготовка");
        EXPECT_EQ(fromQs(w.pages()->tabText(2)), "На отпраку (1)");
        EXPECT_TRUE(sfs::exists("send/ESBG_0254_20260512_001.xml"));

        ui.on("Внимание!", "Снять с отправки", BtnYes, 1);
        ui.on("Успешно!", "БГ сохранен с именем", BtnOk, 1);
        // No signature was made, so the closing message gives the saved name.
        w.sendItem(3);
        EXPECT_EQ(fromQs(w.pages()->tabText(0)), "Подготовка (1)");
        EXPECT_EQ(fromQs(w.pages()->tabText(2)), "На отпраку");

        // Nothing highlighted: the operation says so.
        w.list(BgRegisterWindow::Send)->select(0);
        // Records count from 1, so the 0 selected above means that no row is current.
        ui.on("", "запись не выбрана", BtnOk, 1);
        w.sendItem(1);
        // The question, the success message and the notice make three; moving to sending showed no
        // box.
        EXPECT_EQ(ui.boxes().size(), 3u) << ui.transcript();
    }
    BgWindows::bind(nullptr);
    fs::setStartFolder(wasStart);
    sfs::current_path(was);
}

} // namespace
} // namespace tq::modules::guarantees
