// The receipt report of a sent record rendered to PDF and read back by pdftotext, and the
// run-log window opened on a day of the log.
#include "../engine_fixture.h"

#include "exchange/core/exd_journal.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/ui/run_log_window.h"
#include "platform/ui/report_render.h"

#include <QCheckBox>

#include <fstream>

namespace tq {
namespace {

namespace sfs = std::filesystem;

struct ReceiptPrintTest : test::EngineFixture {};

TEST_F(ReceiptPrintTest, ReceiptOfSentRecordPrintsToPdf) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    ui.allowAll();
    const int32_t form = addForm(1, "F101", "101", {}, "Отчет о кредитах");
    const int32_t id = exd->journal().mAdd_EXDSent(form, 4242, "rep.txt", "", 0, "Петров",
                                                   "20240102103000", "20240101", "1234", "0409101");
    exd->journal().mUpdate_EXDSent_Str(id, "20240103090000", 2, "r1.txt|r2.txt|||", "Принят ЦБ",
                                       "Подлинность подтверждена", "r2.txt", "r1.txt",
                                       "20240104090000");
    tqKvtExtra none;
    exd->journal().mSaveKVTFileInDB(id, 1, none, "Квитанция первая\r\nстрока два\r\n", "r1.txt");
    exd->journal().mSaveKVTFileInDB(id, 2, none, "Квитанция вторая\r\n", "r2.txt");
    ExdReceiptLists lists;
    ExdIntake intake(*exd, lists);
    ZN_EXDSent s;
    exd->journal().mGet_EXDSent_ByID(s, id);
    ZN_EXDList f;
    exd->journal().mGet_EXDList_rec(f, form);
    Queue<QKVT> q;
    QKVT e;
    intake.buildKvtOfSent(s, f, 0, 0, e);
    e.FTOPRINT = 1;
    q.add(e);
    report::Report r = intake.mReportKVT_Pages(q, 0);
    ASSERT_FALSE(r.pages.empty());
    const std::string pdf = (dir / "kvt.pdf").string();
    ASSERT_TRUE(kit::savePdf(r, fs::fromPosix(pdf)));
    test::RunResult t = test::run({"pdftotext", "-layout", pdf, "-"});
    ASSERT_EQ(t.exitCode, 0) << t.err;
    for (const char* want :
         {"Отчет об отправке ОЭС", "Отчет о кредитах", "0409101", "Квитанция первая",
          "Квитанция вторая", "Подлинность подтверждена", "Контрольная сумма: 4242", "Отправил:"}) {
        const std::string w = cp1251ToUtf8(want);
        EXPECT_NE(t.out.find(w), std::string::npos) << w << "\n" << t.out;
    }
}

TEST_F(ReceiptPrintTest, RunLogWindowShowsTheFormsLines) {
    exd->SZLOGPATH = fs::fromPosix((dir / "runlog").string());
    sfs::create_directories(dir / "runlog");
    Ymd d = ymdFromDate(today());
    char name[32];
    std::snprintf(name, sizeof name, "%04d%02d%02d.txt", d.year, d.month, d.day);
    std::ofstream(dir / "runlog" / name, std::ios::binary)
        << "=          5 01.12.2026 Отчет\r\nstep 5\r\n=          6 01.12.2026 Другой\r\n"
           "step 6\r\n";
    RunLogWindow w(*exd, 5);
    ASSERT_EQ(w.lines().records(), 2u);
    EXPECT_EQ(w.lines()[2].STR, "step 5");
    auto* all = w.findChild<QCheckBox*>();
    ASSERT_NE(all, nullptr);
    all->setChecked(true);
    EXPECT_EQ(w.lines().records(), 4u);
    w.grab().save(QString::fromStdString((dir / "runlog.png").string()));
}

} // namespace
} // namespace tq
