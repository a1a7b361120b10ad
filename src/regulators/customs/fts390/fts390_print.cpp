/*
 * Draws a received decision on the receipt report. mPrintKVT parses the text of a receipt line
 * into a temporary group and passes it to mPrintDecision, which picks the layout by SZTIPINF. Both
 * layouts write through Report, a helper over the caller's page that holds the sections common to
 * the two kinds. The returned flag decides whether a page copy is saved afterwards, and the
 * temporary group is released in either case.
 */
#include "regulators/customs/fts390/fts390_print.h"
#include "regulators/customs/customs_setting_keys.h"

#include "exchange/core/exd.h"
#include "exchange/engine/intake/receipt_page.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "regulators/customs/common/plain_name.h"
#include "regulators/customs/fts390/fts390_handler.h"
#include "regulators/customs/fts390/fts390_mail.h"
#include "regulators/tax/tax_bands.h"

namespace tq::modules::customs {

namespace {

// Family name first, then the parts that are not blank, with one space between them. "A", "" and
// "C" give "A C"; with a blank family name the result starts at the next part without a leading
// space.
std::string fio(const tqFio& f) {
    std::string s = trimmedRight(f.SZFAMILIA.view());
    for (std::string_view part : {f.SZIMY.view(), f.SZOTCHESTVO.view()})
        if (!trimmedRight(part).empty())
            s += (s.empty() ? "" : " ") + trimmedRight(part);
    return s;
}

// "yyyy.mm.dd" of a yyyymmdd text, "yyyy.mm.dd hh:mm.ss" of a moment.
std::string pictured(std::string_view v) {
    const std::string d = trimmedRight(v);
    // A text shorter than 8 characters is no full date and comes back as it is, only trimmed. From
    // 8 to 13 characters only the date part is shown; "20190302100500" has 14 and gives
    // "2019.03.02 10:05.00". The digits themselves are not checked.
    if (d.size() < 8)
        return d;
    std::string s = d.substr(0, 4) + "." + d.substr(4, 2) + "." + d.substr(6, 2);
    if (d.size() >= 14)
        s += " " + d.substr(8, 2) + ":" + d.substr(10, 2) + "." + d.substr(12, 2);
    return s;
}

// Keeps only a reference to the page, so it must not outlive it. mPrintDecision makes one for a
// single report.
struct Report {
    ExdReceiptPage& p;
    void caption(std::string_view s) {
        p.line("");
        p.line(s, true);
        p.rule();
    }
    void field(std::string_view label, std::string_view value) {
        // The label is printed even when the value is blank, so the report keeps the same lines
        // for each decision of a kind. A long value wraps together with its label.
        wrapped(std::string(label) + " " + trimmedRight(value));
    }
    // A long text on as many lines as it takes (the page holds about a hundred characters).
    void wrapped(std::string_view text) {
        // The cut falls after 100 bytes wherever a word stands: 250 bytes give lines of 100, 100
        // and 50. The loop tests at its end so that an empty text still takes one line, and the
        // min keeps remove_prefix within the rest of the text.
        constexpr std::size_t kWidth = 100;
        do {
            p.line(text.substr(0, kWidth));
            text.remove_prefix(std::min(kWidth, text.size()));
        } while (!text.empty());
    }

