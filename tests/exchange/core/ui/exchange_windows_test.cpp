// The exchange main window offscreen on a fixture journal: a bank without its identity, the
// forms as tree and list, "Только активные", the search box, the close question with files
// waiting; the form editor, the group files and the further-copies windows; screenshots of
// the main window in both modes.
#include "support/quiet_sent_windows.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_quarantine.h"
#include "exchange/core/exd_windows.h"
#include "exchange/core/journal_fixture.h"

#include "exchange/core/exd_form_edit.h"
#include "exchange/core/exd_sent_windows.h"
#include "exchange/core/ui/exchange_core_windows.h"
#include "exchange/core/ui/exchange_main_window.h"
#include "exchange/core/ui/ext_paths_window.h"
#include "exchange/core/ui/form_editor_window.h"
#include "exchange/core/ui/group_files_window.h"
#include "platform/clock.h"
#include "support/button_of.h"
#include "support/press_shortcut.h"
#include "support/regulator_traits.h"
#include "support/test_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace tq {
namespace {

using test::JournalFixture;
using test::pressShortcut;

// Lists three waiting files; counts what was asked.
struct WaitingEngine : ExdEngine {
    // How many files a scan reports, and how many receipt searches have run. waiting is read
    // afresh by mScanInFolders, so a test can change it between two windows.
    int waiting = 3, searches = 0;
    // Empties qOut before filling it, so repeated scans do not add up: with waiting at 3 the queue
    // holds out0.arj to out2.arj, and the tab caption reads "Astra (3)" however often the window
    // scans.
    int mScanInFolders(ExdReceiptLists& l) override {
        l.qOut.free();
        for (int i = 0; i < waiting; ++i) {
            tqFiles f;
            f.NAME = "out" + std::to_string(i) + ".arj";
            f.SZFULLNAME = "C:\\Astra\\" + f.NAME.str();
            l.qOut.add(f);
        }
        l.transportTab = "Astra (" + std::to_string(waiting) + ")";
        return 0;
    }
    // Replaces qKVT with a single accepted receipt, so the queue holds one record after one search
    // or ten. The number of searches shows in the counter instead.
    int mSearchKVTFiles(ExdReceiptLists& l) override {
        ++searches;
        QKVT k;
        k.SZDESCR = "Отчет 101";
        k.SZSTATUS = "Принято";
        k.LTYPE = 1;
        k.LSTYLE01 = 1;
        l.qKVT.free();
        l.qKVT.add(k);
        return 0;
    }
};

// Records which sent-record windows were opened, and for what.
struct RecordedSentWindows : test::QuietSentWindows {
    // One text for each opened window, in the order of the calls. Tests check the size before they
    // index it, so an unexpected extra window fails the test as well.
    std::vector<std::string> opened;
    bool receiptsShared = false;
    // Samples PQKVT during the call, because the main window takes the pointer back afterwards and
    // a test could no longer see that it had been set.
    int mSentByForm(cEXD& exd, int32_t idList) override {
        receiptsShared = exd.PQKVT != nullptr;
        opened.push_back("sent list " + std::to_string(idList));
        return 0;
    }
    int mSent(cEXD&, int32_t idList, std::string_view OKUD) override {
        opened.push_back("sent " + std::to_string(idList) + " " + std::string(OKUD));
        return 0;
    }
    int mViewSent(cEXD&, int32_t idSent) override {
        opened.push_back("view sent " + std::to_string(idSent));
        return 0;
    }
    int mView_GF(cEXD&, int32_t idGF) override {
        opened.push_back("view gf " + std::to_string(idGF));
        return 0;
    }
    std::string mSelectFolderWindow(std::string_view, std::string_view,
                                    const std::vector<std::string>&, const std::vector<int32_t>&,
                                    const std::vector<int32_t>&) override {
        return {};
    }
};

// Sends the key straight to the given widget. sendEvent returns after the event has been handled,
// so the caller can check the effect at once, without running the event loop.
void pressEnter(QWidget* on) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(on, &press);
}

struct Windows : JournalFixture {
    // A second pointer to the engine that SetUp puts into exd->PCENGINE, kept so that tests can
    // change waiting and read searches. The fixture itself does not delete it.
    WaitingEngine* engine = nullptr;
    void SetUp() override {
        JournalFixture::SetUp();
        // The base SetUp has to run first, since exd is used from here on. The engine already
        // there is deleted before its pointer is overwritten; otherwise it would leak.
        delete exd->PCENGINE;
        exd->PCENGINE = engine = new WaitingEngine;
        ui.on("Внимание!", "Не найден архиватор", BtnOk);
        // Type 1 belongs to group 1, and addForms gives its forms lType 1, so the form tree has a
        // type and a group to file them under.
        tqFormType t;
        t.ID = 1;
        t.SZDESC = "Отчетность ЦБ";
        t.ID_GROUP = 1;
        t.SZSENDTO = "CBR";
        exd->PQTYPE->add(t);
        tqCode g;
        g.ID = 1;
        g.SZDESC = "Банк России";
        exd->PQTYPE_GROUP->add(g);
        tqPeriod p;
        p.SZDESC = "Месячная";
        exd->PQTYPEPERIOD->add(p);
        exd->LTIMER = 20;
    }
    // Adds two active forms and one inactive, so the filter has something to hide: 2 records with
    // "Только активные" ticked, 3 without. Form 102 also gets lFlag 2, which makes the window show
    // its tab for automatic sending. The helper and its lambda return void because the ASSERT
    // macros require it.
    void addForms() {
        ASSERT_EQ(exd->journal().mOpenFiles(), 1);
        auto add = [&](const char* num, const char* name, int32_t status, int32_t flag = 0) {
            ZN_EXDList f;
            f.szNumForm = num;
            f.szName = name;
            f.lType = 1;
            f.lStatus = status;
            f.lFlag = flag;
            std::string err;
            ASSERT_GT(exd->journal().mAdd_EXDList(f, err), 0);
        };
        add("101", "Оборотная ведомость", 1);
        add("102", "Отчет о прибылях", 1, 2);
        add("103", "Старая форма", 0);
    }
    // Runs the posted events until the window's work is done.
    static void settle(ExchangeMainWindow& w) {
        // The wait comes first, so that events posted by the finished work are already queued when
        // processEvents runs. Checks made without this could still see the lists from before the
        // work.
        w.waitIdle();
        QApplication::processEvents();
    }
};

