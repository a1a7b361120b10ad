/*
 * Turns a parsed tax-service document into a description of a window (tabs, groups, rows) and
 * passes it to the bound view windows. p440View puts the service tab first, then picks a builder
 * by the document's type text and its parsed structure together; the builder sets the caption and
 * appends the document tab. The builders share small helpers for rows and groups, and some also
 * add to the service tab, so that tab must exist before they run. mView_gFile shows the result or
 * reports a type without a window; mViewBuff parses raw text, views it and frees it.
 */
#include "regulators/tax/tax_view.h"

#include "exchange/core/exd.h"
#include "platform/ui_port.h"
#include "regulators/tax/tax_print.h"

namespace tq::modules::tax {

namespace {

using Row = P440ViewRow;

// A row with a single value box. The texts come by value, so a temporary is moved into the row and
// a field of the document is copied: the view does not depend on the document's strings.
Row row(std::string label, std::string value, std::string tip = {}) {
    return {std::move(label), {std::move(value)}, std::move(tip)};
}

// One label over three boxes: surname, first name, patronymic. An empty part still takes its box,
// so the other two keep their places.
Row rows3(std::string label, const GFIO& f) {
    return {std::move(label), {f.SZFAMILIA, f.SZIMY, f.SZOTCHESTVO}, {}};
}

// The same as row(), with the box marked for long text such as a bank name or the grounds of a
// request.
Row multi(std::string label, std::string value, std::string tip = {}) {
    Row r = row(std::move(label), std::move(value), std::move(tip));
    r.multiLine = true;
    return r;
}

// The office's code and name side by side under one label; claims, requests and decisions share
// it.
Row taxOffice(const GSVNO& n) {
    return {"Налоговая:", {n.SZKODNO, n.SZNAIMNO}, {}};
}

// Reads only the fields kept in gFile itself, so it works whatever structure the document holds,
// even for a type that has no window.
P440ViewTab serviceTab(const gFile& g) {
    P440ViewGroup s;
    s.rows = {row("ИдЭС:", g.SZIDES, "Уникальный идентификатор сообщения (GUID)"),
              row("ТипИнф:", g.SZTIPINF, "Тип информации"),
              row("ВерсПрог:", g.SZVERSPROG,
                  "Версия передающей программы: <наименование><пробел><версия>"),
              row("ТелОтпр:", g.SZTELOTPR, "Телефон отправителя"),
              row("ДолжОтпр:", g.SZDOLJOTPR, "Должность отправителя"),
              row("ФамОтпр:", g.SZFAMOTPR, "Фамилия отправителя"),
              row("ВерсФорм", g.SZVERSFORM, "Версия формата: 3.00"),
              row("КолДок:", ""),
              row("НомЧасти:", "")};
    return {"Служебная часть", {std::move(s)}};
}

// The signing head of the office. Claims and the statement and balance requests append it to the
// service tab; the request for the existence of accounts and the decisions put it at the end of
// the document tab.
P440ViewGroup headBlock(const GRUKNO& r) {
    P440ViewGroup h;
    h.rows = {row("КласЧинРук:", r.SZKLASCHIN), rows3("ФИОРук:", r.gFIO)};
    return h;
}

// Which payer tabs a window has.
enum class Payers { All, BalanceRequest, EntrepreneurAndEntity };

// The payer sheet: only the tab FPL names is visible; none for another kind.
P440ViewGroup payerSheet(const GSVPL& p, Payers have) {
    P440ViewGroup s;
    // FPL selects which of the payer structures is read, and the others are not looked at. For
    // example, FPL 4 reads gPFL in a claim, gPLFL in a balance request, and no structure in a
    // suspension decision, where the sheet then has no title.
    const int32_t k = p.FPL;
    if (k == 1) {
        s.title = "ИП";
        s.rows = {row("ИНН:", p.gPLIP.SZINNIP), rows3("ФИО:", p.gPLIP.gFIO)};
    } else if (k == 2) {
        s.title = "Юр/лицо";
        s.rows = {row("ИНН:", p.gPLUL.SZINNUL), row("КПП:", p.gPLUL.SZKPP),
                  row("Наим:", p.gPLUL.SZNAIMUL)};
    } else if ((k == 3 && have != Payers::EntrepreneurAndEntity) ||
               (k == 4 && have == Payers::BalanceRequest)) {
        // The balance request has one tab for both kinds of natural person.
        s.title = "Физ.лицо";
        s.rows = {row("ИНН:", p.gPLFL.SZINNFL), rows3("ФИО:", p.gPLFL.gFIO)};
    } else if (k == 4 && have == Payers::All) {
        s.title = "Физ.лицо";
        s.rows = {row("ИНН:", p.gPFL.SZINNFL), rows3("ФИО:", p.gPFL.gFIO)};
    }
    // The address is common to the payer kinds and is added outside the choice above, so a sheet
    // of an unlisted kind still holds this one row of nine boxes.
    const GADRRF& a = p.gADRRF;
    s.rows.push_back({"АдрНП:",
                      {a.SZINDEX, a.SZKODREGION, a.SZRAION, a.SZGOROD, a.SZNASPUNKT, a.SZULITSA,
                       a.SZDOM, a.SZKORPUS, a.SZKVART},
                      {}});
    return s;
}

P440ViewGroup bankTab(const GSVBANK& b) {
    P440ViewGroup g;
    g.title = "СвБанк - Сведения о банке (филиале банка)";
    g.rows = {row("РегНом:", b.SZREGNOM, "Регистрационный номер банка по КГРКО"),
              row("НомФил:", b.SZNOMFIL, "Номер филиала, 0 для головного банка"),
              row("БИК:", b.SZBIK),
              row("ИНН:", b.SZINNBANK),
              row("КПП:", b.SZKPPBANK),
              row("НаимБанк:", b.SZNAIMBANK, "Сокращенное  наименование банка(филиала)")};
    return g;
}

// Takes the place of bankTab in a request whose FSVBANK is 2: the addressee is then a division of
// the Bank of Russia.
P440ViewGroup ubrTab(const GUBR& u) {
    P440ViewGroup g;
    g.title = "Сведения о подразделении Банка России";
    g.rows = {row("БИК:", u.SZBIK), row("ИННБР:", u.SZINNBR), row("КППУБР:", u.SZKPPUBR),
              row("НаимУБР:", u.SZNAIMUBR)};
    return g;
}

// The table of orders shared by the three decisions on orders. Heads, widths, alignment and the
// cells of a row are matched by position: a column added or moved in one must be changed in all
// four.
P440ViewList orderList(const std::vector<tqPoruch>& orders) {
    P440ViewList l;
    l.heads = {"НомПоруч", "ДатаПоруч", "ВидПоруч|Код", "ВидПоруч|ВидПоручПоясн",
               "НомСчПл",  "ВидСч",     "СумПлат",      "НаимФПоруч"};
    l.widths = {6, 10, 1, 30, 20, 25, 20, 50};
    // Only the seventh column, the sum, is aligned to the right.
    l.right = {false, false, false, false, false, false, true, false};
    for (const tqPoruch& p : orders)
        l.rows.push_back({p.SZNOMPORUCH, p.SZDATAPORUCH, p.SZVIDPORUCH, p.SZVIDPORUCH_DESC,
                          p.SZNOMSCHPL, p.SZVIDSCH, p.FSZSUMPLAT, p.SZNAIMFPORUCH});
    return l;
}

// The accounts or electronic-money means of a decision: the means when there are any.
P440ViewGroup accountsOf(const std::vector<tqKESP>& kesp, const std::vector<tqSchet>& schet) {
    P440ViewGroup g;
    // Electronic-money means win over accounts: with one means and three accounts the list has one
    // row and the accounts are not shown.
    if (!kesp.empty()) {
        g.hasList = true;
        g.list.heads = {"ИдКЭСП", "ВалКЭСП"};
        g.list.widths = {20, 3};
        for (const tqKESP& k : kesp)
            g.list.rows.push_back({k.SZIDKESP, k.SZVALKESP});
    } else if (!schet.empty()) {
        g.hasList = true;
        g.list.heads = {"Счет", "Тип Счета"};
        g.list.widths = {20, 80};
        for (const tqSchet& s : schet)
            g.list.rows.push_back({s.SZNOMSCH, s.SZVIDSCH});
    }
    // With neither means nor accounts the group goes back without a list, and the caller still
    // adds it to its tab.
    return g;
}

void claimView(const gFile& g, P440View& v, const std::string& type) {
    P440ViewTab doc{"Требование", {}};
    P440ViewGroup d;
    // The structure decides which fields are shown. p440View has already checked that it agrees
    // with the type text, so one of the two branches runs.
    if (const GTRG* t = g.as<GTRG>()) {
        d.rows = {row("НомТреб:", t->SZNOMTREB),
                  row("ДатаТреб:", t->SZDATATREB),
                  row("НомБГ:", t->SZNOMBG),
                  row("ДатаБГ:", t->SZDATABG),
                  row("НомТребУпл:", t->SZNOMTREBUPL),
                  row("ДатаТребУпл:", t->SZDATATREBUPL),
                  row("СуммаПлат:", t->FSZSUMMAPLAT),
                  row("СрокПлат:", t->SZSROKPLAT),
                  row("КБК:", t->SZKBK),
                  row("ОКТМО:", t->SZOKTMO),
                  row("ФамИсп:", t->SZFAMISP),
                  row("ТелИсп:", t->SZTELISP),
                  taxOffice(t->gSVNO)};
        doc.groups = {d, payerSheet(t->gSVPL, Payers::All), bankTab(t->gSVBANK)};
        // tabs[0] is the service tab pushed by p440View. It is reached before the document tab is
        // appended, so no reference into the vector is kept across its growth.
        v.tabs[0].groups.push_back(headBlock(t->gRUKNO));
    } else if (const GTRB* t = g.as<GTRB>()) {
        d.rows = {row("НомТреб:", t->SZNOMTREB),       row("ДатаТреб:", t->SZDATATREB),
                  row("НомСооб:", t->SZNOMSOOB),       row("ДатаСооб:", t->SZDATASOOB),
                  row("НомПоруч:", t->SZNOMPORUCH),    row("ДатаПоруч:", t->SZDATAPORUCH),
                  row("СуммаПлат:", t->FSZSUMMAPLAT),  row("КБК:", t->SZKBK),
                  row("ОКТМО:", t->SZOKTMO),           row("СрокИсп:", t->SZSROKISP),
                  multi("СведВзыск:", t->SZSVEDVZYSK), row("ФамИсп:", t->SZFAMISP),
                  row("ТелИсп:", t->SZTELISP),         taxOffice(t->gSVNO)};
        doc.groups = {d, payerSheet(t->gSVPL, Payers::All), bankTab(t->gSVBANK)};
        v.tabs[0].groups.push_back(headBlock(t->gRUKNO));
    }
    // The caption follows the type text, not the structure.
    v.caption = type == "ТРЕБНОУПБГ" ? "Просмотр TRG" : "Просмотр TRB";
    v.tabs.push_back(std::move(doc));
}

const char* kDateTip =
    "Представить справку о наличии счетов (вкладов, депозитов) по состоянию на дату";
const char* kOsnovTip =
    "Код основания запроса: четыре знака; первая позиция - вид запроса. Вторая, третья и "
    "четвертая позиция настоящего кода принимают значение = 0, если <ВидЗапр> = 6";

// Shared by three requests, told apart by `kind`: 1 existence of accounts, 2 balances, 3
// statement. The kind decides the date row, the payer tabs, the account list and where the head's
// block goes.
void requestView(const GZapros& z, P440View& v, const std::string& caption,
                 const std::string& title, int kind) {
    P440ViewTab doc{title, {}};
    P440ViewGroup d;
    d.rows = {row("НомЗапр:", z.SZNOMZAPR),
              row("ДатаЗапр:", z.SZDATAZAPR, kDateTip),
              taxOffice(z.gSVNO),
              row("КодОснов:", z.SZKODOSNOV, kOsnovTip),
              multi("ОсновЗапр:", z.SZOSNOVZAPR, "Мотивировочная часть запроса"),
              {"ВидЗапр:", {z.SZVIDZAPR, z.SZVIDZAPRDESC}, {}},
              {"ТипЗапр:", {z.SZTIPZAPR, z.SZTIPZAPRDESC}, {}}};
    // A statement covers a period and shows its start and end in one row; the other two kinds show
    // a single date.
    if (kind == 3)
        d.rows.push_back({"За период:", {z.gZAPERIOD.SZDATANACH, z.gZAPERIOD.SZDATAKON}, kDateTip});
    else
        d.rows.push_back(row("ДатаПоСост:", z.SZDATAPOSOST, kDateTip));
    doc.groups.push_back(std::move(d));
    doc.groups.push_back(payerSheet(z.gSVPL, kind == 2 ? Payers::BalanceRequest : Payers::All));
    // A request names either a bank or a division of the Bank of Russia; with any other FSVBANK
    // neither group is added.
    if (z.FSVBANK == 1)
        doc.groups.push_back(bankTab(z.gSVBANK));
    else if (z.FSVBANK == 2)
        doc.groups.push_back(ubrTab(z.gUBR));
    // A request for the existence of accounts has no accounts to list, so its tab ends with the
    // head's block.
    if (kind == 1) {
        doc.groups.push_back(headBlock(z.gRUKNO));
    } else {
        // The statement and balance requests: all accounts, or the list of those named.
        P440ViewGroup acc;
        // Only the exact text "1" means all accounts. Any other value, an empty one included,
        // gives the list, which may then have no rows.
        if (z.SZPOVSEM == "1") {
            acc.title = "По всем счетам";
        } else {
            acc.title = "По указанным счетам";
            acc.hasList = true;
            // The list of accounts; a request names the accounts only, not their type.
            acc.list.heads = {"Счет", "Тип Счета"};
            acc.list.widths = {20, 80};
            // The second cell stays blank but must be there, since the list has two columns.
            for (const tqPoUkazannym& p : z.PQPOUKAZANNYM)
                acc.list.rows.push_back({p.SZNOMSCH, ""});
        }
        doc.groups.push_back(std::move(acc));
        v.tabs[0].groups.push_back(headBlock(z.gRUKNO));
    }
    v.caption = caption;
    v.tabs.push_back(std::move(doc));
}

// Shared by the decisions that suspend, resume and recall orders. Their common fields are read
// through GAPx; the orders come as a separate argument because each structure keeps them under a
// different name.
void ordersDecisionView(const GAPx& a, P440View& v, const std::string& caption,
                        const std::string& title, const std::string& listTitle,
                        const std::vector<tqPoruch>& orders, bool cancel, bool recall) {
    P440ViewTab doc{title, {}};
    P440ViewGroup d;
    d.rows = {row("НомРеш:", a.SZNOMRESH),
              row("ДатаРеш:", a.SZDATARESH),
              {"Банк:", {a.SZBIKBPL, a.SZBANKPL}, {}},
              row("ИНННП:", a.SZINNNP),
              row("КППНП:", a.SZKPPNP)};
    // The sum belongs to the recall alone. It goes in before the office row, which closes the
    // group for all three decisions.
    if (recall)
        d.rows.push_back(row("Сумма:", a.FSZSUMMA));
    // A cancelling decision also names the decision it cancels, by number and date.
    if (cancel) {
        d.rows.push_back(row("НомОтмРеш:", a.SZNOMOTMRESH));
        d.rows.push_back(row("ДатаОтмРеш:", a.SZDATAOTMRESH));
    }
    d.rows.push_back(taxOffice(a.gSVNO));
    P440ViewGroup list;
    list.title = listTitle;
    list.hasList = true;
    list.list = orderList(orders);
    doc.groups = {std::move(d), std::move(list), headBlock(a.gRUKNO)};
    v.caption = caption;
    v.tabs.push_back(std::move(doc));
}

// Serves both the order on an account and the order on electronic money. `wallet` replaces the
// payer's account with the identifier of the means, drops the currency-order rows and picks the
// caption.
void orderView(const GPoruch& p, P440View& v, bool wallet) {
    P440ViewTab doc{"Поручение налогового органа", {}};
    P440ViewGroup d;
    Row sum{"СуммаПлат:", {p.FSZSUMPLAT, p.SZSTATUS}, "Статус составителя расчетного документа (101)"};
    // Boxes are counted from 0: box 0 is the sum, box 1 the status, so the tip starts at the
    // second box.
    sum.tipFrom = 1; // the tip is the status box's
    d.rows = {row("№ поруч:", p.SZNOMPORUCH), row("Дата поруч:", p.SZDATAPORUCH),
              row("Вид пл.:", p.SZVIDPLAT), std::move(sum)};
    P440ViewGroup payer{"Плательщик", {}};
    payer.rows = {row("ИНН:", p.SZINNNP),
                  row("КПП:", p.SZKPPNP),
                  wallet ? row("ИдКЭСП:", p.SZIDKESP) : row("Счет:", p.SZNOMSCHPL),
                  row("Плат.:", p.SZPLATELSH),
                  row("БИК:", p.SZBIKBPL),
                  row("Счет:", p.SZNOMSCHBPL),
                  multi("Банк:", p.SZBANKPL),
                  row("НомФил:", p.SZNOMF)};
    P440ViewGroup payee{"Получатель", {}};
    payee.rows = {row("БИК:", p.SZBIKBPOL),  row("Счет:", p.SZNOMSCHBPOL),
                  row("Банк:", p.SZBANKPOL), row("ИНН:", p.SZINNPOL),
                  row("КПП:", p.SZKPPPOL),   row("Счет:", p.SZNOMSCHPOL),
                  row("Получ.:", p.SZPOLUCH)};
    P440ViewGroup tail;
    tail.rows = {row("", p.SZKBK, "Код бюджетной классификации (104)"),
                 row("", p.SZOKTMO, "Код ОКАТО (105)"),
                 row("", p.SZKODOSN, "Основание налогового платежа (106)"),
                 row("", p.SZSROKUPLTR, "Налоговый период (107)"),
                 row("", p.SZNOMTREB, "Номер налогового документа (108)"),
                 row("", p.SZDATATREB, "Дата налогового документа (109)"),
                 multi("", p.SZNAZNPL),
                 row("Вид:", p.SZVIDOP),
                 row("Очер:", p.SZOCHERPL),
                 row("УНКГН:", p.SZUNKGN)};
    // The details of the currency order and its account are shown only for an order on an account.
    if (!wallet) {
        tail.rows.push_back(row("НомПорВал", p.gPORVAL.SZNOMPORVAL));
        tail.rows.push_back(row("ДатаПорВал", p.gPORVAL.SZDATAPORVAL));
        tail.rows.push_back(row("НомВалСч", p.gPORVAL.SZNOMVALSCH));
    }
    doc.groups = {std::move(d), std::move(payer), std::move(payee), std::move(tail)};
    v.caption = wallet ? "Просмотр PKO" : "Просмотр PNO";
    v.tabs.push_back(std::move(doc));
}

// The order to move money from a deposit account. Its payee group also carries the number and date
// of the tax office's order it refers to.
void depositOrderView(const GPPD& p, P440View& v) {
    P440ViewTab doc{"Поручение на перечисление денежных средств", {}};
    const char* depTip = "Номер депозитного счета";
    P440ViewGroup d;
    d.rows = {row("НомПорДеп:", p.SZNOMPORDEP, "Номер Поручения на перечисление"),
              row("ДатаПорДеп:", p.SZDATAPORDEP, "Дата составления Поручения на перечисление"),
              row("НомДогДеп:", p.SZNOMDOGDEP, depTip), row("ДатаДогДеп", p.SZDATADOGDEP, depTip),
              row("НомСчДеп:", p.SZNOMSCHDEP, depTip)};
    P440ViewGroup payer{"Плательщик", {}};
    payer.rows = {row("ИНН:", p.SZINNNP),  row("КПП:", p.SZKPPNP),   row("Плат.:", p.SZPLATELSH),
                  row("БИК:", p.SZBIKBPL), row("Банк:", p.SZBANKPL), row("НомФил:", p.SZNOMF)};
    P440ViewGroup payee{"Получатель", {}};
    payee.rows = {
        row("БИК:", p.SZBIKBPOL),
        row("Банк:", p.SZBANKPOL),
        row("НомСчПол:", p.SZNOMSCHPOL,
            "Номер счета налогоплательщика, на который перечисляются денежные средства"),
        row("ВидСчПол:", p.SZVIDSCHPOL, "Вид счета, на который перечисляются денежные средства"),
        row("НомПоруч:", p.SZNOMPORUCH, "Номер Поручения налогового органа,  реквизит (3)"),
        row("ДатаПоруч:", p.SZDATAPORUCH,
            "Дата составления Поручения налогового органа, реквизит (4)")};
    doc.groups = {std::move(d), std::move(payer), std::move(payee)};
    v.caption = "Просмотр PPD";
    v.tabs.push_back(std::move(doc));
}

void suspendView(const GRPO& r, P440View& v) {
    P440ViewTab doc{"Решение о приостановлении операций по счетам", {}};
    P440ViewGroup d;
    d.rows = {
        row("НомРешПр:", r.SZNOMRESHPR),
        row("ДатаРешПр:", r.SZDATARESHPR),
        {"КодОснов:", {r.SZKODOSNOV, r.SZKODOSNOV_DESC}, {}},
        multi("Обстоят:", r.SZOBSTOJAT, "Обстоятельства существа установленного факта нарушения")};
    // Kept apart from the first group so that the payer sheet can stand between the two.
    P440ViewGroup after;
    after.rows = {{"Банк:", {r.SZBIK, r.SZNOMF, r.SZNAIMB}, {}},
                  row("СумВзыск:", r.FSZSUMVZYSK),
                  row("НомРешВзыск:", r.SZNOMRESHVZYSK),
                  row("ДатаРешВзыск:", r.SZDATARESHVZYSK),
                  taxOffice(r.gSVNO)};
    // Groups are shown in the order given here. The payer sheet is limited to entrepreneurs and
    // entities, so for FPL 3 or 4 it holds the address only.
    doc.groups = {std::move(d), payerSheet(r.gSVPL, Payers::EntrepreneurAndEntity),
                  std::move(after), accountsOf(r.PQKESP, r.PQSCHET), headBlock(r.gRUKNO)};
    v.caption = "Просмотр RPO";
    v.tabs.push_back(std::move(doc));
}

// Mirrors suspendView, with the kind of decision and the numbers and dates of the earlier
// decisions added; the payer sheet and the list follow the same rules.
void cancelView(const GROO& r, P440View& v) {
    P440ViewTab doc{"Решение об отмене приостановления операций по счетам налогоплательщика ", {}};
    P440ViewGroup d;
    d.rows = {row("НомРешОт:", r.SZNOMRESHOT),
              row("ДатаРешОт:", r.SZDATARESHOT),
              {"КодОснов:", {r.SZKODOSNOV, r.SZKODOSNOV_DESC}, {}},
              {"ВидРеш:", {r.SZVIDRESH, r.SZVIDRESH_DESC}, {}},
              row("НомРешВО:", r.SZNOMRESHVO),
              row("ДатаРешВО:", r.SZDATARESHVO),
              row("НомРешПр", r.SZNOMRESHPR),
              row("ДатаРешПр:", r.SZDATARESHPR)};
    P440ViewGroup after;
    after.rows = {{"Банк:", {r.SZBIK, r.SZNOMF, r.SZNAIMB}, {}}, taxOffice(r.gSVNO)};
    // The same order of groups as in suspendView, so both decisions read alike.
    doc.groups = {std::move(d), payerSheet(r.gSVPL, Payers::EntrepreneurAndEntity),
                  std::move(after), accountsOf(r.PQKESP, r.PQSCHET), headBlock(r.gRUKNO)};
    v.caption = "Просмотр ROO";
    v.tabs.push_back(std::move(doc));
}

} // namespace

// Fills `v` and returns true when the type has a window. On false `v` still holds the service tab
// without a caption, so callers must test the result before showing it.
bool p440View(const gFile& g, P440View& v) {
    // Clears what an earlier call left, so a reused view does not gather tabs and the service tab
    // is surely tabs[0].
    v = P440View{};
    v.tabs.push_back(serviceTab(g));
    // Both the type text and the structure must match: as<>() gives a null pointer for another
    // structure, and testing it first keeps the dereference valid. "ЗАПНОВЫПИС" with a GZSV goes
    // to requestView as kind 3 and shows a period; the same text with another structure falls
    // through to false.
    const std::string& t = g.SZTIPINF;
    if (t == "РЕШНОПРИОС" && g.as<GRPO>())
        suspendView(*g.as<GRPO>(), v);
    else if (t == "РЕШНООТМЕН" && g.as<GROO>())
        cancelView(*g.as<GROO>(), v);
    else if (t == "ПОРУЧСЧЕТН" && g.as<GPNO>())
        orderView(*g.as<GPNO>(), v, false);
    else if (t == "ПОРУЧПЕРЕВ" && g.as<GPPD>())
        depositOrderView(*g.as<GPPD>(), v);
    else if (t == "ПОРУЧКЭСПН" && g.as<GPKO>())
        orderView(*g.as<GPKO>(), v, true);
    else if (t == "РЕШНОПДПОР" && g.as<GAPN>())
        ordersDecisionView(*g.as<GAPN>(), v, "Просмотр APN",
                           "Решение о приостановлении действия поручений ", "",
                           g.as<GAPN>()->PQPRIOSTPORUCH, false, false);
    else if (t == "РЕШНООТПОР" && g.as<GAPO>())
        ordersDecisionView(*g.as<GAPO>(), v, "Просмотр APO",
                           "Решение об отмене приостановления действия поручений",
                           "Возобновить действие поручений", g.as<GAPO>()->PQVOZOBNPORUCH, true,
                           false);
    else if (t == "РЕШНОТЗПОР" && g.as<GAPZ>())
        ordersDecisionView(*g.as<GAPZ>(), v, "Просмотр APZ",
                           "Решение об отзыве не исполненных поручений", "Отозванные поручения",
                           g.as<GAPZ>()->PQOTOZVPORUCH, false, true);
    else if (t == "ЗАПНОНАЛИЧ" && g.as<GZSN>())
        requestView(*g.as<GZSN>(), v, "Просмотр ZSN", "Запрос о наличии счетов", 1);
    else if (t == "ЗАПНООСТАТ" && g.as<GZSO>())
        requestView(*g.as<GZSO>(), v, "Просмотр ZSO", "Запрос об остатках", 2);
    else if (t == "ЗАПНОВЫПИС" && g.as<GZSV>())
        requestView(*g.as<GZSV>(), v, "Просмотр ZSV", "Запрос об остатках", 3);
    else if ((t == "ТРЕБНОПЕРН" && g.as<GTRB>()) || (t == "ТРЕБНОУПБГ" && g.as<GTRG>()))
        claimView(g, v, t);
    else
        return false;
    return true;
}

// Returns 0 in every case, so the result does not tell whether anything was shown.
int mView_gFile(cEXD& exd, const gFile& g) {
    P440View v;
    if (!p440View(g, v)) {
        // The type text is also left on the clipboard, ready to be pasted into a report.
        ui().setClipboard(g.SZTIPINF);
        message("", "Документ с типом информации " + g.SZTIPINF +
                        " не просматривается: для него нет окна.||Подробности: mView_gFile not "
                        "supprorts " +
                        g.SZTIPINF);
        return 0;
    }
    // With no windows bound, nothing is shown. The print callback holds exd and g by reference,
    // and mViewBuff frees g as soon as this function returns, so the callback may be called only
    // while view() runs.
    if (Tax440ViewWindows* w = Tax440ViewWindows::bound())
        w->view(v, [&exd, &g] { mPrintView(exd, g); });
    return 0;
}

// Views a document straight from its text. A text whose type is not among those of p440View ends
// in the message of mView_gFile.
int mViewBuff(cEXD& exd, std::string_view text) {
    gFile g;
    mBuff2gFile(exd, text, g);
    mView_gFile(exd, g);
    // Must come after the viewing: the builders and the print callback read g.
    mFree_gFile(g);
    return 0;
}

} // namespace tq::modules::tax