    void receipt(const QKVT& e) {
        p.line("Квитанция № " + std::to_string(e.ID_SENT));
        p.line("Сообщение из таможни по 390П", true);
        field("Код:", e.SZOKUD.view());
        field("Транспортный файл:", e.SZKVT4.view());
        field("Архивный файл:", e.SZFNTR.view());
        field("Файл сообщение:", e.SZFILE1.view());
        field("Дата сообщения:", pictured(e.SZDTMO.view()));
        field("Сообщение создано:", pictured(e.SZDTMF.view()));
        field("Время получения:", pictured(e.SZDTMR.view()));
        field("Результат проверки:", e.SZRESULTAT1.view());
    }
    void service(std::string_view kind, const tqReshHeader& h) {
        caption("Служебная часть");
        field("Тип информации:", kind);
        field("Уникальный идентификатор сообщения:", h.SZIDRESH.view());
        field("Версия передающей программы:", h.SZVERSPROG.view());
        field("Телефон отправителя:", h.SZTELOTPR.view());
        field("Должность отправителя:", h.SZDOLJOTPR.view());
        field("Фамилия отправителя:", h.SZFAMOTPR.view());
    }
    void office(const tqSvedTo& t) {
        field("Таможенный орган:", trimmedRight(t.SZKODTO.view()) + " " + trimmedRight(t.SZNAIMENTO.view()) + " " +
                                       trimmedRight(t.SZNASELPUNKT.view()));
    }
    // Takes the part that both decision kinds share, which is why the two layouts can call it. FPL
    // picks the payer's block, 1 for an organisation and 2 for a person; with another value that
    // block is left out and the address, bank and accounts still follow.
    void parties(const tqDecisionParties& d) {
        const tqSvedPl& pl = d.GSVEDPL;
        if (pl.FPL == 1) {
            caption("Плательщик - юридическое лицо");
            field("ИНН:", pl.GPLATUL.SZINNUL.view());
            field("КПП:", pl.GPLATUL.SZKPPUL.view());
            p.line(trimmedRight(pl.GPLATUL.SZNAIMUL.view()));
        } else if (pl.FPL == 2) {
            caption("Плательщик - физическое лицо");
            field("ИНН:", pl.GPLATFL.SZINNFL.view());
            p.line(fio(pl.GPLATFL.GFIOFL));
        }
        const tqAdresPlat& a = pl.GADRESPLAT;
        caption("Адрес места нахождения (жительства) плательщика");
        field("Индекс:", a.SZINDEX.view());
        field("Код региона:", a.SZKODREGION.view());
        field("Район:", a.SZRAION.view());
        field("Город:", a.SZGOROD.view());
        field("Н/пункт:", a.SZNASELPUNKT.view());
        field("Улица:", a.SZULITSA.view());
        field("Дом:", a.SZDOM.view());
        field("Корпус:", a.SZKORPUS.view());
        field("Квартира:", a.SZKVARTIRA.view());
        caption("Банк (филиал), исполняющий Решение ");
        p.line(trimmedRight(d.GBANK.SZNAIMB.view()));
        field("БИК:", d.GBANK.SZBIK.view());
        field("филиал:", d.GBANK.SZNOMF.view());
        // Without accounts the caption and the column heading are left out too.
        if (!d.PQSCHET.empty()) {
            caption("Список счетов");
            p.line("Номер счета                Вид счета", true);
            for (const tqFts390Schet& s : d.PQSCHET) {
                std::string number = fts390AccountPicture(trimmedRight(s.SZNOMSCH.view()));
                // Pads the number to 27 characters so that the account kinds line up in a column.
                // A 20-character account takes 24 with its four points and gets 3 spaces; the max
                // keeps a longer number from being cut.
                number.resize(std::max<std::size_t>(number.size(), 27), ' ');
                p.line(number + trimmedRight(s.SZVIDSCH.view()));
            }
        }
    }
    void head(const tqDecisionParties& d, std::string_view rank) {
        caption("Начальник ТО (заместитель руководителя), принявшего решение ");
        field("Специальное звание:", rank);
        field("ФИО:", fio(d.GFIORUK));
    }
};

} // namespace

// Takes the groups from left to right: "12345678901234567890" gives "12345.678.9.01234.567890". A
// short number stops where its characters end, with no trailing point, so "1234567" gives
// "12345.67".
std::string fts390AccountPicture(std::string_view account) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t n : {5, 3, 1, 5, 6}) {
        if (at >= account.size())
            break;
        if (!out.empty())
            out += '.';
        out += account.substr(at, n);
        at += n;
    }
    // Characters past the twentieth are kept and follow the last group without a point.
    if (at < account.size())
        out += account.substr(at);
    return out;
}

