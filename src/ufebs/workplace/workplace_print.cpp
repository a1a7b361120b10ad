/*
 * Draws payment documents as paper forms and hands the finished report to a registered display
 * function. printED is the entry: mBuildPrintED finds the referenced payments in the day's lists,
 * mPrintForm adds one page for each document it has a form for, and showReport passes the pages
 * on. Positions are written in millimetres from the form's corner and converted on output. The
 * display function is the only state shared between calls and has its own lock, while the day's
 * lists are read under the object's owner lock.
 */
#include "ufebs/workplace/workplace_print.h"

#include "common/tcio.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"

#include <mutex>

namespace tq {

namespace {

// Guards the slot below. A std::mutex is constant-initialised, so it is usable even by a
// registration that runs while other globals are still being made.
std::mutex gShowLock;
// Filled when a library registers, which may be while other files' globals are still being
// made (a program's or a test's registration at start): made on first use, never before.
WorkplacePrint::ReportShow& reportShow() {
    static WorkplacePrint::ReportShow slot;
    return slot;
}

// Millimetres of the form to thousandths of an inch, from the band's corner.
constexpr int kLeft = 15, kTop = 12;
// 25.4 mm gives 1000, and the left margin of 15 mm gives 591 (590.55 rounded). Adding 0.5 before
// the cast rounds to nearest for non-negative values only.
int mm(double v) {
    return static_cast<int>(v * 1000.0 / 25.4 + 0.5);
}

// Drawing helper over one page: it adds the margins to each position but not to widths and
// heights, so callers use coordinates relative to the form. It holds a reference, so the page must
// outlive it.
struct Form {
    report::Page& p;
    report::Font small{WorkplacePrint::kFace, 7};
    report::Font normal{WorkplacePrint::kFace, 9};
    report::Font title{WorkplacePrint::kFace, 11, true};

