// The payment windows opened offscreen on read records and driven: the ED108 with its 500
// transfers, its register and one transfer; the bank order in its modes; the display forms and
// the buttons that reach the workplace, the ED274 creation and the carrying packet; the ED102
// window's print and history through the workplace. Screenshots go to $TQ_SCREENSHOTS when set.
#include "common/xml.h"
#include "platform/clock.h"
#include "platform/ui/qt_text.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_workplace.h"
#include "ufebs/incoming/ed102.h"
#include "ufebs/incoming/ui/ed102_window.h"
#include "ufebs/incoming/ui/packet_window.h"
#include "ufebs/incoming/ui/ufebs_incoming_windows.h"
#include "ufebs/payments/payment_views.h"
#include "ufebs/payments/ui/ed108_reestr_window.h"
#include "ufebs/payments/ui/ed108_window.h"
#include "ufebs/payments/ui/ed109_window.h"
#include "ufebs/payments/ui/payment_form_window.h"
#include "ufebs/payments/ui/ufebs_payments_windows.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace tq {
namespace {

// Ends in a slash because callers append a bare file name, as in kData + "ED109.xml".
const std::string kData = test::sourceDir() + "/tests/data/ufebs/";

// Queues act on a zero timer, so it runs once the event loop next turns. Call it before the step
// that opens the window: a modal view blocks the test, and the queued act is then what drives and
// closes it. The timer fires once and does not retry. If no visible W exists at that moment, act
// is dropped and nothing presses the closing button.
template <class W> void paymentWhenOpen(std::function<void(W*)> act) {
    QTimer::singleShot(0, [act] {
        // The active window comes first, so that with two windows of one class open the front one
        // is driven. The second pass takes a visible one when none is active.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<W*>(w); v && v->isVisible() && v->isActiveWindow()) {
                act(v);
                // Stops after act because act usually closes windows, and the pointers left in the
                // copied list may then be dangling.
                return;
            }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<W*>(w); v && v->isVisible()) {
                act(v);
                return;
            }
    });
}

// Finds a button by its exact text among the visible ones, so a button on a hidden tab page does
// not count. True means the button was found and clicked; a disabled button also gives true,
// though Qt ignores the click.
bool press(QWidget* w, const char* text) {
    for (auto* b : w->findChildren<QPushButton*>())
        if (b->text() == qs(text) && b->isVisible()) {
            // click() runs the handlers before it returns, including a modal window they open. The
            // loop is left at once since the handler may have destroyed the buttons.
            b->click();
            return true;
        }
    return false;
}

