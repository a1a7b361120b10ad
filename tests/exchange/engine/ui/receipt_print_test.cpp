// The receipt report of a sent record rendered to PDF and read back by pdftotext, and the
// run-log window opened on a day of the log.
#include "support/quiet_sent_windows.h"
#include "../engine_fixture.h"

#include "exchange/core/exd_journal.h"
#include "exchange/core/ui/exchange_main_window.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_sent_windows.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/ui/run_log_window.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/report_render.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QThread>

#include <fstream>
#include <variant>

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

// Answers the receipt print's options (a printer, three copies, the receipts from their files)
// and keeps what each shown report holds and where it is to be printed.
struct KvtPrintOptions : test::QuietSentWindows {
    std::vector<std::string> shown;
    std::string texts;
    int32_t fromFilesOffered = -1;
    int mPrintKVTSetupWindow(std::string_view, std::string& printer, int32_t& copies, int32_t&,
                             int32_t& fromFiles) override {
        fromFilesOffered = fromFiles;
        printer = "Принтер-2";
        copies = 3;
        fromFiles = 1;
        return 1;
    }
    int mShowReportOn(const report::Report& r, std::string_view printer, int32_t copies,
                      int32_t preview) override {
        shown.push_back(r.title + "|" + std::string(printer) + "|" + std::to_string(copies) +
                        (preview ? "" : "|без просмотра"));
        for (const report::Page& p : r.pages)
            for (const report::Item& it : p.items)
                if (auto* t = std::get_if<report::Text>(&it))
                    texts += t->text + "\n";
        return 0;
    }
    std::string mSelectFolderWindow(std::string_view, std::string_view,
                                    const std::vector<std::string>&, const std::vector<int32_t>&,
                                    const std::vector<int32_t>&) override {
        return {};
    }
};

// The receipt print of a sent record goes where its options say, as many times, and with
// "Печать KVT из файлов" reads the receipts from their files, not from the journal.
TEST_F(ReceiptPrintTest, ChosenPrinterCopiesAndFilesReachThePrint) {
    ui.allowAll();
    KvtPrintOptions options;
    ExdSentWindows* before = ExdSentWindows::bind(&options);
    exd->SZMASKSAVEDIR = fs::fromPosix((dir / "kvt").string()) + "\\";
    const int32_t form = addForm(1, "F101", "101", {}, "Отчет о кредитах");
    const int32_t id = exd->journal().mAdd_EXDSent(form, 1, "rep.txt", "", 0, "Петров",
                                                   "20240102103000", "20240101", "1234", "0409101");
    exd->journal().mUpdate_EXDSent_Str(id, "20240103090000", 2, "|||", "", "", "", "r1.txt", "");
    tqKvtExtra none;
    exd->journal().mSaveKVTFileInDB(id, 1, none, "Текст из журнала\r\n", "r1.txt");
    sfs::create_directories(dir / "kvt");
    test::writeFile(dir / "kvt" / "r1.txt", cp1251ToCp866("Текст из файла\r\n"));
    EXPECT_EQ(exd->PCENGINE->mPrintKVTByID(id, 0, 0, 0), 0);
    ExdSentWindows::bind(before);
    EXPECT_EQ(options.fromFilesOffered, 0);
    EXPECT_EQ(options.shown, (std::vector<std::string>{"KVT|Принтер-2|3"}));
    EXPECT_NE(options.texts.find("Текст из файла"), std::string::npos)
        << cp1251ToUtf8(options.texts);
    EXPECT_EQ(options.texts.find("Текст из журнала"), std::string::npos);
}

// The day's run log as the program writes it into "work\Log": the window lists its lines,
// each row tall enough to read, for one form or for all.
TEST_F(ReceiptPrintTest, RunLogWindowShowsTheFormsLines) {
    exd->SZLOGPATH = "work\\Log";
    exd->FLOG = 1;
    auto run = [&](int32_t form, const char* name, std::initializer_list<const char*> lines) {
        Queue<tqRunMsg> q;
        for (const char* l : lines) {
            tqRunMsg m;
            m.DATE = today();
            m.TIME = 3600 * 100 + 1;
            m.LSORT = 1;
            m.SZSTR = l;
            q.add(m);
        }
        ASSERT_EQ(exd->mQLog2File(q, form, today(), name), 0);
    };
    run(5, "Отчет", {"Загрузка отчета", "Подписано"});
    run(6, "Другой", {"Шаг другой формы"});
    ASSERT_TRUE(sfs::exists(dir / "work" / "Log" / (journalDate(today()) + ".txt")));

    RunLogWindow w(*exd, 5);
    w.resize(900, 500);
    w.show();
    QApplication::processEvents();
    ASSERT_EQ(w.lines().records(), 3u);
    EXPECT_NE(w.lines()[1].STR.view().find("Дата отчета: "), std::string_view::npos);
    EXPECT_NE(w.lines()[3].STR.view().find("Подписано"), std::string_view::npos);
    auto* list = w.findChild<kit::ListView*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_GE(list->rowHeight(r), list->fontMetrics().height()) << "row " << r;
    QAbstractItemModel* m = list->QTableView::model();
    EXPECT_EQ(m->data(m->index(2, 0), Qt::DisplayRole).toString().trimmed(),
              QString::fromUtf8(cp1251ToUtf8(w.lines()[3].STR.view()).c_str()).trimmed());
    auto* all = w.findChild<QCheckBox*>();
    ASSERT_NE(all, nullptr);
    all->setChecked(true);
    EXPECT_EQ(w.lines().records(), 5u);
    EXPECT_EQ(list->model()->rowCount(), 5);
    EXPECT_TRUE(
        w.grab().save(QString::fromStdString(tq::test::binaryDir() + "/tq_exd_run_log.png")));
    // Another day loaded shows the name of its own file.
    w.locals().DATE = today() - 1;
    w.load();
    bool shown = false;
    for (auto* e : w.findChildren<QLineEdit*>())
        shown = shown || e->text().contains(
                             QString::fromStdString(journalDate(today() - 1) + ".txt"));
    EXPECT_TRUE(shown);
}

