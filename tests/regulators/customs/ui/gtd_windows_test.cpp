// The declaration windows: "Синхронизация с ТБСВК" over the stand-in extension, its "ТБСВК"
// comparison painting an unknown archive blue and its popup adding it to the database (read
// back with Python's sqlite3); "Просмотр записи" showing a declaration with the bank's receipt;
// "Просмотр записи" of a deal-passport notice, whose "TBSVK" records it in the database and whose
// "Закрыть" records nothing.
#include "support/quiet_sent_windows.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_sent_windows.h"
#include "exchange/core/journal_fixture.h"
#include "platform/clock.h"
#include "platform/dyn.h"
#include "regulators/customs/declarations/tbsvk_link.h"
#include "regulators/customs/gtd_group_dummy.h"
#include "regulators/customs/ui/gtd_windows_kit.h"
#include "regulators/customs/ui/ps_notice_window.h"
#include "support/button_of.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <gtest/gtest.h>

namespace tq {
namespace {

// The print options answered as `answer`, their titles kept; the report's texts kept.
struct PrintOptions : test::QuietSentWindows {
    // Returned by the print-options call: with 0 nothing gets printed, with 1 the report goes on
    // to mShowReport.
    int answer = 0;
    std::vector<std::string> titles;
    // Sums the pages of the reports shown, so a cancelled print adds nothing to it.
    std::size_t pages = 0;
    int mPrintSetupWindow(std::string_view title, std::string&, int32_t& copies,
                          int32_t& preview) override {
        // The copies and preview values are noted as the caller passed them in and are left
        // unchanged, so an entry ending in "1 1" shows the caller's own defaults.
        titles.push_back(std::string(title) + " " + std::to_string(copies) + " " +
                         std::to_string(preview));
        return answer;
    }
    int mShowReport(const report::Report& r) override {
        pages += r.pages.size();
        return 0;
    }
};

using namespace modules::customs;
namespace sfs = std::filesystem;

struct GtdWindowsTest : test::JournalFixture {
    // The base set-up has to run first: the journal and the folder used below belong to the
    // fixture.
    void SetUp() override {
        JournalFixture::SetUp();
        ASSERT_EQ(exd->journal().mOpenFiles(), 1);
        sfs::create_directories(dir / "ext");
        // The mode is replaced outright, not added to, so the folder ends up as 0755 whatever the
        // umask of the run.
        sfs::permissions(dir / "ext", sfs::perms::owner_all | sfs::perms::group_read |
                                          sfs::perms::group_exec | sfs::perms::others_read |
                                          sfs::perms::others_exec);
        sfs::copy_file(TQ_EXT_STANDIN, dir / "ext" / "tq_ext.so");
        // copy_file carries over the mode of its source, so the copy gets its own: 0744, writable
        // by the owner alone.
        sfs::permissions(dir / "ext" / "tq_ext.so",
                         sfs::perms::owner_all | sfs::perms::group_read | sfs::perms::others_read);
        dyn::setExtensionFolder((dir / "ext").string());
    }
    void TearDown() override {
        // Connections are counted for the whole process, not per window, so they are closed until
        // the count is zero; one left open would reach into the next test. This comes before the
        // extension folder is reset and the fixture goes down.
        while (cExdTbsvk::openCount() > 0)
            cExdTbsvk::mTBSVK_Close();
        dyn::setExtensionFolder("");
        JournalFixture::TearDown();
    }
};

TEST_F(GtdWindowsTest, SyncWindowComparesAndAddsAnArchive) {
    if (!test::haveProgram("/usr/bin/python3"))
        GTEST_SKIP() << "python3 missing";
    // The journal needs three linked records: the form, the group file, and a sent entry that
    // names both by the IDs returned here. The form and the group file must therefore be added
    // before the sent entry.
    ZN_EXDList f;
    f.szName = "ГТД";
    f.lType = 17;
    f.lStatus = 1;
    const int32_t form = exd->journal().addWithNewId(jfList, &f);
    GGTD_DUMMY g;
    // This size travels through the group record into the database and is read back below as 4000.
    g.LSIZEARJ = 4000;
    g.LCOUNT = 1;
    const int32_t gf = exd->journal().mAdd_EXDGF_Group("KESDT_1234_0000_20190307_001.ARJ", 1,
                                                       mGF_Group2Dummy(g), 8);
    exd->journal().mAdd_EXDSent_Short(form, 1, gf, "", "20190307101010", "20190307", "12340000",
                                      "FT01");
    // The window works on this object by reference, so it is loaded first and must outlive the
    // window.
    cExdTbsvkSync sync(*exd);
    ASSERT_TRUE(sync.load());
    TbsvkSyncWindow w(sync);
    w.show();
    QAbstractButton* compare = test::buttonOf(w, "ТБСВК");
    ASSERT_NE(compare, nullptr);
    compare->click();
    kit::ListView* list = w.outgoingArchives();
    {
        // The archive's figures stand under their groups, the year is not shown; the sent
        // records show the form, control sum and dates under "Дата", not the form ID or signer.
        QAbstractItemModel* m = list->model();
        EXPECT_TRUE(list->isColumnHidden(1));
        // A heading holds the group and the column's own caption, split by a line break.
        EXPECT_EQ(m->headerData(5, Qt::Horizontal).toString(), u"Архив\nДата"_qs);
        EXPECT_EQ(m->headerData(9, Qt::Horizontal).toString(), u"Получен в ТУ\nДата"_qs);
        EXPECT_EQ(m->headerData(12, Qt::Horizontal).toString(), u"Уведомление\nВремя"_qs);
        int sentLists = 0;
        // The search finds the archive lists too; the caption of column 2 tells the sent lists
        // from them.
        for (kit::ListView* l : w.findChildren<kit::ListView*>()) {
            QAbstractItemModel* sm = l->model();
            if (sm->headerData(2, Qt::Horizontal).toString() != u"К/С"_qs)
                continue;
            ++sentLists;
            EXPECT_EQ(sm->headerData(1, Qt::Horizontal).toString(), u"List"_qs);
            EXPECT_TRUE(l->isColumnHidden(1));
            EXPECT_EQ(sm->headerData(5, Qt::Horizontal).toString(), u"Дата\nотчета"_qs);
            EXPECT_EQ(sm->headerData(8, Qt::Horizontal).toString(), u"Дата\nприема"_qs);
            EXPECT_EQ(sm->headerData(9, Qt::Horizontal).toString(), u"Подписан"_qs);
            EXPECT_TRUE(l->isColumnHidden(9));
        }
        // Without this count, a changed caption would make the loop skip every list and the checks
        // inside it would pass unseen.
        EXPECT_EQ(sentLists, 2);
    }
    // This index serves only until the popup below changes the list; afterwards the cell is looked
    // up afresh, since a model reset would leave an old index invalid.
    const QModelIndex status = list->model()->index(0, 2);
    EXPECT_EQ(fromQs(status.data().toString()), "Добавить");
    EXPECT_EQ(status.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    w.popupItem(1, 1);
    // A separate process reads the file, so it sees only what has been committed. The printed list
    // also shows that there is exactly one row.
    test::RunResult r = test::run({"/usr/bin/python3", "-c",
                                   "import sqlite3,sys\nprint(sqlite3.connect(sys.argv[1]).execute("
                                   "'SELECT file_arxib, size_arxib FROM arxib').fetchall())",
                                   (dir / "tbsvk.sqlite").string()});
    EXPECT_EQ(r.out, "[('KESDT_1234_0000_20190307_001.ARJ', 4000)]\n");
    EXPECT_EQ(fromQs(list->model()->index(0, 2).data().toString()), "");
    // "Печать" asks for the print options first; cancelled, nothing is printed.
    PrintOptions options;
    // The previous binding is kept and put back before the local object goes away. No ASSERT
    // stands between the two calls, as an early return would leave a dangling pointer bound.
    ExdSentWindows* old = ExdSentWindows::bind(&options);
    w.popupItem(2, 1);
    options.answer = 1;
    w.popupItem(2, 1);
    ExdSentWindows::bind(old);
    // Both runs ask for the options, but only the second, answered with 1, adds its single page to
    // the count.
    EXPECT_EQ(options.titles, (std::vector<std::string>{"Печать группового файла 1 1",
                                                        "Печать группового файла 1 1"}));
    EXPECT_EQ(options.pages, 1u);
    w.grab().save(QString::fromStdString((dir / "tbsvk_sync.png").string()));
}

TEST_F(GtdWindowsTest, ViewShowsTheDeclarationAndTheReceipt) {
    GFTS_GTD_DT g;
    // The input holds no receipt: its text and name are made from the declaration. The text quotes
    // DT_1.xml, while the receipt itself is named FT_1.xml.
    mFTS_ReadESDT_BNK(*exd,
                      "<ESDT_BNK><N_ESDT>7</N_ESDT><NFILE_ESDT>DT_1.xml</NFILE_ESDT>"
                      "<G092>ООО</G092></ESDT_BNK>",
                      g);
    EsdtViewWindow w(g);
    w.show();
    auto* kvit = w.findChild<QPlainTextEdit*>(u"SZBUFF_KVT"_qs);
    ASSERT_NE(kvit, nullptr);
    EXPECT_NE(fromQs(kvit->toPlainText()).find("<NFILE_ESDT>DT_1.xml</NFILE_ESDT>"),
              std::string::npos);
    auto* name = w.findChild<QLineEdit*>(u"SZFN_KVT"_qs);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(fromQs(name->text()), "FT_1.xml");
    EXPECT_NE(test::buttonOf(w, "Закрыть"), nullptr);
}

TEST_F(GtdWindowsTest, PsNoticeViewRecordsOnlyWhenTbsvkIsChosen) {
    if (!test::haveProgram("/usr/bin/python3"))
        GTEST_SKIP() << "python3 missing";
    const std::string notice =
        "Территориальное учреждение 45 ГУ Банка России\r\n"
        "Дата получения архивного файла уполномоченного банка: 05.03.2019\r\n"
        "Регистрационный номер уполномоченного банка (порядковый номер филиала): 1234\r\n"
        "Файл PSKR_1234_0000_001.arj, размер 512, содержит 1 файл:\r\n"
        "PS12345678_0001_0000_1_9.xml\r\n"
        "принят\r\n"
        "Оператор Петров П.П.\r\n";
    GPS_UV g;
    // Parsed once; both windows below show the same record and differ only in their second
    // argument, which decides whether the "TBSVK" button is offered.
    mView_PS_Uv_Read(notice, g);
    {
        PsNoticeWindow w(g, true);
        w.resize(700, 520);
        w.show();
        QApplication::processEvents();
        w.grab().save(QString::fromStdString(test::binaryDir() + "/ps_notice_view.png"));
        // The fields are picked by their position among the window's children, so adding or
        // reordering edits in the window shifts these indexes.
        const QList<QLineEdit*> fields = w.findChildren<QLineEdit*>();
        ASSERT_GE(fields.size(), 12);
        EXPECT_EQ(fromQs(fields[0]->text()), "05.03.2019");
        EXPECT_EQ(fromQs(fields[3]->text()), "PSKR_1234_0000_001.arj");
        EXPECT_EQ(fromQs(fields[10]->text()), "Петров П.П.");
        EXPECT_TRUE(w.tbsvkButton()->isVisible());
        auto* files = w.findChild<kit::ListView*>(u"Files"_qs);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(fromQs(files->model()->index(0, 0).data().toString()),
                  "PS12345678_0001_0000_1_9.xml");
    }
    {
        PsNoticeWindow w(g, false);
        // The window has to be shown first: a child of a hidden window reports itself as not
        // visible, and the check below would pass for either argument.
        w.show();
        EXPECT_FALSE(w.tbsvkButton()->isVisible());
        EXPECT_FALSE(w.tbsvkButton()->isEnabled());
    }
    // From the view of the received entry: "Закрыть" records nothing, "TBSVK" records it.
    bindGtdWindows();
    // The view returns only after its window is closed, so the click is queued beforehand and
    // fires once the event loop runs inside the call. The button name is captured as a pointer,
    // which is fine for string literals.
    const auto press = [](const char* button) {
        QTimer::singleShot(0, [button] {
            // Top-level widgets include hidden ones, hence the visibility test next to the type
            // test.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* n = dynamic_cast<PsNoticeWindow*>(top); n && n->isVisible())
                    test::buttonOf(*n, button)->click();
        });
    };
    // Connecting to a missing file would create it and the query would then fail for want of the
    // table, so a missing database is reported as an empty list.
    const auto rows = [this] {
        return test::run({"/usr/bin/python3", "-c",
                          "import os,sqlite3,sys\n"
                          "if not os.path.exists(sys.argv[1]): print([]); sys.exit()\n"
                          "c=sqlite3.connect(sys.argv[1])\n"
                          "print(c.execute('SELECT regn, ftype FROM ps_notice').fetchall())",
                          (dir / "tbsvk.sqlite").string()})
            .out;
    };
    // "Закрыть" goes first, while the table can still be shown to be empty. Both choices return 0,
    // so only the database tells them apart.
    press("Закрыть");
    EXPECT_EQ(mView_PS_Uv(*exd, notice, 1), 0);
    EXPECT_EQ(rows(), "[]\n");
    press("TBSVK");
    EXPECT_EQ(mView_PS_Uv(*exd, notice, 1), 0);
    // The number line of the notice gives just 1234; the record holds it with the branch part, as
    // 1234/0000.
    EXPECT_EQ(rows(), "[('1234/0000', 2)]\n");
}

TEST_F(GtdWindowsTest, SummaryShowsItsPeriodAndQueries) {
    cExdGtdSummary s(*exd);
    // The window names the weekday of each end of the period: 1 January 2019 was a Tuesday and 15
    // March 2019 a Friday, which the labels are checked for below.
    s.period.FROMDATE = dateFromYmd(2019, 1, 1);
    s.period.TODATE = dateFromYmd(2019, 3, 15);
    tqGtdSummaryRow row;
    row.SZDATEREP = "20190307";
    // Only this time is filled in; the one in column 4 stays empty to show that it is drawn blank
    // and not as bare separators.
    row.SZMADE = "20190307101010";
    s.list.add(row);
    GtdSummaryWindow w(s);
    w.show();
    {
        // The report date reads ####-##-##, the times ####-##-## ##:##:##, an empty one blank.
        QAbstractItemModel* m = w.rows()->model();
        EXPECT_EQ(m->index(0, 1).data().toString(), u"2019-03-07"_qs);
        EXPECT_EQ(m->index(0, 3).data().toString(), u"2019-03-07 10:10:10"_qs);
        EXPECT_EQ(m->index(0, 4).data().toString(), QString());
    }
    QStringList labels;
    for (QLabel* l : w.findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.contains(qs("Вторник"))) << labels.join(u"|"_qs).toStdString();
    EXPECT_TRUE(labels.contains(qs("Пятница")));
    // The answer is registered before the click because the message box comes up while the click
    // is being handled.
    ui.on("Запрос", "Заглушка 4", BtnOk, 1);
    QAbstractButton* query = test::buttonOf(w, "Запрос");
    ASSERT_NE(query, nullptr);
    query->click();
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(test::buttonOf(w, "Выход"), nullptr);
}

} // namespace
} // namespace tq
