// The step editor from the main window's entry: a form's own steps are listed and moved with
// the keys; a form without steps shows the default steps read-only with the note. The form
// window's choose-file tab lists the folder, takes the last file and follows the operator's
// choice of another one.
#include "../engine_fixture.h"

#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_windows.h"
#include "exchange/engine/ui/exchange_engine_windows.h"
#include "exchange/engine/ui/form_run_window.h"
#include "exchange/engine/ui/step_editor_window.h"
#include "exchange/engine/tools/key_tool_windows.h"
#include "platform/printers.h"
#include "platform/ui/report_preview.h"
#include "formats/dbf.h"
#include "formats/ui/window_steps.h"
#include "platform/codepage.h"
#include "platform/isam/isam_file.h"
#include "support/regulator_traits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace tq {
namespace {

namespace sfs = std::filesystem;

using test::until;

// The override hides the base SetUp, so it has to call it by name. The base runs first, so the
// fixture's own state is ready before setupExchangeEngineWindows() is called. Both run again
// before each test.
struct StepEditorWindowTest : test::EngineFixture {
    void SetUp() override {
        test::EngineFixture::SetUp();
        setupExchangeEngineWindows();
    }
};

// The handler given to whenOpen has to be registered before mStepEditor opens the window, because
// everything done to the window happens inside it. The seen flag, checked after the call, proves
// that the handler ran, since its expectations would otherwise be skipped unnoticed.
TEST_F(StepEditorWindowTest, OwnStepsMoveAndDefaultStepsStayReadOnly) {
    int32_t id = addForm(1, "K1X", "101", {step(6, "a"), step(6, "b"), step(6, "c")});
    bool seen = false;
    test::whenOpen<StepEditorWindow>([&](StepEditorWindow* w) {
        seen = true;
        EXPECT_EQ(w->windowTitle(), qs("Обработка формы (" + std::to_string(id) + ")"));
        ASSERT_EQ(w->shown().records(), 3u);
        EXPECT_TRUE(w->changeButton()->isEnabled());
        EXPECT_TRUE(w->noteLabel()->text().isEmpty());
        // Rows count from 1. Moving "a" down from row 1 turns a, b, c into b, a, c, and the
        // selection has to follow the moved step to row 2, so that a second press would move the
        // same step on.
        w->stepList()->select(1);
        test::buttonOf(w, "Вниз")->click();
        EXPECT_EQ(w->stepList()->current(), 2u);
        EXPECT_EQ(w->shown()[2].szParam1.str(), "a");
        test::screenshot(w, "step_editor_window");
        w->closeWith(0);
    });
    ZN_EXDList form;
    exd->journal().mGet_EXDList_rec(form, id);
    EXPECT_EQ(exd->PCENGINE->mStepEditor(form, 5), 0);
    EXPECT_TRUE(seen);
    Queue<ZN_EXDStep> q;
    exd->journal().mGetSteps(q, id);
    // The order is kept in lSort, so the rows are sorted by it here instead of trusting the order
    // in which mGetSteps returns them. The first two must now be "b" and "a", which shows that the
    // move reached the journal and not just the window's list.
    q.sortBy([](const ZN_EXDStep& a, const ZN_EXDStep& b) { return a.lSort < b.lSort; });
    EXPECT_EQ(q[1].szParam1.str(), "b");
    EXPECT_EQ(q[2].szParam1.str(), "a");

    // The second form gets an empty step list, so the window falls back to the steps in
    // PQDEFSTEPS.
    int32_t bare = addForm(1, "K1Y", "102", {});
    test::whenOpen<StepEditorWindow>([&](StepEditorWindow* w) {
        EXPECT_EQ(w->shown().records(), exd->PQDEFSTEPS->records());
        EXPECT_EQ(w->noteLabel()->text(), qs("Шаги по умолчанию не меняются!"));
        EXPECT_FALSE(w->insertButton()->isEnabled());
        EXPECT_FALSE(w->changeButton()->isEnabled());
        EXPECT_FALSE(w->deleteButton()->isEnabled());
        w->closeWith(0);
    });
    exd->journal().mGet_EXDList_rec(form, bare);
    EXPECT_EQ(exd->PCENGINE->mStepEditor(form, 5), 0);
    // The queue still holds the first form's three steps. It is emptied so that the last check
    // speaks of this form alone: showing the default steps must not store them as the form's own.
    q.free();
    exd->journal().mGetSteps(q, bare);
    EXPECT_TRUE(q.empty());
}

// Makes a fixed-width column: the value is filled with spaces to exactly width characters, and a
// longer one would be cut. For example, padded("B:", 32) is "B:" followed by 30 spaces.
std::string padded(std::string v, std::size_t width) {
    v.resize(width, ' ');
    return v;
}

// The step form shows an encryption step through its panel: the key token as the setting's
// value, the carrier chosen from the Verba-OW carriers. Changing the carrier alone stores the
// step with only those columns changed; a new print step gets its panel when its kind is
// chosen and is stored with the panel's defaults.
TEST_F(StepEditorWindowTest, TheStepFormEditsAKindThroughItsPanel) {
    // The panel must show this value, while the stored parameter must keep the token
    // "~VerbaCode~". The comparison with want at the end fails if the resolved value is written
    // back in place of the token.
    exd->SZVERBACODE = "0001ABCDEF";
    // The parameter is laid out by position: the key token in columns 0 to 32, the carrier in 33
    // to 64, a "0" at 65 and the disk token from 66 on. The replacement further down depends on
    // these offsets.
    const std::string p1 =
        padded("~VerbaCode~", 33) + padded("B:", 32) + "0" + "~VerbaVirtualDisk~";
    int32_t id = addForm(1, "K1X", "101", {step(3, p1, "mf1", "~VerbaCodeFor~")});
    // The kinds as the settings module lists them.
    for (auto [kindId, name] :
         {std::pair{3, "Зашифровать память"}, std::pair{30, "Отправить файл на печать"}}) {
        tqStepKind k;
        k.ID = kindId;
        k.STR = name;
        exd->PQSTEPS->add(k);
    }
    bool formSeen = false;
    test::whenOpen<StepEditorWindow>([&](StepEditorWindow* w) {
        w->stepList()->select(1);
        // The handler for the step form is set inside the editor's handler and before the click
        // that opens the form. The one for the new step is set only after the first click has
        // returned, so each form meets its own checks.
        test::whenOpen<kit::Window>([&](kit::Window* f) {
            formSeen = true;
            auto* key = f->findChild<QLineEdit*>(qs("Зашифровать"));
            auto* device = f->findChild<QComboBox*>(qs("Устройство"));
            ASSERT_TRUE(key && device);
            EXPECT_EQ(fromQs(key->text()), "0001ABCDEF");
            EXPECT_EQ(fromQs(device->currentText()), "B:");
            EXPECT_GE(device->findText(u"A:"_qs), 0) << "the Verba-OW carriers are offered";
            device->setCurrentIndex(device->findText(u"A:"_qs));
            test::screenshot(f, "step_form_encrypt");
            test::buttonOf(f, "OK")->click();
        });
        w->changeButton()->click();
        test::whenOpen<kit::Window>([&](kit::Window* f) {
            auto* kind = f->findChild<QComboBox*>(u"StepKind"_qs);
            ASSERT_NE(kind, nullptr);
            // The space after the number is part of the search: "30 " cannot match a kind whose
            // number merely begins with 30, such as 300.
            ASSERT_GE(kind->findText(qs("30 "), Qt::MatchStartsWith), 0)
                << kind->count() << " " << kind->itemText(0).toStdString();
            // Choosing the kind has to come before the fields are looked up, because the font,
            // printer and file name fields belong to the panel of that kind.
            kind->setCurrentIndex(kind->findText(qs("30 "), Qt::MatchStartsWith));
            auto* font = f->findChild<QLineEdit*>(qs("Шрифт"));
            ASSERT_NE(font, nullptr);
            EXPECT_EQ(fromQs(font->text()), "Courier New");
            EXPECT_NE(f->findChild<QComboBox*>(qs("Принтер")), nullptr);
            f->findChild<QLineEdit*>(qs("Имя файла"))->setText(u"rep.txt"_qs);
            test::screenshot(f, "step_form_print");
            test::buttonOf(f, "OK")->click();
        });
        w->insertButton()->click();
        w->closeWith(0);
    });
    ZN_EXDList form;
    exd->journal().mGet_EXDList_rec(form, id);
    EXPECT_EQ(exd->PCENGINE->mStepEditor(form, 5), 0);
    EXPECT_TRUE(formSeen);
    Queue<ZN_EXDStep> q;
    exd->journal().mGetSteps(q, id);
    // Sorted by ID and not by lSort: the inserted step is expected to have the higher ID, so q[1]
    // is the changed step and q[2] the new one.
    q.sortBy([](const ZN_EXDStep& a, const ZN_EXDStep& b) { return a.ID < b.ID; });
    ASSERT_EQ(q.records(), 2u) << ui.transcript();
    std::string want = p1;
    // Overwrites just the 32 carrier columns that start at 33. The new text has the same width, so
    // the "0" at 65 and the disk token after it keep their places.
    want.replace(33, 32, padded("A:", 32));
    EXPECT_EQ(q[1].szParam1.str(), want);
    EXPECT_EQ(q[1].szParam2.str(), "mf1");
    EXPECT_EQ(q[1].szParam3.str(), "~VerbaCodeFor~");
    EXPECT_EQ(q[2].lStep, 30);
    EXPECT_EQ(q[2].szParam1.str(), "rep.txt");
    const std::string p3 = q[2].szParam3.str();
    // The slices below reach up to column 109 (104 plus 6 characters), so a shorter string stops
    // the test here; substr throws when its start lies beyond the end.
    ASSERT_GE(p3.size(), 110u) << p3;
    EXPECT_EQ(p3.substr(65, 12), "1Courier New");
    EXPECT_EQ(p3.substr(104, 6), "80  40");
}

// Deleting shows the step with every field closed and "OK" ready; the step is what the file
// holds, so a step removed from the file meanwhile is said, not edited from the stale row.
TEST_F(StepEditorWindowTest, DeleteShowsTheStepClosedAndAStaleRowIsSaid) {
    int32_t id = addForm(1, "K1X", "101", {step(16, "exec x"), step(6, "b")});
    tqStepKind k;
    k.ID = 16;
    k.STR = "Запросить данные в АБС";
    exd->PQSTEPS->add(k);
    // The expected message box and its answer are set in advance. It belongs to the change of the
    // stale row near the end of the handler, not to the deletion.
    ui.on("Ошибка чтения шага", "Подробности: Error: get(dbEXDSteps, s:iID) ", BtnOk);
    int forms = 0;
    test::whenOpen<StepEditorWindow>([&](StepEditorWindow* w) {
        w->stepList()->select(1);
        test::whenOpen<kit::Window>([&](kit::Window* f) {
            ++forms;
            EXPECT_EQ(f->windowTitle(), u"Удаление шага"_qs);
            for (QWidget* c : f->findChildren<QWidget*>()) {
                // QAbstractButton also covers check boxes and radio buttons, so these must be
                // closed as well. Labels and plain containers are no input and are passed over.
                const bool input = qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) ||
                                   qobject_cast<QAbstractButton*>(c);
                auto* b = qobject_cast<QPushButton*>(c);
                if (!input || (b && (b->text() == u"OK"_qs || b->text() == u"Отказ"_qs)))
                    continue;
                // An editable combo box has a line edit as its child. The combo box is checked in
                // its own right, so its inner field is skipped.
                if (qobject_cast<QLineEdit*>(c) && qobject_cast<QComboBox*>(c->parent()))
                    continue;
                EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString() << " "
                                             << c->metaObject()->className();
            }
            // hasFocus() is true only while the window is active. focusWidget() names the child
            // that would get the focus, so the check also holds when the platform has not
            // activated the form.
            EXPECT_TRUE(test::buttonOf(f, "OK")->hasFocus() ||
                        f->focusWidget() == test::buttonOf(f, "OK"));
            test::buttonOf(f, "OK")->click();
        });
        w->deleteButton()->click();
        ASSERT_EQ(w->shown().records(), 1u);
        // The other step goes from the file behind the window's back.
        exd->journal().mWithJournal([&] {
            // remove() takes no key and acts on the record just read, so the get by ID has to
            // succeed first. The window is not told: its row 1 still shows the step that has gone.
            isam::IsamFile* file = exd->journal().file(jfSteps);
            ZN_EXDStep r;
            r.ID = w->shown()[1].ID;
            EXPECT_EQ(file->get(1, &r), 0);
            EXPECT_EQ(file->remove(), 0);
            return 0;
        });
        w->stepList()->select(1);
        w->changeButton()->click();
        w->closeWith(0);
    });
    ZN_EXDList form;
    exd->journal().mGet_EXDList_rec(form, id);
    EXPECT_EQ(exd->PCENGINE->mStepEditor(form, 5), 0);
    EXPECT_EQ(forms, 1) << ui.transcript();
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    Queue<ZN_EXDStep> q;
    exd->journal().mGetSteps(q, id);
    // Both steps are gone by different ways, the first through the form's "OK" and the second
    // straight from the file. The failed change must not have written the stale row back.
    EXPECT_TRUE(q.empty());
}

