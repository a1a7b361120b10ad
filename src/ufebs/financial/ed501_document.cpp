/*
 * Recognises a letter's document by its leading bytes and turns DOS, UTF-16 and RTF bytes into
 * CP1251 text. The functions are static and keep nothing between calls, so they can be called in
 * any order. The RTF reader is one forward pass over the bytes with a stack of group states, and
 * it steps over malformed input instead of reporting an error.
 */
#include "ufebs/financial/ed501_document.h"

#include "platform/codepage.h"

#include <cstring>
#include <vector>

namespace tq {

namespace {

} // namespace

Ed501Kind Ed501Document::kindOf(std::string_view doc) {
    Ed501Kind k;
    if (doc.size() < 30)
        return k;
    // The JFIF signature contains zero bytes, so it is compared with an explicit length of 13; as
    // a plain literal it would end after its fourth byte and match far more than JFIF.
    static const char jfif[] = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01";
    static const char ole[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    auto set = [&](int n, const char* d, const char* e, const char* hint) {
        k.number = n;
        k.description = d;
        k.extension = e;
        k.showHint = hint;
    };
    if (doc.starts_with(std::string_view(jfif, 13))) {
        set(1, "JPG рисунок", ".jpg", "Показать JPG рисунок");
        k.picture = true;
    } else if (doc.starts_with("GIF89a")) {
        set(2, "GIF рисунок", ".gif", "Показать GIF рисунок");
        k.picture = true;
    } else if (doc.starts_with("BMb")) {
        set(7, "BMP рисунок", ".bmp", "Показать BMP рисунок");
        // RTF below gets number 7 as well, so the number alone does not tell the two apart:
        // picture is set here, rtf there.
        k.picture = true;
    } else if (doc.starts_with("%PDF-1.")) {
        set(3, "PDF рисунок", ".pdf", "");
    } else if (doc.starts_with(std::string_view("PK\x03\x04\x14", 5))) {
        set(4, "ZIP архив", ".zip", "Показать содержимое ZIP архива");
        k.zip = true;
    } else if (doc.starts_with("Rar!")) {
        set(5, "RAR архив", ".rar", "");
    } else if (doc.starts_with(std::string_view(ole, 8))) {
        set(6, "MS-Office", ".doc", "");
    } else if (doc.starts_with("{\\rtf")) {
        set(7, "RTF файл", ".rtf", "");
        k.rtf = true;
    }
    return k;
}

std::string Ed501Document::fromDos(std::string_view bytes) {
    return cp866ToCp1251(bytes);
}

std::string Ed501Document::fromUtf16(std::string_view bytes) {
    std::u16string w;
    const std::size_t units = bytes.size() / 2;
    w.reserve(units);
    // The low byte comes first: bytes 1F 04 give 0x041F. The casts to unsigned char keep bytes
    // from 80 up from being sign-extended into the high half. An odd last byte is left unread.
    for (std::size_t i = 0; i < units; ++i)
        w.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                          (static_cast<unsigned char>(bytes[2 * i + 1]) << 8)));
    return utf16ToCp1251(w);
}

