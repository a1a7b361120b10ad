// The crypto workplace window on real keys: a file signed and encrypted for ourselves from the
// "Шифрование" tab, then decrypted from the "Расшифровка" tab with Enter on its list.
#include "../workplace_fixture.h"
#include "crypto/ui/crypto_windows.h"
#include "crypto/ui/workplace_window.h"
#include "formats/ui/window_steps.h"
#include "platform/ini.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>

namespace tq {
namespace {

// A button of a tab's page.
QPushButton* tabButton(QWidget* w, int tab, std::string_view text) {
    return test::buttonOf(w->findChild<QTabWidget*>()->widget(tab), text);
}

using test::WorkplaceFixture;

TEST_F(WorkplaceFixture, WindowSignsEncryptsAndDecrypts) {
    ui.on("Файл обработан", "report.xml.sig.enc", BtnOk, 1)
        .on("Подпись + шифрование", "||Подробности: Буффер", BtnOk, 2)
        .on("Выходной файл", "report.xml", BtnOk, 1);
    setupCryptoWindows();
    test::writeFile(dir / "work/ToCrypt/report.xml", "<r>отчет</r>\n");
    bool seen = false;
    test::whenOpen<WorkplaceWindow>([&](WorkplaceWindow* w) {
        seen = true;
        // The window is named by its menu entry; the method stays its object name.
        EXPECT_EQ(w->windowTitle(), u"Портал ЦБ - ЦИК"_qs);
        EXPECT_EQ(w->objectName(), u"cCrypt32.mSelectAndDecryptFile"_qs);
        auto* tabs = w->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->count(), 5);
        EXPECT_EQ(tabs->tabText(0), u"Расшифровка"_qs);
        EXPECT_EQ(tabs->tabText(2), u"Шифрование (1)"_qs);
        EXPECT_EQ(w->actions()->currentIndex(), 6) << "action 7 by default in mode 0";
        EXPECT_TRUE(w->unsign()->isChecked());
        EXPECT_FALSE(w->showCert()->isChecked());

        tabs->setCurrentIndex(2);
        w->signList().select(1);
        w->cryptList().select(1);
        w->actions()->setCurrentIndex(2); // "Подпись + шифрование"
        w->fileList(2).select(1);
        tabButton(w, 2, "Выполнить")->click();
        EXPECT_EQ(tabs->tabText(3), u"Зашифрованные (1)"_qs);
        test::screenshot(w, "crypto_workplace");

        std::filesystem::copy_file(dir / "work/Crypted/report.xml.sig.enc",
                                   dir / "work/ToDecrypt/report.xml.sig.enc");
        tabs->setCurrentIndex(0);
        tabButton(w, 0, "Обновить")->click();
        EXPECT_EQ(tabs->tabText(0), u"Расшифровка (1)"_qs);
        w->fileList(0).select(1);
        tabButton(w, 0, "Выполнить")->click();
        EXPECT_EQ(tabs->tabText(1), u"Расшифрованные (1)"_qs);
        test::buttonOf(w, "Выход")->click();
    });
    EXPECT_EQ(c.mWorkplace(base, 0), 0);
    EXPECT_TRUE(seen);
    EXPECT_EQ(test::readFile(dir / "work/Decrypted/report.xml"), "<r>отчет</r>\n");
    EXPECT_EQ(ini::getString(c.INIFILE.view(), "Crypt32", "lAction"), "3");
    EXPECT_FALSE(ini::getString(c.INIFILE.view(), "Crypt32", "SN_Sign").empty());
    EXPECT_EQ(ui.boxes().size(), 4u) << ui.transcript();
}

} // namespace
} // namespace tq
