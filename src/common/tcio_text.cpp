// tcIO: text conversions (code pages, case, transliteration, blanks, Base64, hexadecimal,
// bit arrays, UUIDs, universal time).
//
// Every method writes only inside the capacity it is given. Results that would not fit are
// cut where the cut leaves a well-formed text: Base64 at whole four-character groups, hex at
// whole bytes, UTF-8 at whole characters, RUR6 with its Latin runs closed.
#include "common/tcio.h"

#include "platform/base64.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fixed_text.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "platform/uuid.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace tq {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Length of the C string held in a buffer of `capacity` bytes. A buffer without its NUL is
// cut to capacity - 1 so that whatever we do next stays inside it.
std::size_t heldLength(char* s, std::size_t capacity) {
    if (!s || capacity == 0)
        return 0;
    std::size_t n = strnlen(s, capacity);
    if (n == capacity) {
        s[capacity - 1] = 0;
        --n;
    }
    return n;
}

// The page a code-page number names: the system's "ANSI" and "OEM" pages are always 1251 and
// 866 here. False for a page we have no table for.
bool pageOf(int number, CodePage& page) {
    switch (number) {
    case 0: // the ANSI page
    case 1251:
        page = CodePage::Cp1251;
        return true;
    case 1: // the OEM page
    case 866:
        page = CodePage::Cp866;
        return true;
    case 65001:
        page = CodePage::Utf8;
        return true;
    default:
        return false;
    }
}

// Error code of the system for an unknown code page (invalid parameter).
constexpr int kErrorInvalidParameter = 87;

// Copies a UTF-8 text into a buffer, cutting before a character that would not fit whole.
void copyCutUtf8(char* out, std::size_t capacity, const std::string& s) {
    std::size_t n = std::min(s.size(), capacity - 1);
    if (n < s.size())
        while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
            --n;
    std::memmove(out, s.data(), n);
    out[n] = 0;
}

// Decodes the whole four-character groups of `text` into `out`, touching at most `room`
// bytes. A trailing part group is not read. The padding is counted on the last two characters
// of the groups read; `zeroPadding` clears the bytes the padding removes. The data must fit
// (with a NUL after it when `terminate`); when it does not, only the whole groups that fit
// are decoded. A NUL follows the last group where there is room. Returns the data length.
std::size_t decodeGroups(std::string_view text, char* out, std::size_t room, bool terminate,
                         bool zeroPadding) {
    if (!out || room == 0)
        return 0;
    std::size_t groups = text.size() / 4;
    std::size_t pad = 0;
    if (groups > 0)
        pad = (text[groups * 4 - 1] == '=') + (text[groups * 4 - 2] == '=');
    std::size_t length = groups * 3 - pad;
    const std::size_t usable = terminate ? room - 1 : room;
    if (length > usable) {
        groups = usable / 3;
        length = groups * 3;
    }
    auto* o = reinterpret_cast<unsigned char*>(out);
    auto put = [&](std::size_t k, int v) {
        if (k < room)
            o[k] = static_cast<unsigned char>(v);
    };
    // Every character of a group counts: "=" and any other reads as zero bits.
    std::string bytes;
    decodeBase64(text.substr(0, groups * 4), bytes,
                 {.skip = {}, .foreignAsZero = true, .pad = Base64Rules::Pad::Zero});
    for (std::size_t k = 0; k < bytes.size(); ++k)
        put(k, static_cast<unsigned char>(bytes[k]));
    if (zeroPadding)
        for (std::size_t k = length; k < groups * 3; ++k)
            put(k, 0);
    put(groups * 3, 0);
    if (terminate)
        put(length, 0);
    return length;
}

// Readable transliteration of the Russian letters: index 0..31 = А..Я.
constexpr const char* kTranslitUpper[32] = {
    "A", "B", "V", "G", "D", "E", "ZH", "Z",  "I",  "J",   "K", "L", "M", "N", "O",  "P",
    "R", "S", "T", "U", "F", "H", "Ts", "Ch", "Sh", "Tsh", "J", "Y", "J", "E", "Ju", "Ja"};
constexpr const char* kTranslitLower[32] = {
    "a", "b", "v", "g", "d", "e", "zh", "z",  "i",  "j",   "k", "l", "m", "n", "o",  "p",
    "r", "s", "t", "u", "f", "h", "ts", "ch", "sh", "tsh", "j", "y", "j", "e", "ju", "ja"};

// RUR6 letters, the same for both cases: index 0..31 = А..Я.
constexpr char kRur6[33] = "ABVGDEJZIiKLMNOPRSTUFHCcQqxYXeua";

constexpr unsigned char kYoUpper = 168, kYoLower = 184, kNumero = 185;

} // namespace

// ---- Code pages and case ------------------------------------------------------------------