// With the variable unset this does nothing, and a failed save is not reported, so pictures never
// decide a test.
void shot(QWidget* w, const std::string& name) {
    if (const char* dir = std::getenv("TQ_SCREENSHOTS"))
        w->grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

// Qt gives null for a cell that was never filled or is out of range; both read as an empty string,
// the same as an empty text.
std::string cell(QTableWidget* t, int row, int col) {
    QTableWidgetItem* i = t->item(row, col);
    return i ? fromQs(i->text()) : std::string();
}

// The value of a (label, value) table by its label.
std::string valueOf(QTableWidget* t, const std::string& label) {
    // Scans from the top, so the first row wins when a label repeats.
    for (int i = 0; i < t->rowCount(); ++i)
        if (cell(t, i, 0) == label)
            return cell(t, i, 1);
    // Keeps an absent label apart from a label whose value is empty, which comes back as "".
    return "<none>";
}

// A fresh engine and temporary folder for each test. dir is declared before u, so it is there when
// the constructor uses it and is removed after the engine is gone.
struct Fixture {
    test::TempDir dir;
    cUFEBC u;
    Fixture() {
        // The types and windows are registered before anything is read or viewed, since read and
        // view go through the registry by type. This runs again for each Fixture in the process.
        assembleUfebsTypes();
        setupUfebsIncomingWindows();
        setupUfebsPaymentsWindows();
        // The script fills the folder with the generated cases, such as ED108_500.xml and
        // PacketEID.xml. A constructor cannot use ASSERT, so a failed script is recorded with its
        // error text and the test goes on.
        auto r = test::run({"/usr/bin/python3", kData + "make_payment_cases.py", dir.str()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        u.mInit();
        // The loaded day equals the date of the messages used here. Tests move it to the 16th to
        // make the same record another day's.
        u.LDATE = dateFromYmd(2024, 3, 15);
        u.SZCURRPATH = dir.str() + "/";
    }
    // The first message of the type in the file, read as the day reads it.
    EdAny read(const std::string& file, const char* type) {
        cXML x;
        x.mInit();
        tqXML q;
        EXPECT_GE(x.mXML_NextFile(q, file), 0);
        EdAny a = edRegistry().make(type);
        // The position is the first place the type's name occurs in the text, so the file must
        // hold it, and a packet with several messages gives the first of that type.
        std::size_t pos = q.find(type);
        EXPECT_EQ(edRegistry().read(u, a, q, pos, 7), 0) << file;
        return a;
    }
};

// A stand-in workplace that records what the windows ask of it.
struct Workplace : UfebsWorkplace {
    // One text per request in the order made, so a test compares both the order and the arguments
    // at once.
    std::vector<std::string> calls;
    int mainWindow(cUFEBC&, int) override { return 0; }
    int loadDayInstance(cUFEBC&, int32_t, int) override { return 0; }
    int history(cUFEBC&, std::string_view type, std::string_view author, int32_t date,
                int32_t no) override {
        calls.push_back("history " + std::string(type) + " " + std::string(author) + " " +
                        edDateText(date) + " " + std::to_string(no));
        return 0;
    }
    // Adds one entry per reference: an ED108 gives "print 4525225000 2024-03-15 108". The type is
    // not part of the text, unlike in history.
    int printED(cUFEBC&, const std::vector<gEDRef>& refs) override {
        for (const gEDRef& r : refs)
            calls.push_back("print " + r.EDAUTHOR.str() + " " + edDateText(r.EDDATE) + " " +
                            std::to_string(r.EDNO));
        return 0;
    }
};
// Binds its own workplace and keeps the one bind returns, so that the destructor puts it back even
// when a test leaves early. No pointer to w outlives it in the global binding.
struct BoundWorkplace {
    Workplace w;
    UfebsWorkplace* before;
    BoundWorkplace() : before(UfebsWorkplace::bind(&w)) {}
    ~BoundWorkplace() { UfebsWorkplace::bind(before); }
};

// Everything happens inside view: the queued handlers read the windows into locals, and the checks
// follow once view has returned. The locals are captured by reference, so view must not return
// before the handlers are done.
TEST(PaymentWindows, ED108ShowsItsRegisterAndOpensTheListAndATransfer) {
    Fixture f;
    EdAny a = f.read(f.dir.str() + "/ED108_500.xml", "ED108");
    // Refers into the record that a owns, so a change through r is what view shows. The cast is
    // unchecked and relies on the type given to read.
    gED108& r = *static_cast<gED108*>(a.rec.get());
    // A code the check cannot verify yet is shown as not checked, never as valid.
    r.GSIGVALUE.SZDATA = "QUJD";
    test::ScriptedUi ui;
    BoundWorkplace wp;
    int rows = 0, listRows = 0;
    std::string verdict, entryId, title, tabs;
    paymentWhenOpen<Ed108Window>([&](Ed108Window* w) {
        title = fromQs(w->windowTitle());
        rows = w->register_()->rowCount();
        verdict = fromQs(w->verdict()->text());
        auto* t = w->findChild<QTabWidget*>();
        for (int i = 0; t && i < t->count(); ++i)
            tabs += fromQs(t->tabText(i)) + "|";
        t->setCurrentIndex(0);
        shot(w, "ed108");
        t->setCurrentIndex(3);
        shot(w, "ed108_zk");
        // The register page is left current for the presses below: press skips buttons on a page
        // that is not showing.
        t->setCurrentIndex(1);
        shot(w, "ed108_register");
        // Each nested handler is armed just before the action that opens its window; armed
        // earlier, it could fire while that window does not exist and be lost.
        paymentWhenOpen<Ed108ReestrWindow>([&](Ed108ReestrWindow* l) {
            listRows = l->list()->rowCount();
            shot(l, "ed108_list");
            paymentWhenOpen<PaymentFormWindow>([&](PaymentFormWindow* e) {
                entryId = valueOf(e->page(0), "Номер записи в реестре:");
                shot(e, "ed108_entry");
                press(e, "Закрыть");
            });
            // Emits the table's signal in place of a double click. Rows count from 0, so row 2 is
            // the third transfer and its number must read "3".
            emit l->list()->cellActivated(2, 0);
            press(l, "Закрыть");
        });
        press(w, "Список");
        press(w, "История");
        press(w, "Печать");
        press(w, "Закрыть");
    });
    EXPECT_EQ(edRegistry().view(f.u, a, 0), 0);
    EXPECT_EQ(title, "Платежное поручение на общую сумму с реестром 4525225000 2024-03-15 108");
    EXPECT_EQ(tabs, "Платежное поручение|Реестр|Поля сопровождения|ЗК|");
    EXPECT_EQ(rows, 500);
    EXPECT_EQ(listRows, 500);
    EXPECT_EQ(entryId, "3");
    EXPECT_NE(verdict.find("ЗК не проверен"), std::string::npos) << verdict;
    EXPECT_EQ(verdict.find("ЗК верен"), std::string::npos);
    EXPECT_EQ(wp.w.calls, (std::vector<std::string>{"history ED108 4525225000 2024-03-15 108",
                                                    "print 4525225000 2024-03-15 108"}));
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

// The ED108 window's buttons by mode and day: taking a file in offers "Принять" alone of the
// creation and file buttons; another day's order only looks.
TEST(PaymentWindows, ED108ButtonsFollowTheModeAndTheDay) {
    Fixture f;
    EdAny a = f.read(f.dir.str() + "/ED108_500.xml", "ED108");
    gED108& r = *static_cast<gED108*>(a.rec.get());
    // Gives the "Файл:" button a path to open; ui.opened records it.
    r.GFILEPOS.SZFN = "/in/ed108.xml";
    test::ScriptedUi ui;
    // mode goes to view and day is the loaded day of March 2024, while the record stays dated the
    // 15th. So {0, 16} is the same order seen from the next day.
    struct Case {
        int mode;
        int day;
        std::vector<const char*> shown, hidden;
    } const cases[] = {
        {0, 15, {"Файл:", "Создать ED243", "Проверить"}, {"Принять"}},
        {1, 15, {"Принять", "Проверить"}, {"Файл:", "Создать ED243"}},
        {0, 16, {"Проверить"}, {"Файл:", "Создать ED243", "Принять"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " day " + std::to_string(c.day));
        f.u.LDATE = dateFromYmd(2024, 3, c.day);
        std::vector<std::string> shown;
        std::string drawer;
        paymentWhenOpen<Ed108Window>([&](Ed108Window* w) {
            for (auto* b : w->findChildren<QPushButton*>())
                if (b->isVisible())
                    shown.push_back(fromQs(b->text()));
            drawer = valueOf(w->order(), "Статус составителя расчетного документа (101)");
            // Pressed in all three cases, but the button is shown in the first one only. The
            // others find nothing, which is why ui.opened must end with exactly one path.
            press(w, "Файл:");
            press(w, "Закрыть");
        });
        edRegistry().view(f.u, a, c.mode);
        EXPECT_NE(drawer, "<none>");
        for (const char* b : c.shown)
            EXPECT_NE(std::find(shown.begin(), shown.end(), b), shown.end()) << b;
        for (const char* b : c.hidden)
            EXPECT_EQ(std::find(shown.begin(), shown.end(), b), shown.end()) << b;
    }
    EXPECT_EQ(ui.opened, std::vector<std::string>{"/in/ed108.xml"});
}

TEST(PaymentWindows, BankOrderAcceptsInModeOneOnlyOnTheLoadedDay) {
    Fixture f;
    EdAny a = f.read(kData + "ED109.xml", "ED109");
    gED109& r = *static_cast<gED109*>(a.rec.get());
    bool accept = false;
    paymentWhenOpen<Ed109Window>([&](Ed109Window* w) {
        // A null accept() is how the window tells that it has no accept button.
        accept = w->accept() != nullptr;
        shot(w, "ed109");
        press(w, "Принять");
    });
    EXPECT_EQ(edRegistry().view(f.u, a, 1), 1);
    EXPECT_TRUE(accept);
    // Accepting gives the record its file name under the current folder: type, day of the month,
    // author and a nine-digit number padded with zeros.
    EXPECT_EQ(r.GFILEPOS.SZFN.str(),
              f.dir.str() + "/ED109_15_" + r.EDAUTHOR.str() + "_000000010.xml");
    // Another day: no accept button, closing answers 0.
    f.u.LDATE = dateFromYmd(2024, 3, 16);
    paymentWhenOpen<Ed109Window>([&](Ed109Window* w) {
        accept = w->accept() != nullptr;
        press(w, "Закрыть");
    });
    EXPECT_EQ(edRegistry().view(f.u, a, 1), 0);
    EXPECT_FALSE(accept);
}

TEST(PaymentWindows, DisplayFormsAndTheButtonsOfPresentedPayments) {
    Fixture f;
    test::ScriptedUi ui;
    for (const char* t : {"ED110", "ED111"}) {
        EdAny a = f.read(kData + t + ".xml", t);
        std::string title;
        paymentWhenOpen<PaymentFormWindow>([&](PaymentFormWindow* w) {
            title = fromQs(w->windowTitle());
            shot(w, t);
            press(w, "Закрыть");
        });
        EXPECT_EQ(edRegistry().view(f.u, a, 0), 0);
        EXPECT_EQ(title, std::string(t) == "ED110" ? "ЭПД сокращенного формата"
                                                   : "Мемориальный ордер в электронном виде");
    }
    // ED114 of a PacketEID: "Ответить" asks the ED274 creation, which finds no payment of the
    // day's packages for it and says so; "Пакет" opens the packet that brought it.
    EdAny a = f.read(f.dir.str() + "/PacketEID.xml", "ED114");
    gPacket p;
    p.ED_TYPE = "PacketEID";
    p.EDNO = 700;
    p.EDDATE = dateFromYmd(2024, 3, 15);
    p.EDAUTHOR = "4525000000";
    // Repeats the 7 that Fixture::read hands to the registry, so that the message and this packet
    // agree.
    p.GFILEPOS.ID = 7;
    f.u.PQPEPD->add(p);
    // Scripted before the window opens, since the box comes up inside the click on "Ответить".
    ui.on("", "Файл не найден у ED11", BtnOk);
    std::string title, payer;
    bool packetShown = false;
    paymentWhenOpen<PaymentFormWindow>([&](PaymentFormWindow* w) {
        title = fromQs(w->windowTitle());
        payer = valueOf(w->page(0), "Плательщик");
        shot(w, "ed114");
        press(w, "Ответить");
        // Armed only after "Ответить" has finished. Queued before it, the single shot could be
        // spent while its box is up, with no packet window to find.
        paymentWhenOpen<PacketWindow>([&](PacketWindow* pw) {
            packetShown = true;
            press(pw, "Выход");
        });
        press(w, "Пакет");
        press(w, "Закрыть");
    });
    EXPECT_EQ(edRegistry().view(f.u, a, 0), 0);
    EXPECT_EQ(title, "Выставляемое на оплату Инкассовое поручение 702 15.03.2024 4525000000");
    EXPECT_EQ(payer, "ООО \"Ромашка\" & K");
    EXPECT_TRUE(packetShown);
    // The one box is the answer to "Ответить"; opening the packet raises none. The count runs on,
    // so the ED113 below brings it to two.
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();

    // An ED113 whose carrier the day does not hold: the operator is told.
    f.u.PQPEPD->free();
    EdAny b = f.read(f.dir.str() + "/PacketEID.xml", "ED113");
    ui.on("Пакет", "Родительский пакет", BtnOk);
    paymentWhenOpen<PaymentFormWindow>([&](PaymentFormWindow* w) {
        press(w, "Пакет");
        press(w, "Закрыть");
    });
    EXPECT_EQ(edRegistry().view(f.u, b, 0), 0);
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

TEST(PaymentWindows, LetterOfCreditPrintAndHistoryGoThroughTheWorkplace) {
    Fixture f;
    gED102 r;
    r.EDNO = 5;
    r.EDDATE = dateFromYmd(2024, 3, 15);
    r.EDAUTHOR = "4525000000";
    {
        BoundWorkplace wp;
        Ed102Window w(f.u, r, "", "", nullptr);
        // Shown without a modal loop, so no timer is needed, but press would find no button in a
        // hidden window.
        w.show();
        press(&w, "Печать");
        press(&w, "История");
        EXPECT_EQ(wp.w.calls, (std::vector<std::string>{"print 4525000000 2024-03-15 5",
                                                        "history ED102 4525000000 2024-03-15 5"}));
    }
    // Without the workplace the operator hears it is not in this version.
    UfebsWorkplace* before = UfebsWorkplace::bind(nullptr);
    test::ScriptedUi ui;
    ui.on("История", "Функция в этой версии программы недоступна.", BtnOk);
    Ed102Window w(f.u, r, "", "", nullptr);
    w.show();
    press(&w, "История");
    EXPECT_EQ(ui.boxes().size(), 1u);
    UfebsWorkplace::bind(before);
}

} // namespace
} // namespace tq
