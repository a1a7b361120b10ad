// "Авто": the first pass starts on opening and runs on the worker; its event lines reach the
// list, "Прогон" starts another, and Ctrl+T hands the receipt command the names of its
// parameters.
#include "../../exchange/core/journal_fixture.h"
#include "platform/ini.h"
#include "platform/picture.h"
#include "platform/ui/qt_text.h"
#include "regulators/cbr_reports/ui/auto_process_window.h"
#include "support/button_of.h"
#include "support/press_shortcut.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tq::modules::cbr_reports {
namespace {

namespace sfs = std::filesystem;

struct AutoWindow : test::JournalFixture {};

TEST_F(AutoWindow, PassesRunOnTheWorkerAndTheirLinesReachTheList) {
    const std::string ini = fs::fromPosix((dir / "zn_exd_auto.ini").string());
    const sfs::path script = dir / "kvt.sh";
    test::writeFile(script,
                    "#!/bin/sh\necho \"$#:$2:$9\" >> '" + (dir / "kvt.txt").string() + "'\n");
    ::chmod(script.c_str(), 0700);
    ASSERT_TRUE(ini::putString(ini, kAutoSection, "RunKVTAfter", fs::fromPosix(script.string())));
    cAutoProcess p(*exd, ini);
    ASSERT_TRUE(p.open());
    AutoProcessWindow w(p);
    QCoreApplication::processEvents();
    w.waitIdle();
    ASSERT_GE(w.shownEvents().records(), 2u);
    EXPECT_EQ(w.shownEvents()[1].SZSTR.str(), "Прогон");
    // The event's date as dd.mm.yy and its time as hh.mm.ss.
    EXPECT_EQ(fromQs(w.eventList()->model()->index(0, 0).data().toString()),
              dateText(w.shownEvents()[1].DDATE, "@d06.").erase(6, 2));
    EXPECT_EQ(fromQs(w.eventList()->model()->index(0, 1).data().toString()),
              dateText(w.shownEvents()[1].TTIME, "@t04").replace(2, 1, ".").replace(5, 1, "."));
    EXPECT_NE(fromQs(w.lastPassLabel()->text()).find("Предыдущий прогон: "), std::string::npos);
    const std::size_t before = w.shownEvents().records();
    test::buttonOf(w, "Прогон")->click();
    w.waitIdle();
    EXPECT_EQ(w.shownEvents().records(), 2 * before);
    w.resize(600, 300);
    w.grab().save(QString::fromStdString(test::binaryDir() + "/auto_process.png"));

    test::pressShortcut(*w.eventList(), QKeySequence(Qt::CTRL | Qt::Key_T));
    QCoreApplication::processEvents();
    EXPECT_EQ(test::readFile(dir / "kvt.txt"), "9:ОКУД:Полное имя файла\n");
    EXPECT_NE(w.shownEvents()[w.shownEvents().records()].SZSTR.str().find("Запуск "),
              std::string::npos);
}

} // namespace
} // namespace tq::modules::cbr_reports