int tcIO::mConvertCodePage(char* s, std::size_t capacity, int fromCodePage, int toCodePage) {
    std::size_t n = heldLength(s, capacity);
    if (n == 0)
        return 0;
    CodePage from, to;
    if (!pageOf(fromCodePage, from)) {
        s[0] = 0;
        message("", "Текст не перекодирован: кодовая страница " + std::to_string(fromCodePage) +
                        " не поддерживается.||Подробности: MultiByteToWideChar returns " +
                        std::to_string(kErrorInvalidParameter));
        return -1;
    }
    if (!pageOf(toCodePage, to)) {
        s[0] = 0;
        message("", "Текст не перекодирован: кодовая страница " + std::to_string(toCodePage) +
                        " не поддерживается.||Подробности: WideCharToMultiByte returns " +
                        std::to_string(kErrorInvalidParameter));
        return -1;
    }
    std::string out = convertCodePage(std::string_view(s, n), from, to);
    if (to == CodePage::Utf8)
        copyCutUtf8(s, capacity, out);
    else
        copyCut(s, capacity, out);
    return 0;
}

int tcIO::mAnsi2Utf8(char* s, std::size_t capacity) {
    return mConvertCodePage(s, capacity, 1251, 65001);
}

int tcIO::mUtf82Ansi(char* s, std::size_t capacity) {
    return mConvertCodePage(s, capacity, 65001, 1251);
}

int tcIO::mUpperRus(char* s, std::size_t capacity) {
    std::size_t n = heldLength(s, capacity);
    for (std::size_t i = 0; i < n; ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c >= 224)
            c &= ~32u;
        else if (c == kYoLower)
            c = kYoUpper;
        s[i] = static_cast<char>(cp1251Upper(c));
    }
    return 0;
}

// ---- Transliteration ----------------------------------------------------------------------

int tcIO::mTranslit(std::string_view text, char* out, std::size_t capacity) {
    std::string r;
    r.reserve(text.size() * 2);
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c >= 192 && c <= 223)
            r += kTranslitUpper[c - 192];
        else if (c >= 224)
            r += kTranslitLower[c - 224];
        else if (c == kYoUpper)
            r += "Jo";
        else if (c == kYoLower)
            r += "jo";
        else
            r += ch;
    }
    copyCut(out, capacity, r);
    return 0;
}

int tcIO::mTranslitRUR6(std::string_view text, char* out, std::size_t capacity) {
    std::string r;
    r.reserve(text.size() + 2);
    bool inLatin = false;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        bool latin = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (latin != inLatin) {
            r += '\''; // opens a run before its first letter, closes it before what follows
            inLatin = latin;
        }
        if (latin)
            r += ch;
        else if (c >= 192)
            r += kRur6[(c - 192) & 31];
        else if (c == kYoUpper || c == kYoLower)
            r += 'o';
        else if (c == kNumero)
            r += 'n';
        else if (c == '\'')
            r += 'j';
        else if (c == '\\' || c == '/')
            r += '-';
        else if (c == '%')
            r += 'p';
        else if (c == '&')
            r += 'd';
        else if (c == '"')
            r += ' ';
        else if (std::strchr("+,-.:()? \r\n", c) || (c >= '0' && c <= '9'))
            r += ch;
        // every other character is dropped
    }
    if (inLatin)
        r += '\'';
    if (!out || capacity == 0)
        return 0;
    if (r.size() > capacity - 1) {
        // Cut, then close a Latin run the cut left open: every apostrophe of the output is a
        // run's opener or closer, so an odd count means the last run is open.
        r.resize(capacity - 1);
        if (std::count(r.begin(), r.end(), '\'') % 2 != 0) {
            if (r.back() == '\'')
                r.pop_back();
            else
                r.back() = '\'';
            if (r.size() >= 2 && r.compare(r.size() - 2, 2, "''") == 0)
                r.resize(r.size() - 2);
        }
    }
    return static_cast<int>(copyCut(out, capacity, r));
}

int tcIO::mTranslitSWIFT(std::string_view text, char* out, std::size_t capacity) {
    // The two character sets are one table: SWIFT's X character set as the Bank of Russia
    // transliterates Russian texts into it.
    return mTranslitRUR6(text, out, capacity);
}

// ---- Blanks, quotation marks, counting ----------------------------------------------------

int tcIO::mSqueezeSpaces(char* s, std::size_t capacity) {
    std::size_t n = heldLength(s, capacity);
    std::size_t w = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (s[i] == ' ' && (w == 0 || s[w - 1] == ' '))
            continue;
        s[w++] = s[i];
    }
    while (w > 0 && s[w - 1] == ' ')
        --w;
    if (capacity > 0)
        s[w] = 0;
    return 0;
}

