// The protection-code window "mCheck_ZK" as the operator reaches it from a payment: the code
// and its length beside the normalised text, its verification and its signature data.
#include "platform/clock.h"
#include "platform/ui/qt_text.h"
#include "support/scripted_ui.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/incoming.h"
#include "ufebs/payments/ed1xx.h"
#include "ufebs/payments/ufebc_zk.h"
#include "ufebs/payments/ui/ufebs_payments_windows.h"
#include "ufebs/payments/ui/zk_check_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace tq {
namespace {

// The stub client ignores the text it is given: createZK always hands out 172 letters A, and
// checkZK answers whatever checkRc holds at the moment of the call. That lets the test change the
// outcome while the window is open. infos counts the reads of the signature data.
struct ZkWindowSigningIsvk : IsvkFacade {
    int checkRc = 1;
    int infos = 0;
    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view) override { return 1; }
    int createZK(std::string_view, std::string& code, int32_t, int32_t) override {
        code = std::string(172, 'A');
        return 1;
    }
    int profileVZ(int32_t) override { return 3; }
    int checkZK(std::string_view, std::string_view, int32_t) override { return checkRc; }
    int signedInfoZK(std::string_view, int32_t, IsvkSignedInfo& i) override {
        ++infos;
        i.SIGNED_INFO_RESULT_TYPE = 1;
        i.SIGNED_INFO_RESULT_SIGN_NUM = 1;
        i.SIGNED_INFO_RESULT_TIME = dateFromYmd(2026, 3, 5);
        // The time is in hundredths of a second plus one: 9:30 is 34200 seconds, so the value is
        // 3420001, and the message box must show it as 09:30:00.
        i.SIGNED_INFO_RESULT_TIME_T = (9 * 3600 + 30 * 60) * 100 + 1;
        i.GCERTDATA.SZSUBJECT = "CN=Банк";
        i.GCERTDATA.SZALGORITHM = "GOST R 34.10-2012";
        return 0;
    }
};

// Call this before the call that opens the window. The zero timer fires once an event loop runs,
// which is the one the view call runs while the window is up. act is captured by copy because this
// function has returned by then. The first visible window of type W gets it; finding none fails
// the test.
template <class W> void zkWhenOpen(std::function<void(W*)> act) {
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<W*>(w); v && v->isVisible()) {
                act(v);
                return;
            }
        ADD_FAILURE() << "the window did not open";
    });
}

// click() runs the connected slots before it returns, so the boxes and counters have changed by
// the next line of the caller. A caption that no button carries fails the test instead of passing
// quietly.
void zkWindowPress(QWidget* w, const char* text) {
    for (auto* b : w->findChildren<QPushButton*>())
        if (b->text() == qs(text)) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << text;
}

TEST(ZkWindow, PaymentsCodeBesideItsTextWithCheckAndSignatureData) {
    test::ScriptedUi ui;
    ui.allowAll();
    registerUfebsPayments();
    registerUfebsIncoming();
    registerUfebsZK();
    setupUfebsPaymentsWindows();
    ZkWindowSigningIsvk isvk;
    cUFEBC u;
    u.mInit();
    // u keeps a plain pointer to the client. isvk is declared before u and is therefore destroyed
    // after it.
    u.PCISVK = &isvk;
    u.ID_CERT = 3;
    gED101 r;
    r.XMLNS = "urn:cbr-ru:ed:v2.0";
    r.EDNO = 5;
    r.EDDATE = dateFromYmd(2026, 3, 5);
    r.EDAUTHOR = "4525999000";
    r.PURPOSE = "Оплата по счету № 1";
    cUFEBC_ZK zk(&u);
    // The record needs a code first: without one the view reports that none was found instead of
    // opening the window.
    ASSERT_EQ(zk.mCreate_ZK_ED101(r), 1);
    std::string text;
    zk.mNK_ED101(r, text);

    bool opened = false;
    zkWhenOpen<ZkCheckWindow>([&](ZkCheckWindow* w) {
        // An ASSERT in this lambda leaves the lambda alone, not the test, so the flag is what
        // proves afterwards that the window was reached.
        opened = true;
        EXPECT_EQ(w->windowTitle(), qs("mCheck_ZK"));
        auto* tabs = w->findChild<QTabWidget*>();
        ASSERT_TRUE(tabs);
        EXPECT_EQ(tabs->tabText(0), qs("Подпись"));
        EXPECT_EQ(w->lengthField()->text(), QStringLiteral("172"));
        EXPECT_EQ(w->codeField()->toPlainText(), QString(172, QLatin1Char('A')));
        // The UTF-8 purpose reads as letters.
        EXPECT_TRUE(w->textField()->toPlainText().contains(qs("<n1:Purpose>Оплата по счету № 1<")));
        EXPECT_TRUE(w->textField()->toPlainText().startsWith(qs("<n1:ED101 xmlns:n1=")));
        if (const char* shots = std::getenv("TQ_SCREENSHOTS"))
            w->grab().save(QString::fromUtf8(shots) + QStringLiteral("/mCheck_ZK.png"));
        zkWindowPress(w, "Проверить подпись");
        isvk.checkRc = -1; // a check that could not be made is no success
        zkWindowPress(w, "Проверить подпись");
        zkWindowPress(w, "Данные подписи");
        // The second press must read the data again, not reuse the first answer: the texts are
        // equal and infos ends at 2.
        zkWindowPress(w, "Данные подписи");
        zkWindowPress(w, "Выход");
    });
    EXPECT_EQ(zk.mView_ZK_ED101(r), 0);
    ASSERT_TRUE(opened);
    const auto boxes = ui.boxes();
    // Two checks and two data requests give four boxes in the order of the presses; leaving the
    // window adds none.
    ASSERT_EQ(boxes.size(), 4u) << ui.transcript();
    EXPECT_EQ(boxes[0].text, "Успешная проверка ЗК");
    EXPECT_EQ(boxes[1].text, "Поверка ЗК не прошла");
    EXPECT_EQ(boxes[2].text, "Сведения о подписи защитного кода:|1|1|05.03.2026|09:30:00||CN=Банк||||"
                             "GOST R 34.10-2012||||");
    EXPECT_EQ(boxes[3].text, boxes[2].text);
    EXPECT_EQ(isvk.infos, 2);

    // Without the transport server: the check fails, the data says so and shows an empty group.
    ui.clear();
    // The record still holds its code, so the window opens again; what is gone is the client
    // behind its buttons.
    u.PCISVK = nullptr;
    zkWhenOpen<ZkCheckWindow>([&](ZkCheckWindow* w) {
        zkWindowPress(w, "Проверить подпись");
        zkWindowPress(w, "Данные подписи");
        zkWindowPress(w, "Выход");
    });
    EXPECT_EQ(zk.mView_ZK_ED101(r), 0);
    const auto none = ui.boxes();
    // One box comes from the check and two from the data button: first the reason, then the group
    // with zeros for its two numbers and nothing in the other fields.
    ASSERT_EQ(none.size(), 3u) << ui.transcript();
    EXPECT_EQ(none[0].text, "Поверка ЗК не прошла");
    EXPECT_EQ(none[1].caption, "Данные подписи");
    EXPECT_EQ(none[1].text, "Клиент транспортного сервера не запущен: данные подписи защитного "
                            "кода не прочитать.||Подробности: self.pcISVK &= NULL");
    EXPECT_EQ(none[2].text, "Сведения о подписи защитного кода:|0|0|" + std::string(11, '|'));
}

} // namespace
} // namespace tq