// The number "0000" counts as not configured. start() then shows a reminder, opens the settings
// and, as the number is still "0000" afterwards, explains the refusal and returns false.
TEST_F(Windows, ABankWithoutItsIdentityIsAskedToConfigureAndTheWindowCloses) {
    exd->SZBANKREGN = "0000";
    ui.on("Внимание!", "Настройте и сохраните!", BtnOk, 1);
    ui.on("TQ_EXD", "Настройки", BtnOk, 1);
    ui.on("Внимание!", "Список форм не открыт", BtnOk, 1);
    // Made with new because WA_DeleteOnClose lets the window delete itself when it closes. For the
    // same reason w is not touched again after start().
    auto* w = new ExchangeMainWindow(*exd);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    EXPECT_FALSE(w->start());
    QApplication::processEvents();
    std::vector<test::Box> boxes = ui.boxes();
    // Must be an ASSERT: size() is unsigned, so with fewer than three boxes size() - 3 would wrap
    // round to a huge index. Counting from the end lets other messages come before these three.
    ASSERT_GE(boxes.size(), 3u) << ui.transcript();
    EXPECT_EQ(boxes[boxes.size() - 3].text, "Настройте и сохраните!");
    EXPECT_EQ(boxes[boxes.size() - 3].icon, Icon::Information);
    // Still not configured: the box says which field and what it must hold.
    const std::string why = boxes.back().text;
    EXPECT_NE(why.find("Рег.номер"), std::string::npos) << why;
    EXPECT_NE(why.find("Банк"), std::string::npos) << why;
    EXPECT_NE(why.find("не 0000"), std::string::npos) << why;
}

// Follows one window through its life: opening with a display mode out of range, switching the
// filter, searching, changing to the list, and storing the mode on closing.
TEST_F(Windows, TheFormsShowAsTreeAndListWithTheirFilters) {
    addForms();
    exd->mPutIniValue("lListTree", "5"); // outside 1..2: the tree
    ExchangeMainWindow w(*exd);
    w.show();
    ASSERT_TRUE(w.start());
    settle(w);
    EXPECT_EQ(w.windowTitle(), qs("Список Форм для отправки по EXD v.3.27"));
    // Mode 2 is the tree and mode 1 the list; the stored 5 falls back to 2.
    EXPECT_TRUE(w.formsTabShown(2));
    EXPECT_FALSE(w.formsTabShown(1));
    ExdMainLocals& l = w.locals();
    EXPECT_EQ(l.qZN_EXDList.records(), 2u) << "only the active forms";
    // These queues count from 1, so qTree[1] is the top row. Its text carries the name of the
    // filter and the number of forms that pass it.
    EXPECT_EQ(l.qTree[1].SZSTR, "Только активные 2");
    EXPECT_EQ(w.formTree()->model()->rowCount(), 1);
    EXPECT_TRUE(w.autoTabShown()) << "a form marked for automatic sending";
    // The caption is the transportTab text that the engine's scan filled in, so this also shows
    // that the folders were scanned on opening.
    EXPECT_EQ(w.sheet()->tabText(2), qs("Astra (3)"));
    EXPECT_EQ(l.kvt.qKVT.records(), 1u) << "receipts were searched on opening";

    // Changing the filter starts work whose result arrives later, hence settle before the counts
    // are read.
    w.onlyActiveCheck()->setChecked(false);
    settle(w);
    EXPECT_EQ(l.qZN_EXDList.records(), 3u);
    EXPECT_EQ(l.qTree[1].SZSTR, "Все 3");

    // The search box as the operator uses it: the text, then Enter. A part of the name in
    // any case, or the number the lists show, finds the form and selects it in the tree.
    struct Search {
        // What is typed: a capitalised part of a name, a form number, a lower-case part, and a
        // text that matches nothing. "103" is the inactive form, which can be found here because
        // the filter was switched off above.
        const char* typed;
        const char* found; // nullptr: nothing
    } searches[] = {{"ПРИБЫЛ", "Отчет о прибылях"},
                    {"103", "Старая форма"},
                    {"ведомость", "Оборотная ведомость"},
                    {"нет такой", nullptr}};
    for (const Search& c : searches) {
        SCOPED_TRACE(c.typed);
        // Puts the selection back on the top row, so that a later match proves this search moved
        // it and not the one before.
        w.formTree()->select(1);
        // Needed on each pass, since a search with one match moves the focus on to the tree.
        w.searchBox()->setFocus();
        w.searchBox()->setText(qs(c.typed));
        ASSERT_EQ(w.focusWidget(), w.searchBox());
        pressEnter(w.searchBox());
        // The search before this one had a match, so empty results here also show that old results
        // are cleared and not left standing.
        if (!c.found) {
            EXPECT_EQ(l.qFound.records(), 0u);
            EXPECT_EQ(w.foundList()->model()->rowCount(), 0);
            continue;
        }
        ASSERT_EQ(l.qFound.records(), 1u);
        EXPECT_EQ(l.qFound[1].SZNAME, c.found);
        EXPECT_EQ(w.foundList()->model()->rowCount(), 1);
        // current() gives 0 when no row is selected. That has to be ruled out before it is used as
        // an index into qTree, whose rows start at 1.
        ASSERT_NE(w.formTree()->current(), 0u);
        EXPECT_EQ(l.qTree[w.formTree()->current()].SZSTR, c.found);
        EXPECT_EQ(w.focusWidget(), w.formTree()) << "one form found: on to the tree";
    }

    // The filter is still off, so the list shows three rows, the same forms the tree counted as
    // "Все 3".
    w.setDisplayMode(1);
    EXPECT_TRUE(w.formsTabShown(1));
    EXPECT_FALSE(w.formsTabShown(2));
    EXPECT_EQ(w.formList()->model()->rowCount(), 3);

    // The display mode is written back when the window closes.
    ui.on("Внимание!", "Есть неотправленные файлы 3", BtnYes, 1);
    w.close();
    // The mode chosen last replaces the "5" stored at the start of the test.
    EXPECT_EQ(exd->mGetIniValue("lListTree", ""), "1");
}