int tcIO::mDelSpaces(char* s, std::size_t capacity) {
    std::size_t n = heldLength(s, capacity);
    std::size_t w = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (s[i] != ' ')
            s[w++] = s[i];
    if (capacity > 0)
        s[w] = 0;
    return 0;
}

int tcIO::mApos2Quote(char* s, std::size_t capacity) {
    std::size_t n = heldLength(s, capacity);
    std::replace(s, s + n, '\'', '"');
    return 0;
}

int tcIO::mQuote2Apos(char* s, std::size_t capacity) {
    std::size_t n = heldLength(s, capacity);
    std::replace(s, s + n, '"', '\'');
    return 0;
}

int tcIO::mCountChar(std::string_view text, char c) {
    return static_cast<int>(std::count(text.begin(), text.end(), c));
}

// ---- Base64 -------------------------------------------------------------------------------

namespace {

// The window open while Base64 is written: the input length, the position shown once.
std::unique_ptr<StatusWindow> base64Status(std::size_t count) {
    auto status = ui().openStatus("mEncodeBase64");
    status->setText(1, std::to_string(count));
    status->setProgress(1, 0, static_cast<long long>(count));
    return status;
}

} // namespace

int tcIO::mEncodeBase64(const void* data, std::size_t count, char* out, std::size_t capacity) {
    if (!out || capacity == 0)
        return 0;
    auto status = base64Status(count);
    // Whole groups only when the text is cut.
    std::size_t taken = std::min(count, (capacity - 1) / 4 * 3);
    if (!data)
        taken = 0;
    const std::string text = encodeBase64(std::string_view(static_cast<const char*>(data), taken));
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = 0;
    return static_cast<int>(text.size());
}

std::string tcIO::mEncodeBase64(std::string_view bytes, std::size_t lineWidth) {
    auto status = base64Status(bytes.size());
    return encodeBase64(bytes, lineWidth);
}

int tcIO::mBase64Decode(std::string_view text, char* out, std::size_t capacity) {
    if (out && capacity > 0)
        out[0] = 0;
    return static_cast<int>(decodeGroups(text, out, capacity, true, true));
}

int tcIO::mBase64DecodeBin(std::string_view text, char* out, std::size_t capacity) {
    if (out && capacity > 0)
        out[0] = 0;
    return static_cast<int>(decodeGroups(text, out, capacity, false, false));
}

int tcIO::mBase64DecodeLines(std::string_view text, char* out, std::size_t capacity) {
    if (!out || capacity == 0)
        return 0;
    std::memset(out, 0, capacity);
    std::size_t total = 0;
    while (!text.empty()) {
        std::size_t end = text.find("\r\n");
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 2);
        if (line.empty())
            continue;
        if (capacity - total < 4) // not even one group and its NUL would fit
            break;
        total += decodeGroups(line, out + total, capacity - total, true, true);
    }
    return static_cast<int>(total);
}

// ---- Hexadecimal and bits -----------------------------------------------------------------

int tcIO::mBin2Hex(const void* data, std::size_t count, char* out, std::size_t capacity, int layout,
                   int direction) {
    if (!out || capacity == 0)
        return 0;
    out[0] = 0;
    if ((direction != 0 && direction != 1) || !data)
        return 0;
    // The text never grows past this work area, whatever the caller's capacity.
    constexpr std::size_t kWorkArea = 4048;
    const std::size_t limit = std::min(kWorkArea, capacity) - 1;
    const auto* in = static_cast<const unsigned char*>(data);
    std::string text;
    text.reserve(std::min(limit, count * 5 + 8));
    std::string piece;
    for (std::size_t k = 0; k < count; ++k) {
        unsigned b = in[direction == 1 ? k : count - 1 - k];
        std::size_t inLine = k % 16; // position within a 16-byte line
        piece.clear();
        if (layout == 4 && inLine == 0) {
            char number[16];
            std::snprintf(number, sizeof number, "%02zu:", k / 16 + 1);
            piece += number;
        }
        piece += kHex[b >> 4];
        piece += kHex[b & 15];
        const std::size_t digitsEnd = piece.size();
        switch (layout) {
        case 1:
            piece += ' ';
            break;
        case 2:
            if (k % 2 == 1)
                piece += ' ';
            break;
        case 3:
            if (inLine == 15)
                piece += "\r\n";
            else if (inLine % 2 == 1)
                piece += ' ';
            break;
        case 4:
            piece += inLine == 15 ? "\r\n" : inLine == 7 ? " - " : " ";
            break;
        case 5:
            piece += ':';
            break;
        default:
            break;
        }
        if (text.size() + piece.size() > limit) {
            // The last byte that fits keeps its digits even when its separator does not.
            if (text.size() + digitsEnd <= limit)
                text.append(piece, 0, digitsEnd);
            break;
        }
        text += piece;
    }
    copyCut(out, capacity, trimRight(text));
    return 0;
}

