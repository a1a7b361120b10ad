// The information messages' windows offscreen: the cash order's creation window driven to
// "Сохранить" (the order leaves as a file), its view with the recall, the ED802 account tree,
// a request's send mode with its answer group hidden, and a creation form.
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/ui/qt_text.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/when_modal.h"
#include "ufebs/codes/ufebs_def.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/info/ed462.h"
#include "ufebs/info/ed8xx.h"
#include "ufebs/info/info_view.h"
#include "ufebs/info/ui/ed462_creator_pick_window.h"
#include "ufebs/info/ui/ed462_edit_window.h"
#include "ufebs/info/ui/info_form_window.h"
#include "ufebs/info/ui/info_view_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace tq {
namespace {

namespace fsys = std::filesystem;

// The object of this type below is built before the tests run, so the ED types are already
// assembled when a test asks edRegistry() for one by name and uses the result without a null
// check.
struct Registered {
    Registered() { assembleUfebsTypes(); }
};
const Registered registered;

// Screenshots go where TQ_SHOTS points (kept for review), else into the test's folder.
void shot(QWidget& w, const test::TempDir& tmp, const std::string& name) {
    // The variable is read on each call, so setting it redirects the pictures of a whole run. The
    // folder it names must exist already, since QPixmap::save creates no folders and a failed save
    // fails the expectation below, though the test goes on.
    const char* dir = std::getenv("TQ_SHOTS");
    const fsys::path p = dir ? fsys::path(dir) / name : tmp / name;
    EXPECT_TRUE(w.grab().save(QString::fromStdString(p.string())));
}

// Returns the first button whose text matches exactly, or null. Some tests use the null as their
// answer (the button is not offered), others click the result at once and so need the text to be
// right.
QPushButton* buttonText(QWidget& w, const std::string& text) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (fromQs(b->text()) == text)
            return b;
    return nullptr;
}

// What a test here starts from: a temporary folder, the settings object and the scripted message
// boxes, made anew for each test. The settings are assigned after mInit so that these values are
// the ones that stand. SZCODE is the bank's own code, against which an order's author is compared
// in the recall test.
struct Bank {
    test::TempDir tmp;
    cUFEBC u;
    test::ScriptedUi ui;
    Bank() {
        ui.allowAll();
        u.mInit();
        u.LDATE = dateFromYmd(2026, 3, 5);
        u.SZCODE = "4525999000";
        u.SZBIC = "044525999";
        u.SZCURRPATH = tmp.str() + "/";
    }
};

// The fields the schema requires that the settings file would fill.
void fillRequired(gED462& r) {
    // Called after mED462Defaults, so that these values stand over whatever the defaults put in
    // the same fields.
    r.GREQUEST.NAMECLIENT = "ООО Клиент";
    r.GREQUEST.BICPBR = "044525000";
    r.GREQUEST.NAMEPBR = "ГУ Банка России";
    r.GREQUEST.ACC = "40702810938000000001";
    r.GCUSTOMERDATA.CUSTOMERNAME = "Иванов И.И.";
    // assign replaces any compilers the defaults left, so exactly one row remains and index 0
    // below exists.
    r.PQCREATORINFO.assign(1, gCreatorInfo{});
    r.PQCREATORINFO[0].POSITION = "Кассир";
    r.PQCREATORINFO[0].FIO = "Петров П.П.";
}

