/*
 * Tries field checks on good and bad values: a check takes the field's label and its text, and
 * returns an empty string to accept or a sentence saying what is wrong. Account keys come first by
 * themselves, because the account checks compare the 9th digit with the same kind of key. One
 * table then runs the single-field checks through a common function type, with label and extra
 * arguments already bound. The order of two dates is tested apart, as it takes day numbers and not
 * text.
 */
#include "platform/clock.h"
#include "platform/field_checks.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

namespace ck = tq::checks;

// A check with its field bound, so one table holds every kind.
using Check = std::function<std::string(std::string_view)>;

// The std::function member lets lambdas of different types stand in one array. The rule is matched
// as a piece of the message, so the wording around it may change.
struct CheckCase {
    const char* kind;
    Check check;
    const char* value;
    // Empty: the value passes; otherwise a piece of the rule the refusal must state.
    const char* rule;
};

} // namespace

// The key functions return the digit that should stand in the 9th place, or -1 where none can be
// worked out.
TEST(FieldChecks, AccountKeysByTheBankOfRussiaAlgorithm) {
    // Keys worked out by hand by the published algorithm (weights 7 1 3, the lowest digits).
    EXPECT_EQ(ck::corrAccountKey("30101810400000000225", "044525225"), 4);
    // The 9th place counts as 0 and the BIC's last three digits go in front: 225
    // 40702810038000000001. The lowest digits of the products add up to 43, and 3 times 3 gives
    // the key 9.
    EXPECT_EQ(ck::accountKey("40702810938000000001", "044525225"), 9);
    // The account has 0 in its 9th place and the answer is still 8: the digit found there does not
    // affect the result.
    EXPECT_EQ(ck::accountKey("40817810099910004312", "044525225"), 8);
    // A settlement centre's BIC (ending in 000-002) takes "0" and its 5th and 6th digits
    // (the Federal Treasury's account at Moscow, key 0).
    EXPECT_EQ(ck::accountKey("40101810045250010041", "044525000"), 0);
    // This BIC differs from the one above only in its last digit, which is not counted for a
    // settlement centre, so the key stays the same.
    EXPECT_EQ(ck::accountKey("40101810045250010041", "044525001"), 0);
    // A currency letter in the 6th place counts as its digit (A=0 ... X=9).
    EXPECT_EQ(ck::accountKey("40702C10938000000001", "044525225"),
              ck::accountKey("4070221093800000000" "1", "044525225"));
    // No key for 19 characters, for a BIC of 8, or for a letter anywhere but the 6th place of the
    // account.
    EXPECT_EQ(ck::accountKey("4070281093800000000", "044525225"), -1);
    EXPECT_EQ(ck::accountKey("40702810938000000001", "04452522"), -1);
    EXPECT_EQ(ck::accountKey("4070281093800000000Z", "044525225"), -1);
    // The exchange's and the UFEBS's own entry points count every other character as 0: the
    // same key where all are digits, a letter or a blank as a 0 in its place.
    constexpr auto zero = ck::KeyDigits::NonDigitAsZero;
    EXPECT_EQ(ck::accountKey("40702810938000000001", "044525225", zero), 9);
    EXPECT_EQ(ck::accountKey("40101810045250010041", "044525000", zero), 0);
    // The C counts as 0 here, not as the 2 it stands for in the strict reading above.
    EXPECT_EQ(ck::accountKey("40702C10938000000001", "044525225", zero),
              ck::accountKey("40702010938000000001", "044525225"));
    EXPECT_EQ(ck::accountKey("4070281093800000000Z", "044525225", zero),
              ck::accountKey("40702810938000000000", "044525225"));
    // The three blanks at the end count as 000 in front of the account. The 2 in the BIC's 5th
    // place is not counted, as it would be for a BIC ending in the digits 000.
    EXPECT_EQ(ck::accountKey("40702810938000000001", "04452    ", zero),
              ck::accountKey("40702810938000000001", "000000000"));
    // Reading other characters as 0 does not relax the length: 19 characters still give -1.
    EXPECT_EQ(ck::accountKey("4070281093800000000", "044525225", zero), -1);
}

