/*
 * Turns parsed 365-P documents, receipts, notices and file names into P440View descriptions made
 * of tabs, groups and rows. The p365 builders reset a view and fill it without showing it; the
 * window functions call them and pass the result to show365, which hands it to the windows bound
 * at that moment. p365DocView puts the service tab first and picks the document tabs by
 * GOFFICE.TYPEINF. The operations of a statement are read from its file later, when the window
 * calls the load function of their tab. assembleFns365Views registers the action that opens an
 * entry of an archive's file list, and the buttons there lead on to the other windows.
 */
#include "regulators/tax/fns365_view.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/ui_port.h"
#include "regulators/tax/fns_util.h"

namespace tq::modules::tax {

namespace {

using Row = P440ViewRow;

Row r365(std::string label, std::string value) {
    return {std::move(label), {std::move(value)}, {}};
}

// Puts two values under one label, such as a number with its date or a code with its meaning.
// Where the label has a slash, its two halves name a and b in that order.
Row pair365(std::string label, std::string a, std::string b) {
    return {std::move(label), {std::move(a), std::move(b)}, {}};
}

// Differs from r365 in the multiLine mark alone; the builders use it for addresses, grounds and
// other long texts.
Row multi365(std::string label, std::string value) {
    Row r = r365(std::move(label), std::move(value));
    r.multiLine = true;
    return r;
}

// A BIC as nine digits with leading zeros.
std::string bic9_365(std::string_view bic) {
    // 1234567 becomes 001234567. An empty value stays empty, and one with a non-digit or with nine
    // or more characters comes back trimmed on the right and otherwise unchanged.
    std::string t = trimmedRight(bic);
    if (!t.empty() && t.size() < 9 && t.find_first_not_of("0123456789") == std::string::npos)
        t.insert(0, 9 - t.size(), '0');
    return t;
}

// Does not depend on the kind of document, so an unknown kind still has a tab to show. SZFN and
// SZPATH are the same two members that operationsTab joins to find the statement file.
P440ViewTab serviceTab365(const G365POffice& o) {
    P440ViewGroup s;
    s.rows = {
        r365("ИдФайл:", o.IDFILE),   r365("ТипИнф:", o.TYPEINF),     r365("ВерсПрог:", o.VERSPROG),
        r365("ТелОтпр:", o.TELOTPR), r365("ДолжнОтпр:", o.DOLJOTPR), r365("ФамОтпр:", o.FAMOTPR),
        r365("КолДок:", o.KOLDOC),   r365("НомЧасти:", o.NOMCHASTI), r365("ВерсФорм:", o.VERSFORM),
        r365("Файл:", o.SZFN),       r365("Путь:", o.SZPATH)};
    return {"Служебная часть", {std::move(s)}};
}

// The account list of a document: "Счет", "Тип Счета" (or the columns given).
P440ViewGroup accounts365(const std::vector<G365PAcc>& rows) {
    // The group is returned for an empty list too, with headings and no rows, while accountList on
    // paper prints nothing then. Headings, widths and cells have to agree in order and number.
    P440ViewGroup g;
    g.title = "Счета";
    g.hasList = true;
    g.list.heads = {"Счет", "Тип Счета"};
    g.list.widths = {26, 26};
    for (const G365PAcc& a : rows)
        g.list.rows.push_back({accountPicture365(a.SZACC), a.SZTYPEACC});
    return g;
}

// The row for the post stays even when post is empty, as trbTab and trgTab pass it; the printed
// head drops it.
P440ViewGroup head365(const std::string& rank, const std::string& name, const std::string& post) {
    P440ViewGroup h;
    h.title = "Руководитель";
    h.rows = {r365("КласЧинРук:", rank), r365("ФИОРук:", name), r365("ДолжРук:", post)};
    return h;
}

// Three groups in this order: fields, accounts, head. The rows for the amount and the collection
// decision are there whatever RSUM is, whereas rpo on paper leaves them out at 0.
P440ViewTab rpoTab(const G365PRPO& d) {
    P440ViewGroup g;
    g.rows = {r365("ИдДок:", d.IDDOC),
              pair365("НомРешПр: / ДатаРешПр:", d.NRESH, d.DATERESH),
              pair365("Налоговая:", d.KODNO, d.NAMENO),
              pair365("КодОснов:", d.KODOSN, d.NAMEPRICH),
              pair365("ИНННП: / КППНП:", d.INNNP, d.KPPNP),
              r365("НаимНП:", d.NAMENP),
              r365("ФИОИП:", d.FIONP),
              multi365("АдрНП:", d.ADRNP),
              multi365("Обстоят:", d.OBST),
              pair365("БИК: / НомФ:", bic9_365(d.BIC), d.NOMF),
              r365("НаимКО:", d.BANKNAME),
              r365("СумВзыск:", money365OrBlank(d.RSUM)),
              pair365("НомРешВзыск: / ДатаРешВзыск:", d.NOMRESHVZ, d.DATERESHVZ)};
    return {
        "Решение о приостановлении операций по счетам",
        {std::move(g), accounts365(d.AG365P_LISTACC), head365(d.KLASCHINRUK, d.FIORUK, d.POSTRUK)}};
}

// Shows NAMENP and FIONP in separate rows, where the print chooses one, so an empty name is
// visible as such.
P440ViewTab rooTab(const G365PROO& d) {
    P440ViewGroup g;
    g.rows = {r365("ИдДок:", d.IDDOC),
              pair365("НомРешОт: / ДатаРешОт:", d.NRESHOT, d.DATERESHOT),
              pair365("Налоговая:", d.KODNO, d.NAMENO),
              pair365("НомРешВзыск: / ДатаРешВзыск:", d.NOMRESHVZ, d.DATERESHVZ),
              pair365("НомРешПр: / ДатаРешПр:", d.NOMRESHPR, d.DATERESHPR),
              pair365("ВидРеш:", d.VIDRESH, d.SZVIDRESH),
              pair365("ИНННП: / КППНП:", d.INNNP, d.KPPNP),
              r365("НаимНП:", d.NAMENP),
              r365("ФИОИП:", d.FIONP),
              pair365("БИК: / НомФ:", bic9_365(d.BIC), d.NOMF),
              r365("НаимКО:", d.BANKNAME)};
    return {
        "Решение об отмене приостановления операций по счетам",
        {std::move(g), accounts365(d.AG365P_LISTACC), head365(d.KLASCHINRUK, d.FIORUK, d.POSTRUK)}};
}

// Divides the order into groups for payer, payee, tax payment and currency sale. The currency
// group is added even when VALNOMPORUCH is empty and then has no values; the print leaves it out.
P440ViewTab pnoTab(const G365PPNO& d) {
    P440ViewGroup g;
    g.rows = {r365("ИдДок:", d.IDDOC), r365("ОКУД:", d.OKUD),
              pair365("НомПоруч: / ДатаПоруч:", d.NOMPORUCH, d.DATEPORUCH),
              pair365("ВидПлат:", d.VIDPLAT, d.SZVIDPLAT), r365("Сумма:", money365OrBlank(d.RSUM))};
    P440ViewGroup payer;
    payer.title = "Плательщик";
    // The payer's account is grouped by accountPicture365, while the bank's account BANKACCPL is
    // shown as received; the payee group does the same.
    payer.rows = {pair365("ИНН: / КПП:", d.INNPL, d.KPPPL),
                  r365("Плательщ:", d.NAMEPL),
                  r365("НомСчПл:", accountPicture365(d.ACCPL)),
                  r365("БанкПл:", d.BANKPL),
                  pair365("БИКБПл: / НомСчБПл:", bic9_365(d.BICPL), d.BANKACCPL),
                  r365("НомФ:", d.NOMFPL)};
    P440ViewGroup payee;
    payee.title = "Получатель";
    payee.rows = {r365("БанкПол:", d.BANKPOL),
                  pair365("БИКБПол: / НомСчБПол:", bic9_365(d.BICPOL), d.BANKACCPOL),
                  pair365("ИННПол: / КПППол:", d.INNPOL, d.KPPPOL), r365("НаимПол:", d.NAMEPOL),
                  r365("НомСчПол:", accountPicture365(d.ACCPOL))};
    P440ViewGroup tax;
    tax.title = "Налоговый платеж";
    tax.rows = {r365("Статус составителя расчетного документа (101)", d.STATUS),
                r365("Код бюджетной классификации (104)", d.KBK),
                r365("Код ОКАТО (105)", d.OKATO),
                r365("Основание налогового платежа (106)", d.OSNPL),
                r365("Налоговый период (107)", d.SROKUP),
                r365("Номер налогового документа (108)", d.NUMTREB),
                r365("Дата налогового документа (109)", d.DATETREB),
                r365("Тип налогового платежа (110)", d.TYPEPL),
                multi365("НазнПл:", d.NAZNPL),
                pair365("ВидОп: / НазПлКод:", d.VIDOP, d.NAZPLCODE),
                pair365("ОчерПл: / КодПл:", d.OCHER, d.KODPL),
                r365("РезПоле:", d.REZ)};
    P440ViewGroup currency;
    currency.title = "Поручение на продажу валюты";
    currency.rows = {pair365("НомПорВал: / ДатаПорВал:", d.VALNOMPORUCH, d.VALDATEPORUCH),
                     r365("НомВалСч:", accountPicture365(d.VALACC))};
    return {
        "Поручение налогового органа",
        {std::move(g), std::move(payer), std::move(payee), std::move(tax), std::move(currency)}};
}

P440ViewTab znoTab(const G365PZNO& d) {
    P440ViewGroup g;
    g.rows = {r365("ИдДок:", d.IDDOC),
              pair365("НомЗапр: / ДатаЗапр:", d.NOMZAPR, d.DATAZAPR),
              pair365("Налоговая:", d.KODNO, d.NAIMNO),
              multi365("АдрНО:", d.ADRNO),
              pair365("ИННКО: / КППКО:", d.INNKO, d.KPPKO),
              pair365("БИК: / НомФ:", bic9_365(d.BIC), d.NOMF),
              r365("НаимКО:", d.NAIMKO),
              multi365("ОсновЗапр:", d.OSNOVZAPR),
              pair365("ВидЗапр:", d.VIDZAPR, d.SZVIDZAPR),
              pair365("ТипЗапр:", d.TIPZAPR, d.SZTIPZAPR),
              pair365("ДатаНач: / ДатаКон:", d.DATANACH, d.DATAKON),
              pair365("ИНННП: / КППНП:", d.INNNP, d.KPPNP),
              r365("НаимНП:", d.NAIMNP),
              r365("ФИОИП:", d.FIOIP)};
    // The tab starts with the fields alone, so that the accounts can be put between them and the
    // head when the request is not of type 1.
    P440ViewTab t{"Запрос налогового органа", {std::move(g)}};
    // A request on all accounts names none.
    if (d.TIPZAPR != "1")
        t.groups.push_back(accounts365(d.AG365P_LISTACC));
    t.groups.push_back(head365(d.KLASCHINRUK, d.FIORUK, d.POSTRUK));
    return t;
}

// First group of both claims, built from members that G365PTRB and G365PTRG have under the same
// names. The callers append their own rows, so what stands here comes first on screen.
template <class C> P440ViewGroup claimCommon365(const C& d) {
    P440ViewGroup g;
    g.rows = {r365("ИдДок:", d.IDDOC),
              pair365("НомТреб: / ДатаТреб:", d.NOMTREB, d.DATATREB),
              pair365("Налоговая:", d.KODNO, d.NAIMNO),
              multi365("АдрНО:", d.ADRNO),
              r365("НаимКО:", d.NAIMKO),
              pair365("БИК: / НомФ:", bic9_365(d.BIC), d.NOMF),
              pair365("ИННКО: / КППКО:", d.INNKO, d.KPPKO),
              multi365("АдрКО:", d.ADRKO)};
    return g;
}

// Appends the bank's message and the payment order to the shared group; the payer, the amounts and
// the person in charge form a second group.
P440ViewTab trbTab(const G365PTRB& d) {
    P440ViewGroup g = claimCommon365(d);
    g.rows.push_back(pair365("НомСооб: / ДатаСооб:", d.NOMSOOB, d.DATASOOB));
    g.rows.push_back(pair365("НомПоруч: / ДатаПоруч:", d.NOMPORUCH, d.DATAPORUCH));
    P440ViewGroup p;
    p.title = "Плательщик";
    p.rows = {r365("НаимЮЛ:", d.NAIMUL),
              r365("ФИОФЛ:", d.FIOFL),
              pair365("ИНННП: / КППЮЛ:", d.INNNP, d.KPPUL),
              r365("СуммаПлат:", d.SUMMAPLAT),
              pair365("КБК: / ОКАТО:", d.KBK, d.OKATO),
              r365("СрокИсп:", d.SROKISP),
              multi365("СведВзыск:", d.SVEDVZYSK),
              pair365("ФамИсп: / ТелИсп:", d.FAMISP, d.TELISP),
              r365("ДатаПодп:", d.DATAPODP)};
    return {"Требование налогового органа",
            {std::move(g), std::move(p), head365(d.KLASCHINRUK, d.FIORUK, {})}};
}

// The title is the same as in trbTab. What tells the two claims apart on screen are the guarantee
// rows and the numbers of the payment and refund claims.
P440ViewTab trgTab(const G365PTRG& d) {
    P440ViewGroup g = claimCommon365(d);
    g.rows.push_back(r365("НомБГ:", d.NOMBG));
    g.rows.push_back(r365("ДатаБГ:", d.DATABG));
    P440ViewGroup p;
    p.title = "Плательщик";
    p.rows = {r365("НаимЮЛ:", d.NAIMUL),
              r365("ФИОФЛ:", d.FIOFL),
              pair365("ИНННП: / КППЮЛ:", d.INNNP, d.KPPUL),
              multi365("АдрНП:", d.ADRNP),
              pair365("НомТребУпл: / ДатаТребУпл:", d.NOMTREBUPL, d.DATATREBUPL),
              pair365("НомТребВозв: / ДатаТребВозв:", d.NOMTREBVOZV, d.DATATREBVOZV),
              r365("СуммаПлат:", d.SUMMAPLAT),
              r365("СрокПлат:", d.SROKPLAT),
              pair365("КБК: / ОКАТО:", d.KBK, d.OKATO),
              pair365("ФамИсп: / ТелИсп:", d.FAMISP, d.TELISP),
              r365("ДатаПодп:", d.DATAPODP)};
    return {"Требование налогового органа",
            {std::move(g), std::move(p), head365(d.KLASCHINRUK, d.FIORUK, {})}};
}

// Shared by bosTab, bnsTab and bvHeaderTab. The document's own number is missing here because its
// member and label differ; the callers insert it at begin() + 1, so the ИдДок row must stay first.
template <class C> P440ViewGroup certificateCommon365(const C& d) {
    P440ViewGroup g;
    g.rows = {r365("ИдДок:", d.IDDOC),
              pair365("ИННКО: / КППКО:", d.INNKO, d.KPPKO),
              pair365("БИК: / НомФ:", bic9_365(d.BIC), d.NOMF),
              r365("НаимКО:", d.NAIMKO),
              pair365("НомЗапр: / ДатаЗапр:", d.NOMZAPR, d.DATAZAPR),
              r365("КодНО:", d.KODNO),
              pair365("ИНННП: / КППНП:", d.INNNP, d.KPPNP),
              r365("НаимНП:", d.NAIMNP),
              r365("ФИОИП:", d.FIOIP),
              pair365("ДолжнПрБ: / ФИОПрБ:", d.DOLJNPRB, d.FIOPRB),
              pair365("ДатаСправ: / ДатаСооб:", d.DATASPRAV, d.DATASOOB)};
    return g;
}

// Adds the decision beside the request from the common rows. Both are shown here, while shortForm
// on paper picks the one that is filled.
P440ViewTab bosTab(const G365PBOS& d) {
    P440ViewGroup g = certificateCommon365(d);
    g.rows.insert(g.rows.begin() + 1, r365("НомСправ:", d.NOMSPRAV));
    g.rows.push_back(pair365("НомРеш: / ДатаРеш:", d.NOMRESH, d.DATARESH));
    P440ViewGroup l;
    l.title = "Счета";
    l.hasList = true;
    l.list.heads = {"Счет", "Вид", "Вал", "Остаткок"};
    l.list.widths = {26, 10, 5, 18};
    for (const G365PAcc& a : d.AG365P_LISTACC)
        l.list.rows.push_back({accountPicture365(a.SZACC), a.SZTYPEACC, a.SZVAL,
                               money365(kopecks365(a.SZREST))}); // a zero balance reads 0.00
    return {"Сведения об остатках денежный средств на счете (счетах)",
            {std::move(g), std::move(l)}};
}

// Lists the same accounts as bosTab does, but with opening and closing dates in place of the
// balance; the dates are shown as received.
P440ViewTab bnsTab(const G365PBNS& d) {
    P440ViewGroup g = certificateCommon365(d);
    g.rows.insert(g.rows.begin() + 1, r365("НомСправ:", d.NOMSPRAV));
    P440ViewGroup l;
    l.title = "Счета";
    l.hasList = true;
    l.list.heads = {"Счет", "Вид", "Вал", "Открыт", "Закрыт"};
    l.list.widths = {26, 10, 5, 11, 11};
    for (const G365PAcc& a : d.AG365P_LISTACC)
        l.list.rows.push_back(
            {accountPicture365(a.SZACC), a.SZTYPEACC, a.SZVAL, a.SZDATEOPEN, a.SZDATECLOSE});
    return {"Справка о наличии счетов", {std::move(g), std::move(l)}};
}

// Holds the statement's header data without its operations, which have a tab of their own.
// p365DocView leaves this tab out for later parts.
P440ViewTab bvHeaderTab(const G365PBV& d) {
    P440ViewGroup g = certificateCommon365(d);
    g.rows.insert(g.rows.begin() + 1, r365("НомВыпис:", d.NOMVYPIS));
    return {"Выписка по операциям на счете (счетах)", {std::move(g)}};
}

P440ViewTab operationsTab(const G365POffice& o) {
    // The two are joined without a separator, so SZPATH has to bring its own at the end.
    const std::string path = o.SZPATH + o.SZFN;
    P440ViewGroup g;
    g.rows = {r365("Файл:", path)};
    g.hasList = true;
    g.list.heads = {"Счет",       "Строка", "",       "Даты|проводки", "Даты|документа",
                    "Контрагент", "Дебет",  "Кредит", "Назначение",    "Вид",
                    "ИНН",        "КПП",    "БИК",    "Счет",          "Банк"};
    // One width for each heading. statementList365 fills the cells in this order, so a column
    // added here needs a cell there as well.
    g.list.widths = {26, 6, 3, 10, 10, 30, 14, 14, 40, 4, 12, 10, 9, 20, 30};
    g.loadCaption = "Загрузить файл:";
    // Runs when the window calls load, so building the view does not read the file. path is
    // captured by value because the function is kept after o may be gone. If reading fails,
    // m365P_File2qBV has told the user and left rows empty, and the list is emptied too.
    g.load = [path](P440ViewList& list) {
        std::vector<Q365P_BV_VIP> rows;
        m365P_File2qBV(path, rows);
        statementList365(rows, list);
    };
    return {"Операции", {std::move(g)}};
}

// With no windows bound the view is dropped without a message, and the callers still return 0. An
// empty print function stands for a view with nothing to print.
void show365(const P440View& v, const std::function<void()>& print) {
    if (Tax440ViewWindows* w = Tax440ViewWindows::bound())
        w->view(v, print);
}

} // namespace

// Groups 20 digits as 5, 3, 1, 6 and 5: 40702810500000012345 becomes 40702.810.5.000000.12345.
// With another length or a non-digit the trimmed text is returned as it is, so an unusual number
// is not forced into the picture.
std::string accountPicture365(std::string_view account) {
    const std::string a = trimmedRight(account);
    if (a.size() != 20 || a.find_first_not_of("0123456789") != std::string::npos)
        return a;
    return formatPicture("@P#####.###.#.######.#####P", a);
}

// Fills v from scratch and returns whether the kind is known. On false the view is still usable,
// with the service tab alone. Printing is not done here: the view carries whether the control is
// shown and, for a document without a journal record, the reason why it is off.
bool p365DocView(cEXD* exd, const G365PGN& g, P440View& v) {
    v = P440View{};
    v.caption = "Просмотр сообщения 365-П";
    v.tabs.push_back(serviceTab365(g.GOFFICE));
    v.printShown = g.GOFFICE.FPRINT != 0;
    if (g.GOFFICE.ID_SENT == 0)
        v.printOff = "Печать отключена: документ не связан с записью журнала (ID_SENT = 0)";
    const std::string& t = g.GOFFICE.TYPEINF;
    if (t == "РЕШЕНПРИОСТ")
        v.tabs.push_back(rpoTab(g.GRPO));
    else if (t == "РЕШЕНОТМЕНА")
        v.tabs.push_back(rooTab(g.GROO));
    else if (t == "ПОРУЧЕНИЕНО")
        v.tabs.push_back(pnoTab(g.GPNO));
    else if (t == "ЗАПРОСНО")
        v.tabs.push_back(znoTab(g.GZNO));
    else if (t == "ТРЕБОВАНИЕНО")
        v.tabs.push_back(trbTab(g.GTRB));
    else if (t == "ТРЕБОВАНИЕБГ")
        v.tabs.push_back(trgTab(g.GTRG));
    else if (t == "ОСТАТКИ")
        v.tabs.push_back(bosTab(g.GBOS));
    else if (t == "НАЛСЧЕТОВ")
        v.tabs.push_back(bnsTab(g.GBNS));
    else if (t == "ОПЕРАЦИИПОСЧ") {
        // A later part of a statement has no header of its own.
        const std::string part = trimmedRight(g.GOFFICE.NOMCHASTI);
        // With part 1 or no part number the tabs are service, header and operations; with part 2
        // they are service and operations. Tab 1, selected below, is then the header in the first
        // case and the operations in the second.
        if (part.empty() || part == "1")
            v.tabs.push_back(bvHeaderTab(g.GBV));
        v.tabs.push_back(operationsTab(g.GOFFICE));
    } else {
        (void)exd;
        message("", "Документ 365-П с типом информации \"" + t +
                        "\" не распознан: показана только служебная часть.||Подробности: " + t);
        v.current = 0;
        return false;
    }
    // The service tab has index 0 and each known kind has added at least one tab after it, so
    // index 1 exists here.
    v.current = 1;
    return true;
}

// Lists the codes even when there is just one, where receiptCodes on paper prints the general
// description instead.
void p365ReceiptView(const G365P_KWT& k, P440View& v) {
    v = P440View{};
    v.caption = "Квитанция 365-П";
    v.printShown = false;
    P440ViewGroup g;
    g.rows = {r365("Полученный файл:", k.SZFN.str()),
              pair365("Дата проверки:", k.SZDATE.str(), dateText(k.LDATE, "@d06.")),
              pair365("Время проверки:", k.SZTIME.str(), dateText(k.LTIME, "@t04")),
              r365("Принято:", std::to_string(k.FOK)), multi365("Описание:", k.SZDESCR.str())};
    g.hasList = true;
    g.list.heads = {"Код", "Описание"};
    g.list.widths = {6, 60};
    // Same cap as in the print: entries past the first 32 are not shown, whatever LCOUNT says.
    for (int32_t i = 0; i < std::min<int32_t>(k.LCOUNT, 32); ++i)
        g.list.rows.push_back({k.GCODE[i].SZCODE.str(), k.GCODE[i].SZDESCR.str()});
    v.tabs.push_back({"Квитанция", {std::move(g)}});
    v.current = 0;
}

// exd may be null. The notice is then shown without the button, because the button needs the
// journal.
void p365NoticeView(cEXD* exd, const tq365pIzv& n, P440View& v) {
    v = P440View{};
    v.caption = "Извещение 365-П";
    v.printShown = false;
    P440ViewGroup g;
    g.rows = {r365("Полученный файл:", n.SZFN.str()),
              pair365("Дата проверки:", n.SZDATE.str(), dateText(n.LDATE, "@d06.")),
              pair365("Время проверки:", n.SZTIME.str(), dateText(n.LTIME, "@t04")),
              r365("Результат контроля:", n.SZCODE.str()), multi365("Описание:", n.SZDESCR.str())};
    if (exd) {
        const std::string name = trimmedRight(n.SZFN.view());
        // The name is copied, so the button does not depend on n after the return; exd is kept as
        // a pointer and has to outlive the window. An id of 0 from the journal is told as a group
        // file not found.
        g.buttons.push_back({"Дочерние записи", [exd, name] {
                                 if (const int32_t id = exd->journal().mGet_ID_GF_szGF(name))
                                     exd->mView_GF(id);
                                 else
                                     message("Дочерние записи",
                                             "Групповой файл не найден: " + name);
                             }});
    }
    v.tabs.push_back({"Извещение", {std::move(g)}});
    v.current = 0;
}

// Shows how a file name was taken apart. The row for the type is written out as a Row because it
// has three values, one more than pair365 takes.
void p365NameView(const G365P_FT& f, P440View& v) {
    v = P440View{};
    v.caption = "Имя файла 365-П";
    v.printShown = false;
    P440ViewGroup g;
    g.rows = {r365("OKUD:", f.SZOKUD.str()),
              r365("Файл:", f.SZFN.str()),
              {"Тип:", {f.SZTYPE[0].str(), f.SZTYPE[1].str(), f.SZTYPE[2].str()}, {}},
              r365("A:", f.SZA.str()),
              r365("Банк:", f.SZCODEBANK.str()),
              r365("Налоговая:", f.SZCODENALOG.str()),
              pair365("Дата:", f.SZDATE.str(), dateText(f.LDATE, "@d06.")),
              r365("NNN:", f.SZNNN.str()),
              r365("Sender:", f.SZSENDER.str()),
              r365("Receiver:", f.SZRECEIVER.str()),
              r365("Ext:", f.SZEXT.str()),
              r365("Descr:", f.SZDESCR.str()),
              r365("Ответ на", f.SZREPLYON.str()),
              r365("Направление:", f.SZDIRECTION.str()),
              r365("Вид:", std::string(nameKindText(f.LTYPE)))};
    v.tabs.push_back({"Имя файла", {std::move(g)}});
    v.current = 0;
}

// Reads a statement file into rows. The vector is cleared first and filled at the very end, so a
// failed call leaves it empty, without old or partial data. A missing file and one that cannot be
// read give the same message.
bool m365P_File2qBV(std::string_view path, std::vector<Q365P_BV_VIP>& rows) {
    rows.clear();
    std::string dos;
    if (!fs::exists(path) || !fs::readAll(path, dos).ok()) {
        message("", "Файл не найден: " + std::string(path));
        return false;
    }
    // Converted before parsing, so that the type compared below and the names shown in the list
    // are in the program's code page.
    const std::string text = cp866ToCp1251(dos);
    G365POffice office;
    G365PBV header;
    // Parsed into a local vector first: the kind is checked after parsing, and rows of a document
    // that is not a statement must not reach the caller.
    std::vector<Q365P_BV_VIP> read;
    m365P_Buff2qBV(text, office, header, read);
    if (office.TYPEINF != "ОПЕРАЦИИПОСЧ") {
        message("", "Это не выписка!");
        return false;
    }
    rows = std::move(read);
    return true;
}

// Replaces rows and styles together. Each row gets one style, 1 for an account line and 0 for an
// operation, so the two vectors must keep the same length and order.
void statementList365(const std::vector<Q365P_BV_VIP>& rows, P440ViewList& list) {
    list.rows.clear();
    list.styles.clear();
    for (const Q365P_BV_VIP& r : rows) {
        const bool account = r.LLEVEL == 1;
        // On level 1 SZSTR is an account number and gets the account picture; on other levels it
        // is indented by three blanks, so operations stand out from their account.
        list.rows.push_back({account ? accountPicture365(r.SZSTR) : "   " + r.SZSTR,
                             std::to_string(r.LINE), r.NOMDOK.substr(0, 3), r.DATEOPER, r.DATADOK,
                             r.NAIMPP, money365OrBlank(r.RDEBET), money365OrBlank(r.RCREDIT),
                             r.DEST, r.VIDDOK, r.INNPP, r.KPPPP, r.BANKBIC, r.BANKACC, r.BANKNAME});
        list.styles.push_back(account ? 1 : 0);
    }
}

// The result of p365DocView is not examined: for an unknown kind the user has had the message and
// the window opens with the service tab.
int mViewDocWindow(cEXD& exd, const G365PGN& g) {
    P440View v;
    p365DocView(&exd, g, v);
    std::function<void()> print;
    // With ID_SENT at 0 print stays empty, in step with the reason p365DocView puts into printOff.
    // The id is copied for the later call, but exd is held by reference and has to outlive the
    // window. PCENGINE is tested when printing is asked for, not when the window opens.
    const int32_t id = g.GOFFICE.ID_SENT;
    if (id != 0)
        print = [&exd, id] {
            if (exd.PCENGINE)
                exd.PCENGINE->mPrintKVTByID(id, 0, 0, 0);
        };
    show365(v, print);
    return 0;
}

// Finds out from the text itself what to open. AFN_ at the start means a notice; anything else is
// parsed as a message. If that yields no TYPEINF, the text is shown as it is in a message box.
int mViewDocBySent(cEXD& exd, std::string_view text) {
    if (text.substr(0, 4) == "AFN_") {
        tq365pIzv n;
        m365P_Buff2gIZV(text, n);
        return mViewIzvWindow(exd, n);
    }
    G365PGN g;
    m365P_Buff2gN(exd, text, g);
    if (g.GOFFICE.TYPEINF.empty()) {
        message("", text);
        return 0;
    }
    return mViewDocWindow(exd, g);
}

int mViewListWindow(cEXD&, const G365P_KWT& k) {
    P440View v;
    p365ReceiptView(k, v);
    show365(v, {});
    return 0;
}

// Passes exd on, so the notice gets its button for the child records. The windows for receipts and
// file names do not need exd and leave that parameter unnamed.
int mViewIzvWindow(cEXD& exd, const tq365pIzv& n) {
    P440View v;
    p365NoticeView(&exd, n, v);
    show365(v, {});
    return 0;
}

// Shows an entry of the file list with its raw text. The buttons parse on demand, one the file
// name and the other the text, so an entry that does not parse can still be looked at here.
int mViewQueueRecord(cEXD& exd, const tq365pRow& r) {
    P440View v;
    v.caption = "Запись списка файлов 365-П";
    v.printShown = false;
    P440ViewGroup g;
    g.rows = {r365("Файл", r.STR.str()),
              r365("Банк:", r.SZRNKO.str()),
              r365("Дата:", r.SZDATE.str()),
              r365("ОКУД:", r.SZOKUD.str()),
              r365("ID_Sent:", std::to_string(r.ID_SENT)),
              r365("Файл:", r.SZFN.str()),
              multi365("Результат:", r.SZRESULT.str()),
              r365("Code:", std::to_string(r.CODE)),
              r365("Архив:", r.SZAFN.str())};
    // Built apart from the others because it needs the fixedPitch mark, which keeps the columns of
    // the raw text aligned.
    Row text = multi365("", r.SZBUFF.str());
    text.fixedPitch = true;
    g.rows.push_back(std::move(text));
    // Copies for the buttons, which then work without r; the row belongs to the archive's list,
    // not to this window.
    const std::string name = trimmedRight(r.STR.view());
    const std::string body = r.SZBUFF.str();
    g.buttons.push_back({"Показ", [&exd, name] {
                             G365P_FT f;
                             mParseFileName365(name, 1, f);
                             mViewFileName(exd, f);
                         }});
    g.buttons.push_back({"Показ", [&exd, name, body] {
                             G365PGN d;
                             m365P_Buff2gN(exd, body, d);
                             // Set after the parsing, which fills d from the text alone. The
                             // service tab shows this name, and operationsTab uses it for the path
                             // of a statement.
                             d.GOFFICE.SZFN = name;
                             mViewDocWindow(exd, d);
                         }});
    v.tabs.push_back({"Запись", {std::move(g)}});
    v.current = 0;
    show365(v, {});
    return 0;
}

int mViewFileName(cEXD&, const G365P_FT& f) {
    P440View v;
    p365NameView(f, v);
    show365(v, {});
    return 0;
}

} // namespace tq::modules::tax

namespace tq::modules::tax {

// The module is built locally and moved into exd at the end, so its actions have to be complete
// before registerModule.
void assembleFns365Views(cEXD& exd) {
    ExdModule m;
    m.name = "365p_views";
    // An entry of a received 365-P archive's file list.
    m.actions.push_back(
        {ExdWindow::ArchiveView, "Просмотр сообщения 365-П", [](const ExdActionContext& c) {
             // The cast is checked at run time. Without an archive, or with a list of another row
             // type, rows is null; the row pointer is tested as well, and in these cases the
             // action returns 0 without opening a window.
             const auto* rows =
                 c.archive ? dynamic_cast<const ExdRowList<tq365pRow>*>(c.archive->PQFNS_365P_IN)
                           : nullptr;
             const tq365pRow* r = rows ? rows->rows.get(c.row) : nullptr;
             return r ? mViewQueueRecord(c.exd, *r) : 0;
         }});
    m.ownedActions.push_back({ExdWindow::ArchiveView, "Просмотр сообщения 365-П", "440p",
                              ExdActionAnswer::NotAvailable, "Просмотр сообщения 365-П"});
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::tax