TEST(InfoCashWindows, TheCashOrderIsEditedAndSavedIntoTheRecord) {
    Bank b;
    // The last day of a month, so that the next day has to roll over: 31 March gives 1 April in
    // the second date.
    b.u.LDATE = dateFromYmd(2026, 3, 31);
    gED462 r;
    Ed462Choices c;
    // Fills both the order and the choices from the settings. It runs before the window is built,
    // because the window shows what it finds in r and c and works on those same objects.
    mED462Defaults(b.u, r, c);
    fillRequired(r);
    c.operationTypes = {{"1", "1 Сдача"}, {"2", "2 Получение"}};
    Ed462EditWindow w(b.u, r, c);
    w.show();
    shot(w, b.tmp, "ed462_create.png");
    ASSERT_EQ(w.list(0)->rowCount(), 1);
    // The window's lists go by number: 0 holds the cash rows, 1 the cash symbols, 2 the compilers.
    // The symbol is 36 while the first operation kind is set.
    EXPECT_EQ(fromQs(w.list(1)->item(0, 0)->text()), "36");
    // The lists head their column groups as the order's view does.
    InfoViewModel view;
    // Stands in for the real windows: the view is copied out instead of being shown, and the other
    // two calls answer 0 because the interface demands them.
    struct Keep : InfoCashWindows {
        InfoViewModel* out;
        int view(cUFEBC&, InfoViewModel& m) override {
            *out = m;
            return 0;
        }
        int form(cUFEBC&, InfoFormModel&) override { return 0; }
        int editED462(cUFEBC&, gED462&, Ed462Choices&) override { return 0; }
    } keep;
    keep.out = &view;
    // bind returns the windows that were in force. They must be put back before keep goes out of
    // scope, or later calls would go to a destroyed object.
    InfoCashWindows* before = InfoCashWindows::bind(&keep);
    // The record inside EdAny is held without its type. The static_cast that follows is right only
    // because the name given here is the one that belongs to gED462.
    EdAny a = edRegistry().make("ED462");
    *static_cast<gED462*>(a.rec.get()) = r;
    edRegistry().view(b.u, a, 0);
    InfoCashWindows::bind(before);
    ASSERT_EQ(view.tables.size(), 3u);
    // Comparing whole vectors checks the number of columns as well as their names and order, and
    // the trailing n tells which of the three tables differs.
    for (int n = 0; n < 3; ++n) {
        std::vector<std::string> heads;
        for (int k = 0; k < w.list(n)->columnCount(); ++k)
            heads.push_back(fromQs(w.list(n)->horizontalHeaderItem(k)->text()));
        EXPECT_EQ(heads, view.tables[static_cast<std::size_t>(n)].headers) << n;
    }
    // The operation kind turns the cash symbols.
    w.setOperationType(1);
    // setOperationType takes the position in c.operationTypes, not the code: position 1 is the
    // kind with code 2, and its symbol 71 replaces the 36 seen above.
    EXPECT_EQ(fromQs(w.list(1)->item(0, 0)->text()), "71");
    // The number's field is recognised by part of its tooltip, so rewording that tooltip would
    // leave the field untouched and fail the check for 77 further down.
    for (QLineEdit* e : w.findChildren<QLineEdit*>())
        if (fromQs(e->toolTip()).find("Номер первичного") != std::string::npos)
            e->setText(QStringLiteral("77"));
    // The two dates are spin boxes (the order's day and the next one, across the month's
    // end), each with its weekday's name beside it, named again as the date turns.
    std::vector<QDateEdit*> dates;
    // The order of this list matters: the first entry is the document's date, the second the
    // operation's date, as the checks after saving confirm.
    for (QDateEdit* d : w.findChildren<QDateEdit*>())
        dates.push_back(d);
    ASSERT_EQ(dates.size(), 2u);
    // Takes the last label in the date's own parent widget, so it relies on the weekday's name
    // being the last label placed in that row.
    const auto weekday = [](QDateEdit* d) {
        return fromQs(d->parentWidget()->findChildren<QLabel*>().back()->text());
    };
    EXPECT_EQ(dates[0]->date(), QDate(2026, 3, 31));
    EXPECT_EQ(weekday(dates[0]), "Вторник");
    EXPECT_EQ(dates[1]->date(), QDate(2026, 4, 1));
    EXPECT_EQ(weekday(dates[1]), "Среда");
    // Only the second date is moved, so that after saving the two record fields differ from each
    // other in a known way: the operation is on 3 April, the document still on 31 March.
    dates[1]->setDate(QDate(2026, 4, 3));
    EXPECT_EQ(weekday(dates[1]), "Пятница");
    w.save();
    EXPECT_EQ(w.result(), 1);
    EXPECT_EQ(r.GREQUEST.OPERATIONDATE, dateFromYmd(2026, 4, 3));
    EXPECT_EQ(r.GREQUEST.DOCDATE, dateFromYmd(2026, 3, 31));
    EXPECT_EQ(r.GREQUEST.DOCNO.str(), "77");
    EXPECT_EQ(r.PQCASHINFO.at(0).CASHCODE.str(), "71");
    // Amounts are counted in hundredths, so this is 10 000 000.00. The test types no amount, so
    // the figure comes from the defaults.
    EXPECT_EQ(r.GREQUEST.SUM.v, 1000000000);
}

// A BIC or account typed wrong is refused with the field and its rule, the window stays and
// the order keeps what it had.
TEST(InfoCashWindows, TheCashOrderRefusesADateBicOrAccountThatIsNone) {
    Bank b;
    gED462 r;
    Ed462Choices c;
    mED462Defaults(b.u, r, c);
    fillRequired(r);
    // Emptied after fillRequired so that the record holds a value no attempt below types. If a
    // refused save wrote anything through, the comparison with the copy would show it.
    r.GREQUEST.ACC = "";
    c.operationTypes = {{"1", "1 Сдача"}};
    const gED462 before = r;
    Ed462EditWindow w(b.u, r, c);
    // Finds a field by its label's exact text, then takes the first line edit in the same parent.
    // A missing label gives null, which the loop checks before use.
    auto line = [&w](const char* label) -> QLineEdit* {
        for (QLabel* l : w.findChildren<QLabel*>())
            if (fromQs(l->text()) == label)
                return l->parentWidget()->findChild<QLineEdit*>();
        return nullptr;
    };
    // Each value breaks one rule: the first BIC has 8 digits, the second has 9 characters but one
    // is a letter, and the account has 19 digits, one short of 20.
    const struct {
        const char* label;
        const char* typed;
        const char* said;
    } wrong[] = {
        {"OrgBIC- БИК отправителя", "04452599", "OrgBIC: БИК - 9 цифр"},
        {"BicPBR- БИК получателя", "0445259X9", "BicPBR: БИК - 9 цифр"},
        {"Acc- Лицевой счет", "4070281093800000000", "Acc: номер счета - 20 цифр"},
    };
    for (const auto& k : wrong) {
        QLineEdit* e = line(k.label);
        ASSERT_NE(e, nullptr) << k.label;
        const QString was = e->text();
        e->setText(qs(k.typed));
        // The log of boxes is not cleared in this test, so the count before saving is kept and
        // must grow by exactly one. The account is still empty in the two BIC rounds, yet only the
        // BIC is reported: a save stops at its first refusal.
        const std::size_t boxes = b.ui.boxes().size();
        w.save();
        EXPECT_NE(w.result(), 1) << k.label;
        ASSERT_EQ(b.ui.boxes().size(), boxes + 1) << k.label;
        EXPECT_NE(b.ui.boxes().back().text.find(k.said), std::string::npos)
            << b.ui.boxes().back().text;
        // Put back so that the next round has a single wrong field and its box can't be about this
        // one.
        e->setText(was);
    }
    EXPECT_EQ(r.GREQUEST.ORGBIC.str(), before.GREQUEST.ORGBIC.str());
    EXPECT_EQ(r.GREQUEST.ACC.str(), before.GREQUEST.ACC.str());
    line("Acc- Лицевой счет")->setText(QStringLiteral("40702810938000000001"));
    w.save();
    // The same window is saved again after three refusals, which shows that a refusal leaves it
    // usable.
    EXPECT_EQ(w.result(), 1) << b.ui.transcript();
    EXPECT_EQ(r.GREQUEST.ACC.str(), "40702810938000000001");
}