bool mPrintDecision(ExdReceiptPage& p, const gFTS390p_File& g, const QKVT& e) {
    Report r{p};
    // The kind is compared exactly, and nothing is drawn before one of the two branches is chosen.
    // A foreign kind can therefore return false with the page untouched.
    const std::string_view kind = g.SZTIPINF.view();
    if (kind == "РешПриост") {
        const tqResheniePriost& d = g.GTPO.GRESHENIE_TPO;
        // Trimmed once because it serves twice: in brackets in the title, where a blank sum leaves
        // the brackets out, and in the field for the sum further down.
        const std::string sum = trimmedRight(d.FSZSUMVZYSK.view());
        p.line("Приостановление " + (sum.empty() ? std::string() : "(" + sum + ")") + " " +
                   fts390PayerName(d.GSVEDPL),
               true);
        r.receipt(e);
        r.service(kind, g.GTPO.GHEADER);
        r.caption("Решение о приостановлении операций по счетам");
        r.field("Номер решения о приостановлении:", d.SZNOMRESHPR.view());
        r.field("Дата решения о приостановлении:", d.SZDATARESHPR.view());
        r.office(d.GSVEDTO);
        p.line("Обстоятельства:");
        // The circumstances may run over several lines, so each line is wrapped by itself and the
        // breaks of the message are kept.
        for (const std::string& l : ExdReceiptPage::textLines(trimmedRight(d.SZOBSTOJAT.view())))
            r.wrapped(l);
        r.field("Номер требования об уплате:", d.SZNOMTREB.view());
        r.field("Дата требования об уплате:", d.SZDATATREB.view());
        r.field("Сумма взыскания:", sum);
        p.line("№ решения о бесспорном взыскании: " + trimmedRight(d.SZNOMRESHVZYSK.view()) +
               " от: " + trimmedRight(d.SZDATARESHVZYSK.view()));
        r.parties(d);
        r.head(d, d.SZSPECZVAN.view());
    } else if (kind == "РешОтмена") {
        const tqReshenieOtmena& d = g.GTOO.GRESHENIE_TOO;
        p.line("Отмена " + fts390PayerName(d.GSVEDPL), true);
        r.receipt(e);
        r.service(kind, g.GTOO.GHEADER);
        r.caption("Решение об отмене приостановления операций по счетам");
        r.field("Номер решения об отмене:", d.SZNOMRESHOT.view());
        r.field("Дата решения об отмене:", d.SZDATARESHOT.view());
        r.office(d.GSVEDTO);
        r.field("Вид решения:", trimmedRight(d.SZVIDRESH.view()) + " " + trimmedRight(d.SZVIDRESH_DESC.view()));
        r.field("Номер решения ТО о приостановлении:", d.SZNOMRESHPR.view());
        r.field("Дата:", d.SZDATARESHPR.view());
        p.line("№ решения о бесспорном взыскании: " + trimmedRight(d.SZNOMRESHVZYSK.view()) +
               " от: " + trimmedRight(d.SZDATARESHVZYSK.view()));
        r.parties(d);
        r.head(d, d.SZSPECZVAN.view());
    } else {
        return false;
    }
    // Reached only after one of the two reports was drawn, since the other branch has already
    // returned.
    p.pb();
    return true;
}

void mPrintKVT(ExdReceiptPage& p, cEXD_FTS390p& handler, const QKVT& e) {
    if (e.LSUBTYPE == 1) {
        gFTS390p_File g;
        // A text that leaves SZTIPINF at neither known kind makes mPrintDecision return false, and
        // then no copy is saved.
        mParseXML(handler, e.SZBUFF1.view(), g);
        // Has to be taken before drawing: it is the number of pages already in the report, handed
        // on to mark where this decision starts. With 3 pages there, it is 3.
        const std::size_t first = p.report().pages.size();
        if (mPrintDecision(p, g, e))
            tax::savePageCopy(p.exd, e.SZFILE1.view(), p.report(), first, "Печать 390П",
                              fs::isPlainName);
        // Stands outside the condition, so the group is released whether or not a report was
        // drawn.
        mFree_gFile(g);
    } else if ((e.LSUBTYPE == 2 || e.LSUBTYPE == 3) &&
               p.exd.moduleSettings.number(customs_keys::f390P_PrintOnlyOriginMessage) == 0) {
        handler.mPrintExt();
    }
}

} // namespace tq::modules::customs