// The sub-tabs "DBF" and "Uch" of the choose-file tab: whether each is shown.
std::pair<bool, bool> recordTabsShown(QWidget* w) {
    // The tab widget is recognised by its two titles, as the window may hold other tab widgets.
    for (QTabWidget* t : w->findChildren<QTabWidget*>())
        if (t->count() == 2 && t->tabText(0) == u"DBF"_qs && t->tabText(1) == u"Uch"_qs)
            return {t->isTabVisible(0), t->isTabVisible(1)};
    // ADD_FAILURE records the failure and goes on, which a function returning a value needs: the
    // fatal ASSERT macros work only in void functions.
    ADD_FAILURE() << "no DBF/Uch tabs";
    return {false, false};
}

// A founders' text chosen on the tab: its totals stand under the headings of the five number
// columns (two decimals, the votes four).
TEST_F(StepEditorWindowTest, TheFoundersTotalsStandInTheHeadings) {
    sfs::create_directories(dir / "in");
    // Builds one record of 48 quoted fields separated by commas. The percentage goes into fields
    // 21 and 23 and the sum into 22 and 24, so the intended and the paid share get equal totals;
    // field 35 gives the votes.
    auto line = [](const std::string& pct, const std::string& sum) {
        std::vector<std::string> f(48, "");
        f[2] = "2";
        f[4] = "ООО Ромашка";
        f[21] = f[23] = pct;
        f[22] = f[24] = sum;
        f[35] = "0.3333";
        f[44] = "1";
        std::string s = "\"";
        for (std::size_t i = 0; i < f.size(); ++i)
            s += f[i] + (i + 1 < f.size() ? "\",\"" : "\"");
        return s + "\r\n";
    };
    // The two records are chosen to test adding and rounding: 10.5 + 20.25 = 30.75, 1000000.10 +
    // 0.205 = 1000000.305, shown as 1000000.31, and 0.3333 twice gives 0.6666, which two decimals
    // would spoil.
    test::writeFile(dir / "in" / "UCH_F2.txt",
                    cp1251ToCp866("BEGIN_FORM UCH_F2\r\n" + line("10.5", "1000000.10") +
                                  line("20.25", "0.205") + "END_FORM UCH_F2\r\n"));
    const std::string folder = fs::fromPosix((dir / "in").string()) + "\\";
    int32_t id = addForm(8, "UCH", "8", {step(15, folder + "UCH*.txt"), step(35, "")});
    bool seen = false;
    test::whenOpen<FormRunWindow>([&](FormRunWindow* w) {
        seen = true;
        // The button becomes enabled only some time after the window opens, so the test waits for
        // it before it reads the lists.
        ASSERT_TRUE(until([&] { return w->nextButton()->isEnabled(); })) << ui.transcript();
        kit::ListView* founders = nullptr;
        // The founders' list is found by the heading of its second column. The column count is
        // tested first, so that lists with a single column are passed over.
        for (kit::ListView* l : w->findChildren<kit::ListView*>())
            if (l->model()->columnCount() > 1 &&
                l->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString() ==
                    u"Участник"_qs)
                founders = l;
        ASSERT_NE(founders, nullptr);
        QStringList headings;
        for (int c = 2; c <= 6; ++c)
            headings << founders->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_EQ(recordTabsShown(w), (std::pair{false, true}));
        EXPECT_EQ(headings, (QStringList{u"Предполагаемое участие\n30.75"_qs,
                                         u"Предполагаемое участие\n1000000.31"_qs,
                                         u"Оплаченное участие\n30.75"_qs,
                                         u"Оплаченное участие\n1000000.31"_qs,
                                         u"Голосов\n0.6666"_qs}));
        w->reject();
    });
    EXPECT_EQ(exd->PCENGINE->mFormRunWindow(id), 0);
    EXPECT_TRUE(seen);
}