// A refused close has to leave the window working, which is why the timer is checked along with
// visibility. After "Да" the timer must have stopped too.
TEST_F(Windows, ClosingWithThreeWaitingFilesAsksAndNoKeepsTheWindow) {
    addForms();
    ExchangeMainWindow w(*exd);
    w.show();
    ASSERT_TRUE(w.start());
    settle(w);
    ui.on("Внимание!", "Есть неотправленные файлы 3||Выйти?", BtnNo, 1);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.timer().isActive());
    ui.on("Внимание!", "Есть неотправленные файлы 3||Выйти?", BtnYes, 1);
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.timer().isActive());
    // Compares the whole text, so boxes about other matters are passed over. Two are expected: one
    // answered with "Нет", one with "Да".
    int asked = 0;
    for (const test::Box& b : ui.boxes())
        if (b.text == "Есть неотправленные файлы 3||Выйти?") {
            ++asked;
            EXPECT_EQ(b.icon, Icon::Warning);
            EXPECT_EQ(b.buttons, unsigned(BtnYes | BtnNo));
        }
    EXPECT_EQ(asked, 2);

    // With nothing waiting the window closes at once.
    engine->waiting = 0;
    ExchangeMainWindow quiet(*exd);
    quiet.show();
    ASSERT_TRUE(quiet.start());
    settle(quiet);
    EXPECT_TRUE(quiet.close());
}

// The timer stops for as long as a tick works, so ticks cannot overlap, and it is active again
// once the work has been taken over by the window.
TEST_F(Windows, ATickLogsItselfAndRefreshesOnAWorker) {
    addForms();
    ExchangeMainWindow w(*exd);
    w.show();
    ASSERT_TRUE(w.start());
    settle(w);
    // Opening the window has already searched once or more, so the tick is measured against this
    // count and not against zero.
    int before = engine->searches;
    w.tick();
    EXPECT_FALSE(w.timer().isActive()) << "stopped while the tick works";
    settle(w);
    EXPECT_TRUE(w.timer().isActive());
    EXPECT_GE(engine->searches, before + 1);
    // Goes through the whole log, as the tick's line may have others before or after it.
    bool logged = false;
    for (const tqLog& g : exd->logLines())
        logged |= g.SZSTR.view() == "----Timer (2000)-----,"; // trailing blanks are cut
    EXPECT_TRUE(logged);
    // Prepared without a count, so the test passes whether or not the question is asked while the
    // window is torn down.
    ui.on("Внимание!", "Есть неотправленные файлы", BtnYes);
}

TEST_F(Windows, ScreenshotsOfTheMainWindowInBothModes) {
    addForms();
    ExchangeMainWindow w(*exd);
    // A fixed size keeps the two pictures the same size from run to run.
    w.resize(1000, 640);
    w.show();
    ASSERT_TRUE(w.start());
    settle(w);
    w.setDisplayMode(2);
    // Lets the layout and painting that the change of mode has queued take place before the window
    // is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(
        w.grab().save(QString::fromStdString(tq::test::binaryDir() + "/tq_exd_main_tree.png")));
    w.setDisplayMode(1);
    QApplication::processEvents();
    EXPECT_TRUE(
        w.grab().save(QString::fromStdString(tq::test::binaryDir() + "/tq_exd_main_list.png")));
    ui.on("Внимание!", "Есть неотправленные файлы", BtnYes);
}

