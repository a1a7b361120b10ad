// The windows of the information messages offscreen: the frame window of each view in its
// modes, the creation dialogs, and the prints read back from PDF with pdftotext.
#include "platform/clock.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/report_render.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_workplace.h"
#include "ufebs/info/ed499.h"
#include "ufebs/core/ui/ed_frame_window.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/info/cash_windows.h"
#include "ufebs/info/ed2xx.h"
#include "ufebs/info/ed4xx.h"
#include "ufebs/info/ed7xx.h"
#include "ufebs/info/ui/info_dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace tq {
namespace {

using test::TempDir;

// The date tests below count on this falling on a Friday, the 15th: the mode 3 file name carries
// "15" and the printed notice must contain "Пятница".
const int32_t kDay = 81527; // 15 March 2024

struct Assembled {
    // The constructor does the assembling, so a function-local static of this type runs it exactly
    // once.
    Assembled() { assembleUfebs(); }
};

// Opens each model it is given, keeps a screenshot and what it showed, closes with 0.
struct Shots : EdFrameWindows {
    std::string dir;
    std::vector<std::string> titles;
    // Run on every window opened while they are set, so a test replaces the list before it opens
    // the next view.
    std::vector<std::function<void(EdFrameWindow&)>> checks;
    // The window lives only until this returns. A check therefore has to read what it needs on the
    // spot and must not keep a pointer to the window or its buttons.
    int viewFrame(const EdFrameModel& m) override {
        EdFrameWindow w(m);
        w.show();
        titles.push_back(m.title);
        // The title is pushed first, so numbering starts at 1: the first window of a test is saved
        // as view1.png.
        const std::string name = dir + "/view" + std::to_string(titles.size()) + ".png";
        w.grab().save(QString::fromStdString(name));
        for (auto& c : checks)
            c(w);
        return 0;
    }
};

// Gives each test its own workplace object and temporary folder, and puts Shots in place of the
// real frame windows for as long as the test runs.
class InfoWindowsTest : public ::testing::Test {
protected:
    // The static local keeps the assembly to one run per process, even when the suite is set up
    // again by a repeated run.
    static void SetUpTestSuite() { static Assembled once; }
    void SetUp() override {
        u.mInit();
        u.LDATE = kDay;
        u.SZCODE = "4525999000";
        // TQ_SHOTS keeps the screenshots for review in a folder of one's own.
        const char* keep = std::getenv("TQ_SHOTS");
        // The folder has no trailing slash, so users of it add "/" themselves. QPixmap::save does
        // not create folders and its result is not checked, so a missing folder loses the pictures
        // without failing a test.
        shots.dir = keep ? keep : dir.str();
        previous = EdFrameWindows::bind(&shots);
    }
    // shots is a member of the fixture and dies with it, so the earlier binding has to come back
    // before that or later views would reach a destroyed object.
    void TearDown() override { EdFrameWindows::bind(previous); }
    // Saves the report as a PDF in the temporary folder and returns its text. The checks are
    // EXPECT because ASSERT cannot be used in a function that returns a value; after a failure the
    // caller still gets whatever text there was.
    std::string pdfText(const report::Report& r, const std::string& name) {
        const std::string pdf = (dir / name).string();
        EXPECT_TRUE(kit::savePdf(r, pdf));
        // "-layout" keeps the placing of the text on the page, and the final "-" sends it to
        // standard output, where it is captured.
        const auto t = test::run({"pdftotext", "-layout", pdf, "-"});
        EXPECT_EQ(t.exitCode, 0) << t.err;
        return t.out;
    }
    cUFEBC u;
    TempDir dir;
    Shots shots;
    EdFrameWindows* previous = nullptr;
};

// Runs a table of type, record and mode through the registry. Each view has to arrive at Shots,
// where the check of its case looks at the live window.
TEST_F(InfoWindowsTest, EveryViewOpensInItsModes) {
    gED277 n;
    n.EDNO = 17;
    n.EDDATE = kDay;
    n.GORGINFO.ORGNAME_PRN = "\"Банк\"";
    n.GFILEPOS.SZFN = "c:\\day\\ED277.xml";
    gED799 p;
    p.EDNO = 5;
    p.EDDATE = kDay;
    p.GREPLY.EDTYPE = 201;
    p.GREPLY.ANNOTATION = "Отказ";
    gED422 c;
    c.GED421.GCREDITOPTERMS.PQGUARANTEE.resize(2);
    c.GED421.GCREDITOPTERMS.PQGUARANTEE[0].AGREEMENTNUMBER = "A1";
    gED432 d;
    d.GDEPOSITTERMS.APPLICATIONRATE.v = 750;
    // rec is untyped, so nothing verifies that it points to the structure belonging to type; a new
    // case has to pair them correctly. The records are locals of the test and outlive the table.
    struct Case {
        const char* type;
        void* rec;
        int mode;
        std::function<void(EdFrameWindow&)> check;
    };
    // These four stay as constructed, so their views are also opened on records with nothing
    // filled in.
    gED408 r408;
    gED431 r431;
    gED421 r421;
    gED280 r280;
    const std::vector<Case> cases = {
        {"ED277", &n, 0,
         [](EdFrameWindow& w) {
             EXPECT_TRUE(w.findButton("Печать"));
             // Mode 0 only shows the record: there is no accept button at all, while the file
             // button is visible.
             EXPECT_FALSE(w.acceptButton());
             EXPECT_TRUE(w.fileButton()->isVisible());
         }},
        {"ED277", &n, 1,
         [](EdFrameWindow& w) {
             // ASSERT leaves only this lambda, not the test, which is enough to keep the next line
             // from using a null button.
             ASSERT_TRUE(w.acceptButton());
             EXPECT_EQ(fromQs(w.acceptButton()->text()), "Принять");
             // The file button still exists in mode 1 and is merely hidden, so this asks about
             // visibility and not for a null pointer.
             EXPECT_FALSE(w.fileButton()->isVisible());
         }},
        {"ED799", &p, 0, [](EdFrameWindow& w) { EXPECT_TRUE(w.findButton("Просмотр ED")); }},
        {"ED799", &p, 2,
         [](EdFrameWindow& w) {
             ASSERT_TRUE(w.acceptButton());
             // Same accept button as in mode 1, but for sending its caption is "В МЦИ" instead of
             // "Принять".
             EXPECT_EQ(fromQs(w.acceptButton()->text()), "В МЦИ");
             // The answer group is not shown when sending.
             EXPECT_FALSE(w.findButton("Просмотр ED"));
         }},
        {"ED280", &r280, 0, [](EdFrameWindow& w) { EXPECT_TRUE(w.findButton("Просмотр")); }},
        {"ED408", &r408, 1, [](EdFrameWindow& w) { EXPECT_TRUE(w.acceptButton()); }},
        {"ED421", &r421, 0, [](EdFrameWindow&) {}},
        {"ED422", &c, 0,
         [](EdFrameWindow& w) {
             ASSERT_TRUE(w.tabWidget());
             EXPECT_EQ(w.tabWidget()->count(), 2);
         }},
        {"ED431", &r431, 0, [](EdFrameWindow& w) { EXPECT_TRUE(w.findButton("Печать")); }},
        {"ED432", &d, 0,
         [](EdFrameWindow& w) {
             ASSERT_TRUE(w.tabWidget());
             EXPECT_EQ(fromQs(w.tabWidget()->tabText(1)), "ED431");
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.type) + " mode " + std::to_string(k.mode));
        const EdType* t = edRegistry().find(k.type);
        ASSERT_TRUE(t && t->view);
        // Assigning a new list drops the check of the previous case, which would otherwise run on
        // this window too.
        shots.checks = {k.check};
        // The deleter does nothing because the record is a local variable; a default one would try
        // to free stack memory.
        EdAny a{t, std::shared_ptr<void>(k.rec, [](void*) {})};
        EXPECT_EQ(edRegistry().view(u, a, k.mode), 0);
    }
    // One title per case shows that the windows were really opened. A view that returned 0 without
    // opening one would skip its check, and only this count would reveal it.
    EXPECT_EQ(shots.titles.size(), cases.size());
    // Mode 3 opens nothing and names the file.
    gED799 q;
    // The expected name is the current path, the type, the day of the month and the number padded
    // to nine digits: day 15 and number 123 give ED799_15_000000123.xml.
    q.EDNO = 123;
    q.EDDATE = kDay;
    u.SZCURRPATH = "/day/";
    EXPECT_EQ(edRegistry().view(
                  u, EdAny{edRegistry().find("ED799"), std::shared_ptr<void>(&q, [](void*) {})}, 3),
              1);
    EXPECT_EQ(q.GFILEPOS.SZFN.str(), "/day/ED799_15_000000123.xml");
    // The count has not moved since the loop, so mode 3 opened no window.
    EXPECT_EQ(shots.titles.size(), cases.size());
}

// Opens the deposit dialog on default data and changes the method, which must change the choice of
// conditions but not the condition already chosen. The ED240 and ED408 dialogs are then only
// built, shown and photographed.
TEST_F(InfoWindowsTest, DepositDialogSwitchesItsConditionsByMethod) {
    gED431 r;
    mED431Defaults(u, r);
    Ed431Form f;
    Ed431Dialog w(u, r, f);
    w.show();
    // The number of conditions offered for the starting method "3", kept to compare with the list
    // after the change.
    const int fixed = w.conditions()->count();
    EXPECT_EQ(fromQs(w.conditions()->currentText()), "1WF");
    // The drop-down's columns: the condition's code, name, placement day and terms.
    const QAbstractItemModel* kinds = w.conditions()->model();
    const char* const columns[] = {"Код", "Условние", "День размещения", "Срок возврата",
                                   "Срок дерозита"};
    // Fatal on a mismatch, because the loop below indexes the five expected headings by column
    // number.
    ASSERT_EQ(kinds->columnCount(), 5);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(fromQs(kinds->headerData(c, Qt::Horizontal).toString()), columns[c])
            << "column " << c + 1;
    w.grab().save(QString::fromStdString(shots.dir + "/ed431.png"));
    // The field is found by its content: the editable line showing "3". If a second editable line
    // showed "3" as well, the later one would be taken, so the defaults must keep this value
    // unique.
    QLineEdit* method = nullptr;
    for (QLineEdit* e : w.findChildren<QLineEdit*>())
        if (e->text() == QStringLiteral("3") && !e->isReadOnly())
            method = e;
    ASSERT_TRUE(method);
    method->setText(QStringLiteral("1"));
    // setText does not emit editingFinished or textEdited, as typing would, so the handler is
    // called directly.
    w.methodChanged();
    EXPECT_NE(w.conditions()->count(), fixed);
    // The condition itself stays until the operator picks another.
    EXPECT_EQ(fromQs(w.conditions()->currentText()), "1WF");

    Ed240Form f240;
    f240.LDATE = kDay;
    f240.INQUIRYDATE = kDay;
    // Nothing is asserted for this dialog and the next; they have to be constructed and drawn
    // without failing, and leave their pictures.
    Ed240Dialog w240(u, f240);
    w240.show();
    w240.grab().save(QString::fromStdString(shots.dir + "/ed240.png"));
    gED408 r408;
    r408.RESULTCODE = "1";
    Ed408Dialog w408(u, r408);
    w408.show();
    w408.grab().save(QString::fromStdString(shots.dir + "/ed408.png"));
}

// The ED242 list: Enter toggles the current row's mark as a double click does; a list without
// a date says so in Russian.
// A received notice opened for sending is shown as a view, with its default file name.
TEST_F(InfoWindowsTest, ReceivedNoticesInModeTwoAreViewsWithTheirFileName) {
    // The slash matters: the expected names below are this path followed directly by the type and
    // "_".
    u.SZCURRPATH = dir.str() + "/";
    for (const char* type : {"ED277", "ED280"}) {
        EdAny a = edRegistry().make(type);
        const EdType& t = *a.type;
        // Points into the record held by a, so after the view has run it shows the file name that
        // the view filled in.
        gFilePos* fp = edFilePos(t, a.rec.get());
        ASSERT_NE(fp, nullptr);
        // The dash stays unless a button with one of the two accepting captions is found, so "-"
        // afterwards means there was none.
        std::string accept = "-";
        shots.checks = {[&](EdFrameWindow& w) {
            for (auto* b : w.findChildren<QPushButton*>())
                if (b->text() == qs("В МЦИ") || b->text() == qs("Принять"))
                    accept = fromQs(b->text());
        }};
        EXPECT_EQ(t.view(u, a.rec.get(), 2), 0) << type;
        EXPECT_EQ(accept, "-") << type << ": no accept button in a view";
        // A position of 0 means the name begins with this text, for example "<dir>/ED277_". The
        // rest of the name is left open.
        EXPECT_EQ(fp->SZFN.str().find(dir.str() + "/" + type + "_"), 0u) << fp->SZFN.str();
        // The check holds a reference to accept, which ends with this pass of the loop, so it must
        // not remain in the list.
        shots.checks.clear();
    }
}

// The cash answers that are only received do the same through their own view model.
TEST_F(InfoWindowsTest, ReceivedCashAnswersInModeTwoAreViewsWithTheirFileName) {
    u.SZCURRPATH = dir.str() + "/";
    // Stands in for the cash windows and remembers only the mode of the view model; nothing is
    // drawn.
    struct Keep : InfoCashWindows {
        int mode = -1;
        int view(cUFEBC&, InfoViewModel& m) override {
            mode = m.mode;
            return 0;
        }
        int form(cUFEBC&, InfoFormModel&) override { return 0; }
        int editED462(cUFEBC&, gED462&, Ed462Choices&) override { return 0; }
    } keep;
    InfoCashWindows* before = InfoCashWindows::bind(&keep);
    for (const char* type : {"ED463", "ED465"}) {
        EdAny a = edRegistry().make(type);
        gFilePos* fp = edFilePos(*a.type, a.rec.get());
        ASSERT_NE(fp, nullptr);
        // Reset for each type, or the 0 left by ED463 would let ED465 pass without its view being
        // called.
        keep.mode = -1;
        EXPECT_EQ(a.type->view(u, a.rec.get(), 2), 0) << type;
        // The view is called with mode 2 but its model has to say 0, the viewing mode.
        EXPECT_EQ(keep.mode, 0) << type;
        EXPECT_EQ(fp->SZFN.str().find(dir.str() + "/" + type + "_"), 0u) << fp->SZFN.str();
    }
    // keep is a local object, so the former binding returns before it goes out of scope.
    InfoCashWindows::bind(before);
}

// The probe's "..." shows its history of the day through the workplace.
TEST_F(InfoWindowsTest, ProbeHistoryButtonAsksTheWorkplace) {
    struct Keep : InfoCashWindows {
        // A full copy, because the test looks through the actions and runs one after view() has
        // returned.
        InfoViewModel copy;
        int view(cUFEBC&, InfoViewModel& m) override {
            copy = m;
            return 0;
        }
        int form(cUFEBC&, InfoFormModel&) override { return 0; }
        int editED462(cUFEBC&, gED462&, Ed462Choices&) override { return 0; }
    } keep;
    // Records the arguments of history() as one line of text, so a single comparison covers all
    // four.
    struct Place : UfebsWorkplace {
        std::string asked;
        int mainWindow(cUFEBC&, int) override { return 0; }
        int loadDayInstance(cUFEBC&, int32_t, int) override { return 0; }
        int history(cUFEBC&, std::string_view type, std::string_view author, int32_t date,
                    int32_t no) override {
            asked = std::string(type) + " " + std::string(author) + " " + std::to_string(date) +
                    " " + std::to_string(no);
            return 0;
        }
    } place;
    InfoCashWindows* before = InfoCashWindows::bind(&keep);
    UfebsWorkplace* wasPlace = UfebsWorkplace::bind(&place);
    // a remains in scope until the action has run, so the record is still there for it.
    EdAny a = edRegistry().make("ED499");
    auto& r = *static_cast<gED499*>(a.rec.get());
    r.EDNO = 5, r.EDDATE = kDay, r.EDAUTHOR = "4525999000";
    a.type->view(u, a.rec.get(), 0);
    InfoCashWindows::bind(before);
    const InfoViewModel::Action* dots = nullptr;
    for (const auto& act : keep.copy.actions)
        if (act.text == "...")
            dots = &act;
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->tip, "Прохождение ED");
    // Called while place is still bound, since the history request goes to the workplace bound at
    // that moment. For this record it reads "ED499 4525999000 81527 5".
    dots->fn();
    UfebsWorkplace::bind(wasPlace);
    EXPECT_EQ(place.asked, "ED499 4525999000 " + std::to_string(kDay) + " 5");
}