// With the program's code lists the creation window shows the operation kinds, the cash kind
// and the packing by their listed texts, and a kind picked from its list sets its code.
TEST(InfoCashWindows, TheCashOrderWindowShowsTheListedTextsAndSetsTheCodePicked) {
    // The program's code lists for this test only.
    const UfebsCodeTables before = ufebsCodeTables();
    // A copy of the current tables with one entry replaced, so everything else the program looks
    // up keeps working as before.
    UfebsCodeTables lists = before;
    lists.fillListCode = [](cUFEBC& u) {
        cUFEBC_Def d;
        d.mInit(&u);
        d.mLoadCodeLists();
    };
    registerUfebsCodeTables(lists);
    {
        // The inner block makes the window and the settings go away while the test's lists are
        // still registered. The lists were registered before it, so all that the bank and the
        // defaults look up finds them.
        Bank b;
        gED462 r;
        Ed462Choices c;
        mED462Defaults(b.u, r, c);
        Ed462EditWindow w(b.u, r, c);
        w.show();
        QComboBox* kinds = nullptr;
        // The list of kinds is known by its shape: two entries, the first beginning with the code
        // 1 and a space. Another list of that shape would be taken instead if it came later.
        for (QComboBox* box : w.findChildren<QComboBox*>())
            if (box->count() == 2 && fromQs(box->itemText(0)).starts_with("1 "))
                kinds = box;
        ASSERT_NE(kinds, nullptr);
        EXPECT_EQ(fromQs(kinds->itemText(0)), "1 Сдача денежной наличности");
        EXPECT_EQ(fromQs(kinds->itemText(1)), "2 Получение денежной наличности");
        ASSERT_EQ(w.list(0)->rowCount(), 1);
        std::vector<std::string> cash;
        // A cell that was never given an item returns null and is skipped. The texts are then
        // searched for anywhere in the row, so moving a column doesn't break the check.
        for (int col = 0; col < w.list(0)->columnCount(); ++col)
            if (const QTableWidgetItem* i = w.list(0)->item(0, col))
                cash.push_back(fromQs(i->text()));
        EXPECT_NE(std::find(cash.begin(), cash.end(), "Банкноты Банка России"), cash.end());
        EXPECT_NE(std::find(cash.begin(), cash.end(), "Кассета для банкнот"), cash.end());
        shot(w, b.tmp, "ed462_create.png");
        // The choice reaches the record at once, without a save. The code and the text go to
        // separate fields, so the text arrives without the leading 2 that the list shows.
        w.setOperationType(1);
        EXPECT_EQ(r.GREQUEST.OPERATIONTYPE.view(), "2");
        EXPECT_EQ(r.GREQUEST.SZOPERATIONTYPE.view(), "Получение денежной наличности");
        w.close();
    }
    // The tables are shared by the whole program, so the former ones are put back for the tests
    // that follow.
    registerUfebsCodeTables(before);
}

TEST(InfoCashWindows, TheOrderViewOffersTheRecallOnlyOnTheBanksOwnOrder) {
    Bank b;
    // The first author equals the bank's SZCODE, the second is someone else. All else in the order
    // is the same, so only the author can decide whether the recall is offered.
    for (const char* author : {"4525999000", "4525000000"}) {
        gED462 r;
        r.EDNO = 17, r.EDDATE = b.u.LDATE, r.EDAUTHOR = author;
        r.GREQUEST.NAMECLIENT = "Банк";
        gCash c;
        c.CASHTYPE = "1", c.SUM.v = 100;
        r.PQCASH.push_back(c);
        InfoViewModel m;
        // The model as the type builds it, through a window that only records it.
        struct Keep : InfoCashWindows {
            InfoViewModel* seen = nullptr;
            InfoViewModel copy;
            int view(cUFEBC&, InfoViewModel& m) override {
                // The model belongs to the caller of view, so it is copied here to build the
                // window after that call has returned.
                copy = m;
                return 0;
            }
            int form(cUFEBC&, InfoFormModel&) override { return 0; }
            int editED462(cUFEBC&, gED462&, Ed462Choices&) override { return 0; }
        } keep;
        InfoCashWindows* before = InfoCashWindows::bind(&keep);
        EdAny a = edRegistry().make("ED462");
        *static_cast<gED462*>(a.rec.get()) = r;
        edRegistry().view(b.u, a, 0);
        InfoCashWindows::bind(before);
        InfoViewWindow w(keep.copy);
        w.show();
        const bool own = std::string(author) == "4525999000";
        // Checks both directions in one line: the button must be present for the bank's own order
        // and absent for the other.
        EXPECT_EQ(buttonText(w, "ED464 - Отозвать заявку") != nullptr, own) << author;
        // Three lists are expected though only the cash list was given a row, so a table without
        // rows still gets its list.
        EXPECT_EQ(w.lists().size(), 3u);
        if (own)
            shot(w, b.tmp, "ed462_view.png");
    }
}