// The files intakes kept aside are rows of the receipt sheet's "Карантин" page, with their
// reason and path, as the register holds them for a window opened after a restart.
TEST_F(Windows, QuarantinedFilesAreListedWithReasonAndPath) {
    addForms();
    // The two paths differ in folder and file name, so a row that mixed up the reason of one with
    // the path of the other would be noticed.
    const std::string forged =
        "C:\\EXD\\2024\\01\\31\\AFN_MIFNS00_1234567_20240131_00003\\Quarantine\\"
        "AFN_MIFNS00_1234567_20240131_00003.arj";
    const std::string sealed =
        "C:\\EXD\\2024\\01\\31\\AFN_MIFNS00_1234567_20240131_00001\\Quarantine\\"
        "PNO11234567_770120240131_000003.xml.vrb";
    {
        // Lives in its own block and is gone before the window is made. What the window lists must
        // therefore come from what note() stored, not from this object.
        ExdQuarantine before(*exd);
        ASSERT_TRUE(before.note(forged, ExdQuarantine::kBadSignature));
        ASSERT_TRUE(before.note(sealed, ExdQuarantine::kNotDecrypted));
    }
    ExchangeMainWindow w(*exd);
    w.resize(1000, 640);
    w.show();
    ASSERT_TRUE(w.start());
    settle(w);
    // The page sits in a tab widget nested inside the main sheet, so it is looked for by its
    // caption among all the tab widgets of the window.
    QTabWidget* sheet = nullptr;
    int page = -1;
    for (QTabWidget* t : w.findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            if (t->tabText(i) == qs("Карантин"))
                sheet = t, page = i;
    ASSERT_NE(sheet, nullptr);
    // Brings forward the outer page that holds the nested sheet. Without this the inner page could
    // be current and still be hidden, and the picture would show something else.
    for (int i = 0; i < w.sheet()->count(); ++i)
        if (w.sheet()->widget(i)->isAncestorOf(sheet))
            w.sheet()->setCurrentIndex(i);
    sheet->setCurrentIndex(page);
    // Searched from the page and not from the window, which has other lists of the same class.
    auto* list = sheet->widget(page)->findChild<kit::ListView*>();
    ASSERT_NE(list, nullptr);
    QAbstractItemModel* m = list->model();
    ASSERT_EQ(m->rowCount(), 2);
    // Reads the text a cell shows. Column 2 is the reason and column 3 the path; the rows stand in
    // the order in which the files were noted.
    auto cell = [&](int row, int col) { return m->index(row, col).data().toString(); };
    EXPECT_EQ(cell(0, 2), qs("Подпись не верна"));
    EXPECT_EQ(cell(0, 3), qs(forged));
    EXPECT_EQ(cell(1, 2), qs("Не расшифрован"));
    EXPECT_EQ(cell(1, 3), qs(sealed));
    EXPECT_FALSE(cell(0, 0).trimmed().isEmpty()); // the day it was kept aside
    QApplication::processEvents();
    EXPECT_TRUE(
        w.grab().save(QString::fromStdString(tq::test::binaryDir() + "/tq_exd_quarantine.png")));
    ui.on("Внимание!", "Есть неотправленные файлы", BtnYes);
}

// The dialog changes e.rec and e.FL, and save() is what writes them to the journal. The test
// checks both stages: first the record after run(), then the stored form.
TEST_F(Windows, TheFormEditorDialogSavesWhatWasTyped) {
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    ExdMainLocals l(*exd);
    // Declared before the dialog because the dialog's fields point into e.rec; e must outlive d.
    ExdFormEdit e(l, ExdFormEdit::New);
    ASSERT_EQ(e.open(0), 0);
    FormEditorWindow d(e);
    EXPECT_EQ(d.windowTitle(), qs("Новая форма"));
    // A field is recognised by the record and the field index it is bound to, so the lookup does
    // not depend on its place or caption in the dialog.
    kit::Entry* name = nullptr;
    for (kit::Entry* x : d.findChildren<kit::Entry*>())
        if (x->ref().rec == &e.rec && x->ref().index == descriptor<ZN_EXDList>().indexOf("szName"))
            name = x;
    ASSERT_NE(name, nullptr);
    name->setText(qs("Из диалога"));
    for (kit::Entry* x : d.findChildren<kit::Entry*>())
        if (x->ref().rec == &e.rec &&
            x->ref().index == descriptor<ZN_EXDList>().indexOf("szNumForm"))
            x->setText(qs("101"));
    d.flagBox(2)->setChecked(true);
    // Queued before run(), which blocks until the dialog closes. The zero timer fires as soon as
    // run() processes events, and accepting makes run() return 1.
    QTimer::singleShot(0, &d, [&d] { d.accept(); });
    ASSERT_EQ(d.run(), 1);
    EXPECT_EQ(e.rec.szName, "Из диалога");
    EXPECT_EQ(e.FL[2], 1);
    ASSERT_EQ(e.save(), 0);
    // Read back through LOC_ID, where the editor keeps the id of the form it has just added. The
    // ticked box 2 is FL[2] == 1 in the editor and lFlag 2 in the journal.
    ZN_EXDList stored;
    exd->journal().mGet_EXDList_rec(stored, e.LOC_ID);
    EXPECT_EQ(stored.szName, "Из диалога");
    EXPECT_EQ(stored.lFlag, 2);
}

// Finds the field of a dialog that is bound to the given ZN_EXDList record and field name. Returns
// nullptr if there is none, so callers that expect one check the result or rely on the field being
// there.
kit::Entry* entryOf(QWidget& w, const void* rec, const char* field) {
    for (kit::Entry* x : w.findChildren<kit::Entry*>())
        if (x->ref().rec == rec && x->ref().index == descriptor<ZN_EXDList>().indexOf(field))
            return x;
    return nullptr;
}

// The tab "Пути для отбоек" is there only for the forms that use it, with a field for every
// mask the form uses and nothing of the masks it does not; the dialog has one set of tabs.
TEST_F(Windows, TheFormEditorShowsThePathsTabWithAFieldForEachMaskItUses) {
    test::RegulatorTraits traits(*exd);
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    struct Case {
        // Type and code together decide the masks: type 1 gives none with "KUB" and two with
        // "fsfm550", while type 16 gives the same two with no code at all.
        int32_t type;
        const char* code;
        int masks; // 0: the tab is hidden
        const char* firstPrompt;
    } cases[] = {{1, "KUB", 0, nullptr},
                 {1, "DIVBK", 3, "Маска пути сохранения архива (DFMVK*.arj)"},
                 {1, "4077U", 1, "Маска пути архива"},
                 {16, "", 2, "Путь архива (корень)"},
                 {1, "fsfm550", 2, "Путь архива (корень)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.type));
        ZN_EXDList f;
        f.szNumForm = "101";
        f.szName = "Форма";
        f.szCode = c.code;
        f.lType = c.type;
        f.lStatus = 1;
        std::string err;
        int32_t id = exd->journal().mAdd_EXDList(f, err);
        ASSERT_GT(id, 0) << err;
        ExdMainLocals l(*exd);
        ExdFormEdit e(l, ExdFormEdit::Change);
        ASSERT_EQ(e.open(id), 0);
        FormEditorWindow d(e);
        d.resize(700, 560);
        // isVisible() is true for a child only when the windows above it are shown, so the counts
        // below depend on this call.
        d.show();
        QApplication::processEvents();
        EXPECT_EQ(d.findChildren<QTabWidget*>().size(), 1);
        QTabWidget* pages = d.pages();
        // An unused tab is hidden, not removed. The count stays at 4 and the page numbers do not
        // shift, so page 3 is the mail page for any of these forms.
        ASSERT_EQ(pages->count(), 4);
        EXPECT_EQ(pages->tabText(1), qs("Пути для отбоек"));
        EXPECT_EQ(pages->isTabVisible(1), c.masks > 0);
        if (c.masks == 0)
            continue;
        // Fields on a page that is not current do not count as visible, so the page is brought
        // forward before they are counted.
        pages->setCurrentIndex(1);
        QApplication::processEvents();
        QWidget* page = pages->widget(1);
        int fields = 0;
        for (kit::Entry* x : page->findChildren<kit::Entry*>())
            if (x->isVisible()) {
                ++fields;
                // A field can be visible and yet be squeezed to nothing by the layout, so its size
                // is checked as well: wide enough to type in and at least one line of text high.
                EXPECT_GT(x->width(), 100);
                EXPECT_GE(x->height(), x->fontMetrics().height());
            }
        EXPECT_EQ(fields, c.masks);
        // Counts the labels that begin like a mask or path prompt; other labels on the page are
        // left out. The total must equal the number of fields, so "DIVBK" needs three of both.
        int prompts = 0;
        bool first = false;
        for (QLabel* p : page->findChildren<QLabel*>())
            if (p->isVisible() &&
                (p->text().startsWith(qs("Маска")) || p->text().startsWith(qs("Путь")))) {
                ++prompts;
                first |= p->text() == qs(c.firstPrompt);
            }
        EXPECT_EQ(prompts, c.masks) << "a prompt for every field, none without one";
        EXPECT_TRUE(first);
        if (std::string_view(c.code) == "DIVBK") {
            EXPECT_TRUE(d.grab().save(
                QString::fromStdString(tq::test::binaryDir() + "/tq_exd_form_paths_tab.png")));
        }
    }
    // Deleting: every control of the tabs is shown, none can be changed.
    ExdMainLocals l(*exd);
    // Opens the form stored by the first pass of the loop, which has id 1 in this journal.
    ExdFormEdit e(l, ExdFormEdit::Delete);
    ASSERT_EQ(e.open(1), 0);
    FormEditorWindow d(e);
    kit::Entry* name = entryOf(d, &e.rec, "szName");
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->isEnabled());
}

// "Отправитель" on the mail page offers the mail servers with the form's own sender chosen;
// the sender chosen there is the one "Тест" mails from and the one the form keeps.
TEST_F(Windows, TheFormEditorOffersTheMailServersAsSenders) {
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    // Stays at -1 if "Тест" never reaches the module, so it cannot be mistaken for one of the
    // sender numbers 3 and 7.
    int32_t testedFrom = -1;
    // Stands in for the mail module. The editor asks it for the senders and hands it the test
    // mailing, both through actions found by window and name. It is added before the editor is
    // made.
    ExdModule mail;
    mail.name = "mail-servers";
    // The answer has one line per sender: the number, a tab, then the text to show. The numbers 3
    // and 7 differ from the list positions 0 and 1, so mixing up the two would fail the test.
    mail.actions.push_back({ExdWindow::FormEditor, "Отправители", [](const ExdActionContext& c) {
                                *c.answer = "3\tОтдел  |  a@bank.ru\n7\tФилиал  |  b@bank.ru\n";
                                return 0;
                            }});
    mail.actions.push_back({ExdWindow::FormEditor, "Тест", [&](const ExdActionContext& c) {
                                testedFrom = c.id;
                                return 0;
                            }});
    exd->modules().add(std::move(mail));
    ZN_EXDList f;
    f.szNumForm = "101";
    f.szName = "Форма";
    f.lType = 1;
    f.lStatus = 1;
    std::string err;
    const int32_t id = exd->journal().mAdd_EXDList(f, err);
    ASSERT_GT(id, 0) << err;
    // The digits in front of the address end in 7, the number of "Филиал", which is why the list
    // opens at position 1.
    ASSERT_EQ(exd->journal().mPutAF(1, id, "000000000100007ops@bank.ru", "Ext_gEMail"), 0);
    ExdMainLocals l(*exd);
    ExdFormEdit e(l, ExdFormEdit::Change);
    ASSERT_EQ(e.open(id), 0);
    {
        FormEditorWindow d(e);
        QComboBox* senders = d.senderList();
        ASSERT_NE(senders, nullptr);
        ASSERT_EQ(senders->count(), 2);
        EXPECT_EQ(senders->itemText(0), qs("Отдел  |  a@bank.ru"));
        EXPECT_EQ(senders->currentIndex(), 1) << "the form's own sender is chosen";
        d.pages()->setCurrentIndex(3);
        d.show();
        QApplication::processEvents();
        EXPECT_TRUE(d.grab().save(
            QString::fromStdString(tq::test::binaryDir() + "/tq_exd_form_mail_tab.png")));
        // Position 0 is sender 3. The click below runs the action before it returns, so testedFrom
        // can be checked directly.
        senders->setCurrentIndex(0);
        QAbstractButton* test = test::buttonOf(d, "Тест");
        ASSERT_NE(test, nullptr);
        test->click();
        EXPECT_EQ(testedFrom, 3);
        QTimer::singleShot(0, &d, [&d] { d.accept(); });
        ASSERT_EQ(d.run(), 1);
    }
    ASSERT_EQ(e.save(), 0);
    std::string stored;
    exd->journal().mGetAF(1, id, stored, "Ext_gEMail");
    // Compared with the text stored at the start, the 7 has become 3; the other digits and the
    // address are unchanged.
    EXPECT_EQ(stored, "000000000100003ops@bank.ru");
}

// "Да" on a form without its name or number keeps the dialog open and says what is missing;
// with both the form is saved, its number as the number picture shows it, and the tree shows
// the number the editor showed.
TEST_F(Windows, AFormWithoutNumberOrNameIsRefusedAndTheNumberIsKeptAsShown) {
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    ExdMainLocals l(*exd);
    // Every field as a new form leaves it: under a text picture the number is blank, under
    // the number picture it shows "000" and the name is what is missing.
    struct Refusal {
        const char* picture;
        const char* text;
        const char* focus;
    } refusals[] = {{"@s12", "Не задан номер формы", "szNumForm"},
                    {"@n03", "Не задано название формы", "szName"}};
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.picture);
        // Set before the editor is opened, because the picture decides what an untouched number
        // looks like and therefore which field is found missing.
        exd->SZNUMFORMFORMAT = r.picture;
        ExdFormEdit e(l, ExdFormEdit::New);
        ASSERT_EQ(e.open(0), 0);
        FormEditorWindow d(e);
        d.show();
        // Two boxes with the same text are expected: one from d.accept(), one from e.save(), which
        // makes the check again.
        ui.on("Внимание!", r.text, BtnOk, 2);
        d.accept();
        QApplication::processEvents();
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        EXPECT_EQ(d.focusWidget(), entryOf(d, &e.rec, r.focus));
        EXPECT_EQ(e.save(), -1) << "a caller past the dialog writes nothing either";
        Queue<ZN_EXDList> forms;
        exd->journal().mFill_qList(forms);
        EXPECT_TRUE(forms.empty());
    }
    std::vector<test::Box> boxes = ui.boxes();
    // Two pictures with two refusals each make four boxes.
    ASSERT_EQ(boxes.size(), 4u) << ui.transcript();
    EXPECT_EQ(boxes[0].icon, Icon::Warning);

    ExdFormEdit e(l, ExdFormEdit::New);
    ASSERT_EQ(e.open(0), 0);
    {
        FormEditorWindow d(e);
        entryOf(d, &e.rec, "szName")->setText(qs("Отчет"));
        // The picture is still "@n03" from the last pass above, so the typed "0" is kept as "000".
        entryOf(d, &e.rec, "szNumForm")->setText(qs("0"));
        QTimer::singleShot(0, &d, [&d] { d.accept(); });
        ASSERT_EQ(d.run(), 1);
    }
    ASSERT_EQ(e.save(), 0);
    ZN_EXDList stored;
    exd->journal().mGet_EXDList_rec(stored, e.LOC_ID);
    EXPECT_EQ(stored.szNumForm, "000");
    EXPECT_EQ(stored.szName, "Отчет");

    // The tree after the save shows the number as the editor shows it; a number that is no
    // number of digits, or wider than the picture, stays as typed.
    std::size_t row = l.treePos(e.LOC_ID);
    ASSERT_NE(row, 0u);
    EXPECT_EQ(l.qTree[row].SZNUMFORM, "000");
    // The first pair is spelled out so that the element type can be deduced and the others can
    // stay plain braces. Under "@n03", "7" is padded to "007", "1234" is too wide and "12A" is not
    // all digits. The number goes straight into the record, so save() alone is tested.
    for (auto [typed, kept] : {std::pair{"7", "007"}, {"1234", "1234"}, {"12A", "12A"}}) {
        SCOPED_TRACE(typed);
        ExdFormEdit c(l, ExdFormEdit::Change);
        ASSERT_EQ(c.open(e.LOC_ID), 0);
        c.rec.szNumForm = typed;
        ASSERT_EQ(c.save(), 0);
        exd->journal().mGet_EXDList_rec(stored, e.LOC_ID);
        EXPECT_EQ(stored.szNumForm, kept);
    }
}

