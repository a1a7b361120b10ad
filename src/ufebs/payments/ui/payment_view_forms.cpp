/*
 * Builds the description of one payment's view window: each paymentForm overload turns a record
 * into tabs of (label, value) texts and sets flags for the buttons, but draws nothing itself. base
 * fills in the key, file and code, the row helpers append to one growing list in display order,
 * and sideRows makes the second tab. The row texts are copies, while viewZK keeps references to
 * the engine and the record, so both must outlive the form. A flag that an overload leaves alone
 * keeps its default from PaymentViewForm.
 */
#include "ufebs/payments/ui/payment_view_forms.h"

#include "common/xml.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/payments/ufebc_zk.h"

namespace tq {

namespace {

// The label counts towards the limit of 30 chars, so a long session text loses its end; an empty
// one still gives the bare label.
std::string sessionLine(std::string_view s) {
    return ("Рейс " + std::string(s)).substr(0, 30);
}

// The number alone decides whether there is a reference: with EDNO 0 the result is empty, whatever
// the date and author hold. With EDNO 7 it is "7", the date and the author, parted by spaces.
std::string refText(const gEDRef& g) {
    return g.EDNO ? std::to_string(g.EDNO) + " " + edDateText(g.EDDATE) + " " + g.EDAUTHOR.str()
                  : std::string();
}

// The key, file and code every form carries.
template <class R> PaymentViewForm base(const char* type, std::string title, R& r) {
    // Pages, buttons and viewZK are left to the caller. The title comes by value and is moved in,
    // so a caller may pass a literal or the result of keyTitle.
    PaymentViewForm f;
    f.type = type;
    f.title = std::move(title);
    f.author = r.EDAUTHOR.str();
    f.date = r.EDDATE;
    f.no = r.EDNO;
    f.fileId = r.GFILEPOS.ID;
    f.fileName = r.GFILEPOS.SZFN.str();
    f.sigValue = r.GSIGVALUE.SZDATA.str();
    return f;
}

// The order is author, date, number, the reverse of refText. ED101 and ED107 put this key in their
// titles; the other types have a fixed title.
template <class R> std::string keyTitle(const char* name, const R& r) {
    return std::string(name) + " " + r.EDAUTHOR.str() + " " + edDateText(r.EDDATE) + " " +
           std::to_string(r.EDNO);
}

// DRAWERSTATUS (101) sits in the same block but is not added here: the callers place it
// themselves, ahead of the amount. Empty fields still get their row, so the table keeps its shape.
void departmentalRows(PaymentRows& rows, const gDepartmentalInfo& d) {
    rows.push_back({"Код бюджетной классификации (104)", d.CBC.str()});
    rows.push_back({"Код ОКАТО (105)", d.OKATO.str()});
    rows.push_back({"Основание налогового платежа (106)", d.PAYTREASON.str()});
    rows.push_back({"Налоговый период (107)", d.TAXPERIOD.str()});
    rows.push_back({"Номер налогового документа (108)", d.DOCNO.str()});
    rows.push_back({"Дата налогового документа (109)", d.DOCDATE.str()});
    rows.push_back({"Тип налогового платежа (110)", d.TAXPAYTKIND.str()});
}

// The head of the first tab: dates, document, kind and amount.
template <class R> PaymentRows headRows(const R& r) {
    // The amount is not among these five rows: callers push it afterwards, so that rows of their
    // own type, such as the status (101) or the acceptance terms, can stand before it.
    return {{"Поступило в банк:", paymentDate(r.RECEIPTDATE)},
            {"Списано", paymentDate(r.CHARGEOFFDATE)},
            {"П/п №:", r.GACCDOC.ACCDOCNO.str()},
            {"Дата:", paymentDate(r.GACCDOC.ACCDOCDATE)},
            {"Вид платежа:", r.SZPAYTKIND.str()}};
}

// The purpose is a parameter because ED101 passes it with entities decoded and the others as
// stored. PRIORITY goes through std::to_string and so must be a number; ED107 holds it as text and
// lists its rows itself.
template <class R> void tailRows(PaymentRows& rows, const R& r, std::string purpose) {
    rows.push_back({"Назначение", std::move(purpose)});
    rows.push_back({"Вид:", r.TRANSKIND.str()});
    rows.push_back({"УИП:", r.PAYMENTID.str()});
    rows.push_back({"Оч:", std::to_string(r.PRIORITY)});
    rows.push_back({"Рейс:", r.SESSIONID.str()});
    rows.push_back({"Резервное поле (поле 23).", r.RESFIELD.str()});
}

// The error is cut to 255 chars, and its row is added even when the text is empty; only withError
// false leaves it out. The session row has an empty label because sessionLine puts the label into
// the value.
void lines(PaymentRows& rows, std::string_view error, std::string_view session, bool withError) {
    if (withError)
        rows.push_back({"Error", std::string(error.substr(0, 255))});
    rows.push_back({"", sessionLine(session)});
}

// The settlement tab; the times moved by the UFEBS time shift.
template <class R> PaymentRows sideRows(const R& r, bool fileDate) {
    PaymentRows rows;
    settlementRows(rows, r.GPROCESSINGDETAILS, r.GSETTLEMENTCONDITION);
    rows.push_back({"PaymentPrecedence", r.PAYMENTPRECEDENCE.str()});
    rows.push_back({"ReqSettlementDate", paymentDate(r.REQSETTLEMENTDATE)});
    // The requires test is settled at compile time for each R, so a record without FILEDATE still
    // compiles and shows a blank. ED105 and ED107 pass fileDate as false and get the blank either
    // way; the row itself is added in every case.
    if constexpr (requires { r.FILEDATE; })
        rows.push_back({"FileDate", fileDate ? paymentDate(r.FILEDATE) : std::string()});
    else
        rows.push_back({"FileDate", ""});
    rows.push_back({"SystemCode", r.SYSTEMCODE.str()});
    rows.push_back({"SessionID", r.SESSIONID.str()});
    rows.push_back({"ParticipantBusinessScenario:", r.PARTICIPANTBUSINESSSCENARIO.str()});
    settleWindowRows(rows, r.GSETTLENOTEARLIER, r.GSETTLENOTEARLIER.SETTLEMENTTIME_MSK,
                     r.GSETTLENOTLATER.SETTLEMENTTIME_MSK);
    rows.push_back({"XMLNS", r.XMLNS.str()});
    return rows;
}

// The whole label prefix comes in `who` and is repeated before each field, so that the rows of one
// bank read as a group in a flat table.
void bankRows(PaymentRows& rows, const std::string& who, const gED107Bank& b, bool name) {
    rows.push_back({who + " - БИК:", b.BIC.str()});
    rows.push_back({who + " - SWIFT", b.SWBIC.str()});
    rows.push_back({who + " - Счет:", b.BANKACCOUNT.str()});
    if (name)
        rows.push_back({who + " - Банк:", b.NAME.str()});
}
// Unlike bankRows, this reads the account from CORRESPACC and has no row for a name.
void agentRows(PaymentRows& rows, const std::string& who, const gED107Agent& b) {
    rows.push_back({who + " - БИК:", b.BIC.str()});
    rows.push_back({who + " - SWIFT", b.SWBIC.str()});
    rows.push_back({who + " - Счет:", b.CORRESPACC.str()});
}

} // namespace

PaymentViewForm paymentForm(cUFEBC& u, gED101& r, std::string_view error,
                            std::string_view session) {
    PaymentViewForm f = base("ED101", keyTitle("Платежное поручение", r), r);
    PaymentRows rows = headRows(r);
    rows.push_back({"Статус составителя расчетного документа (101)", r.GDI.DRAWERSTATUS.str()});
    rows.push_back({"Сумма:", paymentSum(r.SUM)});
    // The names and purpose with their entities decoded.
    viewPartyRows(rows, true, r.GPAYER, cXML::decodeEntities(r.GPAYER.NAME.view()));
    viewPartyRows(rows, false, r.GPAYEE, cXML::decodeEntities(r.GPAYEE.NAME.view()));
    departmentalRows(rows, r.GDI);
    tailRows(rows, r, cXML::decodeEntities(r.PURPOSE.view()));
    lines(rows, error, session, true);
    // The rows are moved away here and must not be read afterwards, so everything for the first
    // tab has to be pushed before this line.
    f.pages = {{"Платеж", std::move(rows)}, {"Поля сопровождения", sideRows(r, true)}};
    // Of the types here, only ED101 asks for the XML text, the verification of its code and a real
    // check. anyDate stays false, so print and history are disabled for another day's message.
    f.zkXml = true;
    f.verify = true;
    f.check = true;
    f.ed243 = f.ed244 = f.ed204 = true;
    // The cUFEBC_ZK object is a temporary made anew on each press of "SigValue".
    f.viewZK = [&u, &r] { cUFEBC_ZK(&u).mView_ZK_ED101(r); };
    return f;
}

PaymentViewForm paymentForm(cUFEBC& u, gED103& r, std::string_view error,
                            std::string_view session) {
    PaymentViewForm f = base("ED103", "Платежное тербование", r);
    PaymentRows rows = headRows(r);
    rows.push_back({"Окончание срока акцепта (поле 72)", paymentDate(r.MATURITYDATE)});
    rows.push_back({"Условие оплаты:", r.SZPAYTCONDITION.str()});
    rows.push_back({"Срок для акцепта (поле 36). Количество дней для акцепта, установленного "
                    "договором, в случае, если платеж производится при условии акцепта "
                    "платежного требования плательщиком",
                    r.ACPTTERM.str()});
    rows.push_back({"Дата отсылки документов:", paymentDate(r.DOCDISPATCHDATE)});
    rows.push_back({"Сумма:", paymentSum(r.SUM)});
    // Names and purpose are shown as stored, without the decodeEntities step that ED101 applies.
    viewPartyRows(rows, true, r.GPAYER, r.GPAYER.NAME.str());
    viewPartyRows(rows, false, r.GPAYEE, r.GPAYEE.NAME.str());
    tailRows(rows, r, r.PURPOSE.str());
    lines(rows, error, session, true);
    // The rows shared with the other types come first; the type's own fields are appended to this
    // local list before it becomes a page.
    PaymentRows side = sideRows(r, true);
    side.push_back({"ReceiptDateCollectBank:", paymentDate(r.RECEIPTDATECOLLECTBANK)});
    side.push_back({"ReceiptAcptSum:", paymentSum(r.RECEIPTACPTSUM)});
    side.push_back({"БИК косвенного участника-плательщика", r.IPBIC.str()});
    f.pages = {{"Требование", std::move(rows)}, {"Поля сопровождения", std::move(side)}};
    // historyKey false takes F5 away from the history button, which itself stays. Neither check
    // nor verify is set, so the window has no "Проверить" button and shows no verdict.
    f.anyDate = true;
    f.historyKey = false;
    f.viewZK = [&u, &r] { cUFEBC_ZK(&u).mView_ZK_ED103(r); };
    return f;
}

PaymentViewForm paymentForm(cUFEBC& u, gED104& r, std::string_view error,
                            std::string_view session) {
    PaymentViewForm f = base("ED104", "Инкассовое поручение", r);
    PaymentRows rows = headRows(r);
    rows.push_back({"Статус составителя расчетного документа (101)", r.GDI.DRAWERSTATUS.str()});
    rows.push_back({"Сумма:", paymentSum(r.SUM)});
    viewPartyRows(rows, true, r.GPAYER, r.GPAYER.NAME.str());
    viewPartyRows(rows, false, r.GPAYEE, r.GPAYEE.NAME.str());
    departmentalRows(rows, r.GDI);
    tailRows(rows, r, r.PURPOSE.str());
    lines(rows, error, session, true);
    PaymentRows side = sideRows(r, true);
    side.push_back({"ReceiptDateCollectBank:", paymentDate(r.RECEIPTDATECOLLECTBANK)});
    side.push_back({"Идентификатор ареста (ограничения)", r.ARRESTID.str()});
    side.push_back({"БИК косвенного участника-плательщика", r.IPBIC.str()});
    side.push_back({"Исх ЭПС:", refText(r.GINITIALED)});
    f.pages = {{"Инкассо", std::move(rows)}, {"Поля сопровождения", std::move(side)}};
    f.initialRef = true;
    // The reference is copied, and "Просмотр Запроса" works from that copy. initialRef is set
    // without looking at EDNO, so the button appears even where refText gave an empty row.
    f.initial = r.GINITIALED;
    f.anyDate = true;
    f.historyKey = false;
    f.viewZK = [&u, &r] { cUFEBC_ZK(&u).mView_ZK_ED104(r); };
    return f;
}

PaymentViewForm paymentForm(cUFEBC& u, gED105& r, std::string_view /*error*/,
                            std::string_view session) {
    PaymentViewForm f = base("ED105", "Платежный ордер", r);
    // The order carries no dates of receipt and write-off: their lines stay empty.
    PaymentRows rows = {{"Поступило в банк:", ""},
                        {"Списано", ""},
                        {"П/п №:", r.GACCDOC.ACCDOCNO.str()},
                        {"Дата:", paymentDate(r.GACCDOC.ACCDOCDATE)},
                        {"Вид платежа:", r.SZPAYTKIND.str()},
                        {"Статус составителя расчетного документа (101)", r.GDI.DRAWERSTATUS.str()},
                        {"Сумма:", paymentSum(r.SUM)}};
    viewPartyRows(rows, true, r.GPAYER, r.GPAYER.NAME.str());
    viewPartyRows(rows, false, r.GPAYEE, r.GPAYEE.NAME.str());
    departmentalRows(rows, r.GDI);
    rows.push_back({"Содержание операции (поле 70)", r.TRANSCONTENT.str()});
    rows.push_back({"Номер частичного платежа:", r.GPARTIALPAYT.PAYTNO.str()});
    rows.push_back({"Шифр платежного документа:", r.GPARTIALPAYT.TRANSKIND.str()});
    rows.push_back({"Сумма остатка платежа (поле 42)", paymentSum(r.GPARTIALPAYT.SUMRESIDUALPAYT)});
    // GPARTIALPAYT carries an account document of its own; this number and date are not those of
    // r.GACCDOC shown at the top of the tab.
    rows.push_back({"Номер платежного документа:", r.GPARTIALPAYT.GACCDOC.ACCDOCNO.str()});
    rows.push_back({"Дата платежного документа:", paymentDate(r.GPARTIALPAYT.GACCDOC.ACCDOCDATE)});
    tailRows(rows, r, r.PURPOSE.str());
    // This window shows no error text.
    lines(rows, {}, session, false);
    PaymentRows side = sideRows(r, false);
    side.push_back({"Исх ЭПС:", refText(r.GINITIALED)});
    f.pages = {{"Инкассо", std::move(rows)}, {"Поля сопровождения", std::move(side)}};
    f.initialRef = true;
    f.initial = r.GINITIALED;
    f.anyDate = true;
    f.historyKey = false;
    f.viewZK = [&u, &r] { cUFEBC_ZK(&u).mView_ZK_ED105(r); };
    return f;
}

PaymentViewForm paymentForm(cUFEBC& /*u*/, gED107& r, std::string_view error,
                            std::string_view session) {
    PaymentViewForm f = base("ED107", keyTitle("ED107", r), r);
    const std::string orig =
        "Реквизиты исходного распоряжения о переводе денежных средств (поля 3 и 4)";
    const std::string rel = "Реквизиты распоряжения, связанного с исполнением данного "
                            "поручения банка, при его наличии";
    // headRows does not fit here: the amount comes first, and two documents follow, told apart by
    // the prefixes in orig and rel.
    PaymentRows rows = {{"Сумма:", paymentSum(r.SUM)},
                        {orig + " - П/п №:", r.GACCDOC.ACCDOCNO.str()},
                        {orig + " - Дата:", paymentDate(r.GACCDOC.ACCDOCDATE)},
                        {rel + " - №:", r.GRELATEDDOC.RELATEDDOCNO.str()},
                        {rel + " - Дата:", paymentDate(r.GRELATEDDOC.RELATEDDOCDATE)}};
    bankRows(rows, "OrderingBank - Информация о банке-плательщике (поле 81)", r.GORDERINGBANK,
             true);
    bankRows(rows, "PrevInstrAgent - Информация о предыдущем инструктирующем банке (поле 82)",
             r.GPREVINSTRAGENT, true);
    agentRows(rows, "InstructingAgent - Информация о банке-отправителе (поле 83).",
              r.GINSTRUCTINGAGENT);
    agentRows(rows, "InstructedAgent - Информация о банке-исполнителе (поле 84).",
              r.GINSTRUCTEDAGENT);
    bankRows(rows, "AcctWithInst - Информация об агенте банка-получателя (поле 85).",
             r.GACCTWITHINST, true);
    bankRows(rows, "Beneficiary - Информация о банке-получателе (поле 86", r.GBENEFICIARY, true);
    rows.push_back({"Sndr2RecvrInfo", r.SNDR2RECVRINFO.str()});
    // "Рейс:" is the record's own session, while the unlabelled last row added by lines holds the
    // caller's, so the two may differ.
    PaymentRows six = {{"Вид платежа:", r.SZPAYTKIND.str()},
                       {"Вид:", r.TRANSKIND.str()},
                       {"УИП:", r.PAYMENTID.str()},
                       {"Оч:", r.PRIORITY.str()},
                       {"Рейс:", r.SESSIONID.str()}};
    lines(six, error, session, true);
    f.pages = {{"Платеж", std::move(rows)},
               {"Поля сопровождения", sideRows(r, false)},
               {"Tab 6", std::move(six)}};
    // viewZK stays empty for this type; without the "ЗК" tab there is no button that would call
    // it.
    f.zkTab = false;
    f.checkAlwaysOk = true;
    f.ed243 = f.ed244 = true;
    return f;
}

} // namespace tq