    void text(double x, double y, double w, double h, std::string_view s,
              const report::Font* f = nullptr, report::Align a = report::Align::Left) {
        p.text(mm(kLeft + x), mm(kTop + y), mm(w), mm(h), s, f ? *f : normal, a);
    }
    void caption(double x, double y, std::string_view s, double w = 40) {
        p.text(mm(kLeft + x), mm(kTop + y), mm(w), mm(3.5), s, small);
    }
    void box(double x, double y, double w, double h) {
        p.box(mm(kLeft + x), mm(kTop + y), mm(w), mm(h), 8);
    }
    void hline(double x1, double x2, double y) {
        p.line(mm(kLeft + x1), mm(kTop + y), mm(kLeft + x2), mm(kTop + y), 8);
    }
    void vline(double x, double y1, double y2) {
        p.line(mm(kLeft + x), mm(kTop + y1), mm(kLeft + x), mm(kTop + y2), 8);
    }
};

// One printable form: the document type, the start of its title line and the code framed at the
// top right.
struct FormKind {
    int type;
    const char* title;
    const char* code;
};
constexpr FormKind kForms[] = {
    {101, "ПЛАТЕЖНОЕ ПОРУЧЕНИЕ №", "0401060"},  {102, "АККРЕДИТИВ №", "0401063"},
    {103, "ПЛАТЕЖНОЕ ТРЕБОВАНИЕ №", "0401061"}, {104, "ИНКАССОВОЕ ПОРУЧЕНИЕ №", "0401071"},
    {105, "ПЛАТЕЖНЫЙ ОРДЕР №", "0401066"},
};

// A value that does not parse to a positive date prints as an empty field.
std::string dmy(std::string_view whole) {
    const int32_t d = edParseWhole(whole);
    return d > 0 ? dateText(d, "@d06.", true) : std::string();
}

} // namespace

// Returns 0 with the words and a trailing space, or 1 with empty text. The amount is in kopecks,
// so the largest accepted value, 99 999 999 999 999, is 999 999 999 999.99 roubles.
int WorkplacePrint::mSumInWords(const edsum& sum, std::string& out) {
    out.clear();
    // More than 12 rouble digits (or a negative amount) cannot be spelled.
    if (sum.v < 0 || sum.v >= 100'000'000'000'000) {
        tcIO io;
        char b[8];
        io.mSum2Words(-1, b, sizeof b); // sounds the error beep
        return 1;
    }
    char buf[512] = {};
    tcIO io;
    io.mSum2Words(sum.v, buf, sizeof buf);
    out = buf;
    out += ' ';
    return 0;
}

// Returns false, before any page is added, for an empty record or a type without a form. The steps
// after that only draw, so a page once added is counted as printed.
bool WorkplacePrint::mPrintForm(cUFEBC& u, const EdAny& a, report::Report& r) {
    if (!a)
        return false;
    int type = a.type->number;
    // Types 113 and 114 borrow the layouts of 103 and 104. From here on the layout is chosen by
    // formType, while the field values still come through the record's own type table.
    const int formType = type == 113 ? 103 : type == 114 ? 104 : type;
    const FormKind* kind = nullptr;
    for (const FormKind& k : kForms)
        if (k.type == formType)
            kind = &k;
    if (!kind)
        return false;
    // Reads a field as text by its path in the record; plain also decodes entities and is used for
    // names and free text.
    auto v = [&](std::string_view path) { return edValueText(*a.type->table, a.rec.get(), path); };
    auto plain = [&](std::string_view path) { return cUFEBC::decodeEntities(v(path)); };
    Form f{r.addPage()};

    edsum sum;
    // Missing or non-numeric text gives 0 here, so the form is still printed, with a zero amount.
    sum.v = std::strtoll(v("SUM").c_str(), nullptr, 10);
    std::string words;
    // The result is not checked: an amount that cannot be spelled leaves the words blank while the
    // figures are still printed.
    mSumInWords(sum, words);
    const std::string sumText = cUFEBC::mSum2Str(sum);
    std::string kindText;
    const std::string kindCode(trim(v("PAYTKIND")));
    u.mGetCodeText("PaytKind", kindCode, kindText);
    std::string paymentId(trim(v("PAYMENTID")));
    // Breaks a long identifier after ten characters to fit its narrow box: 20 characters become
    // two lines of 10, and 25 become 10 and 15.
    if (paymentId.size() > 10)
        paymentId.insert(10, "\n");
    const bool credit = formType == 102;

    // Head: receipt and charge-off dates, the form code, the title line.
    if (formType != 105) {
        f.text(1, 11, 40, 4, dmy(v("RECEIPTDATE")));
        f.hline(1, 41, 15);
        f.caption(1, 15.5, "Поступ. в банк плат.");
        // The payment request has the end of its acceptance term between the two dates.
        const double off = formType == 103 ? 100 : 50;
        if (formType == 103) {
            f.text(50, 11, 40, 4, dmy(v("MATURITYDATE")));
            f.hline(50, 90, 15);
            f.caption(50, 15.5, "Оконч. срока акцепта");
        }
        f.text(off, 11, 40, 4, dmy(v("CHARGEOFFDATE")));
        f.hline(off, off + 40, 15);
        f.caption(off, 15.5, "Списано со сч. плат.");
    }
    f.box(161, 11, 20, 5);
    f.text(161, 11.5, 20, 4, kind->code, nullptr, report::Align::Center);
    f.text(0, 25, 75, 6, std::string(kind->title) + " " + std::string(trim(v("GACCDOC/ACCDOCNO"))),
           &f.title);
    f.text(80, 25, 30, 5, dmy(v("GACCDOC/ACCDOCDATE")), nullptr, report::Align::Center);
    f.hline(80, 110, 30);
    f.caption(90, 30.5, "Дата");
    // The bare code is printed when no description was found for it.
    f.text(118, 25, 40, 5, kindText.empty() ? kindCode : kindText, nullptr, report::Align::Center);
    f.hline(118, 158, 30);
    f.caption(126, 30.5, "Вид платежа");
    if (!credit) {
        f.box(173, 24, 7, 7);
        f.text(173, 25, 7, 5, trim(v("GDI/DRAWERSTATUS")), nullptr, report::Align::Center);
    }
    // Amount in words.
    f.caption(1, 36, "Сумма");
    f.caption(1, 39.5, "прописью");
    f.box(21, 36, 158, 13);
    f.text(22, 37, 156, 11, words);
    // Payer.
    f.hline(1, 181, 49);
    f.caption(1, 50, "ИНН");
    f.text(8, 50, 40, 4, trim(v("GPAYER/INN")));
    // The KPP is left out for types 102 and 103; the payee's block below follows the same rule.
    if (!credit && formType != 103) {
        f.caption(50, 50, "КПП");
        f.text(57, 50, 40, 4, trim(v("GPAYER/KPP")));
    }
    // Divides the names on the left from the amount, BIC and account columns on the right, from
    // the payer's top rule down to the one at 107.
    f.vline(99, 49, 107);
    f.caption(100, 50, "Сумма");
    f.text(120, 50, 60, 4, sumText);
    f.box(1, 55, 98, 17);
    f.text(2, 56, 96, 15, plain("GPAYER/NAME"));
    f.caption(100, 57, "Сч. №");
    f.text(120, 57, 60, 4, trim(v("GPAYER/PERSONALACC")));
    f.caption(1, 72.5, "Плательщик");
    f.text(2, 78, 96, 8, plain("GPAYER/GBANK/SZNAME"));
    f.caption(100, 78, "БИК");
    f.text(120, 78, 60, 4, trim(v("GPAYER/GBANK/BIC")));
    f.caption(100, 83, "Сч. №");
    f.text(120, 83, 60, 4, trim(v("GPAYER/GBANK/CORRESPACC")));
    f.caption(1, 87, "Банк плательщика");
    // Payee.
    f.hline(1, 181, 91);
    f.text(2, 92, 96, 8, plain("GPAYEE/GBANK/SZNAME"));
    f.caption(100, 93, "БИК");
    f.text(120, 93, 60, 4, trim(v("GPAYEE/GBANK/BIC")));
    f.caption(100, 98, "Сч. №");
    f.text(120, 98, 60, 4, trim(v("GPAYEE/GBANK/CORRESPACC")));
    f.caption(1, 102, "Банк получателя");
    f.hline(1, 181, 107);
    f.caption(1, 108, "ИНН");
    f.text(8, 108, 40, 4, trim(v("GPAYEE/INN")));
    if (!credit && formType != 103) {
        f.caption(50, 108, "КПП");
        f.text(57, 108, 40, 4, trim(v("GPAYEE/KPP")));
    }
    f.caption(100, 108, "Сч. №");
    // The suffix is fixed text for the letter of credit, printed even when the account itself is
    // empty.
    f.text(120, 108, 60, 4,
           std::string(trim(v("GPAYEE/PERSONALACC"))) + (credit ? " (40901)" : ""));
    f.box(1, 116, 98, 18);
    f.text(2, 117, 96, 16, plain("GPAYEE/NAME"));
    f.caption(1, 134.5, "Получатель");
    f.caption(100, 116, "Вид оп.");
    f.text(115, 116, 20, 4, trim(v("TRANSKIND")));
    f.caption(100, 121, "Наз.пл.");
    f.caption(100, 126, "Код");
    if (!credit) {
        f.caption(140, 116, "Срок плат.");
        f.caption(140, 121, "Очер.плат.");
        f.text(160, 121, 20, 4, trim(v("PRIORITY")));
        f.box(116, 133, 19, 7);
        f.text(116.5, 133.3, 18, 6.5, paymentId, &f.small);
    }
    f.caption(140, 126, "Рез. поле");
    if (formType == 101 || formType == 104 || formType == 105) {
        // Tax block.
        const char* tax[] = {"GDI/CBC",   "GDI/OKATO",   "GDI/PAYTREASON", "GDI/TAXPERIOD",
                             "GDI/DOCNO", "GDI/DOCDATE", "GDI/TAXPAYTKIND"};
        // The three arrays run in parallel, one entry per box. Each box ends 1 mm before the next:
        // the first spans 1 to 45 and the second starts at 46. A change to one width means
        // shifting the positions after it.
        const double xs[] = {1, 46, 76, 88, 118, 143, 170};
        const double ws[] = {44, 29, 11, 29, 24, 26, 10};
        for (int i = 0; i < 7; ++i) {
            f.box(xs[i], 141, ws[i], 5);
            f.text(xs[i] + 0.5, 141.5, ws[i] - 1, 4, trim(v(tax[i])), &f.small);
        }
    }
    // The letter of credit uses the area from 148 down for its own terms; the other forms have the
    // payment purpose there.
    if (credit) {
        f.caption(1, 148, "Срок дейст. акредит.");
        f.text(40, 148, 40, 4, dmy(v("EXPIRYDATE")));
        f.caption(1, 153, "Вид аккредитива");
        f.text(40, 153, 60, 4, trim(v("SZDOCCREDITFORM")));
        f.caption(100, 153, "Условие оплаты");
        f.text(130, 153, 20, 4, trim(v("PAYTCONDITION")));
        f.caption(1, 158,
                  "Наименование товаров (работ, услуг), № и дата договора, срок отгрузки "
                  "товаров (выполнения работ,",
                  180);
        f.caption(1, 161, "оказания услуг), грузополучатель и место назначения", 180);
        f.text(1, 164, 180, 8, plain("GOODSDESCRIPTION"), &f.small);
        f.caption(1, 172, "Платеж по представлению (вид документа)", 80);
        f.text(80, 172, 100, 4, plain("DOCREQUIRED"), &f.small);
        f.caption(1, 177, "Дополнительные условия", 80);
        f.text(80, 177, 100, 4, plain("ADDITIONALCONDITIONS"), &f.small);
        f.caption(1, 182, "№ сч. Получателя", 80);
        f.text(80, 182, 100, 4, trim(v("BENEFICIARYACCNO")));
    } else {
        f.box(1, 148, 178, 21);
        f.text(2, 149, 176, 19, plain("PURPOSE"));
        f.caption(1, 170, "Назначение платежа");
    }
    // The payment order describes the document it partly pays, in columns at 188 to 196, and has
    // room for the bank's marks only. The other forms get places for a seal and signatures as
    // well.
    if (formType == 105) {
        f.caption(1, 188, "№ ч.плат.");
        f.text(1, 192, 20, 4, trim(v("GPARTIALPAYT/PAYTNO")));
        f.caption(25, 188, "Шифр плат.док.");
        f.text(25, 192, 20, 4, trim(v("GPARTIALPAYT/TRANSKIND")));
        f.caption(50, 188, "№ плат.док.");
        f.text(50, 192, 20, 4, trim(v("GPARTIALPAYT/GACCDOC/ACCDOCNO")));
        f.caption(75, 188, "Дата плат.док.");
        f.text(75, 192, 25, 4, dmy(v("GPARTIALPAYT/GACCDOC/ACCDOCDATE")));
        f.caption(105, 188, "Сумма ост.пл.");
        f.text(105, 192, 40, 4, trim(v("GPARTIALPAYT/SZSUMRESIDUALPAYT")));
        f.caption(1, 198, "Содержание операции");
        f.text(40, 198, 140, 4, plain("TRANSCONTENT"));
        f.caption(120, 176, "Отметки банка");
    } else {
        f.caption(30, 176, "М.П.");
        f.caption(70, 176, "Подписи");
        f.caption(130, 176,
                  formType == 103 || formType == 104 ? "Отметки банка получателя"
                                                     : "Отметки банка");
    }
    if (formType == 103) {
        // The request's terms: the payment condition's code, the term for acceptance and the
        // day the documents of the contract were sent to the payer.
        f.caption(1, 183, "Условия оплаты");
        f.text(35, 183, 20, 4, trim(v("PAYTCONDITION")));
        f.caption(60, 183, "Срок для оплаты");
        f.text(95, 183, 20, 4, trim(v("ACPTTERM")));
        f.caption(1, 190,
                  "Дата отсылки (вручения) плательщику предусмотренных договором документов", 130);
        f.text(135, 190, 40, 4, dmy(v("DOCDISPATCHDATE")));
    }
    if (formType == 103 || formType == 104) {
        // Each heading is a pair of upper and lower lines, with an empty second part for a
        // one-line heading. No values are filled in; the table is left blank on the page.
        const char* heads[][2] = {{"№ ч.", "плат."},
                                  {"№ плат.", "ордера"},
                                  {"Дата плат.", "ордера"},
                                  {"Сумма частич-", "ного платежа"},
                                  {"Сумма остатка", "платежа"},
                                  {"Подпись", ""},
                                  {"Дата помещения", "в картотеку"}};
        double x = 1;
        for (auto& h : heads) {
            f.caption(x, 205, h[0], 25);
            f.caption(x, 208, h[1], 25);
            // Seven columns of 25 mm start at 1, 26 and so on up to 151, so the last ends at 176,
            // inside the rule that runs to 181.
            x += 25;
        }
        f.hline(1, 181, 212);
        f.caption(1, 214, "Отметки банка плательщика", 60);
    }
    return true;
}

// Adds the pages in the order of refs and returns how many were made. A reference that is not
// found, or has no form, is skipped without a message, and a repeated one is printed again.
int WorkplacePrint::mBuildPrintED(cUFEBC& u, const std::vector<gEDRef>& refs, report::Report& r) {
    // Held for the whole build, because hit points straight into the day's lists.
    std::lock_guard lock(u.ownerLock());
    r.title = "Печать ED";
    int made = 0;
    for (const gEDRef& ref : refs) {
        const tqED1__* hit = nullptr;
        for (auto* q : {u.PQED1__.get(), u.PQED11_.get()}) {
            // The break below leaves only the inner loop; this test stops the second list from
            // being searched after a hit in the first.
            if (!q || hit)
                continue;
            for (const tqED1__& p : *q)
                if (p.EDNO == ref.EDNO && p.EDDATE == ref.EDDATE &&
                    p.EDAUTHOR.view() == ref.EDAUTHOR.view()) {
                    hit = &p;
                    break;
                }
        }
        if (hit && mPrintForm(u, hit->SZBUFFER, r))
            ++made;
    }
    return made;
}

// Replaces the former display function; an empty one makes showReport answer UFEBS_NOT_AVAILABLE
// again.
void WorkplacePrint::setReportShow(ReportShow show) {
    std::lock_guard lock(gShowLock);
    reportShow() = std::move(show);
}

int WorkplacePrint::showReport(const report::Report& r) {
    ReportShow show;
    {
        std::lock_guard lock(gShowLock);
        // Copied under the lock and called after its release, so a report left open does not block
        // registration, and the function may itself call setReportShow without deadlock.
        show = reportShow();
    }
    return show ? show(r) : UFEBS_NOT_AVAILABLE;
}

// Returns 0 both after showing the report and when there was nothing to print, so callers can tell
// only a missing display function apart.
int printED(cUFEBC& u, const std::vector<gEDRef>& refs) {
    if (!u.INITED || refs.empty())
        return 0;
    report::Report r;
    if (WorkplacePrint::mBuildPrintED(u, refs, r) == 0)
        return 0;
    const int shown = WorkplacePrint::showReport(r);
    // Any other answer of the display function is folded into 0.
    return shown == UFEBS_NOT_AVAILABLE ? shown : 0;
}

} // namespace tq
