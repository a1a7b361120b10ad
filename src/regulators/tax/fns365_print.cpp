/*
 * Lays out one entry of the receipt queue as printed bands. mPrintKVT365P notes the page count,
 * builds a Bands over the caller's report and sends the entry by LSUBTYPE to message1 or to
 * answer. message1 parses the received text into a G365PGN and prints the full layout for its
 * GOFFICE.TYPEINF; answer first finds the message that the entry refers to and prints its short
 * form. The layout functions keep no state and append to the same Bands, so the order of calls is
 * the order on paper. Kinds outside the chains are reported on screen and in the log.
 */
#include "regulators/tax/fns365_print.h"
#include "regulators/tax/tax_setting_keys.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "platform/codepage.h"
#include "platform/ui_port.h"
#include "regulators/tax/fns365_doc.h"
#include "regulators/tax/fns365_view.h"
#include "regulators/tax/fns_names.h"
#include "regulators/tax/fns_util.h"
#include "regulators/tax/tax_365p_receipts.h"
#include "regulators/tax/tax_bands.h"

namespace tq::modules::tax {

// The bands of the 365-P prints (their own namespace: several prints share one build unit).
namespace print365 {

// Gives message1 and shortForm one wording for the message box and the log, so the two can be
// matched. The type is quoted as received; an empty one leaves an empty pair of quotes.
std::string unknownKind(std::string_view type) {
    return "m365P_mPrintKVT нераспознанный TypeInf: \"" + std::string(type) + "\".";
}

// Prints nothing for an empty list, not even the caption, so the layouts can pass their list
// without checking it.
void accountList(Bands& b, const std::vector<G365PAcc>& rows) {
    if (rows.empty())
        return;
    b.caption("Список счетов");
    // The same widths serve the heading and the data rows; a new column needs a width here and a
    // cell in both row calls.
    const std::vector<int> w = {3000, 3000};
    b.row(w, {"Номер счета", "Вид счета"}, true);
    for (const G365PAcc& a : rows)
        b.row(w, {accountPicture365(a.SZACC), a.SZTYPEACC});
}

// Has no caption of its own, since shortForm prints it under the fields of the balance
// certificate. The balance goes out as the received text SZREST, while bosTab on screen converts
// it to an amount first.
void restList(Bands& b, const std::vector<G365PAcc>& rows) {
    if (rows.empty())
        return;
    const std::vector<int> w = {2600, 1800, 600, 2000};
    b.row(w, {"Номер счета", "Вид счета", "Вал", "Остаток"}, true);
    for (const G365PAcc& a : rows)
        b.row(w, {accountPicture365(a.SZACC), a.SZTYPEACC, a.SZVAL, a.SZREST});
}

// Prints file-level data that does not depend on the kind, so message1 calls it before it looks at
// TYPEINF. A kind that is then refused still has this part on paper.
void service(Bands& b, const G365POffice& o) {
    b.caption("Служебная часть");
    b.field("Тип информации:", o.TYPEINF);
    b.field("Идентификатор файла:", o.IDFILE);
    b.field("Версия передающей программы:", o.VERSPROG);
    b.fields({{"Телефон отправителя:", o.TELOTPR}, {"Должность отправителя:", o.DOLJOTPR}});
    b.field("Фамилия отправителя:", o.FAMOTPR);
    b.fields({{"Количество документов:", o.KOLDOC},
              {"Номер части:", o.NOMCHASTI},
              {"Версия формата:", o.VERSFORM}});
}

// An empty post is left out together with its label. trb and trg pass {} for it and so take that
// path.
void head(Bands& b, const std::string& rank, const std::string& name, const std::string& post) {
    b.field("Классный чин руководителя:", rank);
    b.field("Ф.И.О. руководителя:", name);
    if (!post.empty())
        b.field("Должность руководителя:", post);
}

// Prints NAMENP and FIONP on lines of their own, where roo picks one of them. The account list
// comes last and drops out by itself when the decision names no accounts.
void rpo(Bands& b, const G365PRPO& d) {
    b.caption("Решение о приостановлении операций по счетам");
    b.field("ИдДок:", d.IDDOC);
    b.fields({{"Номер решения:", d.NRESH}, {"Дата решения:", d.DATERESH}});
    b.fields({{"Налоговый орган:", d.KODNO}, {"", d.NAMENO}});
    b.fields({{"Основания:", d.KODOSN}, {"", d.NAMEPRICH}});
    b.multi("Нарушение:", d.OBST);
    // The amount group only with an amount.
    if (d.RSUM != 0) {
        // The collection decision depends on the amount too: with RSUM at 0 its number and date
        // stay off the paper even if the message has them.
        b.field("Сумма взыскания:", money365OrBlank(d.RSUM));
        b.fields({{"Номер решения о взыскании:", d.NOMRESHVZ}, {"от:", d.DATERESHVZ}});
    }
    b.caption("Налогоплательщик");
    b.line(d.NAMENP);
    b.line(d.FIONP);
    b.fields({{"ИНН:", d.INNNP}, {"КПП:", d.KPPNP}});
    b.field("Адрес:", d.ADRNP);
    b.caption("Банк");
    b.line(d.BANKNAME);
    b.fields({{"БИК:", d.BIC}, {"филиал:", d.NOMF}});
    head(b, d.KLASCHINRUK, d.FIORUK, d.POSTRUK);
    accountList(b, d.AG365P_LISTACC);
}

void roo(Bands& b, const G365PROO& d) {
    b.caption("Решение об отмене приостановления операций по счетам");
    b.field("ИдДок:", d.IDDOC);
    b.fields({{"Номер решения об отмене:", d.NRESHOT}, {"от:", d.DATERESHOT}});
    b.fields({{"Налоговый орган:", d.KODNO}, {"", d.NAMENO}});
    b.fields({{"Номер решения о взыскании:", d.NOMRESHVZ}, {"от:", d.DATERESHVZ}});
    b.fields(
        {{"Номер отмененного решения о приостановлении:", d.NOMRESHPR}, {"от:", d.DATERESHPR}});
    b.fields({{"Вид решения:", d.VIDRESH}, {"", d.SZVIDRESH}});
    b.caption("Налогоплательщик");
    // NAMENP wins and FIONP stands in when it is empty, so the taxpayer takes one line; zno, trb
    // and trg choose in the same way.
    b.line(d.NAMENP.empty() ? d.FIONP : d.NAMENP);
    b.fields({{"ИНН:", d.INNNP}, {"КПП:", d.KPPNP}});
    b.caption("Банк");
    b.line(d.BANKNAME);
    b.fields({{"БИК:", d.BIC}, {"филиал:", d.NOMF}});
    head(b, d.KLASCHINRUK, d.FIORUK, d.POSTRUK);
    accountList(b, d.AG365P_LISTACC);
}

// Prints the payment order without its currency part, which message1 adds through pnoVal when
// there is one. Account numbers go out as received here, while pnoTab on screen groups the digits
// of the payer's and payee's accounts.
void pno(Bands& b, const G365PPNO& d) {
    b.caption("Поручение налогового органа");
    b.field("Номер формы по ОКУД:", d.OKUD);
    b.fields({{"Номер Поручения:", d.NOMPORUCH}, {"Дата Поручения", d.DATEPORUCH}});
    b.fields({{"Вид платежа", d.VIDPLAT}, {"", d.SZVIDPLAT}, {"Статус", d.STATUS}});
    b.field("Сумма", money365OrBlank(d.RSUM));
    b.caption("Плательщик");
    b.fields({{"ИНН", d.INNPL}, {"КПП", d.KPPPL}, {"Счет", d.ACCPL}});
    b.line(d.NAMEPL);
    b.caption("Банк плательщика");
    b.line(d.BANKPL);
    b.fields({{"БИК", d.BICPL}, {"Филиал", d.NOMFPL}, {"Корр.счет", d.BANKACCPL}});
    b.caption("Получатель");
    b.fields({{"ИНН", d.INNPOL}, {"КПП", d.KPPPOL}, {"Счет", d.ACCPOL}});
    b.line(d.NAMEPOL);
    b.caption("Банк получателя");
    b.fields({{"БИК", d.BICPOL}, {"", d.BANKPOL}, {"Корр.счет", d.BANKACCPOL}});
    b.fields({{"КБК", d.KBK}, {"ОКАТО", d.OKATO}, {"Осн.", d.OSNPL}, {"Период", d.SROKUP}});
    b.fields({{"Номер док.", d.NUMTREB}, {"Дата док.", d.DATETREB}, {"Тип", d.TYPEPL}});
    b.multi("Назначение платежа", d.NAZNPL);
    b.fields({{"Код", d.KODPL},
              {"Вид операции", d.VIDOP},
              {"Наз. Пл.", d.NAZPLCODE},
              {"Рез. поле", d.REZ},
              {"Очер. плат.", d.OCHER}});
    b.field("ИдДок:", d.IDDOC);
}

// Continues the bands of pno for the same document, so it has to follow pno directly. It makes no
// check itself: message1 calls it when VALNOMPORUCH is filled, and without that test the caption
// would be printed over empty values.
void pnoVal(Bands& b, const G365PPNO& d) {
    b.caption("Поручение на продажу валюты");
    b.field("Номер поручения на продажу валюты", d.VALNOMPORUCH);
    b.field("Дата Поручения на продажу валюты", d.VALDATEPORUCH);
    b.field("Номер валютного счета", d.VALACC);
}

// Prints the accounts whenever the request carries them, without a look at TIPZAPR; znoTab on
// screen leaves the list out for type 1.
void zno(Bands& b, const G365PZNO& d) {
    b.caption("Запрос налогового органа");
    b.field("ИдДок:", d.IDDOC);
    b.fields({{"Номер запроса:", d.NOMZAPR}, {"Дата запроса:", d.DATAZAPR}});
    b.fields({{"Налоговый орган:", d.KODNO}, {"", d.NAIMNO}});
    b.field("Адрес НО:", d.ADRNO);
    b.caption("Банк");
    b.line(d.NAIMKO);
    b.fields({{"БИК:", d.BIC}, {"филиал:", d.NOMF}, {"ИНН:", d.INNKO}, {"КПП:", d.KPPKO}});
    b.multi("Основание запроса:", d.OSNOVZAPR);
    b.fields({{"Вид запроса:", d.VIDZAPR}, {"", d.SZVIDZAPR}});
    b.fields({{"Тип запроса:", d.TIPZAPR}, {"", d.SZTIPZAPR}});
    b.fields({{"Период с:", d.DATANACH}, {"по:", d.DATAKON}});
    b.caption("Налогоплательщик");
    b.line(d.NAIMNP.empty() ? d.FIOIP : d.NAIMNP);
    b.fields({{"ИНН:", d.INNNP}, {"КПП:", d.KPPNP}});
    head(b, d.KLASCHINRUK, d.FIORUK, d.POSTRUK);
    accountList(b, d.AG365P_LISTACC);
}

// Common opening of trb and trg, which call it first and then add their own bands. C needs no base
// class, but must have the members read here under the same names; a member renamed in one of the
// two structures stops the build here.
template <class C> void claimTop(Bands& b, const C& d, std::string_view title) {
    b.caption(title);
    b.field("ИдДок:", d.IDDOC);
    b.fields({{"Номер требования:", d.NOMTREB}, {"Дата требования:", d.DATATREB}});
    b.fields({{"Налоговый орган:", d.KODNO}, {"", d.NAIMNO}});
    b.field("Адрес НО:", d.ADRNO);
    b.caption("Банк плательщика");
    b.line(d.NAIMKO);
    b.fields({{"БИК:", d.BIC}, {"филиал:", d.NOMF}, {"ИНН:", d.INNKO}, {"КПП:", d.KPPKO}});
    b.field("Адрес:", d.ADRKO);
}

void trb(Bands& b, const G365PTRB& d) {
    claimTop(b, d, "Требование налогового органа");
    b.fields({{"Сообщение банка:", d.NOMSOOB}, {"от", d.DATASOOB}});
    b.line("Неисполненное платежное поручение (поручение налогового органа):");
    b.fields({{"", d.NOMPORUCH}, {"от", d.DATAPORUCH}});
    b.caption("Плательщик");
    b.line(d.NAIMUL.empty() ? d.FIOFL : d.NAIMUL);
    b.fields({{"ИНН:", d.INNNP}, {"КПП:", d.KPPUL}});
    b.fields({{"Сумма:", d.SUMMAPLAT}, {"КБК:", d.KBK}, {"ОКАТО:", d.OKATO}});
    b.field("Срок исполнения требования:", d.SROKISP);
    b.multi("Сведения о мерах по взысканию:", d.SVEDVZYSK);
    b.fields({{"Фамилия исполнителя:", d.FAMISP}, {"Телефон исполнителя:", d.TELISP}});
    b.field("Дата подписания требования:", d.DATAPODP);
    head(b, d.KLASCHINRUK, d.FIORUK, {});
}

void trg(Bands& b, const G365PTRG& d) {
    claimTop(b, d, "Требование налогового органа об уплате денежной суммы по банковской гарантии");
    b.fields({{"Банковская гарантия:", d.NOMBG}, {"от", d.DATABG}});
    b.caption("Плательщик");
    b.line(d.NAIMUL.empty() ? d.FIOFL : d.NAIMUL);
    b.fields({{"ИНН:", d.INNNP}, {"КПП:", d.KPPUL}});
    b.field("Адрес:", d.ADRNP);
    // Two claims share this line, the one for payment and the one for refund, each with number and
    // date; the slash between them is passed as a label.
    b.fields({{"Требование об уплате/ возврате", d.NOMTREBUPL},
              {"от", d.DATATREBUPL},
              {"/", d.NOMTREBVOZV},
              {"от", d.DATATREBVOZV}});
    b.fields({{"Сумма:", d.SUMMAPLAT}, {"КБК:", d.KBK}, {"ОКАТО:", d.OKATO}});
    b.field("Срок уплаты по требованию:", d.SROKPLAT);
    b.fields({{"Фамилия исполнителя:", d.FAMISP}, {"Телефон исполнителя:", d.TELISP}});
    b.field("Дата подписания требования:", d.DATAPODP);
    head(b, d.KLASCHINRUK, d.FIORUK, {});
}

// The message an answer refers to, by its kind; an unknown kind is told.
void shortForm(cEXD& exd, Bands& b, const G365PGN& g) {
    // TYPEINF decides which member of g is read. The comparison is exact, so a trailing blank or
    // another letter case ends in the last branch. The chain takes the kinds message1 knows and
    // adds ОСТАТКИ, because answer can also refer to a document of the bank.
    const std::string& t = g.GOFFICE.TYPEINF;
    b.line("на сообщение из налоговой:");
    if (t == "РЕШЕНПРИОСТ") {
        const G365PRPO& d = g.GRPO;
        b.caption("Решение о приостановлении операций по счетам");
        b.fields({{"Номер:", d.NRESH}, {"от", d.DATERESH}, {"Налоговый орган:", d.KODNO}});
        b.field("Сумма взыскания:", money365OrBlank(d.RSUM));
        b.fields({{"Решение о взыскании:", d.NOMRESHVZ}, {"от", d.DATERESHVZ}});
        b.fields({{"ИНН:", d.INNNP}, {"", d.NAMENP.empty() ? d.FIONP : d.NAMENP}});
    } else if (t == "РЕШЕНОТМЕНА") {
        const G365PROO& d = g.GROO;
        b.caption("Решение об отмене приостановления операций по счетам");
        b.fields({{"Номер:", d.NRESHOT}, {"от", d.DATERESHOT}, {"Налоговый орган:", d.KODNO}});
        b.fields({{"Решение о взыскании:", d.NOMRESHVZ}, {"от", d.DATERESHVZ}});
        b.fields({{"Решение о приостановлении:", d.NOMRESHPR}, {"от", d.DATERESHPR}});
        b.fields({{"", d.NAMENP.empty() ? d.FIONP : d.NAMENP}, {"ИНН:", d.INNNP}});
        b.fields({{"Вид решения:", d.VIDRESH}, {"", d.SZVIDRESH}});
    } else if (t == "ПОРУЧЕНИЕНО") {
        const G365PPNO& d = g.GPNO;
        b.caption("Поручение налогового органа");
        b.fields({{"Номер Поручения:", d.NOMPORUCH},
                  {"Дата Поручения", d.DATEPORUCH},
                  {"Сумма", money365OrBlank(d.RSUM)}});
        b.fields({{"Плательщик ИНН", d.INNPL}, {"Счет", d.ACCPL}, {"", d.NAMEPL}});
    } else if (t == "ЗАПРОСНО") {
        const G365PZNO& d = g.GZNO;
        b.caption("Запрос налогового органа");
        b.fields({{"Номер:", d.NOMZAPR}, {"от", d.DATAZAPR}, {"Налоговый орган:", d.KODNO}});
        b.fields({{"Вид запроса:", d.VIDZAPR}, {"", d.SZVIDZAPR}});
        b.fields({{"Тип запроса:", d.TIPZAPR}, {"", d.SZTIPZAPR}});
        b.fields({{"", d.NAIMNP.empty() ? d.FIOIP : d.NAIMNP}, {"ИНН:", d.INNNP}});
    } else if (t == "ТРЕБОВАНИЕНО") {
        const G365PTRB& d = g.GTRB;
        b.caption("Требование налогового органа");
        b.fields({{"Номер:", d.NOMTREB}, {"от", d.DATATREB}, {"Налоговый орган:", d.KODNO}});
        b.fields({{"Сообщение банка:", d.NOMSOOB}, {"от", d.DATASOOB}});
        b.fields({{"Поручение:", d.NOMPORUCH}, {"от", d.DATAPORUCH}});
        b.fields({{"", d.NAIMUL.empty() ? d.FIOFL : d.NAIMUL},
                  {"ИНН:", d.INNNP},
                  {"Сумма:", d.SUMMAPLAT}});
    } else if (t == "ТРЕБОВАНИЕБГ") {
        const G365PTRG& d = g.GTRG;
        b.caption("Требование налогового органа об уплате денежной суммы по банковской гарантии");
        b.fields({{"Номер:", d.NOMTREB}, {"от", d.DATATREB}, {"Налоговый орган:", d.KODNO}});
        b.fields({{"Банковская гарантия:", d.NOMBG}, {"от", d.DATABG}});
        b.fields({{"", d.NAIMUL.empty() ? d.FIOFL : d.NAIMUL}, {"ИНН:", d.INNNP}});
        b.fields({{"Требование об уплате/ возврате", d.NOMTREBUPL},
                  {"от", d.DATATREBUPL},
                  {"/", d.NOMTREBVOZV},
                  {"от", d.DATATREBVOZV},
                  {"Сумма:", d.SUMMAPLAT}});
    } else if (t == "ОСТАТКИ") {
        const G365PBOS& d = g.GBOS;
        b.caption("Справка об остатках денежных средств");
        b.fields({{"Налоговый орган:", d.KODNO},
                  {"Номер справки:", d.NOMSPRAV},
                  {"Дата формирования справки", d.DATASPRAV}});
        // A certificate names a request or a decision. The request's number is taken when filled,
        // otherwise NOMRESH; the date falls back in the same way on its own.
        b.fields({{"Запрос (решение):", d.NOMZAPR.empty() ? d.NOMRESH : d.NOMZAPR},
                  {"от", d.DATAZAPR.empty() ? d.DATARESH : d.DATAZAPR}});
        b.fields({{"ИНН:", d.INNNP}, {"", d.NAIMNP.empty() ? d.FIOIP : d.NAIMNP}});
        b.field("По состоянию на дату:", d.DATASOOB);
        restList(b, d.AG365P_LISTACC);
    } else {
        // The caller is not told: shortForm returns normally and answer goes on to print the
        // notice and the receipt.
        message("Печать документа ФНС", unknownKind(t) + "||Подробности: PrintFirst_Short");
        exd.mLog(unknownKind(t), 1);
    }
}

// One result is printed from the receipt's own SZDESCR, several as pairs from GCODE, and a count
// of 0 prints nothing. answer passes its G365P_PB here as well, so a change affects confirmations
// and receipts alike.
void receiptCodes(Bands& b, const G365P_KWT& k) {
    if (k.LCOUNT == 1) {
        b.field("Результат проверки:", k.SZDESCR.view());
        return;
    }
    // The count is capped, as in p365ReceiptView: with LCOUNT 40 the entries 0 to 31 are printed.
    for (int32_t i = 0; i < std::min<int32_t>(k.LCOUNT, 32); ++i)
        b.fields({{"", k.GCODE[i].SZCODE.view()}, {"", k.GCODE[i].SZDESCR.view()}});
}

// Closes an answer with the two replies stored in the entry, the notice in SZBUFF1 and the receipt
// in SZBUFF2. For subtype 1 message1 reads the message itself from SZBUFF1, so this function suits
// answers only.
void noticeAndReceipt(Bands& b, const QKVT& e) {
    const std::string code = trimmedRight(e.SZOKUD.view());
    tq365pIzv n;
    m365P_Buff2gIZV(e.SZBUFF1.view(), n);
    b.caption("Извещение подразделения Банка России");
    b.field("Код:", withSecond(code, '1'));
    b.field("Транспортный файл:", e.SZKVT4.view());
    b.field("Файл-извещение:", e.SZFILE1.view());
    // Date and time are trimmed before they are joined, so padding does not open a gap between
    // them; with both empty a single blank is left.
    b.fields(
        {{"На файл:", n.SZFN.view()}, {"Время:", trimmedRight(n.SZDATE.view()) + " " + trimmedRight(n.SZTIME.view())}});
    b.fields({{"Результат проверки:", n.SZCODE.view()}, {"", n.SZDESCR.view()}});
    b.rule();
    // The receipt carries a table of codes and descriptions, so it is kept on the heap rather than
    // the stack.
    const auto k = std::make_unique<G365P_KWT>();
    m365P_Buff2gKWT(e.SZBUFF2.view(), *k);
    b.caption("Извещение МИ ФНС России по ЦОД");
    b.field("Код:", withSecond(code, '2'));
    b.field("Транспортный файл:", e.SZKVT5.view());
    b.field("Файл-извещение:", e.SZFILE2.view());
    b.fields({{"На файл:", k->SZFN.view()},
              {"Время:", trimmedRight(k->SZDATE.view()) + " " + trimmedRight(k->SZTIME.view())}});
    receiptCodes(b, *k);
    b.rule();
}

// The earlier message of the answer from the journal (kind 6 of its sent record).
bool earlierMessage(cEXD& exd, int32_t id, G365PGN& g) {
    // An id of 0 means that answer found no sent record or did not look for one; g then stays as
    // the caller made it.
    if (id == 0)
        return false;
    std::string text, file;
    exd.journal().mGetKVTFileFromDB(id, 6, 0, nullptr, text, file);
    // A text of blanks counts as no message. After parsing, true is returned without a look at the
    // kind, so an unknown one is reported later by shortForm.
    if (trimRight(text).empty())
        return false;
    m365P_Buff2gN(exd, text, g);
    return true;
}

// Prints a received message in full. `first` is the index of the entry's first page in `pages` and
// goes on to savePageCopy, so b must write to that same report.
void message1(cEXD& exd, Bands& b, const QKVT& e, const report::Report& pages, std::size_t first) {
    G365P_FT f;
    mParseFileName365(trimmedRight(e.SZFILE1.view()), 1, f);
    G365PGN g;
    m365P_Buff2gN(exd, e.SZBUFF1.view(), g);
    messageHeader(b, e, "Сообщение из налоговой по 365П");
    service(b, g.GOFFICE);
    const std::string& t = g.GOFFICE.TYPEINF;
    if (t == "РЕШЕНПРИОСТ")
        rpo(b, g.GRPO);
    else if (t == "РЕШЕНОТМЕНА")
        roo(b, g.GROO);
    else if (t == "ПОРУЧЕНИЕНО") {
        pno(b, g.GPNO);
        if (!g.GPNO.VALNOMPORUCH.empty())
            pnoVal(b, g.GPNO);
    } else if (t == "ЗАПРОСНО")
        zno(b, g.GZNO);
    else if (t == "ТРЕБОВАНИЕНО")
        trb(b, g.GTRB);
    else if (t == "ТРЕБОВАНИЕБГ")
        trg(b, g.GTRG);
    else {
        // The header and the service part are already printed and stay. The return skips the page
        // copy and the gap, but mPrintKVT365P can still add the received texts after it.
        message("", unknownKind(t));
        exd.mLog(unknownKind(t), 1);
        return;
    }
    // The copy is made before originals runs, so it does not include the raw texts.
    savePageCopy(exd, f.SZFN.view(), pages, first, "Печать 365П");
    b.gap();
}

// Prints subtypes 2 and 3, a confirmation or an execution by the bank. They differ in titles and
// in how the message referred to is found; from the rule downwards the path is the same.
void answer(cEXD& exd, Bands& b, const QKVT& e) {
    G365P_FT f;
    mParseFileName365(trimmedRight(e.SZFILE3.view()), 1, f);
    // Underscores replace the first two characters of SZOKUD and the rest keeps its position, so
    // index 2 is still the third character: 01B77 becomes __B77 and counts as a document of the
    // bank. The cut to 14 characters limits what the journal search gets.
    std::string code = "__" + (e.SZOKUD.size() > 2 ? trimmedRight(e.SZOKUD.view()).substr(2) : std::string());
    code = code.substr(0, 14);
    const bool bank = code.size() > 2 && code[2] == 'B';
    int32_t id = 0;
    // Subtype 2 is looked up whatever the third character is, subtype 3 when that character is not
    // B. For subtype 3 with B nothing is searched: id stays 0, the right corner gets an empty text
    // and the document is taken from SZBUFF3 below.
    if (e.LSUBTYPE == 2 || !bank)
        id = exd.journal().mFindPrevSent_DTMO_Short(code, 0, trimmedRight(e.SZDTMO.view()),
                                                    trimmedRight(e.SZRNKO.view()));
    b.right(id ? std::to_string(id) : std::string());
    b.title(e.LSUBTYPE == 2 ? "1. Ответы на Подтверждение банка по 365П"
                            : "2. Ответы на исполнение банком по 365П");
    b.line(e.SZSTATUS.view());
    b.field("Код:", e.SZOKUD.view());
    b.field("Архивный файл:", e.SZFNTR.view());
    b.field(e.LSUBTYPE == 2 ? "Файл-подтверждение:" : "Файл - исполнение:", e.SZFILE3.view());
    b.field("Дата сообщения НО:", date8(e.SZDTMO.view()));
    // Without a stored text the earlier message is not quoted, even if id was found; the notice
    // and the receipt still follow.
    if (!trimRight(e.SZBUFF3.view()).empty()) {
        G365PGN earlier;
        bool have = false;
        if (e.LSUBTYPE == 2) {
            // For a confirmation SZBUFF3 is laid out like a receipt and tells only the result of
            // the check, so the message it confirms has to come from the journal by id.
            const auto pb = std::make_unique<G365P_PB>();
            m365P_Buff2gKWT(e.SZBUFF3.view(), *pb);
            b.caption("Подтверждение банка");
            b.fields({{"На файл:", pb->SZFN.view()},
                      {"Время:", trimmedRight(pb->SZDATE.view()) + " " + trimmedRight(pb->SZTIME.view())}});
            receiptCodes(b, *pb);
            have = earlierMessage(exd, id, earlier);
        } else if (bank) {
            // Here the entry holds the document itself, so the journal is not read.
            m365P_Buff2gN(exd, e.SZBUFF3.view(), earlier);
            have = true;
        } else {
            have = earlierMessage(exd, id, earlier);
        }
        // Without this test an empty G365PGN would reach shortForm and be reported as an unknown
        // kind.
        if (have)
            shortForm(exd, b, earlier);
    }
    b.rule();
    noticeAndReceipt(b, e);
    b.gap();
}

// The received texts as they came: the first from the DOS code page, zero bytes as blanks.
void originals(Bands& b, const QKVT& e) {
    bool printed = false;
    if (e.LORIGINBUFF1LEN > 0) {
        // substr limits a length beyond the view to what is there. Zero bytes are replaced before
        // the conversion, so the text after them reaches the page too.
        std::string t(e.SZORIGINBUFF1.view().substr(0, std::size_t(e.LORIGINBUFF1LEN)));
        for (char& c : t)
            if (c == '\0')
                c = ' ';
        b.field("Файл:", e.SZFILE1.view());
        b.multi("", cp866ToCp1251(t));
        printed = true;
    }
    if (e.LORIGINBUFF2LEN > 0) {
        b.field("Файл:", e.SZFILE2.view());
        b.multi("", e.SZORIGINBUFF2.view().substr(0, std::size_t(e.LORIGINBUFF2LEN)));
        printed = true;
    }
    if (printed)
        b.gap();
}

} // namespace print365

int mPrintKVT365P(cEXD& exd, const QKVT& e, report::Report& pages) {
    // Must be taken before pages are added: with 3 pages already in the report, first is 3, the
    // index of the next one.
    const std::size_t first = pages.pages.size();
    Bands b(pages);
    if (e.LSUBTYPE == 1)
        print365::message1(exd, b, e, pages, first);
    else if (e.LSUBTYPE == 2 || e.LSUBTYPE == 3) {
        // Answers print nothing at all when only the messages themselves are printed.
        if (exd.moduleSettings.number(tax_keys::f365P_PrintOnlyOriginMessage) != 0)
            return 0;
        // With the setting on, the function has already returned, so the received texts of an
        // answer are skipped as well.
        print365::answer(exd, b, e);
    }
    // Comes last so that the raw texts follow the formatted part. A subtype outside 1 to 3 prints
    // nothing but these.
    if (exd.moduleSettings.number(tax_keys::fPrintOrigin) != 0)
        print365::originals(b, e);
    return 0;
}

} // namespace tq::modules::tax
