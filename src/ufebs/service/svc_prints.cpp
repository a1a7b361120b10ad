// The print forms of the service messages on the page model: the package of presented payments
// (ED273), the recall notice and its answer with their payment (ED27_; the ED274 report is the
// workplace's, Ed274Report) and the report 0401318 with its invoice. The clarification prints
// are in svc_clarify_prints.cpp.
#include "common/tcio.h"
#include "platform/report.h"
#include "platform/report_lines.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/info/info_frame.h"
#include "ufebs/service/svc_service.h"
#include "ufebs/workplace/day_index.h"
#include "ufebs/workplace/day_instances.h"
#include "ufebs/workplace/workplace_print.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tq {

namespace {

using report::Lines;

std::string dmyDay(int32_t d) {
    return dateText(d) + " " + infoWeekday(d);
}

// The payment requirement (ED113) or collection order (ED114) a recall concerns: the loaded
// day's, else the one its day's index names (a day not loaded is only looked at).
bool requirementOf(cUFEBC& u, const gEDRef& ref, tqED1__& out) {
    if (ref.EDNO == 0)
        return false;
    if (DayInstances(u).mFindED_ByRefInDay(ref.EDAUTHOR.view(), ref.EDDATE, ref.EDNO, 1, out) != 0)
        return false;
    return (out.ED_TYPE == 113 || out.ED_TYPE == 114) && out.EDNO == ref.EDNO &&
           out.EDDATE == ref.EDDATE && out.EDAUTHOR.view() == ref.EDAUTHOR.view();
}

// The requirement a recall concerns: its identity, then its form on a page of its own; nothing
// when it is found neither in its day nor through that day's index.
void paymentPart(cUFEBC& u, Lines& l, report::Report& rep, const gEDRef& ref) {
    tqED1__ p;
    if (!requirementOf(u, ref, p))
        return;
    l.gap();
    l.line("Идентификаторы исходного ЭПС (ED113 или ED114)", 10, true);
    l.field("Номер ED:", std::to_string(ref.EDNO));
    l.field("Дата ED:", dmyDay(ref.EDDATE));
    l.field("Отправитель ED:", ref.EDAUTHOR.str() + " " + DayServices::nameByUIS(u, ref.EDAUTHOR.view()));
    if (p.SZBUFFER) {
        l.newPage();
        WorkplacePrint::mPrintForm(u, p.SZBUFFER, rep);
    }
}

// The recall an ED276 answers: the loaded day's, else the one its day's file holds.
std::optional<gED275> recallOf(cUFEBC& u, const gEDRef& initial) {
    auto same = [&initial](const gED275& q) {
        return q.EDNO == initial.EDNO && q.EDDATE == initial.EDDATE &&
               q.EDAUTHOR.view() == initial.EDAUTHOR.view();
    };
    if (initial.EDNO == 0)
        return std::nullopt;
    if (initial.EDDATE == u.LDATE) {
        if (auto* l275 = u.PQof<gED275>("ED275"))
            for (const gED275& q : *l275)
                if (same(q))
                    return q;
        return std::nullopt;
    }
    cUFEBC day;
    if (DayIndex(u).mReadIndexedFile(initial.EDAUTHOR.view(), initial.EDDATE, initial.EDNO, day) ==
        0)
        if (auto* l275 = day.PQof<gED275>("ED275"))
            for (const gED275& q : *l275)
                if (same(q))
                    return q;
    return std::nullopt;
}

} // namespace

