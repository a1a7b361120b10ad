// The receipt actions of the exchange main window: one receipt or all printed after the print
// options, and "Разобрать текущую" recognising the marked receipt alone; the developer's gzip
// check on an archive packed by the arj and gzip tools.
#include "support/quiet_sent_windows.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_sent_view.h"
#include "exchange/core/exd_sent_windows.h"
#include "exchange/core/journal_fixture.h"
#include "exchange/core/ui/exchange_main_window.h"
#include "exchange/engine/formats/exd_arj_writer_impl.h"
#include "platform/fs.h"
#include "support/test_env.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFont>
#include <QTimer>

#include <gtest/gtest.h>

namespace tq {
namespace {

struct ReceiptEngine : ExdEngine {
    std::vector<std::string> printed, recognised;
    int unloaded = 0;
    int mUnloadSlotKeys() override {
        ++unloaded;
        return 0;
    }
    int mScanInFolders(ExdReceiptLists& l) override {
        l.qOut.free();
        return 0;
    }
    int mSearchKVTFiles(ExdReceiptLists& l) override {
        l.qKVT.free();
        for (const char* d : {"Отчет 101", "Отчет 102"}) {
            QKVT k;
            k.SZDESCR = d;
            k.LTYPE = 1;
            l.qKVT.add(k);
        }
        return 0;
    }
    int mReportKVT(ExdReceiptLists& l, std::size_t pos) override {
        printed.push_back(std::to_string(pos) + " " + l.printer + " " +
                          std::to_string(l.printCopies) + " " + std::to_string(l.preview));
        return 0;
    }
    int mRunOverKVT_ThenMail(ExdReceiptLists& l) override {
        std::string marked;
        for (const QKVT& k : l.qKVT)
            marked += k.M.view() == "*" ? "*" : "-";
        recognised.push_back(marked + " " + std::to_string(l.markedOnly) + " " +
                             std::to_string(l.printCopies));
        return 0;
    }
};

// Answers the print options with a printer and two copies (or cancels), noting the titles.
struct PrintOptions : test::QuietSentWindows {
    std::vector<std::string> titles;
    int answer = 1;
    int mPrintSetupWindow(std::string_view title, std::string& printer, int32_t& copies,
                          int32_t& preview) override {
        titles.emplace_back(title);
        printer = "Принтер-2";
        copies = 2;
        preview = 0;
        return answer;
    }
    // The reports shown, each with where it is to be printed: "title|printer|copies", and
    // "|без просмотра" when printed without the preview.
    std::vector<std::string> shown;
    int mShowReportOn(const report::Report& r, std::string_view printer, int32_t copies,
                      int32_t preview) override {
        shown.push_back(r.title + "|" + std::string(printer) + "|" + std::to_string(copies) +
                        (preview ? "" : "|без просмотра"));
        return 0;
    }
    std::string mSelectFolderWindow(std::string_view, std::string_view,
                                    const std::vector<std::string>&, const std::vector<int32_t>&,
                                    const std::vector<int32_t>&) override {
        return {};
    }
};

struct ReceiptActions : test::JournalFixture {
    ReceiptEngine* engine = nullptr;
    PrintOptions options;
    ExdSentWindows* before = nullptr;
    void SetUp() override {
        JournalFixture::SetUp();
        delete exd->PCENGINE;
        exd->PCENGINE = engine = new ReceiptEngine;
        before = ExdSentWindows::bind(&options);
        ui.allowAll();
        exd->LTIMER = 20;
    }
    void TearDown() override {
        ExdSentWindows::bind(before);
        JournalFixture::TearDown();
    }
    static void settle(ExchangeMainWindow& w) {
        w.waitIdle();
        QApplication::processEvents();
    }
};

TEST_F(ReceiptActions, OneReceiptOrAllArePrintedWithTheChosenOptions) {
    ExchangeMainWindow w(*exd);
    ASSERT_TRUE(w.start());
    settle(w);
    ASSERT_EQ(w.locals().kvt.qKVT.records(), 2u);
    std::string printerBefore = w.locals().kvt.printer;
    w.printReceipts(2);
    w.printReceipts(0);
    EXPECT_EQ(options.titles, (std::vector<std::string>{"Печать одной записи Отчет 102",
                                                        "Печать тестовая всех записей"}));
    EXPECT_EQ(engine->printed, (std::vector<std::string>{"2 Принтер-2 2 0", "0 Принтер-2 2 0"}));
    EXPECT_EQ(w.locals().kvt.printer, printerBefore) << "the window's own options stay";

    // Declined options print nothing.
    options.answer = 0;
    w.printReceipts(1);
    EXPECT_EQ(engine->printed.size(), 2u);
}

// Closing the window unloads the keys of the Verba-OW slots only when the settings say so.
TEST_F(ReceiptActions, ClosingUnloadsTheSlotKeysWhenTheSettingSaysSo) {
    for (int32_t unload : {0, 1}) {
        exd->FUNLOADKEYS = unload;
        engine->unloaded = 0;
        {
            ExchangeMainWindow w(*exd);
            ASSERT_TRUE(w.start());
            settle(w);
            w.close();
            settle(w);
        }
        EXPECT_EQ(engine->unloaded, unload);
    }
}

// The tax-service sending order is printed on the printer, with the copies and without the
// preview as chosen in its print options; declined options show nothing, and an empty list
// asks nothing.
TEST_F(ReceiptActions, TheTaxServiceOrderPrintsWhereTheOptionsSay) {
    Queue<tqFnsRasp> list;
    tqFnsRasp e;
    e.SZFN = "SBC01_0001.txt";
    e.SZACC = "40702810900000012345";
    list.add(e);
    EXPECT_EQ(exd->mPrint_FNS_Rasp(list, 0), 0);
    EXPECT_EQ(options.titles, (std::vector<std::string>{"Распоряжение об отправке ФНС"}));
    EXPECT_EQ(options.shown,
              (std::vector<std::string>{"Распоряжение об отправке ФНС|Принтер-2|2|без просмотра"}));
    options.answer = 0;
    EXPECT_EQ(exd->mPrint_FNS_Rasp(list, 0), 0);
    EXPECT_EQ(options.shown.size(), 1u);
    EXPECT_EQ(exd->mPrint_FNS_Rasp(Queue<tqFnsRasp>{}, 0), 0);
    EXPECT_EQ(options.titles.size(), 2u);
}

// The printer rows of the receipts grouped by printer stand out in bold.
TEST_F(ReceiptActions, PrinterRowsAreBold) {
    ExchangeMainWindow w(*exd);
    ASSERT_TRUE(w.start());
    settle(w);
    w.locals().groupByPrinter();
    w.printerTree()->refresh();
    ASSERT_FALSE(w.locals().qPrinters.empty());
    ASSERT_EQ(w.locals().qPrinters[1].LLEVEL, 1);
    QAbstractItemModel* m = w.printerTree()->model();
    ASSERT_GT(m->rowCount(), 0);
    QVariant font = m->data(m->index(0, 0), Qt::FontRole);
    ASSERT_TRUE(font.isValid());
    EXPECT_TRUE(font.value<QFont>().bold());
}

// A companion form of type 10 is never run: the operator is told why and nothing opens.
TEST_F(ReceiptActions, AFormOfTypeTenIsNotRun) {
    ASSERT_EQ(exd->journal().mOpenFile_List(), 0);
    ZN_EXDList f;
    f.szName = "Спутник";
    f.szNumForm = "1";
    f.lType = 10;
    f.lStatus = 1;
    f.ID = exd->journal().addWithNewId(jfList, &f);
    ASSERT_GT(f.ID, 0);
    ExchangeMainWindow w(*exd);
    ASSERT_TRUE(w.start());
    settle(w);
    w.setDisplayMode(1);
    ASSERT_GE(w.formList()->model()->rowCount(), 1);
    w.formList()->select(1);
    ui.clear();
    w.runForm();
    std::vector<test::Box> boxes = ui.boxes();
    ASSERT_EQ(boxes.size(), 1u) << ui.transcript();
    EXPECT_EQ(boxes[0].caption, "Форма не запущена");
    EXPECT_EQ(boxes[0].text, "Эта форма не для запуска");
}

TEST_F(ReceiptActions, TheCurrentReceiptIsRecognisedAloneAndTheMarkedOnlyRunEnds) {
    ExchangeMainWindow w(*exd);
    ASSERT_TRUE(w.start());
    settle(w);
    w.recogniseCurrent(2);
    settle(w);
    EXPECT_EQ(options.titles, (std::vector<std::string>{"Разбор текущей записи"}));
    ASSERT_EQ(engine->recognised.size(), 1u);
    EXPECT_EQ(engine->recognised[0], "-* 1 2") << "the marked row, marked only, two copies";
    EXPECT_EQ(w.locals().kvt.markedOnly, 0);

    // Declined: nothing is recognised and the flag stays clear.
    options.answer = 0;
    w.recogniseCurrent(1);
    settle(w);
    EXPECT_EQ(engine->recognised.size(), 1u);
    EXPECT_EQ(w.locals().kvt.markedOnly, 0);
}

TEST_F(ReceiptActions, TheGzipCheckListsThePackedArchiveOrSaysItIsNotGzip) {
    registerExdArjWriter(*exd);
    ExchangeMainWindow w(*exd);
    // No sample: the button says there is nothing to check.
    ui.clear();
    ui.on("Проверка архива test.gz", "Файл test.gz не найден в папке запуска", BtnOk, 1);
    w.gzipCheck();
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    ASSERT_TRUE(fs::writeAll((dir / "a.txt").string(), "первый"));
    std::string arj = (dir / "s.arj").string();
    auto r = test::run({"/usr/bin/arj", "a", "-e", "-y", arj, (dir / "a.txt").string()});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    auto g = test::run({"/usr/bin/python3", "-c",
                        "import gzip, shutil, sys\n"
                        "with open(sys.argv[1], 'rb') as i, gzip.open(sys.argv[2], 'wb') as o:\n"
                        "    shutil.copyfileobj(i, o)\n",
                        arj, (dir / "test.gz").string()});
    ASSERT_EQ(g.exitCode, 0) << g.err;
    std::string listed;
    QTimer::singleShot(0, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m)
            return;
        listed = fromQs(m->windowTitle());
        if (auto* v = m->findChild<QAbstractItemView*>())
            for (int i = 0; i < v->model()->rowCount(); ++i)
                listed += "|" + fromQs(v->model()->index(i, 0).data().toString());
        m->close();
    });
    w.gzipCheck();
    EXPECT_EQ(listed, "test.gz|a.txt");

    ASSERT_TRUE(fs::writeAll((dir / "test.gz").string(), "plain text"));
    ui.on("Проверка архива test.gz", "Файл test.gz не сжат gzip", BtnOk, 1);
    w.gzipCheck();
    bool said = false;
    for (const test::Box& b : ui.boxes())
        said |= b.caption == "Проверка архива test.gz" &&
                b.text.ends_with("||Подробности: Not gZIP");
    EXPECT_TRUE(said);
}

} // namespace
} // namespace tq
