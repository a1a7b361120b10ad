// The payment views of ED101, ED103, ED104, ED105 and ED107 opened offscreen on records built
// here: the four modes per type (one table), the default file name refused for an author that
// is not ten digits, the protection-code verdict after the purpose changed under a code, and the
// creation buttons by author. Screenshots go to $TQ_SCREENSHOTS when set.
#include "platform/clock.h"
#include "platform/ui/qt_text.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/payments/payment_views.h"
#include "ufebs/payments/ui/payment_view_forms.h"
#include "ufebs/payments/ui/payment_view_window.h"
#include "ufebs/payments/ui/ufebs_payments_windows.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace tq {
namespace {

// Queues `act` to run once the event loop turns, so call it before view(): the window's own loop
// then runs `act` on the first visible payment window. If no such window is visible when the timer
// fires, `act` is not run at all and the caller's variables keep their starting values. The
// callbacks here capture locals by reference, so those locals must live until view() returns.
void whenOpen(std::function<void(PaymentViewWindow*)> act) {
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<PaymentViewWindow*>(w); v && v->isVisible()) {
                act(v);
                return;
            }
    });
}

// Texts of the visible push buttons. Qt hides the pages of a tab widget that are not current, so
// buttons on another tab are left out.
std::vector<std::string> buttons(QWidget* w) {
    std::vector<std::string> out;
    for (auto* b : w->findChildren<QPushButton*>())
        if (b->isVisible())
            out.push_back(fromQs(b->text()));
    return out;
}

