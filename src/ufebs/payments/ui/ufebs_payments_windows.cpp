/*
 * Implements the PaymentWindows and ZkWindows interfaces with Qt windows, and binds them at
 * start-up in setupUfebsPaymentsWindows. ED101 to ED105 and ED107 go through viewPayment, which
 * pairs a form with the shared view window; ED108 and ED109 have window classes of their own. The
 * remaining views fill a plain PaymentFormWindow from the row builders at the top. The windows are
 * modal, and that is why their handlers can hold references to the caller's record and engine.
 */
#include "ufebs/payments/ui/ufebs_payments_windows.h"

#include "platform/ui/qt_ui.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_sending.h"
#include "ufebs/payments/payment_views.h"
#include "ufebs/payments/payment_windows.h"
#include "ufebs/payments/ufebc_zk.h"
#include "ufebs/payments/ui/besp_window.h"
#include "ufebs/payments/ui/ed108_reestr_window.h"
#include "ufebs/payments/ui/ed108_window.h"
#include "ufebs/payments/ui/ed109_window.h"
#include "ufebs/payments/ui/payment_form_window.h"
#include "ufebs/payments/ui/payment_view_forms.h"
#include "ufebs/payments/ui/payment_view_window.h"
#include "ufebs/payments/ui/zk_check_window.h"

#include <QApplication>
#include <QKeySequence>
#include <QPushButton>

