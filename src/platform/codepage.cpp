/*
 * Converts text between CP1251, CP866, UTF-8 and UTF-16, a character at a time by way of its
 * Unicode value. Two tables give the characters of the high bytes; their inverse is computed on
 * first use and answers which byte, if any, a character has. The UTF-8 paths all decode through
 * decodeUtf8, so they share one notion of invalid input, while CP866 and CP1251 reach each other
 * through ready byte-to-byte maps. Conversions don't fail: what the target page lacks comes out as
 * kUnmappable. The case functions at the end work on bytes and use no table.
 */
#include "platform/codepage.h"

#include <array>

namespace tq {

namespace {

// Bytes 0x80..0xFF of code page 1251 (0 = no character).
constexpr char16_t kCp1251[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Bytes 0x80..0xFF of code page 866.
constexpr char16_t kCp866[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// Reverse maps, built once: index is the character (below 0x2200), value the byte + 1 (so
// byte 0xFF is 0x100: the entries need more than eight bits).
struct Reverse {
    // The sizes cover the highest character of each page: U+2122 in CP1251, U+25A0 in CP866. An
    // entry left at 0 means the page has no such character, which is why bytes are stored plus
    // one: byte 0 would otherwise look like a missing one.
    std::array<uint16_t, 0x2200> to1251{};
    std::array<uint16_t, 0x2600> to866{};
    Reverse() {
        for (int b = 0; b < 128; ++b) {
            to1251[b] = static_cast<uint16_t>(b + 1);
            to866[b] = static_cast<uint16_t>(b + 1);
        }
        for (int b = 0; b < 128; ++b) {
            // An undefined byte is entered under its own value, matching the fallback in
            // cp1251ToUnicode: 0x98 is stored at U+0098 and so comes back as 0x98.
            char16_t c = kCp1251[b] ? kCp1251[b] : char16_t(0x80 + b);
            // A character added to the table beyond the array's size would be skipped here and
            // then reported as unmappable; the array has to grow with it.
            if (c < to1251.size())
                to1251[c] = static_cast<uint16_t>(0x80 + b + 1);
            char16_t d = kCp866[b];
            if (d && d < to866.size())
                to866[d] = static_cast<uint16_t>(0x80 + b + 1);
        }
    }
};

// Built on the first call, and initialised once even if threads race for it. ByteMaps relies on
// this too, as its constructor encodes through these maps.
const Reverse& reverse() {
    static const Reverse r;
    return r;
}

} // namespace

char16_t cp1251ToUnicode(unsigned char b) {
    if (b < 0x80)
        return b;
    char16_t c = kCp1251[b - 0x80];
    return c ? c : char16_t(b);
}

// Needs no fallback for undefined bytes, since the CP866 table has no zero entry.
char16_t cp866ToUnicode(unsigned char b) { return b < 0x80 ? char16_t(b) : kCp866[b - 0x80]; }

// The size test comes first, so a character of any value is accepted. U+0410 sits at index 0x40 of
// the table, its entry is 0xC1, and the result is 0xC0.
int unicodeToCp1251(char32_t c) {
    const auto& t = reverse().to1251;
    return c < t.size() && t[c] ? t[c] - 1 : -1;
}

int unicodeToCp866(char32_t c) {
    const auto& t = reverse().to866;
    return c < t.size() && t[c] ? t[c] - 1 : -1;
}

// The caller ensures i < s.size(), as the first byte is read unchecked. Every path advances i by
// at least one, so loops over a text end.
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // F5..FF never start a sequence; C0 and C1 would only start overlong ones.
    int len = b0 >= 0xF5 ? 0 : b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 ? 2 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    // D0 90 gives 0x10, then 0x10 << 6 | 0x10 = 0x410.
    char32_t c = b0 & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is dropped, because the byte that broke the sequence may begin a
            // good one: D0 41 yields U+FFFD and then 'A'.
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if ((len == 3 && c < 0x800) || (len == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF)) {
        // The continuation bytes are then met as lead bytes and rejected singly, so the surrogate
        // ED A0 80 gives three U+FFFD.
        ++i;
        return 0xFFFD;
    }
    i += len;
    return c;
}

// Surrogates and values above U+10FFFF are not checked for; callers keep them out. U+2116 takes
// the three-byte branch and becomes E2 84 96.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t before = i;
        char32_t c = decodeUtf8(s, i);
        // A U+FFFD really present in the text decodes to the same value as an error. The bytes
        // consumed tell them apart: three for the real one, one for an error.
        if (c == 0xFFFD && !(i - before == 3 && s.substr(before, 3) == "\xEF\xBF\xBD"))
            return false;
    }
    return true;
}

