#include "regulators/tax/tax_check_results.h"

#include "platform/clock.h"

#include <cstring>

namespace tq::modules::tax {

namespace {

struct KodRez {
    std::string_view code;
    std::string_view text;
};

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

// Digits of `s` from `at`, `n` of them; -1 when one is not a digit.
int number(std::string_view s, std::size_t at, std::size_t n) {
    if (at + n > s.size())
        return -1;
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// yyyy-mm-ddThh:mm:ss as a day number and a time; 0 for a part that is not such a value.
void checkTime(std::string_view s, int32_t& date, int32_t& time) {
    const int y = number(s, 0, 4), m = number(s, 5, 2), d = number(s, 8, 2);
    date = y > 0 && m >= 1 && m <= 12 && d >= 1 && d <= 31 && s[4] == '-' && s[7] == '-'
               ? dateFromYmd(y, m, d)
               : 0;
    const int hh = number(s, 11, 2), mi = number(s, 14, 2), ss = number(s, 17, 2);
    time = hh >= 0 && hh < 24 && mi >= 0 && mi < 60 && ss >= 0 && ss < 60 && s[13] == ':' &&
                   s[16] == ':'
               ? clockFromHms(hh, mi, ss)
               : 0;
}

} // namespace

std::string_view p440KodRezText(std::string_view code) {
    for (const KodRez& k : kKodRez)
        if (k.code == code)
            return k.text;
    return {};
}

int mKodRezText(std::string_view code, char* out, std::size_t capacity) {
    const std::string_view t = p440KodRezText(code);
    if (t.empty() || !out || capacity == 0)
        return 0;
    const std::size_t n = std::min(t.size(), capacity - 1);
    std::memcpy(out, t.data(), n);
    out[n] = 0;
    return 0;
}

int mXML_Rezultat(const tqXML& q, std::size_t& pos, tq440PRezultat& r, P440Errors* errors) {
    static const std::vector<P440Tag<tq440PRezultat>> table = {
        {"КодРезПроверки",
         [](tq440PRezultat& t, const tqXML& x, std::size_t& at) {
             t.SZKODREZPROVERKI = p440Value(x, at);
             t.SZKODREZPROVERKI_DESC = p440KodRezText(t.SZKODREZPROVERKI.view());
         }},
        p440Text("Пояснение", &tq440PRezultat::SZPOYASNENIA),
        p440Text("КодРекв", &tq440PRezultat::SZKODREKV),
        p440Text("ЗначРекв", &tq440PRezultat::SZZNACHREKV),
    };
    return p440ReadTable(q, pos, "Результат", r, table, errors, true);
}

void p440AddRezultat(const tqXML& q, std::size_t& pos, std::optional<Queue<tq440PRezultat>>& list,
                     cstring<6>& code, cstring<255>& text, P440Errors* errors) {
    if (!list)
        list.emplace();
    tq440PRezultat r;
    mXML_Rezultat(q, pos, r, errors);
    if (r.SZKODREZPROVERKI.empty())
        return;
    if (list->add(r) == 1) {
        code = r.SZKODREZPROVERKI.view();
        text = r.SZKODREZPROVERKI_DESC.view();
    }
}

int mXML_KWT(const tqXML& q, std::size_t& pos, GKWT& g, P440Errors* errors) {
    const std::vector<P440Tag<GKWT>> table = {
        p440Text("ИмяФайла", &GKWT::SZIMAFAILA),
        p440Text("ДатаВремяПроверки", &GKWT::SZDATAVREMYAPROVERKI),
        {"Результат",
         [errors](GKWT& k, const tqXML& x, std::size_t& at) {
             p440AddRezultat(x, at, k.PQREZULTAT, k.SZCODE, k.SZREZULTAT, errors);
         }},
    };
    const int rc = p440ReadTable(q, pos, "КВТНОПРИНТ", g, table, errors, true);
    if (rc != 0)
        return rc;
    // A receipt is positive when every result it holds is "01".
    g.FOK = 0;
    const std::size_t n = g.PQREZULTAT ? g.PQREZULTAT->records() : 0;
    if (n == 0) {
        g.SZREZULTAT = "Отсутствует блок Результат";
        return 0;
    }
    bool all = true;
    for (const tq440PRezultat& r : *g.PQREZULTAT)
        all = all && r.SZKODREZPROVERKI == "01";
    g.FOK = all ? 1 : 0;
    if (!all && n > 1) {
        const tq440PRezultat& r = (*g.PQREZULTAT)[1];
        g.SZREZULTAT = r.SZKODREZPROVERKI.str() + " " + r.SZKODREZPROVERKI_DESC.str() + " " +
                       r.SZPOYASNENIA.str();
    }
    return 0;
}

int mXML_IZV(const tqXML& q, std::size_t& pos, GIZV& g, P440Errors* errors) {
    static const std::vector<P440Tag<GIZV>> table = {
        p440Text("ИмяФайла", &GIZV::SZIMAFAILA),
        {"КодРезПроверки",
         [](GIZV& t, const tqXML& x, std::size_t& at) {
             t.SZKODREZPROVERKI = p440Value(x, at);
             t.SZKODREZPROVERKI_DESC = p440KodRezText(t.SZKODREZPROVERKI.view());
         }},
        {"ДатаВремяПроверки",
         [](GIZV& t, const tqXML& x, std::size_t& at) {
             t.SZDATAVREMYAPROVERKI = p440Value(x, at);
             checkTime(t.SZDATAVREMYAPROVERKI.view(), t.LDATE, t.LTIME);
         }},
        p440Text("Пояснение", &GIZV::SZPOYASNENIA),
        p440Text("ДатаВремяПериода", &GIZV::SZDATAVREMYAPERIODA),
    };
    const int rc = p440ReadTable(q, pos, "ИЗВЦБКОНТР", g, table, errors, true);
    if (rc == 0)
        g.FOK = g.SZKODREZPROVERKI == "01" ? 1 : 0;
    return rc;
}

int mFreePB(GPB& g) {
    g.PQREZULTAT.reset();
    return 0;
}

int mFreeKWT(GKWT& g) {
    g.PQREZULTAT.reset();
    return 0;
}

} // namespace tq::modules::tax