// Key generation prints the registration cards of the new set: the preview shows them, and the
// page image of each card is kept beside the keys under the key number (and personal code).
TEST_F(StepEditorWindowTest, KeyCardsLeaveTheirPageImagesBesideTheKeys) {
    exd->mPutIniValue("szGenPath", fs::fromPosix((dir / "gen").string()));
    exd->mPutIniValue("szGenSignNums", "03-10");
    exd->mPutIniValue("szGenTUName", "-");
    exd->mPutIniValue("szBankName", "Банк");
    exd->mPutIniValue("szGenFIO", "");
    exd->mPutIniValue("GenKeyes_LastSer", "123456");
    ui.on("Внимание!", "Создание ключей завершено!", BtnOk);
    bool previewed = false;
    test::whenOpen<kit::Window>([&](kit::Window* w) {
        EXPECT_EQ(w->windowTitle(), u"Создание ключей"_qs);
        // The cards' printer: the print system's printers, its default one chosen.
        auto* printer = w->findChild<QComboBox*>(u"Printer"_qs);
        ASSERT_NE(printer, nullptr);
        EXPECT_EQ(std::size_t(printer->count()), printers::list().size());
        // A machine may have no default printer; then only the number of printers offered is
        // compared.
        if (!printers::defaultPrinter().empty()) {
            EXPECT_EQ(fromQs(printer->currentText()), printers::defaultPrinter());
        }
        // The preview opens out of the click on "Создать", so its handler must be in place before
        // that click.
        test::whenOpen<kit::ReportPreviewWindow>([&](kit::ReportPreviewWindow* p) {
            previewed = true;
            p->closeWith(2);
        });
        test::buttonOf(w, "Создать")->click();
        w->closeWith(0);
    });
    // genKeys is called through the bound object, so the test stops here when nothing is bound
    // instead of dereferencing a null pointer.
    ASSERT_NE(KeyToolWindows::bound(), nullptr);
    KeyToolWindows::bound()->genKeys(*exd);
    EXPECT_TRUE(previewed) << ui.transcript();
    std::vector<std::string> images;
    for (const auto& e : sfs::recursive_directory_iterator(dir / "gen"))
        if (e.path().extension() == ".png")
            images.push_back(e.path().filename().string());
    // Directory iteration has no fixed order. After sorting, the shorter name comes first, because
    // "." sorts before the digits: 1234.png stands before 123401.png.
    std::sort(images.begin(), images.end());
    ASSERT_EQ(images.size(), 2u) << ui.transcript();
    EXPECT_EQ(images[0].size(), 8u) << images[0]; // the key number's four digits and ".png"
    EXPECT_EQ(images[1].size(), 10u) << images[1]; // with the two-digit personal code
    EXPECT_EQ(images[1].substr(0, 4), images[0].substr(0, 4));
}