report::Report svcPrintED273Pages(cUFEBC& u, const gED273& r) {
    report::Report rep;
    Lines l(rep, "ED273");
    l.title("ED273 Сообщение для передачи выставляемых на оплату инкассовых поручений и "
            "платежных требований,");
    l.title("предъявленных получателем средств");
    l.field("Файл:", r.GFILEPOS.SZFN.str());
    l.field("Номер пакета:", std::to_string(r.EDNO));
    l.field("Дата:", dmyDay(r.EDDATE));
    l.field("Отправитель:", r.EDAUTHOR.str() + " " + r.SZEDAUTHOR.str());
    l.field("Получатель:", r.EDRECEIVER.str() + " " + r.SZEDRECEIVER.str());
    // The package's own payments only, however many packages the day holds.
    edsum total;
    std::size_t n = 0;
    for (const tqED1__& p : r.PAYMENTS)
        if (p.GPARENT_REF.EDNO == r.EDNO) {
            total.v += p.SUM.v;
            ++n;
        }
    l.field("Количество:", std::to_string(n));
    l.field("Сумма", total.text());
    l.gap();
    // The type and the message's number stand under "ED", the account and the name under
    // "Плательшик".
    l.mono("ED                                                 Плательшик");
    l.mono("тип             №      Дата            Сумма  Счет                  Наименование");
    for (const tqED1__& p : r.PAYMENTS) {
        if (p.GPARENT_REF.EDNO != r.EDNO)
            continue;
        // The document's date as dd.mm.yy.
        std::string docDate = dateText(p.ACCDOCDATE);
        if (docDate.size() == 10)
            docDate.erase(6, 2);
        char b[512];
        std::snprintf(b, sizeof b, "%-4d %-10d %-6d %-8s %14s  %-21s %s", p.ED_TYPE, p.EDNO,
                      p.ACCDOCNO, docDate.c_str(), p.SUM.text().c_str(),
                      p.PAYERPERSONALACC.str().c_str(), p.PAYERNAME.str().c_str());
        l.mono(b);
    }
    // When the message's file is there: the date and time it was written.
    std::string file = r.GFILEPOS.SZFN.str();
    if (file.empty() && r.GFILEPOS.ID != 0)
        if (const tqDayFile* f = u.dayFile(r.GFILEPOS.ID))
            file = f->SZFILE.str();
    int32_t size = 0, time = 0, date = 0;
    if (!file.empty())
        tcIO().mGetFileSize(file, size, time, date);
    if (size != 0)
        l.field("Файл принят:", dateText(date) + " " + edTimeText(time));
    return rep;
}

