// The family's windows offscreen through their binding: the ED574 directory with its tree and
// favourites, the ED573 creation and the counterparty choice; each is grabbed (into FIN_SHOTS
// when it is set) and left by its own button.
#include "platform/ui/qt_text.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ui/ufebs_core_windows.h"
#include "ufebs/financial/ed5xx.h"
#include "ufebs/financial/fin_family.h"
#include "ufebs/financial/fin_type.h"
#include "ufebs/financial/ui/fin_window_parts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace tq {
namespace {

// Opens the family's modal windows and works them from inside their own event loop. Such a call
// does not return until its window closes, so each test first schedules whenOpen, which after 200
// ms finds the active modal window, runs the test's check on it and presses the leaving button;
// only then does the opening call return and its result get compared. Scheduling after the opening
// call would leave nobody to close the window. Assembled sets up the types and windows once for
// the suite, while the fixture gives each test a fresh cUFEBC and ScriptedUi.
struct Assembled {
    Assembled() {
        assembleUfebs();
        setupFinancialFamilyWindows();
        setupUfebsCoreWindows();
    }
};

// Once the modal window is up: grabs it, checks it, then presses the button named `leave`.
void whenOpen(const std::string& name, const std::string& leave,
              std::function<void(QWidget*)> check = {}) {
    // Captures by copy, because whenOpen has returned long before the timer fires. The check may
    // still refer to locals of the test, which is waiting in the opening call at that time.
    QTimer::singleShot(200, [=] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr) << name;
        if (const char* d = std::getenv("FIN_SHOTS"))
            w->grab().save(QString::fromStdString(std::string(d) + "/" + name + ".png"));
        // A failed ASSERT inside check leaves only check, so the button below is still pressed and
        // the window does not stay open.
        if (check)
            check(w);
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (fromQs(b->text()) == leave) {
                b->click();
                // Leaves at once: the click may close the window, after which the remaining
                // pointers should not be walked, and the failure below is meant only for a button
                // that was not found.
                return;
            }
        ADD_FAILURE() << "no button " << leave << " in " << name;
    });
}

class FinWindowsTest : public ::testing::Test {
protected:
    // The static local makes the assembly and the binding of windows happen once, even if this
    // function is entered again.
    static void SetUpTestSuite() { static Assembled once; }
    void SetUp() override {
        ui.allowAll();
        u.mInit();
        u.LDATE = 81527;
        u.SZCODE = "4525999000";
        // The top of this range, 600, is the number the ED573 window proposes; the refusal test
        // looks it up afterwards to see that it was not kept.
        u.LMINEDNO_COS = 500;
        u.LMAXEDNO_COS = 600;
    }
    test::ScriptedUi ui;
    cUFEBC u;
};

TEST_F(FinWindowsTest, TheDirectoryShowsItsTreeAndClosesWithNothing) {
    gED574 r;
    r.EDNO = 30;
    r.EDDATE = 81527;
    r.EDAUTHOR = "7777777000";
    tqCOSCustomerInfo c;
    c.UIS = "4525000000";
    c.SWIFTBIC = "BANKRUMM";
    c.NAME = "Банк";
    c.ID = 1;
    tqESExchangeInfo e;
    e.SERVICESCODE = "1";
    c.PQESEXCHANGEINFO.push_back(e);
    r.PQCOSCUSTOMERINFO.push_back(c);
    whenOpen("ed574", "Выход", [](QWidget* w) {
        EXPECT_EQ(fromQs(w->windowTitle()).rfind("ED574", 0), 0u);
        auto tables = w->findChildren<QTableWidget*>();
        ASSERT_FALSE(tables.empty());
        // One row for the bank and one for the single exchange entry beneath it.
        EXPECT_EQ(tables.front()->rowCount(), 2);
    });
    EXPECT_EQ(mXML_ViewED574(u, &r, 0), 0);
}