TEST_F(Windows, GroupFilesWithSentReportsAreNotDeleted) {
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    // Two group files of the same year, of which "busy" gets a sent report through its id. A load
    // for 2024 must list both.
    int32_t busy = exd->journal().mAdd_EXDGF_Short("busy.arj", dateFromYmd(2024, 3, 5), 8);
    int32_t idle = exd->journal().mAdd_EXDGF_Short("idle.arj", dateFromYmd(2024, 4, 5), 8);
    int32_t sent = exd->journal().mAdd_EXDSent_Short(1, 5, busy, "", "20240305101010", "20240301",
                                                     "1234", "0409101");
    ASSERT_GT(sent, 0);
    GroupFilesWindow w(*exd);
    // The year selects what load() reads, so it is set first.
    w.year.LYEAR = 2024;
    w.load();
    ASSERT_EQ(w.rows().records(), 2u);
    // The order of the rows is not taken for granted: the row is found by id, and the other of the
    // two is later deleted as busyRow == 1 ? 2 : 1.
    std::size_t busyRow = w.rows()[1].ID == busy ? 1 : 2;
    EXPECT_EQ(w.rows()[busyRow].LCOUNT, 1);
    ui.on("", "Удалять нельзя - есть дочерние записи", BtnOk, 1);
    EXPECT_FALSE(w.deleteRow(busyRow));
    // The question names the id of the record, so this answer fits only if the row without reports
    // is the one about to be deleted.
    ui.on("Внимание!", "Вы уверены удаляя запись ID =  " + std::to_string(idle) + "?", BtnYes, 1);
    EXPECT_TRUE(w.deleteRow(busyRow == 1 ? 2 : 1));
    EXPECT_EQ(w.rows().records(), 1u);
}

