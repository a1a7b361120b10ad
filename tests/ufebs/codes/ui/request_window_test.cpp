// "Создание запроса" offscreen: the locked probe request, the type list of each circuit, the
// ED240 code switch, the ED243 code rules after a pick, "В буфер" through the message port, and
// the window reached through the workplace's service.
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/window.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/codes/testmsg/request_form.h"
#include "ufebs/codes/testmsg/request_windows.h"
#include "ufebs/codes/ui/request_window.h"
#include "ufebs/codes/ui/ufebs_codes_windows.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/workplace_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tq {
namespace {

namespace fsys = std::filesystem;

// One loaded operational day, shared by the tests as their starting state. Each test builds its
// own, so a changed limit or date can't reach the next one. The members are declared folder first:
// C++ destroys them in reverse, so the folder outlives the day object that keeps its path.
struct Day {
    // assembleUfebs() runs before mInit(), and the fields are set after it, so what the tests rely
    // on is the last value written. A number range of 1 to 599999999 and a nonzero date let
    // RequestForm::open() succeed; the circuit flag decides whether "TestSVK" is offered.
    explicit Day(bool testCircuit) {
        assembleUfebs();
        u.mInit();
        u.LDATE = dateFromYmd(2026, 3, 5);
        u.LMINEDNO_TU = 1;
        u.LMAXEDNO_TU = 599999999;
        u.FSVK_TEST = testCircuit ? 1 : 0;
        u.SZCODE = "4525999000";
        u.SZBIC = "044525999";
        u.SZCURRPATH = dir.str() + "/";
        // The directory gets one bank, under the same BIC as the day's own. The line "044525999
        // ..." that a later test writes to BIC_Test.lst names this bank.
        tqBankRF b;
        b.SZBIC = "044525999";
        b.SZNAME = "ОАО \"Наш банк\"";
        b.SZCC = "30101810000000000999";
        u.PQBANKRF->add(b);
    }
    test::TempDir dir;
    cUFEBC u;
};

// Saves a picture for a person to look at. The result of save() is not checked, so a picture that
// can't be written does not fail the test.
void shot(QWidget& w, const char* name) {
    w.grab().save(QString::fromStdString((fsys::path(test::binaryDir()) / name).string()));
}

// The first button of the window that reads `text` (CP1251); none fails the caller's test.
QPushButton* button(QWidget& w, const char* text) {
    // findChildren() searches the whole tree, pages behind other tabs included, so a button is
    // found whether or not its page is showing. ADD_FAILURE records the failure without ending the
    // test.
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (fromQs(b->text()) == text)
            return b;
    ADD_FAILURE() << "no button " << cp1251ToUtf8(text);
    return nullptr;
}

// Returns the type codes stored as item data, not the labels the user reads. These codes are what
// showType() takes, so the result can drive the window page by page.
std::vector<std::string> typesOf(const RequestWindow& w) {
    std::vector<std::string> out;
    for (int i = 0; i < w.typeList()->count(); ++i)
        out.push_back(w.typeList()->itemData(i).toString().toStdString());
    return out;
}

TEST(RequestWindow, LockedProbeShowsOnlyItsTab) {
    test::ScriptedUi ui;
    ui.allowAll();
    Day d(false);
    gTestEDParams req;
    req.SZTYPE = "ED999";
    req.FLOCK = 1;
    // The form works on the caller's `req` and the window on the form: open() puts the message
    // number into `req`, and the window is built after that. Hence the order day, request, form,
    // window, which also destroys the window first.
    RequestForm f(d.u, req);
    ASSERT_EQ(f.open(), 0);
    EXPECT_GT(req.EDNO, 0);
    RequestWindow w(f);
    w.show();
    shot(w, "request_window_ed999.png");
    EXPECT_FALSE(w.typeList()->isEnabled());
    int shown = 0;
    // A hidden tab keeps its place in the tab widget, so the loop must ask for visibility and not
    // rely on count(). Counting the visible ones also catches the case where none is shown and the
    // title check never ran.
    for (int i = 0; i < w.sheet()->count(); ++i)
        if (w.sheet()->isTabVisible(i)) {
            ++shown;
            EXPECT_EQ(w.sheet()->tabText(i).toStdString(), test::utf8(u8"ED999 Запрос-зонд"));
        }
    EXPECT_EQ(shown, 1);
    // Off the test circuit there is no test tab to choose.
    const auto types = typesOf(w);
    EXPECT_EQ(std::count(types.begin(), types.end(), "TestSVK"), 0);
    EXPECT_EQ(std::count(types.begin(), types.end(), "ED203"), 1);
}

// The number entry takes only a number of the range; another is refused and the entry shows
// the number the message will carry.
TEST(RequestWindow, TheNumberEntryRefusesANumberOutsideItsRange) {
    test::ScriptedUi ui;
    ui.allowAll();
    Day d(false);
    // The upper limit is narrowed before the form is built, so that 5001 is the first number past
    // the range. The lower limit stays at 1, which gives the "от 1 до 5000" expected below.
    d.u.LMAXEDNO_TU = 5000;
    gTestEDParams req;
    req.SZTYPE = "ED999";
    RequestForm f(d.u, req);
    ASSERT_EQ(f.open(), 0);
    RequestWindow w(f);
    w.show();
    auto* no = w.findChild<QLineEdit*>(QStringLiteral("edNo"));
    ASSERT_NE(no, nullptr);
    const int32_t before = req.EDNO;
    // Nothing typed, one below the range and one above it. Each is refused with exactly one box,
    // and both the entry and `req` still hold the number assigned by open().
    for (const char* typed : {"", "0", "5001"}) {
        SCOPED_TRACE(typed);
        no->setText(qs(typed));
        const std::size_t boxes = ui.boxes().size();
        // Qt does not send editingFinished when text is set from code, so the test sends it. For
        // the accepted number below it sends textEdited too, as setText() emits only textChanged.
        emit no->editingFinished();
        ASSERT_EQ(ui.boxes().size(), boxes + 1);
        EXPECT_NE(ui.boxes().back().text.find("EDNo: номер от 1 до 5000"), std::string::npos);
        EXPECT_EQ(fromQs(no->text()), std::to_string(before));
        EXPECT_EQ(req.EDNO, before);
    }
    no->setText(qs("4321"));
    emit no->textEdited(qs("4321"));
    const std::size_t boxes = ui.boxes().size();
    emit no->editingFinished();
    EXPECT_EQ(ui.boxes().size(), boxes);
    EXPECT_EQ(req.EDNO, 4321);
}

// Each service tab opens with the text that tells what its message is, word for word.
TEST(RequestWindow, ServiceTabsDescribeTheirMessage) {
    test::ScriptedUi ui;
    ui.allowAll();
    Day d(false);
    gTestEDParams req;
    req.SZTYPE = "ED203";
    RequestForm f(d.u, req);
    ASSERT_EQ(f.open(), 0);
    RequestWindow w(f);
    const struct {
        const char* tab;
        const char* text;
    } cases[] = {
        {"ED203 Запрос по группе ЭПС",
         "Запрос по группе ЭПСсоставляется и направляется участником в адрес обслуживающего УБР "
         "(ВЦ) и содержит запрос на получение идентификаторов ЭПС, копий ЭПС, имеющих одинаковый "
         "статус (\"оплачен\", \"отложен\", \"аннулирован\" и другие). Ответ - ED207, ED215"},
        {"ED202 Запрос по ЭПС (пакету ЭПС)", "Запрос по ЭПС (пакету ЭПС)\nсоставляется и "
                                             "направляется участником в адрес обслуживающего УБР "
                                             "(ВЦ) и может содержать следующие виды запросов:"},
        {"ED218 Запрос выходной формы",
         "Запрос выходной формы. запрос формы в соответствии с Договором обмена."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(cp1251ToUtf8(c.tab));
        QWidget* page = nullptr;
        for (int i = 0; i < w.sheet()->count(); ++i)
            if (fromQs(w.sheet()->tabText(i)) == c.tab)
                page = w.sheet()->widget(i);
        ASSERT_NE(page, nullptr);
        bool found = false;
        // rfind(text, 0) looks at position 0 alone, so this means "starts with": the label may go
        // on after the stated text. One such label on the page is enough.
        for (QLabel* l : page->findChildren<QLabel*>())
            found |= fromQs(l->text()).rfind(c.text, 0) == 0;
        EXPECT_TRUE(found);
    }
    // The "Выбрать" of a reference that comes with another choice of its tab is disabled and
    // says where the reference comes from.
    for (const char* tab : {"ED274 Уведомление о возврате (аннулировании)", "ED276"}) {
        SCOPED_TRACE(cp1251ToUtf8(tab));
        QWidget* page = nullptr;
        for (int i = 0; i < w.sheet()->count(); ++i)
            if (fromQs(w.sheet()->tabText(i)) == tab)
                page = w.sheet()->widget(i);
        ASSERT_NE(page, nullptr);
        // A disabled button without a tip is counted on neither side, so `off` stays 0 and the
        // test fails. Exactly one button of each sort is expected on either tab.
        int off = 0, on = 0;
        for (QPushButton* b : page->findChildren<QPushButton*>())
            if (fromQs(b->text()) == "Выбрать") {
                if (b->isEnabled())
                    ++on;
                else if (!b->toolTip().isEmpty())
                    ++off;
            }
        EXPECT_EQ(off, 1);
        EXPECT_EQ(on, 1);
    }
}

TEST(RequestWindow, TestCircuitOffersTheTestTabAndTheListGoesToTheClipboard) {
    test::ScriptedUi ui;
    ui.allowAll();
    Day d(true);
    gTestEDParams req;
    req.SZTYPE = "TestSVK";
    RequestForm f(d.u, req);
    ASSERT_EQ(f.open(), 0);
    tqBespTest a;
    a.BIC = "044525111";
    a.SZMEMBERTYPE = "Прямой";
    a.SZNAME = "Банк <Один>";
    // The bank is added before the window is built, so the window finds it in the list. The angle
    // brackets in its name check that the copied line is plain text, with nothing read as markup
    // or escaped.
    f.QBESP_TEST_SELECTED.add(a);
    RequestWindow w(f);
    w.show();
    shot(w, "request_window_test.png");
    const auto types = typesOf(w);
    EXPECT_EQ(std::count(types.begin(), types.end(), "TestSVK"), 1);
    w.showType("TestSVKBESP");
    QPushButton* copy = button(w, "В буфер");
    ASSERT_NE(copy, nullptr);
    copy->click();
    EXPECT_EQ(ui.clipboard(), "044525111 Прямой Банк <Один>\r\n");
}

// "Тест" never stays silent: "Заполнить" without a usable "BIC_Test.lst" says where it looked,
// a batch with no bank to send to says what to do, and off the test circuit the batch buttons
// are off and say why.
TEST(RequestWindow, TheTestTabsButtonsSayWhatIsMissing) {
    test::ScriptedUi ui;
    Day d(true);
    // The start folder is the day's empty temporary folder, so the first "Заполнить" finds no list
    // there. Later the file is written to this same folder and the same button succeeds.
    test::StartFolder start(d.dir.str());
    gTestEDParams req;
    req.SZTYPE = "TestSVK";
    RequestForm f(d.u, req);
    ASSERT_EQ(f.open(), 0);
    RequestWindow w(f);
    w.show();
    w.showType("TestSVK");
    // "Заполнить" of "Тест" (the one of "Тест БЭСП" fills from the day's ED374).
    QPushButton* fill = nullptr;
    // The caption is not enough to pick the button, so its tip is compared.
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (fromQs(b->toolTip()) == "Заполнить список из файла BIC_Test.lst")
            fill = b;
    ASSERT_NE(fill, nullptr);
    ui.on("Заполнить", "файл BIC_Test.lst в папке", BtnOk, 1);
    fill->click();
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    ui.on("Тест", "Список тестовых банков пуст", BtnOk, 1);
    button(w, "Пакет EPD")->click();
    ASSERT_EQ(ui.boxes().size(), 2u) << ui.transcript();
    // A bank the directory knows: listed and marked; unmarked, the batch asks for a mark.
    test::writeFile(d.dir / "BIC_Test.lst", "044525999 40702810000000000001\r\n");
    fill->click();
    ASSERT_EQ(f.QBIC_TEST.records(), 1u);
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
    // Three states of the list are passed in turn: empty, filled and unmarked. The box count goes
    // 1, 2, stays at 2 when the file is read without complaint, then 3 for the missing mark and 4
    // for ED273.
    f.markAll(false);
    ui.on("Тест", "Не отмечен ни один банк", BtnOk, 1);
    button(w, "Пакет EPD")->click();
    EXPECT_EQ(ui.boxes().size(), 3u) << ui.transcript();
    ui.on("ED273", "не создаются", BtnOk, 1);
    button(w, "ED273")->click();
    EXPECT_EQ(ui.boxes().size(), 4u) << ui.transcript();

    // The working circuit: the batch buttons are off and their tip says why.
    Day work(false);
    gTestEDParams req2;
    req2.SZTYPE = "ED203";
    RequestForm f2(work.u, req2);
    ASSERT_EQ(f2.open(), 0);
    RequestWindow w2(f2);
    QPushButton* batch = button(w2, "Пакет EPD");
    ASSERT_NE(batch, nullptr);
    EXPECT_FALSE(batch->isEnabled());
    EXPECT_NE(fromQs(batch->toolTip()).find("тестовом контуре"), std::string::npos);
}

TEST(RequestWindow, ED240CodeSwitchesTheSessionAndED243CodeRulesFollowThePick) {
    test::ScriptedUi ui;
    ui.allowAll();
    Day d(false);
    gTestEDParams req;
    req.SZTYPE = "ED240";
    RequestForm f(d.u, req);
    ASSERT_EQ(f.open(), 0);
    RequestWindow w(f);
    w.show();
    auto* code = w.findChild<QComboBox*>(QStringLiteral("ed240Code"));
    auto* session = w.findChild<QLineEdit*>(QStringLiteral("ed240Session"));
    ASSERT_NE(code, nullptr);
    ASSERT_NE(session, nullptr);
    // findData() gives -1 for a code that isn't in the list, and setCurrentIndex(-1) would clear
    // the choice, so the code must be present before it is chosen.
    ASSERT_GE(code->findData(QStringLiteral("1")), 0);
    code->setCurrentIndex(code->findData(QStringLiteral("1")));
    // isHidden() tells whether the field itself was hidden, whatever its parents do; isVisible()
    // would also be false on a page behind another tab.
    EXPECT_TRUE(session->isHidden());
    EXPECT_FALSE(session->isEnabled());
    code->setCurrentIndex(code->findData(QStringLiteral("2")));
    EXPECT_FALSE(session->isHidden());
    EXPECT_TRUE(session->isEnabled());

    // ED243: a payment picked and found in its day; the code chooses the side.
    w.showType("ED243");
    // Stands in for the pick: the same reference goes into the request and into LASTPICK, and
    // FOUNDSET says that FOUND holds the payment. The two accounts differ in one digit group, so
    // the cases below can tell payee from payer.
    gEDRef ref;
    ref.EDNO = 15;
    ref.EDDATE = d.u.LDATE;
    ref.EDAUTHOR = "4525111000";
    f.G243.GORIGINALEPD = ref;
    f.LASTPICK = ref;
    f.FOUNDSET = true;
    f.FOUND.ACCDOCNO = 44;
    f.FOUND.PAYEEPERSONALACC = "40702810900000000001";
    f.FOUND.PAYERPERSONALACC = "40702810500000000002";
    f.FOUND.PAYEENAME = "Получатель";
    f.FOUND.PAYERNAME = "Плательщик";
    auto* details = w.findChild<QGroupBox*>(QStringLiteral("ed243Details"));
    auto* mask = w.findChild<QGroupBox*>(QStringLiteral("ed243Mask"));
    auto* acc = w.findChild<QLineEdit*>(QStringLiteral("ed243Acc"));
    ASSERT_TRUE(details && mask && acc);
    struct Case {
        const char* code;
        bool details, mask;
        const char* acc;
    };
    // With the payment above, "03" takes the payee's account and "06" the payer's, both with the
    // details group on. "08" turns on the mask group instead, and "01" neither; both leave the
    // account empty.
    for (const Case c : {Case{"03", true, false, "40702810900000000001"},
                         Case{"06", true, false, "40702810500000000002"},
                         Case{"08", false, true, ""}, Case{"01", false, false, ""}}) {
        SCOPED_TRACE(c.code);
        f.G243.EDDEFINEREQUESTCODE = c.code;
        // Assigning the code field changes no widget. onED243Code() applies the rules to the
        // form's data, and reload() then brings the widgets in line, so the checks come after
        // both.
        f.onED243Code();
        w.reload();
        EXPECT_EQ(details->isEnabled(), c.details);
        EXPECT_EQ(mask->isEnabled(), c.mask);
        EXPECT_EQ(acc->text().toStdString(), c.acc);
    }
    shot(w, "request_window_ed243.png");
}

// "Создать" of ED243 refuses an account or an amount typed wrong (the amount kept the last
// value that read before) and writes nothing.
TEST(RequestWindow, ED243CreationRefusesAnAccountOrAmountTypedWrong) {
    test::ScriptedUi ui;
    ui.allowAll();
    Day d(false);
    gTestEDParams req;
    req.SZTYPE = "ED243";
    RequestForm f(d.u, req);
    ASSERT_EQ(f.open(), 0);
    RequestWindow w(f);
    w.show();
    w.showType("ED243");
    f.G243.EDDEFINEREQUESTCODE = "03";
    f.onED243Code();
    w.reload();
    auto* details = w.findChild<QGroupBox*>(QStringLiteral("ed243Details"));
    auto* acc = w.findChild<QLineEdit*>(QStringLiteral("ed243Acc"));
    ASSERT_TRUE(details && acc && details->isEnabled());
    QLineEdit* sum = nullptr;
    const QList<QLineEdit*> lines = details->findChildren<QLineEdit*>();
    // The amount entry is recognised by showing the form's current sum in its own text format; the
    // account entry is left out so that it can't be taken for it.
    for (QLineEdit* e : lines)
        if (e != acc && e->text() == qs(f.G243.GEDDEFINEREQUESTINFO.SUM.text()))
            sum = e;
    QPushButton* create = nullptr;
    for (QPushButton* b : details->parentWidget()->findChildren<QPushButton*>())
        if (fromQs(b->text()) == "Создать" && !create)
            create = b;
    ASSERT_TRUE(sum && create);
    // The account has 19 digits where 20 are needed, and the amount holds a letter. Each case puts
    // the old text back afterwards, so "Создать" meets one wrong entry at a time and the box must
    // name that one.
    const struct {
        QLineEdit* line;
        const char* typed;
        const char* said;
    } wrong[] = {
        {acc, "4070281090000000000", "Счет: номер счета - 20 цифр"},
        {sum, "12a", "Сумма: сумма - не более 18 цифр"},
    };
    for (const auto& c : wrong) {
        const QString was = c.line->text();
        c.line->setText(qs(c.typed));
        const std::size_t boxes = ui.boxes().size();
        create->click();
        ASSERT_EQ(ui.boxes().size(), boxes + 1) << c.typed;
        EXPECT_NE(ui.boxes().back().text.find(c.said), std::string::npos) << ui.boxes().back().text;
        c.line->setText(was);
    }
    for (const auto& e : fsys::recursive_directory_iterator(d.dir.path()))
        EXPECT_EQ(e.path().string().find("ED243"), std::string::npos) << e.path();
}

TEST(RequestWindow, WorkplaceServiceOpensTheWindow) {
    test::ScriptedUi ui;
    ui.allowAll();
    setupUfebsCodesWindows();
    Day d(false);
    gTestEDParams req;
    req.SZTYPE = "ED203";
    bool seen = false;
    // mSelectTestED() returns after its window is closed, so the closing has to be queued
    // beforehand. The zero timer fires once the window's event loop runs; closeWith(0) becomes the
    // 0 expected from the call, and `seen` proves that a window was really up.
    QTimer::singleShot(0, [&seen] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<RequestWindow*>(top); w && w->isVisible()) {
                seen = w->sheet()->isTabVisible(RequestForm::tabOf("ED203"));
                w->closeWith(0);
            }
    });
    EXPECT_EQ(WorkplaceServices::mSelectTestED(d.u, req), 0);
    EXPECT_TRUE(seen);
    // Without a loaded day nothing opens.
    d.u.LDATE = 0;
    ui.on("", "День не загружен", BtnOk, 1);
    EXPECT_EQ(WorkplaceServices::mSelectTestED(d.u, req), 1);
}

} // namespace
} // namespace tq