// The banks stand out by their level's style, and a part of a name typed into "Поиск" and
// confirmed with Enter lists the banks that carry it.
TEST_F(FinWindowsTest, TheDirectoryStylesItsLevelsAndFindsABankByEnter) {
    gED574 r;
    r.EDNO = 30;
    r.EDDATE = 81527;
    for (const char* name : {"Альфа Банк", "Бета Кредит", "Гамма банк"}) {
        tqCOSCustomerInfo c;
        c.UIS = "4525000000";
        c.NAME = name;
        // Taken before the push, so the IDs run 1, 2, 3.
        c.ID = static_cast<int32_t>(r.PQCOSCUSTOMERINFO.size() + 1);
        tqESExchangeInfo e;
        e.SERVICESCODE = "1";
        c.PQESEXCHANGEINFO.push_back(e);
        r.PQCOSCUSTOMERINFO.push_back(c);
    }
    whenOpen("ed574_found", "Выход", [](QWidget* w) {
        auto tables = w->findChildren<QTableWidget*>();
        ASSERT_EQ(tables.size(), 2);
        QTableWidget* tree = tables[0];
        QTableWidget* found = tables[1];
        // The list of found banks is told apart by its two columns, so the order in which the
        // tables were created does not matter.
        if (found->columnCount() != 2)
            std::swap(tree, found);
        // Three banks with one exchange entry each give 3 * 2 = 6 rows. Row 0 is a bank and row 1
        // its entry, which is why their styles are compared.
        ASSERT_EQ(tree->rowCount(), 6);
        EXPECT_TRUE(tree->item(0, 0)->font().bold());
        EXPECT_EQ(tree->item(0, 1)->foreground().color(), QColor(Qt::blue));
        EXPECT_FALSE(tree->item(0, 0)->icon().isNull());
        EXPECT_EQ(tree->item(1, 0)->foreground().color(), QColor(Qt::darkGreen));
        EXPECT_FALSE(tree->item(1, 0)->font().bold());
        auto* search = w->findChild<QLineEdit*>(QString(), Qt::FindChildrenRecursively);
        // The first line edit may be a read-only one, so the loop replaces it with the editable
        // field, the one that takes the search text.
        for (QLineEdit* e : w->findChildren<QLineEdit*>())
            if (!e->isReadOnly())
                search = e;
        ASSERT_NE(search, nullptr);
        search->setFocus();
        // Typed in capitals on purpose: it must match both "Банк" and "банк", so letter case is
        // ignored for Cyrillic too. "Бета Кредит" lacks the part and stays out.
        search->setText(qs("БАНК"));
        QTest::keyClick(search, Qt::Key_Return);
        ASSERT_EQ(found->rowCount(), 2);
        EXPECT_EQ(fromQs(found->item(0, 0)->text()), "Альфа Банк");
        EXPECT_EQ(fromQs(found->item(1, 0)->text()), "Гамма банк");
    });
    EXPECT_EQ(mXML_ViewED574(u, &r, 0), 0);
}

// A schedule correction shows its whole description, lines and all, in a text box of its own.
TEST_F(FinWindowsTest, TheCorrectionNoticeShowsItsWholeDescriptionInATextBox) {
    EdAny a = edRegistry().make("ED530");
    ASSERT_TRUE(a);
    auto& r = *static_cast<gED530*>(a.rec.get());
    r.EDNO = 3;
    r.EDDATE = 81527;
    r.EDAUTHOR = "7777777000";
    const std::string whole = "Регламент меняется:\r\n" + std::string(300, 'x') + "\r\nконец";
    r.DESCRIPTION = whole;
    // The short field keeps only the first 254 bytes and so loses the closing line. Showing it in
    // place of DESCRIPTION would fail the comparison at the end.
    r.CORRECTIONDESCRIPTION = whole.substr(0, 254);
    std::string shown;
    whenOpen("ed530", "Выход", [&shown](QWidget* w) {
        for (auto* t : w->findChildren<QPlainTextEdit*>())
            shown = fromQs(t->toPlainText());
    });
    EXPECT_EQ(edRegistry().view(u, a, 0), 0);
    // The text box gives its lines back separated by \n, so the \r\n of the record is expected as
    // \n.
    EXPECT_EQ(shown, "Регламент меняется:\n" + std::string(300, 'x') + "\nконец");
}