// A receipt in the incoming folder that no sent record takes is read once: the timer's
// search and the search when the window regains the focus read it again only once the file
// changed. The program's status window, shown for that work, does not take the focus.
TEST_F(ReceiptPrintTest, AReceiptThatIsNotBoundIsReadAgainOnlyWhenItChanged) {
    sfs::path astra = dir / "astra";
    sfs::path recv = astra / "mailbox" / "box" / "r";
    sfs::create_directories(recv);
    // The Bank of Russia's receipt on a report the journal does not know.
    const std::string receipt = cp1251ToCp866("OKUD: 0409101\r\nRNKO: 1234\r\nDTMO: 20240101\r\n"
                                              "DTMF: 202401021030\r\nTIED: ИЭД1\r\n"
                                              "RESULTAT: ПОДЛИННОСТЬ ПОДТВЕРЖДЕНА\r\n");
    test::writeFile(recv / "rec.kvt", receipt);
    exd->SZTRANSPORTTYPE = "0";
    exd->SZASTRAPATH = fs::fromPosix(astra.string()) + "\\";
    exd->SZASTRAMAILBOX = "mailbox";
    exd->SZASTRAUSER = "box";
    exd->SZASTRAR = "r";
    exd->SZASTRAS = "s";
    exd->FNEWES = 0;
    addForm(1, "F101", "101", {}, "Отчет о кредитах");
    auto reads = [&] {
        int n = 0;
        for (const tqLog& l : exd->logLines())
            n += l.SZSTR.view().find("rec.kvt - Начало распознавания") != std::string_view::npos;
        return n;
    };
    ExchangeMainWindow w(*exd);
    w.show();
    ASSERT_TRUE(w.start());
    w.waitIdle();
    QApplication::processEvents();
    ASSERT_EQ(reads(), 1) << "read when the window opened";
    ASSERT_EQ(w.locals().kvt.qAr.records(), 1u);
    EXPECT_EQ(w.locals().kvt.qAr[1].ID_SENT, 0);

    auto gains = [&] {
        int n = 0;
        for (const tqLog& l : exd->logLines())
            n += l.SZSTR.view() == "----Gain focus-----";
        return n;
    };
    w.activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(w.isActiveWindow());
    // The activation the platform posts for the shown window may arrive late on a busy machine:
    // let it land before counting the regains this test makes.
    for (int settle = 0; settle < 5; ++settle) {
        QThread::msleep(20);
        QApplication::processEvents();
    }
    w.waitIdle();
    const int gainedBefore = gains();
    for (int round = 0; round < 3; ++round) {
        w.tick();
        w.waitIdle();
        QApplication::processEvents();
        QEvent regained(QEvent::ActivationChange);
        QApplication::sendEvent(&w, &regained);
        w.waitIdle();
        QApplication::processEvents();
    }
    EXPECT_EQ(reads(), 1);
    EXPECT_EQ(gains() - gainedBefore, 3) << "the window is active, each regain searched";

    // The file changed: the next search reads it again, once.
    test::writeFile(recv / "rec.kvt", receipt + "\r\n");
    w.tick();
    w.waitIdle();
    QApplication::processEvents();
    w.tick();
    w.waitIdle();
    QApplication::processEvents();
    EXPECT_EQ(reads(), 2);
    ui.on("Внимание!", "Есть неотправленные файлы", BtnYes);
    w.close();

    // The status window of background work is shown without taking the activation.
    kit::QtUi qt;
    std::unique_ptr<StatusWindow> status = qt.openStatus("Таймер");
    QApplication::processEvents();
    int statusWindows = 0;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible() && t->windowTitle() == qs("Таймер")) {
            ++statusWindows;
            EXPECT_TRUE(t->testAttribute(Qt::WA_ShowWithoutActivating));
        }
    EXPECT_EQ(statusWindows, 1);
}

} // namespace
} // namespace tq
