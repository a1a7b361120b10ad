// The window "Ошибки" of a 390-P read: one line a fault, shown only on the workstation the
// handler's settings name, closed by "Выход".
#include "exchange/core/exd.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/ui/qt_text.h"
#include "regulators/customs/fts390/fts390_handler.h"
#include "regulators/customs/ui/fts390_error_window.h"
#include "support/button_of.h"
#include "support/test_env.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace tq::modules::customs {
namespace {

TEST(Fts390ErrorWindow, ListsEachLineAndClosesWithExit) {
    const Fts390Errors errors = {"Обработка Решение. Тэг не обработан: \"Подпись\"",
                                 "Обработка Решение. Тэг не обработан: \"Значение\""};
    Fts390ErrorWindow w(errors);
    w.resize(600, 300);
    ASSERT_EQ(w.lines().records(), 2u);
    EXPECT_EQ(w.lines()[2].SZSTR.str(), errors[1]);
    w.grab().save(QString::fromStdString(test::binaryDir() + "/fts390_errors.png"));
    QTimer::singleShot(0, [&] { test::buttonOf(w, "Выход")->click(); });
    EXPECT_EQ(w.run(), 0);
}

// The window opens only where the settings name the bank; the lines are logged everywhere.
TEST(Fts390ErrorWindow, OpensOnlyOnTheNamedWorkstation) {
    struct Recorder : Fts390Windows {
        int shown = 0;
        void errorWindow(const Fts390Errors&) override { ++shown; }
        int noticeWindow(cExdFts390Notice&) override { return 0; }
    } rec;
    Fts390Windows* before = Fts390Windows::bind(&rec);
    test::TempDir dir;
    const std::string startBefore = fs::startFolder();
    fs::setStartFolder(dir.str() + "/");
    std::filesystem::create_directories(dir.path() / "data");
    auto exd = std::make_unique<cEXD>();
    exd->SZBANKREGN = "0254";
    cEXD_FTS390p h(exd.get());
    h.mInit();
    h.mShowErrors({"строка"});
    EXPECT_EQ(rec.shown, 0); // no workstation named
    ASSERT_TRUE(ini::putString(h.SZINIFILE.view(), "Errors", "szRegnShowErrors", "0254"));
    h.mShowErrors({});
    EXPECT_EQ(rec.shown, 0); // nothing to show
    h.mShowErrors({"строка"});
    EXPECT_EQ(rec.shown, 1);
    int logged = 0;
    for (const tqLog& l : exd->logLines())
        logged += l.SZSTR.view() == "строка";
    EXPECT_EQ(logged, 2);
    Fts390Windows::bind(before);
    exd.reset();
    fs::setStartFolder(startBefore);
}

} // namespace
} // namespace tq::modules::customs
