// The print forms of the information messages: ED277 with the history of the document, the
// deposit application ED431 and the counter-application ED432 (tables of requisites).
#include "ufebs/core/ed_engine.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/rnp_reports.h"
#include "ufebs/incoming/transport_out.h"
#include "ufebs/info/ed2xx.h"
#include "ufebs/info/ed4xx.h"
#include "ufebs/info/info_frame.h"
#include "ufebs/workplace/ed_history.h"

#include <algorithm>
#include <cstdio>

namespace tq {

namespace {

using report::Align;
using report::Font;
using report::Page;

// Page frame in report units: the text width is 7668 - 600 = 7068 and a table row is 210 high.
constexpr int kLeft = 600, kRight = 7668, kTop = 600, kBottom = 11093, kRow = 210;
const Font kBody{"Arial", 9};
const Font kBold{"Arial", 9, true};
const Font kTitle{"Arial", 12, true};

// A row of the requisite table (QLIST).
struct tqPrintReq {
    cstring<31> SZNN;
    cstring<64> SZNAME;
    cstring<64> SZMEANING;
    int32_t LSORT = 0;
    int32_t LH = 0; // 1 a section row
};

// Collects the table in print order. Section and requisite rows share one vector and differ only
// by LH, which requisiteForm uses to pick the layout.
struct ReqList {
    std::vector<tqPrintReq> rows;
    void section(std::string_view nn, std::string_view name) { add(nn, name, {}, 1); }
    void req(std::string_view nn, std::string_view name, std::string_view value) {
        add(nn, name, value, 0);
    }
    // The views may point into temporaries such as the result of dateText, so the texts are copied
    // into the row's own fields before the call returns.
    void add(std::string_view nn, std::string_view name, std::string_view value, int h) {
        tqPrintReq r;
        r.SZNN = nn;
        r.SZNAME = name; // texts longer than 63 characters are cut by the fields
        r.SZMEANING = value;
        // Taken before push_back, so numbering starts at 1. requisiteForm prints in vector order
        // and does not read LSORT.
        r.LSORT = static_cast<int32_t>(rows.size() + 1);
        r.LH = h;
        rows.push_back(r);
    }
};

// 100.000.000: whole roubles with the digits grouped by three.
std::string groupedRoubles(const edsum& s) {
    // The amount is held in hundredths; the division drops them without rounding. 123456789
    // becomes "1234567" and prints as "1.234.567". The sign is taken off first so that it does not
    // count as a digit in the grouping.
    std::string d = std::to_string((s.v < 0 ? -s.v : s.v) / 100);
    std::string out;
    for (std::size_t i = 0; i < d.size(); ++i) {
        // A dot goes in where the digits left are a multiple of three: for "1234567" at i = 1 (6
        // left) and i = 4 (3 left). The test on i keeps "123" from starting with a dot.
        if (i && (d.size() - i) % 3 == 0)
            out += '.';
        out += d[i];
    }
    return (s.v < 0 ? "-" : "") + out;
}

// With emptyFor3 method "3" gives an empty word. ED432 uses this to keep its row with a blank
// value; ED431 passes false because it leaves the whole row out for that method.
std::string methodWord(std::string_view m, bool emptyFor3) {
    if (m == "3" && emptyFor3)
        return {};
    std::string s;
    mGetDepositOpMethodText(m, s);
    return s;
}

// Lays out both deposit forms: two title lines, the bordered table, then the signature block. p is
// the current page and y the next free height; a page break must change both together.
report::Report requisiteForm(std::string_view title, std::string_view line1, std::string_view line2,
                             std::string_view signer, const ReqList& list) {
    report::Report r;
    r.title = std::string(title);
    Page* p = &r.addPage();
    int y = kTop;
    p->text(kLeft, y, kRight - kLeft, 300, line1, kTitle, Align::Center);
    y += 300;
    p->text(kLeft, y, kRight - kLeft, 300, line2, kTitle, Align::Center);
    y += 450;
    // Left edges of the three columns: 600, 1300 and 4500, so the widths are 700, 3200 and 3168.
    // The header and the rows share them, which keeps the vertical lines joined.
    const int c1 = kLeft, c2 = kLeft + 700, c3 = kLeft + 3900;
    // Draws the two header lines and moves yy down by 420, so the caller's next row starts right
    // below. The page is a parameter because the header is repeated on every new page.
    auto head = [&](Page& pg, int& yy) {
        pg.box(c1, yy, kRight - c1, kRow * 2);
        pg.line(c2, yy, c2, yy + kRow * 2);
        pg.line(c3, yy, c3, yy + kRow * 2);
        pg.line(c1, yy + kRow, kRight, yy + kRow);
        pg.text(c1, yy, c2 - c1, kRow, "№ п/п", kBold, Align::Center);
        pg.text(c2, yy, c3 - c2, kRow, "Наименование реквизита", kBold, Align::Center);
        pg.text(c3, yy, kRight - c3, kRow, "Значение", kBold, Align::Center);
        pg.text(c1, yy + kRow, c2 - c1, kRow, "1", kBody, Align::Center);
        pg.text(c2, yy + kRow, c3 - c2, kRow, "2", kBody, Align::Center);
        pg.text(c3, yy + kRow, kRight - c3, kRow, "3", kBody, Align::Center);
        yy += kRow * 2;
    };
    head(*p, y);
    for (const tqPrintReq& q : list.rows) {
        // A row has to end by 11093 - 6 * 210 = 9833, otherwise it opens a new page. The first
        // page's rows start at 1770, which gives room for 38; ED431 has at most 17 rows and ED432
        // has 21, so both tables stay on one page.
        if (y + kRow > kBottom - 6 * kRow) {
            p = &r.addPage();
            y = kTop;
            head(*p, y);
        }
        p->box(c1, y, kRight - c1, kRow);
        p->line(c2, y, c2, y + kRow);
        p->text(c1 + 40, y, c2 - c1 - 80, kRow, q.SZNN.view(), q.LH ? kBold : kBody);
        // A section row gets no line at c3, so its name can run across the second and third
        // columns.
        if (q.LH) {
            p->text(c2 + 40, y, kRight - c2 - 80, kRow, q.SZNAME.view(), kBold);
        } else {
            p->line(c3, y, c3, y + kRow);
            p->text(c2 + 40, y, c3 - c2 - 80, kRow, q.SZNAME.view(), kBody);
            p->text(c3 + 40, y, kRight - c3 - 80, kRow, q.SZMEANING.view(), kBody);
        }
        y += kRow;
    }
    y += kRow * 2;
    p->text(kLeft, y, kRight - kLeft, kRow, signer, kBold);
    y += kRow * 3;
    // Three equal fields of 2356. Each line is 100 short at both ends, the first running from 700
    // to 2856, so that neighbouring lines do not touch.
    const int w = (kRight - kLeft) / 3;
    for (int i = 0; i < 3; ++i)
        p->line(kLeft + i * w + 100, y, kLeft + (i + 1) * w - 100, y);
    p->text(kLeft, y + 20, w, kRow, "(должность)", kBody, Align::Center);
    p->text(kLeft + w, y + 20, w, kRow, "(подпись)", kBody, Align::Center);
    p->text(kLeft + 2 * w, y + 20, w, kRow, "(Фамилия, И.О.)", kBody, Align::Center);
    y += kRow * 3;
    p->text(kLeft, y, 1000, kRow, "М.П.", kBody);
    return r;
}

} // namespace

report::Report mPrintED431Pages(cUFEBC& u, const gED431& r) {
    (void)u;
    const gDepositOpTerms& d = r.GDEPOSITOPTERMS;
    // Method "3" is the fixed-rate operation, any other value an auction. The choice changes the
    // section title, the second title line and the numbering of section 3.
    const bool fixed = d.DEPOSITOPMETHOD.view() == "3";
    ReqList l;
    l.section("1", "Реквизиты заявки");
    l.req("1.1", "Дата", dateText(r.EDDATE));
    l.req("1.2", "Номер", d.REQNUM.view());
    l.section("2", "Реквизиты кредитной организации");
    l.req("2.1", "Наименование", d.ORGNAME.view());
    l.req("2.2", "Регистрационный номер", d.ORGREGNUM.view());
    l.req("2.3", "Дата ГДС", dateText(d.DEPOSITCONSDATE));
    l.req("2.4", "Номер ГДС", d.DEPOSITCONSNO.view());
    l.section("3", fixed ? "Реквизиты депозитной операции" : "Реквизиты депозитного аукциона");
    l.req("3.1", "Дата проведения", dateText(d.DEPOSITOPDATE));
    int n = 2;
    // Hands out the numbers after 3.1, so leaving a row out makes no gap: the term is 3.2 for a
    // fixed rate and 3.3 for an auction, and the return date 3.6 or 3.7. Each call uses up a
    // number, so the order of the rows is the order of the numbers.
    auto next = [&n] { return "3." + std::to_string(n++); };
    if (!fixed)
        l.req(next(), "Способ проведения", methodWord(d.DEPOSITOPMETHOD.view(), false));
    l.req(next(), "Срок депозита", d.DEPOSITOPKIND.view());
    l.req(next(), "Сумма депозита", groupedRoubles(d.APPLICATIONSUM));
    l.req(next(), "Ставка депозита", d.WIDEAPPLICATIONRATE.view());
    l.req(next(), "Дата размещения", dateText(d.ATTRACTDATE));
    l.req(next(), "Дата возврата", dateText(d.RETURNDATE));
    l.section("4", "Платежные реквизиты");
    return requisiteForm(
        "ED431 Заявка на депозит", "Заявка кредитной организации",
        fixed ? "на размещение депозите в Банке Росии по фиксированной процентной ставке"
              : "на участие в депозитном аукционе Банка России",
        "Уполномоченное лицо кредитной организации:", l);
}

report::Report mPrintED432Pages(cUFEBC& u, const gED432& r) {
    (void)u;
    const gDepositTerms& d = r.GDEPOSITTERMS;
    // The form mixes two sources: d holds the counter-application's own terms, a those of the
    // application it answers. The application's number, method and term come from a; the sum,
    // rate, dates and accounts come from d.
    const gDepositOpTerms& a = r.GED431.GDEPOSITOPTERMS;
    const bool fixed = a.DEPOSITOPMETHOD.view() == "3";
    ReqList l;
    l.section("1", "Реквизиты встречной заявки");
    l.req("1.1", "Дата", dateText(r.EDDATE));
    l.req("1.2", "Номер", r.OPPREQNUM.view());
    l.section("2", "Реквизиты кредитной организации, заявки кредитной организации");
    l.req("2.1", "Наименование", d.ORGNAME.view());
    l.req("2.2", "Регистрационный номер", d.ORGREGNUM.view());
    // The date of the embedded application, unlike row 1.1, which shows the date of the
    // counter-application itself.
    l.req("2.3", "Дата заявки", dateText(r.GED431.EDDATE));
    l.req("2.4", "Номер заявки", a.REQNUM.view());
    l.section("3", fixed ? "Реквизиты депозитной операции по фиксированной процентной ставке"
                         : "Реквизиты депозитного аукциона");
    l.req("3.1", "Дата проведения", dateText(d.DEPOSITOPDATE));
    // For method "3" the row stays with a blank value, so the numbers in this section can be
    // fixed, unlike in ED431.
    l.req("3.2", "Способ проведения", methodWord(a.DEPOSITOPMETHOD.view(), true));
    l.req("3.3", fixed ? "Стандартное условие" : "Срок депозита", a.DEPOSITOPKIND.view());
    l.req("3.4", "Сумма депозита", groupedRoubles(d.APPLICATIONSUM));
    l.req("3.5", "Ставка депозита", d.APPLICATIONRATE.text());
    l.req("3.6", "Дата размещения", dateText(d.ATTRACTDATE));
    l.req("3.7", "Дата возврата", dateText(d.RETURNDATE));
    l.section("4", "Платежные реквизиты");
    l.req("4.1", "Номер основного счета", d.CORRACC.view());
    // Two bank codes are printed: this one belongs with the main account above, ACCBIC in 4.4 with
    // the deposit account.
    l.req("4.2", "БИК", d.BIC.view());
    l.req("4.3", "Номер депозитного счета", d.DEPOSITACC.view());
    l.req("4.4", "БИК", d.ACCBIC.view());
    return requisiteForm("ED432 Встречная Заявка на привлечение депозита",
                         "Встречная заявка Банка России", "на привлечение депозита",
                         "Уполномоченное лицо Банка России:", l);
}

// Building the pages is kept apart from printing them, so the report can be made without being
// sent to print. The result is 0 in every case.
int mPrintED431(cUFEBC& u, const gED431& r) {
    RnpReports::print(mPrintED431Pages(u, r), "ED431");
    return 0;
}

int mPrintED432(cUFEBC& u, const gED432& r) {
    RnpReports::print(mPrintED432Pages(u, r), "ED432");
    return 0;
}

// ---- ED277 ---------------------------------------------------------------------------------

report::Report mPrintED277Pages(cUFEBC& u, const gED277& r) {
    report::Report rep;
    rep.title = "ED277 Извещение о привлечении Банком России денежных средств в депозит овернайт";
    Page* p = &rep.addPage();
    int y = kTop;
    p->text(kLeft, y, kRight - kLeft, 500,
            "Извещение о привлечении Банком России\nденежных средств в депозит овернайт (ED277)",
            kTitle, Align::Center);
    y += 700;
    // Prints one label and value and moves y down. An indent of 0 makes a bold label, any other a
    // plain one; the value starts at 3200 either way, so the values line up.
    auto row = [&](std::string_view label, std::string_view value, int indent = 0) {
        p->text(kLeft + indent, y, 2600 - indent, kRow, label, indent ? kBody : kBold);
        p->text(kLeft + 2600, y, kRight - kLeft - 2600, kRow, value, kBody);
        y += kRow;
    };
    // A zero date gives an empty value instead of a formatted zero.
    auto dated = [](int32_t d) { return d ? dateText(d) + "  " + infoWeekday(d) : std::string(); };
    row("Файл:", r.GFILEPOS.SZFN.view());
    row("Номер ЭС:", std::to_string(r.EDNO));
    row("Дата ЭС:", dated(r.EDDATE));
    row("Отправитель ЭС:", r.EDAUTHOR.str() + "  " + r.SZEDAUTHOR.str());
    row("Получатель:", r.EDRECEIVER.str() + "  " + r.SZEDRECEIVER.str());
    // Both start at zero, and a date still zero after the call means that only the raw text is
    // printed, without the readable date and time.
    int32_t cd = 0, ct = 0;
    u.mXML_DeformatDateTime(r.EDDATETIME.view(), cd, ct);
    row("ЭС составлено:",
        r.EDDATETIME.str() + (cd ? "  " + dateText(cd) + " " + edTimeText(ct) : std::string()));
    y += kRow / 2;
    row("Реквизиты извещения:", {});
    row("Дата извещения:", dated(r.GNOTIFICATIONINFO.LNOTIFICATIONDATE), 300);
    row("Номер извещения:", r.GNOTIFICATIONINFO.NOTIFICATIONNUM.view(), 300);
    row("Реквизиты кредитной организации:", {});
    row("Регистрационный номер:", r.GORGINFO.ORGREGNUM.view(), 300);
    row("Дата Договора:", dateText(r.GORGINFO.AGREEMENTDATE), 300);
    row("Номер депозитного счета:", r.GORGINFO.ACCDEPOSITNUM.view(), 300);
    // The name as the window shows it, its character references decoded.
    row("Наименование:", r.GORGINFO.ORGNAME_PRN.view(), 300);
    const gED277DepositTerms& d = r.GED277DEPOSITTERMS;
    row("Сведения о привлечении депозита:", {});
    row("Сумма депозита:", d.APPLICATIONSUM.text(), 300);
    row("Ставка:", d.APPLICATIONRATE.text(), 300);
    row("Дата размещения:", dated(d.PLACEMENTDATE), 300);
    row("Дата возврата:", dated(d.RETURNDATE), 300);

    // "Прохождение документа": the notice's history as the day holds it.
    gEDRef ref;
    // The history is looked up by number, date and author together.
    ref.EDNO = r.EDNO;
    ref.EDDATE = r.EDDATE;
    ref.EDAUTHOR = r.EDAUTHOR.view();
    Queue<tqEDLog> h;
    EdHistory(u).mGetEDHistory(ref, h);
    // Without history entries the whole section is left out, its heading included.
    if (h.records() > 0) {
        y += kRow;
        p->text(kLeft, y, kRight - kLeft, kRow, "Прохождение документа:", kBold);
        y += kRow;
        // Left edges of the seven columns. A column ends where the next begins and the last at
        // kRight, hence the i < 6 test, which also keeps xs[i + 1] inside the array. The group
        // heading spans the first four, up to xs[4].
        const int xs[] = {kLeft,        kLeft + 500,  kLeft + 1700, kLeft + 2700,
                          kLeft + 3500, kLeft + 4300, kLeft + 5100};
        p->text(xs[0], y, xs[4] - xs[0], kRow, "Электронный документ", kBold, Align::Center);
        y += kRow;
        const char* heads[] = {"Тип", "Составитель", "Номер", "Дата", "Дата", "Время", "Описание"};
        for (int i = 0; i < 7; ++i)
            p->text(xs[i], y, (i < 6 ? xs[i + 1] : kRight) - xs[i], kRow, heads[i], kBold);
        y += kRow;
        p->line(kLeft, y, kRight, y);
        // Shortens the year by keeping characters 0-5 and 8-9: "05.03.2024" becomes "05.03.24". It
        // relies on a ten-character dateText; substr(8, 2) throws on a text shorter than eight.
        auto yy = [](int32_t d) {
            if (!d)
                return std::string();
            std::string s = dateText(d);
            return s.substr(0, 6) + s.substr(8, 2);
        };
        for (const tqEDLog& e : h) {
            std::string type = e.ED_TYPE.str();
            // Drops the two-letter prefix: "ED277" becomes "277". "Envelope" is handled apart,
            // since the same cut would give "vel". The min keeps substr from throwing on a type
            // shorter than two characters.
            type =
                type == "Envelope" ? "Env" : type.substr(std::min<std::size_t>(2, type.size()), 3);
            const std::string cells[] = {type,
                                         e.EDAUTHOR.str(),
                                         std::to_string(e.EDNO),
                                         yy(e.EDDATE),
                                         yy(e.DATE),
                                         edTimeText(e.TIME),
                                         e.STR.str()};
            for (int i = 0; i < 7; ++i)
                p->text(xs[i], y, (i < 6 ? xs[i + 1] : kRight) - xs[i], kRow, cells[i], kBody);
            y += kRow;
            // Tested after the row is drawn, so the next row starts at the top of a new page. The
            // column headings are not repeated there, but the column edges stay the same.
            if (y > kBottom) {
                p = &rep.addPage();
                y = kTop;
            }
        }
    }
    return rep;
}

int mPrintED277(cUFEBC& u, const gED277& r) {
    RnpReports::print(mPrintED277Pages(u, r), "ED277");
    return 0;
}

} // namespace tq
