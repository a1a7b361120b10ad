// The windows of 365-P material: the document window's tabs by kind and part, its print button,
// the statement loaded from a file written in CP866, the texts of a sent record, and each of
// the five windows offscreen with a screenshot.
#include "support/quiet_sent_windows.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_sent_windows.h"
#include "exchange/core/journal_fixture.h"
#include "platform/codepage.h"
#include "regulators/tax/fns365_view.h"
#include "regulators/tax/ui/tax_view_window.h"
#include "support/test_env.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace tq::modules::tax {
// Small 365-P texts are parsed into document, receipt and notice structures, turned into P440View
// descriptions, and those descriptions are checked before any widget exists. Code that would open
// a window goes through the bound Tax440ViewWindows, so the fixture's Recorder catches the view
// and returns at once. Where widget state itself matters, a TaxViewWindow is built directly from a
// view and never reaches the recorder. The fixture binds the recorder once the journal is up and
// restores the earlier binding before the journal goes down.
void setupWindows();
}

namespace tq {
namespace {

using namespace modules::tax;

// Records the views shown instead of showing them.
struct Recorder : Tax440ViewWindows {
    // Grows in step with printable: the same index in both belongs to one call.
    std::vector<P440View> shown;
    std::vector<bool> printable;
    // The view is copied, so a test can look at it after the caller's own object is gone. The
    // print callback is never run, only tested for being set.
    int view(const P440View& v, const std::function<void()>& print) override {
        shown.push_back(v);
        printable.push_back(bool(print));
        return 0;
    }
};

struct View365 : test::JournalFixture {
    Recorder rec;
    Tax440ViewWindows* old = nullptr;
    void SetUp() override {
        JournalFixture::SetUp();
        old = Tax440ViewWindows::bind(&rec);
    }
    void TearDown() override {
        // The recorder is a member of the fixture, so leaving it bound would leave the binding
        // pointing at a destroyed object.
        Tax440ViewWindows::bind(old);
        JournalFixture::TearDown();
    }
    // A file as the tax service writes it.
    std::string writeDos(const std::string& name, const char8_t* utf8) {
        // The text comes in as UTF-8 and iconv's output is written byte for byte, so the file on
        // disk really holds CP866.
        auto r = test::run({"iconv", "-f", "UTF-8", "-t", "CP866"}, test::utf8(utf8));
        EXPECT_EQ(r.exitCode, 0);
        test::writeFile(dir / name, r.out);
        return fs::fromPosix((dir / name).string());
    }
};

// Gives the first group with a list, or nullptr when the tab has none. The pointer leads into v
// and is stale once v is filled again; a tab out of range throws.
const P440ViewGroup* listGroup(const P440View& v, std::size_t tab) {
    for (const P440ViewGroup& g : v.tabs.at(tab).groups)
        if (g.hasList)
            return &g;
    return nullptr;
}

TEST_F(View365, RequestAccountsFollowTheRequestType) {
    G365PGN g;
    m365P_Buff2gN("ТипИнф:ЗАПРОСНО\r\n@@@\r\nТипЗапр:2\r\nНомСч:40702810000000000001\r\n", g);
    P440View v;
    ASSERT_TRUE(p365DocView(exd.get(), g, v));
    ASSERT_EQ(v.tabs.size(), 2u);
    EXPECT_EQ(v.tabs[1].title, "Запрос налогового органа");
    // Tab 0 is the service part and tab 1 the content, and the window is to open on the content.
    EXPECT_EQ(v.current, 1u);
    ASSERT_TRUE(listGroup(v, 1));
    // The 20 digits are split 5-3-1-6-5: 40702, 810, 0, 000000, 00001.
    EXPECT_EQ(listGroup(v, 1)->list.rows.at(0).at(0), "40702.810.0.000000.00001");
    EXPECT_FALSE(v.printShown);

    // A request on all accounts shows no account list.
    m365P_Buff2gN("ТипИнф:ЗАПРОСНО\r\n@@@\r\nТипЗапр:1\r\nНомСч:40702810000000000001\r\n", g);
    ASSERT_TRUE(p365DocView(exd.get(), g, v));
    EXPECT_EQ(listGroup(v, 1), nullptr);

    // An unknown kind: a box with it, the service part only.
    ui.on("",
          "Документ 365-П с типом информации \"ПРОЧЕЕ\" не распознан: показана только "
          "служебная часть.||Подробности: ПРОЧЕЕ",
          BtnOk, 1);
    m365P_Buff2gN("ТипИнф:ПРОЧЕЕ\r\n@@@\r\n", g);
    // False means the kind was not recognised, not that there is nothing to show: the view still
    // gets its service tab.
    EXPECT_FALSE(p365DocView(exd.get(), g, v));
    EXPECT_EQ(v.tabs.size(), 1u);
}

// "Печать" is there only when the caller asks for it, and works only with a sent record (the
// disabled button says why). A balance of zero is shown as 0.00, not as a blank.
TEST_F(View365, PrintButtonFollowsTheRecord) {
    G365PGN g;
    m365P_Buff2gN("ТипИнф:ОСТАТКИ\r\n@@@\r\nНомСч:40702810000000000001\r\nОстаток:1500.5\r\n"
                  "НомСч:40702810000000000002\r\nОстаток:0\r\n",
                  g);
    // FPRINT alone decides whether the button is shown. ID_SENT is left unset here, so no print
    // callback is passed on.
    g.GOFFICE.FPRINT = 1;
    mViewDocWindow(*exd, g);
    ASSERT_EQ(rec.shown.size(), 1u);
    EXPECT_TRUE(rec.shown[0].printShown);
    EXPECT_FALSE(rec.printable[0]) << "no sent record: disabled";
    ASSERT_EQ(listGroup(rec.shown[0], 1)->list.rows.size(), 2u);
    EXPECT_EQ(listGroup(rec.shown[0], 1)->list.rows.at(0).at(3), "1,500.50");
    EXPECT_EQ(listGroup(rec.shown[0], 1)->list.rows.at(1).at(3), "0.00");
    {
        // The empty callback repeats what the recorder saw, so the button must exist but be
        // disabled.
        TaxViewWindow w(rec.shown[0], {});
        QPushButton* print = nullptr;
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (fromQs(b->text()) == "Печать")
                print = b;
        // Without a button of that text the pointer is still null, so the test has to stop here
        // before using it.
        ASSERT_TRUE(print);
        EXPECT_FALSE(print->isEnabled());
        EXPECT_NE(fromQs(print->toolTip()).find("ID_SENT = 0"), std::string::npos)
            << fromQs(print->toolTip());
    }
    // FPRINT is still set from above; the sent record is the only change between the two calls.
    g.GOFFICE.ID_SENT = 7;
    mViewDocWindow(*exd, g);
    EXPECT_TRUE(rec.printable[1]);
}

// A statement: a later part opens on "Операции" alone; the operations come from the file.
TEST_F(View365, StatementPartsAndTheLoadedFile) {
    const std::string path =
        writeDos("BV.TXT", u8"ТипИнф:ОПЕРАЦИИПОСЧ\r\nНомЧасти:2\r\n@@@\r\n"
                           u8"НомСч:40702810000000000001\r\nОстатНач:10\r\n"
                           u8"ДатаОпер:01.03.2019\r\nДебет:2.5\r\nНаимПП:Лютик\r\n===\r\n");
    std::string text;
    ASSERT_TRUE(fs::readAll(path, text).ok());
    G365PGN g;
    // The parser takes CP1251, the encoding of the plain literals in the other tests, so the CP866
    // file text is converted first.
    m365P_Buff2gN(cp866ToCp1251(text), g);
    // Parsing sees only the text, so the file's name and folder are filled in by hand for the
    // later loading of the operations.
    g.GOFFICE.SZFN = fs::nameOf(path);
    g.GOFFICE.SZPATH = fs::folderOf(path);
    P440View v;
    ASSERT_TRUE(p365DocView(exd.get(), g, v));
    ASSERT_EQ(v.tabs.size(), 2u) << "no header tab for a later part";
    EXPECT_EQ(v.tabs[1].title, "Операции");
    EXPECT_EQ(v.current, 1u);
    const P440ViewGroup* ops = listGroup(v, 1);
    // The load callback may be unset, so it is checked before the call. The pointer ops leads into
    // v and must not be used after v is rebuilt below.
    ASSERT_TRUE(ops && ops->load);
    EXPECT_TRUE(ops->list.rows.empty()) << "empty until loaded";
    P440ViewList l;
    ops->load(l);
    // One account with one operation gives two rows: the opening balance first (10 shown as 10.00,
    // style 1), then the operation with its payer and the debit 2.5 as 2.50.
    ASSERT_EQ(l.rows.size(), 2u);
    EXPECT_EQ(l.styles, (std::vector<int>{1, 0}));
    EXPECT_EQ(l.rows[0][5], "10.00");
    EXPECT_EQ(l.rows[1][5], "Лютик");
    EXPECT_EQ(l.rows[1][6], "2.50");
    {
        // The two dates stand under the heading "Даты".
        TaxViewWindow w(v, {});
        QTableWidget* t = w.findChild<QTableWidget*>();
        ASSERT_TRUE(t);
        EXPECT_EQ(fromQs(t->horizontalHeaderItem(3)->text()), "Даты\nпроводки");
        EXPECT_EQ(fromQs(t->horizontalHeaderItem(4)->text()), "Даты\nдокумента");
    }

    // The first part has the header tab too.
    g.GOFFICE.NOMCHASTI = "1";
    ASSERT_TRUE(p365DocView(exd.get(), g, v));
    EXPECT_EQ(v.tabs.size(), 3u);
    EXPECT_EQ(v.tabs[1].title, "Выписка по операциям на счете (счетах)");

    ui.on("", "Файл не найден: ", BtnOk, 1);
    std::vector<Q365P_BV_VIP> rows;
    EXPECT_FALSE(m365P_File2qBV(path + ".none", rows));
    ui.on("", "Это не выписка!", BtnOk, 1);
    // This file exists and can be read, so it is turned down for its kind, a request instead of a
    // statement.
    EXPECT_FALSE(m365P_File2qBV(writeDos("Z.TXT", u8"ТипИнф:ЗАПРОСНО\r\n@@@\r\n"), rows));
    EXPECT_TRUE(rows.empty());
}

TEST_F(View365, SentRecordTexts) {
    mViewDocBySent(*exd, "AFN_X.ARJ\r\n01\r\n2019-03-01\r\n10:00:00");
    ASSERT_EQ(rec.shown.size(), 1u);
    EXPECT_EQ(rec.shown[0].caption, "Извещение 365-П");
    // The prefix AFN_ is enough to choose the notice window, even when none of the notice's lines
    // follow.
    mViewDocBySent(*exd, "AFN_ anything");
    EXPECT_EQ(rec.shown.back().caption, "Извещение 365-П");
    mViewDocBySent(*exd, "ИдФайл:1\r\nТипИнф:НАЛСЧЕТОВ\r\n@@@\r\n");
    EXPECT_EQ(rec.shown.back().tabs.at(1).title, "Справка о наличии счетов");
    ui.on("", "просто текст", BtnOk, 1);
    mViewDocBySent(*exd, "просто текст");
    // Still three views: text that is neither a notice nor a document went to a message box
    // instead.
    EXPECT_EQ(rec.shown.size(), 3u);
}

// The notice's "Дочерние записи" opens the group file of the notice's file name.
TEST_F(View365, NoticeOpensItsGroupFile) {
    struct GroupFileShown : test::QuietSentWindows {
        std::vector<int32_t> shown;
        int mView_GF(cEXD&, int32_t id) override {
            shown.push_back(id);
            return 0;
        }
    } windows;
    ExdSentWindows* before = ExdSentWindows::bind(&windows);
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    // Another group file is added first, so opening simply the first record would give the wrong
    // id.
    exd->journal().mAdd_EXDGF_Short("AFN_A.ARJ", 100, 3);
    const int32_t id = exd->journal().mAdd_EXDGF_Short("AFN_X.ARJ", 100, 3);
    ASSERT_NE(id, 0);
    tq365pIzv n;
    m365P_Buff2gIZV("AFN_X.ARJ\r\n01\r\n2019-03-01\r\n10:00:00", n);
    P440View v;
    p365NoticeView(exd.get(), n, v);
    ASSERT_EQ(v.tabs[0].groups[0].buttons.size(), 1u);
    v.tabs[0].groups[0].buttons[0].press();
    EXPECT_EQ(windows.shown, (std::vector<int32_t>{id}));
    // The recorder of this test is a local object and has to be unbound before it goes out of
    // scope.
    ExdSentWindows::bind(before);
}

TEST_F(View365, EveryWindowOpensOffscreen) {
    G365PGN doc;
    m365P_Buff2gN("ТипИнф:РЕШЕНПРИОСТ\r\n@@@\r\nНомРешПр:12\r\nСумВзыск:100\r\nНомСч:"
                  "40702810000000000001\r\nВидСч:Расч",
                  doc);
    G365P_KWT k;
    // The parts are divided by @@@, and the first holds two code lines, 11 and 12, which become
    // the two list rows checked at the end.
    m365P_Buff2gKWT("F.TXT\r\n11;Ошибка\r\n12;Еще ошибка@@@\r\n2019-03-01@@@\r\n10:00:00", k);
    tq365pIzv n;
    m365P_Buff2gIZV("AFN_X.ARJ\r\n01\r\n2019-03-01\r\n10:00:00", n);
    G365P_FT f;
    mParseFileName365("RPO10000000_770020190301_000001.TXT", 1, f);
    std::vector<std::pair<std::string, P440View>> views(4);
    p365DocView(exd.get(), doc, views[0].second);
    p365ReceiptView(k, views[1].second);
    p365NoticeView(exd.get(), n, views[2].second);
    p365NameView(f, views[3].second);
    views[0].first = "doc";
    views[1].first = "receipt";
    views[2].first = "notice";
    views[3].first = "name";
    for (auto& [name, v] : views) {
        TaxViewWindow w(v, {});
        w.show();
        // Lets the pending show and layout events run before the window is examined and grabbed.
        QApplication::processEvents();
        EXPECT_EQ(fromQs(w.windowTitle()), v.caption);
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (fromQs(b->text()) == "Печать") {
                // isVisible is true only inside a shown window, which is why show() comes before
                // this check.
                EXPECT_EQ(b->isVisible(), v.printShown) << name;
            }
        w.grab().save(QString::fromStdString(test::binaryDir() + "/fns365_" + name + ".png"));
    }
    // The receipt lists its codes.
    EXPECT_EQ(views[1].second.tabs[0].groups[0].list.rows.size(), 2u);

    // The record window of a received file, with its text in a fixed-pitch font.
    tq365pRow r;
    r.STR = "RPO10000000_770020190301_000001.TXT";
    r.SZBUFF = "ТипИнф:РЕШЕНПРИОСТ\r\n@@@\r\n";
    mViewQueueRecord(*exd, r);
    // The loop above built its windows directly, so this is the first view to reach the recorder.
    ASSERT_EQ(rec.shown.size(), 1u);
    // A copy, not a reference: the button pressed below adds to rec.shown, which may move its
    // elements while the callback held in this view is still running.
    const P440View q = rec.shown[0];
    EXPECT_TRUE(q.tabs[0].groups[0].rows.back().fixedPitch);
    ASSERT_EQ(q.tabs[0].groups[0].buttons.size(), 2u);
    q.tabs[0].groups[0].buttons[1].press(); // the document of the entry
    ASSERT_EQ(rec.shown.size(), 2u);
    EXPECT_EQ(rec.shown[1].tabs.at(1).title, "Решение о приостановлении операций по счетам");
    EXPECT_EQ(rec.shown[1].tabs[0].groups[0].rows[9].values[0], r.STR.str());
    TaxViewWindow w(q, {});
    w.show();
    QApplication::processEvents();
    w.grab().save(QString::fromStdString(test::binaryDir() + "/fns365_record.png"));
}

} // namespace
} // namespace tq