// The folder holds two files, and the window starts on the last one, CB_b0bb.dbf in row 2.
// Selecting row 1 must change the chosen file and the saved extension kept in exd, not just the
// highlighted row.
TEST_F(StepEditorWindowTest, TheChooseFileTabFollowsTheOperatorsChoice) {
    test::RegulatorTraits traits(*exd);
    sfs::create_directories(dir / "in");
    for (const char* n : {"CB_a1aa.dbf", "CB_b0bb.dbf"}) {
        Queue<tqDbfFz115> q;
        tqDbfFz115 r;
        r.NUMB_P = n;
        q.add(r);
        ASSERT_EQ(cDBF().mQueue2DBF((dir / "in" / n).string(), q, cDBF::kLabelNames), 0);
    }
    const std::string folder = fs::fromPosix((dir / "in").string()) + "\\";
    int32_t id = addForm(4, "FZ115", "115", {step(15, folder + "*.dbf"), step(35, "")});
    bool seen = false;
    test::whenOpen<FormRunWindow>([&](FormRunWindow* w) {
        seen = true;
        ASSERT_TRUE(until([&] { return w->nextButton()->isEnabled(); })) << ui.transcript();
        EXPECT_EQ(w->currentTab(), "Выбрать файл");
        ASSERT_EQ(w->shownFolder().records(), 2u);
        EXPECT_EQ(w->folderList()->current(), 2u);
        EXPECT_EQ(w->windowTitle(), qs("Выбран файл: " + folder + "CB_b0bb.dbf"));
        EXPECT_EQ(recordTabsShown(w), (std::pair{true, false}));
        w->folderList()->select(1);
        // Lets queued events run, so that whatever the selection set off has taken effect before
        // exd is read.
        QApplication::processEvents();
        EXPECT_EQ(exd->SZSELECTEDFILE.str(), folder + "CB_a1aa.dbf");
        EXPECT_EQ(exd->SZSAVEDEXT.str(), ".adbf");
        w->nextButton()->click();
        // The handler never closes the window itself: going on with the chosen file has to end the
        // run and hide it, and the wait gives that work time to finish.
        ASSERT_TRUE(until([&] { return !w->isVisible(); })) << ui.transcript();
    });
    EXPECT_EQ(exd->PCENGINE->mFormRunWindow(id), 0);
    EXPECT_TRUE(seen);
}

} // namespace
} // namespace tq
