/*
 * Builds the view of an ED109 on three tabs: the payment, the settlement fields, and the message
 * text with its code check. Two helpers turn the record into label and value rows, which the
 * constructor puts into tables before it adds the buttons. Mode 1 on the current day offers
 * acceptance, and the answer 1 reports it to the caller. The record is used in place throughout,
 * also by the button handlers.
 */
#include "ufebs/payments/ui/ed109_window.h"

#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/payments/payment_views.h"
#include "ufebs/payments/ui/payment_rows.h"

#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

namespace tq {

namespace {

PaymentRows paymentRows(const gED109& r, std::string_view status, std::string_view session) {
    // Generic because the fields it is given need not share one type. It decodes a copy for
    // display, so the record keeps its stored text.
    auto decoded = [](const auto& t) { return cUFEBC::decodeEntities(t.view()); };
    return {{"Номер документа:", r.GACCDOC.ACCDOCNO.str()},
            {"Дата документа:", paymentDate(r.GACCDOC.ACCDOCDATE)},
            {"Сумма:", paymentSum(r.SUM)},
            {"Плательщик - Счет:", r.GPAYERORD.ACC.str()},
            {"Плательщик - БИК:", r.GPAYERORD.BIC.str()},
            {"Плательщик:", decoded(r.GPAYERORD.NAME)},
            {"Плательщик - Банк:", r.GPAYERORD.NAME.str()},
            {"Получатель - Счет:", r.GPAYEEORD.ACC.str()},
            {"Получатель - БИК:", r.GPAYEEORD.BIC.str()},
            {"Получатель:", decoded(r.GPAYEEORD.NAME)},
            {"Получатель - Банк:", r.GPAYEEORD.NAME.str()},
            {"Назначение:", decoded(r.PURPOSE)},
            {"Вид:", r.TRANSKIND.str()},
            {"Оч:", r.PRIORITY.str()},
            {"PaymentPrecedence:", r.PAYMENTPRECEDENCE.str()},
            {"ReqSettlementDate:", paymentDate(r.REQSETTLEMENTDATE)},
            {"SystemCode:", r.SYSTEMCODE.str()},
            {"Field7a:", r.FIELD7A.str()},
            {"Статус:", std::string(status)},
            {"", ("Рейс " + std::string(session)).substr(0, 30)}};
}

PaymentRows ed109SettleRows(const gED109& r) {
    PaymentRows rows;
    rows.push_back({"ParticipantBusinessScenario:", r.PARTICIPANTBUSINESSSCENARIO.str()});
    settlementRows(rows, r.GPROCESSINGDETAILS, r.GSETTLEMENTCONDITION);
    // Five fields share one row, each separated by one space. Empty fields keep their separators:
    // "A" in the first and "B" in the last, with nothing between, show with four spaces between
    // them.
    rows.push_back(
        {"Field25-Field29:", r.GFREEFIELDS.FIELD25.str() + " " + r.GFREEFIELDS.FIELD26.str() + " " +
                                 r.GFREEFIELDS.FIELD27.str() + " " + r.GFREEFIELDS.FIELD28.str() +
                                 " " + r.GFREEFIELDS.FIELD29.str()});
    rows.push_back({"XMLNS", r.XMLNS.str()});
    return rows;
}

} // namespace

// u and r are captured by reference in the handlers and must outlive the window.
Ed109Window::Ed109Window(cUFEBC& u, gED109& r, int mode, std::string_view status,
                         std::string_view session, QWidget* parent)
    : kit::Window("Банковский ордер " + r.EDAUTHOR.str() + " " + edDateText(r.EDDATE) + " " +
                      std::to_string(r.EDNO),
                  parent) {
    moveOnWithEnter();
    u.mLoadBankRF(0);
    // Fixed on opening; a message of another day gets neither a file nor an accept button, and its
    // print and history buttons are disabled.
    const bool today = r.EDDATE == u.LDATE;
    tabs();
    Form& first = tab("Платеж");
    payment_ = pairsTable(first.host(), paymentRows(r, status, session));
    first.add(payment_);
    Form& second = tab("Поля сопровождения");
    second.add(pairsTable(second.host(), ed109SettleRows(r)));
    Form& zk = tab("ЗК");
    std::string xml;
    // The empty deleter lets EdAny point at r without owning it; otherwise the caller's record
    // would be deleted when the temporary ends. An unregistered type leaves the text box empty.
    if (const EdType* t = edRegistry().find("ED109"))
        edRegistry().write(u, EdAny{t, std::shared_ptr<void>(&r, [](void*) {})}, xml, 0);
    auto* xmlText = new QPlainTextEdit(zk.host());
    xmlText->setReadOnly(true);
    xmlText->setPlainText(qs(xml));
    zk.add(xmlText);
    std::string verdict;
    // Without a SigValue no check is made and the verdict line stays empty. The returned code is
    // not used here, only the text.
    if (!r.GSIGVALUE.SZDATA.empty())
        PaymentViews::zkVerdict(u, "ED109", &r, verdict);
    verdict_ = zk.text(verdict);
    // The red mark depends on this exact wording from zkVerdict(). If the text is changed there,
    // it has to be changed here too, or a failed check loses its colour.
    if (verdict == "ЗК НЕ верен")
        verdict_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

    this->text("Файл: " + std::to_string(r.GFILEPOS.ID) + " " + r.GFILEPOS.SZFN.str());
    endRows();
    // The two buttons exclude each other: a file being accepted gets the accept button, any other
    // message of the current day gets the view of its source. accept_ stays null unless the first
    // case applies.
    if (mode == 1 && today)
        accept_ = button(
            "Принять", [this] { closeWith(1); },
            "Обработать файл:\r\nсохранить его в " + r.GFILEPOS.SZFN.str());
    else if (today)
        button(
            "Файл:", [&r] { ui().shellOpen(r.GFILEPOS.SZFN.view()); },
            "Просмотр исходного файла средствами ОС");
    // Shows the value whole, or a notice in its place when the message has none.
    button("SigValue", [&r] {
        message("Защитный код (SigValue)", r.GSIGVALUE.SZDATA.empty() ? std::string("ЗК не найдено")
                                                       : r.GSIGVALUE.SZDATA.str());
    });
    QPushButton* print =
        button("Печать", [&u, &r] { PaymentViews::print(u, r.EDAUTHOR.view(), r.EDDATE, r.EDNO); });
    QPushButton* history = button(
        "...", [&u, &r] { PaymentViews::history(u, "ED109", r.EDAUTHOR.view(), r.EDDATE, r.EDNO); },
        "Прохождение документа", QKeySequence(Qt::Key_F5));
    print->setEnabled(today);
    history->setEnabled(today);
    button("Закрыть", [this] { closeWith(0); })->setFocus();
    resize(820, 640);
}

} // namespace tq
