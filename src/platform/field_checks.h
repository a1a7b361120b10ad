// The checks of values an operator enters, one per kind of field. Every window and the
// message creation use these, so a value is refused by the same rule wherever it is typed.
//
// Each check answers an empty text when the value is right and otherwise a Russian text that
// names the field and the rule ("БИК: 9 цифр. Введено \"04452599X\""). An empty value passes
// every check but required(): whether a field may stay empty is the window's choice.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq::checks {

// How a character that is not a digit counts in an account's key.
enum class KeyDigits {
    // A currency letter in the account's 6th place counts as its digit (A 0, B 1, C 2, E 3,
    // H 4, K 5, M 6, P 7, T 8, X 9); any other character leaves no key (-1).
    Strict,
    // Every character that is not a digit counts as 0 (the older entry points of the
    // exchange and the UFEBS, which take the 20 and 9 characters as they are given).
    NonDigitAsZero,
};

// The control digit of an account (its 9th character) by the Bank of Russia's algorithm:
// the conditional number of the credit institution (the last three digits of the BIC, or
// "0" and its 5th and 6th digits for a BIC ending in 000, 001 or 002, a settlement centre)
// before the 20 digits with the key taken as 0, weights 7 1 3 repeated, the lowest digits of
// the products summed, and the lowest digit of that sum times 3. -1 when the account is not
// 20 characters or the BIC not 9 (Strict: 9 digits).
int accountKey(std::string_view account, std::string_view bic,
               KeyDigits digits = KeyDigits::Strict);
// The same for a correspondent account at the Bank of Russia: the conditional number is
// always "0" and the BIC's 5th and 6th digits.
int corrAccountKey(std::string_view account, std::string_view bic);

// The refusal text of a check: the field, the rule and the value quoted (a very long paste
// is cut).
std::string refusal(std::string_view field, std::string_view rule, std::string_view v);

std::string required(std::string_view field, std::string_view v);
// 9 digits.
std::string bic(std::string_view field, std::string_view v);
// 20 characters of the account number (the 6th may be a currency letter) whose control key
// agrees with the BIC (not checked while the BIC itself is wrong or empty).
std::string account(std::string_view field, std::string_view v, std::string_view bic);
// A correspondent account: 20 digits starting with 30101 and its key by corrAccountKey.
std::string corrAccount(std::string_view field, std::string_view v, std::string_view bic);
// The participant's identifier (UIS): 10 digits.
std::string uis(std::string_view field, std::string_view v);
// 10 digits (an organisation) or 12 (a person) with the tax service's control digits.
std::string inn(std::string_view field, std::string_view v);
// The INN of an organisation only (10 digits) or of a person only (12), with its control
// digits: the fields of a received message that name which of the two they hold.
std::string innOf(std::string_view field, std::string_view v, int length);
// The main state registration number: 13 digits (an organisation) or 15 (a sole trader) with
// its control digit (the number without it modulo 11, or 13 for 15 digits, its lowest digit).
std::string ogrn(std::string_view field, std::string_view v);
// The same, only of the one length a field allows (13 or 15).
std::string ogrnOf(std::string_view field, std::string_view v, int length);
// A SWIFT BIC: 4 letters of the bank, 2 of the country, 2 letters or digits of the place and
// optionally 3 of the branch (8 or 11 characters, capital Latin letters and digits).
std::string swiftBic(std::string_view field, std::string_view v);
// At most `max` characters: a received value longer than its field is refused, never cut.
std::string length(std::string_view field, std::string_view v, std::size_t max);
// 9 characters: 4 digits, 2 digits or capital Latin letters, 3 digits.
std::string kpp(std::string_view field, std::string_view v);
// dd.mm.yyyy, a date that exists.
std::string date(std::string_view field, std::string_view v);
// yyyymmdd (the digit strings of the records), a date that exists.
std::string digitDate(std::string_view field, std::string_view v);
// yyyy-mm-dd (the dates of the Bank of Russia's messages), a date that exists.
std::string isoDate(std::string_view field, std::string_view v);
// yyyy-mm-ddThh:mm:ss (a date and time of the XML schemas, optionally with fractions of a
// second and a zone: "Z" or +hh:mm), a day and time that exist.
std::string isoDateTime(std::string_view field, std::string_view v);
// hh:mm or hh:mm:ss, hours 00-23, minutes and seconds 00-59.
std::string time(std::string_view field, std::string_view v);
// hh:mm-hh:mm, the start before the end.
std::string period(std::string_view field, std::string_view v);
// Two dates of the runtime (0: not given) where the first may not come after the second.
std::string dateOrder(std::string_view fromField, int32_t from, std::string_view toField,
                      int32_t to);
// A TCP port: a whole number 1-65535.
std::string port(std::string_view field, std::string_view v);
// One of the codes of a code list.
std::string code(std::string_view field, std::string_view v,
                 const std::vector<std::string_view>& codes);
// A code of exactly `count` digits (a region's code: 2).
std::string digits(std::string_view field, std::string_view v, int count);
// A registration number: digits only, at most `digits` of them.
std::string regNumber(std::string_view field, std::string_view v, int digits = 4);
// A count or a size: a whole number of digits, at most `digits` of them, not negative.
std::string wholeNumber(std::string_view field, std::string_view v, int digits = 9);
// A range of numbers "a-b" of at most `digits` digits each, 1 <= a <= b (the ranges of key
// numbers and personal codes that limit the key generation).
std::string numberRange(std::string_view field, std::string_view v, int digits);
// A key series of Verba-OW: 6 Latin letters or digits.
std::string keySeries(std::string_view field, std::string_view v);
// An amount in kopecks: a whole number of digits, at most 18, not negative.
std::string kopecks(std::string_view field, std::string_view v);
// An amount in roubles: digits with at most 2 after the point ("." or ","), at most 18 digits
// in all, not negative.
std::string amount(std::string_view field, std::string_view v);

} // namespace tq::checks