// Checks the toggle in three places that have to agree: the row's mark, the count of marked rows
// and the text in the table cell.
TEST_F(InfoWindowsTest, Ed242ListTogglesWithEnterAndNamesAMissingDate) {
    std::vector<tqEDRequisiteList> src(2);
    for (int i = 0; i < 2; ++i) {
        src[static_cast<std::size_t>(i)].EDNO = i + 1;
        src[static_cast<std::size_t>(i)].EDDATE = kDay;
        src[static_cast<std::size_t>(i)].EDAUTHOR = "4525999000";
        src[static_cast<std::size_t>(i)].TRANSPORTFILENAME = "f" + std::to_string(i) + ".ed";
    }
    Ed242List l(u, src);
    ASSERT_EQ(l.rows.size(), 2u);
    Ed242Dialog w(u, l);
    // The second row is made current, so a toggle that always acted on the first row would be
    // caught.
    w.list()->setCurrentCell(1, 0);
    // Emits the signal of the Return shortcut directly, so the result does not depend on the
    // window having keyboard focus. Only Key_Return is matched, not the keypad's Key_Enter.
    auto enter = [&] {
        for (QShortcut* sc : w.findChildren<QShortcut*>())
            if (sc->key() == QKeySequence(Qt::Key_Return))
                emit sc->activated();
    };
    enter();
    EXPECT_EQ(l.rows[1].M.str(), "*");
    EXPECT_EQ(l.marked, 1);
    EXPECT_EQ(fromQs(w.list()->item(1, 0)->text()), "*");
    enter();
    EXPECT_EQ(l.rows[1].M.str(), "");
    EXPECT_EQ(l.marked, 0);

    test::ScriptedUi ui;
    ui.allowAll();
    // A zero date gives one message box and also drops the two rows listed before, so no old rows
    // remain under a missing date.
    l.fill(0);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].caption, "Создание ED242");
    EXPECT_EQ(ui.boxes()[0].text,
              "Дата выверки не задана: список пуст.||Подробности: loc:InquiryDate = 0");
    EXPECT_TRUE(l.rows.empty());
}

