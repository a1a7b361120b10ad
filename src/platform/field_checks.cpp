#include "platform/field_checks.h"

#include "platform/clock.h"
#include "platform/number_text.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace tq::checks {

std::string refusal(std::string_view field, std::string_view rule, std::string_view v) {
    std::string f(field);
    while (!f.empty() && (f.back() == ':' || f.back() == '*' || f.back() == ' '))
        f.pop_back();
    std::string shown(v.substr(0, std::min<std::size_t>(v.size(), 40)));
    if (v.size() > 40)
        shown += "...";
    return f + ": " + std::string(rule) + ". Введено \"" + shown + "\"";
}

namespace {

// The digit a currency letter of an account's 6th place counts as in the key.
int accountDigit(char c) {
    if (asciiDigit(c))
        return c - '0';
    static constexpr std::string_view kLetters = "ABCEHKMPTX";
    std::size_t at = kLetters.find(c);
    return at == std::string_view::npos ? -1 : int(at);
}

int keyOf(std::string_view condition, std::string_view account,
          KeyDigits digits = KeyDigits::Strict) {
    if (account.size() != 20 || condition.size() != 3)
        return -1;
    static constexpr std::string_view kWeights = "71371371371371371371371";
    std::string work = std::string(condition) + std::string(account);
    work[11] = '0';
    int sum = 0;
    for (std::size_t i = 0; i < work.size(); ++i) {
        if (digits == KeyDigits::NonDigitAsZero) {
            sum += asciiDigit(work[i]) ? ((work[i] - '0') * (kWeights[i] - '0')) % 10 : 0;
            continue;
        }
        int d = accountDigit(work[i]);
        // Only the account's 6th place (8th of the work) may hold a currency letter.
        if (d < 0 || (i != 8 && !asciiDigit(work[i])))
            return -1;
        sum += (d * (kWeights[i] - '0')) % 10;
    }
    return ((sum % 10) * 3) % 10;
}

bool readNumber(std::string_view s, int& out) {
    if (!digitsOnly(s) || s.size() > 4)
        return false;
    out = 0;
    for (char c : s)
        out = out * 10 + (c - '0');
    return true;
}

bool dateExists(int y, int m, int d) {
    if (y < 1801 || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    Ymd back = ymdFromDate(dateFromYmd(y, m, d));
    return back.year == y && back.month == m && back.day == d;
}

// hh:mm or hh:mm:ss into minutes after midnight; -1 when it is not a time of day.
int minutesOf(std::string_view v, bool allowSeconds) {
    int h, m, s = 0;
    if (v.size() == 5 && v[2] == ':') {
        if (!readNumber(v.substr(0, 2), h) || !readNumber(v.substr(3, 2), m))
            return -1;
    } else if (allowSeconds && v.size() == 8 && v[2] == ':' && v[5] == ':') {
        if (!readNumber(v.substr(0, 2), h) || !readNumber(v.substr(3, 2), m) ||
            !readNumber(v.substr(6, 2), s))
            return -1;
    } else {
        return -1;
    }
    if (h > 23 || m > 59 || s > 59)
        return -1;
    return h * 60 + m;
}

// The refusal of an account whose ninth digit is not the key `key` worked out with the BIC
// (none when no key could be worked out).
std::string keyRefusal(std::string_view field, std::string_view v, std::string_view bicValue,
                       int key) {
    if (key < 0 || v[8] - '0' == key)
        return {};
    return refusal(field,
                   "неверный ключ счета при БИК " + std::string(bicValue) +
                       " (9-я цифра должна быть " + std::to_string(key) + ")",
                   v);
}

} // namespace

int accountKey(std::string_view account, std::string_view bic, KeyDigits digits) {
    if (bic.size() != 9 || (digits == KeyDigits::Strict && !digitsOnly(bic)))
        return -1;
    std::string_view tail = bic.substr(6, 3);
    std::string condition =
        tail == "000" || tail == "001" || tail == "002" ? "0" + std::string(bic.substr(4, 2))
                                                        : std::string(tail);
    return keyOf(condition, account, digits);
}

int corrAccountKey(std::string_view account, std::string_view bic) {
    if (bic.size() != 9 || !digitsOnly(bic))
        return -1;
    return keyOf("0" + std::string(bic.substr(4, 2)), account);
}

std::string required(std::string_view field, std::string_view v) {
    if (v.find_first_not_of(' ') != std::string_view::npos)
        return {};
    std::string f(field);
    while (!f.empty() && (f.back() == ':' || f.back() == '*' || f.back() == ' '))
        f.pop_back();
    return f + ": поле должно быть заполнено";
}

std::string bic(std::string_view field, std::string_view v) {
    if (v.empty() || (v.size() == 9 && digitsOnly(v)))
        return {};
    return refusal(field, "БИК - 9 цифр", v);
}

std::string account(std::string_view field, std::string_view v, std::string_view bicValue) {
    if (v.empty())
        return {};
    bool shape = v.size() == 20 && v[0] != '0' && digitsOnly(v.substr(0, 5)) &&
                 accountDigit(v[5]) >= 0 && digitsOnly(v.substr(6));
    if (!shape)
        return refusal(field,
                       "номер счета - 20 цифр, первая не 0 (6-й знак может быть буквой валюты)",
                       v);
    return keyRefusal(field, v, bicValue, accountKey(v, bicValue));
}

std::string corrAccount(std::string_view field, std::string_view v, std::string_view bicValue) {
    if (v.empty())
        return {};
    if (v.size() != 20 || !digitsOnly(v) || v.substr(0, 5) != "30101")
        return refusal(field, "корреспондентский счет - 20 цифр, начиная с 30101", v);
    return keyRefusal(field, v, bicValue, corrAccountKey(v, bicValue));
}

std::string uis(std::string_view field, std::string_view v) {
    if (v.empty() || (v.size() == 10 && digitsOnly(v)))
        return {};
    return refusal(field, "УИС - 10 цифр", v);
}

std::string inn(std::string_view field, std::string_view v) {
    if (v.empty())
        return {};
    if (!digitsOnly(v) || (v.size() != 10 && v.size() != 12))
        return refusal(field, "ИНН - 10 цифр (организация) или 12 цифр (физическое лицо)", v);
    // The tax service's control digits: the weighted sum modulo 11, then modulo 10.
    auto check = [&](std::initializer_list<int> weights, std::size_t at) {
        int sum = 0;
        std::size_t i = 0;
        for (int w : weights)
            sum += (v[i++] - '0') * w;
        return sum % 11 % 10 == v[at] - '0';
    };
    bool ok = v.size() == 10 ? check({2, 4, 10, 3, 5, 9, 4, 6, 8}, 9)
                             : check({7, 2, 4, 10, 3, 5, 9, 4, 6, 8}, 10) &&
                                   check({3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8}, 11);
    if (!ok)
        return refusal(field, "неверное контрольное число ИНН", v);
    return {};
}

std::string innOf(std::string_view field, std::string_view v, int length) {
    if (v.empty())
        return {};
    if (v.size() != std::size_t(length) || !digitsOnly(v))
        return refusal(field,
                       length == 10 ? "ИНН организации - 10 цифр" : "ИНН физического лица - 12 цифр",
                       v);
    return inn(field, v);
}

std::string ogrn(std::string_view field, std::string_view v) {
    if (v.empty())
        return {};
    if (!digitsOnly(v) || (v.size() != 13 && v.size() != 15))
        return refusal(field, "ОГРН - 13 цифр (организация) или 15 цифр (предприниматель)", v);
    // The number without its last digit fits in 64 bits (at most 14 digits).
    unsigned long long n = 0;
    for (std::size_t i = 0; i + 1 < v.size(); ++i)
        n = n * 10 + unsigned(v[i] - '0');
    const unsigned long long mod = v.size() == 13 ? 11 : 13;
    if (int(n % mod % 10) != v.back() - '0')
        return refusal(field, "неверное контрольное число ОГРН", v);
    return {};
}

std::string ogrnOf(std::string_view field, std::string_view v, int length) {
    if (v.empty())
        return {};
    if (v.size() != std::size_t(length) || !digitsOnly(v))
        return refusal(field,
                       length == 13 ? "ОГРН организации - 13 цифр" : "ОГРНИП - 15 цифр", v);
    return ogrn(field, v);
}

std::string swiftBic(std::string_view field, std::string_view v) {
    if (v.empty())
        return {};
    auto letter = [](char c) { return c >= 'A' && c <= 'Z'; };
    auto letterOrDigit = [&](char c) { return letter(c) || asciiDigit(c); };
    bool ok = v.size() == 8 || v.size() == 11;
    for (std::size_t i = 0; ok && i < v.size(); ++i)
        ok = i < 6 ? letter(v[i]) : letterOrDigit(v[i]);
    if (ok)
        return {};
    return refusal(field,
                   "SWIFT BIC - 8 или 11 знаков: 6 заглавных латинских букв, затем буквы или "
                   "цифры",
                   v);
}

std::string length(std::string_view field, std::string_view v, std::size_t max) {
    if (v.size() <= max)
        return {};
    return refusal(field, "не более " + std::to_string(max) + " знаков, получено " +
                              std::to_string(v.size()),
                   v);
}

std::string kpp(std::string_view field, std::string_view v) {
    if (v.empty())
        return {};
    auto upperOrDigit = [](char c) { return asciiDigit(c) || (c >= 'A' && c <= 'Z'); };
    bool ok = v.size() == 9 && digitsOnly(v.substr(0, 4)) && upperOrDigit(v[4]) &&
              upperOrDigit(v[5]) && digitsOnly(v.substr(6));
    if (ok)
        return {};
    return refusal(field,
                   "КПП - 9 знаков: 4 цифры, 2 цифры или заглавные латинские буквы, 3 цифры", v);
}

std::string date(std::string_view field, std::string_view v) {
    if (v.empty())
        return {};
    int d, m, y;
    if (v.size() == 10 && v[2] == '.' && v[5] == '.' && readNumber(v.substr(0, 2), d) &&
        readNumber(v.substr(3, 2), m) && readNumber(v.substr(6, 4), y) && dateExists(y, m, d))
        return {};
    return refusal(field, "дата в виде дд.мм.гггг, такая, что есть в календаре", v);
}

std::string digitDate(std::string_view field, std::string_view v) {
    if (v.empty())
        return {};
    int d, m, y;
    if (v.size() == 8 && readNumber(v.substr(0, 4), y) && readNumber(v.substr(4, 2), m) &&
        readNumber(v.substr(6, 2), d) && dateExists(y, m, d))
        return {};
    return refusal(field, "дата - 8 цифр в виде ггггммдд, такая, что есть в календаре", v);
}

std::string isoDate(std::string_view field, std::string_view v) {
    if (v.empty())
        return {};
    int d, m, y;
    if (v.size() == 10 && v[4] == '-' && v[7] == '-' && readNumber(v.substr(0, 4), y) &&
        readNumber(v.substr(5, 2), m) && readNumber(v.substr(8, 2), d) && dateExists(y, m, d))
        return {};
    return refusal(field, "дата в виде гггг-мм-дд, такая, что есть в календаре", v);
}

std::string isoDateTime(std::string_view field, std::string_view v) {
    if (v.empty())
        return {};
    bool ok = v.size() >= 19 && isoDate(field, v.substr(0, 10)).empty() && v[10] == 'T' &&
              minutesOf(v.substr(11, 8), true) >= 0;
    std::string_view rest = ok ? v.substr(19) : std::string_view();
    if (ok && !rest.empty() && rest[0] == '.') {
        std::size_t n = 1;
        while (n < rest.size() && asciiDigit(rest[n]))
            ++n;
        ok = n > 1;
        rest.remove_prefix(n);
    }
    if (ok && !rest.empty()) {
        int h = 0, m = 0;
        ok = rest == "Z" || (rest.size() == 6 && (rest[0] == '+' || rest[0] == '-') &&
                             rest[3] == ':' && readNumber(rest.substr(1, 2), h) &&
                             readNumber(rest.substr(4, 2), m) && h <= 14 && m <= 59);
    }
    if (ok)
        return {};
    return refusal(field, "дата и время в виде гггг-мм-ддTчч:мм:сс, такие, что есть в календаре",
                   v);
}

std::string time(std::string_view field, std::string_view v) {
    if (v.empty() || minutesOf(v, true) >= 0)
        return {};
    return refusal(field, "время в виде чч:мм или чч:мм:сс, часы 00-23, минуты 00-59", v);
}

std::string period(std::string_view field, std::string_view v) {
    if (v.empty())
        return {};
    std::size_t dash = v.find('-');
    int from = dash == 5 ? minutesOf(v.substr(0, 5), false) : -1;
    int to = dash == 5 ? minutesOf(v.substr(6), false) : -1;
    if (from < 0 || to < 0)
        return refusal(field, "период в виде чч:мм-чч:мм, часы 00-23, минуты 00-59", v);
    if (from >= to)
        return refusal(field, "начало периода должно быть раньше его конца", v);
    return {};
}

std::string dateOrder(std::string_view fromField, int32_t from, std::string_view toField,
                      int32_t to) {
    if (from <= 0 || to <= 0 || from <= to)
        return {};
    auto name = [](std::string_view f) {
        std::string s(f);
        while (!s.empty() && (s.back() == ':' || s.back() == '*' || s.back() == ' '))
            s.pop_back();
        return s;
    };
    auto shown = [](int32_t d) {
        Ymd x = ymdFromDate(d);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", x.day, x.month, x.year);
        return std::string(buf);
    };
    return "Дата \"" + name(fromField) + "\" (" + shown(from) + ") не может быть позже даты \"" +
           name(toField) + "\" (" + shown(to) + ")";
}

std::string port(std::string_view field, std::string_view v) {
    int p = 0;
    bool ok = digitsOnly(v) && v.size() <= 5;
    if (ok)
        for (char c : v)
            p = p * 10 + (c - '0');
    if (ok && p >= 1 && p <= 65535)
        return {};
    return refusal(field, "порт - целое число от 1 до 65535", v);
}

std::string code(std::string_view field, std::string_view v,
                 const std::vector<std::string_view>& codes) {
    if (v.empty() || std::find(codes.begin(), codes.end(), v) != codes.end())
        return {};
    std::string list;
    for (std::string_view c : codes) {
        if (list.size() > 200) {
            list += ", ...";
            break;
        }
        list += (list.empty() ? "" : ", ") + std::string(c);
    }
    return refusal(field, "допустимы коды: " + list, v);
}

std::string digits(std::string_view field, std::string_view v, int count) {
    if (v.empty() || (digitsOnly(v) && v.size() == std::size_t(count)))
        return {};
    const int last = count % 10, tens = count % 100;
    const char* word = tens >= 11 && tens <= 14 ? "цифр"
                       : last == 1              ? "цифра"
                       : last >= 2 && last <= 4 ? "цифры"
                                                : "цифр";
    return refusal(field, "код - " + std::to_string(count) + " " + word, v);
}

std::string regNumber(std::string_view field, std::string_view v, int digits) {
    // No bank is registered under number 0: all zeros is no number.
    if (!v.empty() && digitsOnly(v) && v.find_first_not_of('0') == std::string_view::npos)
        return refusal(field, "регистрационный номер не может быть " + std::string(digits, '0'), v);
    if (v.empty() || (digitsOnly(v) && v.size() <= std::size_t(digits)))
        return {};
    return refusal(field, "регистрационный номер - не более " + std::to_string(digits) + " цифр",
                   v);
}

std::string wholeNumber(std::string_view field, std::string_view v, int digits) {
    if (v.empty() || (digitsOnly(v) && v.size() <= std::size_t(digits)))
        return {};
    return refusal(field,
                   "целое число без знака, не более " + std::to_string(digits) + " цифр", v);
}

std::string numberRange(std::string_view field, std::string_view v, int digits) {
    if (v.empty())
        return {};
    const std::size_t dash = v.find('-');
    auto number = [digits](std::string_view t, long& n) {
        while (!t.empty() && t.front() == ' ')
            t.remove_prefix(1);
        while (!t.empty() && t.back() == ' ')
            t.remove_suffix(1);
        if (t.empty() || !digitsOnly(t) || t.size() > std::size_t(digits))
            return false;
        n = 0;
        for (char c : t)
            n = n * 10 + (c - '0');
        return true;
    };
    long low = 0, high = 0;
    if (dash != std::string_view::npos && number(v.substr(0, dash), low) &&
        number(v.substr(dash + 1), high) && low >= 1 && low <= high)
        return {};
    return refusal(field,
                   "диапазон - два числа через \"-\", от 1 до " + std::string(digits, '9') +
                       ", первое не больше второго",
                   v);
}

std::string keySeries(std::string_view field, std::string_view v) {
    bool ok = v.size() == 6;
    for (char c : v)
        ok = ok && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    if (ok)
        return {};
    return refusal(field, "серия ключей - 6 латинских букв или цифр", v);
}

std::string kopecks(std::string_view field, std::string_view v) {
    if (v.empty() || (digitsOnly(v) && v.size() <= 18))
        return {};
    return refusal(field, "сумма в копейках - целое число, не более 18 цифр, без знака", v);
}

std::string amount(std::string_view field, std::string_view v) {
    if (v.empty())
        return {};
    std::size_t point = v.find_first_of(".,");
    std::string_view whole = v.substr(0, point);
    std::string_view part = point == std::string_view::npos ? std::string_view() : v.substr(point + 1);
    bool ok = digitsOnly(whole) && (point == std::string_view::npos || digitsOnly(part)) &&
              part.size() <= 2 && whole.size() + part.size() <= 18;
    if (ok)
        return {};
    return refusal(field,
                   "сумма - не более 18 цифр, из них не более 2 после запятой, без знака минус",
                   v);
}

} // namespace tq::checks