// The window edits a working copy, seen through work(). Ticking a line fills in its default folder
// if the folder is empty, and leaving with 0 must drop the changes.
TEST_F(Windows, FurtherCopiesFillDefaultsOnlyIntoEmptyFolders) {
    tqFtsExt entry;
    {
        ExtPathsWindow w(entry, 3, "\\\\srv\\rep");
        EXPECT_EQ(w.windowTitle(), qs("Дополнительные пути ФНС Z211 - запрос по счетам"));
        EXPECT_FALSE(w.removeBox()->isEnabled());
        // The default is the given root followed by a fixed tail: "\\srv\rep" gives
        // "\\srv\rep\IZ_FNS\Z211\SPR_KVIT\" and the date marks. They stay as marks here and are
        // not replaced by a date.
        w.useBox(4)->setChecked(true);
        EXPECT_EQ(w.work().SZPATH4, "\\\\srv\\rep\\IZ_FNS\\Z211\\SPR_KVIT\\~y4~\\~m2~\\~d2~\\");
        w.useBox(4)->setChecked(false);
        EXPECT_EQ(w.work().SZPATH4, "\\\\srv\\rep\\IZ_FNS\\Z211\\SPR_KVIT\\~y4~\\~m2~\\~d2~\\")
            << "unticking never changes the folder";
        // With a folder of the operator's own in the field, ticking again must not bring the
        // default back.
        w.pathEntry(4)->setText(qs("D:\\own\\"));
        w.useBox(4)->setChecked(true);
        EXPECT_EQ(w.work().SZPATH4, "D:\\own\\");
        w.overrideBox()->setEnabled(true);
        w.overrideBox()->setChecked(true);
        // "Отказ": the entry stays as it was.
        QTimer::singleShot(0, &w, [&w] { w.closeWith(0); });
        EXPECT_EQ(w.run(), 0);
    }
    EXPECT_EQ(entry.FUSE4, 0);
    EXPECT_EQ(entry.SZPATH4, "");
    {
        ExtPathsWindow w(entry, 6, "");
        EXPECT_FALSE(w.useBox(2)->isEnabled());
        EXPECT_FALSE(w.useBox(4)->isEnabled());
        EXPECT_TRUE(w.useBox(1)->isEnabled());
        EXPECT_TRUE(w.useBox(5)->isEnabled());
        w.useBox(1)->setChecked(true);
        EXPECT_EQ(w.work().SZPATH1, "") << "the source message has no default";
    }
}

