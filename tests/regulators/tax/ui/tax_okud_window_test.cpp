// The name test window of the 440-P sending window: the names of a list file with their keys
// (blank lines and blanks around a name dropped), Enter showing a name's whole classification,
// and a list file that cannot be read said so.
#include "platform/ui/qt_text.h"
#include "regulators/tax/ui/tax_okud_window.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tq {
namespace {

using namespace modules::tax;

TEST(TaxOkudWindow, TheNamesOfTheListFileShowTheirKeysAndTheirClassification) {
    test::ScriptedUi ui;
    test::TempDir dir;
    const std::string list = dir.str() + "/TestOKUD.txt";
    test::writeFile(list, "BUV01234567_20190131_000001.xml\r\n\r\n"
                          "  PB1_RPO11234567_770120190131_000001 \r\n\n");
    TaxOkudWindow w(list);
    w.resize(700, 300);
    ASSERT_EQ(w.names().records(), 2u) << ui.transcript();
    EXPECT_EQ(w.names()[1].SZOKUD.str(), "__BUV0000001");
    EXPECT_EQ(w.names()[2].SZFN.str(), "PB1_RPO11234567_770120190131_000001");
    EXPECT_EQ(w.names()[2].SZOKUD.str(), "1_RPO17701000001");
    w.grab().save(QString::fromStdString(test::binaryDir() + "/tax_okud_window.png"));

    // Enter on the second name: its classification, closed once it is shown.
    std::vector<std::string> shown;
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* view = dynamic_cast<kit::Window*>(top);
                view && view != &w && view->isVisible()) {
                for (QLabel* l : view->findChildren<QLabel*>())
                    shown.push_back(fromQs(l->text()));
                view->grab().save(QString::fromStdString(test::binaryDir() + "/tax_okud_name.png"));
                view->closeWith(0);
            }
    });
    w.showName(2);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "OKUD: 1_RPO17701000001"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Дата: 20190131"), shown.end());

    // A list file gone: the window says where it looked and lists nothing.
    test::writeFile(list, "");
    std::filesystem::remove(list);
    ui.on("", "Список имен файлов не прочитан", BtnOk);
    w.reload();
    EXPECT_EQ(w.names().records(), 0u);
    EXPECT_NE(ui.boxes().back().text.find("TestOKUD.txt"), std::string::npos);
}

} // namespace
} // namespace tq