// The SWIFT BIC search takes its name part when Enter confirms it.
TEST_F(FinWindowsTest, TheSwiftSearchTakesItsTextByEnter) {
    FinSwiftSearchModel m;
    m.kind = "ED503";
    m.rows.resize(1);
    std::vector<std::string> asked;
    // Notes the search text at each refresh. Exactly one call is expected, so neither opening the
    // window, ticking the box nor setting the text may refresh by itself; Enter alone does.
    m.refresh = [&m, &asked] {
        asked.push_back(m.searchText);
        return true;
    };
    m.resort = [] {};
    m.addFavourite = [] {};
    whenOpen("swift_search", "Выход", [](QWidget* w) {
        auto* on = w->findChild<QCheckBox*>();
        ASSERT_NE(on, nullptr);
        on->setChecked(true);
        auto* text = w->findChild<QLineEdit*>();
        ASSERT_NE(text, nullptr);
        text->setFocus();
        text->setText(qs("СБЕР"));
        QTest::keyClick(text, Qt::Key_Return);
    });
    FinWindows::bound()->selectSWIFTBIC(m);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "СБЕР");
}

// On the SWIFT BIC search's list Esc goes to "Выход" (or to the search text while the search is
// on) and Enter chooses the highlighted bank.
TEST_F(FinWindowsTest, TheSwiftSearchListTakesEscAndEnter) {
    FinSwiftSearchModel m;
    m.kind = "ED503";
    m.rows.resize(2);
    m.rows[0].UIS = "4525000000";
    m.rows[1].UIS = "4525111000";
    m.refresh = [] { return true; };
    m.resort = [] {};
    m.addFavourite = [] {};
    std::string afterEsc, afterEscSearching;
    whenOpen("swift_search_keys", "Выбрать", [&](QWidget* w) {
        auto* list = w->findChild<QTableWidget*>();
        ASSERT_NE(list, nullptr);
        list->setFocus();
        list->setCurrentCell(1, 0);
        // Esc on the list must move the focus instead of closing the window; the text of the
        // button that got it is kept for the check after the call.
        QTest::keyClick(list, Qt::Key_Escape);
        if (QWidget* f = w->focusWidget())
            if (auto* b = qobject_cast<QPushButton*>(f))
                afterEsc = fromQs(b->text());
        // With the search ticked the same key must lead to the search text, so the focus goes back
        // to the list and Esc is pressed again.
        w->findChild<QCheckBox*>()->setChecked(true);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Escape);
        afterEscSearching = w->focusWidget() == w->findChild<QLineEdit*>() ? "text" : "";
        list->setFocus();
        list->setCurrentCell(1, 0);
        QTest::keyClick(list, Qt::Key_Return);
    });
    EXPECT_EQ(FinWindows::bound()->selectSWIFTBIC(m), 1);
    EXPECT_EQ(afterEsc, "Выход");
    EXPECT_EQ(afterEscSearching, "text");
}

TEST_F(FinWindowsTest, TheRequestWindowOpensOnCodeThreeAndRefusalCreatesNothing) {
    whenOpen("ed573", "Отказ",
             [](QWidget* w) { EXPECT_EQ(fromQs(w->windowTitle()), "Создание ED573"); });
    EXPECT_EQ(edRegistry().create(u, "ED573"), 0);
    // The number it proposed is free again.
    EXPECT_EQ(u.PQED->find("4525999000", 81527, 600, 0), nullptr);
}