TEST(InfoCashWindows, TheSendModeHidesTheAnswerAndAsksWithoutAVerifiedCode) {
    Bank b;
    gED806 r;
    r.EDNO = 3, r.EDDATE = b.u.LDATE, r.EDAUTHOR = "4525999000", r.REQUESTCODE = "PROF";
    r.GREPLY.TYPE = 808;
    r.GREPLY.ANNOTATION = "Получен ответ ED808";
    const EdType& t = *edRegistry().find("ED806");
    // Mode 0 views the request and mode 2 sends it. The answer is put into the model in both, so
    // that its being hidden can come only from the mode.
    for (int mode : {0, 2}) {
        InfoViewModel m = infoViewModel(b.u, t, &r, mode, r.GFILEPOS, &r.GSIGVALUE, true);
        m.answerCaption = "Ответ";
        m.answer = {{"Тип ED:", "808"}, {"Описание:", r.GREPLY.ANNOTATION.str()}};
        m.askBeforeAccept = mode == 2;
        InfoViewWindow w(m);
        w.show();
        ASSERT_NE(w.answer(), nullptr);
        // The answer group exists in either mode, as the check above shows, and is merely hidden
        // when sending. isVisibleTo asks about the group itself relative to the window.
        EXPECT_EQ(w.answer()->isVisibleTo(&w), mode != 2);
        if (mode == 2) {
            ASSERT_NE(w.acceptButton(), nullptr);
            EXPECT_EQ(fromQs(w.acceptButton()->text()), "В МЦИ");
            shot(w, b.tmp, "ed806_send.png");
            b.ui.clear();
            // The question is answered No once. The single box expected after accept shows that a
            // refusal ends it there, with no further message.
            b.ui.on("Внимание!", "ЗК не верен! Продолжать?", BtnNo, 1);
            w.accept();
            EXPECT_EQ(b.ui.boxes().size(), 1u);
        } else {
            shot(w, b.tmp, "ed806_view.png");
        }
    }
}

TEST(InfoCashWindows, TheEd802TreeShowsTheAccountWithItsQueues) {
    Bank b;
    gED802 r;
    r.EDNO = 1, r.EDDATE = b.u.LDATE, r.EDAUTHOR = "4583001999";
    gAccount802 a;
    a.BIC = "044525999", a.ACCOUNT = "30101810400000000999", a.SPECIALMODEINDICATOR = "1";
    a.GLIQUIDITYINFO.BALANCE.v = -50000;
    // The figures for the sum checked below, in hundredths: 200.00 of net liquidity here, a credit
    // queue of 100.00 and a debit queue of 30.00.
    a.GLIQUIDITYINFO.NETAVAILABLELIQUIDITY.v = 20000;
    gQueuedGroup g;
    g.GROUPCODE = "1", g.AMOUNT.v = 10000, g.CNT = 2;
    gByAccount by;
    by.BIC = "044525000", by.ACCOUNT = "1", by.CNT = 2, by.AMOUNT.v = 10000;
    g.PQBYACCOUNT.push_back(by);
    a.GCREDITQUEUEDPAYMENTS.PQQUEUEDGROUP.push_back(g);
    // push_back stored a copy, so changing g now leaves the credit queue at 100.00. The row by
    // account inside g still says 100.00, which lets the test tell the group's amount from the sum
    // of its rows.
    g.AMOUNT.v = 3000;
    a.GDEBITQUEUEDPAYMENTS.PQQUEUEDGROUP.push_back(g);
    r.PQACCOUNT.push_back(a);
    InfoViewModel m;
    m.title = "ED802";
    m.fields = {{"EDNo:", "1"}};
    m.tables.push_back(ed802Tree(b.u, r));
    InfoViewWindow w(m);
    w.show();
    shot(w, b.tmp, "ed802_tree.png");
    ASSERT_EQ(w.lists().size(), 1u);
    QTreeWidget* t = w.lists()[0];
    ASSERT_EQ(t->topLevelItemCount(), 1);
    // 200.00 + 100.00 - 30.00 = 270.00. The balance of -500.00 takes no part, and the debit counts
    // by its group's amount: by its account row the result would be 200.00.
    EXPECT_EQ(fromQs(t->topLevelItem(0)->text(3)), "270.00");
    EXPECT_GT(t->topLevelItem(0)->childCount(), 2);
    // The tree column shows the folder on the account, the dot on an amount under a header.
    QTreeWidgetItem* account = t->topLevelItem(0);
    EXPECT_FALSE(account->icon(0).isNull());
    QTreeWidgetItem* balance = nullptr;
    // The iterator visits items at every depth, so the search doesn't depend on which header the
    // balance is placed under.
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        if (fromQs((*it)->text(0)) == "Balance")
            balance = *it;
    ASSERT_NE(balance, nullptr);
    EXPECT_FALSE(balance->icon(0).isNull());
    // Copies of one QIcon share a cache key, so different keys show that the account and the
    // amount were not given the same icon.
    EXPECT_NE(balance->icon(0).cacheKey(), account->icon(0).cacheKey());
}

