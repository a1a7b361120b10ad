/*
 * Builds the view of an ED108 on four tabs: the order, the register, the settlement fields, and
 * the message text with its code check. Helper functions turn the record into label and value
 * rows, and the constructor puts these into tables and adds the buttons. Two facts decide which
 * actions are offered: the mode, where 1 means a file waiting to be accepted, and whether the
 * message is dated the current day of u. The handlers work on the caller's record and not on a
 * copy.
 */
#include "ufebs/payments/ui/ed108_window.h"

#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/payments/payment_views.h"
#include "ufebs/payments/ufebc_zk.h"
#include "ufebs/payments/ui/payment_rows.h"

#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

namespace tq {

namespace {

std::string title(const gED108& r) {
    return "Платежное поручение на общую сумму с реестром " + r.EDAUTHOR.str() + " " +
           edDateText(r.EDDATE) + " " + std::to_string(r.EDNO);
}

// The rows appear in the order they are added, so the two party blocks stand between the sum and
// the tax fields. Empty fields keep their row, which gives the table the same shape for each
// order.
PaymentRows orderRows(const gED108& r, std::string_view error, std::string_view session) {
    PaymentRows rows = {{"Поступило в банк:", paymentDate(r.RECEIPTDATE)},
                        {"Списано", paymentDate(r.CHARGEOFFDATE)},
                        {"П/п №:", r.GACCDOC.ACCDOCNO.str()},
                        {"Дата:", paymentDate(r.GACCDOC.ACCDOCDATE)},
                        {"Вид платежа:", r.SZPAYTKIND.str()},
                        {"Статус составителя расчетного документа (101)", r.GDI.DRAWERSTATUS.str()},
                        {"Сумма:", paymentSum(r.SUM)}};
    // This window shows the record's texts as they are.
    viewPartyRows(rows, true, r.GPAYER, r.GPAYER.NAME.str());
    viewPartyRows(rows, false, r.GPAYEE, r.GPAYEE.NAME.str());
    rows.push_back({"Код бюджетной классификации (104)", r.GDI.CBC.str()});
    rows.push_back({"Код ОКАТО (105)", r.GDI.OKATO.str()});
    rows.push_back({"Основание налогового платежа (106)", r.GDI.PAYTREASON.str()});
    rows.push_back({"Налоговый период (107)", r.GDI.TAXPERIOD.str()});
    rows.push_back({"Номер налогового документа (108)", r.GDI.DOCNO.str()});
    rows.push_back({"Дата налогового документа (109)", r.GDI.DOCDATE.str()});
    rows.push_back({"Тип налогового платежа (110)", r.GDI.TAXPAYTKIND.str()});
    rows.push_back({"Назначение", r.PURPOSE.str()});
    rows.push_back({"Вид:", r.TRANSKIND.str()});
    rows.push_back({"УИП:", r.PAYMENTID.str()});
    rows.push_back({"Оч:", std::to_string(r.PRIORITY)});
    rows.push_back({"Рейс:", r.SESSIONID.str()});
    rows.push_back({"Резервное поле (поле 23).", r.RESFIELD.str()});
    // substr() with a length past the end takes what there is, so a short or empty error needs no
    // test of its own.
    rows.push_back({"Error", std::string(error.substr(0, 255))});
    // The limit of 30 applies to the caption and the session together, so a long session loses its
    // end and the caption stays whole.
    rows.push_back({"", ("Рейс " + std::string(session)).substr(0, 30)});
    return rows;
}

PaymentRows settleRows(const gED108& r) {
    PaymentRows rows;
    settlementRows(rows, r.GPROCESSINGDETAILS, r.GSETTLEMENTCONDITION);
    rows.push_back({"PaymentPrecedence", r.PAYMENTPRECEDENCE.str()});
    rows.push_back({"ReqSettlementDate", paymentDate(r.REQSETTLEMENTDATE)});
    rows.push_back({"FileDate", paymentDate(r.FILEDATE)});
    rows.push_back({"SystemCode", r.SYSTEMCODE.str()});
    rows.push_back({"SessionID", r.SESSIONID.str()});
    rows.push_back({"ParticipantBusinessScenario:", r.PARTICIPANTBUSINESSSCENARIO.str()});
    rows.push_back({"ReceiptDateCollectBank:", ""});
    // A zero EDNO in GINITIALED means there is no such message: the caption stays with an empty
    // value instead of a line with number 0.
    rows.push_back({"Исх ЭПС:", r.GINITIALED.EDNO ? std::to_string(r.GINITIALED.EDNO) + " " +
                                                        edDateText(r.GINITIALED.EDDATE) + " " +
                                                        r.GINITIALED.EDAUTHOR.str()
                                                  : std::string()});
    // Times as the message gives them.
    settleWindowRows(rows, r.GSETTLENOTEARLIER, r.GSETTLENOTEARLIER.SETTLEMENTTIME,
                     r.GSETTLENOTLATER.SETTLEMENTTIME);
    rows.push_back({"XMLNS", r.XMLNS.str()});
    return rows;
}

} // namespace

// The handlers capture u and r by reference, so the caller keeps both alive until the window is
// gone. In mode 1 the caller learns of acceptance from the answer 1; closing with the last button
// answers 0.
Ed108Window::Ed108Window(cUFEBC& u, gED108& r, int mode, std::string_view error,
                         std::string_view session, QWidget* parent)
    : kit::Window(title(r), parent) {
    moveOnWithEnter();
    u.mLoadBankRF(0);
    // Worked out once, on opening. It governs the file, accept, ED243, print and history buttons
    // further down.
    const bool today = r.EDDATE == u.LDATE;
    tabs();
    Form& first = tab("Платежное поручение");
    order_ = pairsTable(first.host(), orderRows(r, error, session));
    first.add(order_);

    Form& reg = tab("Реестр");
    std::size_t count = 0;
    int64_t total = 0;
    // The count and sum are taken from the record by the same function as in the separate register
    // window, so the two agree.
    PaymentViews::registerTotals(r, count, total);
    reg.text("Количество: " + std::to_string(count) + "    Сумма: " + formatScaled(total, 2));
    std::vector<std::vector<std::string>> grid;
    for (const tqCTT& e : r.PQCREDITTRANSFERTRANSACTIONINFO) {
        const gTransactionParty& a = e.GTRANSACTIONPAYERINFO;
        const gTransactionParty& b = e.GTRANSACTIONPAYEEINFO;
        // Shortens the year by leaving out characters 6 and 7: 05.03.2024 becomes "05.03." plus
        // "24", that is 05.03.24. The empty text is returned first because substr(8) would throw
        // on it.
        auto yy = [](int32_t d) {
            std::string s = paymentDate(d);
            return s.empty() ? s : s.substr(0, 6) + s.substr(8);
        };
        // Twenty-one cells, matched to the headings below by position only. Each transfer gives
        // one row, in the record's order, so that openEntry can use the row number as an index.
        grid.push_back({e.TRANSACTIONID.str(), e.PAYERDOCNO.str(),         yy(e.PAYERDOCDATE),
                        e.OPERATIONID.str(),   yy(e.TRANSACTIONDATE),      e.TRANSACTIONSUM.text(),
                        e.PAYMENTID.str(),     a.PERSONALID.str(),         a.ACC.str(),
                        a.INN.str(),           a.PERSONNAME.str(),         a.PERSONADDRESS.str(),
                        a.TRADENAME.str(),     b.PERSONALID.str(),         b.ACC.str(),
                        b.INN.str(),           b.PERSONNAME.str(),         b.PERSONADDRESS.str(),
                        b.TRADENAME.str(),     e.TRANSACTIONPURPOSE.str(), e.REMITTANCEINFO.str()});
    }
    register__ = gridTable(reg.host(),
                           {"TrID",
                            "PDN",
                            "PDD",
                            "OperID",
                            "TrnDate",
                            "TrnSum",
                            "PaymentID",
                            "Плательщик PersonalID",
                            "Плательщик Счет",
                            "Плательщик ИНН",
                            "Плательщик ФИО",
                            "Плательщик Адрес",
                            "Плательщик Наименование",
                            "Получатель PersonalID",
                            "Получатель Счет",
                            "Получатель ИНН",
                            "Получатель ФИО",
                            "Получатель Адрес",
                            "Получатель Наименование",
                            "Назначение",
                            "Информация"},
                           grid);
    // Undoes the stretching set by gridTable(), so that the last column is sized by its content
    // like the others.
    register__->horizontalHeader()->setStretchLastSection(false);
    register__->resizeColumnsToContents();
    reg.add(register__);
    // Refers to u and r but to nothing local to the constructor, so the copy held by the
    // connection below stays usable after the constructor returns.
    auto openEntry = [&u, &r](int row) {
        if (row >= 0 && static_cast<std::size_t>(row) < r.PQCREDITTRANSFERTRANSACTIONINFO.size())
            PaymentViews::viewED108Entry(
                u, r.PQCREDITTRANSFERTRANSACTIONINFO[static_cast<std::size_t>(row)]);
    };
    connect(register__, &QTableWidget::cellActivated, this,
            [openEntry](int row, int) { openEntry(row); });
    reg.button(
        "Список", [&u, &r] { PaymentViews::viewED108Reestr(u, r); },
        "Показать список в отдельном окне");

    Form& second = tab("Поля сопровождения");
    second.add(pairsTable(second.host(), settleRows(r)));
    // The outgoing message this order answers ("Исх ЭПС"), in its own view window.
    second.button("Просмотр Запроса", [&u, &r] { PaymentViews::viewInitial(u, r.GINITIALED); });

    Form& zk = tab("ЗК");
    std::string xml;
    const EdType* t = edRegistry().find("ED108");
    // EdAny holds a shared pointer, but r belongs to the caller, so the deleter does nothing; a
    // default one would delete the caller's record here. If the type is not registered, xml stays
    // empty and the box below is blank.
    if (t)
        edRegistry().write(u, EdAny{t, std::shared_ptr<void>(&r, [](void*) {})}, xml, 0);
    auto* xmlText = new QPlainTextEdit(zk.host());
    xmlText->setReadOnly(true);
    xmlText->setPlainText(qs(xml));
    zk.add(xmlText);
    std::string verdict;
    // -1 stands for "not checked" and remains when the message carries no SigValue. The line below
    // then shows a dash and no verdict text.
    int result = -1;
    if (!r.GSIGVALUE.SZDATA.empty())
        result = PaymentViews::zkVerdict(u, "ED108", &r, verdict);
    verdict_ = zk.text("Результат проверки ЗК: " +
                       (result < 0 ? std::string("-") : std::to_string(result)) + "  " + verdict);
    // Only 0 is marked. A negative result means there was no answer to show, so it keeps the
    // normal colour.
    if (result == 0)
        verdict_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // A long value is cut for display: 200 characters show as the first 120 and "...", while
    // exactly 120 are shown whole with no dots.
    zk.text("SigValue: " + r.GSIGVALUE.SZDATA.str().substr(0, 120) +
            (r.GSIGVALUE.SZDATA.size() > 120 ? "..." : ""));
    // The code with the normalised text it was computed over.
    zk.button("SigValue", [&u, &r] { cUFEBC_ZK(&u).mView_ZK_ED108(r); });

    // The verdict is repeated under the tabs, so it can be read whichever tab is open. It is left
    // out when no check gave a text.
    text(std::to_string(r.GFILEPOS.ID) + " " + r.GFILEPOS.SZFN.str() + "    EDNo " +
         std::to_string(r.EDNO) + (verdict.empty() ? "" : "    " + verdict));
    endRows();
    // The source file: not while the file is being taken in (the accept button names it), nor
    // for another day's message.
    if (mode != 1 && today)
        button(
            "Файл:", [&r] { PaymentViews::openSourceFile(r.GFILEPOS.SZFN.view()); },
            "Просмотр исходного файла средствами ОС");
    // The button only closes the window with 1; the window itself stores nothing. In other modes,
    // or for another day, accept_ stays null, so users of accept() must test it.
    if (mode == 1 && today)
        accept_ = button(
            "Принять", [this] { closeWith(1); },
            "Обработать файл:\r\nсохранить его в " + r.GFILEPOS.SZFN.str());
    // Offered in each mode and for any day, unlike the actions around it.
    button("Проверить", [&u, &r] {
        std::string text;
        const int rc = PaymentViews::checkPayment(u, "ED108", &r, text);
        PaymentViews::showCheck(rc, text);
    });
    // A view-only workplace makes no requests from a document, nor does the taking in of a
    // file.
    if (mode != 1 && today && !u.FVIEWMODE)
        button("Создать ED243", [&u, &r] { PaymentViews::requestED243(u, "ED108", &r); });
    QPushButton* print =
        button("Печать", [&u, &r] { PaymentViews::print(u, r.EDAUTHOR.view(), r.EDDATE, r.EDNO); });
    QPushButton* history = button(
        "История",
        [&u, &r] { PaymentViews::history(u, "ED108", r.EDAUTHOR.view(), r.EDDATE, r.EDNO); },
        "Прохождение документа", QKeySequence(Qt::Key_F5));
    // A message of another day can only be looked at.
    print->setEnabled(today);
    // Print and history are created in each case and only greyed out for another day, whereas the
    // file, accept and ED243 buttons are then not created at all.
    history->setEnabled(today);
    QPushButton* close = button("Закрыть", [this] { closeWith(0); });
    // Focus starts on the button that answers 0, so a key pressed as the window opens does not set
    // off one of the actions.
    close->setFocus();
    resize(900, 640);
}

} // namespace tq
