// cXML: the predefined entities and numeric character references.
#include "common/xml.h"

#include "platform/codepage.h"

#include <cstring>

namespace tq {

namespace {

struct Named {
    std::string_view entity;
    char ch;
};
constexpr Named kNamed[] = {
    {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}};

// The byte a numeric reference stands for, or -1 to leave the reference as it is.
// Numbers up to 255 are byte values of the text's code page, as the exchange formats write
// them (&#192; is А in CP1251). Larger numbers are Unicode characters: the CP1251 letter
// when the page has it (&#1040; is А as well), otherwise the reference stays in the text
// rather than turning into an unrelated byte.
int referenceByte(std::string_view digits) {
    if (digits.empty())
        return -1;
    // Leading zeros are allowed; past U+10FFFF no number is a character, so stop counting.
    uint32_t v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + static_cast<uint32_t>(c - '0');
        if (v > 0x10FFFF)
            return -1;
    }
    if (v <= 255)
        return static_cast<int>(v);
    return unicodeToCp1251(static_cast<char32_t>(v));
}

// True when the ampersand at `at` begins one of the four entities an encoder keeps: the run
// from it up to the next ";" is one of them, without regard to case. The longest is six
// characters, so a ";" further on can never make one.
bool keepsEntity(std::string_view s, std::size_t at) {
    std::string_view run = s.substr(at, 6);
    const std::size_t semi = run.find(';');
    if (semi == std::string_view::npos)
        return false;
    run = run.substr(0, semi + 1);
    return equalNoCase1251(run, "&quot;") || equalNoCase1251(run, "&apos;") ||
           equalNoCase1251(run, "&lt;") || equalNoCase1251(run, "&gt;");
}

// Replaces `ch` by `entity` everywhere, each occurrence once (no entity contains the
// character it stands for); an ampersand that already begins one of the four entities is
// left alone. One pass, so a long value full of them costs no more than its length.
void encodeChar(std::string& s, char ch, std::string_view entity) {
    std::size_t at = s.find(ch);
    if (at == std::string::npos)
        return;
    std::string out;
    out.reserve(s.size() + s.size() / 4);
    out.append(s, 0, at);
    for (; at < s.size(); ++at) {
        const char c = s[at];
        if (c == ch && !(ch == '&' && keepsEntity(s, at)))
            out += entity;
        else
            out += c;
    }
    s.swap(out);
}

int writeBack(const std::string& s, char* out, std::size_t capacity) {
    if (!out || capacity == 0)
        return 0;
    const std::size_t n = std::min(s.size(), capacity - 1);
    std::memcpy(out, s.data(), n);
    out[n] = 0;
    return 0;
}

std::string_view cView(const char* s, std::size_t capacity) {
    return s ? std::string_view(s, strnlen(s, capacity)) : std::string_view();
}

} // namespace

std::string cXML::decodeEntities(std::string_view s) {
    if (s.find('&') == std::string_view::npos)
        return std::string(s);
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c != '&') {
            out += c;
            ++i;
            continue;
        }
        const std::string_view rest = s.substr(i);
        bool done = false;
        for (const Named& n : kNamed) {
            if (rest.substr(0, n.entity.size()) == n.entity) {
                out += n.ch;
                i += n.entity.size();
                done = true;
                break;
            }
        }
        if (done)
            continue;
        if (rest.substr(0, 2) == "&#") {
            // Only digits may stand before the ";": look no further than they reach, so that
            // a text of many "&#" without one is still read in one pass.
            std::size_t semi = 2;
            while (semi < rest.size() && rest[semi] >= '0' && rest[semi] <= '9')
                ++semi;
            if (semi < rest.size() && rest[semi] == ';') {
                const int b = referenceByte(rest.substr(2, semi - 2));
                if (b >= 0) {
                    if (b != 0)
                        out += static_cast<char>(b);
                    i += semi + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

std::string cXML::escapeAll(std::string_view v) {
    std::string out;
    out.reserve(v.size());
    for (char c : v) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string cXML::encodeText(std::string_view v) {
    std::string s(v);
    encodeChar(s, '&', "&amp;");
    encodeChar(s, '<', "&lt;");
    encodeChar(s, '>', "&gt;");
    return s;
}

std::string cXML::encodeAttr(std::string_view v) {
    std::string s(v);
    encodeChar(s, '&', "&amp;");
    encodeChar(s, '<', "&lt;");
    encodeChar(s, '"', "&quot;");
    return s;
}

int cXML::mDecodeEntities(char* s, std::size_t capacity) {
    const std::string_view v = cView(s, capacity);
    if (v.find('&') == std::string_view::npos)
        return 0;
    return writeBack(decodeEntities(v), s, capacity);
}

int cXML::mEncodeEntities(char* s, std::size_t capacity) {
    std::string t(cView(s, capacity));
    encodeChar(t, '"', "&quot;");
    encodeChar(t, '\'', "&apos;");
    encodeChar(t, '&', "&amp;");
    encodeChar(t, '<', "&lt;");
    encodeChar(t, '>', "&gt;");
    return writeBack(t, s, capacity);
}

int cXML::mEncodeText(char* s, std::size_t capacity) {
    return writeBack(encodeText(cView(s, capacity)), s, capacity);
}

int cXML::mEncodeAttr(char* s, std::size_t capacity) {
    return writeBack(encodeAttr(cView(s, capacity)), s, capacity);
}

} // namespace tq