TEST(InfoCashWindows, ARequestFormTakesItsFieldsBack) {
    Bank b;
    // The form's rows keep pointers to these two strings and write the answers through them, so
    // they must outlive the window. Their first values are what the form starts with.
    std::string code = "PROF", uid = "4525999000";
    InfoFormModel m;
    m.title = "Создание ED806";
    m.rows = {{InfoFormRow::Drop,
               "Вид запроса информации.:",
               &code,
               {},
               {{"FIRR", "FIRR - Запрос полного Справочника БИК"},
                {"PROF", "PROF - Запрос Профиля Участника"}}},
              {InfoFormRow::Edit, "УИС Профиля Участника:", &uid, {}, {}, 10}};
    InfoFormWindow w(m);
    w.show();
    shot(w, b.tmp, "ed806_create.png");
    // Position 0 is FIRR while the form starts on PROF, so the code has to change. What comes back
    // is the first half of the pair, not the text shown in the list.
    w.findChildren<QComboBox*>().at(0)->setCurrentIndex(0);
    w.findChildren<QLineEdit*>().at(0)->setText(QStringLiteral("4525000000"));
    w.create();
    EXPECT_EQ(code, "FIRR");
    EXPECT_EQ(uid, "4525000000");
}

// The compiler list's menu: "Вставить из списка" takes the only choice at once, asks the pick
// window among several and says "Список пуст!" without any; the other items add, change and
// delete as the buttons do. The pick window takes its row by "Выбрать".
TEST(InfoCashWindows, TheCompilerListInsertsFromTheSettingsChoices) {
    Bank b;
    gED462 r;
    Ed462Choices c;
    mED462Defaults(b.u, r, c);
    // The compiler list starts empty, so each size checked below counts only what the menu added.
    r.PQCREATORINFO.clear();
    Ed462EditWindow w(b.u, r, c);
    w.show();
    // Entries are parted by a bar, a lone dash is a separator, and the key follows a tab. menuItem
    // counts from 1 and passes over the separator, so deleting is item 4 in this menu and item 3
    // in the cash menu.
    EXPECT_EQ(std::string(Ed462EditWindow::menuText(2)),
              "Вставить из списка|-|Добавить\tInsert|Изменить\tEnter|Удалить\tDel");
    EXPECT_EQ(std::string(Ed462EditWindow::menuText(0)),
              "Добавить\tInsert|Изменить\tEnter|Удалить\tDel");

    b.ui.clear();
    w.menuItem(2, 1);
    ASSERT_EQ(b.ui.boxes().size(), 1u);
    EXPECT_EQ(b.ui.boxes()[0].text, "Список пуст!");
    EXPECT_TRUE(r.PQCREATORINFO.empty());

    // Changed after the window was built, and still seen by it: the window reads the choices when
    // the item is used, so c must live as long as w.
    c.creators = {{"Главный бухгалтер", "Иванова И.И."}};
    w.menuItem(2, 1);
    ASSERT_EQ(r.PQCREATORINFO.size(), 1u);
    EXPECT_EQ(r.PQCREATORINFO[0].FIO.str(), "Иванова И.И.");

    c.creators.push_back({"Кассир", "Петров П.П."});
    std::size_t offered = 0;
    // The picker gets the whole list and returns a position in it, so 1 means the cashier. It is
    // offered both people, though the first has already been inserted.
    w.setCreatorPicker([&](QWidget*, const std::vector<std::pair<std::string, std::string>>& l) {
        offered = l.size();
        return 1;
    });
    w.menuItem(2, 1);
    EXPECT_EQ(offered, 2u);
    ASSERT_EQ(r.PQCREATORINFO.size(), 2u);
    EXPECT_EQ(r.PQCREATORINFO[1].POSITION.str(), "Кассир");
    ASSERT_EQ(w.list(2)->rowCount(), 2);
    EXPECT_EQ(fromQs(w.list(2)->item(1, 1)->text()), "Петров П.П.");
    // Cancelled: nothing is added.
    w.setCreatorPicker([](QWidget*, const auto&) { return -1; });
    // A negative position stands for a cancelled pick.
    w.menuItem(2, 1);
    EXPECT_EQ(r.PQCREATORINFO.size(), 2u);
    shot(w, b.tmp, "ed462_creators.png");

    // Item 4 of the compiler menu deletes the selected row after the question.
    b.ui.clear();
    b.ui.on("Внимание!", "Удалить выбранную запись?", BtnYes, 1);
    // Deleting acts on the current row, so one has to be made current first. Once row 0 is gone
    // the cashier moves up to index 0.
    w.list(2)->setCurrentCell(0, 0);
    w.menuItem(2, 4);
    ASSERT_EQ(r.PQCREATORINFO.size(), 1u);
    EXPECT_EQ(r.PQCREATORINFO[0].POSITION.str(), "Кассир");
    // Item 3 of the cash menu deletes as well.
    b.ui.on("Внимание!", "Удалить выбранную запись?", BtnYes, 1);
    w.list(0)->setCurrentCell(0, 0);
    w.menuItem(0, 3);
    EXPECT_TRUE(r.PQCASH.empty());

    // The pick window is tried on its own here, because the steps above replaced it with a picker.
    // Its chosen row is a position in the same list, in the form a picker returns.
    Ed462CreatorPickWindow pick(c.creators);
    pick.show();
    shot(pick, b.tmp, "ed462_creator_pick.png");
    ASSERT_EQ(pick.list()->rowCount(), 2);
    pick.list()->setCurrentCell(1, 0);
    buttonText(pick, "Выбрать")->click();
    EXPECT_EQ(pick.result(), 1);
    EXPECT_EQ(pick.chosen(), 1);
}