// Tab goes through the lines as the window lists them; the encrypted-copy line starts at its
// "...".
TEST_F(Windows, FurtherCopiesAreMetLineByLineWithTheEncryptedLineFromItsButton) {
    tqFtsExt entry;
    ExtPathsWindow w(entry, 3, "");
    std::vector<QWidget*> chain;
    for (int n : {1, 2})
        chain.insert(chain.end(), {w.useBox(n), w.pathEntry(n), w.lookupButton(n)});
    chain.insert(chain.end(), {w.lookupButton(6), w.useBox(6), w.pathEntry(6), w.useBox(3)});
    // Compares neighbours, so it stops one short of the end. The last box is checked as the
    // successor of the folder before it.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        SCOPED_TRACE(i);
        QWidget* next = chain[i]->nextInFocusChain();
        // Parts of a control (a line edit's own children) are passed over.
        while (next && next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        EXPECT_EQ(next, chain[i + 1]);
    }
}

TEST_F(Windows, TheMenuEntryOpensTheWindowInTheFrameAndItsFrameGoesWithIt) {
    addForms();
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    // The area and the bound windows are shared by the whole process. Both are put back at the
    // end, since area is a local and later tests would otherwise find a pointer to a destroyed
    // object.
    kit::setMdiArea(&area);
    ExdWindows* before = ExdWindows::bound();
    setupExchangeCoreWindows();
    EXPECT_EQ(exd->mExchangeMainWindow(), 0);
    ASSERT_EQ(area.subWindowList().size(), 1);
    auto* w = qobject_cast<ExchangeMainWindow*>(area.subWindowList()[0]->widget());
    ASSERT_NE(w, nullptr);
    settle(*w);
    // Chosen again while it is open, behind another window: the same window comes forward,
    // with its one receipt timer.
    QMdiSubWindow* other = area.addSubWindow(new QWidget);
    other->show();
    area.setActiveSubWindow(other);
    // The window is now both minimized and behind another. Choosing the entry has to undo both,
    // which the checks below look at separately.
    area.subWindowList()[0]->showMinimized();
    EXPECT_EQ(exd->mExchangeMainWindow(), 0);
    QApplication::processEvents();
    // Two frames are this window and the other one; a second exchange window would make three.
    // subWindowList() lists frames in order of creation, so index 0 remains the exchange window.
    ASSERT_EQ(area.subWindowList().size(), 2);
    EXPECT_EQ(area.activeSubWindow(), area.subWindowList()[0]);
    EXPECT_FALSE(area.subWindowList()[0]->isMinimized());
    EXPECT_EQ(area.findChildren<ExchangeMainWindow*>().size(), 1);
    other->close();
    QApplication::processEvents();
    ui.on("Внимание!", "Есть неотправленные файлы 3||Выйти?", BtnYes, 1);
    area.subWindowList()[0]->close();
    QApplication::processEvents();
    // A second pass for events that are still posted after the first, so that the frame is gone
    // before the list is checked.
    QApplication::processEvents();
    EXPECT_TRUE(area.subWindowList().isEmpty());

    // Once closed, the entry opens a new one.
    EXPECT_EQ(exd->mExchangeMainWindow(), 0);
    ASSERT_EQ(area.subWindowList().size(), 1);
    // The pointer from the first opening refers to a window that no longer exists, so it is taken
    // again from the new frame.
    w = qobject_cast<ExchangeMainWindow*>(area.subWindowList()[0]->widget());
    ASSERT_NE(w, nullptr);
    settle(*w);
    ui.on("Внимание!", "Есть неотправленные файлы 3||Выйти?", BtnYes, 1);
    area.subWindowList()[0]->close();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(area.subWindowList().isEmpty());

    // A bank without its identity: the window closes itself, its frame with it.
    exd->SZBANKREGN = "";
    ui.on("Внимание!", "Настройте и сохраните!", BtnOk, 1);
    ui.on("TQ_EXD", "Настройки", BtnOk, 1);
    ui.on("Внимание!", "Список форм не открыт", BtnOk, 1);
    EXPECT_EQ(exd->mExchangeMainWindow(), -1);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(area.subWindowList().isEmpty());
    kit::setMdiArea(nullptr);
    ExdWindows::bind(before);
}

