// The prints of the letter ED501 and of the service reports ED510 and ED511 on the page model:
// a heading band, the message's own bands and the history of the message.
#include "platform/clock.h"
#include "platform/picture.h"
#include "platform/report.h"
#include "platform/report_lines.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/financial/fin_letter.h"
#include "ufebs/info/info_frame.h"
#include "ufebs/workplace/ed_history.h"

#include <cstdio>
#include <string>

namespace tq {

namespace {

using report::Lines;

std::string ymd(int32_t d) {
    return edDateText(d);
}
// dd.mm.yy; no date is blank, a day number below 4 the zeros.
std::string dmyShort(int32_t d) {
    return d ? dateText(d, "@d05.", true) : std::string();
}
// A text already `w` characters long or longer comes back whole, so a number too wide for its
// column pushes the rest of the row to the right but loses no digit.
std::string padLeft(std::string s, std::size_t w) {
    return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}
std::string padRight(std::string s, std::size_t w) {
    // Unlike padLeft this one cuts, so that a long name cannot move the columns after it:
    // ("ABCDE", 3) gives "ABC", ("A", 3) gives "A" and two spaces.
    if (s.size() > w)
        s.resize(w);
    return s + std::string(w - s.size(), ' ');
}
std::string amount(const edsum& s, std::size_t w = 18) {
    return padLeft(s.text(), w);
}
std::string typeText(cUFEBC& u, std::string_view type) {
    std::string s;
    u.mGetEDTypeText(type, s);
    return s;
}

// Opens all three prints. The number is right-aligned in 11 places, the length of the longest
// int32_t, "-2147483648".
void heading(cUFEBC& u, Lines& l, std::string_view type, int32_t no, int32_t date,
             std::string_view author, std::string_view authorName) {
    l.title("SVK." + std::string(type));
    l.line(typeText(u, type), 10, true);
    l.field("EDNo:", padLeft(std::to_string(no), 11));
    l.field("EDDate:", ymd(date));
    l.field("EDAuthor:", std::string(author) + " " + std::string(authorName));
}

// "Прохождение документа" of the message, when it has rows.
void history(cUFEBC& u, Lines& l, const gEDRef& key) {
    // The rows are fetched anew for each print by number, date and author. With none the function
    // leaves before the gap and the title, so the print ends without an empty band.
    Queue<tqEDLog> log;
    EdHistory(u).mGetEDHistory(key, log);
    if (log.records() == 0)
        return;
    l.gap();
    l.line("Прохождение документа:", 10, true);
    l.mono("Электронный документ                     Время     Описание");
    l.mono("Тип Составитель Номер     Дата");
    for (const tqEDLog& h : log) {
        const std::string t = h.ED_TYPE.str();
        // Both spellings of an envelope type shrink to "Env". Other types lose their first two
        // characters and keep the next three: "ED501" gives "501". A type of two characters or
        // fewer stays as it is, since there is nothing behind a prefix to show.
        const std::string three = t.rfind("Env", 0) == 0 || t.rfind("env", 0) == 0
                                      ? "Env"
                                      : (t.size() > 2 ? t.substr(2, 3) : t);
        l.mono(padRight(three, 3) + " " + padRight(h.EDAUTHOR.str(), 10) + " " +
               padRight(dmyShort(h.EDDATE), 8) + " " + padLeft(std::to_string(h.EDNO), 9) + " " +
               padRight(dmyShort(h.DATE), 8) + " " + edTimeText(h.TIME) + " " + h.STR.str());
    }
}

// Packs the three identity fields of a record into the reference that the history lookup takes;
// its other members keep their defaults.
gEDRef keyOf(int32_t no, int32_t date, std::string_view author) {
    gEDRef k;
    k.EDNO = no;
    k.EDDATE = date;
    k.EDAUTHOR = author;
    return k;
}

} // namespace

report::Report ed501Pages(cUFEBC& u, const gED501& r, std::string_view attachment,
                          std::string_view document) {
    // `l` writes into `rep`, so `rep` is declared first and outlives it; the order of the calls
    // below is the order on paper.
    report::Report rep;
    Lines l(rep, "ED501");
    heading(u, l, "ED501", r.EDNO, r.EDDATE, r.EDAUTHOR.view(), r.SZEDAUTHOR.view());
    l.field("ActualReceiver:", r.ACTUALRECEIVER.str() + " " + r.SZACTUALRECEIVER.str());
    l.gap();
    l.line("Attachment (приложение к документу собственного формата):", 10, true);
    // The text is printed up to its first zero byte, so "AB\0CD" prints as "AB". Without a zero
    // byte find() gives npos and substr() takes everything.
    l.block(attachment.substr(0, attachment.find('\0')));
    l.gap();
    l.line("Document (документ собственного формата):", 10, true);
    l.block(document.substr(0, document.find('\0')));
    // TYPE 0 means that no answer is linked, and the receipt band is then left out. For an ED508
    // the time shown comes from CTRLTIME 0, because ed501LinkAnswers sets a time for an ED201
    // only.
    if (r.GREPLY.TYPE != 0) {
        l.gap();
        char t[8];
        std::snprintf(t, sizeof t, "%03d", r.GREPLY.TYPE);
        l.field("Квитанция:", std::to_string(r.GREPLY.GEDREF.EDNO) + " " +
                                  ymd(r.GREPLY.GEDREF.EDDATE) + " " +
                                  r.GREPLY.GEDREF.EDAUTHOR.str());
        l.field("EDType:", std::string(t) + " " + r.GREPLY.ANNOTATION.str() + " " +
                               edTimeText(r.GREPLY.CTRLTIME));
    }
    history(u, l, keyOf(r.EDNO, r.EDDATE, r.EDAUTHOR.view()));
    return rep;
}

report::Report ed510Pages(cUFEBC& u, const gED510& r) {
    report::Report rep;
    Lines l(rep, "ED510");
    heading(u, l, "ED510", r.EDNO, r.EDDATE, r.EDAUTHOR.view(), r.SZEDAUTHOR.view());
    l.field("EDReceiver:", r.EDRECEIVER.str() + " " + r.SZEDRECEIVER.str());
    l.field("Номер реестра:", r.REGISTERNO.str() + "   RegisterNo");
    l.field("Количество предоставленных услуг всех видов:",
            std::to_string(r.TOTALSERVICESQUANTITY) + "   TotalServicesQuantity");
    l.field("Общая сумма платы за предоставленные услуги:", r.TOTALSUM.text() + "   TotalSum");
    if (!r.PQPAYSERVICESCODELIST.empty()) {
        l.gap();
        l.line("Список предоставленных услуг по видам:", 10, true);
        // The three heading lines are spaced by hand for the row widths below: counted from 0, the
        // BIC starts at column 35 (3 + 1 + 30 + 1), the date at 47 and the quantity at 56. A
        // changed width needs new headings.
        l.mono("Услуга                             БИК SWIFT   Дата     Количество     Тариф"
               "           Сумма");
        l.mono("Код Название                                            предоставленных");
        l.mono("                                                        услуг");
        // The service name is cut to 30 characters and the SWIFT BIC to 11, though its field can
        // hold 14. Quantity, rate and sum are never cut.
        for (const tqPayServicesCode& e : r.PQPAYSERVICESCODELIST)
            l.mono(padRight(e.SERVICESCODE.str(), 3) + " " + padRight(e.SZSERVICESCODE.str(), 30) +
                   " " + padRight(e.RECEIVERSWIFTBIC.str(), 11) + " " +
                   padRight(dmyShort(e.SERVICESDATE), 8) + " " +
                   padLeft(std::to_string(e.SERVICESQUANTITY), 6) + " " +
                   padLeft(e.SERVICESRATE.text(), 8) + " " + padLeft(e.SUM.text(), 15));
    }
    history(u, l, keyOf(r.EDNO, r.EDDATE, r.EDAUTHOR.view()));
    return rep;
}

report::Report ed511Pages(cUFEBC& u, const gED511& r) {
    report::Report rep;
    Lines l(rep, "ED511");
    heading(u, l, "ED511", r.EDNO, r.EDDATE, r.EDAUTHOR.view(), r.SZEDAUTHOR.view());
    l.field("EDReceiver:", r.EDRECEIVER.str() + " " + r.SZEDRECEIVER.str());
    l.field("Дата начала отчетного периода:",
            dateText(r.SERVICESBEGINDATE) + "   ServicesBeginDate");
    l.field("Дата конца отчетного периода:", dateText(r.SERVICESENDDATE) + "   ServicesEndDate");
    // The bank name is cut or filled to 60 characters, which keeps the "BIC" tag at the same
    // column whatever the name's length.
    l.field("БИК ПБР:", padRight(r.BIC.str(), 9) + " " + padRight(r.SZBIC.str(), 60) + "   BIC");
    l.field("ИНН Банка России:", r.INN.str() + "   INN");
    l.field("КПП ПБР:", r.KPP.str() + "   KPP");
    // This line and the label of the next field form one caption, split because it is too long for
    // the label column.
    l.line("Счет в Банке России для");
    l.field("перечисления платы за услуги:",
            padRight(r.PAYEEPERSONALACC.str(), 20) + "   PayeePersonalAcc");
    l.field("Сумма авансового платежа:", amount(r.PREPAYMENTSUM) + "   PrepaymentSum");
    l.field("Начисленная плата:", amount(r.CHARGEDSUM) + "   ChargedSum");
    l.field("Сумма переплаты:", amount(r.OVERPAYMENTSUM) + "   OverpaymentSum");
    l.field("Сумма к оплате:", amount(r.SUM) + "   Sum");
    history(u, l, keyOf(r.EDNO, r.EDDATE, r.EDAUTHOR.view()));
    return rep;
}

} // namespace tq