// A row of the cash order whose amount is no amount is refused in its own window: the window
// stays open with what was typed, the box names the field, and a right amount then adds it.
TEST(InfoCashWindows, ACashRowWithAWrongAmountStaysOpenAsTyped) {
    Bank b;
    gED462 r;
    Ed462Choices c;
    mED462Defaults(b.u, r, c);
    r.PQCASH.clear();
    Ed462EditWindow w(b.u, r, c);
    w.show();
    bool stepped = false;
    // Set up before the menu item is used, because adding a row opens a modal window and menuItem
    // doesn't return until it closes. The steps run inside that wait, and their last click ends
    // it.
    test::whenModal<InfoFormWindow>([&](InfoFormWindow* f) {
        stepped = true;
        auto* sum = f->findChild<QLineEdit*>(QStringLiteral("Сумма:"));
        ASSERT_NE(sum, nullptr);
        // No digits at all, two decimal points, two decimal commas, and a minus in the middle.
        for (const char* wrong : {"сто", "1.2.3", "12,5,0", "1-2"}) {
            SCOPED_TRACE(wrong);
            // Cleared in each round so that exactly one box belongs to the value just tried.
            b.ui.clear();
            sum->setText(qs(wrong));
            buttonText(*f, "Сохранить")->click();
            EXPECT_TRUE(f->isVisible());
            ASSERT_EQ(b.ui.boxes().size(), 1u) << b.ui.transcript();
            EXPECT_EQ(b.ui.boxes()[0].text,
                      std::string("Неверная сумма в поле \"Сумма:\": ") + wrong);
            EXPECT_EQ(fromQs(sum->text()), wrong);
        }
        b.ui.clear();
        // A space between thousands and a decimal comma are accepted, and the amount is later read
        // back as 1500.25.
        sum->setText(QStringLiteral("1 500,25"));
        buttonText(*f, "Сохранить")->click();
        EXPECT_FALSE(f->isVisible());
        EXPECT_TRUE(b.ui.boxes().empty()) << b.ui.transcript();
    });
    w.menuItem(0, 1);
    // Without this check the test could pass over the steps unnoticed if the row's window never
    // appeared.
    EXPECT_TRUE(stepped);
    // One row only: the four refused attempts left nothing behind in the order.
    ASSERT_EQ(r.PQCASH.size(), 1u);
    EXPECT_EQ(r.PQCASH[0].SUM.text(), "1500.25");
}

// The information requests hold the BIC and the UIS typed in their form: a wrong one is
// refused there, the form staying open with what was typed and the box naming the field.
TEST(InfoCashWindows, ARequestFormRefusesAWrongBicOrUisInPlace) {
    Bank b;
    // Plays the operator: when the program asks for a form, it opens the real form window, types
    // each wrong value and then gives up.
    struct Typing : InfoCashWindows {
        test::ScriptedUi* ui = nullptr;
        std::string field;
        std::vector<std::string> wrongs;
        int refused = 0;
        int view(cUFEBC&, InfoViewModel&) override { return 0; }
        int editED462(cUFEBC&, gED462&, Ed462Choices&) override { return 0; }
        int form(cUFEBC&, InfoFormModel& m) override {
            InfoFormWindow w(m);
            w.show();
            // The field is found by its object name, which is the row's label with the colon
            // included.
            auto* e = w.findChild<QLineEdit*>(qs(field));
            if (!e) {
                // ADD_FAILURE is used with an explicit return because the ASSERT macros work only
                // in functions that return nothing, and this one returns int.
                ADD_FAILURE() << "no field " << cp1251ToUtf8(field);
                return 0;
            }
            for (const std::string& wrong : wrongs) {
                SCOPED_TRACE(wrong);
                ui->clear();
                e->setText(qs(wrong));
                w.create();
                EXPECT_TRUE(w.isVisible());
                EXPECT_EQ(fromQs(e->text()), wrong);
                const auto boxes = ui->boxes();
                if (boxes.size() != 1) {
                    ADD_FAILURE() << ui->transcript();
                    continue;
                }
                const std::string named = field.substr(0, field.size() - 1); // without ":"
                // rfind with position 0 can match only at the beginning, so the box must open with
                // the field's name.
                EXPECT_EQ(boxes[0].text.rfind(named, 0), 0u) << ui->transcript();
                EXPECT_NE(boxes[0].text.find(wrong), std::string::npos) << ui->transcript();
                // Counts the rounds that gave exactly one box. The test expects 3, so rounds that
                // were skipped or never run are noticed.
                ++refused;
            }
            return 0; // then the operator gives up: nothing is made
        }
    } typing;
    typing.ui = &b.ui;
    InfoCashWindows* before = InfoCashWindows::bind(&typing);
    typing.field = "БИК Участника, по счету которого производится запрос:";
    // Too few digits, a letter among nine characters, and one digit too many.
    typing.wrongs = {"12345", "04452599x", "0445259991"};
    EXPECT_EQ(mCreateED801(b.u), 0);
    EXPECT_EQ(typing.refused, 3);
    // Reset so that the second request is counted by itself.
    typing.refused = 0;
    typing.field = "УИС Профиля Участника:";
    // Nine digits where ten are needed, then two values of the right length spoiled by a letter
    // and by a space inside.
    typing.wrongs = {"452599900", "45259990x0", "4525 99900"};
    EXPECT_EQ(mCreateED806(b.u), 0);
    EXPECT_EQ(typing.refused, 3);
    InfoCashWindows::bind(before);
}