std::string Ed501Document::rtfText(std::string_view rtf, int maxDepth) {
    std::string out;
    out.reserve(rtf.size());
    struct Group {
        bool skip = false;
        int uc = 1;
    };
    // The bottom entry stands for text outside any group and is never popped, so stack.back()
    // stays valid even when closing braces outnumber opening ones.
    std::vector<Group> stack{Group{}};
    int pendingSkip = 0; // characters after \uN that stand in for it
    auto emit = [&](char c) {
        if (!stack.back().skip && out.size() < rtf.size())
            out.push_back(c);
    };
    std::size_t i = 0;
    const std::size_t n = rtf.size();
    while (i < n) {
        const char c = rtf[i];
        if (c == '{') {
            if (static_cast<int>(stack.size()) >= maxDepth)
                break;
            // A group starts as a copy of its parent's state, so whatever is nested in a skipped
            // destination is skipped too. The closing brace drops the copy and brings back the
            // parent's skip and uc.
            stack.push_back(stack.back());
            ++i;
            continue;
        }
        if (c == '}') {
            if (stack.size() > 1)
                stack.pop_back();
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            if (pendingSkip > 0)
                --pendingSkip;
            else
                emit(c);
            ++i;
            continue;
        }
        // A control word or symbol.
        ++i;
        if (i >= n)
            break;
        const char s = rtf[i];
        if (s == '\\' || s == '{' || s == '}') {
            emit(s);
            ++i;
            continue;
        }
        if (s == '\'') {
            auto hex = [](char h) {
                return h >= '0' && h <= '9'   ? h - '0'
                       : h >= 'a' && h <= 'f' ? h - 'a' + 10
                       : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                              : -1;
            };
            const int hi = i + 1 < n ? hex(rtf[i + 1]) : -1;
            const int lo = i + 2 < n ? hex(rtf[i + 2]) : -1;
            // The byte is emitted as it stands, with no code page conversion: \'CF gives byte CF.
            // Without two valid digits only the quote is passed over, and reading goes on right
            // after it.
            if (hi >= 0 && lo >= 0) {
                if (pendingSkip > 0)
                    --pendingSkip;
                else
                    emit(static_cast<char>(hi * 16 + lo));
                i += 3;
            } else {
                ++i;
            }
            continue;
        }
        if (s == '*') {
            stack.back().skip = true;
            ++i;
            continue;
        }
        if (s == '~') {
            emit(' ');
            ++i;
            continue;
        }
        if (!((s >= 'a' && s <= 'z') || (s >= 'A' && s <= 'Z'))) {
            ++i; // another control symbol: nothing to show
            continue;
        }
        std::size_t w = i;
        while (w < n && ((rtf[w] >= 'a' && rtf[w] <= 'z') || (rtf[w] >= 'A' && rtf[w] <= 'Z')) &&
               w - i < 32)
            ++w;
        const std::string_view word = rtf.substr(i, w - i);
        bool neg = false;
        long value = 0;
        bool hasValue = false;
        if (w < n && rtf[w] == '-') {
            neg = true;
            ++w;
        }
        while (w < n && rtf[w] >= '0' && rtf[w] <= '9') {
            // Further digits are consumed but no longer counted, so the value stays at or below
            // 9999999 and cannot overflow.
            if (value < 1000000)
                value = value * 10 + (rtf[w] - '0');
            hasValue = true;
            ++w;
        }
        if (neg)
            value = -value;
        // One space after a control word only ends the word and is not text; a second space is
        // kept.
        if (w < n && rtf[w] == ' ')
            ++w;
        i = w;
        if (word == "par" || word == "line") {
            emit('\r');
            emit('\n');
        } else if (word == "tab") {
            emit('\t');
        } else if (word == "uc" && hasValue) {
            stack.back().uc = static_cast<int>(value < 0 ? 0 : value > 10 ? 10 : value);
        } else if (word == "u" && hasValue) {
            const long code = value < 0 ? value + 65536 : value;
            const int b = unicodeToCp1251(static_cast<char32_t>(code));
            emit(b >= 0 ? static_cast<char>(b) : '?');
            pendingSkip = stack.back().uc;
        } else if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" ||
                   word == "info" || word == "pict" || word == "header" || word == "footer" ||
                   word == "object" || word == "themedata" || word == "datastore" ||
                   word == "latentstyles" || word == "listtable" || word == "listoverridetable" ||
                   word == "rsidtbl" || word == "generator" || word == "xmlnstbl") {
            stack.back().skip = true;
        }
    }
    return out;
}

std::string Ed501Document::safeName(std::string_view s, std::size_t max) {
    std::string r;
    // The cut comes first, then each byte is replaced one for one: "AB-12.x" becomes "AB_12_x".
    // Cyrillic letters in CP1251 also turn into underscores.
    for (char c : s.substr(0, max)) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        r.push_back(ok ? c : '_');
    }
    return r;
}

} // namespace tq