bool has(const std::vector<std::string>& v, const char* s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Clicks the first button with exactly this text that is visible and enabled. A missing button is
// no failure here, just false, and the tests notice it through what did not happen. The click is
// synchronous: if its handler opens a window or a popup, this returns after that one has closed.
bool paymentViewsPress(QWidget* w, const char* text) {
    for (auto* b : w->findChildren<QPushButton*>())
        if (b->text() == qs(text) && b->isVisible() && b->isEnabled()) {
            b->click();
            return true;
        }
    return false;
}

// Does nothing when the variable is not set, so the tests do not depend on it. The directory must
// already exist, because saving creates none.
void paymentViewsShot(QWidget* w, const std::string& name) {
    if (const char* dir = std::getenv("TQ_SCREENSHOTS"))
        w->grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

// A transport-server client that signs a text as "Z" + its length + its first and last bytes;
// `checkRc` other than -99 answers every check.
struct SigningIsvk : IsvkFacade {
    // -99 means "compare for real". It is kept apart from the answers 1 and 0, and from the -1
    // that a test uses for a check that could not run.
    int checkRc = -99;
    // For example "<a>" gives "Z3<>" and an empty text gives "Z0"; the empty case is split off
    // because front() and back() need at least one byte. A change that keeps both the length and
    // the end bytes gives the same code.
    static std::string sign(std::string_view t) {
        return "Z" + std::to_string(t.size()) + (t.empty() ? "" : std::string{t.front(), t.back()});
    }
    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view) override { return 1; }
    int createZK(std::string_view text, std::string& code, int32_t, int32_t) override {
        code = sign(text);
        return 1;
    }
    int profileVZ(int32_t) override { return 3; }
    // A set `checkRc` wins over the comparison. Otherwise the answer is 1 when the code equals a
    // fresh signature of the text and 0 when it does not.
    int checkZK(std::string_view text, std::string_view code, int32_t) override {
        return checkRc != -99 ? checkRc : code == sign(text) ? 1 : 0;
    }
};

// Runs `fn` on the typed record of a payment.
template <class F> void withRec(const EdAny& a, F fn) {
    // The record is held untyped, so the type's name alone picks the cast and must agree with the
    // record really stored. For a name outside these five `fn` is not called. `fn` is compiled for
    // all five records, so a generic lambda may touch only fields they share, unless it guards the
    // access. The constness of `a` does not reach the record, which callers do change.
    void* r = a.rec.get();
    const std::string t = a.type->name;
    if (t == "ED101")
        fn(*static_cast<gED101*>(r));
    else if (t == "ED103")
        fn(*static_cast<gED103*>(r));
    else if (t == "ED104")
        fn(*static_cast<gED104*>(r));
    else if (t == "ED105")
        fn(*static_cast<gED105*>(r));
    else if (t == "ED107")
        fn(*static_cast<gED107*>(r));
}

// The code the fixture sets as the program's own, so a message by this author counts as the bank's
// own and one by kOther as received.
const char* const kBank = "4525225000";
const char* const kOther = "4583001999";

// The program state shared by the tests: one loaded day, 2024-03-15, and the own code kBank. `dir`
// is declared before `u`, so `u` is destroyed while the directory object still exists.
struct PaymentViewsFixture {
    test::TempDir dir;
    cUFEBC u;
    PaymentViewsFixture() {
        assembleUfebsTypes();
        setupUfebsPaymentsWindows();
        u.mInit();
        u.LDATE = dateFromYmd(2024, 3, 15);
        // The closing slash belongs to the value: the default file name is expected to follow it
        // directly.
        u.SZCURRPATH = dir.str() + "/";
        u.SZCODE = kBank;
    }
    // A message of the type of the loaded day with the key (author, 42).
    EdAny make(const std::string& type, const std::string& author = kOther) {
        EdAny a = edRegistry().make(type);
        // These fields exist in all five records, which lets one generic lambda fill them.
        // GFILEPOS.SZFN is left unset, so a test can see whether view() filled it.
        withRec(a, [&](auto& g) {
            g.EDNO = 42;
            g.EDDATE = u.LDATE;
            g.EDAUTHOR = author;
            g.SUM.setText("1500.25");
            g.GACCDOC.ACCDOCNO = "17";
            g.XMLNS = "urn:cbr-ru:ed:v2.0";
            g.SYSTEMCODE = "02";
            g.TRANSKIND = "01";
        });
        // Set through a direct cast rather than inside the generic lambda, whose body has to
        // compile for the other record types too.
        if (type == "ED101") {
            auto& g = *static_cast<gED101*>(a.rec.get());
            g.PURPOSE = "Оплата по счету 5 &quot;А&quot;";
            g.PRIORITY = 5;
        }
        return a;
    }
    // An empty result means that no name was given, or that the type is not one withRec() knows.
    static std::string fileName(const EdAny& a) {
        std::string fn;
        withRec(a, [&](auto& g) { fn = g.GFILEPOS.SZFN.str(); });
        return fn;
    }
};

// The ED101 window's groups and labels in their order: a group's caption on a row of its own,
// its fields below it; of the settlement conditions only the scheme of the code.
TEST(PaymentViews, TheOrderWindowsGroupsAndLabels) {
    PaymentViewsFixture f;
    EdAny a = f.make("ED101");
    gED101& r = *static_cast<gED101*>(a.rec.get());
    r.GSETTLEMENTCONDITION.CONDITIONCODE = "COVR";
    // The form is built as plain data, without a window, so this test needs no event loop. It
    // reflects the record as it is now; later changes of the condition code need a new form.
    const PaymentViewForm form = paymentForm(f.u, r, "", "3");
    ASSERT_EQ(form.pages.size(), 2u);
    EXPECT_EQ(form.pages[0].first, "Платеж");
    EXPECT_EQ(form.pages[1].first, "Поля сопровождения");
    auto labels = [](const PaymentRows& rows) {
        std::vector<std::string> v;
        for (const auto& [k, value] : rows)
            v.push_back(k);
        return v;
    };
    // `want` stands in `got` in this order, one after the other.
    auto run = [](const std::vector<std::string>& got, const std::vector<std::string>& want) {
        // Looks for an unbroken run, not for single labels. "Счет:" stands in the payer's group
        // twice and in the payee's twice, so finding it alone would prove nothing about its place.
        // An extra row inside the run makes the search fail.
        const auto at = std::search(got.begin(), got.end(), want.begin(), want.end());
        return at != got.end();
    };
    const auto first = labels(form.pages[0].second);
    EXPECT_TRUE(
        run(first, {"Плательщик", "Счет:", "ИНН:", "КПП:", "Плат.:", "БИК:", "Счет:", "Банк:",
                    "Получатель", "Счет:", "ИНН:", "КПП:", "Получ.:", "БИК:", "Счет:", "Банк:"}));
    const auto second = labels(form.pages[1].second);
    EXPECT_TRUE(run(
        second,
        {"Session - Тип и номер рейса", "SessionType:", "SessionID:", "SettlementTime:",
         "SettlementCondition - Реквизиты условия исполнения распоряжения",
         "ConditionCode:", "CoverFunds - исполнение с использованием обеспечивающих ден/средств",
         "ParticipantToBeNotified:", "Min:", "Max:"}));
    // A second run, checked apart from the first, so this does not fix how the two blocks stand to
    // each other. Captions are compared whole and must match the form's text character for
    // character.
    EXPECT_TRUE(run(second, {"SettleNotEarlier -Исполнить не ранее, чем", "SessionID",
                             "SettlementTime:", "SettleNotLater -Исполнить не позднее, чем",
                             "SettlementTime:", "XMLNS"}));
    // With COVR the groups of the other two schemes must be absent. The checks below switch the
    // code to RSRV and then ERCP and expect the matching group to appear.
    EXPECT_FALSE(has(second, "LiquidityReservation - резервирование ликвидности"));
    EXPECT_FALSE(has(second, "RCP - исполнение Реестра клиринговых позицийств"));
    r.GSETTLEMENTCONDITION.CONDITIONCODE = "RSRV";
    EXPECT_TRUE(has(labels(paymentForm(f.u, r, "", "3").pages[1].second),
                    "LiquidityReservation - резервирование ликвидности"));
    r.GSETTLEMENTCONDITION.CONDITIONCODE = "ERCP";
    EXPECT_TRUE(has(labels(paymentForm(f.u, r, "", "3").pages[1].second),
                    "RCP - исполнение Реестра клиринговых позицийств"));
}

TEST(PaymentViews, EveryPaymentTypeHasItsOwnWindowInEveryMode) {
    PaymentViewsFixture f;
    test::ScriptedUi ui;
    struct Case {
        const char* type;
        const char* title; // the title's start
        const char* firstTab;
    } const cases[] = {
        {"ED101", "Платежное поручение 4583001999 2024-03-15 42", "Платеж"},
        {"ED103", "Платежное тербование", "Требование"},
        {"ED104", "Инкассовое поручение", "Инкассо"},
        {"ED105", "Платежный ордер", "Инкассо"},
        {"ED107", "ED107 4583001999 2024-03-15 42", "Платеж"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // For ED101 this ends in "ED101_15_4583001999_000000042.xml": the type, the day of the
        // month of 2024-03-15, the author, and number 42 padded to nine digits.
        const std::string name = f.dir.str() + "/" + c.type + "_15_" + kOther + "_000000042.xml";
        // Mode 3: the name alone, no window; a name already there stays.
        EdAny a = f.make(c.type);
        // No whenOpen() is queued, since mode 3 must return by itself.
        EXPECT_EQ(edRegistry().view(f.u, a, 3), 1);
        EXPECT_EQ(f.fileName(a), name);
        EdAny kept = f.make(c.type);
        withRec(kept, [](auto& g) { g.GFILEPOS.SZFN = "/kept/x.xml"; });
        EXPECT_EQ(edRegistry().view(f.u, kept, 3), 1);
        EXPECT_EQ(f.fileName(kept), "/kept/x.xml");

        // Mode 1: "Принять" accepts with the name filled in; closing answers 0.
        std::string title, tab;
        // Starts at the value that fails the check below, so a callback that never ran cannot pass
        // unnoticed. Modes 2 and 0 start from true for the same reason.
        bool accept = false;
        EdAny m1 = f.make(c.type);
        whenOpen([&](PaymentViewWindow* w) {
            title = fromQs(w->windowTitle());
            tab = fromQs(w->pages()->tabText(0));
            accept = w->accept() != nullptr;
            paymentViewsShot(w, std::string(c.type) + "_mode1");
            paymentViewsPress(w, "Принять");
        });
        EXPECT_EQ(edRegistry().view(f.u, m1, 1), 1);
        EXPECT_TRUE(accept);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(tab, c.firstTab);
        EXPECT_EQ(f.fileName(m1), name);
        whenOpen([&](PaymentViewWindow* w) { paymentViewsPress(w, "Закрыть"); });
        // Uses a new record, because `m1` already carries a file name from the accepted round.
        EXPECT_EQ(edRegistry().view(f.u, f.make(c.type), 1), 0);

        // Mode 2: a view with the name; mode 0: a view that leaves the record as it was.
        for (int mode : {2, 0}) {
            EdAny v = f.make(c.type);
            accept = true;
            std::vector<std::string> shown;
            whenOpen([&](PaymentViewWindow* w) {
                accept = w->accept() != nullptr;
                shown = buttons(w);
                paymentViewsShot(w, std::string(c.type) + "_mode" + std::to_string(mode));
                paymentViewsPress(w, "Закрыть");
            });
            EXPECT_EQ(edRegistry().view(f.u, v, mode), 0) << mode;
            EXPECT_FALSE(accept) << mode;
            EXPECT_FALSE(has(shown, "Принять")) << mode;
            // Both modes answer 0, so the file name is what tells them apart: mode 2 fills it in
            // and mode 0 leaves it empty.
            EXPECT_EQ(f.fileName(v), mode == 2 ? name : "") << mode;
        }
    }
    // No message box may have come up in any mode for any type.
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

// The operator's road from the day: a payment found by its key opens in its own window.
TEST(PaymentViews, APaymentOfTheDayOpensByItsKey) {
    PaymentViewsFixture f;
    test::ScriptedUi ui;
    for (const char* type : {"ED101", "ED104"}) {
        SCOPED_TRACE(type);
        EdAny a = f.make(type);
        // type[4] is the last digit of the type: '1' for ED101 gives 42, '4' for ED104 gives 43.
        // Both payments join the same day with the same author and date, so the number has to keep
        // their keys apart.
        const int32_t no = type[4] == '1' ? 42 : 43;
        withRec(a, [no](auto& g) { g.EDNO = no; });
        // The payment goes into two collections under the same key: an entry in PQED here and the
        // record itself in PQED1__ below. The number must agree in the entry, the key fields and
        // the record.
        f.u.PQED->insert(tqEDDay{no, f.u.LDATE, kOther, type});
        tqED1__ p;
        // Skips the "ED" prefix, so "ED104" becomes 104.
        p.ED_TYPE = std::atoi(type + 2);
        p.EDNO = no;
        p.EDDATE = f.u.LDATE;
        p.EDAUTHOR = kOther;
        p.SZBUFFER = a;
        f.u.PQED1__->add(p);
        std::string title;
        whenOpen([&](PaymentViewWindow* w) {
            title = fromQs(w->windowTitle());
            paymentViewsPress(w, "Закрыть");
        });
        EXPECT_EQ(f.u.mViewED_ByRef(kOther, f.u.LDATE, no), 0);
        EXPECT_EQ(title, type[4] == '1' ? "Платежное поручение 4583001999 2024-03-15 42"
                                        : "Инкассовое поручение");
    }
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

// The source file's button: shown except while a file is taken in (mode 1) and for another
// day's message; pressed, it hands the file to the desktop, or says why it cannot.
TEST(PaymentViews, TheSourceFileButtonOpensTheFileTheMessageCameIn) {
    PaymentViewsFixture f;
    test::ScriptedUi ui;
    struct Case {
        const char* type;
        int mode;
        int day;
        bool shown;
    } const cases[] = {
        {"ED101", 0, 15, true},  {"ED101", 2, 15, true},  {"ED101", 1, 15, false},
        {"ED101", 0, 14, false}, {"ED107", 0, 15, true},  {"ED107", 1, 15, false},
        {"ED103", 0, 15, true},  {"ED104", 1, 15, false}, {"ED105", 0, 14, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " mode " + std::to_string(c.mode) + " day " +
                     std::to_string(c.day));
        EdAny a = f.make(c.type);
        withRec(a, [&](auto& g) {
            // The loaded day stays the 15th, so day 14 makes this a message of another day. The
            // file name is set in all the cases, so a hidden button is due to the mode or the day
            // and not to a missing name.
            g.EDDATE = dateFromYmd(2024, 3, c.day);
            g.GFILEPOS.SZFN = "/in/ed.xml";
        });
        std::string tip;
        bool shown = false;
        whenOpen([&](PaymentViewWindow* w) {
            for (auto* b : w->findChildren<QPushButton*>())
                if (b->text() == qs("Файл:") && b->isVisible()) {
                    shown = true;
                    tip = fromQs(b->toolTip());
                }
            // Pressed in the hidden cases as well, where it does nothing. This lets the count of
            // opened files after the loop prove both sides.
            paymentViewsPress(w, "Файл:");
            paymentViewsPress(w, "Закрыть");
        });
        edRegistry().view(f.u, a, c.mode);
        EXPECT_EQ(shown, c.shown);
        if (c.shown) {
            EXPECT_EQ(tip, "Просмотр исходного файла средствами ОС");
        }
    }
    // Each shown button opened the message's file.
    EXPECT_EQ(ui.opened, std::vector<std::string>(4, "/in/ed.xml"));
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();

    // No file, or nothing on the workplace opens it: the operator is told.
    ui.on("Просмотр исходного файла", "Имя исходного файла сообщения не указано", BtnOk);
    ui.on("Просмотр исходного файла", "открыть не удалось", BtnOk);
    EdAny none = f.make("ED101");
    whenOpen([&](PaymentViewWindow* w) {
        paymentViewsPress(w, "Файл:");
        paymentViewsPress(w, "Закрыть");
    });
    edRegistry().view(f.u, none, 0);
    // From here the scripted desktop refuses to open files, which leads to the second message
    // although this record does name a file.
    ui.openAnswer = false;
    EdAny refused = f.make("ED101");
    withRec(refused, [](auto& g) { g.GFILEPOS.SZFN = "/in/ed.xml"; });
    whenOpen([&](PaymentViewWindow* w) {
        paymentViewsPress(w, "Файл:");
        paymentViewsPress(w, "Закрыть");
    });
    edRegistry().view(f.u, refused, 0);
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

// The collection orders name the message they answer on their second tab: "Просмотр Запроса"
// opens it from the day, and says so when the order names none.
TEST(PaymentViews, ACollectionOrderOpensTheMessageItAnswers) {
    PaymentViewsFixture f;
    test::ScriptedUi ui;
    EdAny asked = f.make("ED101");
    // The orders built below get the same key (author, day, 42) from make(), but they are not put
    // into the day. The key therefore leads to this ED101 and not back to the order itself.
    f.u.PQED->insert(tqEDDay{42, f.u.LDATE, kOther, "ED101"});
    tqED1__ p;
    p.ED_TYPE = 101;
    p.EDNO = 42;
    p.EDDATE = f.u.LDATE;
    p.EDAUTHOR = kOther;
    p.SZBUFFER = asked;
    f.u.PQED1__->add(p);
    ui.on("Просмотр Запроса", "Исходный ЭПС не указан", BtnOk);
    for (const char* type : {"ED104", "ED105"})
        for (bool ref : {true, false}) {
            SCOPED_TRACE(std::string(type) + (ref ? " with" : " without"));
            EdAny a = f.make(type);
            withRec(a, [&](auto& g) {
                // The lambda is compiled for all five records. The requires-check drops the body
                // for those without GINITIALED, which would otherwise not compile.
                if constexpr (requires { g.GINITIALED; })
                    if (ref) {
                        g.GINITIALED.EDNO = 42;
                        g.GINITIALED.EDDATE = f.u.LDATE;
                        g.GINITIALED.EDAUTHOR = kOther;
                    }
            });
            std::string opened;
            bool onSecond = false;
            whenOpen([&](PaymentViewWindow* w) {
                // The button is looked up among the children of the second page whatever its
                // visibility, because that page is still hidden at this point.
                QWidget* second = w->pages()->widget(1);
                for (auto* b : second->findChildren<QPushButton*>())
                    onSecond = onSecond || b->text() == qs("Просмотр Запроса");
                // The tab has to be switched before the press, since paymentViewsPress() skips
                // buttons that are not visible.
                w->pages()->setCurrentIndex(1);
                // Only a reference opens a window of its own, which the timer then closes.
                if (ref)
                    QTimer::singleShot(0, [w, &opened] {
                        // This timer is set before the press because the click returns only after
                        // the second window has closed. The first window `w` is still visible then
                        // and has to be passed over.
                        for (QWidget* t : QApplication::topLevelWidgets())
                            if (auto* v = qobject_cast<PaymentViewWindow*>(t);
                                v && v != w && v->isVisible()) {
                                opened = fromQs(v->windowTitle());
                                paymentViewsPress(v, "Закрыть");
                            }
                    });
                paymentViewsPress(w, "Просмотр Запроса");
                paymentViewsPress(w, "Закрыть");
            });
            EXPECT_EQ(edRegistry().view(f.u, a, 0), 0);
            EXPECT_TRUE(onSecond);
            // The title is that of the ED101 although an ED104 or ED105 was opened first. Without
            // a reference no second window is looked for and the string stays empty.
            EXPECT_EQ(opened, ref ? "Платежное поручение 4583001999 2024-03-15 42" : "");
        }
    // One box for each of the two types opened without a reference; the single scripted answer
    // above served both.
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

TEST(PaymentViews, AnAuthorThatIsNotTenDigitsGetsNoFileName) {
    PaymentViewsFixture f;
    test::ScriptedUi ui;
    ui.on("Просмотр ED101", "не 10 цифр", BtnOk);
    ui.on("Просмотр ED105", "не 10 цифр", BtnOk);
    for (const char* type : {"ED101", "ED105"})
        for (int mode : {3, 1}) {
            // The author becomes part of the file name, and this one would lead the path out of
            // the working directory.
            EdAny a = f.make(type, "../../x");
            // No callback is queued for mode 1 either: the refusal has to come before any window
            // opens, as nothing here would close it.
            EXPECT_EQ(edRegistry().view(f.u, a, mode), 0) << type << mode;
            EXPECT_EQ(f.fileName(a), "") << type << mode;
        }
    // Two types in two modes each make four refusals, and each one tells the operator.
    EXPECT_EQ(ui.boxes().size(), 4u) << ui.transcript();
    // A name that would not fit the field is refused too, never cut.
    f.u.SZCURRPATH = "/" + std::string(240, 'd') + "/";
    // The directory is now 242 characters long (240 letters and two slashes) and the name adds 33,
    // so the full path would take 275.
    EdAny a = f.make("ED103");
    ui.on("Просмотр ED103", "путь длиннее", BtnOk);
    EXPECT_EQ(edRegistry().view(f.u, a, 3), 0);
    EXPECT_EQ(f.fileName(a), "");
}

TEST(PaymentViews, ProtectionCodeVerdictOfAnOrder) {
    PaymentViewsFixture f;
    test::ScriptedUi ui;
    ui.allowAll();
    SigningIsvk isvk;
    // `u` gets a plain pointer to a local. `isvk` is declared after `f` and destroyed before it,
    // so the pointer is cleared at the end of the test.
    f.u.PCISVK = &isvk;
    f.u.ID_CERT = 3;
    struct Case {
        const char* name;
        bool changePurpose;
        int checkRc;
        const char* verdict;
        bool red;
    } const cases[] = {
        {"valid", false, -99, "ЗК верен", false},
        {"purpose changed", true, -99, "ЗК НЕ верен", true},
        {"check failed to run", false, -1, "ЗК не проверен", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EdAny a = f.make("ED101");
        // The code is made from the unchanged record and must be stored in it before the purpose
        // is altered; otherwise there would be no code to contradict the text.
        ASSERT_EQ(edRegistry().createZK(f.u, a), 1);
        auto& r = *static_cast<gED101*>(a.rec.get());
        ASSERT_FALSE(r.GSIGVALUE.SZDATA.empty());
        // The new purpose is shorter than the one make() sets, so the length inside the code no
        // longer fits. Swapping just the digit would keep the length, and the test client could
        // miss it.
        if (c.changePurpose)
            r.PURPOSE = "Оплата по счету 6";
        // Set anew for each case, so the forced -1 does not leak into another one. Signing above
        // does not look at it.
        isvk.checkRc = c.checkRc;
        std::string verdict, style;
        whenOpen([&](PaymentViewWindow* w) {
            ASSERT_TRUE(w->verdict());
            verdict = fromQs(w->verdict()->text());
            style = fromQs(w->verdict()->styleSheet());
            if (c.changePurpose)
                paymentViewsShot(w, "ed101_zk_failed");
            paymentViewsPress(w, "Закрыть");
        });
        EXPECT_EQ(edRegistry().view(f.u, a, 0), 0);
        EXPECT_EQ(verdict, c.verdict);
        // Red is kept for a code that was checked and found wrong. A check that could not run has
        // its own text and must not look like a failed one.
        EXPECT_EQ(style.find("red") != std::string::npos, c.red) << style;
    }
    // Without a code nothing is verified and no verdict is shown.
    EdAny plain = f.make("ED101");
    // Starts at true so that the check below fails if the window never opened.
    bool shown = true;
    whenOpen([&](PaymentViewWindow* w) {
        shown = w->verdict() != nullptr;
        paymentViewsPress(w, "Закрыть");
    });
    EXPECT_EQ(edRegistry().view(f.u, plain, 0), 0);
    EXPECT_FALSE(shown);
    f.u.PCISVK = nullptr;
}

TEST(PaymentViews, CreationButtonsFollowTheAuthorAndTheDay) {
    PaymentViewsFixture f;
    test::ScriptedUi ui;
    struct Case {
        const char* type;
        const char* author;
        int32_t day;
        std::vector<const char*> shown, hidden;
    } const cases[] = {
        {"ED101",
         kOther,
         15,
         {"Создать ED243", "Создать ED244", "Проверить"},
         {"Создать ED204 отзыв"}},
        {"ED101", kBank, 15, {"Создать ED243", "Создать ED204 отзыв"}, {"Создать ED244"}},
        {"ED101", kOther, 14, {"Проверить"}, {"Создать ED243", "Создать ED244", "Принять"}},
        {"ED107",
         kOther,
         15,
         {"Создать ED243", "Создать ED244", "Проверить"},
         {"Создать ED204 отзыв"}},
        {"ED107", kBank, 15, {"Создать ED243"}, {"Создать ED244", "Создать ED204 отзыв"}},
        {"ED104", kOther, 15, {"Печать", "История"}, {"Создать ED243", "Проверить"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.author + " " + std::to_string(c.day));
        EdAny a = f.make(c.type, c.author);
        // Replaces the date make() set, while the loaded day stays the 15th. Day 14 therefore
        // makes a message of another day by the same author.
        withRec(a, [&](auto& g) { g.EDDATE = dateFromYmd(2024, 3, c.day); });
        std::vector<std::string> shown;
        whenOpen([&](PaymentViewWindow* w) {
            shown = buttons(w);
            paymentViewsPress(w, "Закрыть");
        });
        EXPECT_EQ(edRegistry().view(f.u, a, 0), 0);
        // The two lists are samples: a button named in neither of them is not checked for that
        // case.
        for (const char* b : c.shown)
            EXPECT_TRUE(has(shown, b)) << b;
        for (const char* b : c.hidden)
            EXPECT_FALSE(has(shown, b)) << b;
    }
    // The recall asks its creation slot with the payment's key (declined here); the request's
    // slot answers "not available" in this build; an ED107's check always answers "OK".
    ui.on("Внимание!", "Создать ED204 - отзыв документа EDDate = \"15.03.2024\" EDNo = \"42\"",
          BtnNo);
    ui.on("Создать ED243", "Функция в этой версии программы недоступна.", BtnOk);
    ui.on("Проверка документа", "Проверка пройдена", BtnOk);
    // The author is the own bank, because the recall button is offered only then among the ED101
    // cases above.
    EdAny own = f.make("ED101", kBank);
    whenOpen([&](PaymentViewWindow* w) {
        paymentViewsPress(w, "Создать ED204 отзыв");
        paymentViewsPress(w, "Создать ED243");
        paymentViewsPress(w, "Закрыть");
    });
    EXPECT_EQ(edRegistry().view(f.u, own, 0), 0);
    EdAny ed107 = f.make("ED107");
    whenOpen([&](PaymentViewWindow* w) {
        paymentViewsPress(w, "Проверить");
        paymentViewsPress(w, "Закрыть");
    });
    EXPECT_EQ(edRegistry().view(f.u, ed107, 0), 0);
    // The recall question, the notice for ED243 and the result of the ED107 check. The declined
    // recall must not lead to a further box.
    EXPECT_EQ(ui.boxes().size(), 3u) << ui.transcript();
}

TEST(PaymentViews, TheAnswerPopupOffersBothCodesAndAsksTheAnswerSlot) {
    PaymentViewsFixture f;
    test::ScriptedUi ui;
    // A creation slot of the answer that records what it was given.
    const EdType* before = edRegistry().find("ED244");
    ASSERT_TRUE(before);
    // Copied by value, since adding a type of the same name below may replace the entry that
    // `before` points to. The copy is also what is put back at the end.
    const EdType saved = *before;
    std::vector<std::string> asked;
    EdType t = saved;
    // Holds a reference to the local `asked`, while the registry is shared by the whole program.
    // The slot must therefore not stay registered after this test.
    t.create = [&asked](cUFEBC&, const EdAny* from) {
        asked.push_back(from && from->type ? from->type->name + " " +
                                                 std::to_string(edNo(*from->type, from->rec.get()))
                                           : std::string("none"));
        return 1;
    };
    edRegistry().add(std::move(t));
    // 0 and 1 pick the menu entry at that index; -1 leaves the popup with Escape.
    for (int pick : {0, 1, -1}) {
        SCOPED_TRACE(pick);
        QStringList items;
        // A repeating timer, not a single shot: it starts before the popup exists and looks every
        // 20 ms until one is active. It runs inside the popup's own event loop, while the click
        // that opened it is still waiting.
        auto* timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [&items, timer, pick] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Stopped before any key is sent, so that it does not fire again while the menu
            // closes. deleteLater() is used because this code runs from the timer's own signal.
            timer->stop();
            timer->deleteLater();
            // The texts are collected before the key press, because the menu may not outlive it.
            for (QAction* a : menu->actions())
                items << a->text();
            if (pick < 0) {
                QTest::keyClick(menu, Qt::Key_Escape);
                return;
            }
            // Return triggers the active entry, so the wanted one has to be made active first.
            menu->setActiveAction(menu->actions().at(pick));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        EdAny a = f.make("ED101");
        whenOpen([&](PaymentViewWindow* w) {
            timer->start();
            paymentViewsPress(w, "Создать ED244");
            paymentViewsPress(w, "Закрыть");
        });
        EXPECT_EQ(edRegistry().view(f.u, a, 0), 0);
        // Stops the test here if the popup had not exactly two entries, as the next lines index
        // both.
        ASSERT_EQ(items.size(), 2);
        EXPECT_TRUE(items[0].startsWith(qs("09 - Подтверждение зачисления")));
        EXPECT_TRUE(items[1].startsWith(qs("19 - Невозможно зачислить")));
    }
    // Two codes chosen, the popup left once: two answers on the payment.
    EXPECT_EQ(asked, (std::vector<std::string>{"ED101 42", "ED101 42"}));
    // Puts the saved type back, so that tests run later in this process meet the usual ED244 slot.
    edRegistry().add(saved);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

} // namespace
} // namespace tq
