// The text account messages of a sending order, checked name, element and whole: table driven
// where the rules are alike, one line of code per rule where they are not.
#include "regulators/tax_accounts/f311_check.h"

#include "common/crc32.h"
#include "exchange/core/exd.h"
#include "platform/text_trim.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace tq::modules::tax_accounts {

// The check's helpers, in a namespace of their own: the module's sources are compiled together.
namespace f311_check_detail {

// A message file larger than this is not read: the order's text messages are small.
constexpr uint64_t kMaxMessageFile = 16u << 20;

// Characters from..to (from 1) of a text, what of them it has.
std::string chars(std::string_view s, std::size_t from, std::size_t to) {
    // Counting from 1 lets the rules quote the positions of the format. A text that ends early
    // gives what it has: characters 4 to 9 of "ABCDE" are "DE". The test of to < from keeps the
    // unsigned length from wrapping round.
    if (from == 0 || from > s.size() || to < from)
        return {};
    return std::string(s.substr(from - 1, to - from + 1));
}

char charAt(std::string_view s, std::size_t pos) {
    // '\0' stands for a missing character; it lies below '0', so the digit range tests of a short
    // name fail as they do for a wrong character.
    return pos >= 1 && pos <= s.size() ? s[pos - 1] : '\0';
}

std::size_t commas(std::string_view s) {
    return std::size_t(std::count(s.begin(), s.end(), ','));
}

std::string yyyymmdd(int32_t date) {
    // No date gives an empty text, so an unreadable ДатаСооб cannot match a date in the file name.
    return date > 0 ? dateText(date, "@d12") : std::string();
}

// dd.mm.yyyy of the calendar, 0 when it is no date (31.02 is none).
int32_t dmyDate(std::string_view s) {
    if (s.size() != 10 || s[2] != '.' || s[5] != '.')
        return 0;
    // The digits are tested one by one because atoi would also take a sign or a leading space, as
    // in "+1.02.2024".
    for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (s[i] < '0' || s[i] > '9')
            return 0;
    auto num = [&](std::size_t at, std::size_t n) {
        return std::atoi(std::string(s.substr(at, n)).c_str());
    };
    return dateFromYmd(num(6, 4), num(3, 2), num(0, 2));
}

// The elements the check knows, each of which a message carries once; the first six are those
// of the service part.
constexpr std::string_view kElements[] = {
    "ИдФайл",    "ТипИнф",     "ФамОтпр",    "КолДок",     "ВерсФорм",    "ВерсПрог",
    "ТелОтпр",   "ДолжОтпр",   "ИдДок",      "НомСооб",    "КодНОБ",      "НаимКО",
    "АдрКО",     "РегНомКО",   "НомФ",       "Номф",       "БИК",         "ИННКО",
    "КППКО",     "ОГРНКО",     "НаимНП",     "ФИОИП",      "СвидГР",      "СвидНУ",
    "ИНННП",     "КППНП",      "ОГРННП",     "КодСостДог", "ДатаЗаклДог", "ДатаРастДог",
    "НомерДог",  "КодСостСч",  "КодСостЭС",  "ВалСч",      "ВидСч",       "ДатаОткрСч",
    "ДатаЗакрСч", "НомСч",     "НомЭС",      "НомСчСтар",  "ДолжПрБ",     "ФИОПрБ",
    "ДатаСооб",  "ТелБанка"};
// -
constexpr std::size_t kServiceElements = 8;

bool allDigits(std::string_view s) {
    // True for an empty text too, so a caller that cares tests for emptiness first.
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What one file's check keeps while it reads the file's elements.
struct Check {
    // These four come first and in this order because the caller initialises the structure by
    // position. They are references, apart from the date: the results go straight into the
    // caller's row, and ids is shared by all files of the order.
    cEXD& exd;
    qF311TxtMsg& f;
    int32_t report;
    Queue<tqF311FileId>& ids;

    // The expected values come from nameRules; until it has run they are empty and the comparisons
    // in element would have nothing to compare with.
    std::string name, reportText, expectedBic, expectedGni;
    std::string errors;
    bool error = false;
    // The kept element values.
    std::string idFile, idDoc, numSoob, kodNob, bic, valSch, oldAcc;
    // The flag tells a message without НомФ from one that gives it; closing treats an absent
    // number and a zero one alike.
    bool haveNomF = false, haveValSch = false;
    long nomF = 0;
    int32_t contractDate = 0, openDate = 0, closeDate = 0;
    // Set when the element is met, even if its date is unreadable, so a bad opening date is
    // reported as a bad value and not a second time as missing.
    bool haveContractDate = false, haveOpenDate = false, haveCloseDate = false;

    void add(std::string_view text) {
        errors += text;
        errors += "\r\n";
        error = true;
    }
    // Goes into the same text as the errors but leaves the error flag alone, so a note by itself
    // does not change the row style.
    void info(std::string_view text) {
        errors += text;
        errors += "\r\n";
    }
    // The operation: '0' opening, '1' change, '2' closing.
    char c4() const { return charAt(name, 4); }
    // The kind of message: '1' first, '2' formed again, '3' corrective.
    char c5() const { return charAt(name, 5); }
    // The prefix is tested as well because FKESP is also 0 for a name whose prefix is neither SBC
    // nor SKD.
    bool sbc() const { return f.FKESP == 0 && upper1251(chars(name, 1, 3)) == "SBC"; }

    static std::string lengthMsg(std::string_view n) {
        return "Инф.часть файла: Неверная длина поля! Поле: " + std::string(n) + " ";
    }
    static std::string valueMsg(std::string_view n) {
        return "Инф.часть файла: Неверное значение Поля: " + std::string(n) + " ";
    }
    static std::string commaMsg(std::string_view n) {
        return "Инф.часть файла: Неверное кол-во запятых! Поле: " + std::string(n) + " ";
    }
    static std::string badValueMsg(std::string_view n) {
        return "Инф.часть файла: недопустимое значение поля " + std::string(n) + "   ";
    }
    std::string dateEnding(std::string_view v) const {
        return "\"" + chars(v, 22, 29) + "\" \"" + reportText + "\"";
    }
    // The permitted lengths are listed one by one; a 0 among them means the element may be empty.
    void lengthIn(std::string_view n, std::string_view v, std::initializer_list<std::size_t> ok) {
        if (std::find(ok.begin(), ok.end(), v.size()) == ok.end())
            add(lengthMsg(n));
    }
    // The key is computed with the БИК kept so far, so the БИК line has to precede the account
    // lines. A wrong length ends the check, as the key is only asked for 20 characters.
    void accountKey(std::string_view n, std::string_view v, bool withAccount) {
        if (v.size() != 20) {
            add("Инф.часть файла: Неверная длина счета. Поле: " + std::string(n) + " ");
            return;
        }
        if (exd.mCheckAccountKey(v, bic, nullptr, 0) != 0)
            add("Инф.часть файла: Неверный Ключ счета! БИК \"" + bic + "\". Поле: " +
                std::string(n) + (withAccount ? ", Счет " + std::string(v) : std::string(" ")));
    }

    void nameRules();
    // An element line.
    void line(const std::string& n, const std::string& v);
    void element(const std::string& n, const std::string& v);
    void closing();
};

// Tests the name by position: 1-3 prefix, 4 operation, 5 kind, 6-12 bank, 14-17 tax office, 18-25
// date, 27-30 registration number, 31-34 branch. It also sets FKESP and the expected БИК and tax
// office, which the element rules compare with, so it has to run before the first line is read.
void Check::nameRules() {
    const std::string prefix = upper1251(chars(name, 1, 3));
    if (prefix == "SBC")
        f.FKESP = 0;
    else if (prefix == "SKD")
        f.FKESP = 1;
    else
        add("Имя файла: неверные первые 3 символа");
    if (c4() < '0' || c4() > '2')
        add("Имя файла: недопустимое значение 4 символа ");
    if (c5() < '1' || c5() > '3')
        add("Имя файла: недопустимое значение 5 символа ");
    // The name carries the БИК without its first two characters: "012345678" appears as "2345678".
    const std::string bank = chars(exd.SZBANKBIC.view(), 3, 9);
    if (chars(name, 6, 12) != bank)
        add("Имя файла: неверные символа с 6 по 12: " + chars(name, 6, 12) + "<>" + bank);

    const std::string regn = chars(name, 27, 30), branch = chars(name, 31, 34);
    char fil[16];
    // The branch number is padded to the four digits of the name, so "7" becomes "0007" and an
    // empty setting "0000".
    std::snprintf(fil, sizeof fil, "%04d", std::atoi(exd.SZNUMFIL.str().c_str()));
    // Three cases: the message is this office's own; this office is itself a branch and the
    // message belongs to another; or this office is 0000 and the sender is looked up among its
    // branches. When no office is found the expected values stay empty, and the later comparisons
    // with them add errors of their own.
    if (regn == exd.SZBANKREGN.view() && branch == fil) {
        expectedBic = exd.SZBANKBIC.str();
        expectedGni = exd.SZGNI.str();
    } else if (std::string_view(fil) != "0000") {
        add(" Сообщение чужое. ");
    } else {
        const tqBranch* found = nullptr;
        // The branch list may be absent; the message is then treated like one from an unknown
        // branch.
        if (exd.PQBRANCH)
            for (const tqBranch& b : *exd.PQBRANCH)
                if (b.SZREGN.view() == regn && b.SZBRANCH.view() == branch) {
                    found = &b;
                    break;
                }
        if (found) {
            expectedBic = found->SZBIC.str();
            expectedGni = found->SZNALOG.str();
        } else {
            add(" Сообщение чужое! ");
        }
        info("Сообщение от филиала. Регн: " + regn + ", Фил: " + branch + " БИК: " + expectedBic +
             ",  ГНИ: " + expectedGni);
    }
    if (chars(name, 14, 17) != expectedGni)
        add("Имя файла: неверные символа с 14 по 17");
    const std::string ending =
        "неверные символа с 18 по 25 \"" + chars(name, 18, 25) + "\" \"" + reportText + "\"";
    // A date other than the report date is an error for a first message and one formed again; a
    // corrective one ('3') is let through.
    if (chars(name, 18, 25) != reportText) {
        if (c5() == '1')
            add("Имя файла (Новое сообщение): " + ending);
        else if (c5() == '2')
            add("Имя файла (Вновь сформированного): " + ending);
    }
}

void Check::line(const std::string& n, const std::string& v) {
    // Every line is held to the rules of its element, a repeated one too.
    element(n, v);
}

// Finds the rule by the exact element name; a name without a branch here is passed over silently.
// Besides testing, it fills the row's fields and keeps the values that closing compares with each
// other. When an element is repeated, its last value generally stays.
void Check::element(const std::string& n, const std::string& v) {
    const std::string ns = std::string(n);
    const bool newOrAgain = c5() == '1' || c5() == '2';
    // The service part.
    if (n == "ИдФайл") {
        idFile = v;
        if (newOrAgain && chars(v, 22, 29) != reportText)
            add("Служ.часть файла: Поле " + ns + " неверные символа с 18 по 25 " + dateEnding(v));
        // The list runs through all files of the order, so an identifier used by an earlier file
        // is caught here. A second ИдФайл line in one file is caught the same way. Only new
        // identifiers are added, which keeps the list free of duplicates.
        bool known = false;
        for (const tqF311FileId& id : ids)
            known = known || id.SZID.view() == v;
        if (known) {
            add("Служ.часть файла: Поле " + ns + " = \"" + v + "\" уже есть в списке на отправку ");
        } else {
            tqF311FileId id;
            id.SZID = v;
            ids.add(id);
        }
        f.NUMFILE = chars(v, 30, 35);
    } else if (n == "ТипИнф") {
        // The type must agree with both prefix and operation: an SBC name with '1' in position 4
        // wants "СООБЩИЗМЕН", an SKD name with '0' wants "СООБЩКЭСП".
        const char* want = f.FKESP ? (c4() == '1' ? "СООБЩКЭСПИЗМ" : "СООБЩКЭСП")
                                   : (c4() == '1' ? "СООБЩИЗМЕН" : "СООБЩБАНКА");
        if (v != want)
            add("Служ.часть файла: несоответствие 4 символа в имени файла и поля Тип Информации ");
    } else if (n == "ФамОтпр") {
        if (v.find('.') != std::string::npos)
            add("Служ.часть файла: в поле не должно быть ТОЧЕК " + ns + " ");
        if (v.find(',') != std::string::npos)
            add("Служ.часть файла: в поле не должно быть ЗАПЯТЫХ " + ns + " ");
    } else if (n == "КолДок") {
        if (v != "1")
            add("Служ.часть файла: недопустимое значение поля " + ns + " ");
    } else if (n == "ВерсФорм") {
        f.VER = v;
        if (v != "5.01" && v != "5.02" && v != "5.03")
            add("Служ.часть файла: недопустимая версия " + ns + " ");
    }
    // The information part.
    else if (n == "ИдДок") {
        idDoc = v;
        if (newOrAgain && chars(v, 22, 29) != reportText)
            add("Инф.часть файла: Поле " + ns + " неверные символа с 18 по 25 " + dateEnding(v));
    } else if (n == "НомСооб") {
        if (commas(v) != 1)
            add(commaMsg(n));
        // Characters 1-8 are the registration number and the branch; the message number follows.
        // From "1234000700000123,301" comes "00000123,301", and its comma becomes "_" as in the
        // file name: "00000123_301". One character more than the name holds is taken, so an
        // overlong value fails the comparison below.
        std::string okud = chars(v, 9, 21);
        if (okud.size() >= 9 && okud[8] == ',')
            okud[8] = '_';
        f.OKUD = okud;
        std::string number = chars(v, 9, 20);
        if (std::size_t c = number.find(','); c != std::string::npos)
            number[c] = '_';
        f.NUMMESSAGE = number;
        if (f.OKUD.view() != chars(name, 35, 46))
            add("Инф.часть файла: несоответствие номера сообщения в имени файла и в поле " + ns +
                " ");
        numSoob = v;
    } else if (n == "КодНОБ") {
        kodNob = v;
        if (v != expectedGni)
            add("Инф.часть файла: Значение поля: " + ns + " (" + v +
                ") не совпадает со значением в имени файла: " + expectedGni + " ");
    } else if (n == "АдрКО") {
        if (commas(v) != 8)
            add(commaMsg(n));
    } else if (n == "РегНомКО") {
        f.RNKO = v;
        // Compared as numbers, so leading zeros make no difference: "123" matches "0123".
        if (std::atol(v.c_str()) != std::atol(chars(name, 27, 30).c_str()))
            add(badValueMsg(n));
    } else if (n == "НомФ" || n == "Номф") {
        haveNomF = true;
        nomF = std::atol(v.c_str());
        // The branch is appended to the registration number, "1234" and "0007" giving "12340007".
        // РегНомКО assigns the field anew, so it has to come before this element.
        if (nomF != 0)
            f.RNKO = f.RNKO.str() + v;
        if (nomF != std::atol(chars(name, 31, 34).c_str()))
            add(badValueMsg(n));
    } else if (n == "БИК") {
        // Kept even when it is not the expected one: the account keys are checked against the БИК
        // the message itself gives.
        bic = v;
        if (v != expectedBic)
            add(badValueMsg(n));
        lengthIn(n, v, {9, 0});
    } else if (n == "ИННКО") {
        lengthIn(n, v, {10, 0});
    } else if (n == "КППКО" || n == "КППНП") {
        lengthIn(n, v, {9, 0});
    } else if (n == "ОГРНКО") {
        lengthIn(n, v, {13, 0});
    } else if (n == "НаимНП") {
        // Which of НаимНП and ФИОИП is present decides the client type, 1 or 2; closing picks its
        // rules by it, and 0 means neither was met.
        f.FCLIENTTYPE = 1;
        f.SZACCNAME = v;
    } else if (n == "ФИОИП") {
        f.FCLIENTTYPE = 2;
        f.SZACCNAME = v;
        if (commas(v) != 2)
            add("Инф.часть файла: Неверный кол-во запятых! Поле: " + ns + " ");
    } else if (n == "СвидГР" || n == "СвидНУ") {
        const bool gr = n == "СвидГР";
        (gr ? f.SVIDGR : f.SVIDNU) = v;
        if (v.empty()) {
            add("Инф.часть файла: Неверное значение поля: " + ns + " ");
        } else if (v != ",") {
            // A lone comma is accepted as a certificate without number and date. It still fills
            // the field, so closing does not report the certificate as missing.
            if (commas(v) != 1)
                add(commaMsg(n));
            const bool lengthOk =
                gr ? v.size() >= 10 && v.size() <= 12 : v.size() == 10 || v.size() == 12;
            if (!lengthOk)
                add(lengthMsg(n));
        }
    } else if (n == "ИНННП") {
        lengthIn(n, v, {0, 5, 10, 12});
    } else if (n == "ОГРННП") {
        lengthIn(n, v, {0, 13, 15});
        if (!v.empty() && !allDigits(v))
            add("Инф.часть файла: Недопустимые символы! Поле: " + ns + " ");
    } else if (n == "КодСостДог") {
        static const char* const states[] = {
            "Договор открытия счета", "Закрытие по заявлению клиента",
            "Закрытие банком в одностороннем порядке", "Закрытие по решению суда"};
        // The code is the index into the table above, so the order of its texts matters: "2" gives
        // "Закрытие банком в одностороннем порядке".
        if (v.size() == 1 && v[0] >= '0' && v[0] <= '3')
            f.SZCONTRACTSTATE = states[v[0] - '0'];
        else
            add(valueMsg(n));
    } else if (n == "ДатаЗаклДог") {
        haveContractDate = true;
        contractDate = dmyDate(v);
        if (v.size() != 10 || !contractDate)
            add(valueMsg(n));
        // An unreadable date is 0 and never exceeds the report date, so it brings one message, not
        // two.
        if (contractDate > report)
            add(valueMsg(n) + "Дата закл. договора больше даты отчета. ");
    } else if (n == "ДатаРастДог") {
        if (v.size() != 0 && v.size() != 10)
            add(valueMsg(n) + "len = " + std::to_string(v.size()));
    } else if (n == "НомерДог") {
        // A closing message is not held to this rule. Trailing spaces do not count towards the 20
        // characters.
        if (c4() == '0' || c4() == '1') {
            if (v.empty())
                add("Инф.часть файла: Поля: " + ns + " не может быть пустым ");
            else if (trimmedRight(v).size() > 20)
                add("Инф.часть файла: Превышен MAX размер: " + ns + " T(20)");
        }
    } else if (n == "КодСостСч" || n == "КодСостЭС") {
        const bool account = n == "КодСостСч";
        // The raw code is stored first, so that an unknown one still shows in the row beside its
        // error.
        f.SZMESSAGETYPE = v;
        if (v == "0")
            f.SZMESSAGETYPE = account ? "Закрытие" : "Прекращение";
        else if (v == "1")
            f.SZMESSAGETYPE = account ? "Открытие" : "Предоставление";
        else
            add(valueMsg(n));
    } else if (n == "ВалСч") {
        haveValSch = true;
        // Only the first character counts; closing compares it with the currency digits of the
        // account.
        valSch = chars(v, 1, 1);
        if (valSch != "0" && valSch != "1")
            add(valueMsg(n));
    } else if (n == "ВидСч") {
        if (v.empty())
            add("Инф.часть файла: Пустое значение Поля: " + ns + " ");
        else if (trimmedRight(v).size() > 25)
            add("Инф.часть файла: Превышен MAX размер Поля: " + ns + " Т(25) ");
    } else if (n == "ДатаОткрСч" || n == "ДатаЗакрСч") {
        const int32_t date = dmyDate(v);
        if (v.size() != 10 || !date)
            add(valueMsg(n));
        if (n == "ДатаОткрСч") {
            haveOpenDate = true;
            openDate = date;
        } else {
            haveCloseDate = true;
            closeDate = date;
        }
    } else if (n == "НомСч") {
        // Stored before the check, so the row shows the account even when its length or key is
        // wrong.
        f.SZACC = v;
        accountKey(n, v, true);
    } else if (n == "НомЭС") {
        f.SZACC = v;
        // Only the length is tested here; no account key is computed for this element.
        if (v.size() != 20)
            add("Инф.часть файла: Неверная длина счета. Поле: " + ns + " ");
    } else if (n == "НомСчСтар") {
        // Kept aside, not shown at once: closing puts it into the row if a change message names no
        // other account.
        oldAcc = v;
        accountKey(n, v, false);
    } else if (n == "ФИОПрБ") {
        if (commas(v) != 2)
            add(commaMsg(n));
    } else if (n == "ДатаСооб") {
        // An unreadable date leaves LDTMO 0 and DTMO empty, which the comparison with the name
        // then reports.
        f.LDTMO = dmyDate(v);
        f.DTMO = yyyymmdd(f.LDTMO);
        f.SZMESSAGEDATE = v;
        if (f.DTMO.view() != chars(name, 18, 25))
            add("Инф.часть файла: несоответствие даты в имени файла и поля " + ns + " ");
    }
}

// Rules that join several elements or look for missing ones; they wait until all lines are read.
// It runs for a message without any text too, which then gets at least the error about its number.
void Check::closing() {
    // Index 16 is the 17th character, after 4 of registration number, 4 of branch and 8 of message
    // number. With the comma replaced, "1234000700000123_301" must equal characters 27-46 of the
    // name.
    if (numSoob.size() >= 17 && numSoob[16] == ',') {
        numSoob[16] = '_';
        if (numSoob != chars(name, 27, 46))
            add(" Код ошибки 102: в имени файла поля с 27 по 47 " + chars(name, 27, 46) +
                " д.б равно полю Номсооб " + numSoob + " ");
    } else {
        add(" Номер сообщения[17] != \",\" ");
    }
    const std::string messageDate = dateText(f.LDTMO, "@d06.");
    // Without a readable ДатаСооб the limit is 0, so every date that could be read is reported as
    // later.
    auto later = [&](bool kept, int32_t date, const char* field) {
        if (kept && date > f.LDTMO)
            add(std::string(" Код ошибки 027: поле ") + field + " (" + dateText(date, "@d06.") +
                ") больше, чем поле ДатаСооб (" + messageDate + ") ");
    };
    later(haveContractDate, contractDate, "ДатаЗаклДог");
    later(haveOpenDate, openDate, "ДатаОткрСч");
    later(haveCloseDate, closeDate, "ДатаЗакрСч");
    const bool client = f.FCLIENTTYPE == 1 || f.FCLIENTTYPE == 2;
    if (client && c4() == '0' && !haveOpenDate)
        add(" В электронном сообщении об открытии счета указывается дата открытия счета");
    // Position 44 is the first digit after the "_" of the message number; with '3' or '4' there
    // the certificates are not asked for.
    if (f.FCLIENTTYPE == 1 && c4() == '0' && charAt(name, 44) != '3' && charAt(name, 44) != '4') {
        if (f.SVIDGR.empty())
            add(" Поле СвидГР не заполнен ");
        if (f.SVIDNU.empty())
            add(" Поле СвидНУ не заполнен ");
    }
    // A change message may name only the old account; the row then shows that one and is marked as
    // corrective. This has to precede the currency comparison below, which reads SZACC.
    if (f.FCLIENTTYPE == 1 && c4() == '1' && f.SZACC.empty()) {
        f.SZACC = oldAcc;
        f.SZMESSAGETYPE = "Корректирующее";
    }
    if (client && c4() == '2' && !haveOpenDate)
        add(" В электронном сообщении о закрытии счета указывается дата открытия счета "
            "(2520-У)");
    if (sbc()) {
        // The document identifier is the file's with "000001" added, in keeping with the single
        // document КолДок allows.
        if (idFile + "000001" != idDoc)
            add(" ID файла не равно ID док (" + idFile + "000001 != " + idDoc + ")");
        // Digits 6-8 of the account are its currency: "810" requires ВалСч "0", anything else "1".
        // A missing ВалСч fails in both cases.
        const bool rubles = chars(f.SZACC.view(), 6, 8) == "810";
        if ((rubles && valSch != "0") || (!rubles && valSch != "1"))
            add("Инф.часть файла: несоответствие валют в счете и в поле ВалСч ");
    }
    // Applies only where the message names no branch or branch 0; for others the tax office was
    // compared with the expected one alone.
    if ((!haveNomF || nomF == 0) && kodNob != chars(name, 14, 17))
        add("Инф.часть файла: несоответствие имени файла и поля НомФ \"" + kodNob + "\" \"" +
            chars(name, 14, 17) + "\" ");
}

} // namespace f311_check_detail

// Each file gets a fresh Check, while ids carries over from file to file, so the order of the list
// decides which of two equal identifiers is reported.
int mF311_CheckTextMessages(cEXD& exd, Queue<qF311TxtMsg>& files, int32_t reportDate,
                            Queue<tqF311FileId>& ids, bool dos) {
    using namespace f311_check_detail;
    for (qF311TxtMsg& f : files) {
        Check c{exd, f, reportDate, ids};
        c.name = f.SZFN.str();
        c.reportText = yyyymmdd(reportDate);
        // The rules fill only the fields whose elements are present, so values of an earlier check
        // would otherwise remain. SZBUFF is not cleared: a text given by the caller is checked as
        // it stands.
        f.SZERROR.clear();
        f.SZTTF.clear();
        f.NUMMESSAGE.clear();
        f.NUMFILE.clear();
        f.VER.clear();
        f.SZMESSAGEDATE.clear();
        f.SZMESSAGETYPE.clear();
        f.SZACC.clear();
        f.SZACCNAME.clear();
        f.OKUD.clear();
        f.RNKO.clear();
        f.DTMO.clear();
        f.SVIDGR.clear();
        f.SVIDNU.clear();
        f.FCLIENTTYPE = 0;
        f.SZCONTRACTSTATE.clear();
        f.FKESP = 0;
        f.LDTMO = 0;
        c.nameRules();

        const std::string prefix = upper1251(chars(c.name, 1, 3));
        if (prefix == "SBC") {
            // The digit after the "_" of the message number chooses the letter: "00000123_301"
            // gives "B". Another digit leaves it empty.
            const char k = charAt(c.name, 44);
            f.SZTTF = k == '1' || k == '2' || k == '5' ? "A" : k == '3' || k == '4' ? "B" : "";
        } else if (prefix == "SKD") {
            f.SZTTF = "E";
        }
        static const char* const operations[] = {" откр.", " изм.", " закр."};
        static const char* const kinds[] = {" первич.", " вновь", " коррект."};
        const char c4 = c.c4(), c5 = c.c5();
        // The digit comes first, then its meaning, as in "0 откр."; the count of 0 keeps a '\0'
        // from a short name out of the text.
        f.SZTYPEES =
            std::string(c4 ? 1 : 0, c4) + (c4 >= '0' && c4 <= '2' ? operations[c4 - '0'] : "");
        f.SZES = std::string(c5 ? 1 : 0, c5) + (c5 >= '1' && c5 <= '3' ? kinds[c5 - '1'] : "");

        if (f.SZBUFF.empty() && !f.SZFNFULL.empty()) {
            fs::Info info;
            std::string data;
            // The size is asked before reading, so a huge file is never loaded. If any step fails
            // the text stays empty and closing reports the missing number.
            if (fs::stat(f.SZFNFULL.view(), info) && info.size <= kMaxMessageFile &&
                fs::readAll(f.SZFNFULL.view(), data) && !data.empty()) {
                f.SIZE = int32_t(data.size());
                // Size and checksum are taken from the bytes of the whole file, so they must come
                // before the cut and the code page conversion.
                f.LCTRLSUM = int32_t(Crc32NoFinalXor(data.data(), uint32_t(data.size())));
                // The buffer field is declared with 6001 characters; only this first part of the
                // file is checked.
                data.resize(std::min<std::size_t>(data.size(), 6000));
                f.SZBUFF = dos ? cp866ToCp1251(data) : data;
            }
        }
        if (!f.SZBUFF.empty()) {
            const std::string text = f.SZBUFF.str();
            std::size_t at = 0;
            // The last line needs no line break: without one the position is set past the end,
            // which stops the loop.
            while (at <= text.size()) {
                std::size_t end = text.find("\r\n", at);
                const std::string line =
                    text.substr(at, end == std::string::npos ? std::string::npos : end - at);
                at = end == std::string::npos ? text.size() + 1 : end + 2;
                const std::size_t colon = line.find(':');
                // Lines without a colon carry no element. The first colon divides the line, so a
                // value may contain further ones.
                if (colon == std::string::npos)
                    continue;
                c.line(line.substr(0, std::min<std::size_t>(colon, 31)),
                       line.substr(colon + 1, 255));
            }
        }
        c.closing();

        f.SZERROR = c.errors;
        // The file's own date and time as yyyymmddhhmmss; with no date only the six digits of the
        // time remain.
        f.DTMF = yyyymmdd(f.DATE) + [&] {
            Hms t = hmsFromClock(f.TIME);
            char b[8];
            std::snprintf(b, sizeof b, "%02d%02d%02d", t.hour, t.minute, t.second);
            return std::string(b);
        }();
        // One style for all twelve columns, written for a good file as well so that an earlier
        // error colour does not stay.
        const int32_t style = c.error ? 1 : 0;
        for (int32_t* s :
             {&f.LSTYLE01, &f.LSTYLE02, &f.LSTYLE03, &f.LSTYLE04, &f.LSTYLE05, &f.LSTYLE06,
              &f.LSTYLE07, &f.LSTYLE08, &f.LSTYLE09, &f.LSTYLE10, &f.LSTYLE11, &f.LSTYLE12})
            *s = style;
    }
    return 0;
}

} // namespace tq::modules::tax_accounts