// "Сохранить" of ED431 takes the method only as one of its four codes and the amount only as
// one that reads; either typed wrong is refused with its rule and nothing is taken.
TEST_F(InfoWindowsTest, DepositDialogRefusesAMethodOrAmountTypedWrong) {
    test::ScriptedUi ui;
    gED431 r;
    mED431Defaults(u, r);
    // An amount in hundredths, 1234.56, set before the dialog is built. Its formatted text is how
    // the amount field is recognised below, and its value shows later that a refused save changed
    // nothing.
    r.GDEPOSITOPTERMS.APPLICATIONSUM.v = 123456;
    Ed431Form f;
    Ed431Dialog w(u, r, f);
    QLineEdit *method = nullptr, *sum = nullptr;
    for (QLineEdit* e : w.findChildren<QLineEdit*>()) {
        if (e->isReadOnly())
            continue;
        if (e->text() == QStringLiteral("3"))
            method = e;
        if (e->text() == qs(r.GDEPOSITOPTERMS.APPLICATIONSUM.text()))
            sum = e;
    }
    QPushButton* save = nullptr;
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (fromQs(b->text()) == "Сохранить")
            save = b;
    ASSERT_TRUE(method && sum && save);
    // Each entry spoils one field: "5" lies outside the codes 0 to 3, and "12,3,4" has two commas
    // and so does not read as an amount.
    const struct {
        QLineEdit* line;
        const char* typed;
        const char* caption;
        const char* said;
    } wrong[] = {
        {method, "5", "Способ проведения", "Способ проведения: допустимы коды: 0, 1, 2, 3. Введено \"5\""},
        {sum, "12,3,4", "Сумма депозита", "Сумма депозита: сумма - не более 18 цифр"},
    };
    for (const auto& c : wrong) {
        // The old text is put back at the end of the pass, so the next case has only its own field
        // wrong and gets only its own message.
        const QString was = c.line->text();
        c.line->setText(qs(c.typed));
        ui.on(c.caption, c.said, BtnOk, 1);
        save->click();
        // 1 is QDialog::Accepted; any other result means the save did not close the dialog as
        // accepted.
        EXPECT_NE(w.result(), 1) << c.typed;
        EXPECT_EQ(r.GDEPOSITOPTERMS.DEPOSITOPMETHOD.str(), "3");
        EXPECT_EQ(r.GDEPOSITOPTERMS.APPLICATIONSUM.v, 123456);
        c.line->setText(was);
    }
    // Exactly one box per wrong entry, counted before the valid save that follows.
    EXPECT_EQ(ui.boxes().size(), std::size(wrong)) << ui.transcript();
    method->setText(QStringLiteral("1"));
    sum->setText(QStringLiteral("5000000,5"));
    save->click();
    EXPECT_EQ(w.result(), 1);
    EXPECT_EQ(r.GDEPOSITOPTERMS.DEPOSITOPMETHOD.str(), "1");
    // The comma is the decimal mark and a single digit after it means tenths: "5000000,5" is
    // 5000000.50, stored in hundredths as 500000050.
    EXPECT_EQ(r.GDEPOSITOPTERMS.APPLICATIONSUM.v, 500000050);
}