namespace {

std::string singleByteToUtf8(std::string_view s, char16_t (*decode)(unsigned char)) {
    std::string out;
    out.reserve(s.size() * 2);
    for (char ch : s)
        appendUtf8(out, decode(static_cast<unsigned char>(ch)));
    return out;
}

// Each decoding step consumes at least one byte and writes exactly one, so the reserved size
// suffices. U+FFFD is in neither page, so each rejected byte becomes one kUnmappable.
std::string utf8ToSingleByte(std::string_view s, int (*encode)(char32_t)) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        int b = encode(decodeUtf8(s, i));
        out += b < 0 ? kUnmappable : static_cast<char>(b);
    }
    return out;
}

// Byte-for-byte maps between the two single-byte pages, built once.
struct ByteMaps {
    // Both are indexed by the source byte. CP866 0x80 is U+0410, so from866[0x80] is 0xC0 and
    // to866[0xC0] is 0x80. Box-drawing bytes have no CP1251 counterpart and are lost as
    // kUnmappable.
    std::array<char, 256> from866{}, to866{};
    ByteMaps() {
        for (int b = 0; b < 256; ++b) {
            int x = unicodeToCp1251(cp866ToUnicode(static_cast<unsigned char>(b)));
            from866[b] = x < 0 ? kUnmappable : static_cast<char>(x);
            int y = unicodeToCp866(cp1251ToUnicode(static_cast<unsigned char>(b)));
            to866[b] = y < 0 ? kUnmappable : static_cast<char>(y);
        }
    }
};

const ByteMaps& byteMaps() {
    static const ByteMaps m;
    return m;
}

std::string mapBytes(std::string_view s, const std::array<char, 256>& map) {
    std::string out(s.size(), 0);
    for (std::size_t i = 0; i < s.size(); ++i)
        out[i] = map[static_cast<unsigned char>(s[i])];
    return out;
}

} // namespace

std::string cp1251ToUtf8(std::string_view s) { return singleByteToUtf8(s, cp1251ToUnicode); }
std::string utf8ToCp1251(std::string_view s) { return utf8ToSingleByte(s, unicodeToCp1251); }
std::string cp866ToCp1251(std::string_view s) { return mapBytes(s, byteMaps().from866); }
std::string cp1251ToCp866(std::string_view s) { return mapBytes(s, byteMaps().to866); }

// Every CP1251 character fits one UTF-16 unit, so the length stays the same.
std::u16string cp1251ToUtf16(std::string_view s) {
    std::u16string out(s.size(), 0);
    for (std::size_t i = 0; i < s.size(); ++i)
        out[i] = cp1251ToUnicode(static_cast<unsigned char>(s[i]));
    return out;
}

std::string utf16ToCp1251(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // Skipping the low half makes a pair give one kUnmappable, not two. A lone surrogate also
        // gives one, being beyond the reverse map.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
            ++i, c = 0x10000; // a pair: no CP1251 character
        int b = unicodeToCp1251(c);
        out += b < 0 ? kUnmappable : static_cast<char>(b);
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = decodeUtf8(s, i);
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper ten bits give D83D and lower ten DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size() * 2);
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // An unpaired half has no valid UTF-8 form; decodeUtf8 would reject it on the way
            // back.
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string convertCodePage(std::string_view s, CodePage from, CodePage to) {
    // Equal pages copy the bytes unexamined, so invalid UTF-8 passes through as it is. It also
    // leaves the last line two different single-byte pages, where testing `from` is enough.
    if (from == to)
        return std::string(s);
    if (from == CodePage::Utf8)
        return to == CodePage::Cp866 ? utf8ToSingleByte(s, unicodeToCp866) : utf8ToCp1251(s);
    if (to == CodePage::Utf8)
        return from == CodePage::Cp866 ? singleByteToUtf8(s, cp866ToUnicode) : cp1251ToUtf8(s);
    return from == CodePage::Cp866 ? cp866ToCp1251(s) : cp1251ToCp866(s);
}

std::string upper1251(std::string_view s) {
    // The string gets its full size first, because upper1251Into writes into existing room.
    std::string out(s.size(), '\0');
    upper1251Into(s, out.data());
    return out;
}

std::string lower1251(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(cp1251Lower(static_cast<unsigned char>(c)));
    return out;
}

bool equalNoCase1251(std::string_view a, std::string_view b) {
    // Case mapping is byte for byte, so texts of different length can't match.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (cp1251Upper(static_cast<unsigned char>(a[i])) != cp1251Upper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Bytes from 0x80 up are left alone, so UTF-8 and CP1251 texts both keep their other letters
// intact.
std::string asciiLower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return r;
}

std::string asciiUpper(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

} // namespace tq
