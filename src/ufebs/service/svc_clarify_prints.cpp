// The clarification prints: the answer ED244 in both formats and the request ED243 of the
// second format. Each prints its header, codes and references, the details its presence bits
// name, the passage of the message and, for a payment order or a payment request found in the
// day of its date, the payment on its paper form.
#include "platform/picture.h"
#include "platform/queue.h"
#include "platform/report.h"
#include "platform/report_lines.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/info/info_frame.h"
#include "ufebs/service/svc_service.h"
#include "ufebs/workplace/day_instances.h"
#include "ufebs/workplace/ed_history.h"
#include "ufebs/workplace/pnu_list.h"
#include "ufebs/workplace/workplace_print.h"
#include "ufebs/workplace/workplace_rows.h"
#include "ufebs/workplace/workplace_text.h"

#include <string>
#include <vector>

namespace tq {

namespace {

using report::Lines;

// Turns the out-parameter lookup into a return value, so clarifyHead can join the text to the
// title in one expression.
std::string clarifyTypeText(cUFEBC& u, std::string_view type) {
    std::string s;
    u.mGetEDTypeText(type, s);
    return s;
}

// The answer names a bank by its UIS: the bank directory's name of BIC "04" + the UIS's first
// seven characters.
std::string clarifyBankOfUIS(cUFEBC& u, std::string_view uis) {
    // A shorter identifier cannot give a full nine-character BIC, so the name stays empty and no
    // lookup is made. With "4512345000" the code takes "4512345" and asks for BIC "044512345".
    if (uis.size() < 7)
        return {};
    std::string name;
    u.mGetBankNameByBIC("04" + std::string(uis.substr(0, 7)), name);
    return name;
}

// A detail line: a label of up to 70 characters and its value.
void clarifyLine(Lines& l, std::string_view label, std::string_view value, std::size_t width) {
    // Both parts are cut here, so callers may pass fields of any length. The answer prints pass a
    // width of 700 and the request prints 255.
    l.field(leftChars(label, 70), leftChars(value, width));
}

// The lookup works in place: the string goes in holding the field number, and whatever the call
// leaves in it is printed. The copy is needed because the argument is a read-only view.
std::string clarifyFieldNo(std::string_view no) {
    std::string named(no);
    PnuList::mGetEPDFieldName(0, named);
    return named;
}

// Callers test the list first. An empty one would still print the heading and a table with nothing
// but its column titles.
void clarifyFieldTable(Lines& l, const std::vector<tqEDFieldList>& rows) {
    l.gap();
    l.line("Список уточняемых реквизитов в ранее направленном распоряжении:", 10, true);
    std::vector<std::vector<std::string>> t{{"Номер реквизита (поля)", "Значение реквизита"}};
    for (const tqEDFieldList& f : rows)
        t.push_back({clarifyFieldNo(f.FIELDNO.view()), f.FIELDVALUE.str()});
    l.table({3000, 4200}, t);
}

// Register items without fields print nothing.
void clarifyReestrTable(Lines& l, const std::vector<tqEDReestrInfo>& rows) {
    l.gap();
    l.line("Информация о записях реестра принятых к исполнению распоряжений:", 10, true);
    std::vector<std::vector<std::string>> t{
        {"Номер записи в реестре", "Номер реквизита (поля)", "Значение реквизита"}};
    // One table row per field, not per register item: an item with three fields gives three rows
    // that repeat its TRANSACTIONID. If no item has fields, only the column titles remain.
    for (const tqEDReestrInfo& e : rows)
        for (const tqEDFieldList& f : e.PQEDREESTRFIELDLIST)
            t.push_back({std::to_string(e.TRANSACTIONID), clarifyFieldNo(f.FIELDNO.view()),
                         f.FIELDVALUE.str()});
    l.table({1800, 2400, 3000}, t);
}

// The caller supplies the name because the prints resolve it differently: both answers and the
// plain request use clarifyBankOfUIS, the second-format request uses DayServices::nameByUIS. A
// zero number prints as blank, not as "0".
void clarifyRefBand(Lines& l, std::string_view title, const gEDRef& r, const std::string& name) {
    l.gap();
    l.line(title, 10, true);
    l.field("Номер ЭД:", r.EDNO ? std::to_string(r.EDNO) : std::string());
    l.field("Дата ЭД:", dateText(r.EDDATE));
    l.field("Составитель:", r.EDAUTHOR.str() + " " + name);
}

// The payment a clarification concerns, looked up in the day of its date (days that are not
// loaded are only looked at, never loaded for a print).
bool clarifyPaymentRow(cUFEBC& u, const gEDRef& ref, tqED1__& out) {
    // Number 0 means the message names no payment, so the day is not searched and the result is
    // the same as for a payment not found.
    if (ref.EDNO == 0)
        return false;
    // The search reports success as 0, which becomes true here. The callers read `out` only after
    // a true result.
    return DayInstances(u).mFindED_ByRefInDay(ref.EDAUTHOR.view(), ref.EDDATE, ref.EDNO, 1, out) ==
           0;
}

// The payment part of the answer: an ED101 on its payment order; the other types print nothing.
void clarifyAnswerPayment(cUFEBC& u, Lines& l, report::Report& rep, const gEDRef& ref) {
    // Unlike clarifyRequestPayment, every miss is silent here: no payment found, a type other than
    // 101, or a row without its buffer. The heading is written only after all three tests, so it
    // never stands without a form under it.
    tqED1__ row;
    if (!clarifyPaymentRow(u, ref, row) || row.ED_TYPE != 101 || !row.SZBUFFER)
        return;
    // `l` writes into the same report as `rep`, so the order of calls is the order on paper: the
    // heading through `l`, the form straight into `rep`, then the page break through `l`.
    l.gap();
    l.line("Исходный ЭПС:", 10, true);
    WorkplacePrint::mPrintForm(u, row.SZBUFFER, rep);
    l.newPage();
}

// The payment part of a request: a payment order or a payment request on its form; the other
// payment types have no form here, and the operator is told so.
void clarifyRequestPayment(cUFEBC& u, Lines& l, report::Report& rep, const gEDRef& ref,
                           const char* caption) {
    // Only a failed search and the five listed types raise a warning. Any other type, and an ED101
    // or ED103 row without a buffer, adds nothing to the print and shows no message. `caption`
    // serves only the details of the first warning.
    tqED1__ row;
    if (!clarifyPaymentRow(u, ref, row)) {
        message("Печать запроса",
                "Исходный ЭПС запроса не найден в загруженном дне.||Подробности: " +
                    std::string(caption) + "|pgED1 &= NULL",
                Icon::Warning);
    } else if ((row.ED_TYPE == 101 || row.ED_TYPE == 103) && row.SZBUFFER) {
        l.gap();
        l.line("Исходный ЭПС:", 10, true);
        WorkplacePrint::mPrintForm(u, row.SZBUFFER, rep);
        l.newPage();
    } else if (row.ED_TYPE == 102 || row.ED_TYPE == 104 || row.ED_TYPE == 105 ||
               row.ED_TYPE == 110 || row.ED_TYPE == 111) {
        message("",
                "Внимание! ED" + std::to_string(row.ED_TYPE) +
                    " не печатаются здесь|Обратитесь разработчику!",
                Icon::Warning);
    }
}

// The direction line; a counterpart the reader could not name yet is named now (the second
// format's own message: its receiver; another's: its author).
template <class R> void clarifyDirectionLine(cUFEBC& u, Lines& l, const R& r) {
    // The record is const, so a name found here goes on paper only and is not stored back. For a
    // record type without an EDRECEIVER field the whole lookup drops out at compile time and
    // SZBANK prints as it stands.
    std::string bank = r.SZBANK.str();
    if constexpr (requires { r.EDRECEIVER; })
        if (bank.empty() && !r.SZOPER.empty()) {
            // The message counts as our own when its author equals the first ten characters of
            // SZCODE. The counterpart is then the receiver; otherwise it is the author.
            const bool own = r.EDAUTHOR.view() == u.SZCODE.view().substr(0, 10);
            bank = DayServices::nameByUIS(u, own ? r.EDRECEIVER.view() : r.EDAUTHOR.view());
        }
    l.field(r.SZOPER.str(), bank);
}

// The title, the direction line and the message's number and date: the head of every
// clarification print.
template <class R> void clarifyHead(cUFEBC& u, Lines& l, const char* type, const R& r) {
    // `type` is the bare type name in both formats: the second-format prints also pass "ED244" or
    // "ED243", so the title and the type text carry no format suffix.
    l.title(std::string("SVK.") + type + " " + clarifyTypeText(u, type));
    clarifyDirectionLine(u, l, r);
    l.field("Номер ЭД:", std::to_string(r.EDNO));
    l.field("Дата ЭД:", dateText(r.EDDATE));
}

// The answer's head and codes (both formats).
template <class R> void clarifyAnswerHead(cUFEBC& u, Lines& l, const R& r, std::string_view receiver) {
    clarifyHead(u, l, "ED244", r);
    l.field("Составитель:", r.EDAUTHOR.str() + " " + clarifyBankOfUIS(u, r.EDAUTHOR.view()));
    // The receiver's name comes from the author of the initial request, since the answer goes back
    // to whoever asked. The plain format passes an empty `receiver`, so its line holds the name
    // alone.
    l.field("Получатель:",
            std::string(receiver) + " " + clarifyBankOfUIS(u, r.GINITIALED.EDAUTHOR.view()));
}

// The request and answer codes with their texts: those the record's reader took (the plain
// format's code lists are not in the store's tables, so its texts are empty).
void clarifyCodeBands(Lines& l, std::string_view request, std::string_view requestText,
                      std::string_view answer, std::string_view answerText) {
    l.field("Код запроса:", std::string(request) + " " + std::string(requestText));
    l.field("Код ответа:", std::string(answer) + " " + std::string(answerText));
}

// The details of the plain answer by its answer code.
void clarifyPlainDetails(Lines& l, const gED244& r) {
    // The code is compared as text with its leading zero, so "1" would not match "01". Each branch
    // writes the heading itself, and a code outside "01" to "08" therefore prints neither heading
    // nor details.
    const gEDDefineAnswerInfo& a = r.GEDDEFINEANSWERINFO;
    const gAccDocAddInfo& x = a.GACCDOCADDINFO;
    const std::string code = r.EDDEFINEANSWERCODE.str();
    const std::string heading = "Реквизиты ЭПС, поясняющие ответ:";
    // The number, date and sum of the payment document, shared by codes 01, 03 and 05. It captures
    // by reference and is used only inside this function.
    auto doc = [&] {
        clarifyLine(l, "Номер расч. документа:", a.ACCDOCNO.view(), 700);
        clarifyLine(l, "Дата:", dateText(a.ACCDOCDATE), 700);
        clarifyLine(l, "Сумма:", a.SUM.textOrBlank(), 700);
    };
    if (code == "01") {
        l.line(heading, 10, true);
        doc();
        // Both lines carry the same label, so only their order tells them apart: the payer first,
        // then the payee.
        clarifyLine(l, "Счет:", a.PAYERACC.str() + " " + a.PAYERLONGNAME.str(), 700);
        clarifyLine(l, "Счет:", a.PAYEEACC.str() + " " + a.PAYEELONGNAME.str(), 700);
    } else if (code == "02") {
        l.line(heading, 10, true);
        clarifyLine(l, "ИНН:", x.PAYEEINN.view(), 700);
        clarifyLine(l, "Счет:", a.PAYEEACC.view(), 700);
        clarifyLine(l, "", a.PAYEELONGNAME.view(), 700);
    } else if (code == "03") {
        l.line(heading, 10, true);
        doc();
        // The payer's block comes before the payee's, each as tax number, account and name. The
        // name has an empty label, so it reads as a continuation of the account line above it.
        clarifyLine(l, "ИНН:", x.PAYERINN.view(), 700);
        clarifyLine(l, "Счет:", a.PAYERACC.view(), 700);
        clarifyLine(l, "", a.PAYERLONGNAME.view(), 700);
        clarifyLine(l, "ИНН:", x.PAYEEINN.view(), 700);
        clarifyLine(l, "Счет:", a.PAYEEACC.view(), 700);
        clarifyLine(l, "", a.PAYEELONGNAME.view(), 700);
    } else if (code == "04") {
        l.line(heading, 10, true);
        clarifyLine(l, "Плательшик:", a.PAYERLONGNAME.view(), 700);
    } else if (code == "05") {
        l.line(heading, 10, true);
        doc();
        clarifyLine(l, "Счет:", a.PAYEEACC.view(), 700);
        clarifyLine(l, "Получатель:", a.PAYEELONGNAME.view(), 700);
    } else if (code == "06") {
        l.line(heading, 10, true);
        clarifyLine(l, "ИНН плательщика:", x.PAYERINN.view(), 700);
        clarifyLine(l, "Адрес места жительства (регистариции) или места пребывания:", a.ADDRESS.view(),
               700);
    } else if (code == "07") {
        l.line(heading, 10, true);
        // Only the payee line is optional for this code; the purpose line prints even when it is
        // empty.
        if (!a.PAYEELONGNAME.empty())
            clarifyLine(l, "Получатель:", a.PAYEELONGNAME.view(), 700);
        clarifyLine(l, "Назначение платежа:", a.PURPOSE.view(), 700);
    } else if (code == "08") {
        l.line(heading, 10, true);
        l.line(svcAccDocAddInfoText(x));
    }
}

} // namespace

std::string svcAccDocAddInfoText(const gAccDocAddInfo& x) {
    // The order of this table is the order in the text. The values are views into `x`, so the
    // table must not outlive it.
    const std::pair<const char*, std::string_view> parts[] = {
        {"ИНН плательщика: ", x.PAYERINN.view()},
        {"КПП плательщика: ", x.PAYERKPP.view()},
        {"ИНН получателя ", x.PAYEEINN.view()},
        {"КПП получателя: ", x.PAYEEKPP.view()},
        {"Статус составителя: ", x.DRAWERSTATUS.view()},
        {"Код бюджетной классификации: ", x.CBC.view()},
        {"ОКАТО: ", x.OKATO.view()},
        {"Основание: ", x.PAYTREASON.view()},
        {"Налоговый период: ", x.TAXPERIOD.view()},
        {"№ налогового документа: ", x.DOCNO.view()},
        {"Дата налогового документа: ", x.DOCDATE.view()},
        {"Тип: ", x.TAXPAYTKIND.view()},
    };
    std::string s;
    // Empty details leave no label behind. With only PAYERINN "123" and CBC "456" filled, the
    // result is "ИНН плательщика: 123 Код бюджетной классификации: 456 ", with a space after each
    // value.
    for (const auto& [label, value] : parts)
        if (!value.empty())
            s += std::string(label) + std::string(value) + " ";
    // Caps the text at 512 char units; a shorter text comes back whole.
    return s.substr(0, 512);
}

void svcHistoryLines(cUFEBC& u, report::Lines& l, std::string_view heading, const gEDRef& key) {
    Queue<tqEDLog> log;
    EdHistory(u).mGetEDHistory(key, log);
    // Without log records the whole section is left out, heading included.
    if (log.records() == 0)
        return;
    l.gap();
    l.line(heading, 10, true);
    l.line("Электронный документ", 9, true);
    std::vector<std::vector<std::string>> rows{
        {"Тип", "Составитель", "Номер", "Дата", "Время", "Описание"}};
    for (const tqEDLog& h : log) {
        const std::string type(h.ED_TYPE.view());
        // Shortens the type for the narrow first column: "Envelope" becomes "Env", and "ED244" and
        // "ED244_V2" both become "244", the three characters after "ED". Any other type prints
        // unchanged.
        const std::string shortType = type == "Envelope"         ? std::string("Env")
                                      : type.rfind("ED", 0) == 0 ? type.substr(2, 3)
                                                                 : type;
        // Two different dates share a row: the "Дата" column is the date of the document itself,
        // while "Время" joins the date and time of the log record.
        rows.push_back({shortType, h.EDAUTHOR.str(), h.EDNO ? std::to_string(h.EDNO) : "",
                        dateText(h.EDDATE, "@d05."),
                        dateText(h.DATE, "@d05.") + " " + wp::hms(h.TIME), h.STR.str()});
    }
    l.table({600, 1200, 1100, 900, 1600, 2000}, rows);
}

// `rec` is untyped and `t.name` alone decides how it is read: "ED244_V2" as gED244_v2, any other
// name as gED244. The caller must pass a type and record that match, because the cast checks
// nothing.
report::Report svcPrintED244Pages(cUFEBC& u, const EdType& t, const void* rec) {
    report::Report rep;
    Lines l(rep, "ED244");
    // Runs before the clarifyBankOfUIS calls below, which take their names from the bank
    // directory.
    u.mLoadBankRF(0);
    // These outlive the branches: each copies its references here, so the history and payment
    // steps at the end need not know the record's format.
    gEDRef epd, key;
    if (t.name == "ED244_V2") {
        const auto& r = *static_cast<const gED244_v2*>(rec);
        const gEDDefineAnswerInfo_v2& a = r.GEDDEFINEANSWERINFO;
        clarifyAnswerHead(u, l, r, r.EDRECEIVER.view());
        std::string requestText;
        // Only the text of the request code is looked up; the text of the answer code comes with
        // the record.
        u.mGetCodeText("EDDefineRequestCode_v2", r.EDDEFINEREQUESTCODE.view(), requestText);
        clarifyCodeBands(l, r.EDDEFINEREQUESTCODE.view(), requestText, r.EDDEFINEANSWERCODE.view(),
                         r.SZEDDEFINEANSWERCODE.view());
        clarifyRefBand(l, "Идентификаторы исходного ЭСИД - запроса", r.GINITIALED,
                clarifyBankOfUIS(u, r.GINITIALED.EDAUTHOR.view()));
        clarifyRefBand(l, "Идентификаторы исходного ЭПС", r.GORIGINALEPD,
                clarifyBankOfUIS(u, r.GORIGINALEPD.EDAUTHOR.view()));
        if (a.F != 0) {
            l.gap();
            l.line("Реквизиты ЭПС, поясняющие ответ:", 10, true);
            // Each row ties a bit of F to a label, and the table order is the order on paper.
            // `present` adds a second condition for dates and the sum, which are skipped at zero.
            // With F = 68 (64 + 4) the payer's account prints, and the sum too if it is not zero.
            const struct {
                int bit;
                const char* label;
                std::string value;
                bool present;
            } rows[] = {
                {1, "Дата выписки р\\д:", dateText(a.ACCDOCDATE), a.ACCDOCDATE != 0},
                {2, "Номер р\\д:", a.ACCDOCNO.str(), true},
                {4, "Счет плательщика:", a.PAYERACC.str(), true},
                {8, "Счет получателя:", a.PAYEEACC.str(), true},
                {16, "ИНН плательщика:", a.PAYERINN.str(), true},
                {32, "ИНН получателя:", a.PAYEEINN.str(), true},
                {64, "Сумма:", a.SUM.text(), a.SUM.v != 0},
                {128, "Дата зачисления средств:", dateText(a.ENTERDATE), a.ENTERDATE != 0},
                {256, "К/счет банка получателя:", a.PAYEECORRACC.str(), true},
                {512, "БИК банка получателя:", a.PAYEEBIC.str(), true},
                {1024, "Плательщик:", a.PAYERLONGNAME.str(), true},
                {2048, "Получатель:", a.PAYEELONGNAME.str(), true},
                {4096, "Назначение платежа:", a.PURPOSE.str(), true},
                {8192, "Адрес (жительства/регистрации/пребывания):", a.ADDRESS.str(), true},
                {16384, "Текст (Пояснение):", a.EDDEFINEANSWERTEXT.str(), true},
            };
            // The text rows depend on their bit alone, so a set bit with an empty value still
            // prints the label.
            for (const auto& d : rows)
                if ((a.F & d.bit) && d.present)
                    clarifyLine(l, d.label, d.value, 700);
            // The bit and a non-empty list are both required, which keeps out a table of column
            // titles only. The register list below follows the same rule.
            if ((a.F & 32768) && !a.PQEDFIELDLIST.empty())
                clarifyFieldTable(l, a.PQEDFIELDLIST);
            if ((a.F & 65536) && !a.PQEDREESTRINFO.empty())
                clarifyReestrTable(l, a.PQEDREESTRINFO);
        }
        epd = r.GORIGINALEPD;
        // Filled by position: number, date, author. This is the answer's own reference, used for
        // its history, while `epd` points to the payment it concerns.
        key = {r.EDNO, r.EDDATE, r.EDAUTHOR};
    } else {
        const auto& r = *static_cast<const gED244*>(rec);
        clarifyAnswerHead(u, l, r, "");
        clarifyCodeBands(l, r.EDDEFINEREQUESTCODE.view(), r.SZEDDEFINEREQUESTCODE.view(),
                         r.EDDEFINEANSWERCODE.view(), r.SZEDDEFINEANSWERCODE.view());
        l.gap();
        // The plain format prints its details before the two reference bands; the second format
        // prints them after.
        clarifyPlainDetails(l, r);
        clarifyRefBand(l, "Идентификаторы исходного ЭСИД - запроса", r.GINITIALED,
                clarifyBankOfUIS(u, r.GINITIALED.EDAUTHOR.view()));
        clarifyRefBand(l, "Идентификаторы исходного ЭПС", r.GORIGINALEPD,
                clarifyBankOfUIS(u, r.GORIGINALEPD.EDAUTHOR.view()));
        epd = r.GORIGINALEPD;
        key = {r.EDNO, r.EDDATE, r.EDAUTHOR};
    }
    svcHistoryLines(u, l, "Прохождение ответа:", key);
    clarifyAnswerPayment(u, l, rep, epd);
    return rep;
}

// Prints in the order head, codes, details, payment reference, history, payment form. The payment
// step may also show the operator a message, so building the pages is not free of interaction.
report::Report svcPrintED243v2Pages(cUFEBC& u, const gED243_v2& r) {
    report::Report rep;
    Lines l(rep, "ED243");
    clarifyHead(u, l, "ED243", r);
    l.field("Составитель:", r.EDAUTHOR.str() + " " + DayServices::nameByUIS(u, r.EDAUTHOR.view()));
    l.field("Получатель:", r.EDRECEIVER.str() + " " + DayServices::nameByUIS(u, r.EDRECEIVER.view()));
    std::string code;
    u.mGetCodeText("EDDefineRequestCode_v2", r.EDDEFINEREQUESTCODE.view(), code);
    l.field("Код запроса:", r.EDDEFINEREQUESTCODE.str() + " " + code);
    const gEDDefineRequestInfo_v2& q = r.GEDDEFINEREQUESTINFO;
    // The bits of F have their own meaning here and do not match the answer's: 16 is the sum in a
    // request but the payer's tax number in an answer. A mask or row table cannot be carried over
    // from one print to the other.
    if (q.F != 0) {
        l.gap();
        l.line("Реквизиты ЭПС, поясняющие запрос:", 10, true);
        // The date, like the sum below, needs both its bit and a non-zero value. With F = 17 (16 +
        // 1) and a zero sum, only the date line prints.
        if ((q.F & 1) && q.ACCDOCDATE)
            clarifyLine(l, "Дата выписки р\\д:", dateText(q.ACCDOCDATE), 255);
        if (q.F & 2)
            clarifyLine(l, "Номер р\\д:", q.ACCDOCNO.view(), 255);
        if (q.F & 4)
            clarifyLine(l, "Счет плательщика:", q.PAYERACC.view(), 255);
        if (q.F & 8)
            clarifyLine(l, "Счет получателя:", q.PAYEEACC.view(), 255);
        if ((q.F & 16) && q.SUM.v)
            clarifyLine(l, "Сумма:", q.SUM.text(), 255);
        if (q.F & 32)
            clarifyLine(l, "Плательщик:", q.PAYERNAME.view(), 255);
        if (q.F & 64)
            clarifyLine(l, "Получатель:", q.PAYEENAME.view(), 255);
        if (q.F & 128)
            clarifyLine(l, "Текст (Пояснение):", q.EDDEFINEREQUESTTEXT.view(), 255);
        // As in the answer, a list table needs its bit and at least one entry.
        if ((q.F & 256) && !q.PQEDFIELDLIST.empty())
            clarifyFieldTable(l, q.PQEDFIELDLIST);
        if ((q.F & 512) && !q.PQEDREESTRINFO.empty())
            clarifyReestrTable(l, q.PQEDREESTRINFO);
    }
    clarifyRefBand(l, "Идентификаторы исходного ЭПС", r.GORIGINALEPD,
            DayServices::nameByUIS(u, r.GORIGINALEPD.EDAUTHOR.view()));
    svcHistoryLines(u, l, "Прохождение запроса:", {r.EDNO, r.EDDATE, r.EDAUTHOR});
    clarifyRequestPayment(u, l, rep, r.GORIGINALEPD, "mXML_PrintED243_v2");
    return rep;
}

report::Report svcPrintED243Pages(cUFEBC& u, const gED243& r) {
    report::Report rep;
    Lines l(rep, "ED243");
    clarifyHead(u, l, "ED243", r);
    l.field("Составитель:", r.EDAUTHOR.str() + " " + clarifyBankOfUIS(u, r.EDAUTHOR.view()));
    // The receiver is shown by name only, taken from the author of the original payment, because
    // the request is put to the bank that sent it.
    l.field("Получатель:", clarifyBankOfUIS(u, r.GORIGINALEPD.EDAUTHOR.view()));
    const std::string_view code = r.EDDEFINEREQUESTCODE.view();
    l.field("Код запроса:", r.EDDEFINEREQUESTCODE.str() + " " + r.SZEDDEFINEREQUESTCODE.str());
    const auto& q = r.GEDDEFINEREQUESTINFO;
    // Codes 03 and 06 show the same five fields and differ only in the last label, the payee's
    // name or that of a paying individual. Codes other than 03, 06 and 08 print no details.
    if (code == "03" || code == "06") {
        l.gap();
        l.line("Реквизиты ЭПС, поясняющие запрос:", 10, true);
        clarifyLine(l, "Номер расчетного документа:", q.ACCDOCNO.view(), 255);
        clarifyLine(l, "Дата:", dateText(q.ACCDOCDATE), 255);
        clarifyLine(l, "Сумма:", q.SUM.textOrBlank(), 255);
        clarifyLine(l, "Счет №:", q.ACC.view(), 255);
        clarifyLine(l, code == "03" ? "Наименование получателя" : "Наименование плательщика физ/лица",
                    q.NAME.view(), 255);
    } else if (code == "08") {
        const gFieldQueryMask& k = q.GFIELDQUERYMASK;
        // Pointers to the mask's own fields, so nothing is copied; they stay valid as long as `r`
        // does. The order here is the order of the printed list.
        const std::pair<const char*, const cstring<2>*> fields[] = {
            {"ИНН Плательщика", &k.FIELD60},
            {"ИНН Получателя", &k.FIELD61},
            {"Статус составителя расчетного документа", &k.FIELD101},
            {"КПП Плательщика", &k.FIELD102},
            {"КПП Получателя", &k.FIELD103},
            {"КБК", &k.FIELD104},
            {"ОКАТО", &k.FIELD105},
            {"Основание налогового периода", &k.FIELD106},
            {"Налоговый период", &k.FIELD107},
            {"Номер налогового документа", &k.FIELD108},
            {"Дата налогового документа", &k.FIELD109},
            {"Тип налогового платежа", &k.FIELD110}};
        std::string asked;
        // A mask field works as a flag: any non-empty value means the detail is asked for, and its
        // label is printed, not the value. With only FIELD60 and FIELD104 filled, the text is "ИНН
        // Плательщика" and "КБК", each ended by a line break.
        for (const auto& [label, value] : fields)
            if (!value->empty())
                asked += std::string(label) + "\r\n";
        l.gap();
        l.line("Реквизиты ЭПС, поясняющие запрос:", 10, true);
        // The list is cut to 511 char units before it is laid out as one block of several lines.
        l.block(asked.substr(0, 511));
    }
    clarifyRefBand(l, "Идентификаторы исходного ЭПС", r.GORIGINALEPD,
                   clarifyBankOfUIS(u, r.GORIGINALEPD.EDAUTHOR.view()));
    // The history is looked up by the request's own number, date and author, while the payment
    // step below uses the reference to the original payment.
    svcHistoryLines(u, l, "Прохождение запроса:", {r.EDNO, r.EDDATE, r.EDAUTHOR});
    clarifyRequestPayment(u, l, rep, r.GORIGINALEPD, "Print_ED");
    return rep;
}

} // namespace tq