namespace tq {

namespace {

// Same label and same cut at 30 chars as sessionLine in payment_view_forms.cpp; the two are
// separate, so a change to one does not reach the other.
std::string session(std::string_view s) {
    return ("Рейс " + std::string(s)).substr(0, 30);
}

// The short format gets one flat list: head, both parties, kind, priority. The run text goes last
// under an empty label, since session already puts the label into the value.
PaymentRows ed110Rows(const gED110& r, std::string_view run) {
    PaymentRows rows = {{"П/п №:", r.GACCDOC.ACCDOCNO.str()},
                        {"Дата:", paymentDate(r.GACCDOC.ACCDOCDATE)},
                        {"Вид платежа:", r.SZPAYTKIND.str()},
                        {"Сумма:", paymentSum(r.SUM)}};
    partyRows(rows, "Плательщик", r.GPAYER, r.GPAYER.NAME.str());
    partyRows(rows, "Получатель", r.GPAYEE, r.GPAYEE.NAME.str());
    rows.push_back({"Вид:", r.TRANSKIND.str()});
    rows.push_back({"Оч:", std::to_string(r.PRIORITY)});
    rows.push_back({"", session(run)});
    return rows;
}

// Used instead of partyRows because the sides of a memorial order are gMemoOrderAcc, not gParty.
// The name comes last, under the bare prefix, as in "Плательщик:".
void memoRows(PaymentRows& rows, const char* who, const gMemoOrderAcc& m) {
    const std::string w(who);
    rows.push_back({w + " - Счет:", m.ACC.str()});
    rows.push_back({w + " - БИК:", m.BIC.str()});
    rows.push_back({w + " - Банк:", m.SZBANK.str()});
    rows.push_back({w + ":", m.ACCNAME.str()});
}

// The number and date shown are those of the initial document, GINITIALACCDOC. Two sessions can
// appear: SESSIONID from the record and, in the last row, the run text given by the caller.
PaymentRows ed111Rows(const gED111& r, std::string_view run) {
    PaymentRows rows = {{"Номер исходного документа:", r.GINITIALACCDOC.ACCDOCNO.str()},
                        {"Дата исходного документа:", paymentDate(r.GINITIALACCDOC.ACCDOCDATE)},
                        {"Вид платежа:", r.SZPAYTKIND.str()},
                        {"Сумма:", paymentSum(r.SUM)}};
    memoRows(rows, "Плательщик", r.GMEMOORDERPAYER);
    memoRows(rows, "Получатель", r.GMEMOORDERPAYEE);
    rows.push_back({"Вид:", r.TRANSKIND.str()});
    rows.push_back({"Рейс:", r.SESSIONID.str()});
    rows.push_back({"RefDocInfo:", r.REFDOCINFO.str()});
    rows.push_back({"", session(run)});
    return rows;
}

// An ED113 arrives in the ED103 record type, so the fields are read from gED103. The file number
// is printed as it is, which means "0" when there is no carrying file; the "Пакет" button is left
// out in that case.
PaymentRows ed113Rows(const gED103& r, int32_t fileId) {
    PaymentRows rows = {{"Поступило в банк:", paymentDate(r.RECEIPTDATE)},
                        {"Списано:", paymentDate(r.CHARGEOFFDATE)},
                        {"Окончание срока акцепта (поле 72)", paymentDate(r.MATURITYDATE)},
                        {"Файл:", std::to_string(fileId)},
                        {"П/п №:", r.GACCDOC.ACCDOCNO.str()},
                        {"Дата:", paymentDate(r.GACCDOC.ACCDOCDATE)},
                        {"Вид платежа:", r.SZPAYTKIND.str()},
                        {"Условие оплаты:", r.SZPAYTCONDITION.str()},
                        {"Срок для акцепта (поле 36)", r.ACPTTERM.str()},
                        {"Сумма:", paymentSum(r.SUM)}};
    partyRows(rows, "Плательщик", r.GPAYER, r.GPAYER.NAME.str());
    partyRows(rows, "Получатель", r.GPAYEE, r.GPAYEE.NAME.str());
    rows.push_back({"Дата отсылки документов:", paymentDate(r.DOCDISPATCHDATE)});
    rows.push_back({"Назначение:", r.PURPOSE.str()});
    rows.push_back({"Вид:", r.TRANSKIND.str()});
    rows.push_back({"УИП:", r.PAYMENTID.str()});
    rows.push_back({"Оч:", std::to_string(r.PRIORITY)});
    rows.push_back({"Рейс:", r.SESSIONID.str()});
    return rows;
}

// An ED114 likewise uses the ED104 record type. Unlike ed113Rows it takes no file number and shows
// none; the number reaches only the buttons.
PaymentRows ed114Rows(const gED104& r) {
    PaymentRows rows = {{"Поступило в банк:", paymentDate(r.RECEIPTDATE)},
                        {"Списано:", paymentDate(r.CHARGEOFFDATE)},
                        {"П/п №:", r.GACCDOC.ACCDOCNO.str()},
                        {"Дата:", paymentDate(r.GACCDOC.ACCDOCDATE)},
                        {"Вид платежа:", r.SZPAYTKIND.str()},
                        {"Статус составителя (101)", r.GDI.DRAWERSTATUS.str()},
                        {"Сумма:", paymentSum(r.SUM)}};
    partyRows(rows, "Плательщик", r.GPAYER, r.GPAYER.NAME.str());
    partyRows(rows, "Получатель", r.GPAYEE, r.GPAYEE.NAME.str());
    // These labels repeat the ones in departmentalRows of payment_view_forms.cpp, which is local
    // to that file; a changed label has to be changed in both places.
    rows.push_back({"Код бюджетной классификации (104)", r.GDI.CBC.str()});
    rows.push_back({"Код ОКАТО (105)", r.GDI.OKATO.str()});
    rows.push_back({"Основание налогового платежа (106)", r.GDI.PAYTREASON.str()});
    rows.push_back({"Налоговый период (107)", r.GDI.TAXPERIOD.str()});
    rows.push_back({"Номер налогового документа (108)", r.GDI.DOCNO.str()});
    rows.push_back({"Дата налогового документа (109)", r.GDI.DOCDATE.str()});
    rows.push_back({"Тип налогового платежа (110)", r.GDI.TAXPAYTKIND.str()});
    rows.push_back({"Назначение:", r.PURPOSE.str()});
    rows.push_back({"Вид:", r.TRANSKIND.str()});
    rows.push_back({"УИП:", r.PAYMENTID.str()});
    rows.push_back({"Оч:", std::to_string(r.PRIORITY)});
    rows.push_back({"Рейс:", r.SESSIONID.str()});
    return rows;
}

// Person and organisation fields are both listed, filled or not, so every party takes six rows.
// The prefix is made a std::string first, because two char pointers cannot be joined with +.
void partyOf(PaymentRows& rows, const char* who, const gTransactionParty& p) {
    const std::string w(who);
    rows.push_back({w + " - Идентификатор:", p.PERSONALID.str()});
    rows.push_back({w + " - Номер банковского счета:", p.ACC.str()});
    rows.push_back({w + " - ИНН:", p.INN.str()});
    rows.push_back({w + " - ФИО:", p.PERSONNAME.str()});
    rows.push_back({w + " - Адрес ФИО:", p.PERSONADDRESS.str()});
    rows.push_back({w + " - Наименование:", p.TRADENAME.str()});
}

// Flattens one register entry into a single list: the transfer itself, payer, payee, purpose,
// departmental fields, then the person whose duty is being paid. Nothing is skipped when empty, so
// each entry gives the same rows in the same order.
PaymentRows entryRows(const tqCTT& e) {
    PaymentRows rows = {{"Номер записи в реестре:", e.TRANSACTIONID.str()},
                        {"Номер распоряжения плательщика:", e.PAYERDOCNO.str()},
                        {"Дата распоряжения плательщика:", paymentDate(e.PAYERDOCDATE)},
                        {"Уникальный присваиваемый номер операции:", e.OPERATIONID.str()},
                        {"Дата перевода:", paymentDate(e.TRANSACTIONDATE)},
                        {"Сумма перевода:", e.TRANSACTIONSUM.text()},
                        {"УИП:", e.PAYMENTID.str()}};
    partyOf(rows, "Информация о плательщике", e.GTRANSACTIONPAYERINFO);
    partyOf(rows, "Информация о получателе", e.GTRANSACTIONPAYEEINFO);
    rows.push_back({"Назначение платежа из распор. плательщика:", e.TRANSACTIONPURPOSE.str()});
    rows.push_back({"Информация, связанная с переводом:", e.REMITTANCEINFO.str()});
    rows.push_back(
        {"Запрошенная (требуемая) дата исполнения распоряжения", paymentDate(e.REQSETTLEMENTDATE)});
    // The short labels are paired with their values first, and the loop then puts the common
    // prefix before each, giving for example "Ведомственная информация - Поле 101р:".
    const gCTTDepartmentalInfo& d = e.GCTTDEPARTMENTALINFO;
    const std::pair<const char*, std::string> di[] = {
        {"Поле 101р:", d.F101R.str()}, {"Поле 106р:", d.F106R.str()}, {"Поле 107р:", d.F107R.str()},
        {"Поле 108р:", d.F108R.str()}, {"Поле 109р:", d.F109R.str()}, {"Поле 110р:", d.F110R.str()},
        {"Поле 111р:", d.F111R.str()}, {"Поле 112р:", d.F112R.str()}};
    for (const auto& [k, v] : di)
        rows.push_back({std::string("Ведомственная информация - ") + k, v});
    // Listed by hand rather than through partyOf, as this is another type and its group has no
    // account row.
    const gTransactionBeneficiary& b = e.GTRANSACTIONBENEFICIARYINFO;
    const std::string w =
        "Информация о лице, чья обязанность по уплате денежных средств исполняется";
    rows.push_back({w + " - Идентификатор:", b.PERSONALID.str()});
    rows.push_back({w + " - ИНН:", b.INN.str()});
    rows.push_back({w + " - ФИО:", b.PERSONNAME.str()});
    rows.push_back({w + " - Адрес ФИО:", b.PERSONADDRESS.str()});
    rows.push_back({w + " - Наименование:", b.TRADENAME.str()});
    return rows;
}

// Print, history, answer and carrier of a payment presented for payment.
template <class R>
void presentedButtons(PaymentFormWindow& w, cUFEBC& u, const char* type, R& r, int32_t fileId) {
    // The handlers keep u and r by reference and `type` as a bare pointer. They run while the
    // window is open, so all three must last until w.run() returns; the callers pass string
    // literals for `type`.
    w.button("Печать", [&u, &r] { PaymentViews::print(u, r.EDAUTHOR.view(), r.EDDATE, r.EDNO); });
    // The type passed on is the presented one, "ED113" or "ED114", although the record is a gED103
    // or gED104. F5 works here, unlike in the ED110 and ED111 windows.
    w.button(
        "...",
        [&u, &r, type] { PaymentViews::history(u, type, r.EDAUTHOR.view(), r.EDDATE, r.EDNO); },
        "Прохождение документа", QKeySequence(Qt::Key_F5));
    w.button(
        "Ответить", [&u, &r, type] { PaymentViews::answerED274(u, type, &r); },
        "Ответить - создать ED274");
    // Without the carrying file nothing can be looked for.
    if (fileId != 0)
        w.button(
            "Пакет", [&u, fileId] { PaymentViews::viewCarrier(u, fileId); },
            "Просмотр родительского пакета / Просмотр родительского ED273");
    // Added last and given the focus, so that closing is the button at hand when the window opens.
    // The result 0 is not read by the callers.
    w.button("Закрыть", [&w] { w.closeWith(0); })->setFocus();
}

// Modal on the GUI thread; a caller on a worker waits for the answer.
class PaymentWindowsQt final : public PaymentWindows {
    // One payment's view: its type's form in the family's window.
    template <class R>
    static int viewPayment(cUFEBC& u, R& r, int mode, std::string_view error,
                           std::string_view run) {
        // The answer is written by reference from inside the GUI-thread call, which has to be
        // finished before the return below reads it.
        int answer = 0;
        kit::onGuiThread([&] {
            // The overload of paymentForm is picked by R, so a new payment type needs its own
            // overload before it can be viewed here. The form, the window and their references to
            // r all end with this block.
            PaymentViewWindow w(u, paymentForm(u, r, error, run), &r, mode,
                                QApplication::activeWindow());
            // Only the accept button closes with 1. Closing with 0, or with any other result, is
            // reported as 0, so the caller can take 1 as "accepted".
            answer = w.run() == 1 ? 1 : 0;
        });
        return answer;
    }

public:
    int viewED101(cUFEBC& u, gED101& r, int mode, std::string_view error,
                  std::string_view run) override {
        return viewPayment(u, r, mode, error, run);
    }
    int viewED103(cUFEBC& u, gED103& r, int mode, std::string_view error,
                  std::string_view run) override {
        return viewPayment(u, r, mode, error, run);
    }
    int viewED104(cUFEBC& u, gED104& r, int mode, std::string_view error,
                  std::string_view run) override {
        return viewPayment(u, r, mode, error, run);
    }
    int viewED105(cUFEBC& u, gED105& r, int mode, std::string_view error,
                  std::string_view run) override {
        return viewPayment(u, r, mode, error, run);
    }
    int viewED107(cUFEBC& u, gED107& r, int mode, std::string_view error,
                  std::string_view run) override {
        return viewPayment(u, r, mode, error, run);
    }
    int viewED108(cUFEBC& u, gED108& r, int mode, std::string_view error,
                  std::string_view run) override {
        // The register's sum is checked before the window is created, on the caller's own thread
        // and not inside the GUI call.
        PaymentViews::checkRegisterSum(r);
        return kit::runModalOnActive<Ed108Window>(u, r, mode, error, run) == 1 ? 1 : 0;
    }
    // The same sum check precedes the register list, but this view is for looking only: the
    // window's result is dropped.
    void viewED108Reestr(cUFEBC& u, gED108& r) override {
        PaymentViews::checkRegisterSum(r);
        kit::runModalOnActive<Ed108ReestrWindow>(u, r);
    }
    // The entry is taken as const and its texts are copied into rows, so the window holds nothing
    // of it. Closing is the only button, and the result is ignored.
    void viewED108Entry(cUFEBC& /*u*/, const tqCTT& e) override {
        kit::onGuiThread([&] {
            PaymentFormWindow w("Реестр ED108 - запись " + e.TRANSACTIONID.str(),
                                {{"Запись", entryRows(e)}}, QApplication::activeWindow());
            w.button("Закрыть", [&w] { w.closeWith(0); })->setFocus();
            w.run();
        });
    }
    // Here the text is the caller's status and not an error, and no sum check comes first; the
    // result is reduced to 1 or 0 as in viewPayment.
    int viewED109(cUFEBC& u, gED109& r, int mode, std::string_view status,
                  std::string_view run) override {
        return kit::runModalOnActive<Ed109Window>(u, r, mode, status, run) == 1 ? 1 : 0;
    }
    void viewED110(cUFEBC& u, gED110& r, std::string_view run) override {
        kit::onGuiThread([&] {
            // Called before the rows are built, as viewED111 does too; the ED113 and ED114 views
            // do not make this call.
            u.mLoadBankRF(0);
            PaymentFormWindow w("ЭПД сокращенного формата", {{"ED110", ed110Rows(r, run)}},
                                QApplication::activeWindow());
            w.button(
                "...",
                [&u, &r] {
                    // The type is spelled out for the history lookup, which takes it together with
                    // the author, date and number.
                    PaymentViews::history(u, "ED110", r.EDAUTHOR.view(), r.EDDATE, r.EDNO);
                },
                "Прохождение документа");
            w.button("Закрыть", [&w] { w.closeWith(0); })->setFocus();
            w.run();
        });
    }
    void viewED111(cUFEBC& u, gED111& r, std::string_view run) override {
        kit::onGuiThread([&] {
            u.mLoadBankRF(0);
            PaymentFormWindow w("Мемориальный ордер в электронном виде",
                                {{"ED111", ed111Rows(r, run)}}, QApplication::activeWindow());
            w.button(
                "...",
                [&u, &r] {
                    PaymentViews::history(u, "ED111", r.EDAUTHOR.view(), r.EDDATE, r.EDNO);
                },
                "Прохождение документа");
            w.button("Закрыть", [&w] { w.closeWith(0); })->setFocus();
            w.run();
        });
    }
    void viewED113(cUFEBC& u, gED103& r, int32_t fileId) override {
        kit::onGuiThread([&] {
            // The key in this title runs number, date, author, whereas keyTitle in
            // payment_view_forms.cpp starts with the author.
            PaymentFormWindow w("Выставляемое на оплату Платежное тербование " +
                                    std::to_string(r.EDNO) + " " + paymentDate(r.EDDATE) + " " +
                                    r.EDAUTHOR.str(),
                                {{"ED113", ed113Rows(r, fileId)}}, QApplication::activeWindow());
            presentedButtons(w, u, "ED113", r, fileId);
            w.run();
        });
    }
    void viewED114(cUFEBC& u, gED104& r, int32_t fileId) override {
        kit::onGuiThread([&] {
            PaymentFormWindow w("Выставляемое на оплату Инкассовое поручение " +
                                    std::to_string(r.EDNO) + " " + paymentDate(r.EDDATE) + " " +
                                    r.EDAUTHOR.str(),
                                {{"ED114", ed114Rows(r)}}, QApplication::activeWindow());
            // The buttons must be added before run, which does not return until the window is
            // closed.
            presentedButtons(w, u, "ED114", r, fileId);
            w.run();
        });
    }
};

} // namespace

// The protection-code window ("mCheck_ZK").
class ZkWindowsQt final : public ZkWindows {
public:
    // The return value is a constant 0 and does not depend on what the window found, so a caller
    // cannot read a verdict from it.
    int checkZK(cUFEBC_ZK& zk, std::string_view text, std::string_view code) override {
        kit::runModalOnActive<ZkCheckWindow>(zk, text, code);
        return 0;
    }
};

// Both window objects are function statics: they are bound for calls that come long after this
// function has returned, and a local object would be gone by then.
void setupUfebsPaymentsWindows() {
    static PaymentWindowsQt windows;
    kit::bindUntilQuit(windows, PaymentWindows::bound, PaymentWindows::bind);
    static ZkWindowsQt zk;
    kit::bindUntilQuit(zk, ZkWindows::bound, ZkWindows::bind);
    // The workplace's urgent sending.
    UfebsSendingWindows w = ufebsSendingWindows();
    // Only this entry is replaced. The set was copied from the current registration and is
    // registered again whole, so entries put there by others stay; starting from an empty set
    // would drop them.
    w.mSendBESP = &mSendBESP;
    registerUfebsSendingWindows(w);
}

} // namespace tq