report::Report svcPrintED27_Pages(cUFEBC& u, const std::vector<gEDRef>& keys) {
    report::Report rep;
    Lines l(rep, "ED27_");
    auto same = [](const auto& r, const gEDRef& k) {
        return r.EDNO == k.EDNO && r.EDDATE == k.EDDATE && r.EDAUTHOR.view() == k.EDAUTHOR.view();
    };
    for (const gEDRef& k : keys) {
        if (auto* l276 = u.PQof<gED276>("ED276"))
            for (const gED276& r : *l276) {
                if (!same(r, k))
                    continue;
                l.title("ED276 Уведомление о результатах отзыва выставленного на оплату");
                l.title("платежного требования / инкассового поручения");
                l.field("Файл:", r.GFILEPOS.SZFN.str());
                l.field("Номер ED:", std::to_string(r.EDNO));
                l.field("Дата ED:", dmyDay(r.EDDATE));
                l.field("Отправитель ED:", r.EDAUTHOR.str() + " " + DayServices::nameByUIS(u, r.EDAUTHOR.view()));
                l.field("Получатель:", r.EDRECEIVER.str() + " " + DayServices::nameByUIS(u, r.EDRECEIVER.view()));
                l.field("Код уведомления:", r.INFOCODE.str() + " " + r.SZINFOCODE.str());
                l.field("Ответ:", (r.GREPLY.TYPE ? std::to_string(r.GREPLY.TYPE) : "") + " " +
                                      r.GREPLY.ANNOTATION.str());
                svcHistoryLines(u, l, "Прохождение документа:", k);
                l.gap();
                l.line("Идентификаторы исходного ЭС (ED275)", 10, true);
                l.field("Номер ED:", std::to_string(r.GINITIALED.EDNO));
                l.field("Дата ED:", dmyDay(r.GINITIALED.EDDATE));
                l.field("Отправитель ED:", r.GINITIALED.EDAUTHOR.str());
                // The recall answered, of this day or another: its receiver, what it recalls
                // and the requirement it names.
                const std::optional<gED275> q = recallOf(u, r.GINITIALED);
                if (q) {
                    std::string kind;
                    u.mGetCodeText("TransKind", q->TRANSKIND.view(), kind);
                    l.field("Получатель:",
                            q->EDRECEIVER.str() + " " + DayServices::nameByUIS(u, q->EDRECEIVER.view()));
                    l.field("Запрос на отзыв:", q->TRANSKIND.str() + " " + kind);
                }
                paymentPart(u, l, rep, q && q->GEDREFID.EDNO ? q->GEDREFID : r.GEDREFID);
                l.newPage();
            }
        if (auto* l275 = u.PQof<gED275>("ED275"))
            for (const gED275& r : *l275) {
                if (!same(r, k))
                    continue;
                l.title("ED275 Отзыв выставленного на оплату");
                l.title("платежного требования / инкассового поручения");
                l.field("Файл:", r.GFILEPOS.SZFN.str());
                l.field("Номер ED:", std::to_string(r.EDNO));
                l.field("Дата ED:", dmyDay(r.EDDATE));
                l.field("Отправитель ED:", r.EDAUTHOR.str() + " " + DayServices::nameByUIS(u, r.EDAUTHOR.view()));
                l.field("Получатель:", r.EDRECEIVER.str() + " " + DayServices::nameByUIS(u, r.EDRECEIVER.view()));
                std::string kind;
                u.mGetCodeText("TransKind", r.TRANSKIND.view(), kind);
                l.field("Отозвать:", r.TRANSKIND.str() + " " + kind);
                l.field("Сумма:", r.SUM.text());
                l.field("Л\\С плательщика:", r.PAYERPERSONALACC.str());
                std::string payerBank, payeeBank;
                u.mGetBankNameByBIC(r.PAYERBIC.view(), payerBank);
                u.mGetBankNameByBIC(r.PAYEEBIC.view(), payeeBank);
                l.field("Банк плательщика:",
                        r.PAYERBIC.str() + " " + payerBank + " " + r.PAYERCORRESPACC.str());
                l.field("Л\\С получателя:", r.PAYEEPERSONALACC.str());
                l.field("Банк получателя:",
                        r.PAYEEBIC.str() + " " + payeeBank + " " + r.PAYEECORRESPACC.str());
                svcHistoryLines(u, l, "Прохождение документа:", k);
                paymentPart(u, l, rep, r.GEDREFID);
                l.newPage();
            }
    }
    return rep;
}

void svcSplit0401318(std::string_view text, std::string& first, std::string& second) {
    // The statement runs up to the last line break before the invoice's form number; a text
    // whose first line names the invoice has no statement, one without it no invoice.
    const std::size_t at = text.find("0401319");
    if (at == std::string_view::npos) {
        first.assign(text);
        second.clear();
        return;
    }
    const std::size_t lf = text.rfind('\n', at);
    if (lf == std::string_view::npos) {
        first.clear();
        second.assign(text);
        return;
    }
    first.assign(text.substr(0, lf + 1));
    second.assign(text.substr(lf + 1));
}

report::Report svcPrintReport318Text(std::string_view text) {
    report::Report rep;
    Lines l(rep, "0401318");
    std::string first, second;
    svcSplit0401318(text, first, second);
    // The whole text is printed: the statement in the small font, the invoice on a page of
    // its own in the larger one.
    auto lines = [&l](const std::string& part, int points) {
        std::size_t at = 0;
        while (at < part.size()) {
            std::size_t end = part.find('\n', at);
            if (end == std::string::npos)
                end = part.size();
            std::string line = part.substr(at, end - at);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            l.mono(line, points);
            at = end + 1;
        }
    };
    lines(first, 5);
    l.newPage();
    lines(second, 8);
    return rep;
}

report::Report svcPrint0401318Pages(cUFEBC& u, const gED219& r) {
    return svcPrintReport318Text(svcReportText(u, r));
}

} // namespace tq
