// The code texts of an account message's file name, row by row: the message type, kind,
// attribute, ES type and multiplicity. A wrong text names its code and both texts.
#include "platform/codepage.h"
#include "regulators/tax_accounts/f311_names.h"

#include <gtest/gtest.h>

#include <string>

namespace tq {
namespace {

using namespace modules::tax_accounts;

// Each group of rows varies one code of a file name, holds the others at listed values, parses the
// name and compares one description field. The comparison is on the program's code page bytes;
// this conversion to UTF-8 serves only the failure messages.
std::string accountsU8(std::string_view s) {
    return cp1251ToUtf8(s);
}

// A name of the grammar with the given codes: type (3 letters), kind, attribute, ES type and
// multiplicity (2 characters).
G311P_FN_V2 accountsName(std::string_view type, char kind, char attribute, char es,
                         std::string_view mm) {
    // Starting from a std::string makes each char append as text. SBC, '0', '1', '1' and "00" give
    // SBC01234567_123420190515_02540000_100.xml.
    return mF311_ParseFileName(std::string(type) + kind + attribute + "234567_123420190515_" +
                               "02540000_" + es + std::string(mm) + ".xml");
}

TEST(AccountValues, TheFileNameCodeTextsReadAsListed) {
    // An unlisted type comes back as "?" and the code itself. Case matters: "sbc" is not SBC.
    static const std::pair<const char*, const char*> kTypes[] = {
        {"SBC", "ю/л"}, {"SKD", "КЭСП"}, {"SFC", "ф/л"}, {"SBD", "?SBD"}, {"sbc", "?sbc"}};
    for (const auto& [code, text] : kTypes) {
        // The parsed record is a temporary, so its text is kept in a string of its own.
        const std::string got = accountsName(code, '0', '1', '1', "00").SZTYPE_DESC.str();
        EXPECT_EQ(got, text) << "type " << code << ": " << accountsU8(got) << " / "
                             << accountsU8(text);
    }
    // Unlike a type, an unknown kind gives an empty text.
    static const std::pair<char, const char*> kKinds[] = {
        {'0', "открытие"}, {'1', "изменение"}, {'2', "закрытие"}, {'3', "реорг.банка"},
        {'4', ""},         {'x', ""}};
    for (const auto& [code, text] : kKinds) {
        const std::string got = accountsName("SBC", code, '1', '1', "00").SZVES_DESC.str();
        EXPECT_EQ(got, text) << "kind " << code << ": " << accountsU8(got) << " / "
                             << accountsU8(text);
    }
    // '0' is a valid kind but no attribute, so the two positions must not be mixed up.
    static const std::pair<char, const char*> kAttributes[] = {
        {'1', "первичное"}, {'2', "исправление"}, {'3', "аннулирование"}, {'0', ""}, {'4', ""}};
    for (const auto& [code, text] : kAttributes) {
        const std::string got = accountsName("SBC", '0', code, '1', "00").SZPES_DESC.str();
        EXPECT_EQ(got, text) << "attribute " << code << ": " << accountsU8(got) << " / "
                             << accountsU8(text);
    }
    // '0' to '7' have texts; '8', just past the end, and a letter give none.
    static const std::pair<char, const char*> kEsTypes[] = {
        {'0', "реор. банка"}, {'1', "ю/л"},     {'2', "ИП"},         {'3', "нотариус"},
        {'4', "адвокат"},     {'5', "инв/тов."}, {'6', "иностр. орг"}, {'7', "физ/лицо"},
        {'8', ""},            {'A', ""}};
    for (const auto& [code, text] : kEsTypes) {
        const std::string got = accountsName("SBC", '0', '1', code, "00").SZTES_DESC.str();
        EXPECT_EQ(got, text) << "ES type " << code << ": " << accountsU8(got) << " / "
                             << accountsU8(text);
    }
    // "70" shares a digit with both "00" and "77" yet is corrective, so both characters must be
    // compared.
    static const std::pair<const char*, const char*> kMultiplicity[] = {
        {"00", "первичное"}, {"77", "отменяющее"}, {"01", "корректирующее"},
        {"70", "корректирующее"}, {"99", "корректирующее"}};
    for (const auto& [code, text] : kMultiplicity) {
        const std::string got = accountsName("SBC", '0', '1', '1', code).SZMM_DESC.str();
        EXPECT_EQ(got, text) << "multiplicity " << code << ": " << accountsU8(got) << " / "
                             << accountsU8(text);
    }
}

} // namespace
} // namespace tq