int tcIO::mHexToBin(std::string_view text, void* out, std::size_t size, int direction) {
    if (!out)
        return 0;
    std::memset(out, 0, size);
    text = trimRight(text);
    if ((direction != 0 && direction != 1) || size == 0)
        return 0;
    std::string t = upper1251(text);
    const bool padded = t.size() % 2 != 0;
    if (padded)
        t.insert(t.begin(), '0');
    auto* o = static_cast<unsigned char*>(out);
    std::size_t written = 0;
    int pending = -1; // first digit of the pair being read
    const std::size_t n = t.size();
    for (std::size_t k = 0; k < n && written < size; ++k) {
        std::size_t i = direction == 1 ? k : n - 1 - k;
        char c = t[i];
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (v < 0) {
            if (direction == 0) {
                message("Неверная шестнадцатеричная запись",
                        std::string("Символ \"") + c +
                            "\" не является шестнадцатеричной цифрой и пропущен."
                            "||Подробности: mHexToBin|Out of range " + c,
                        Icon::Warning);
            } else {
                std::size_t position = padded ? i : i + 1; // in the caller's text, from 1
                message("Неверный символ в тексте",
                        std::string("Символ \"") + c + "\" на позиции " + std::to_string(position) +
                            " не распознан и пропущен.||Подробности: Символ не верен |" + c,
                        Icon::Warning);
            }
            continue;
        }
        if (pending < 0) {
            pending = v;
            continue;
        }
        o[written++] =
            static_cast<unsigned char>(direction == 1 ? (pending << 4) | v : (v << 4) | pending);
        pending = -1;
    }
    // A digit left without its partner (bad characters were skipped) stands on its own.
    if (pending >= 0 && written < size)
        o[written++] = static_cast<unsigned char>(direction == 1 ? pending << 4 : pending);
    return static_cast<int>(written);
}

int tcIO::mBits2Long(int32_t& value, int count, const int32_t* bits) {
    uint32_t v = 0;
    count = std::clamp(count, 0, 32);
    for (int i = 1; bits && i <= count; ++i)
        v |= static_cast<uint32_t>(bits[i - 1]) << (i - 1);
    value = static_cast<int32_t>(v);
    return 0;
}

int tcIO::mLong2Bits(int32_t value, int count, int32_t* bits) {
    if (!bits || count <= 0)
        return 0;
    std::fill(bits, bits + count, 0);
    const auto v = static_cast<uint32_t>(value);
    for (int i = 1; i <= std::min(count, 32); ++i)
        bits[i - 1] = static_cast<int32_t>((v >> (i - 1)) & 1u);
    return 0;
}

// ---- Identifiers and time -----------------------------------------------------------------

int tcIO::mNewGUIDHex(char* out, std::size_t capacity) {
    uint8_t id[16];
    if (!newUuid(id)) {
        // An all-zero identifier would collide with every other failure: give nothing.
        copyCut(out, capacity, "");
        return 0;
    }
    char text[33];
    for (int i = 0; i < 16; ++i) {
        text[i * 2] = kHex[id[15 - i] >> 4];
        text[i * 2 + 1] = kHex[id[15 - i] & 15];
    }
    text[32] = 0;
    copyCut(out, capacity, text);
    return 1;
}

int tcIO::mNewGUIDStr(char* out, std::size_t capacity) {
    return mNewGUIDText(out, capacity);
}

int tcIO::mNewGUIDText(char* out, std::size_t capacity) {
    char hex[33];
    if (mNewGUIDHex(hex, sizeof hex) != 1) {
        copyCut(out, capacity, "");
        return 0;
    }
    std::string_view h(hex, 32);
    std::string text = std::string(h.substr(0, 8)) + "-" + std::string(h.substr(8, 4)) + "-" +
                       std::string(h.substr(12, 4)) + "-" + std::string(h.substr(16, 4)) + "-" +
                       std::string(h.substr(20, 12));
    copyCut(out, capacity, text);
    return 1;
}

int tcIO::mUtcTimeNow(int32_t& time) {
    std::time_t seconds;
    int hundredths;
    clock().now(seconds, hundredths);
    time = utcFromEpoch(seconds, 0).time;
    return 0;
}

int tcIO::mUtcDateTimeISO(char* out, std::size_t capacity) {
    std::time_t seconds;
    int hundredths;
    clock().now(seconds, hundredths);
    DateTime now = utcFromEpoch(seconds, 0);
    const std::string text =
        dateText(now.date, "@d10-", true) + "T" + dateText(now.time, "@t04", true) + "Z";
    copyCut(out, capacity, text);
    return 0;
}

} // namespace tq
