// Code pages. Text inside the program is CP1251; these tables carry it to and from the other
// encodings the exchange formats use (CP866 of the DOS world, UTF-8 of XML and file names,
// UTF-16 of workbooks, storage names and Qt). Our own tables: no iconv or ICU in the product.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

enum class CodePage : int { Cp1251 = 1251, Cp866 = 866, Utf8 = 65001 };

// The character a byte stands for in CP1251 / CP866. Bytes that the code page leaves
// undefined (0x98 in CP1251) stand for the C1 control of the same value, so they survive a
// round trip.
char16_t cp1251ToUnicode(unsigned char b);
char16_t cp866ToUnicode(unsigned char b);
// The byte of a character in CP1251 / CP866, or -1 when the page has no such character.
int unicodeToCp1251(char32_t c);
int unicodeToCp866(char32_t c);

// Character written where the target page has no character.
inline constexpr char kUnmappable = '?';

std::string cp1251ToUtf8(std::string_view s);
// Invalid UTF-8 sequences and characters CP1251 lacks become '?'.
std::string utf8ToCp1251(std::string_view s);
std::string cp866ToCp1251(std::string_view s);
std::string cp1251ToCp866(std::string_view s);
std::u16string cp1251ToUtf16(std::string_view s);
std::string utf16ToCp1251(std::u16string_view s);
std::u16string utf8ToUtf16(std::string_view s);
std::string utf16ToUtf8(std::u16string_view s);
// Any of the three pages to any other.
std::string convertCodePage(std::string_view s, CodePage from, CodePage to);

bool isValidUtf8(std::string_view s);
// Decodes one UTF-8 sequence at s[i]; advances i. Invalid input gives U+FFFD and consumes
// one byte.
char32_t decodeUtf8(std::string_view s, std::size_t& i);
void appendUtf8(std::string& out, char32_t c);

// Case of CP1251 letters, Latin and Russian (Ё/ё included). Inline: names are compared and
// sorted a letter at a time.
inline unsigned char cp1251Upper(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || c >= 0xE0)
        return static_cast<unsigned char>(c - 32);
    return c == 0xB8 ? 0xA8 : c; // ё
}
inline unsigned char cp1251Lower(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF))
        return static_cast<unsigned char>(c + 32);
    return c == 0xA8 ? 0xB8 : c; // Ё
}
std::string upper1251(std::string_view s);
// The same into the room at `out`, of s.size() bytes.
inline void upper1251Into(std::string_view s, char* out) {
    for (std::size_t i = 0; i < s.size(); ++i)
        out[i] = static_cast<char>(cp1251Upper(static_cast<unsigned char>(s[i])));
}
std::string lower1251(std::string_view s);
// Only the Latin capitals A-Z lowered (names and keys of the exchange formats).
std::string asciiLower(std::string_view s);
// Only the Latin small letters a-z raised (field labels and element names).
std::string asciiUpper(std::string_view s);
bool equalNoCase1251(std::string_view a, std::string_view b);
// `s` begins with `prefix`, letters compared as equalNoCase1251 does.
inline bool startsNoCase1251(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equalNoCase1251(s.substr(0, prefix.size()), prefix);
}
// `s` ends with `suffix`, letters compared as equalNoCase1251 does.
inline bool endsNoCase1251(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && equalNoCase1251(s.substr(s.size() - suffix.size()), suffix);
}

} // namespace tq