// The directory's detail window of one entry: the participant, the SWIFT BICs, the
// restrictions and the account tree with each account's restrictions one level below.
TEST(InfoCashWindows, TheBicEntryWindowShowsTheAccountTree) {
    Bank b;
    gBICDirectoryEntry e;
    e.BIC = "044525999", e.CHANGETYPE = "ADDD";
    e.GPARTICIPANTINFO.NAMEP = "ПАО Банк";
    e.GPARTICIPANTINFO.DATEIN = dateFromYmd(2001, 1, 1);
    gAccounts807 a;
    a.ACCOUNT = "30101810400000000999", a.REGULATIONACCOUNTTYPE = "CRSA";
    // Three restrictions on one account, so that the tree's second level is checked for both its
    // size and its order.
    for (const char* code : {"LMRS", "CLRS", "ACRS"}) {
        gAccRstrList x;
        x.ACCRSTR = code, x.ACCRSTRDATE = dateFromYmd(2021, 2, 3);
        a.PQACCRSTRLIST.push_back(x);
    }
    e.PQACCOUNTS.push_back(a);
    gSWBICS sw;
    sw.SWBIC = "BANKRUMM", sw.DEFAULTSWBIC = "1";
    e.PQSWBICS.push_back(sw);
    // The model is taken straight from its function, so neither the registry nor the bound windows
    // are involved.
    InfoViewModel m = bicDirectoryEntryModel(e);
    EXPECT_EQ(m.title, "Просмотр BICDirectoryEntry Запись в Справочнике БИК");
    InfoViewWindow w(m);
    w.show();
    shot(w, b.tmp, "bic_entry.png");
    EXPECT_EQ(buttonText(w, "Файл:"), nullptr);
    ASSERT_NE(buttonText(w, "Выход"), nullptr);
    ASSERT_EQ(w.lists().size(), 3u);
    QTreeWidget* tree = w.lists()[2];
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    // The twenty digits are shown in groups of 5, 3, 1 and 11, the ninth digit standing alone
    // between points.
    EXPECT_EQ(fromQs(tree->topLevelItem(0)->text(0)), "30101.810.4.00000000999");
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 3);
    EXPECT_EQ(fromQs(tree->topLevelItem(0)->child(0)->text(0)), "  -Ограничение: 03.02.2021");
    // The third child carries the third code, so the restrictions keep the order they have in the
    // record.
    EXPECT_EQ(fromQs(tree->topLevelItem(0)->child(2)->text(1)), "ACRS");
    EXPECT_EQ(fromQs(w.lists()[0]->topLevelItem(0)->text(0)), "BANKRUMM");
}

// ED808's view: the creation reasons above two tabs, the directory entry and the profile.
TEST(InfoCashWindows, TheProfileViewHasTheEntryAndTheProfileTabs) {
    Bank b;
    gED808 r;
    r.EDNO = 103, r.EDDATE = b.u.LDATE, r.EDAUTHOR = "4583001999";
    gCreationReason why;
    why.CREATIONREASONCODE = "1";
    r.PQCREATIONREASON.push_back(why);
    r.GBICDIRECTORYENTRY.BIC = "044525999";
    r.GBICDIRECTORYENTRY.GPARTICIPANTINFO.NAMEP = "ПАО Банк";
    gSWBICS sw;
    sw.SWBIC = "BANKRUMM";
    r.GBICDIRECTORYENTRY.PQSWBICS.push_back(sw);
    r.GPARTICIPANTPROFILE.GPARTICIPANTPROFILEINFO.SERVCBRBIC = "044525000";
    r.GPARTICIPANTPROFILE.GPARTICIPANTPROFILEINFO.GPARTICIPANTATTRIBUTES.CANSENDDD = "1";
    gAccountsInfo ai;
    ai.ACCOUNT = "30101810400000000999";
    r.GPARTICIPANTPROFILE.PQACCOUNTSINFO.push_back(ai);
    // Records the model in place of a window. The test then builds the window from the copy and so
    // decides itself when to show it.
    struct Keep : InfoCashWindows {
        InfoViewModel copy;
        int view(cUFEBC&, InfoViewModel& m) override {
            copy = m;
            return 0;
        }
        int form(cUFEBC&, InfoFormModel&) override { return 0; }
        int editED462(cUFEBC&, gED462&, Ed462Choices&) override { return 0; }
    } keep;
    InfoCashWindows* before = InfoCashWindows::bind(&keep);
    EdAny a = edRegistry().make("ED808");
    *static_cast<gED808*>(a.rec.get()) = r;
    edRegistry().view(b.u, a, 0);
    InfoCashWindows::bind(before);
    ASSERT_EQ(keep.copy.pages.size(), 2u);
    EXPECT_EQ(keep.copy.pages[0].title, "BICDirectoryEntry - Запись в Справочнике БИК");
    EXPECT_EQ(keep.copy.pages[1].title, "ParticipantProfile - Профиль участника");
    InfoViewWindow w(keep.copy);
    w.show();
    shot(w, b.tmp, "ed808_view.png");
    ASSERT_NE(w.tabs(), nullptr);
    EXPECT_EQ(w.tabs()->count(), 2);
    // The reasons, then the entry's restrictions, SWIFT BICs and accounts, then the profile's
    // accounts.
    ASSERT_EQ(w.lists().size(), 5u);
    EXPECT_EQ(fromQs(w.lists()[2]->topLevelItem(0)->text(0)), "BANKRUMM");
    // The profile shows the account as plain digits, unlike the directory entry's window, which
    // groups them.
    EXPECT_EQ(fromQs(w.lists()[4]->topLevelItem(0)->text(0)), "30101810400000000999");
    w.tabs()->setCurrentIndex(1);
    shot(w, b.tmp, "ed808_profile.png");
}

} // namespace
} // namespace tq