namespace tq {
namespace {

// On the 1280x1024 screen every request type's page shows whole in the window: the window
// fits the screen, nothing scrolls sideways, and the page's "Создать" is in sight.
TEST(RequestWindow, EveryPageFitsTheScreenWithItsCreateButtonInSight) {
    for (const bool testCircuit : {false, true}) {
        SCOPED_TRACE(testCircuit);
        test::ScriptedUi ui;
        ui.allowAll();
        Day d(testCircuit);
        gTestEDParams req;
        req.SZTYPE = testCircuit ? "TestSVK" : "ED203";
        RequestForm f(d.u, req);
        ASSERT_EQ(f.open(), 0);
        RequestWindow w(f);
        w.show();
        // Layout and resizing are carried out through events, so sizes are read after these have
        // been handled, here and after each change of page.
        QApplication::processEvents();
        const QSize room = kit::windowRoom(&w);
        EXPECT_LE(w.frameGeometry().width(), room.width());
        EXPECT_LE(w.frameGeometry().height(), room.height());
        for (const std::string& type : typesOf(w)) {
            SCOPED_TRACE(type);
            w.showType(type);
            QApplication::processEvents();
            EXPECT_LE(w.frameGeometry().width(), room.width());
            EXPECT_LE(w.frameGeometry().height(), room.height());
            for (QScrollArea* s : w.findChildren<QScrollArea*>())
                EXPECT_FALSE(s->horizontalScrollBar()->isVisible())
                    << "the page scrolls sideways: " << s->widget()->minimumSizeHint().width();
            QWidget* page = w.sheet()->currentWidget();
            if (!page)
                continue;
            for (QPushButton* b : page->findChildren<QPushButton*>()) {
                if (!b->isVisible() || fromQs(b->text()) != "Создать")
                    continue;
                // The button's rectangle is moved into window coordinates, and contains() needs
                // all of it inside. A button cut off by the lower edge fails just as one out of
                // sight does.
                const QRect r(b->mapTo(&w, QPoint(0, 0)), b->size());
                EXPECT_TRUE(w.rect().contains(r))
                    << "\"Создать\" at " << r.x() << "," << r.y() << " of " << w.width() << "x"
                    << w.height();
            }
            if (type == (testCircuit ? "TestSVK" : "ED203"))
                shot(w, testCircuit ? "request_window_fit_test.png" : "request_window_fit.png");
        }
    }
}

} // namespace
} // namespace tq
