// The prints of the tax office's 440-P documents and of the answers to the bank's 440-P
// messages, laid out as bands down the pages of the report model.
#include "regulators/tax/tax_print.h"
#include "regulators/tax/tax_setting_keys.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_sent_windows.h"
#include "platform/ui_port.h"
#include "regulators/tax/fns_names.h"
#include "regulators/tax/fns_util.h"
#include "regulators/tax/tax_bands.h"

#include <initializer_list>
#include <memory>
#include <utility>

namespace tq::modules::tax {

namespace {

// The payer's name by its kind: a person's three name parts, an organisation's short name.
std::string payerName(const GSVPL& p) {
    // An FPL outside 1 to 4 gives an empty name rather than an error, so callers append the result
    // to their short line without checking it. The kind also decides which member of GSVPL is
    // read: the others are not consulted even if they hold data.
    switch (p.FPL) {
    case 1:
        return mFioText(p.gPLIP.gFIO);
    case 2:
        return cEXD::mShortOrgName(p.gPLUL.SZNAIMUL);
    case 3:
        return mFioText(p.gPLFL.gFIO);
    case 4:
        return mFioText(p.gPFL.gFIO);
    default:
        return {};
    }
}

// Code and name are trimmed on the right and joined by one space. With both parts blank the result
// is that single space, not an empty string, so it cannot be tested with empty() to learn whether
// an office was given.
std::string office(const GSVNO& n) {
    return trimmedRight(n.SZKODNO) + " " + trimmedRight(n.SZNAIMNO);
}

// ---- Common bands of the document prints ---------------------------------------------------

void header(Bands& b, const QKVT& e) {
    messageHeader(b, e, "Сообщение из налоговой по 440П");
}

// The sender's details come from gFile itself, not from the typed document inside it, so this
// works before the type is examined. The label of the identifier is a parameter because the
// document prints and the reply print word it differently.
void service(Bands& b, const gFile& g, std::string_view idLabel) {
    b.caption("Служебная часть");
    b.field("Тип информации:", g.SZTIPINF);
    b.field(idLabel, g.SZIDES);
    b.field("Версия передающей программы:", g.SZVERSPROG);
    b.field("Телефон отправителя:", g.SZTELOTPR);
    b.field("Должность отправителя:", g.SZDOLJOTPR);
    b.field("Фамилия отправителя:", g.SZFAMOTPR);
    b.field("Версия формата:", g.SZVERSFORM);
}

void address(Bands& b, std::string_view title, const GADRRF& a) {
    b.caption(title);
    b.fields({{"Индекс:", a.SZINDEX}, {"Код региона:", a.SZKODREGION}, {"Район:", a.SZRAION}});
    b.fields({{"Город:", a.SZGOROD}, {"Н/пункт:", a.SZNASPUNKT}});
    b.field("Улица:", a.SZULITSA);
    b.fields({{"Дом:", a.SZDOM}, {"Корпус:", a.SZKORPUS}, {"Квартира:", a.SZKVART}});
}

// The payer box by its kind; `full` prints the full form of kind 4 and its own address.
void payer(Bands& b, const GSVPL& p, bool full, bool kinds12Only = false) {
    // The name is taken once for the kinds that print it; kind 2 prints SZNAIMUL in full instead
    // of this short form. With kinds12Only the function leaves before any caption is drawn, so for
    // a person of kind 3 or 4 the box is absent rather than empty.
    const std::string name = payerName(p);
    if (kinds12Only && p.FPL != 1 && p.FPL != 2)
        return;
    switch (p.FPL) {
    case 1:
        b.caption("Налогоплательщик ИП");
        b.field("ИНН:", p.gPLIP.SZINNIP);
        b.field("ФИО:", name);
        break;
    case 2:
        b.caption("Налогоплательщик ЮЛ");
        b.fields({{"ИНН:", p.gPLUL.SZINNUL}, {"КПП:", p.gPLUL.SZKPP}});
        b.line(p.gPLUL.SZNAIMUL);
        break;
    case 3:
        b.caption("Налогоплательщик ФЛ");
        b.field("ИНН:", p.gPLFL.SZINNFL);
        b.field("ФИО:", name);
        break;
    case 4:
        // The short form of kind 4 looks the same as kind 3 on paper, but its data sits in gPFL,
        // not in gPLFL. The two cases therefore cannot be merged by falling through.
        if (!full) {
            b.caption("Налогоплательщик ФЛ");
            b.field("ИНН:", p.gPFL.SZINNFL);
            b.field("ФИО:", name);
            break;
        }
        b.caption("Налогоплательщик ФЛ (полные данные)");
        b.field("ИНН:", p.gPFL.SZINNFL);
        b.field("ФИО:", name);
        b.field("Дата рождения:", p.gPFL.SZDATAROJ);
        b.field("Место рождения:", p.gPFL.SZMESTOROJ);
        b.field("КодДУЛ:", p.gPFL.SZKODDUL);
        b.field("СерНомДок:", p.gPFL.SZSERNOMDOK);
        b.field("ДатаДок:", p.gPFL.SZDATADOK);
        // The index decides whether the payer's own address gets a block. This address belongs to
        // gPFL and is separate from p.gADRRF, which payerAddress prints, so a kind 4 payer can
        // have two address blocks.
        if (!trimmedRight(p.gPFL.gADRRF.SZINDEX).empty())
            address(b, "Адрес плательщика ", p.gPFL.gADRRF);
        break;
    default:
        break;
    }
}

// Without `always` the block appears when the street or the city is filled, which keeps a bare
// caption off the page. With `always` the caption is drawn whatever the fields hold, as the two
// decisions on account operations ask for.
void payerAddress(Bands& b, const GSVPL& p, bool always) {
    if (always || !trimmedRight(p.gADRRF.SZULITSA).empty() || !trimmedRight(p.gADRRF.SZGOROD).empty())
        address(b, "Адрес места нахождения (жительства) налогоплательщика ", p.gADRRF);
}

void bank(Bands& b, const GSVBANK& k) {
    b.caption("Сведения о банке (филиале банка)");
    b.line(k.SZNAIMBANK);
    b.fields({{"БИК:", k.SZBIK}, {"филиал:", k.SZNOMFIL}, {"рег№:", k.SZREGNOM}});
    b.fields({{"ИНН банка:", k.SZINNBANK}, {"КПП банка:", k.SZKPPBANK}});
}

void bankOfRussia(Bands& b, const GUBR& u) {
    b.caption("Сведения о подразделении Банка России");
    b.line(u.SZNAIMUBR);
    b.field("БИК:", u.SZBIK);
    b.fields({{"ИНН Банка России:", u.SZINNBR}, {"КПП  подразделения Банка России:", u.SZKPPUBR}});
}

void head(Bands& b, const GRUKNO& h) {
    b.caption("Руководитель (заместитель руководителя) налогового органа");
    b.field("Чин:", h.SZKLASCHIN);
    b.field("ФИО:", mFioText(h.gFIO));
}

void requestAccounts(Bands& b, const GZapros& z) {
    // The mark "1" replaces the list: PQPOUKAZANNYM is not looked at even if it has entries. With
    // any other mark the accounts are listed, and an empty list prints nothing.
    if (trimmedRight(z.SZPOVSEM) == "1") {
        b.line("По всем счетам");
        return;
    }
    // The label stands beside the first account and later rows get an empty one. Accounts A and B
    // print as the label with A, then a blank label with B, so the numbers stay in the second
    // cell.
    bool first = true;
    for (const tqPoUkazannym& a : z.PQPOUKAZANNYM) {
        b.fields({{first ? "По указанным счетам:" : "", a.SZNOMSCH}});
        first = false;
    }
}

// The account number in groups: NNNNN.NNN.N.NNNNN.NNNNNN.
std::string accountGroups(std::string_view n) {
    // Length is measured after trimming, so a padded 20-character number is still grouped.
    // 40702810900000012345 becomes 40702.810.9.00000.012345. A number of another length comes back
    // trimmed but ungrouped, which also keeps the substr calls within the string.
    n = trimRight(n);
    if (n.size() != 20)
        return std::string(n);
    return std::string(n.substr(0, 5)) + "." + std::string(n.substr(5, 3)) + "." +
           std::string(n.substr(8, 1)) + "." + std::string(n.substr(9, 5)) + "." +
           std::string(n.substr(14, 6));
}

// Shared by GRPO and GROO through matching field names: a new D must have SZNAIMB, SZBIK, SZNOMF,
// gRUKNO and the lists PQSCHET and PQKESP. An empty list loses its caption and heading row too,
// while the bank and the head of the office are printed in every case.
template <class D> void accountDecisionTail(Bands& b, const D& d) {
    b.caption("Банк (филиал), исполняющий Решение ");
    b.line(d.SZNAIMB);
    b.fields({{"БИК:", d.SZBIK}, {"филиал:", d.SZNOMF}});
    if (!d.PQSCHET.empty()) {
        b.caption("Список счетов");
        // The heading and the data rows pass the same widths, which keeps the columns aligned;
        // change them together.
        b.row({3000, 3000}, {"Номер счета", "Вид счета"}, true);
        for (const tqSchet& s : d.PQSCHET)
            b.row({3000, 3000}, {accountGroups(s.SZNOMSCH), trimmedRight(s.SZVIDSCH)});
    }
    if (!d.PQKESP.empty()) {
        b.caption("Сведения о КЭСП");
        b.row({3000, 3000}, {"Идентификатор КЭСП", "Валюта"}, true);
        for (const tqKESP& k : d.PQKESP)
            b.row({3000, 3000}, {trimmedRight(k.SZIDKESP), trimmedRight(k.SZVALKESP)});
    }
    head(b, d.gRUKNO);
}

void orderList(Bands& b, std::string_view title, const std::vector<tqPoruch>& list,
               bool formatted) {
    // One width for each of the six cells, shared by the heading and the data rows. A new column
    // needs an entry here, in the heading and in the row below.
    const std::vector<int> w{900, 1100, 500, 2400, 700, 1600};
    b.gap();
    // The gap has already been drawn, so an empty list still leaves space after the head of the
    // office but gets no caption or table.
    if (list.empty())
        return;
    b.caption(title);
    b.row(w, {"Ном", "Дата", "Вид", "НомСчПл", "ВидСч", "СумПлат"}, true);
    for (const tqPoruch& p : list) {
        // `formatted` selects the sum: FSZSUMPLAT when true, SZSUMPLAT as received when false. The
        // suspended and the recalled orders pass true, the resumed ones false.
        b.row(w, {trimmedRight(p.SZNOMPORUCH), trimmedRight(p.SZDATAPORUCH), trimmedRight(p.SZVIDPORUCH), trimmedRight(p.SZNOMSCHPL),
                  trimmedRight(p.SZVIDSCH), trimmedRight(formatted ? p.FSZSUMPLAT : p.SZSUMPLAT)});
        // This name has no column in the table, so it goes on a band of its own under the order it
        // belongs to.
        b.field("НаимФПоруч", p.SZNAIMFPORUCH);
    }
}

// The lower half of a decision on orders; orderDecisionBand draws the upper half and must be
// called first. They are separate so that GAPO can put the cancelled decision, and GAPZ the
// recalled sum, between them.
void orderDecision(Bands& b, const GAPx& d, std::string_view title,
                   const std::vector<tqPoruch>& list, bool formatted) {
    b.caption("Банк");
    b.line(d.SZBANKPL);
    b.field("БИК:", d.SZBIKBPL);
    head(b, d.gRUKNO);
    orderList(b, title, list, formatted);
}

void orderDecisionBand(Bands& b, const GAPx& d, std::string_view title) {
    b.title(title);
    b.field("Номер решения:", d.SZNOMRESH);
    b.field("Дата решения:", d.SZDATARESH);
    b.field("Налоговый орган:", office(d.gSVNO));
    b.field("ИНННП:", d.SZINNNP);
    b.field("КППНП:", d.SZKPPNP);
}

// The order laid out like a payment order (an order on an account or on electronic money).
void orderBand(Bands& b, const GPoruch& o, std::string_view title, bool kesp) {
    b.title(title);
    b.fields({{"Номер Поручения:", o.SZNOMPORUCH},
              {"Дата Поручения", o.SZDATAPORUCH},
              {"Вид платежа", o.SZVIDPLAT}});
    b.field("Статус", o.SZSTATUS);
    b.field("Сумма", o.FSZSUMPLAT);
    b.caption("Плательщик");
    // `kesp` changes just this third cell: the identifier of the electronic means of payment takes
    // the place of the account number. The rest of the form is common to both kinds of order.
    b.fields({{"ИНН", o.SZINNNP},
              {"КПП", o.SZKPPNP},
              {kesp ? "ИдКЭСП" : "Счет", kesp ? o.SZIDKESP : o.SZNOMSCHPL}});
    b.line(o.SZPLATELSH);
    b.caption("Банк плательщика");
    b.line(o.SZBANKPL);
    b.fields({{"БИК", o.SZBIKBPL}, {"Филиал", o.SZNOMF}, {"Корр.счет", o.SZNOMSCHBPL}});
    b.caption("Получатель");
    b.caption("Банк получателя");
    b.fields({{"БИК", o.SZBIKBPOL}, {"", o.SZBANKPOL}, {"Корр.счет", o.SZNOMSCHBPOL}});
    b.fields({{"ИНН", o.SZINNPOL}, {"КПП", o.SZKPPPOL}, {"Счет", o.SZNOMSCHPOL}});
    b.line(o.SZPOLUCH);
    // These six cells have no heading row, so a reader knows them by position alone, as on a
    // payment order. Keep their order, and keep six widths for six values.
    b.row({1800, 1300, 600, 1200, 1000, 1200},
          {trimmedRight(o.SZKBK), trimmedRight(o.SZOKTMO), trimmedRight(o.SZKODOSN), trimmedRight(o.SZSROKUPLTR), trimmedRight(o.SZNOMTREB),
           trimmedRight(o.SZDATATREB)});
    b.line(o.SZNAZNPL);
    b.fields({{"Вид операции", o.SZVIDOP}, {"Код", o.SZKODPL}});
    b.fields({{"Очер. плат.", o.SZOCHERPL}, {"Наз. Пл.", o.SZNAZPLKOD}});
    b.field("Рез. поле", o.SZRESPOLE);
    b.field("УНКГН:", o.SZUNKGN);
}

// The common end of the two claims, GTRB and GTRG. It prints the full payer form and the bank
// without a condition, whereas requestTail first asks FSVBANK which bank block applies.
void claimTail(Bands& b, const GSVPL& p, const GSVBANK& k, const GRUKNO& h) {
    payer(b, p, true);
    payerAddress(b, p, false);
    bank(b, k);
    head(b, h);
}

void requestBand(Bands& b, const GZapros& z, std::string_view title, std::string_view title2,
                 bool period) {
    b.title(title);
    // The second title is for a heading too long for one line; an empty one is skipped so that it
    // does not leave a blank title band.
    if (!title2.empty())
        b.title(title2);
    b.field("Номер запроса:", z.SZNOMZAPR);
    b.field("Дата запроса:", z.SZDATAZAPR);
    b.field("Налоговый орган:", office(z.gSVNO));
    b.field("КодОснов:", z.SZKODOSNOV);
    b.field("ОсновЗапр:", z.SZOSNOVZAPR);
    b.fields({{"Вид зарпроса:", z.SZVIDZAPR}, {"", z.SZVIDZAPRDESC}});
    b.fields({{"Тип зарпроса:", z.SZTIPZAPR}, {"", z.SZTIPZAPRDESC}});
    // A request for statements covers a span of dates, while the requests for accounts and
    // balances refer to one day. The caller's flag decides which is read: GZSV passes true, GZSN
    // and GZSO pass false.
    if (period)
        b.fields({{"За период:", z.gZAPERIOD.SZDATANACH}, {"", z.gZAPERIOD.SZDATAKON}});
    else
        b.field("По состоянию на дату:", z.SZDATAPOSOST);
}

// `accounts` is false for GZSN, which asks what accounts exist and so prints no list of them.
// `fullPayer` affects payers of kind 4 alone, the one kind with a longer form.
void requestTail(Bands& b, const GZapros& z, bool accounts, bool fullPayer) {
    if (accounts)
        requestAccounts(b, z);
    payer(b, z.gSVPL, fullPayer);
    payerAddress(b, z.gSVPL, false);
    // FSVBANK tells which structure was filled: 1 for a bank, 2 for a division of the Bank of
    // Russia. With another value neither block is printed, and the head of the office follows
    // directly.
    if (z.FSVBANK == 1)
        bank(b, z.gSVBANK);
    else if (z.FSVBANK == 2)
        bankOfRussia(b, z.gUBR);
    head(b, z.gRUKNO);
}

// The short description line and the bands of the group's document; false for a type without
// a print.
bool documentBands(Bands& b, const gFile& g, const QKVT& e, std::string& shortLine) {
    // Each branch asks for two things: that the document is held as the given structure and that
    // SZTIPINF names the matching type. If they disagree, the chain runs on to the end and returns
    // false.
    const std::string& t = g.SZTIPINF;
    // Opens a printed document: the short line, the message header, then the service part. Each
    // branch calls it before its own bands, and it is not called ahead of the type check, so a
    // type without a print leaves no half-drawn header behind.
    auto start = [&](std::string line) {
        shortLine = std::move(line);
        b.line(shortLine);
        header(b, e);
        service(b, g, "Уникальный идентификатор сообщения:");
    };
    if (const GRPO* d = g.as<GRPO>(); d && t == "РЕШНОПРИОС") {
        // The sum is put in brackets when it is not blank, and the name is added for kinds 1 and
        // 2, the same kinds the payer box below admits. A sum of 1500.00 and the name X give
        // "Приостановление (1500.00) X"; for kind 3 the line ends after the sum.
        std::string s = "Приостановление ";
        if (!trimmedRight(d->FSZSUMVZYSK).empty())
            s += "(" + trimmedRight(d->FSZSUMVZYSK) + ")";
        start(s + " " + (d->gSVPL.FPL == 1 || d->gSVPL.FPL == 2 ? payerName(d->gSVPL) : ""));
        b.title("Решение о приостановлении операций по счетам");
        b.field("Номер решения:", d->SZNOMRESHPR);
        b.field("Дата решения:", d->SZDATARESHPR);
        b.field("Налоговый орган:", office(d->gSVNO));
        b.fields({{"Основания:", d->SZKODOSNOV}, {"", d->SZKODOSNOV_DESC}});
        b.multi("Обстоятельства:", d->SZOBSTOJAT);
        b.field("Сумма взыскания:", d->FSZSUMVZYSK);
        b.fields({{"Номер решения о взыскании:", d->SZNOMRESHVZYSK}, {"от:", d->SZDATARESHVZYSK}});
        payer(b, d->gSVPL, false, true);
        // The address is forced here, so it appears even for kinds 3 and 4, whose payer box the
        // line above leaves out.
        payerAddress(b, d->gSVPL, true);
        accountDecisionTail(b, *d);
    } else if (const GROO* d = g.as<GROO>(); d && t == "РЕШНООТМЕН") {
        start("Отмена " + (d->gSVPL.FPL == 1 || d->gSVPL.FPL == 2 ? payerName(d->gSVPL) : ""));
        b.title("Решение об отмене приостановления операций по счетам налогоплательщика");
        b.field("Номер решения:", d->SZNOMRESHOT);
        b.field("Дата решения:", d->SZDATARESHOT);
        b.field("Налоговый орган:", office(d->gSVNO));
        b.fields({{"Основания:", d->SZKODOSNOV}, {"", d->SZKODOSNOV_DESC}});
        b.fields({{"Вид решения:", d->SZVIDRESH}, {"", d->SZVIDRESH_DESC}});
        b.fields({{"Номер решения о взыскании:", d->SZNOMRESHVO}, {"от:", d->SZDATARESHVO}});
        b.fields({{"Номер отмененного решения о приостановлении:", d->SZNOMRESHPR},
                  {"от:", d->SZDATARESHPR}});
        payer(b, d->gSVPL, false, true);
        payerAddress(b, d->gSVPL, true);
        accountDecisionTail(b, *d);
    } else if (const GPNO* d = g.as<GPNO>(); d && t == "ПОРУЧСЧЕТН") {
        start("Списание " + trimmedRight(d->FSZSUMPLAT) + " " + cEXD::mShortOrgName(d->SZPLATELSH));
        orderBand(b, *d, "Поручение налогового органа", false);
        // The currency part belongs to GPNO and not to the shared order form, so it is added after
        // orderBand. It is drawn without a condition, also when gPORVAL is blank.
        b.caption("Поручение на продажу валюты");
        b.field("Номер поручения на продажу валюты", d->gPORVAL.SZNOMPORVAL);
        b.field("Дата Поручения на продажу валюты", d->gPORVAL.SZDATAPORVAL);
        b.field("Номер валютного счета", d->gPORVAL.SZNOMVALSCH);
    } else if (const GPPD* d = g.as<GPPD>(); d && t == "ПОРУЧПЕРЕВ") {
        start("Перечисление  д\\с " + d->SZPLATELSH);
        b.title("Поручение на перечисление денежных средств");
        // This order does not go through orderBand: it identifies a deposit order and a deposit
        // agreement beside its own number, and has none of the tax payment cells.
        b.fields({{"Номер Поручения:", d->SZNOMPORUCH}, {"Дата Поручения:", d->SZDATAPORUCH}});
        b.fields({{"НомПорДеп:", d->SZNOMPORDEP}, {"ДатаПорДеп:", d->SZDATAPORDEP}});
        b.fields({{"НомДогДеп:", d->SZNOMDOGDEP},
                  {"ДатаДогДеп:", d->SZDATADOGDEP},
                  {"НомСчДеп:", d->SZNOMSCHDEP}});
        b.caption("Плательщик");
        b.fields({{"ИНН", d->SZINNNP}, {"КПП", d->SZKPPNP}});
        b.line(d->SZPLATELSH);
        b.caption("Банк плательщика");
        b.fields({{"БИК", d->SZBIKBPL}, {"", d->SZBANKPL}, {"Филиал", d->SZNOMF}});
        b.caption("Получатель");
        b.caption("Банк получателя");
        b.fields({{"БИК", d->SZBIKBPOL}, {"", d->SZBANKPOL}});
        b.fields({{"НомСчПол:", d->SZNOMSCHPOL}, {"ВидСчПол:", d->SZVIDSCHPOL}});
    } else if (const GPKO* d = g.as<GPKO>(); d && t == "ПОРУЧКЭСПН") {
        start("Списание " + trimmedRight(d->FSZSUMPLAT) + " " + d->SZPLATELSH);
        orderBand(b, *d, "Поручение на перевод КЭСП", true);
    } else if (const GAPN* d = g.as<GAPN>(); d && t == "РЕШНОПДПОР") {
        start("Приостановление поручений " + trimmedRight(d->SZINNNP));
        orderDecisionBand(b, *d, "Решение о приостановлении действия поручений на списание");
        orderDecision(b, *d, "Приостановленные поручения", d->PQPRIOSTPORUCH, true);
    } else if (const GAPO* d = g.as<GAPO>(); d && t == "РЕШНООТПОР") {
        start("Возобновление поручений " + trimmedRight(d->SZINNNP));
        orderDecisionBand(b, *d, "Возобновление действий поручений");
        b.field("НомОтмРеш:", d->SZNOMOTMRESH);
        b.field("ДатаОтмРеш:", d->SZDATAOTMRESH);
        orderDecision(b, *d, "Возобновить действие поручений", d->PQVOZOBNPORUCH, false);
    } else if (const GAPZ* d = g.as<GAPZ>(); d && t == "РЕШНОТЗПОР") {
        start("Отзыв не исполненных поручений  " + trimmedRight(d->SZINNNP));
        orderDecisionBand(b, *d, "Отзыв не исполненных поручений");
        b.field("Сумма отзыва:", d->FSZSUMMA);
        orderDecision(b, *d, "Отозванные поручения", d->PQOTOZVPORUCH, true);
    } else if (const GZSN* d = g.as<GZSN>(); d && t == "ЗАПНОНАЛИЧ") {
        start("Запрос о счетах  " + payerName(d->gSVPL));
        requestBand(b, *d, "Запрос о представлении справки о наличии счетов ",
                    " (специальных банковских счетов, вкладов, депозитов)", false);
        requestTail(b, *d, false, false);
    } else if (const GZSO* d = g.as<GZSO>(); d && t == "ЗАПНООСТАТ") {
        start("Запрос о счетах  " + payerName(d->gSVPL));
        requestBand(b, *d, "Запрос об остатках", "", false);
        requestTail(b, *d, true, true);
    } else if (const GZSV* d = g.as<GZSV>(); d && t == "ЗАПНОВЫПИС") {
        start("Запрос выписок  " + payerName(d->gSVPL));
        requestBand(b, *d, "Запрос выписок", "", true);
        requestTail(b, *d, true, true);
    } else if (const GTRB* d = g.as<GTRB>(); d && t == "ТРЕБНОПЕРН") {
        start("Требование  " + payerName(d->gSVPL));
        b.title("Требование");
        b.field("Номер требования:", d->SZNOMTREB);
        b.field("Дата требования:", d->SZDATATREB);
        b.field("Налоговый орган:", office(d->gSVNO));
        // The first pair is a label without a value: it names the group, and the number and date
        // follow on the same band. The other linked documents in the claims are set out the same
        // way.
        b.fields({{"Сообщение банка о неисполнении:", ""},
                  {"номер:", d->SZNOMSOOB},
                  {"дата:", d->SZDATASOOB}});
        b.fields({{"Неисполненное ПП, ПНО", ""},
                  {"номер:", d->SZNOMPORUCH},
                  {"дата:", d->SZDATAPORUCH}});
        b.field("Сумма неперечисленного налога (пени, ...):", d->FSZSUMMAPLAT);
        b.field("КБК:", d->SZKBK);
        b.field("ОКТМО:", d->SZOKTMO);
        b.field("Срок исполнения требования:", d->SZSROKISP);
        b.multi("Сведения о применении мер по взысканию:", d->SZSVEDVZYSK);
        b.field("Фамилия исполнителя:", d->SZFAMISP);
        b.field("Телефон исполнителя:", d->SZTELISP);
        claimTail(b, d->gSVPL, d->gSVBANK, d->gRUKNO);
    } else if (const GTRG* d = g.as<GTRG>(); d && t == "ТРЕБНОУПБГ") {
        start("Требование  " + payerName(d->gSVPL));
        b.title("Требование по БГ");
        b.field("Номер требования:", d->SZNOMTREB);
        b.field("Дата требования:", d->SZDATATREB);
        b.field("Налоговый орган:", office(d->gSVNO));
        b.fields({{"Банковская гарантия:", ""}, {"номер:", d->SZNOMBG}, {"дата:", d->SZDATABG}});
        b.fields({{"Требования об уплате/ возврате:", ""},
                  {"номер:", d->SZNOMTREBUPL},
                  {"дата:", d->SZDATATREBUPL}});
        b.field("Сумма, подлежащая уплате:", d->FSZSUMMAPLAT);
        b.field("Срок уплаты по требованию:", d->SZSROKPLAT);
        b.field("КБК:", d->SZKBK);
        b.field("ОКТМО:", d->SZOKTMO);
        b.field("Фамилия исполнителя:", d->SZFAMISP);
        b.field("Телефон исполнителя:", d->SZTELISP);
        claimTail(b, d->gSVPL, d->gSVBANK, d->gRUKNO);
    } else {
        // Nothing has been drawn at this point, and the caller depends on that when it leaves
        // without saving a copy.
        return false;
    }
    return true;
}

// Prints one code and description for each result; the explanation and the two requisite lines
// appear just when filled. An empty list prints nothing, not even the heading. The bank's
// confirmation and the tax service's receipt share it.
void resultList(Bands& b, const std::vector<tq440PRezultat>& list) {
    if (list.empty())
        return;
    b.line("Результат проверки:");
    for (const tq440PRezultat& r : list) {
        b.fields({{"", r.SZKODREZPROVERKI}, {"", r.SZKODREZPROVERKI_DESC}});
        if (!trimmedRight(r.SZPOYASNENIA).empty())
            b.field("Пояснения", r.SZPOYASNENIA);
        if (!trimmedRight(r.SZKODREKV).empty())
            b.field("КодРекв", r.SZKODREKV);
        if (!trimmedRight(r.SZZNACHREKV).empty())
            b.field("ЗначРекв", r.SZZNACHREKV);
    }
}

// The INN must come from the same member of GSVPL that payerName reads for that kind, or the name
// and number would describe different payers. An unknown kind leaves both blank. Unlike the payer
// box of the two account decisions, kinds 3 and 4 are shown here.
void primaryHeader(Bands& b, const GSVNO& no, const GSVPL& p, std::string_view title) {
    std::string inn;
    switch (p.FPL) {
    case 1:
        inn = p.gPLIP.SZINNIP;
        break;
    case 2:
        inn = p.gPLUL.SZINNUL;
        break;
    case 3:
        inn = p.gPLFL.SZINNFL;
        break;
    case 4:
        inn = p.gPFL.SZINNFL;
        break;
    default:
        break;
    }
    b.fields({{"на сообщение из налоговой:", title}});
    b.line(payerName(p));
    b.field("ИНН:", inn);
    b.fields({{"Налоговый орган:", no.SZKODNO}, {"", no.SZNAIMNO}});
}

void primaryOrderDecision(Bands& b, const GAPx& d, std::string_view title) {
    b.line(title);
    b.field("Номер решения:", d.SZNOMRESH);
    b.field("Дата:", d.SZDATARESH);
    b.field("ИНН:", d.SZINNNP);
    b.field("КПП:", d.SZKPPNP);
}

void primaryRequest(Bands& b, const GZapros& z, std::string_view title) {
    primaryHeader(b, z.gSVNO, z.gSVPL, title);
    b.field("Номер запроса:", z.SZNOMZAPR);
    b.field("Дата запроса:", z.SZDATAZAPR);
    b.fields({{"Вид запроса:", z.SZVIDZAPR}, {"", z.SZVIDZAPRDESC}});
    b.fields({{"Тип запроса:", z.SZTIPZAPR}, {"", z.SZTIPZAPRDESC}});
}

// The short description of the tax office's request that a reply answers.
void primaryBlock(Bands& b, const gFile& g) {
    // The chain repeats the type names and structures of documentBands, so a new type of request
    // has to be added in both places. A type missing here prints nothing and gives the caller no
    // sign of it.
    const std::string& t = g.SZTIPINF;
    if (const GRPO* d = g.as<GRPO>(); d && t == "РЕШНОПРИОС") {
        primaryHeader(b, d->gSVNO, d->gSVPL, "Решение о приостановлении операций по счетам");
        b.fields({{"Номер решения:", d->SZNOMRESHPR}, {"от:", d->SZDATARESHPR}});
        b.field("Сумма взыскания:", d->FSZSUMVZYSK);
        b.fields({{"Номер решения о взыскании:", d->SZNOMRESHVZYSK}, {"от:", d->SZDATARESHVZYSK}});
    } else if (const GROO* d = g.as<GROO>(); d && t == "РЕШНООТМЕН") {
        primaryHeader(b, d->gSVNO, d->gSVPL,
                      "Решение об отмене приостановления операций по счетам");
        b.fields({{"Номер решения об отмене:", d->SZNOMRESHOT}, {"от:", d->SZDATARESHOT}});
        b.fields({{"Номер решения о взыскании:", d->SZNOMRESHVO}, {"от:", d->SZDATARESHVO}});
        b.line("Номер отмененного");
        b.fields({{"решения о приостановлении:", d->SZNOMRESHPR}, {"от:", d->SZDATARESHPR}});
        b.fields({{"Вид решения:", d->SZVIDRESH}, {"", d->SZVIDRESH_DESC}});
    } else if (const GPNO* d = g.as<GPNO>(); d && t == "ПОРУЧСЧЕТН") {
        b.line("Поручение налогового органа на списание ");
        b.fields({{"Номер Поручения:", d->SZNOMPORUCH}, {"Дата Поручения", d->SZDATAPORUCH}});
        b.field("Сумма", d->FSZSUMPLAT);
        b.caption("Плательщик");
        b.fields({{"ИНН", d->SZINNNP}, {"", d->SZPLATELSH}, {"Счет", d->SZNOMSCHPL}});
    } else if (const GPPD* d = g.as<GPPD>(); d && t == "ПОРУЧПЕРЕВ") {
        b.line("Поручение на перечисление денежных средств с депозитного счета");
        b.fields({{"Номер Поручения:", d->SZNOMPORDEP}, {"Дата Поручения", d->SZDATAPORDEP}});
        b.caption("Плательщик");
        b.fields({{"ИНН", d->SZINNNP}, {"", d->SZPLATELSH}, {"Счет", d->SZNOMSCHDEP}});
    } else if (const GPKO* d = g.as<GPKO>(); d && t == "ПОРУЧКЭСПН") {
        b.line("Поручение на перевод электронных денежных средств ");
        b.fields({{"Номер Поручения:", d->SZNOMPORUCH},
                  {"Дата Поручения", d->SZDATAPORUCH},
                  {"Сумма", d->FSZSUMPLAT}});
        b.caption("Плательщик");
        b.fields({{"ИНН", d->SZINNNP}, {"", d->SZPLATELSH}, {"КЭСП", d->SZIDKESP}});
    } else if (const GAPN* d = g.as<GAPN>(); d && t == "РЕШНОПДПОР") {
        primaryOrderDecision(b, *d,
                             "Решение о приостановлении действия поручений на списание и "
                             "перечисление денежных средств со счетов ");
    } else if (const GAPO* d = g.as<GAPO>(); d && t == "РЕШНООТПОР") {
        primaryOrderDecision(b, *d,
                             "Решение о возобновлении действия поручений на списание и "
                             "перечисление денежных средств со счетов");
        b.field("Номер отмененного решения:", d->SZNOMOTMRESH);
        b.field("Дата:", d->SZDATAOTMRESH);
    } else if (const GAPZ* d = g.as<GAPZ>(); d && t == "РЕШНОТЗПОР") {
        primaryOrderDecision(b, *d,
                             "Решение об отзыве не исполненных поручений на списание и "
                             "перечисление денежных средств со счето");
        b.field("Сумма:", d->FSZSUMMA);
    } else if (const GZSN* d = g.as<GZSN>(); d && t == "ЗАПНОНАЛИЧ") {
        primaryRequest(b, *d, "Запрос о представлении справки о наличии счетов");
    } else if (const GZSO* d = g.as<GZSO>(); d && t == "ЗАПНООСТАТ") {
        primaryRequest(b, *d, "Запрос об остатках на счетах");
    } else if (const GZSV* d = g.as<GZSV>(); d && t == "ЗАПНОВЫПИС") {
        primaryRequest(b, *d, "Запрос выписок по счетам");
    } else if (const GTRB* d = g.as<GTRB>(); d && t == "ТРЕБНОПЕРН") {
        primaryHeader(b, d->gSVNO, d->gSVPL,
                      "Требование о перечислении налога, сбора, пени, штрафа ");
        b.fields({{"Номер требования:", d->SZNOMTREB}, {"Дата:", d->SZDATATREB}});
        b.fields({{"Сообщение банка:", ""}, {"Номер:", d->SZNOMSOOB}, {"Дата:", d->SZDATASOOB}});
        b.line("Неисполненное платежное поручение (поручение налогового органа):");
        b.fields({{"Номер:", d->SZNOMPORUCH}, {"Дата:", d->SZDATAPORUCH}});
        b.field("Сумма:", d->FSZSUMMAPLAT);
    } else if (const GTRG* d = g.as<GTRG>(); d && t == "ТРЕБНОУПБГ") {
        primaryHeader(b, d->gSVNO, d->gSVPL,
                      "Требование об уплате денежной суммы по банковской гарантии");
        b.fields({{"Номер требования:", d->SZNOMTREB}, {"Дата:", d->SZDATATREB}});
        b.fields({{"Банковская гарантия:", ""}, {"Номер:", d->SZNOMBG}, {"Дата:", d->SZDATABG}});
        b.fields({{"Требование об уплате", ""},
                  {"Номер:", d->SZNOMTREBUPL},
                  {"Дата:", d->SZDATATREBUPL}});
        b.fields({{"Сумма:", d->FSZSUMMAPLAT}, {"Срок:", d->SZSROKPLAT}});
    }
}

} // namespace

// Returns 0 whether or not the type has a print, so the result does not tell them apart;
// mPrintView looks at the page list instead. The document stays with the caller, who frees it.
int mPrint_gFile(cEXD& exd, const gFile& g, const QKVT& entry, report::Report& pages) {
    // The report may already hold pages of earlier documents. The count is taken before drawing so
    // that savePageCopy knows where this document starts; taken afterwards, it would point past
    // its pages.
    const std::size_t first = pages.pages.size();
    Bands b(pages);
    std::string shortLine;
    if (!documentBands(b, g, entry, shortLine))
        return 0;
    savePageCopy(exd, entry.SZFILE1.view(), pages, first, "Печать 440П");
    return 0;
}

// Prints the answers to one of the bank's messages on a single form: SZBUFF1 holds the Bank of
// Russia notice, SZBUFF2 the tax service's receipt, SZBUFF3 the bank's confirmation. Subtypes
// other than 2 and 3 return before the report is touched.
int mPrintReply(cEXD& exd, const QKVT& e, report::Report& pages) {
    if (e.LSUBTYPE != 2 && e.LSUBTYPE != 3)
        return 0;
    gFile notice, receipt, confirmation, primary;
    // A blank buffer is not decoded and its gFile keeps its initial state. The decoding results
    // are not checked here: the as<> tests further down find out whether there is a notice or a
    // receipt to show.
    if (!trimRight(e.SZBUFF1.view()).empty())
        mBuff2gFile(exd, e.SZBUFF1.view(), notice);
    if (!trimRight(e.SZBUFF2.view()).empty())
        mBuff2gFile(exd, e.SZBUFF2.view(), receipt);
    const bool haveConfirmation = !trimRight(e.SZBUFF3.view()).empty();

    // The tax office's request the reply answers.
    const std::string okud = trimmedRight(e.SZOKUD.view());
    // The reply carries its own OKUD, so it is first turned into the code of the request. That
    // key, the date and the RNKO together select the journal record; 0 means that none was found.
    const std::string key = mGetRequestOKUD440(okud);
    const int32_t idPrimary = exd.journal().mFindPrevSent_DTMO_Short(
        key, 0, trimmedRight(e.SZDTMO.view()), trimmedRight(e.SZRNKO.view()));
    bool havePrimary = false;
    if (idPrimary) {
        std::string text, file;
        exd.journal().mGetKVTFileFromDB(idPrimary, 24, 0, nullptr, text, file);
        // A decoding error is tolerated if the type was still recognised, since primaryBlock
        // chooses its layout by SZTIPINF. A record found with blank text leaves havePrimary false
        // and, unlike a missing record, shows no message.
        if (!trimRight(text).empty())
            havePrimary = mBuff2gFile(exd, text, primary) == 0 || !primary.SZTIPINF.empty();
    } else {
        message("Отдадка", "Первичный запрос ФНС не найден: ответ печатается без него.||Подробности: "
                           "440P печать reply1:|не найден первичный запрос ФНС|OKUD = " + okud +
                               "|OKUD для поиска = " + key + "|RNKO: " + trimmedRight(e.SZRNKO.view()) +
                               "|DTMO: " + trimmedRight(e.SZDTMO.view()));
    }

    Bands b(pages);
    // Two journal numbers at the right edge: the request's first, then that of the sent record. A
    // zero is printed as an empty string, so that it is not read as a real number.
    b.right(idPrimary ? std::to_string(idPrimary) : std::string());
    b.right(e.ID_SENT ? std::to_string(e.ID_SENT) : std::string());
    b.title(e.LSUBTYPE == 2 ? "1. Ответы на Подтверждение банка по 440П"
                            : "2. Ответы на исполнение банком по 440П");
    b.line(e.SZSTATUS.view());
    b.field("Код:", okud);
    b.field("Файл-подтверждение:", e.SZFILE3.view());
    b.field("Архивный файл:", e.SZFNTR.view());
    b.field("Дата сообщения НО:", date8(e.SZDTMO.view()));
    // The confirmation is shown for subtype 2, the answers to the confirmation itself. For subtype
    // 3 the buffer is neither decoded nor printed, even if it is filled.
    if (e.LSUBTYPE == 2 && haveConfirmation) {
        mBuff2gFile(exd, e.SZBUFF3.view(), confirmation);
        // An empty GPB lets the block be drawn without null checks when the buffer does not decode
        // to one: the captions stay and the values are blank. The notice and the receipt below use
        // the same device.
        static const GPB none{};
        const GPB* pb = confirmation.as<GPB>();
        if (!pb)
            pb = &none;
        b.caption("Подтверждение банка");
        b.field("На файл:", pb->SZIMAFAILA);
        b.field("Время:", pb->SZDATAVREMYAPROVERKI);
        resultList(b, pb->PQREZULTAT);
    }
    if (havePrimary)
        primaryBlock(b, primary);
    b.rule();

    static const GIZV noIzv{};
    const GIZV* izv = notice.as<GIZV>() ? notice.as<GIZV>() : &noIzv;
    b.caption("Извещение подразделения Банка России");
    // The code shown is derived from the reply's OKUD, not read from the notice: '1' is passed for
    // the Bank of Russia notice and '2' for the tax service's receipt. It is therefore printed
    // even while the notice has not come.
    b.field("Код:", withSecond(okud, '1'));
    b.field("Транспортный файл:", e.SZKVT4.view());
    b.field("Файл-извещение:", e.SZFILE1.view());
    b.field("На файл:", izv->SZIMAFAILA);
    b.field("Время:", izv->SZDATAVREMYAPROVERKI);
    b.fields({{"Результат проверки:", izv->SZKODREZPROVERKI}, {"", izv->SZKODREZPROVERKI_DESC}});
    b.field("Пояснения:", izv->SZPOYASNENIA);
    b.field("ДатаВремяПериода:", izv->SZDATAVREMYAPERIODA);
    service(b, notice, "ИдЭС:");
    b.rule();

    static const GKWT noKwt{};
    const GKWT* kwt = receipt.as<GKWT>() ? receipt.as<GKWT>() : &noKwt;
    b.caption("Извещение МИ ФНС России по ЦОД");
    b.field("Код:", withSecond(okud, '2'));
    b.field("Транспортный файл:", e.SZKVT5.view());
    b.field("Файл-извещение:", e.SZFILE2.view());
    b.field("На файл:", kwt->SZIMAFAILA);
    b.field("Время:", kwt->SZDATAVREMYAPROVERKI);
    resultList(b, kwt->PQREZULTAT);
    service(b, receipt, "ИдЭС:");
    b.rule();

    // The typed pointers pb, izv and kwt were obtained from these objects, so freeing waits until
    // the last band is written. The list includes files that were not filled; a new return between
    // the decoding and this loop would have to free them too.
    for (gFile* g : {&notice, &receipt, &confirmation, &primary})
        mFree_gFile(*g);
    return 0;
}

int mPrintKVT(cEXD& exd, const QKVT& e, report::Report& pages) {
    // Bit 64 of LFLAG keeps an entry out of printing, whatever its subtype and other bits: 65 (64
    // + 1) is skipped, 63 and 128 go on.
    if (uint32_t(e.LFLAG) & 64u)
        return 0;
    // Subtype 1 is the tax office's own message. The decoding result is not checked, because a
    // document that was not recognised falls out in mPrint_gFile without pages.
    if (e.LSUBTYPE == 1) {
        gFile g;
        mBuff2gFile(exd, e.SZBUFF1.view(), g);
        mPrint_gFile(exd, g, e, pages);
        // mPrint_gFile takes the document as const and does not release it, so the one who decoded
        // it does.
        mFree_gFile(g);
    } else if ((e.LSUBTYPE == 2 || e.LSUBTYPE == 3) &&
               exd.moduleSettings.number(tax_keys::f365P_PrintOnlyOriginMessage) == 0) {
        // A nonzero setting suppresses the replies alone; the messages of subtype 1 above are
        // printed regardless of it.
        mPrintReply(exd, e, pages);
    }
    return 0;
}

// Shows one decoded document in the report window. It builds a report of its own, so an empty page
// list afterwards means that this document has no print, and then no window opens.
int mPrintView(cEXD& exd, const gFile& g) {
    report::Report r;
    r.title = "440П";
    // The document is shown without a journal entry, but the header and the name for the page copy
    // are read from one, so a blank entry is passed.
    const auto blank = std::make_unique<QKVT>(); // large: kept off the stack
    mPrint_gFile(exd, g, *blank, r);
    if (r.pages.empty())
        return 0;
    // No bound windows means a run without a user interface: the print is reported in the log
    // instead of shown, and the function still returns 0.
    if (ExdSentWindows* w = ExdSentWindows::bound())
        w->mShowReport(r);
    else
        exd.mLog("Печать 440П: отчет не показан, программа работает без окон", 2);
    return 0;
}

} // namespace tq::modules::tax