// ED408's result and control codes are taken only as codes of their lists.
TEST_F(InfoWindowsTest, ResultDialogTakesOnlyCodesOfItsLists) {
    test::ScriptedUi ui;
    gED408 r;
    r.RESULTCODE = "1";
    Ed408Dialog w(u, r);
    std::vector<QLineEdit*> typed; // ResultCode, CtrlCode, Annotation
    for (QLineEdit* e : w.findChildren<QLineEdit*>())
        if (!e->isReadOnly())
            typed.push_back(e);
    // The fields are addressed by position from here on, so a new editable line in the dialog has
    // to fail here first.
    ASSERT_EQ(typed.size(), 3u);
    QPushButton* save = nullptr;
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (fromQs(b->text()) == "Сохранить")
            save = b;
    ASSERT_NE(save, nullptr);
    // The permitted codes have a gap: 4 lies between 3 and 5 but is not in the list, so a plain
    // range check would let it through.
    typed[0]->setText(QStringLiteral("4"));
    ui.on("ResultCode", "ResultCode: допустимы коды: 1, 2, 3, 5, 6. Введено \"4\"", BtnOk, 1);
    save->click();
    EXPECT_NE(w.result(), 1);
    EXPECT_EQ(r.RESULTCODE.str(), "1");
    typed[0]->setText(QStringLiteral("5"));
    typed[1]->setText(QStringLiteral("ZZZZ"));
    ui.on("CtrlCode", "CtrlCode: допустимы коды:", BtnOk, 1);
    save->click();
    EXPECT_NE(w.result(), 1);
    // The result code "5" on screen is valid by now, yet the record keeps "1": one wrong field
    // holds back the others too.
    EXPECT_EQ(r.RESULTCODE.str(), "1");
    // An empty control code is accepted, unlike an unknown one.
    typed[1]->clear();
    save->click();
    EXPECT_EQ(w.result(), 1) << ui.transcript();
    EXPECT_EQ(r.RESULTCODE.str(), "5");
    // Two boxes for two refusals, so the last save went through without a message.
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

TEST_F(InfoWindowsTest, PrintsReadBackFromPdf) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    gED431 r;
    mED431Defaults(u, r);
    r.GDEPOSITOPTERMS.DEPOSITOPMETHOD = "1";
    std::string t = pdfText(mPrintED431Pages(u, r), "a1.pdf");
    // test::utf8 turns the u8 literal into text that std::string can search for; in C++20 such
    // literals are made of char8_t and do not convert by themselves.
    EXPECT_NE(t.find(test::utf8(u8"на участие в депозитном аукционе Банка России")),
              std::string::npos)
        << t;
    EXPECT_NE(t.find(test::utf8(u8"Реквизиты депозитного аукциона")), std::string::npos);
    EXPECT_NE(t.find(test::utf8(u8"голландский")), std::string::npos);
    EXPECT_NE(t.find("100.000.000"), std::string::npos);
    EXPECT_NE(t.find("3.7"), std::string::npos);
    // The same record with only the method changed: the fixed-rate print has to lose the method
    // line and the "3.7" that the auction print shows.
    r.GDEPOSITOPTERMS.DEPOSITOPMETHOD = "3";
    t = pdfText(mPrintED431Pages(u, r), "a3.pdf");
    EXPECT_NE(t.find(test::utf8(u8"по фиксированной процентной ставке")), std::string::npos) << t;
    EXPECT_EQ(t.find(test::utf8(u8"Способ проведения")), std::string::npos);
    EXPECT_EQ(t.find("3.7"), std::string::npos);

    gED432 d;
    d.OPPREQNUM = "77";
    // The rate is held in hundredths, so 750 has to print as 7.50.
    d.GDEPOSITTERMS.APPLICATIONRATE.v = 750;
    d.GED431.GDEPOSITOPTERMS.DEPOSITOPMETHOD = "3";
    t = pdfText(mPrintED432Pages(u, d), "d.pdf");
    EXPECT_NE(t.find(test::utf8(u8"Встречная заявка Банка России")), std::string::npos) << t;
    EXPECT_NE(t.find(test::utf8(u8"Стандартное условие")), std::string::npos);
    EXPECT_NE(t.find("7.50"), std::string::npos);

    gED277 n;
    n.EDNO = 17;
    n.EDDATE = kDay;
    n.EDAUTHOR = "4583001999";
    // The stored name carries XML references and ORGNAME_PRN the decoded form. The two differ so
    // that the search for "&quot;" shows which one was printed.
    n.GORGINFO.ORGNAME = "Банк &quot;Север&quot;";
    n.GORGINFO.ORGNAME_PRN = "Банк \"Север\"";
    // In hundredths: 150000000 prints as 1500000.00.
    n.GED277DEPOSITTERMS.APPLICATIONSUM.v = 150000000;
    n.GED277DEPOSITTERMS.PLACEMENTDATE = kDay;
    // The notice in the day: its history opens with its receipt.
    DayServices::mAddED2List(u, "4583001999", kDay, 17);
    t = pdfText(mPrintED277Pages(u, n), "n.pdf");
    EXPECT_NE(t.find("1500000.00"), std::string::npos) << t;
    EXPECT_NE(t.find(test::utf8(u8"Пятница")), std::string::npos);
    // The name as shown, with its references decoded.
    EXPECT_NE(t.find(test::utf8(u8"Банк \"Север\"")), std::string::npos) << t;
    EXPECT_EQ(t.find("&quot;"), std::string::npos) << t;
    EXPECT_NE(t.find(test::utf8(u8"Прохождение документа:")), std::string::npos) << t;
    EXPECT_NE(t.find(test::utf8(u8"Поступил в банк")), std::string::npos) << t;
    // r still has method "3" here, so the picture is of the fixed-rate form.
    const report::Report rep = mPrintED431Pages(u, r);
    kit::savePng(rep.pages[0], shots.dir + "/ed431_print.png", 60);
}

} // namespace
} // namespace tq
