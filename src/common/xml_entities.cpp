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

// The value of a reference's digits, or -1 when they do not read as a number or pass U+10FFFF
// (past it no number is a character, so counting stops there). Leading zeros are allowed.
int64_t referenceValue(std::string_view digits, bool hex) {
    if (digits.empty())
        return -1;
    uint32_t v = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return -1;
        v = v * (hex ? 16 : 10) + static_cast<uint32_t>(d);
        if (v > 0x10FFFF)
            return -1;
    }
    return v;
}

// The byte a numeric reference stands for, or -1 to leave the reference as it is (see Refs).
// As bytes, numbers up to 255 are byte values of the text's code page (&#192; is А in CP1251)
// and larger numbers are Unicode characters: the CP1251 letter when the page has it (&#1040;
// is А as well), otherwise the reference stays in the text rather than turning into an
// unrelated byte. As Unicode, every number is a character, "?" where the page has none, and
// zero is none.
int referenceByte(std::string_view digits, bool hex, cXML::Refs refs) {
    const int64_t v = referenceValue(digits, hex);
    if (v < 0)
        return -1;
    if (refs == cXML::Refs::kRefUnicode) {
        if (v == 0)
            return -1;
        const int b = unicodeToCp1251(static_cast<char32_t>(v));
        return b < 0 ? static_cast<unsigned char>(kUnmappable) : b;
    }
    if (v <= 255)
        return static_cast<int>(v);
    return unicodeToCp1251(static_cast<char32_t>(v));
}

// The length of the numeric reference at the start of `rest` ("&#" already seen) and the byte
// it gives (0: dropped), or 0 when it stays as it is. Only digits may stand before the ";":
// look no further than they reach, so that a text of many "&#" without one is still read in
// one pass.
std::size_t numericReference(std::string_view rest, cXML::Refs refs, int& byte) {
    const bool hex = rest.size() > 2 && ((refs == cXML::Refs::kRefUnicode &&
                                          (rest[2] == 'x' || rest[2] == 'X')) ||
                                         (refs == cXML::Refs::kRefAscii && rest[2] == 'x'));
    const std::size_t from = hex ? 3 : 2;
    std::size_t semi = from;
    while (semi < rest.size() &&
           ((rest[semi] >= '0' && rest[semi] <= '9') ||
            (hex && ((rest[semi] >= 'a' && rest[semi] <= 'f') ||
                     (rest[semi] >= 'A' && rest[semi] <= 'F')))))
        ++semi;
    if (semi >= rest.size() || rest[semi] != ';')
        return 0;
    // Unicode references are read to eight digits at the most.
    if (refs == cXML::Refs::kRefUnicode && semi - from > 8)
        return 0;
    // The first 128 alone, from a reference of fewer than eight characters after the "&".
    if (refs == cXML::Refs::kRefAscii) {
        const int64_t v = semi - 1 < 8 ? referenceValue(rest.substr(from, semi - from), hex) : -1;
        if (v < 1 || v > 127)
            return 0;
        byte = static_cast<int>(v);
        return semi + 1;
    }
    byte = referenceByte(rest.substr(from, semi - from), hex, refs);
    return byte < 0 ? 0 : semi + 1;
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

std::string cXML::decodeEntities(std::string_view s, Refs refs) {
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
        if (refs != Refs::kRefNone && rest.substr(0, 2) == "&#") {
            int b = 0;
            if (const std::size_t n = numericReference(rest, refs, b)) {
                if (b != 0)
                    out += static_cast<char>(b);
                i += n;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

std::string_view cXML::escapedForm(char c, unsigned form) {
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return form & kEscGt ? "&gt;" : "";
    case '"':
        return form & kEscQuot ? "&quot;" : "";
    case '\'':
        return form & kEscApos ? "&apos;" : form & kEscAposRef ? "&#39;" : "";
    case '\r':
        return form & kEscCr ? "&#13;" : "";
    case '\n':
        return form & kEscLfTab ? "&#10;" : "";
    case '\t':
        return form & kEscLfTab ? "&#9;" : "";
    default:
        return {};
    }
}

void cXML::escapeInto(std::string& out, std::string_view v, unsigned form) {
    // The characters some form escapes: a run of none of them is copied whole.
    auto special = [](char c) {
        return c == '&' || c == '<' || c == '>' || c == '"' || c == '\'' || c == '\r' ||
               c == '\n' || c == '\t';
    };
    std::size_t i = 0;
    while (i < v.size()) {
        std::size_t clean = i;
        while (clean < v.size() && !special(v[clean]))
            ++clean;
        out.append(v.data() + i, clean - i);
        if (clean == v.size())
            break;
        const char c = v[clean];
        const std::string_view e = escapedForm(c, form);
        if (e.empty() || (c == '&' && (form & kEscKeepEntities) && keepsEntity(v, clean)))
            out += c;
        else
            out += e;
        i = clean + 1;
    }
}

std::string cXML::escape(std::string_view v, unsigned form) {
    std::string out;
    out.reserve(v.size() + 16);
    escapeInto(out, v, form);
    return out;
}

std::string cXML::escapeAll(std::string_view v) {
    return escape(v, kEscAll);
}

std::string cXML::encodeText(std::string_view v) {
    return escape(v, kEscText | kEscKeepEntities);
}

std::string cXML::encodeAttr(std::string_view v) {
    return escape(v, kEscAttr | kEscKeepEntities);
}

std::string cXML::attribute(std::string_view name, std::string_view value) {
    std::string out;
    out.reserve(name.size() + value.size() + 4);
    out += ' ';
    out += name;
    out += "=\"";
    escapeInto(out, value, kEscAttr | kEscKeepEntities);
    out += '"';
    return out;
}

int cXML::mDecodeEntities(char* s, std::size_t capacity) {
    const std::string_view v = cView(s, capacity);
    if (v.find('&') == std::string_view::npos)
        return 0;
    return writeBack(decodeEntities(v), s, capacity);
}

int cXML::mEncodeEntities(char* s, std::size_t capacity) {
    return writeBack(escape(cView(s, capacity), kEscAll | kEscApos | kEscKeepEntities), s,
                     capacity);
}

int cXML::mEncodeText(char* s, std::size_t capacity) {
    return writeBack(encodeText(cView(s, capacity)), s, capacity);
}

int cXML::mEncodeAttr(char* s, std::size_t capacity) {
    return writeBack(encodeAttr(cView(s, capacity)), s, capacity);
}

} // namespace tq