TEST_F(Windows, TheMainWindowOpensTheSentListTheSentViewAndTheGroupFileView) {
    addForms();
    exd->mPutIniValue("lListTree", "1");
    RecordedSentWindows rec;
    // bind() returns what was bound before. rec is a local, so the earlier binding has to be
    // restored before the test ends.
    ExdSentWindows* before = ExdSentWindows::bind(&rec);
    int32_t gf = exd->journal().mAdd_EXDGF_Short("group.arj", dateFromYmd(2024, 3, 5), 8);
    // A report of form 1 in the group file above. DTMF and DTMR both fall on 5 March 2024 and DTMO
    // on 1 March, so the choice of day below tells them apart.
    ZN_EXDSent r;
    r.ID_List = 1;
    r.ID_GF = gf;
    r.OKUD = "0409101";
    r.DTMO = "20240301";
    r.DTMF = "20240305101010";
    r.DTMR = "20240305121212";
    int32_t sent = exd->journal().mAdd_EXDSent_Rec(r);
    ASSERT_GT(sent, 0);
    {
        ExchangeMainWindow w(*exd);
        w.show();
        ASSERT_TRUE(w.start());
        settle(w);
        // F6: the sent list of the selected form, with the window's receipts shared meanwhile.
        w.formList()->select(2);
        int32_t form = w.locals().qZN_EXDList[2].ID;
        pressShortcut(w, QKeySequence(Qt::Key_F6));
        ASSERT_EQ(rec.opened.size(), 1u);
        EXPECT_EQ(rec.opened[0], "sent list " + std::to_string(form));
        EXPECT_TRUE(rec.receiptsShared);
        EXPECT_EQ(exd->PQKVT, nullptr) << "the receipts are shared only while it is open";
        // The tab "Отправленные" on the registration day: Enter views the report.
        w.sentDateEdit()->setDate(QDate(2024, 3, 5));
        ASSERT_EQ(w.sentList()->model()->rowCount(), 1);
        w.sentList()->select(1);
        pressEnter(w.sentList());
        ASSERT_EQ(rec.opened.size(), 2u);
        EXPECT_EQ(rec.opened[1], "view sent " + std::to_string(sent));
        settle(w);
        ui.on("Внимание!", "Есть неотправленные файлы 3||Выйти?", BtnYes, 1);
        w.close();
    }
    // The group files window: Enter on a row opens that group file's view.
    GroupFilesWindow g(*exd);
    g.year.LYEAR = 2024;
    g.load();
    ASSERT_EQ(g.rows().records(), 1u);
    auto* list = g.findChild<kit::ListView*>();
    ASSERT_NE(list, nullptr);
    list->select(1);
    pressEnter(list);
    ASSERT_EQ(rec.opened.size(), 3u);
    EXPECT_EQ(rec.opened[2], "view gf " + std::to_string(gf));
    ExdSentWindows::bind(before);
}

TEST_F(Windows, TheSetupBindsTheWindowsAndUnboundOpenersSayNotAvailable) {
    // With nothing bound, an opener shows a message and returns EXD_NOT_AVAILABLE. The earlier
    // binding is kept so that it can be restored after the setup has put in its own.
    ExdWindows* before = ExdWindows::bind(nullptr);
    ui.on("TQ_EXD", "Раздел \"Групповые файлы\" в этой версии программы пока недоступен.", BtnOk,
          1);
    EXPECT_EQ(exd->mGroupFilesWindow(), EXD_NOT_AVAILABLE);
    setupExchangeCoreWindows();
    EXPECT_NE(ExdWindows::bound(), nullptr);
    ExdWindows::bind(before);
}

} // namespace
} // namespace tq
