/*
 * Turns the XML of receipts and check notices into plain structures and derives from them whether
 * a check succeeded. Each reader keeps a static table that ties element names to a member or to a
 * function, and hands it with the shared position to the common element reader. Functions in the
 * table handle what a plain copy cannot: codes that need their text, a time to be split, or nested
 * blocks. Once the element is read, the receipt and the notice set FOK by comparing codes with
 * "01"; the balance statement has no such verdict.
 */
#include "regulators/tax/tax_check_results.h"

#include "regulators/tax/tax_text.h"

namespace tq::modules::tax {

namespace {

struct KodRez {
    std::string_view code;
    std::string_view text;
};

// The rows are not sorted by code ("99" stands before "21"), so the search has to go through them
// in turn.
constexpr KodRez kKodRez[] = {
    {"01", "Положительный результат проверки"},
    {"02", "Наименование файла не уникально"},
    {"03", "Структура наименования файла не соответствует установленным требованиям"},
    {"04", "Отрицательный результат проверки КА"},
    {"05", "Отрицательный результат расшифрования зашифрованного файла"},
    {"06", "Отрицательный результат разархивирования файла"},
    {"07", "Неверное значение реквизита"},
    {"08", "Несоответствие версии формата"},
    {"09", "Неверное значение даты в имени файла"},
    {"10", "Формат файла не соответствует требованиям"},
    {"11", "Некорректная дата"},
    {"12", "Ошибка в наименовании файла"},
    {"13", "Ошибка в наименовании вложенного файла"},
    {"14", "Превышение установленного размера файла"},
    {"99", "В других случаях"},
    {"21", "Не совпадает имя файла или содержание отменяющего уведомления"},
    {"22", "Документ банка в налоговый орган не поступал"},
    {"23", "Повторное сообщение не принято"},
    {"24", "Сведения о банке (филиале) не соответствуют справочнику БИК России"},
    {"25", "Сведения о банке (филиале) не соответствуют КГРКО"},
    {"26", "Филиал (банк) не может быть подведомственным, т.к. является самостоятельным "
           "участником обмена"},
    {"27", "Филиал (банк) не может быть самостоятельным участником обмена т.к. является "
           "подведомственным"},
    {"28", "БИК банка (филиала) отсутствует в списке ключей шифрования"},
    {"29", "БИК банка (филиала) отсутствует в справочнике БИК России"},
    {"30", "Отмена документа данного типа не допускается"},
    {"31", "Банк (филиал) не является участником обмена"},
    {"32", "Банк (филиал) уже является участником обмена"},
    {"33", "Дата перехода в новое состояние меньше даты, указанной в предыдущем уведомлении"},
    {"34", "Отсутствует исходный файл (документ)"},
    {"35", "Регистрационный номер банка и номер филиала, заключившего договор, изменению не "
           "подлежат"},
    {"41", "Электронный документ ошибочно направлен налоговым органом не в тот банк (филиал "
           "банка), подразделение Банка России"},
    {"42", "В банке (филиале банка), подразделении Банка России отсутствует номер счета, "
           "указанный в электронном документе, сформированном налоговым органом"},
    {"43", "Наименование или ИНН клиента не соответствует номеру счета клиента, указанному в "
           "электронном документе, сформированном налоговым органом"},
    {"44", "В банке (филиале банка), подразделении Банка России отсутствует клиент с указанным "
           "ИНН"},
    {"45", "Невозможно исполнить запрос налогового органа в связи с превышением объема выписки; "
           "в этом случае в текстовом пояснении указывается период, за который возможно "
           "формирование выписки"},
    {"46", "Документ налогового органа в банк, в подразделение Банка России не поступал"},
    {"47", "Документ налогового органа уже исполнен"},
    {"48", "Невозможно исполнить документ налогового органа"},
    {"49", "Невозможно однозначно идентифицировать клиента банка, клиента подразделения Банка "
           "России"},
    {"71", "Код учреждения Банка России, указанный в наименовании файла, отсутствует в перечне "
           "кодов ТУ Банка России, осуществляющих обмен сообщениями по Положению № 440-П"},
    {"72", "Банк (филиал банка) исключен из состава участников обмена электронными документами "
           "(сообщениями), согласно Справочнику БИК России"},
    {"73", "Отсутствует либо расторгнут договор (дополнительное соглашение к договору), "
           "предусмотренный Положением № 440-П"},
    {"74", "Код банка (филиала банка), подразделения Банка России, указанный в наименовании "
           "файла, отсутствует в Справочнике БИК России"},
    {"75", "Банк (филиал банка), подразделение Банка России ликвидирован, реорганизован"},
    {"76", "Отсутствует возможность обмена сообщениями с банком (филиалом банка) вследствие "
           "действия обстоятельств непреодолимой силы или возникновения технических "
           "неисправностей"},
};

} // namespace

// The returned view points at a literal of the table and stays valid for the whole run. An unknown
// code gives an empty view, which callers store as an empty description.
std::string_view mKodRezText(std::string_view code) {
    for (const KodRez& k : kKodRez)
        if (k.code == code)
            return k.text;
    return {};
}

namespace {

// Reads the code and looks up its text in the same step, so the two fields stay in agreement. It
// is a template because both the single result and the notice "ИЗВЦБКОНТР" have this pair of
// fields.
template <class G> void kodRez(Fns440Read& r, G& g, std::size_t& pos) {
    g.SZKODREZPROVERKI = fns440Value(r.q, pos, true);
    g.SZKODREZPROVERKI_DESC = mKodRezText(g.SZKODREZPROVERKI);
}

void checkTimeOf(Fns440Read& r, GIZV& g, std::size_t& pos) {
    g.SZDATAVREMYAPROVERKI = fns440Value(r.q, pos, true);
    // yyyy-mm-ddThh:mm:ss
    g.LDATE = dateFromIso(g.SZDATAVREMYAPROVERKI);
    // The time starts at offset 11, after the ten characters of the date and the "T", and a full
    // value has 19 characters. "2020-01-02T03:04:05" is just long enough; a text without seconds
    // gives LTIME 0, though its characters are still kept in SZDATAVREMYAPROVERKI.
    g.LTIME = g.SZDATAVREMYAPROVERKI.size() >= 19 ? clockFromText(g.SZDATAVREMYAPROVERKI, 11) : 0;
}

} // namespace

// Reads one result block. fns440Rezultat calls it for a receipt and then drops the record if no
// code was found in it.
int mXML_Rezultat(Fns440Read& r, std::size_t& pos, tq440PRezultat& g) {
    using F = Fns440Field<tq440PRezultat>;
    // Built at the first call and shared by later ones; it holds no data of a message, so messages
    // cannot affect one another through it.
    static const Fns440Element<tq440PRezultat> e{
        "Результат",
        {},
        {},
        {F{"КодРезПроверки", nullptr, false, kodRez<tq440PRezultat>},
         F{"Пояснение", &tq440PRezultat::SZPOYASNENIA, true},
         F{"КодРекв", &tq440PRezultat::SZKODREKV, true},
         F{"ЗначРекв", &tq440PRezultat::SZZNACHREKV, true}}};
    return fns440Read(r, pos, g, e);
}

// Reads a receipt together with its list of results, then works out the verdict. A failed read
// returns its code at once and leaves FOK as it was.
int mXML_KWT(Fns440Read& r, std::size_t& pos, GKWT& g) {
    using F = Fns440Field<GKWT>;
    static const Fns440Element<GKWT> e{"КВТНОПРИНТ",
                                       {},
                                       {},
                                       {F{"ИмяФайла", &GKWT::SZIMAFAILA, true},
                                        F{"ДатаВремяПроверки", &GKWT::SZDATAVREMYAPROVERKI, true},
                                        F{"Результат", nullptr, false, fns440Rezultat<GKWT>}}};
    const int rc = fns440Read(r, pos, g, e);
    if (rc != 0)
        return rc;
    // A receipt is positive when every result it holds is "01".
    g.FOK = 0;
    // A receipt without a usable result is negative but not a read error: FOK stays 0, the text
    // says what is absent, and the return value is 0. The test is also needed because the loop
    // below would find an empty list positive.
    if (g.PQREZULTAT.empty()) {
        g.SZREZULTAT = "Отсутствует блок Результат";
        return 0;
    }
    bool all = true;
    for (const tq440PRezultat& x : g.PQREZULTAT)
        all = all && x.SZKODREZPROVERKI == "01";
    g.FOK = all ? 1 : 0;
    // With a single result the text set by fns440Rezultat, the bare description, is kept. With
    // several, of which at least one is not "01", it is replaced by the first result's code,
    // description and explanation, joined by spaces.
    if (!all && g.PQREZULTAT.size() > 1) {
        const tq440PRezultat& x = g.PQREZULTAT.front();
        g.SZREZULTAT = x.SZKODREZPROVERKI + " " + x.SZKODREZPROVERKI_DESC + " " + x.SZPOYASNENIA;
    }
    return 0;
}

// A notice carries its code directly and not in a list, so one comparison decides: "01" gives FOK
// 1, and another code or none gives 0. After a failed read FOK is left alone.
int mXML_IZV(Fns440Read& r, std::size_t& pos, GIZV& g) {
    using F = Fns440Field<GIZV>;
    static const Fns440Element<GIZV> e{"ИЗВЦБКОНТР",
                                       {},
                                       {},
                                       {F{"ИмяФайла", &GIZV::SZIMAFAILA, true},
                                        F{"КодРезПроверки", nullptr, false, kodRez<GIZV>},
                                        F{"ДатаВремяПроверки", nullptr, false, checkTimeOf},
                                        F{"Пояснение", &GIZV::SZPOYASNENIA, true},
                                        F{"ДатаВремяПериода", &GIZV::SZDATAVREMYAPERIODA, true}}};
    const int rc = fns440Read(r, pos, g, e);
    if (rc == 0)
        g.FOK = g.SZKODREZPROVERKI == "01" ? 1 : 0;
    return rc;
}

// Fills the four blocks of the balance statement, each through its own reader. The quiet form
// removes errors that begin with this element's own name from the list, while those reported by
// the inner blocks remain.
int mXML_BOS(Fns440Read& r, std::size_t& pos, GBOS& g) {
    using F = Fns440Field<GBOS>;
    static const Fns440Element<GBOS> e{
        "СПРБНОСТАТ",
        {},
        {},
        {F{"СвНО", nullptr, false, fns440Block<GBOS, GSVNO, &GBOS::gSVNO, mXML_SvNO>},
         F{"СвБанк", nullptr, false, fns440Block<GBOS, GSVBANK, &GBOS::gSVBANK, mXML_SvBank>},
         F{"СвПл", nullptr, false, fns440Block<GBOS, GSVPL, &GBOS::gSVPL, mXML_SvPl>},
         F{"ПредБанка", nullptr, false, fns440Block<GBOS, GPREDB, &GBOS::gPREDB, mXML_PredBanka>}}};
    return fns440ReadQuiet(r, pos, g, e);
}

} // namespace tq::modules::tax
