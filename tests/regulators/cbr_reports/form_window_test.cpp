// The form processing window on a 308-P form: the show step brings up the violations tab with
// the file's records and the tab's files, and Ctrl-T of a KUB form sends the sample report with the
// Verba-OW stand-in, its lines in the run's trace and its sending recorded.
#include "exchange/core/exd_journal.h"
#include "exchange/engine/ui/exchange_engine_windows.h"
#include "exchange/engine/ui/form_run_window.h"
#include "formats/ui/window_steps.h"
#include "regulators/cbr_reports/files_2828.h"
#include "regulators/form_tabs_fixture.h"
#include "regulators/ui/module_windows.h"
#include "support/press_shortcut.h"

#include <QAbstractItemModel>
#include <QPushButton>

namespace tq {
namespace {

namespace sfs = std::filesystem;

struct FormWindow308 : test::FormTabsTest {
    void SetUp() override {
        FormTabsTest::SetUp();
        setupExchangeEngineWindows();
        setupModuleWindows();
    }
};

TEST_F(FormWindow308, TheViolationsTabListsTheFileAndCtrlTSendsTheSample) {
    test::writeFile(dir / "req" / "R308.txt",
                    "UNB+НАРУШЕНИЯ+0001'\r\nZGL+Сведения'\r\n"
                    "DTM+0115.06.2026+0210:20:30+03150626+042'\r\n"
                    "NAD+011234+02001+03044525000+04АО Банк'\r\nSTA+01Иванов'\r\nUNH+12345'\r\n"
                    "CES1+01123_7+0210.06.2026+03USD+041000.5'\r\nCES1+01124+03EUR'\r\n"
                    "UNT+1'\r\nUNZ+1'\r\n");
    const int32_t id = addForm(
        5, "KUB308", "308",
        {step(1, win(dir / "req" / "R308.txt"), "mf1"), step(21, "", "mf1", "01"), step(35, "")},
        "308-П");
    ui.on("", "Файл создан: ", BtnOk, 1);
    test::whenOpen<FormRunWindow>([&](FormRunWindow* w) {
        ASSERT_TRUE(test::until([&] { return w->nextButton()->isEnabled(); })) << ui.transcript();
        EXPECT_EQ(w->currentTab(), "308-П Валютные нарушения");
        bool found = false;
        for (kit::ListView* l : w->findChildren<kit::ListView*>())
            found = found || (l->model()->rowCount() == 2 && l->model()->columnCount() == 8);
        EXPECT_TRUE(found) << "the two violations in the tab";
        // The tab's files: the list the sending step packs in the 308-P mode.
        FormRunTabView* tab = w->tabView("308-П Валютные нарушения");
        ASSERT_TRUE(tab);
        tqFiles f;
        f.NAME = "VF308.txt";
        f.SZFULLNAME = win(dir / "VF308.txt");
        w->formRun().part<cExd2828Files>().files308.add(f);
        tab->show();
        int files = 0;
        for (kit::ListView* l : w->findChildren<kit::ListView*>())
            if (l->model()->columnCount() == 5 && l->model()->rowCount() == 1 &&
                l->model()->index(0, 0).data().toString() == QStringLiteral(u"VF308.txt"))
                ++files;
        EXPECT_EQ(files, 1) << "the file in the tab's files list";
        test::screenshot(w, "form_run_308p");
        test::pressShortcut(*w, QKeySequence(Qt::CTRL | Qt::Key_T));
        std::string trace;
        for (const tqRunMsg& m : w->formRun().trace)
            trace += m.SZSTR.str() + "\n";
        EXPECT_NE(trace.find("SM. Ключ для подписи  0001ABCDEF01"), std::string::npos)
            << cp1251ToUtf8(trace);
        EXPECT_NE(trace.find("SM.Тр. Файл записан в архивную папку "), std::string::npos)
            << cp1251ToUtf8(trace);
        w->reject();
    });
    EXPECT_EQ(mFormRunWindow(*exd, id), 0);
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_OfForm(id, sent);
    ASSERT_EQ(sent.records(), 1u);
    EXPECT_EQ(sent[1].OKUD.str(), "0409000");
    EXPECT_EQ(sent[1].lCtrlSum, 16973);
}

} // namespace
} // namespace tq