namespace tq {
namespace {

// An order the schema requires more of is refused in the window: it stays open with all that
// was typed, its box names the field as the window shows it (not an INI key alone) and puts
// the cursor there; once filled, "Сохранить" takes it.
TEST(InfoCashWindows, TheCashOrderWithAFieldLeftEmptyStaysOpenNamingTheField) {
    Bank b;
    gED462 r;
    Ed462Choices c;
    mED462Defaults(b.u, r, c);
    c.operationTypes = {{"1", "1 Сдача"}};
    fillRequired(r);
    Ed462EditWindow w(b.u, r, c);
    w.show();
    // The order's name fields sit beside the BIC rows: the second line of the row.
    auto beside = [&w](const char* label) -> QLineEdit* {
        for (QLabel* l : w.findChildren<QLabel*>())
            if (fromQs(l->text()) == label) {
                const QList<QLineEdit*> lines = l->parentWidget()->findChildren<QLineEdit*>();
                return lines.size() > 1 ? lines[1] : nullptr;
            }
        return nullptr;
    };
    QLineEdit* nameClient = beside("OrgBIC- БИК отправителя");
    QLineEdit* namePbr = beside("BicPBR- БИК получателя");
    ASSERT_NE(nameClient, nullptr);
    ASSERT_NE(namePbr, nullptr);
    QComboBox* customer = nullptr;
    // The customer's box is recognised by the name fillRequired put in, so the window must be
    // built after that call.
    for (QComboBox* k : w.findChildren<QComboBox*>())
        if (k->isEditable() && fromQs(k->currentText()) == "Иванов И.И.")
            customer = k;
    ASSERT_NE(customer, nullptr);
    // Two of the fields are line edits and one is an editable list, so each row brings its own way
    // to read and set the text. The field itself is kept to check where the cursor ends up.
    const struct {
        const char* what;
        std::function<void(const QString&)> set;
        std::function<QString()> get;
        QWidget* field;
        const char* said;
    } empty[] = {
        {"NameClient", [&](const QString& v) { nameClient->setText(v); },
         [&] { return nameClient->text(); }, nameClient,
         "наименование отправителя (поле рядом с \"OrgBIC- БИК отправителя\")"},
        {"NamePBR", [&](const QString& v) { namePbr->setText(v); },
         [&] { return namePbr->text(); }, namePbr,
         "наименование получателя (поле рядом с \"BicPBR- БИК получателя\")"},
        {"CustomerName", [&](const QString& v) { customer->setEditText(v); },
         [&] { return customer->currentText(); }, customer,
         "\"CustomerData.Name Вноситель/получатель\""},
    };
    for (const auto& k : empty) {
        SCOPED_TRACE(k.what);
        const QString was = k.get();
        k.set(QString());
        // The cursor is first placed in a field other than the one left empty, so that finding it
        // there afterwards proves the save moved it.
        nameClient->setFocus();
        if (k.field == nameClient)
            namePbr->setFocus();
        b.ui.clear();
        w.save();
        EXPECT_NE(w.result(), 1);
        EXPECT_TRUE(w.isVisible()) << "the window stays open with what was typed";
        ASSERT_EQ(b.ui.boxes().size(), 1u) << b.ui.transcript();
        EXPECT_EQ(b.ui.boxes()[0].caption, "ED462 не создан");
        EXPECT_NE(b.ui.boxes()[0].text.find(k.said), std::string::npos)
            << cp1251ToUtf8(b.ui.boxes()[0].text);
        // The sender's name is empty only in its own round, so in the other two the refusal left
        // it as typed.
        EXPECT_EQ(fromQs(nameClient->text()).empty(), k.field == nameClient);
        // Inside an editable list the cursor may sit in a child widget, so a focused child counts
        // as the field too.
        EXPECT_TRUE(w.focusWidget() == k.field || k.field->isAncestorOf(w.focusWidget()));
        // Restored so that the next round lacks one field only and, after the last round, the
        // order is complete for the final save.
        k.set(was);
    }
    b.ui.clear();
    w.save();
    EXPECT_EQ(w.result(), 1) << b.ui.transcript();
    EXPECT_EQ(r.GREQUEST.NAMECLIENT.str(), "ООО Клиент");
}

} // namespace
} // namespace tq