TEST(FieldChecks, GoodAndBadValuesOfEveryKind) {
    // Some labels carry a prompt's colon or star on purpose, so that the refusals below show it
    // being removed.
    auto bic = [](std::string_view v) { return ck::bic("БИК:", v); };
    // The BIC is fixed because the right key depends on it: the account cases in the table hold
    // for 044525225 only.
    auto acc = [](std::string_view v) { return ck::account("Счет", v, "044525225"); };
    auto corr = [](std::string_view v) { return ck::corrAccount("К/счет", v, "044525225"); };
    auto uis = [](std::string_view v) { return ck::uis("УИС", v); };
    // For 7707083893 the weighted sum of the first nine digits is 267, which leaves 3 when divided
    // by 11, and 3 is the tenth digit. With a 4 there the number is refused.
    auto inn = [](std::string_view v) { return ck::inn("ИНН", v); };
    auto kpp = [](std::string_view v) { return ck::kpp("КПП", v); };
    auto date = [](std::string_view v) { return ck::date("Дата", v); };
    // Eight digits are not enough: 20261332 is refused because there is no 13th month.
    auto ddate = [](std::string_view v) { return ck::digitDate("DTMO:", v); };
    // 2026-1-280 has the right length of ten, so the places of the dashes must be checked as well
    // as the count.
    auto idate = [](std::string_view v) { return ck::isoDate("EDDate", v); };
    auto time = [](std::string_view v) { return ck::time("Время", v); };
    // The end may not come before the start, so a period running past midnight, such as
    // 18:00-09:00, is refused.
    auto period = [](std::string_view v) { return ck::period("Период", v); };
    // An empty port is refused, while an empty BIC passes: whether a blank field is allowed
    // depends on the kind of check.
    auto port = [](std::string_view v) { return ck::port("Порт", v); };
    auto code = [](std::string_view v) { return ck::code("Тип", v, {"01", "02", "06"}); };
    auto regn = [](std::string_view v) { return ck::regNumber("Рег.номер*", v); };
    auto region = [](std::string_view v) { return ck::digits("Код субъекта РФ", v, 2); };
    // Either a point or a comma may part the kopecks, one or two digits of them; 15.005 has three
    // and is refused.
    auto sum = [](std::string_view v) { return ck::amount("Сумма", v); };
    auto req = [](std::string_view v) { return ck::required("Гарант:", v); };
    const CheckCase cases[] = {
        {"bic", bic, "044525225", ""},
        {"bic", bic, "", ""},
        {"bic", bic, "04452599X", "9 цифр"},
        {"bic", bic, "0445252250", "9 цифр"},
        {"account", acc, "40702810938000000001", ""},
        {"account", acc, "40817810899910004312", ""},
        {"account", acc, "40817810099910004312", "ключ счета при БИК 044525225 (9-я цифра должна быть 8)"},
        {"account", acc, "4081781089991000431", "20 цифр"},
        {"account", acc, "00817810899910004312", "20 цифр"},
        {"account", acc, "40817Z10899910004312", "20 цифр"},
        {"corr", corr, "30101810400000000225", ""},
        {"corr", corr, "301018104", "начиная с 30101"},
        {"corr", corr, "40101810400000000225", "начиная с 30101"},
        {"corr", corr, "30101810500000000225", "9-я цифра должна быть 4"},
        {"uis", uis, "4525225000", ""},
        {"uis", uis, "452522500", "10 цифр"},
        {"inn", inn, "7707083893", ""},
        {"inn", inn, "500100732259", ""},
        {"inn", inn, "7707083894", "контрольное число"},
        {"inn", inn, "500100732258", "контрольное число"},
        {"inn", inn, "77070838", "10 цифр"},
        {"kpp", kpp, "773601001", ""},
        {"kpp", kpp, "7736AB001", ""},
        {"kpp", kpp, "7736ab001", "заглавные латинские"},
        {"kpp", kpp, "77360100", "9 знаков"},
        {"date", date, "28.12.2026", ""},
        {"date", date, "29.02.2024", ""},
        {"date", date, "29.02.2026", "дд.мм.гггг"},
        {"date", date, "2026-12-28", "дд.мм.гггг"},
        {"digit date", ddate, "20261228", ""},
        {"digit date", ddate, "2026AB99", "ггггммдд"},
        {"digit date", ddate, "20261332", "ггггммдд"},
        {"message date", idate, "2024-02-29", ""},
        {"message date", idate, "2026-02-29", "гггг-мм-дд"},
        {"message date", idate, "28.12.2026", "гггг-мм-дд"},
        {"message date", idate, "2026-1-280", "гггг-мм-дд"},
        {"time", time, "09:30", ""},
        {"time", time, "23:59:59", ""},
        {"time", time, "24:00", "часы 00-23"},
        {"time", time, "9:30", "чч:мм"},
        {"period", period, "09:00-18:30", ""},
        {"period", period, "25:99", "чч:мм-чч:мм"},
        {"period", period, "09:00-25:00", "чч:мм-чч:мм"},
        {"period", period, "18:00-09:00", "раньше его конца"},
        {"port", port, "1028", ""},
        {"port", port, "65535", ""},
        {"port", port, "99999", "от 1 до 65535"},
        {"port", port, "0", "от 1 до 65535"},
        {"port", port, "", "от 1 до 65535"},
        {"port", port, "80a", "от 1 до 65535"},
        {"code", code, "06", ""},
        {"code", code, "07", "допустимы коды: 01, 02, 06"},
        {"reg number", regn, "1481", ""},
        {"reg number", regn, "12345", "не более 4 цифр"},
        {"reg number", regn, "12a", "не более 4 цифр"},
        {"digits", region, "77", ""},
        {"digits", region, "7", "код - 2 цифры"},
        {"digits", region, "077", "код - 2 цифры"},
        {"digits", region, "7a", "код - 2 цифры"},
        {"amount", sum, "1500000.00", ""},
        {"amount", sum, "1500000,5", ""},
        {"amount", sum, "15.005", "не более 2 после запятой"},
        {"amount", sum, "-15", "без знака минус"},
        {"amount", sum, "1234567890123456789", "не более 18 цифр"},
        {"required", req, "ООО Гарант", ""},
        {"required", req, "   ", "должно быть заполнено"},
    };
    for (const CheckCase& c : cases) {
        std::string said = c.check(c.value);
        // An accepted value must give exactly the empty string, so a mere hint would fail here.
        if (!*c.rule) {
            EXPECT_EQ(said, "") << c.kind << " " << c.value;
            continue;
        }
        EXPECT_NE(said.find(c.rule), std::string::npos) << c.kind << " " << c.value << ": " << said;
        // Every refusal names its field (without the prompt's colon or star) first.
        EXPECT_EQ(said.find_first_of(":"), said.find(": ")) << said;
        // Empty and blank values have nothing to quote; the other refusals must repeat the text as
        // it was typed.
        if (*c.value && std::string_view(c.value).find_first_not_of(' ') != std::string::npos) {
            EXPECT_NE(said.find("Введено \"" + std::string(c.value) + "\""), std::string::npos)
                << said;
        }
    }
    // Searching backwards from place 0 can match only at the start, so this tests the beginning of
    // the message. The star of the label is gone.
    EXPECT_EQ(regn("12345").rfind("Рег.номер: ", 0), 0u);
    // The label already ended in a colon, and the message must not double it.
    EXPECT_EQ(ddate("2026AB99").rfind("DTMO: ", 0), 0u);
}

TEST(FieldChecks, ADateRangeEndsNoEarlierThanItStarts) {
    const int32_t d2812 = tq::dateFromYmd(2026, 12, 28), d3012 = tq::dateFromYmd(2026, 12, 30);
    EXPECT_EQ(ck::dateOrder("с", d2812, "по", d3012), "");
    // Equal dates are a range of one day and pass.
    EXPECT_EQ(ck::dateOrder("с", d2812, "по", d2812), "");
    // Day 0 stands for a date that is not given. It is smaller than the start, so it has to be let
    // through before the two are compared.
    EXPECT_EQ(ck::dateOrder("с", d2812, "по", 0), "");
    // The labels lose their colons and the day numbers are written out as dd.mm.yyyy.
    EXPECT_EQ(ck::dateOrder("Период с:", d3012, "по:", d2812),
              "Дата \"Период с\" (30.12.2026) не может быть позже даты \"по\" (28.12.2026)");
}
