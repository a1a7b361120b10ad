// Sums and dates in words, CP1251.
#include "common/tcio.h"

#include "platform/clock.h"
#include "platform/fixed_text.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <string>

namespace tq {

namespace {

// Spells a kopeck amount as Russian roubles and kopecks, and formats a date in one of several
// layouts, from constant tables of CP1251 word pieces. The amount is cut into three-digit groups,
// highest first; each adds its number words and then a group word with the ending its last digits
// call for. Kopecks stay in figures. Number and group words carry a leading space, so pieces are
// joined by plain appending and one space is dropped from the front at the end.
const char* const kUnits[10] = {"",      " од",    " дв",   " три",    " четыре",
                                " пять", " шесть", " семь", " восемь", " девять"};
const char* const kTeens[10] = {" десять",       " одиннадцать", " двенадцать",  " тринадцать",
                                " четырнадцать", " пятнадцать",  " шестнадцать", " семнадцать",
                                " восемнадцать", " девятнадцать"};
// Slots 0 and 1 are empty: a tens digit of 1 is spelled from kTeens together with the units digit.
const char* const kTens[10] = {"",
                               "",
                               " двадцать",
                               " тридцать",
                               " сорок",
                               " пятьдесят",
                               " шестьдесят",
                               " семьдесят",
                               " восемьдесят",
                               " девяносто"};
const char* const kHundreds[10] = {"",         " сто",      " двести",  " триста",    " четыреста",
                                   " пятьсот", " шестьсот", " семьсот", " восемьсот", " девятьсот"};

// A group's stem and its three endings: " тысяч" gives "тысяча" after 1, "тысячи" after 2 to 4 and
// "тысяч" otherwise.
struct GroupWord {
    const char* word;
    const char* one;  // units digit 1
    const char* few;  // 2 to 4
    const char* many; // 0, 5 to 9, the teens
};
// Index: group number (1 units, 2 thousands, 3 millions, 4 milliards).
const GroupWord kGroups[5] = {{"", "", "", ""},
                              {" рубл", "ь", "я", "ей"},
                              {" тысяч", "а", "и", ""},
                              {" миллион", "", "а", "ов"},
                              {" миллиард", "", "а", "ов"}};

// Slot 0 is empty so that a month number from 1 to 12 is the index itself.
const char* const kMonthNominative[13] = {"",        "январь", "февраль", "март",   "апрель",
                                          "май",     "июнь",   "июль",    "август", "сентябрь",
                                          "октябрь", "ноябрь", "декабрь"};
// The spaces on both sides are part of the text: the date layouts put day and year right against
// it.
const char* const kMonthGenitive[13] = {
    "",       " января ",  " февраля ",  " марта ",   " апреля ", " мая ",    " июня ",
    " июля ", " августа ", " сентября ", " октября ", " ноября ", " декабря "};
const char* const kWeekdays[7] = {"Воскресенье", "Понедельник", "Вторник", "Среда",
                                  "Четверг",     "Пятница",     "Суббота"};

// Expects 0 to 99, since each digit is made by adding to '0'. 1 gives "01 копейка ", 11 gives "11
// копеек ".
std::string kopeckText(int kopecks) {
    int d1 = kopecks / 10, d2 = kopecks % 10;
    std::string t{static_cast<char>('0' + d1), static_cast<char>('0' + d2)};
    if (d1 == 1)
        return t + " копеек ";
    t += " копе";
    t += d2 == 1 ? "йка" : (d2 >= 2 && d2 <= 4) ? "йки" : "ек";
    return t + " ";
}

std::string monthNominative(int month) {
    return month >= 1 && month <= 12 ? kMonthNominative[month] : "";
}

std::string monthGenitive(int month) {
    return month >= 1 && month <= 12 ? kMonthGenitive[month] : "";
}

std::string twoDigits(int v) {
    return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
}

} // namespace

int tcIO::mSum2Words(int64_t kopecks, char* out, std::size_t capacity) {
    constexpr int64_t kLimit = 100'000'000'000'000; // 12 rouble digits
    // The limit keeps roubles to 12 digits, thus at most four groups, which is as far as kGroups
    // reaches.
    if (kopecks < 0 || kopecks >= kLimit) {
        ui().beep();
        copyCut(out, capacity, "");
        return 0;
    }
    std::string digits = std::to_string(kopecks / 100);
    // Pads to whole triples: 12345 roubles become "012345", read as 012 thousands and 345 units.
    while (digits.size() % 3)
        digits.insert(digits.begin(), '0');

    std::string words;
    size_t triples = digits.size() / 3;
    for (size_t i = 0; i < triples; ++i) {
        int group = static_cast<int>(triples - i);
        int h = digits[i * 3] - '0', t = digits[i * 3 + 1] - '0', u = digits[i * 3 + 2] - '0';
        // An empty group is silent, but group 1 still runs to add the rouble word: 1000000 gives
        // "один миллион рублей".
        if (h == 0 && t == 0 && u == 0 && group != 1)
            continue;
        words += kHundreds[h];
        if (t == 1) {
            words += kTeens[u];
        } else {
            words += kTens[t];
            words += kUnits[u];
            // kUnits holds only the stems of 1 and 2; thousands are feminine ("одна", "две"), the
            // other groups masculine ("один", "два").
            if (u == 1)
                words += group == 2 ? "на" : "ин";
            else if (u == 2)
                words += group == 2 ? "е" : "а";
        }
        const GroupWord& g = kGroups[group];
        words += g.word;
        if (t == 1)
            words += g.many;
        else if (u == 1)
            words += g.one;
        else if (u >= 2 && u <= 4)
            words += g.few;
        else
            words += g.many;
    }

    if (!words.empty() && words.front() == ' ')
        words.erase(0, 1);
    words += ' ';
    words += kopeckText(static_cast<int>(kopecks % 100));
    // Only zero roubles leave the rouble word in front: 5 kopecks read "00 рублей 05 копеек".
    if (words.compare(0, 4, "рубл") == 0) {
        words.insert(0, "00 ");
    } else {
        unsigned char c = static_cast<unsigned char>(words[0]);
        if (c >= 0xE0) // а..я -> А..Я
            words[0] = static_cast<char>(c - 32);
    }
    copyCut(out, capacity, trimRight(words));
    return 0;
}

std::string tcIO::mDate2Words(int32_t date, int layout) {
    if (date <= 0)
        return {};
    // Here date is a month number, not a date, so this must come before ymdFromDate.
    if (layout == 2)
        return monthNominative(date);
    Ymd ymd = ymdFromDate(date);
    if (ymd.year == 0)
        return {};
    const std::string d = twoDigits(ymd.day), y = std::to_string(ymd.year);
    const std::string G = monthGenitive(ymd.month), N = monthNominative(ymd.month);
    switch (layout) {
    case 0:
        // Index 0 is Sunday, so date numbers divisible by 7 are Sundays; date is positive here,
        // which keeps the index within 0 to 6.
        return kWeekdays[date % 7];
    case 1:
        return N;
    case 3:
        return d + G + y + " г.";
    case 4:
        return G;
    case 5:
        return "\"" + d + "\"" + G + y + " года";
    case 6:
        return "\"" + d + "\"" + G + y + " г.";
    case 7:
        return N + "  " + y + " г.";
    case 8:
        return d + G + y + " года";
    case 9:
        return G + "  " + y + " г.";
    default:
        return {};
    }
}

} // namespace tq