// A refused message keeps the window with the number chosen; the next "Создать" that hands it
// over closes it.
TEST_F(FinWindowsTest, TheRequestWindowStaysWhenTheMessageIsRefused) {
    FinED573Model m;
    m.rec.EDNO = 510;
    m.rec.DICTIONREQUEST = "3";
    m.minNo = 500;
    m.maxNo = 600;
    m.codes = {{"3. Кому банк может отправлять", "3"}};
    m.describe = [](const std::string&) { return std::string(); };
    int calls = 0;
    // Refuses the first message and accepts the second. The click inside the check makes call 1,
    // which leaves the window open; whenOpen's own click on the same button makes call 2, which
    // closes it with result 1.
    m.create = [&calls] { return ++calls == 1 ? 0 : 1; };
    whenOpen("ed573_refused", "Создать", [&calls](QWidget* w) {
        QSpinBox* no = w->findChild<QSpinBox*>();
        ASSERT_NE(no, nullptr);
        // Differs from the 510 the model starts with, so finding 520 both after the refusal and in
        // the record at the end shows that the user's choice was kept.
        no->setValue(520);
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (fromQs(b->text()) == "Создать")
                b->click();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(no->value(), 520);
    });
    ASSERT_NE(FinWindows::bound(), nullptr);
    EXPECT_EQ(FinWindows::bound()->createED573(m), 1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(m.rec.EDNO, 520);
}

// The request's description is read only: each code's description shows whole, whichever
// code is chosen.
TEST_F(FinWindowsTest, TheRequestDescriptionShowsWholeForEveryCode) {
    FinED573Model m;
    m.rec.EDNO = 510;
    m.rec.DICTIONREQUEST = "1";
    m.minNo = 500;
    m.maxNo = 600;
    m.codes = {{"1. Полная информация", "1"}, {"3. Кому банк может отправлять", "3"}};
    m.describe = [](const std::string& code) {
        return code == "3" ? std::string("Участники обмена, для которых запрашивающий "
                                         "пользователь является отправителем")
                           : std::string("Полная информация");
    };
    // Set by hand to agree with the starting code "1", as the model is filled here without the
    // code that normally prepares it.
    m.rec.SZDICTIONREQUEST = m.describe("1");
    m.create = [] { return 0; };
    whenOpen("ed573_description", "Отказ", [&m](QWidget* w) {
        auto* code = w->findChild<QComboBox*>();
        ASSERT_NE(code, nullptr);
        // Index 1 is the second entry of m.codes, code "3", whose description is the longer one.
        code->setCurrentIndex(1);
        QLineEdit* shown = nullptr;
        // The field is found by its full text, so a description cut short would match nothing and
        // stop at the assertion.
        for (QLineEdit* e : w->findChildren<QLineEdit*>())
            if (e->isReadOnly() && e->text() == qs(m.describe("3")))
                shown = e;
        ASSERT_NE(shown, nullptr);
        // Compares pixels: the text measured in the field's own font must fit its width, or the
        // end would be hidden although text() returns it whole.
        EXPECT_GE(shown->width(), shown->fontMetrics().horizontalAdvance(shown->text()));
    });
    EXPECT_EQ(FinWindows::bound()->createED573(m), 0);
}

TEST_F(FinWindowsTest, TheCounterpartyChoiceGivesTheHighlightedRow) {
    cED5xx& x = ed5xx(u);
    tqListCA a;
    a.SZEDTYPE = "ED503";
    a.SZUIS = "4525000000";
    a.SZSWIFTBIC = "BANKRUMM";
    a.SZNAME = "Банк";
    a.SZEDLIST = "MT103,";
    x.PQCA.add(a);
    cstring<255> mt;
    cstring<161> name;
    cstring<13> swift;
    cstring<11> uis;
    // The SWIFT BIC and UIS go in equal to the row's own, while mt and name are left unset, so
    // their values after the call can only come from the chosen row.
    swift = "BANKRUMM";
    uis = "4525000000";
    whenOpen("listca", "Выбор");
    EXPECT_EQ(x.mSelectListCA(x.PQCA, "ED503", mt, name, swift, uis), 1);
    EXPECT_EQ(mt.str(), "MT103,");
    EXPECT_EQ(name.str(), "Банк");
}

} // namespace
} // namespace tq
