// The scan of cXML: one forward pass over the bytes, appending entries to a tag queue.
//
// The index `i` is the number of bytes consumed, which is also the 0-based index of the next
// byte and the 1-based position of the last byte consumed; POS1/POS2 are counted that way.
#include "common/xml.h"

#include "platform/codepage.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_set>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tq {

namespace {

// Limits of the working buffers: characters beyond them are dropped, the construct is still
// consumed to its end.
constexpr std::size_t kBeginTag = 127;
constexpr std::size_t kElementText = 509;
constexpr std::size_t kAttrName = 127;
constexpr std::size_t kAttrValue = 254;
// The longest attribute value kept whole (a longer one ends the parse: a value cut short would
// be lost data, and no format we read carries one this long).
constexpr std::size_t kAttrValueMax = std::size_t(1) << 20;
constexpr std::size_t kComment = 254;
constexpr std::size_t kPiTarget = 254;
constexpr std::size_t kNamePart = 63;
constexpr std::size_t kLongText = 254;  // an element text this long keeps its place
constexpr std::size_t kLongCdata = 255; // a CDATA section longer than this gets a heap copy

inline bool isBlank(unsigned char c) {
    return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

// Whether every byte is below 0x80 (eight at a time).
inline bool isAscii(std::string_view v) {
    uint64_t high = 0;
    std::size_t k = 0;
    for (; k + 8 <= v.size(); k += 8) {
        uint64_t w;
        std::memcpy(&w, v.data() + k, 8);
        high |= w;
    }
    high &= 0x8080808080808080ull;
    for (; k < v.size(); ++k)
        high |= static_cast<unsigned char>(v[k]) & 0x80u;
    return high == 0;
}

// The first `q` at or after p before end (end when there is none), sixteen bytes at a time:
// attribute values are mostly a few dozen bytes, for which a call to memchr costs more.
inline const char* findByte(const char* p, const char* end, char q) {
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi8(q);
    for (; end - p >= 16; p += 16) {
        const int m = _mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), want));
        if (m)
            return p + __builtin_ctz(static_cast<unsigned>(m));
    }
#endif
    while (p < end && *p != q)
        ++p;
    return p;
}

// The same, and whether a byte before the one found (or before end) is 0x80 or above: a text
// of UTF-8 that must be converted. Found in the same pass. `q` is ASCII.
inline const char* findByteHigh(const char* p, const char* end, char q, bool& high) {
    unsigned hi = 0;
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi8(q);
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, want)));
        const unsigned h = static_cast<unsigned>(_mm_movemask_epi8(v));
        if (m) {
            // The bytes up to the first found, which is ASCII.
            high = (hi | (h & (m ^ (m - 1)))) != 0;
            return p + __builtin_ctz(m);
        }
        hi |= h;
    }
#endif
    while (p < end && *p != q)
        hi |= static_cast<unsigned char>(*p++) & 0x80u;
    high = hi != 0;
    return p;
}

// The end of an attribute's value for the strict reader: the first `q` at or after p before
// end (end when there is none), whether a byte before it is 0x80 or above (`high`, looked at
// only when `High`: a value of UTF-8 to convert) and whether one is "<" or "&" (`markup`: the
// value is looked at again for them), all found in the same pass. `q` is ASCII and not "&"
// (the strict reader's look ahead to an element's text passes "<": its "&" is then found).
template <bool High>
inline const char* findValueEnd(const char* p, const char* end, char q, bool& high,
                                bool& markup) {
    unsigned hi = 0, mk = 0;
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi8(q), lt = _mm_set1_epi8('<'), amp = _mm_set1_epi8('&');
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, want)));
        const unsigned k = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, amp))));
        const unsigned h = High ? static_cast<unsigned>(_mm_movemask_epi8(v)) : 0u;
        if (m) {
            // The bytes before the first found (which may be "<" itself).
            const unsigned before = (m & (0u - m)) - 1;
            high = (hi | (h & before)) != 0;
            markup = (mk | (k & before)) != 0;
            return p + __builtin_ctz(m);
        }
        hi |= h;
        mk |= k;
    }
#endif
    for (; p < end && *p != q; ++p) {
        if (High)
            hi |= static_cast<unsigned char>(*p) & 0x80u;
        mk |= *p == '<' || *p == '&' ? 1u : 0u;
    }
    high = hi != 0;
    markup = mk != 0;
    return p;
}

// The end of a text for the strict reader: the first "<" at or after p before end (end when
// there is none), whether a byte before it is "&" (`amp`) or ">" (`gt`, which a "]]>" ends in)
// and whether one is 0x80 or above (`high`, looked at only when `High`), found in the same pass.
template <bool High>
inline const char* findTextEndHigh(const char* p, const char* end, bool& high, bool& amp,
                                   bool& gt) {
    unsigned hi = 0, a = 0, g = 0;
#if defined(__SSE2__)
    const __m128i lt = _mm_set1_epi8('<'), am = _mm_set1_epi8('&'), gr = _mm_set1_epi8('>');
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lt)));
        const unsigned ka = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, am)));
        const unsigned kg = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, gr)));
        const unsigned h = High ? static_cast<unsigned>(_mm_movemask_epi8(v)) : 0u;
        if (m) {
            const unsigned before = (m & (0u - m)) - 1;
            high = (hi | (h & before)) != 0;
            amp = (a | (ka & before)) != 0;
            gt = (g | (kg & before)) != 0;
            return p + __builtin_ctz(m);
        }
        hi |= h;
        a |= ka;
        g |= kg;
    }
#endif
    for (; p < end && *p != '<'; ++p) {
        if (High)
            hi |= static_cast<unsigned char>(*p) & 0x80u;
        a |= *p == '&' ? 1u : 0u;
        g |= *p == '>' ? 1u : 0u;
    }
    high = hi != 0;
    amp = a != 0;
    gt = g != 0;
    return p;
}

// The same without `high`, for the look at a whole document's tags.
inline const char* findTextEnd(const char* p, const char* end, bool& amp, bool& gt) {
    bool high;
    return findTextEndHigh<false>(p, end, high, amp, gt);
}

// Whether the bytes at a agree with those at b where `mask` has a bit (bit k for byte k, at most
// the first sixteen); sixteen bytes are read from each.
inline bool sameMasked(const char* a, const char* b, unsigned mask) {
#if defined(__SSE2__)
    const unsigned m = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)))));
    return (~m & mask) == 0;
#else
    for (unsigned k = 0; mask; ++k, mask >>= 1)
        if ((mask & 1u) && a[k] != b[k])
            return false;
    return true;
#endif
}

// Whether the eight bytes at p read "encoding" in any case (every letter of it is ASCII, and
// only its two cases give it with the 0x20 bit set).
inline bool isEncoding(const char* p) {
    uint64_t w, want;
    std::memcpy(&w, p, 8);
    std::memcpy(&want, "encoding", 8);
    return (w | 0x2020202020202020ull) == want;
}

// Bytes that end a begin-tag name.
struct NameStops {
    std::array<bool, 256> t{};
    constexpr NameStops() { t[' '] = t['\r'] = t['\n'] = t['\t'] = t['/'] = t['>'] = true; }
};
constexpr NameStops kNameStops;

// What a byte may be in a name as strictTags() reads it: 1 a first byte, 2 a later one only.
struct TagNameBytes {
    std::array<uint8_t, 256> t{};
    constexpr TagNameBytes() {
        for (int c = 0; c < 256; ++c)
            t[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
                           c >= 0x80
                       ? 1
                   : (c >= '0' && c <= '9') || c == '-' || c == '.' ? 2
                                                                    : 0;
    }
};
constexpr TagNameBytes kTagNameBytes;

// Whether the n bytes at p make a name as strictTags() reads one.
inline bool tagName(const char* p, std::size_t n) {
    if (n == 0 || kTagNameBytes.t[static_cast<unsigned char>(p[0])] != 1)
        return false;
    for (std::size_t k = 1; k < n; ++k)
        if (!kTagNameBytes.t[static_cast<unsigned char>(p[k])])
            return false;
    return true;
}

// Bytes that end an attribute name read in bulk: blanks and every byte up to " ", the bytes of
// markup and the quotes.
struct AttrNameStops {
    std::array<bool, 256> t{};
    constexpr AttrNameStops() {
        for (int c = 0; c <= ' '; ++c)
            t[c] = true;
        t['='] = t['>'] = t['/'] = t['<'] = t['?'] = t['"'] = t['\''] = true;
    }
};
constexpr AttrNameStops kAttrNameStops;

// UTF-8 to CP1251 for the two-byte range by table (Cyrillic is all there), the rest through
// the code-page functions. Output is never longer than input, so it may convert in place.
struct Utf8Table {
    std::array<char, 0x800> b{};
    Utf8Table() {
        for (char32_t c = 0; c < 0x800; ++c) {
            const int v = unicodeToCp1251(c);
            b[c] = v < 0 ? kUnmappable : static_cast<char>(v);
        }
    }
};
// The offset of the first byte that does not belong to a well-formed UTF-8 sequence (overlong
// forms and surrogates included), npos when there is none.
std::size_t badUtf8(const char* s, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        unsigned char lo = 0x80, hi = 0xBF; // the range of the second byte
        if (c >= 0xC2 && c <= 0xDF)
            len = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else
            return i;
        if (i + len > n)
            return i;
        for (std::size_t k = 1; k < len; ++k) {
            const unsigned char b = static_cast<unsigned char>(s[i + k]);
            if (k == 1 ? (b < lo || b > hi) : (b & 0xC0) != 0x80)
                return i;
        }
        i += len;
    }
    return std::string_view::npos;
}

std::size_t utf8To1251(const char* src, std::size_t n, char* dst) {
    static const Utf8Table kTable;
    const char* const table = kTable.b.data();
    std::size_t i = 0, o = 0;
    // Russian text mixes ASCII and two-byte letters word by word: each character is taken
    // without a branch on which of the two it is, and anything else goes the long way.
    while (i + 1 < n) {
        // Eight bytes at a time where they are eight ASCII characters or four two-byte
        // letters (a lead byte from 0xC2 and a continuation byte each).
        if (i + 8 <= n) {
            uint64_t w;
            std::memcpy(&w, src + i, 8);
            if ((w & 0x8080808080808080ull) == 0) {
                std::memcpy(dst + o, &w, 8); // in place, o <= i: the bytes were read first
                i += 8;
                o += 8;
                continue;
            }
            if ((w & 0xC0E0C0E0C0E0C0E0ull) == 0x80C080C080C080C0ull && (w & 0x1Eull) != 0 &&
                (w & (0x1Eull << 16)) != 0 && (w & (0x1Eull << 32)) != 0 &&
                (w & (0x1Eull << 48)) != 0) {
                for (int k = 0; k < 4; ++k) {
                    const unsigned lead = static_cast<unsigned>(w >> (16 * k)) & 0x1Fu;
                    const unsigned cont = static_cast<unsigned>(w >> (16 * k + 8)) & 0x3Fu;
                    dst[o + k] = table[(lead << 6) | cont];
                }
                i += 8;
                o += 4;
                continue;
            }
        }
        const unsigned char c = static_cast<unsigned char>(src[i]);
        const unsigned char c2 = static_cast<unsigned char>(src[i + 1]);
        const bool two = c >= 0xC2 && c <= 0xDF && (c2 & 0xC0) == 0x80;
        if (c >= 0x80 && !two) [[unlikely]] {
            std::size_t j = i;
            const char32_t u = decodeUtf8(std::string_view(src, n), j);
            const int v = u == 0xFFFD ? -1 : unicodeToCp1251(u);
            dst[o++] = v < 0 ? kUnmappable : static_cast<char>(v);
            i = j;
            continue;
        }
        const char letter = table[((c & 0x1Fu) << 6) | (c2 & 0x3Fu)];
        dst[o++] = two ? letter : static_cast<char>(c);
        i += 1 + static_cast<std::size_t>(two);
    }
    if (i < n) {
        const unsigned char c = static_cast<unsigned char>(src[i]);
        if (c < 0x80) {
            dst[o++] = static_cast<char>(c);
        } else {
            std::size_t j = i;
            const char32_t u = decodeUtf8(std::string_view(src, n), j);
            const int v = u == 0xFFFD ? -1 : unicodeToCp1251(u);
            dst[o++] = v < 0 ? kUnmappable : static_cast<char>(v);
        }
    }
    return o;
}

// A control character XML 1.0 forbids: any below a blank but tab, line feed and carriage return.
inline bool forbiddenControl(unsigned char c) {
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

#if defined(__SSE2__)
inline __m128i load16At(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Whether a byte of v may be a control character (it is below a blank): of the sixteen taken
// together, as the bytes of a vector.
inline __m128i belowBlank(__m128i v) {
    const __m128i low = _mm_set1_epi8(0x1F);
    return _mm_cmpeq_epi8(_mm_min_epu8(v, low), v);
}

// The bytes of v that forbiddenControl() names, a bit each: those below a blank but tab and CR
// (the two whose bits with 0x04 set read CR) and LF.
inline uint64_t controlBits(__m128i v) {
    const __m128i allowed =
        _mm_or_si128(_mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(4)), _mm_set1_epi8('\r')),
                     _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
    return static_cast<uint64_t>(
        static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(allowed, belowBlank(v)))));
}
#endif

// The first byte of the n at s that XML 1.0 forbids in a document of a single-byte encoding (a
// forbidden control character), npos when there is none; `unmapped`: the first 0x98, the one
// byte windows-1251 has no character for (npos when there is none), found in the same pass: the
// encoding it is judged by may be declared only further on. Sixteen bytes at a time, four blocks
// together: their least byte tells whether one is below a blank (a line end, mostly, once in a
// few hundred bytes), and only then are the four looked at exactly, all at once, with no branch
// on each block.
std::size_t firstControl(const char* s, std::size_t n, std::size_t& unmapped) {
    constexpr unsigned char kUnmapped = 0x98;
    unmapped = std::string_view::npos;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i u = _mm_set1_epi8(static_cast<char>(kUnmapped));
    for (; i + 64 <= n; i += 64) {
        const __m128i a = load16At(s + i), b = load16At(s + i + 16), c = load16At(s + i + 32),
                      d = load16At(s + i + 48);
        const __m128i un = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(a, u), _mm_cmpeq_epi8(b, u)),
                                        _mm_or_si128(_mm_cmpeq_epi8(c, u), _mm_cmpeq_epi8(d, u)));
        if (unmapped == std::string_view::npos && _mm_movemask_epi8(un))
            for (std::size_t k = i;; ++k)
                if (static_cast<unsigned char>(s[k]) == kUnmapped) {
                    unmapped = k;
                    break;
                }
        if (!_mm_movemask_epi8(belowBlank(_mm_min_epu8(_mm_min_epu8(a, b), _mm_min_epu8(c, d)))))
            continue;
        const uint64_t m =
            controlBits(a) | controlBits(b) << 16 | controlBits(c) << 32 | controlBits(d) << 48;
        if (m)
            return i + static_cast<std::size_t>(__builtin_ctzll(m));
    }
#endif
    for (; i < n; ++i) {
        if (forbiddenControl(static_cast<unsigned char>(s[i])))
            return i;
        if (unmapped == std::string_view::npos && static_cast<unsigned char>(s[i]) == kUnmapped)
            unmapped = i;
    }
    return std::string_view::npos;
}

// The first byte XML 1.0 forbids anywhere in a document (a forbidden control character; in
// UTF-8 also U+FFFE and U+FFFF), npos when there is none; `unmapped` as firstControl() finds
// it, for a text of a single-byte encoding. A text of a single-byte encoding is
// looked at by firstControl(). In UTF-8, sixteen bytes at a time: a block with no control byte
// and no 0xEF lead byte cannot hold one; a block that has one is decided byte by byte. The
// blocks are looked at four together first for any byte below a blank or 0xEF, which a document
// of lines has once in a while (its line ends): only those four are then looked at block by
// block.
std::size_t forbiddenByte(const char* s, std::size_t n, bool utf8, std::size_t& unmapped) {
    unmapped = std::string_view::npos;
    if (!utf8)
        return firstControl(s, n, unmapped);
    const auto forbiddenAt = [&](std::size_t i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        return forbiddenControl(c) ||
               (c == 0xEF && i + 2 < n && static_cast<unsigned char>(s[i + 1]) == 0xBF &&
                (static_cast<unsigned char>(s[i + 2]) & 0xFE) == 0xBE);
    };
#if defined(__SSE2__)
    const __m128i lead = _mm_set1_epi8('\xEF');
    const auto block = [&](std::size_t at) {
        const __m128i v = load16At(s + at);
        if (!controlBits(v) && !_mm_movemask_epi8(_mm_cmpeq_epi8(v, lead)))
            return std::string_view::npos;
        for (std::size_t k = at; k < at + 16; ++k)
            if (forbiddenAt(k))
                return k;
        return std::string_view::npos;
    };
    // Looked at from the end back: the text was read into memory start to end, so its end is
    // what the cache still holds, and its start is what the parse reads next. Each part (the
    // last bytes, the blocks, the runs of four) is looked at for its first forbidden byte, and
    // a part nearer the start overrides what one after it found.
    const std::size_t runs = n / 64 * 64, blocks = runs + (n - runs) / 16 * 16;
    std::size_t found = std::string_view::npos;
    for (std::size_t k = blocks; k < n; ++k)
        if (forbiddenAt(k)) {
            found = k;
            break;
        }
    for (std::size_t at = blocks; at > runs;)
        if (const std::size_t bad = block(at -= 16); bad != std::string_view::npos)
            found = bad;
    for (std::size_t i = runs; i > 0;) {
        i -= 64;
        // The least byte of the four blocks tells whether one is below a blank.
        const __m128i v0 = load16At(s + i), v1 = load16At(s + i + 16), v2 = load16At(s + i + 32),
                      v3 = load16At(s + i + 48);
        const __m128i any = _mm_or_si128(
            belowBlank(_mm_min_epu8(_mm_min_epu8(v0, v1), _mm_min_epu8(v2, v3))),
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v0, lead), _mm_cmpeq_epi8(v1, lead)),
                         _mm_or_si128(_mm_cmpeq_epi8(v2, lead), _mm_cmpeq_epi8(v3, lead))));
        if (!_mm_movemask_epi8(any))
            continue;
        for (std::size_t at = i; at < i + 64; at += 16)
            if (const std::size_t bad = block(at); bad != std::string_view::npos) {
                found = bad;
                break;
            }
    }
    return found;
#else
    for (std::size_t i = 0; i < n; ++i)
        if (forbiddenAt(i))
            return i;
    return std::string_view::npos;
#endif
}

// Whether a code point may stand in an XML 1.0 document.
bool xmlChar(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The offset of the first "&" of a value that does not begin a reference XML defines (the five
// named entities or a character reference to a character XML allows), npos when there is none.
std::size_t badReference(std::string_view v) {
    static constexpr std::string_view kNamed[] = {"lt;", "gt;", "amp;", "quot;", "apos;"};
    for (std::size_t at = v.find('&'); at != std::string_view::npos; at = v.find('&', at + 1)) {
        const std::string_view rest = v.substr(at + 1);
        bool ok = false;
        for (std::string_view n : kNamed)
            ok = ok || rest.substr(0, n.size()) == n;
        if (!ok && !rest.empty() && rest[0] == '#') {
            const bool hex = rest.size() > 1 && rest[1] == 'x';
            std::size_t k = hex ? 2 : 1;
            uint32_t code = 0;
            std::size_t digits = 0;
            for (; k < rest.size() && rest[k] != ';'; ++k, ++digits) {
                const char ch = rest[k];
                int d = -1;
                if (ch >= '0' && ch <= '9')
                    d = ch - '0';
                else if (hex && ch >= 'a' && ch <= 'f')
                    d = ch - 'a' + 10;
                else if (hex && ch >= 'A' && ch <= 'F')
                    d = ch - 'A' + 10;
                if (d < 0 || digits >= 8)
                    break;
                code = code * (hex ? 16 : 10) + static_cast<uint32_t>(d);
            }
            ok = digits > 0 && k < rest.size() && rest[k] == ';' && xmlChar(code);
        }
        if (!ok)
            return at;
    }
    return std::string_view::npos;
}

// The encodings a strict parse reads; any other name would have its bytes taken for another
// text than the one written.
bool knownEncoding(std::string_view lowered) {
    return lowered == "utf-8" || lowered == "windows-1251" || lowered == "cp1251";
}

} // namespace

// The state of one parse.
class XmlScan {
public:
    XmlScan(cXML& x, tqXML& q, std::string_view text, bool document)
        : x_(x), q_(q), s_(text.data()), n_(text.size()), document_(document) {
        enc_ = x.SZENCODING.view();
        for (char& ch : enc_)
            ch = static_cast<char>(cp1251Lower(static_cast<unsigned char>(ch)));
        utf8_ = enc_ == "utf-8";
        fxml_ = x.FXML != 0;
        skipEnc_ = x.FSKIPENCODING != 0;
        strict_ = x.FSTRICT != 0;
        noMixed_ = strict_ && x.FNOMIXED != 0;
        kept_ = q.inSource(s_, n_);
        tracing_ = x.FLOG != 0 && x.HFLOG;
        // Only a strict scan of a whole document looks at its tags; a traced one reads every
        // tag by the general rule, which proves nothing of them.
        irregular_ = tracing_ || !strict_ || !document_;
        // The thread's name slots, unless a scan of this thread is under way (a parse started
        // from a streaming queue's sink): that one gets slots of its own.
        thread_local NameTable threadNames;
        if (threadNames.busy) {
            ownNames_ = std::make_unique<NameTable>();
            names_ = ownNames_.get();
        } else {
            names_ = &threadNames;
        }
        names_->busy = true;
        seenGeneration_ = q.generation();
        epoch_ = ++epochs_;
    }
    ~XmlScan() { names_->busy = false; }
    XmlScan(const XmlScan&) = delete;
    XmlScan& operator=(const XmlScan&) = delete;

    int findNextTag(int d, std::size_t& i);

    // FSTRICT, a whole document read from its start: every tag the scan met was read on its
    // usual road, which takes only tags as XML writes them (a name, each attribute after a
    // blank, a name, "=" and a quoted value, no blanks around the "="; an end tag that repeats
    // its element's name), and the texts hold no ">" (of a "]]>") and, between the children
    // of an element, no "&": the document needs no second look at its tags (strictTags()).
    bool tagsChecked() const { return !irregular_; }
    // Every name the scan gave its entries was judged an XML name as it was read: strictNames()
    // would find none that is not.
    bool namesChecked() const { return !unjudgedNames_; }

private:
    int nextTag(int d, std::size_t& i, int nesting);
    // `name`: the element's name as it stands in the source, for the check of its end tag.
    [[gnu::always_inline]] inline int openTag(int& d, std::size_t& i, int nesting,
                                              std::string_view& name);
    [[gnu::noinline]] void traceNum(const char* text, long long v);
    [[gnu::noinline]] void traceSkipped(char ch, std::size_t i);
    // `fresh`: the first attribute of the element is read here (else quickAttributes read
    // the ones before it).
    void readAttributes(int e, std::size_t& i, bool fresh = true);
    // The usual attributes of a begin tag: a name of name bytes, "=", a value in quotes of at
    // most kAttrValue bytes, blanks between them. Reads them in bulk and stops at the tag's
    // ">" or "/>" (true), or (false) at the first byte the general rule must read, with i at
    // it: an odd name, a value cut, long or without quotes, "encoding", a strict check that
    // fails. Whatever it leaves is read as if it had all been read by readAttributes.
    // `prev`: the slot of the element's name (null when it has none).
    struct NameSlot;
    [[gnu::always_inline]] inline bool quickAttributes(int e, std::size_t& i, NameSlot* prev);
    void readAttribute(int e, std::size_t& i);
    int cdata(int d, std::size_t& i);
    int comment(int d, std::size_t& i);
    int instruction(int d, std::size_t& i);
    // The text ended inside a construct that began at `start`: the rest was consumed by the
    // construct's own rule, and the queue says so.
    int openConstruct(int d, std::size_t start, const char* what);
    // `second`: the end tag met in an element's content, traced under its own name. False
    // when the text ends before the tag's ">".
    [[gnu::noinline]] bool findEndTag(std::size_t& i, bool second);
    // The usual end tag, found without a search: the element's `name` stands `skip` bytes on
    // from i (past "</", or past "/" when the "<" is consumed) and a ">" right after it. Then
    // it is consumed as findEndTag would (names hold no ">"); false leaves i alone.
    bool quickEndTag(std::size_t& i, std::size_t skip, std::string_view name) const {
        const std::size_t from = i + skip, len = name.size();
        if (from + len >= n_ || s_[from + len] != '>')
            return false;
        // The name stands before the tag in the text: sixteen bytes from it can be read too.
        if (len <= 16 && from + 16 <= n_ ? !sameMasked(s_ + from, name.data(), (1u << len) - 1)
                                         : !tqxml_detail::sameBytes(s_ + from, name.data(), len))
            return false;
        i = from + len + 1;
        return true;
    }
    // The text ended while the element at depth d (or its end tag) was still open: the
    // document was cut, and the queue and the error list say so.
    [[gnu::noinline]] int openElement(int d, std::size_t i);
    // FNOMIXED: whether the bytes [from, to) are blanks only.
    bool blanksOnly(std::size_t from, std::size_t to) const;
    // FNOMIXED: refuses the text at `at` that stands beside a child element.
    [[gnu::noinline]] int mixedText(int d, std::size_t at, std::size_t& i);
    // A well-formed document only: the end tag between `start` and `end` names the element
    // `name` closes (an element without a name is not checked).
    bool endTagMatches(std::size_t start, std::size_t end, std::string_view name) const;
    // An end tag quickEndTag() took ("</", the name, ">") is one endTagMatches() accepts: it
    // reads the name from the first byte that is neither "<" nor "/" to the ">", and a name holds
    // no "/", blank or ">" (they end it) - only one begun with "<" is read short of its start.
    static bool endTagNamed(std::string_view name) { return name.empty() || name[0] != '<'; }
    [[gnu::noinline]] int wrongEndTag(int d, std::size_t start, std::size_t end,
                                      std::string_view name, std::size_t& i);
    // The document stops being read here: an error entry at `level`, a line in the error list
    // and the result `code`, which every step returns from now on.
    [[gnu::noinline]] int refuse(int level, int code, const std::string& text, std::size_t& i);
    // The encoding has just become UTF-8: with the strict switch, the whole text must be UTF-8.
    int checkUtf8(int level, std::size_t& i);

    // Nothing a scan does opens or closes the trace: the switch is read once.
    bool tracing() const { return tracing_; }
    void trace(const std::string& line) { x_.mTrace(line); }
    static std::string num(long long v) { return std::to_string(v); }
    static std::string q(std::string_view v) { return "\"" + std::string(v) + "\""; }

    // A name split into prefix and local part, added as an entry.
    std::size_t addNamed(XmlKind kind, int level, std::string_view name, std::string_view data);
    // The queue's record of a name as it stands in the source (converted and split), found
    // again by its bytes when the parse met it before.
    // `slot`: where the name is remembered (null for a name not remembered).
    uint32_t recordOf(std::string_view raw, NameSlot** slot = nullptr);
    // The slot `next` when it still holds the name it held when `stamp` was taken and that
    // name's bytes stand at k; null otherwise. The caller checks the byte after the name.
    [[gnu::always_inline]] inline NameSlot* follows(NameSlot* next, uint32_t stamp,
                                                    std::size_t k) const;
    // The arena offset of a UTF-8 text of the source converted (`raw`, not ASCII, at most
    // kElementText bytes) and cut to `cap` bytes, and its length (`outLen`): converted and
    // stored once, and found again by its source bytes when the parse met them a moment ago.
    uint32_t convertedOf(std::string_view raw, std::size_t cap, std::size_t& outLen);
    // The arena offset of an attribute's value (converted), found again when the attribute of
    // that name had the same value last time or the queue met it a moment ago.
    uint32_t valueOf(NameSlot* slot, std::string_view v);
    uint32_t newRecord(std::string_view raw);
    // Converts a short buffer from UTF-8 when the document is UTF-8.
    std::string_view conv(std::string_view v, char* buf) {
        if (!utf8_)
            return v;
        // Names and most values of the exchange formats are ASCII: nothing to convert.
        if (isAscii(v))
            return v;
        return {buf, utf8To1251(v.data(), v.size(), buf)};
    }

    cXML& x_;
    tqXML& q_;
    const char* s_;
    std::size_t n_;
    std::string enc_;
    bool utf8_, fxml_, skipEnc_, strict_;
    bool noMixed_; // FNOMIXED: text beside a child element is refused (mixedText())
    // The text is one whole document (a file or a buffer), not a loader's run of elements: with
    // the strict switch it holds exactly one element, and nothing but blanks, comments and
    // instructions beside it.
    bool document_;
    bool rootSeen_ = false;
    // The queue keeps the text: values that need no change are read from it, not copied.
    bool kept_;
    bool tracing_;
    bool stop_ = false;
    bool bom_ = false;  // the text begins with the UTF-8 mark
    bool decl_ = false; // reading the attributes of the XML declaration
    bool utf8Checked_ = false;
    bool bytesChecked_ = false;
    // FSTRICT, a whole document: the scan met something its own reading does not prove written
    // as XML writes tags (see tagsChecked()).
    bool irregular_;
    bool unjudgedNames_ = false; // a name was given an entry unjudged, or judged no XML name
    // FSTRICT: the first byte windows-1251 has no character for (npos for none), found by the
    // look at the bytes of a text read as a single-byte one: refused once the text is known not
    // to be UTF-8.
    std::size_t unmapped_ = std::string_view::npos;
    int fail_ = 0; // the result of a refusal
    // The names met so far, by their first and last eight bytes (a name of up to 16 is the two
    // words, a longer one is compared with the shared store's copy of its bytes too) and
    // length; the length carries whether they were converted from UTF-8. Their records are
    // shared ones (tqXML::internName), valid in every queue: the slots outlive the scan, and
    // the next parse of the thread (the next message) finds its names already there.
    // A slot is read only while its bit in `used` is set; one taken has every field set first.
    struct NameSlot {
        uint64_t x, y;
        uint32_t len; // 0: empty
        uint32_t record;
        uint32_t stamp;  // new each time the slot takes a name
        const char* key; // the name's source bytes, in the shared store: a longer name is
                         // compared with them
        // What followed this name last time, found again without a scan of the name or a
        // hash: the slot of the next attribute of the tag (of the first, for an element's
        // name) and of the next element's name, each with the slot's stamp then. Only names
        // read whole by the scan of their kind are recorded here.
        uint32_t attrStamp, elemStamp;
        NameSlot* nextAttr;
        NameSlot* nextElem;
        // The last value of an attribute of this name, up to 16 bytes (known by its bytes):
        // its key, length (0: none) and offset in the queue, valid while `vepoch` is the
        // scan's epoch_. `misses`: how many of its values in a row the queue had not met (a
        // name whose values never repeat, an account or a number, is mostly stored without a
        // look-up); `skips` counts the look-ups left out.
        uint64_t vx, vy;
        uint64_t vepoch;
        uint32_t vlen, vat;
        uint32_t misses, skips;
        // A second name seen after this element's name, for an element followed by two names
        // in turn (a payment's bank by its payee, then by its purpose), with its stamp then.
        uint32_t altStamp;
        NameSlot* altElem;
        // The name as an attribute mostly stands after the one before it: a blank, the name,
        // "=" and a double quote. `pattern` holds those bytes, the name's own from pattern[1]
        // on (sixteen of them at most), and `attrMask` a bit for each byte of the four; 0 for a
        // name too long for sixteen bytes to hold them all.
        char pattern[32];
        uint32_t attrMask;
        // FSTRICT: the last tag an attribute of this name was read in (NameTable::tags).
        uint64_t tag;
        // The name's bytes make a name as strictTags() reads one.
        bool xmlName;
        // Its record, converted, makes an XML name as strictNames() judges it: as an element's
        // (or an instruction's) and as an attribute's.
        bool elementName, attributeName;
    };
    static constexpr std::size_t kNameSlots = 256;
    static constexpr std::size_t kSlotName = 64; // longer names are not remembered
    struct NameTable {
        NameSlot slots[kNameSlots]; // not cleared: see used
        uint64_t used[kNameSlots / 64] = {};
        uint32_t stamps = 0;
        uint64_t tags = 0; // the tags whose attributes quickAttributes() read (FSTRICT)
        bool busy = false; // a scan reads them now
    };
    NameTable* names_;
    std::unique_ptr<NameTable> ownNames_;
    NameSlot* lastElement_ = nullptr; // the slot of the last begin tag's name
    // The values the slots remember stand in this queue while its generation stays the one
    // seen: each new one (and each scan) gets a new epoch.
    uint64_t epoch_ = 0;
    uint64_t seenGeneration_ = 0;
    static inline thread_local uint64_t epochs_ = 0;
    uint64_t valueEpoch() {
        if (seenGeneration_ != q_.generation()) {
            seenGeneration_ = q_.generation();
            epoch_ = ++epochs_;
        }
        return epoch_;
    }
    // The UTF-8 texts converted last (a payer's name, a purpose), by their source bytes: the
    // key of their ends, their source offset and length, where the converted text stands in
    // the arena and its length. Cleared with the records.
    struct Converted {
        uint64_t x = 0, y = 0;
        uint32_t from = 0, len = 0; // len 0: empty
        uint32_t at = 0, outLen = 0;
    };
    // Slots for a big document; a single message (most parses) clears a few only.
    static constexpr std::size_t kConverted = 1024;
    static constexpr std::size_t kConvertedSmall = 32;
    std::size_t convertedSlots_ = 0;
    std::unique_ptr<Converted[]> converted_;
    uint64_t convertedGeneration_ = 0;
    // The source ranges of the attribute names of the element being read (FSTRICT: a name met
    // twice ends the parse).
    std::vector<std::pair<std::size_t, std::size_t>> attrNames_;
    // An element of more names than a short look through them is worth has them in a set too
    // (the first `attrHashed_` of attrNames_): one with tens of thousands of attributes is read
    // in linear time.
    static constexpr std::size_t kAttrScan = 16;
    std::unordered_set<std::string_view> attrSet_;
    std::size_t attrHashed_ = 0;
    void clearAttrNames() {
        attrNames_.clear();
        if (attrHashed_) {
            attrSet_.clear();
            attrHashed_ = 0;
        }
    }
    // FSTRICT: whether the element has an attribute of this name already; else it is noted.
    bool attrNameSeen(std::size_t from, std::size_t to);
    // FSTRICT: the whole text holds no byte XML forbids.
    int checkBytes(int level, std::size_t& i);
    // FSTRICT, a whole document: the bytes [from, to) outside the element are blanks.
    int checkOutside(int level, std::size_t from, std::size_t& i);
    // FSTRICT: what stands at i (just after "<!") is a comment or a CDATA section, never a
    // declaration of a document type or of its entities.
    int checkDeclaration(int level, std::size_t& i);
    // FSTRICT: a value's references are all ones XML defines.
    bool checkReferences(int level, std::string_view raw, std::size_t at, std::size_t& i);
};

namespace {

// Whether a name record (prefix and local part, as the queue keeps them) makes an XML name for
// an entry of that kind: an attribute "xmlns" reads with its prefix after it.
bool recordName(std::string_view prefix, std::string_view name, bool attribute);

// A name split into its prefix and local part; a namespace declaration ("xmlns:p") gives
// the entry "xmlns" with the prefix it declares.
std::pair<std::string_view, std::string_view> splitName(std::string_view name) {
    std::string_view prefix;
    std::size_t colon = 0; // names are short: a loop costs less than a call
    while (colon < name.size() && name[colon] != ':')
        ++colon;
    if (colon < name.size()) {
        std::string_view before = name.substr(0, colon).substr(0, kNamePart);
        std::string_view after = name.substr(colon + 1).substr(0, kNamePart);
        if (equalNoCase1251(name.substr(0, colon), "xmlns")) {
            prefix = after;
            name = before;
        } else {
            prefix = before;
            name = after;
        }
    }
    return {prefix, name};
}

} // namespace

std::size_t XmlScan::addNamed(XmlKind kind, int level, std::string_view name,
                              std::string_view data) {
    const auto [prefix, local] = splitName(name);
    // Judged as the queue keeps it.
    if (!recordName(prefix.substr(0, tqXMLEntry::kPrefix), local.substr(0, tqXMLEntry::kStr),
                    kind == XmlKind::Attribute))
        unjudgedNames_ = true;
    return q_.add(kind, level, prefix, local, data);
}

uint32_t XmlScan::newRecord(std::string_view raw) {
    char buf[kBeginTag];
    const auto [prefix, local] = splitName(conv(raw.substr(0, kBeginTag), buf));
    return q_.nameRecord(prefix, local);
}

uint32_t XmlScan::valueOf(NameSlot* slot, std::string_view v) {
    const std::size_t n = v.size();
    bool found;
    if (!slot || n > 24)
        return q_.storeValue(v, true, found);
    if (n == 0)
        return 0;
    const tqxml_detail::ShortKey key = tqxml_detail::shortKey(v);
    const uint64_t epoch = valueEpoch();
    // Up to 16 bytes the key is the value itself; a longer one is only looked up.
    if (n <= 16 && slot->vlen == n && slot->vx == key.x && slot->vy == key.y &&
        slot->vepoch == epoch)
        return slot->vat;
    constexpr uint32_t kUnique = 8; // values in a row not met before
    const bool lookUp = slot->misses < kUnique || (++slot->skips & 31) == 0;
    const uint32_t off = q_.storeValue(v, lookUp, found);
    if (lookUp)
        slot->misses = found ? 0 : std::min(slot->misses + 1, kUnique);
    slot->vx = key.x;
    slot->vy = key.y;
    slot->vlen = static_cast<uint32_t>(n);
    slot->vat = off;
    slot->vepoch = epoch;
    return off;
}

namespace {

// The key of a name of n bytes (1 to 16) at p, as two words; sixteen bytes are read from p.
inline void nameKey(const char* p, std::size_t n, uint64_t& x, uint64_t& y) {
    std::memcpy(&x, p, 8);
    y = 0;
    if (n >= 8)
        std::memcpy(&y, p + n - 8, 8);
    else
        x &= (uint64_t(1) << (8 * n)) - 1;
}

} // namespace

uint32_t XmlScan::convertedOf(std::string_view raw, std::size_t cap, std::size_t& outLen) {
    using namespace tqxml_detail;
    if (!converted_ || convertedGeneration_ != q_.generation()) {
        if (!converted_) {
            convertedSlots_ = n_ > (std::size_t(64) << 10) ? kConverted : kConvertedSmall;
            converted_ = std::make_unique<Converted[]>(convertedSlots_);
        } else {
            std::fill_n(converted_.get(), convertedSlots_, Converted{});
        }
        convertedGeneration_ = q_.generation();
    }
    const std::size_t n = raw.size();
    const ShortKey k = shortKey(raw);
    uint64_t h = keyHash(k, n);
    Converted& slot = converted_[(h ^ (h >> 32)) & (convertedSlots_ - 1)];
    if (slot.len == n && slot.x == k.x && slot.y == k.y &&
        (n <= 16 || sameBytes(s_ + slot.from, raw.data(), n))) {
        outLen = slot.outLen;
        return slot.at;
    }
    char buf[kElementText];
    const std::size_t out = std::min(utf8To1251(raw.data(), n, buf), cap);
    bool found;
    const uint32_t at = q_.storeValue({buf, out}, false, found);
    slot = Converted{k.x,
                     k.y,
                     static_cast<uint32_t>(raw.data() - s_),
                     static_cast<uint32_t>(n),
                     at,
                     static_cast<uint32_t>(out)};
    outLen = out;
    return at;
}

inline XmlScan::NameSlot* XmlScan::follows(NameSlot* next, uint32_t stamp, std::size_t k) const {
    if (!next || next->stamp != stamp || (next->len >> 8) != (utf8_ ? 1u : 0u))
        return nullptr;
    const std::size_t n = next->len & 0xffu;
    if (k + 16 > n_ || k + n >= n_)
        return nullptr;
    if (n <= 16)
        return sameMasked(s_ + k, next->pattern + 1, (1u << n) - 1) ? next : nullptr;
    uint64_t x, y;
    nameKey(s_ + k, n, x, y);
    return x == next->x && y == next->y && tqxml_detail::sameBytes(next->key, s_ + k, n)
               ? next
               : nullptr;
}

uint32_t XmlScan::recordOf(std::string_view raw, NameSlot** found) {
    const std::size_t n = raw.size();
    const char* p = raw.data();
    // Read as two words of eight bytes: the source must hold sixteen from the name on.
    if (n == 0 || n > kSlotName || p < s_ || p + 16 > s_ + n_) {
        if (found)
            *found = nullptr;
        return newRecord(raw);
    }
    uint64_t x, y;
    nameKey(p, n, x, y);
    const uint32_t len = static_cast<uint32_t>(n) | (utf8_ ? 0x100u : 0u);
    uint64_t h = (x ^ (y * 0x9E3779B97F4A7C15ull) ^ len) * 0xC2B2AE3D27D4EB4Full;
    const std::size_t at = (h >> 40) & (kNameSlots - 1);
    NameSlot& slot = names_->slots[at];
    if (found)
        *found = &slot;
    const uint64_t bit = uint64_t(1) << (at & 63);
    if ((names_->used[at >> 6] & bit) && slot.len == len && slot.x == x && slot.y == y &&
        (n <= 16 || tqxml_detail::sameBytes(slot.key, p, n)))
        return slot.record;
    // The shared record, known by the source bytes and whether they are UTF-8.
    char keyBuf[kSlotName + 1];
    std::memcpy(keyBuf, p, n);
    keyBuf[n] = utf8_ ? '\1' : '\0';
    char buf[kBeginTag];
    const auto [prefix, local] = splitName(conv(raw, buf));
    const char* key = nullptr;
    const uint32_t record = tqXML::internName({keyBuf, n + 1}, prefix, local, key);
    if (!record) {
        // The store is full: the name goes to the queue, and is not remembered.
        if (found)
            *found = nullptr;
        return q_.nameRecord(prefix, local);
    }
    // Field by field: a whole-slot assignment is a string store that costs more than these.
    slot.x = x;
    slot.y = y;
    slot.len = len;
    slot.record = record;
    slot.stamp = ++names_->stamps;
    slot.key = key;
    slot.attrStamp = slot.elemStamp = 0;
    slot.nextAttr = slot.nextElem = nullptr;
    slot.vx = slot.vy = 0;
    slot.vepoch = 0;
    slot.vlen = slot.vat = 0;
    slot.misses = slot.skips = 0;
    slot.altStamp = 0;
    slot.altElem = nullptr;
    std::memset(slot.pattern, 0, sizeof slot.pattern);
    slot.pattern[0] = ' ';
    std::memcpy(slot.pattern + 1, p, std::min<std::size_t>(n, 16));
    slot.attrMask = 0;
    slot.xmlName = tagName(p, n);
    // The record keeps the parts cut as the shared store cuts them.
    {
        const std::string_view kp = prefix.substr(0, tqXMLEntry::kPrefix),
                               kl = local.substr(0, tqXMLEntry::kStr);
        slot.elementName = recordName(kp, kl, false);
        slot.attributeName = recordName(kp, kl, true);
    }
    if (n + 3 <= 16) {
        slot.pattern[n + 1] = '=';
        slot.pattern[n + 2] = '"';
        slot.attrMask = (1u << (n + 3)) - 1;
    }
    names_->used[at >> 6] |= bit;
    return record;
}

int XmlScan::findNextTag(int d, std::size_t& i) {
    if (tracing())
        trace("mXML_FindNextTag Вход Файл считан " + num(i) + ", len = " + num(n_));
    // The tags before i are not looked at.
    if (i != 0)
        irregular_ = true;
    if (i == 0 && n_ >= 3 && static_cast<unsigned char>(s_[0]) == 0xEF &&
        static_cast<unsigned char>(s_[1]) == 0xBB && static_cast<unsigned char>(s_[2]) == 0xBF) {
        i = 3;
        if (tracing())
            trace("mXML_FindNextTag 3 байта кодировки пропускаем");
        // The mark says the text is UTF-8, whatever the owner preset.
        if (!skipEnc_) {
            bom_ = true;
            enc_ = "utf-8";
            utf8_ = true;
        }
    }
    if (utf8_ && checkUtf8(d + 1, i) < 0)
        return fail_;
    if (strict_ && checkBytes(d + 1, i) < 0)
        return fail_;
    const bool whole = strict_ && document_;
    int ret = 0;
    while (i < n_ && !stop_) {
        if (tracing()) {
            trace("--   mXML_FindNextTag p_Str[" + num(i + 1) +
                  "] = " + q(num(static_cast<unsigned char>(s_[i]))) + " Len = " + num(n_));
        } else {
            const void* lt = std::memchr(s_ + i, '<', n_ - i);
            const std::size_t from = i;
            i = lt ? static_cast<std::size_t>(static_cast<const char*>(lt) - s_) : n_;
            if (whole && checkOutside(d + 1, from, i) < 0)
                return fail_;
            if (!lt)
                break;
        }
        if (s_[i++] != '<') {
            if (whole && !isBlank(static_cast<unsigned char>(s_[i - 1]))) {
                const std::size_t at = i - 1;
                return checkOutside(d + 1, at, i);
            }
            continue;
        }
        if (i >= n_) {
            ret = openConstruct(d, i - 1, "\"<\"");
            break;
        }
        const char nb = s_[i];
        int r = 0;
        if (strict_ && (nb == '<' || nb == '/' || isBlank(static_cast<unsigned char>(nb)))) {
            // "<<", an end tag that closes nothing, a "<" that begins no name.
            const std::size_t at = i - 1;
            return refuse(d + 1, cXML::kErrForbidden,
                          (nb == '/' ? "Конечный тэг без начального, позиция "
                                     : "Символ \"<\" вне разметки, позиция ") +
                              num(static_cast<long long>(at) + 1),
                          i);
        }
        if (nb == '<') {
            ++i;
            continue;
        } else if (nb == '!') {
            ++i;
            if (strict_ && checkDeclaration(d + 1, i) < 0)
                return fail_;
            if (whole && i < n_ && s_[i] == '[') {
                // A CDATA section is text: a whole document holds none outside its element.
                const std::size_t at = i - 2;
                return refuse(d + 1, cXML::kErrForbidden,
                              "Раздел CDATA вне корневого элемента, позиция " +
                                  num(static_cast<long long>(at) + 1),
                              i);
            }
            if (i < n_ && s_[i] == '[') {
                if (tracing())
                    trace("mXML_FindNextTag Вызов mXML_ProcessingCDATA " + num(i));
                r = cdata(d, i);
                if (tracing())
                    trace("mXML_FindNextTag Возврат mXML_ProcessingCDATA  loc:ret = " + num(r));
            } else {
                if (tracing())
                    trace("mXML_FindNextTag Вызов mXML_ProcessingComment " + num(i));
                r = comment(d, i);
                if (tracing())
                    trace("mXML_FindNextTag Возврат mXML_ProcessingComment  loc:ret = " + num(r));
            }
        } else if (nb == '?') {
            ++i;
            if (tracing())
                trace("mXML_FindNextTag Вызов mXML_ProcessingInstruction " + num(i));
            r = instruction(d, i);
            if (tracing())
                trace("mXML_FindNextTag Возврат mXML_ProcessingInstruction  loc:ret = " + num(r));
        } else {
            if (whole && rootSeen_) {
                const std::size_t at = i - 1;
                return refuse(d + 1, cXML::kErrForbidden,
                              "Второй корневой элемент, позиция " +
                                  num(static_cast<long long>(at) + 1),
                              i);
            }
            rootSeen_ = true;
            if (tracing())
                trace("mXML_FindNextTag Вызов mXML_NextTag " + num(i));
            r = nextTag(d, i, 0);
            // An empty element leaves its ">" to the next scan.
            if (r >= 0 && i < n_ && s_[i] == '>' && i > 0 && s_[i - 1] == '/')
                ++i;
            if (tracing())
                trace("mXML_FindNextTag Возврат mXML_NextTag  loc:ret = " + num(r));
        }
        if (r < 0) {
            ret = r;
            break;
        }
    }
    if (whole && ret == 0 && !stop_ && !rootSeen_)
        ret = refuse(d + 1, cXML::kErrOpenElement, "В документе нет ни одного элемента", i);
    if (strict_ && ret == 0 && !stop_ && !utf8_ && unmapped_ != std::string_view::npos)
        ret = refuse(d + 1, cXML::kErrEncoding,
                     "Байт 152 не имеет символа в кодировке windows-1251, позиция " +
                         num(static_cast<long long>(unmapped_) + 1),
                     i);
    if (tracing())
        trace("mXML_FindNextTag Выход ret = " + num(ret));
    return ret;
}

// One element, given its container's depth d, with i just after the "<".
// The begin tag and, for a text-only element, its text and end tag. Returns 1 when the
// element's content follows (d is then the element's depth), else the step's result.
inline int XmlScan::openTag(int& d, std::size_t& i, int nesting, std::string_view& name) {
    if (i < n_ && s_[i] == '?') {
        // An instruction in content is one as at the top: it ends at its "?>", and what follows
        // belongs to the container.
        ++i;
        if (tracing())
            trace("mXML_NextTag Вызов mXML_ProcessingInstruction " + num(i));
        return instruction(d, i);
    }
    if (i < n_ && s_[i] == '!') {
        ++i;
        if (strict_ && checkDeclaration(d + 1, i) < 0)
            return fail_;
        int r;
        if (i < n_ && s_[i] == '[') {
            if (tracing())
                trace("mXML_NextTag Вызов mXML_ProcessingCDATA " + num(i));
            r = cdata(d, i);
        } else {
            if (tracing())
                trace("mXML_NextTag Вызов mXML_ProcessingComment " + num(i));
            r = comment(d, i);
            if (tracing())
                trace("mXML_NextTag Возврат mXML_ProcessingComment loc:ret = " + num(r));
        }
        return r;
    }
    if (nesting >= cXML::kMaxNesting) {
        // Input from outside decides the depth of this recursion: stop here, visibly.
        const std::string text = "Превышена глубина вложенности элементов (" +
                                 num(cXML::kMaxNesting) + "), позиция " + num(i);
        q_.add(XmlKind::Error, d + 1, {}, "#error", text);
        x_.addError(cXML::kErrTooDeep, text);
        stop_ = true;
        i = n_;
        return cXML::kErrTooDeep;
    }

    // The begin-tag name.
    if (tracing())
        trace("mXML_NextTag Вызов mXML_FindBeginTag Index = " + num(i));
    const std::size_t nameStart = i;
    // Mostly a name that followed the last one before.
    NameSlot* const prevElement = lastElement_;
    const auto named = [&](NameSlot* c) {
        return c && kNameStops.t[static_cast<unsigned char>(s_[i + (c->len & 0xffu)])];
    };
    NameSlot* slot = nullptr;
    if (prevElement) {
        slot = follows(prevElement->nextElem, prevElement->elemStamp, i);
        if (!named(slot))
            slot = follows(prevElement->altElem, prevElement->altStamp, i);
        if (!named(slot))
            slot = nullptr;
    }
    if (slot) {
        i += slot->len & 0xffu;
    } else {
        while (i < n_ && !kNameStops.t[static_cast<unsigned char>(s_[i])])
            ++i;
    }
    name = std::string_view(s_ + nameStart, i - nameStart);
    const std::string_view rawName(name.data(), std::min(name.size(), kBeginTag));
    std::size_t entry = 0;
    lastElement_ = nullptr;
    if (!rawName.empty()) {
        q_.settle(XmlKind::Element);
        uint32_t record;
        if (slot) {
            record = slot->record;
        } else {
            record = recordOf(rawName, &slot);
            if (prevElement && slot) {
                if (prevElement->nextElem != slot) {
                    prevElement->altElem = prevElement->nextElem;
                    prevElement->altStamp = prevElement->elemStamp;
                }
                prevElement->nextElem = slot;
                prevElement->elemStamp = slot->stamp;
            }
        }
        if (!(slot && slot->elementName))
            unjudgedNames_ = true;
        entry = q_.append(XmlKind::Element, d + 1, record, {});
        lastElement_ = slot;
        ++d;
    }
    if (!(slot && slot->xmlName))
        irregular_ = true;
    if (tracing()) {
        trace("mXML_NextTag Возврат mXML_FindBeginTag ret = 0, szTag = " + q(rawName) +
              " Index = " + num(i));
        if (entry)
            trace("mXML_NextTag -- add(pqXML) Pref=" + q(q_.prefix(entry)) +
                  ", tag=" + q(q_.name(entry)) + " data=" + q(""));
    }

    if (tracing())
        trace("mXML_NextTag Вызов mXML_ReadAttibutes " + num(i));
    if (tracing())
        readAttributes(d, i);
    else if (!quickAttributes(d, i, entry ? slot : nullptr)) {
        irregular_ = true;
        readAttributes(d, i, false);
    }
    if (tracing())
        trace("mXML_NextTag Возврат mXML_ReadAttibutes ret = 0");
    if (stop_)
        return fail_;

    if (i + 1 < n_ && s_[i] == '/' && s_[i + 1] == '>') {
        ++i; // the ">" is skipped by whoever scans next
        if (tracing())
            trace("mXML_NextTag Закрытие Тэга  (/>) - выходим . Index = " + num(i));
        return 0;
    }

    // Look ahead to the first "<": a text-only element when it begins an end tag.
    if (tracing())
        trace("mXML_NextTag Вызов mXML_LookUp " + num(i));
    // The distances are a few dozen bytes: the inline search costs less than a call.
    // The strict reader learns in the same pass whether a text-only element's text holds a
    // "&" (the byte at i, the begin tag's ">" or what readAttributes stopped at, is none).
    // It learns whether the text holds a ">" too (past the begin tag's own): a "]]>" then
    // needs the second look at the tags.
    bool high = false, amp = false, gt = false;
    const char* const ahead = s_ + std::min(i, n_);
    const char* const from = ahead + (ahead < s_ + n_ && *ahead == '>' ? 1 : 0);
    const char* const lookUp =
        strict_ ? (utf8_ ? findTextEndHigh<true>(from, s_ + n_, high, amp, gt)
                         : findTextEndHigh<false>(from, s_ + n_, high, amp, gt))
                : (utf8_ ? findByteHigh(ahead, s_ + n_, '<', high) : findByte(ahead, s_ + n_, '<'));
    const std::size_t at = static_cast<std::size_t>(lookUp - s_);
    const bool lt = at < n_;
    const std::size_t c = at - i;
    if (tracing())
        trace("mXML_NextTag Возврат mXML_LookUp ret = 0 Shift = " + num(c));
    if (lt && at + 1 < n_ && s_[at + 1] == '/') {
        // Consume the ">" of the begin tag (never the "<" when nothing stands between).
        if (i < at)
            ++i;
        if (tracing())
            trace("mXML_NextTag Вызов mXML_ReadTagData " + num(i));
        const std::size_t textStart = i;
        i = at;
        const std::string_view text(s_ + textStart, i - textStart);
        if (gt)
            irregular_ = true;
        // The strict reader checks the references of a text (it holds no "<": the first one
        // ends it).
        if (amp) {
            std::size_t stop = i;
            if (!checkReferences(d + 1, text, textStart, stop)) {
                i = stop;
                return fail_;
            }
        }
        const std::string_view head(text.data(), std::min(text.size(), kElementText));
        // `high` counts from the begin tag's ">", which is ASCII, over the whole text.
        if (entry && utf8_ && !tracing() && high &&
            (text.size() <= kElementText || !isAscii(head))) {
            std::size_t len;
            const uint32_t at = convertedOf(head, tqXMLEntry::kData, len);
            q_.setDataStored(entry, at, len);
        } else {
            char buf[kElementText];
            const std::string_view work = conv(head, buf);
            if (tracing())
                trace("mXML_NextTag Возврат mXML_ReadTagData ret = 0 szData = " + q(work));
            const std::string_view kept(work.data(), std::min(work.size(), tqXMLEntry::kData));
            if (entry && kept_ && work.data() == text.data())
                q_.setDataSource(entry, kept);
            else if (entry)
                q_.setData(entry, kept);
        }
        if (entry) {
            if (c > kLongText) {
                const uint32_t pos2 = static_cast<uint32_t>(i);
                const uint32_t pos1 = static_cast<uint32_t>(i - c + 2);
                q_.setLong(entry, pos1, pos2, 0);
                if (fxml_) {
                    const uint32_t len = pos2 - pos1 + 1;
                    if (q_.setHeap(entry, std::string_view(s_ + pos1 - 1, len))) {
                        if (utf8_) {
                            char* h = q_.heapData(entry);
                            const std::size_t out = utf8To1251(h, len, h);
                            std::memset(h + out, 0, len - out);
                            q_.setHeapTextLen(entry, static_cast<uint32_t>(out));
                            q_.setData(entry,
                                       std::string_view(h, std::min(out, tqXMLEntry::kData)));
                        }
                    } else {
                        q_.setLong(entry, pos1, pos2, len);
                    }
                }
            }
            if (tracing())
                trace("mXML_NextTag --put(pqXML) tag = " + q(q_.name(entry)) +
                      " pref = " + q(q_.prefix(entry)) + " data = " + q(q_.data(entry)) +
                      " Len = " + num(q_[entry].LEN()));
        }
        if (tracing())
            trace("mXML_NextTag Вызов mXML_FindEndTag " + num(i));
        const std::size_t endStart = i;
        const bool quick = !tracing() && quickEndTag(i, 2, name);
        if (!quick)
            irregular_ = true;
        if (!quick && !findEndTag(i, false))
            return openElement(d, i);
        if (strict_ && !(quick && endTagNamed(name)) && !endTagMatches(endStart, i, name))
            return wrongEndTag(d, endStart, i, name, i);
        if (tracing())
            trace("mXML_NextTag Возврат Тэг простой Index = " + num(i));
        return 0;
    }
    return 1;
}

int XmlScan::nextTag(int d, std::size_t& i, int nesting) {
    // The elements open around the innermost one (`name`, at depth d and nesting): each
    // waits for its child's end tag, as a call waits for its callee, and a result below zero
    // goes out through all of them. openTag() refuses a nesting of kMaxNesting.
    // (Plain members: the array is not written before it is used.)
    struct Open {
        const char* name;
        std::size_t nameLen;
        int d, nesting;
    };
    Open outer[cXML::kMaxNesting];
    int open = -1; // the elements in `outer`; -1 until the element begun at i is open
    // The trace's line of an element that returns `r` to the one around it.
    const auto traceReturn = [&](int r) {
        if (tracing())
            traceNum("mXML_NextTag Рекурсия Возврат mXML_NextTag ret = ", r);
    };
    // The same line for each element left when the innermost one returns `r`.
    const auto leave = [&](int r) {
        for (int k = open; k > 0; --k)
            traceReturn(r);
        return r;
    };
    std::string_view name;
    // The content that follows begins after a begin tag whose ">" is still at i.
    bool opened = false;
    while (true) {
        // A begin tag, i just after its "<": the element this call was given, or a child of the
        // innermost open one.
        {
            int childD = d;
            std::string_view childName;
            const int r = openTag(childD, i, open < 0 ? nesting : nesting + 1, childName);
            opened = r == 1;
            if (r == 1) {
                // Its content follows: it is the innermost now.
                if (open >= 0) {
                    outer[open] = Open{name.data(), name.size(), d, nesting};
                    ++nesting;
                }
                ++open;
                name = childName;
                d = childD;
            } else {
                if (open < 0)
                    return r;
                traceReturn(r);
                if (r < 0)
                    return leave(r);
            }
        }

        // Content: children, comments, CDATA; text between them is dropped (FNOMIXED: refused).
        bool child = false;
        // Where the text before the next tag begins: past the ">" of a begin tag or of an empty
        // element's "/>" when it is still at i.
        std::size_t textAt =
            i + (i < n_ && s_[i] == '>' && (opened || (i > 0 && s_[i - 1] == '/')) ? 1 : 0);
        while (i < n_) {
            if (!tracing()) {
                if (strict_ && !irregular_) {
                    // The text up to the next tag (past the last tag's own ">"): an "&" or a
                    // ">" in it needs the second look at the tags.
                    bool amp = false, gt = false;
                    const char* const from = s_ + i + (s_[i] == '>' ? 1 : 0);
                    i = static_cast<std::size_t>(findTextEnd(from, s_ + n_, amp, gt) - s_);
                    if (amp || gt)
                        irregular_ = true;
                } else {
                    i = static_cast<std::size_t>(findByte(s_ + i, s_ + n_, '<') - s_);
                }
                if (i == n_)
                    break;
            }
            const char ch = s_[i++];
            if (isBlank(static_cast<unsigned char>(ch)))
                continue;
            if (ch == '<') {
                if (noMixed_ && !blanksOnly(textAt, i - 1))
                    return leave(mixedText(d, textAt, i));
                if (i < n_ && s_[i] == '/') {
                    if (tracing())
                        traceNum("mXML_NextTag Вызов mXML_FindEndTag 2 ", i);
                    const std::size_t endStart = i;
                    const bool quick = !tracing() && quickEndTag(i, 1, name);
                    if (!quick)
                        irregular_ = true;
                    if (!quick && !findEndTag(i, true))
                        return leave(openElement(d, i));
                    if (strict_ && !(quick && endTagNamed(name)) &&
                        !endTagMatches(endStart, i, name))
                        return leave(wrongEndTag(d, endStart, i, name, i));
                    // The exit line goes to an open trace file even with the trace switched off.
                    if (x_.HFLOG)
                        traceNum("mXML_NextTag Точка выхода Index = ", i);
                    if (open == 0)
                        return 0;
                    // Back in the element around it, which goes on with its content.
                    --open;
                    name = std::string_view(outer[open].name, outer[open].nameLen);
                    d = outer[open].d;
                    nesting = outer[open].nesting;
                    traceReturn(0);
                    textAt = i;
                    continue;
                }
                if (tracing())
                    traceNum("mXML_NextTag Рекурсия Вызов mXML_NextTag ", i);
                child = true;
                break;
            }
            if (tracing())
                traceSkipped(ch, i);
        }
        if (!child) {
            // The text ended inside the element's content: cut.
            return leave(openElement(d, i));
        }
    }
}

void XmlScan::traceNum(const char* text, long long v) {
    trace(text + num(v));
}

void XmlScan::traceSkipped(char ch, std::size_t i) {
    trace("mXML_NextTag -- непонятый символ = " + std::string(1, ch) + " Index = " + num(i));
}

// Consumes an end tag up to and including its ">"; the name only goes to the trace.
bool XmlScan::findEndTag(std::size_t& i, bool second) {
    const std::size_t start = i;
    const std::size_t at =
        static_cast<std::size_t>(findByte(s_ + std::min(i, n_), s_ + n_, '>') - s_);
    const bool gt = at < n_;
    i = gt ? at + 1 : n_;
    if (tracing()) {
        std::string name;
        for (std::size_t k = start; k < i && name.size() < kBeginTag; ++k)
            if (s_[k] != '/' && s_[k] != '<' && s_[k] != '>')
                name += s_[k];
        if (second)
            trace("mXML_NextTag Возврат mXML_FindEndTag 2 ret = 0 Index = " + num(i) +
                  " szEndTag = " + name);
        else
            trace("mXML_NextTag Возврат mXML_FindEndTag ret = 0 szEndTag = " + name +
                  " Index = " + num(i));
    }
    return gt;
}

bool XmlScan::blanksOnly(std::size_t from, std::size_t to) const {
    const auto blanks = [](std::string_view t) {
        return std::all_of(t.begin(), t.end(),
                           [](char c) { return isBlank(static_cast<unsigned char>(c)); });
    };
    const std::string_view text(s_ + from, to - from);
    // A character reference to a blank is one.
    return blanks(text) || (text.find('&') != std::string_view::npos &&
                            blanks(cXML::decodeEntities(text, cXML::Refs::kRefAscii)));
}

int XmlScan::mixedText(int d, std::size_t at, std::size_t& i) {
    while (at < n_ && isBlank(static_cast<unsigned char>(s_[at])))
        ++at;
    return refuse(d + 1, cXML::kErrForbidden,
                  "Текст рядом с вложенными элементами или разделенный комментарием, позиция " +
                      num(static_cast<long long>(at) + 1),
                  i);
}

int XmlScan::openElement(int d, std::size_t i) {
    const std::string text =
        "Документ оборван: элемент не закрыт, позиция " + num(static_cast<long long>(i));
    q_.add(XmlKind::Error, d + 1, {}, "#error", text);
    x_.addError(cXML::kErrOpenElement, text);
    if (tracing())
        trace("mXML_NextTag " + text);
    stop_ = true;
    return cXML::kErrOpenElement;
}

bool XmlScan::endTagMatches(std::size_t start, std::size_t end, std::string_view name) const {
    if (name.empty())
        return true;
    std::size_t k = start;
    if (k < end && s_[k] == '<')
        ++k;
    if (k < end && s_[k] == '/')
        ++k;
    const std::size_t nameStart = k;
    while (k < end && s_[k] != '>' && !isBlank(static_cast<unsigned char>(s_[k])))
        ++k;
    if (std::string_view(s_ + nameStart, k - nameStart) != name)
        return false;
    for (; k < end && s_[k] != '>'; ++k)
        if (!isBlank(static_cast<unsigned char>(s_[k])))
            return false;
    return true;
}

int XmlScan::wrongEndTag(int d, std::size_t start, std::size_t end, std::string_view name,
                         std::size_t& i) {
    std::string tag(s_ + start, end - start);
    if (tag.empty() || tag.front() != '<')
        tag.insert(0, "<");
    const auto cut = [](std::string v) { return v.size() > 64 ? v.substr(0, 64) + "..." : v; };
    return refuse(d + 1, cXML::kErrEndTag,
                  "Конечный тэг " + cut(tag) + " не закрывает элемент <" + cut(std::string(name)) +
                      ">, позиция " + num(static_cast<long long>(start) + 1),
                  i);
}

int XmlScan::refuse(int level, int code, const std::string& text, std::size_t& i) {
    q_.add(XmlKind::Error, level, {}, "#error", text);
    x_.addError(code, text);
    if (tracing())
        trace("mXML_NextTag " + text);
    stop_ = true;
    fail_ = code;
    i = n_;
    return code;
}

int XmlScan::checkUtf8(int level, std::size_t& i) {
    if (!strict_ || utf8Checked_)
        return 0;
    utf8Checked_ = true;
    const std::size_t bad = badUtf8(s_, n_);
    if (bad == std::string_view::npos)
        return 0;
    return refuse(level, cXML::kErrEncoding,
                  "Байты не в кодировке utf-8, позиция " + num(static_cast<long long>(bad) + 1), i);
}

int XmlScan::checkBytes(int level, std::size_t& i) {
    if (bytesChecked_)
        return 0;
    bytesChecked_ = true;
    const std::size_t bad = forbiddenByte(s_, n_, utf8_, unmapped_);
    if (bad == std::string_view::npos)
        return 0;
    return refuse(level, cXML::kErrForbidden,
                  "Недопустимый в XML символ " + num(static_cast<unsigned char>(s_[bad])) +
                      ", позиция " + num(static_cast<long long>(bad) + 1),
                  i);
}

int XmlScan::checkOutside(int level, std::size_t from, std::size_t& i) {
    for (std::size_t k = from; k < i; ++k)
        if (!isBlank(static_cast<unsigned char>(s_[k])))
            return refuse(level, cXML::kErrForbidden,
                          (rootSeen_ ? "Текст после корневого элемента, позиция "
                                     : "Текст перед корневым элементом, позиция ") +
                              num(static_cast<long long>(k) + 1),
                          i);
    return 0;
}

int XmlScan::checkDeclaration(int level, std::size_t& i) {
    const std::string_view rest(s_ + i, n_ - i);
    // A text cut inside "<!--" or "<![CDATA[" is left to the construct's own rule.
    const auto begins = [&](std::string_view head) {
        return rest.substr(0, head.size()) == head.substr(0, rest.size());
    };
    if (begins("--") || begins("[CDATA["))
        return 0;
    const std::size_t at = i - 2;
    return refuse(level, cXML::kErrForbidden,
                  (rest.substr(0, 7) == "DOCTYPE" ? std::string("Объявление DOCTYPE не допускается")
                                                  : std::string("Объявление \"<!\" не допускается")) +
                      ", позиция " + num(static_cast<long long>(at) + 1),
                  i);
}

bool XmlScan::checkReferences(int level, std::string_view raw, std::size_t at, std::size_t& i) {
    const std::size_t bad = badReference(raw);
    if (bad == std::string_view::npos)
        return true;
    std::string ref(raw.substr(bad, 12));
    ref = ref.substr(0, ref.find(';') == std::string::npos ? ref.size() : ref.find(';') + 1);
    for (char& ch : ref)
        if (static_cast<unsigned char>(ch) < 0x20)
            ch = '?';
    refuse(level, cXML::kErrForbidden,
           "Недопустимая ссылка " + ref + ", позиция " + num(static_cast<long long>(at + bad) + 1),
           i);
    return false;
}

inline bool XmlScan::quickAttributes(int e, std::size_t& i, NameSlot* prev) {
    clearAttrNames();
    // FSTRICT: the names read here are not kept; when the general rule is to go on, they are
    // read again from the tag (each one a name, "=", a quoted value, blanks between) into
    // attrNames_ for its check of names met twice.
    const std::size_t first = i;
    const auto leave = [&] {
        if (strict_)
            for (std::size_t k = first;;) {
                while (k < i && isBlank(static_cast<unsigned char>(s_[k])))
                    ++k;
                if (k >= i)
                    break;
                const std::size_t from = k;
                while (s_[k] != '=')
                    ++k;
                attrNames_.emplace_back(from, k);
                k = static_cast<std::size_t>(findByte(s_ + k + 2, s_ + n_, s_[k + 1]) - s_) + 1;
            }
        return false;
    };
    // FSTRICT: the tag's mark, left on the slot of each name read: a name met twice finds its
    // slot marked (a slot another name took over meanwhile may be marked too: the general rule
    // then tells).
    const uint64_t tag = strict_ ? ++names_->tags : 0;
    // Kept in registers: the entries the loop writes could otherwise be taken to change them.
    const char* const s = s_;
    const std::size_t n = n_;
    const uint32_t utf8Len = utf8_ ? 0x100u : 0u;
    std::size_t k = i;
    while (true) {
        std::size_t nameFrom, nameLen;
        NameSlot* slot;
        char quote;
        NameSlot* const next = prev ? prev->nextAttr : nullptr;
        // Mostly one blank, the name that followed the previous one last time, "=" and a
        // double quote: all of it compared at once, and nothing else to check of them.
        if (next && next->stamp == prev->attrStamp && (next->len & ~0xffu) == utf8Len &&
            next->attrMask && k + 16 <= n && sameMasked(s + k, next->pattern, next->attrMask)) {
            slot = next;
            nameFrom = k + 1;
            nameLen = next->len & 0xffu;
            k = nameFrom + nameLen;
            quote = '"';
            i = nameFrom;
        } else {
            // Mostly the tag's end right after the last value.
            if (k + 1 < n && (s[k] == '>' || (s[k] == '/' && s[k + 1] == '>'))) {
                i = k;
                return true;
            }
            const std::size_t gapFrom = k;
            while (k < n && isBlank(static_cast<unsigned char>(s[k])))
                ++k;
            i = k;
            if (k + 1 >= n)
                return leave();
            if (s[k] == '>' || (s[k] == '/' && s[k + 1] == '>'))
                return true;
            // An attribute stands after a blank.
            if (k == gapFrom)
                irregular_ = true;
            nameFrom = k;
            // Else mostly that name after other blanks, or before a single quote.
            slot = next ? follows(next, prev->attrStamp, k) : nullptr;
            if (slot && s[k + (slot->len & 0xffu)] == '=') {
                k += slot->len & 0xffu;
            } else {
                slot = nullptr;
                while (k < n && !kAttrNameStops.t[static_cast<unsigned char>(s[k])])
                    ++k;
            }
            nameLen = k - nameFrom;
            if (k + 1 >= n || s[k] != '=' || nameLen == 0 || nameLen > kAttrName)
                return leave();
            quote = s[k + 1];
            if (quote != '"' && quote != '\'')
                return leave();
        }
        const std::string_view nm(s + nameFrom, nameLen);
        if (nameLen == 8 && !skipEnc_ && isEncoding(s + nameFrom))
            return leave();
        const std::size_t from = k + 2;
        // Only a UTF-8 value may need converting.
        bool high = false, markup = false;
        const char* const end =
            strict_ ? (utf8_ ? findValueEnd<true>(s + from, s + n, quote, high, markup)
                             : findValueEnd<false>(s + from, s + n, quote, high, markup))
                    : (utf8_ ? findByteHigh(s + from, s + n, quote, high)
                             : findByte(s + from, s + n, quote));
        const std::size_t to = static_cast<std::size_t>(end - s);
        if (to >= n || to - from > kAttrValue)
            return leave();
        const std::string_view raw(s + from, to - from);
        // A value is mostly a few dozen bytes, of which none is "<" or "&" (seen as its end was
        // found): one more look at the few that hold one. The general rule refuses what is
        // wrong here, with its own words.
        if (strict_ && markup &&
            (raw.find('<') != std::string_view::npos ||
             badReference(raw) != std::string_view::npos))
            return leave();
        uint32_t record;
        if (slot) {
            record = slot->record;
        } else {
            record = recordOf(nm, &slot);
            if (prev && slot) {
                prev->nextAttr = slot;
                prev->attrStamp = slot->stamp;
            }
        }
        if (strict_) {
            // A name not remembered is looked at by the general rule.
            if (!slot || slot->tag == tag)
                return leave();
            slot->tag = tag;
            if (!slot->xmlName)
                irregular_ = true;
        }
        prev = slot;
        if (!(slot && slot->attributeName))
            unjudgedNames_ = true;
        const bool same = !utf8_ || !high; // no change of encoding
        if (same && kept_) {
            q_.appendSource(XmlKind::Attribute, e + 1, record, raw);
        } else if (!same) {
            std::size_t len;
            const uint32_t at = convertedOf(raw, kAttrValue, len);
            q_.appendStored(XmlKind::Attribute, e + 1, record, at, len);
        } else {
            q_.appendStored(XmlKind::Attribute, e + 1, record, valueOf(slot, raw), raw.size());
        }
        k = to + 1;
    }
}

void XmlScan::readAttributes(int e, std::size_t& i, bool fresh) {
    if (fresh)
        clearAttrNames();
    while (i < n_ && !stop_) {
        const char ch = s_[i++];
        const char next = i < n_ ? s_[i] : '\0';
        if ((ch == '?' || ch == '/') && next == '>') {
            --i;
            return;
        }
        if (ch == '>') {
            --i;
            return;
        }
        if (ch == '<' && next == '/') {
            --i;
            return;
        }
        if (ch == '?' || ch == '/' || ch == '<' || isBlank(static_cast<unsigned char>(ch)))
            continue;
        --i;
        if (tracing())
            trace("mXML_ReadAttibutes Вызов mXML_ReadAttibute " + num(i));
        readAttribute(e, i);
        if (tracing())
            trace("mXML_ReadAttibutes Возврат mXML_ReadAttibute loc:ret = 0");
    }
}

bool XmlScan::attrNameSeen(std::size_t from, std::size_t to) {
    const std::string_view me(s_ + from, to - from);
    if (attrNames_.size() < kAttrScan) {
        for (const auto& [a, b] : attrNames_)
            if (std::string_view(s_ + a, b - a) == me)
                return true;
    } else {
        for (; attrHashed_ < attrNames_.size(); ++attrHashed_) {
            const auto& [a, b] = attrNames_[attrHashed_];
            attrSet_.insert(std::string_view(s_ + a, b - a));
        }
        if (!attrSet_.insert(me).second)
            return true;
        ++attrHashed_;
    }
    attrNames_.emplace_back(from, to);
    return false;
}

void XmlScan::readAttribute(int e, std::size_t& i) {
    // The name: every non-blank byte up to the "=". Most names stand whole in the source and
    // are taken from there; one with blanks inside is gathered into a buffer.
    const std::size_t nameFrom = i;
    std::size_t eq = i;
    bool blanks = false; // maybe: a byte up to " " stands before the "="
    bool found = false;
#if defined(__SSE2__)
    {
        const __m128i want = _mm_set1_epi8('='), space = _mm_set1_epi8(' ');
        for (; n_ - eq >= 16; eq += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s_ + eq));
            const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, want)));
            const unsigned low =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, space), v)));
            if (m) {
                const unsigned k = static_cast<unsigned>(__builtin_ctz(m));
                blanks |= (low & ((1u << k) - 1)) != 0;
                eq += k;
                found = true;
                break;
            }
            blanks |= low != 0;
        }
    }
#endif
    for (; !found && eq < n_; ++eq) {
        const unsigned char c = static_cast<unsigned char>(s_[eq]);
        if (c == '=')
            break;
        blanks |= isBlank(c);
    }
    if (eq == n_) {
        i = n_;
        return;
    }
    std::size_t a = i, b = eq;
    char nameBuf[kAttrName];
    bool inSource = true; // the name stands whole in the source
    if (blanks) {
        while (a < b && isBlank(static_cast<unsigned char>(s_[a])))
            ++a;
        while (b > a && isBlank(static_cast<unsigned char>(s_[b - 1])))
            --b;
    }
    const std::size_t nameTo = b > a ? b : nameFrom;
    std::string_view nm(s_ + a, std::min(b - a, kAttrName));
    for (std::size_t k = a; blanks && k < b; ++k)
        if (isBlank(static_cast<unsigned char>(s_[k]))) {
            std::size_t len = 0;
            for (std::size_t j = a; j < b && len < kAttrName; ++j)
                if (!isBlank(static_cast<unsigned char>(s_[j])))
                    nameBuf[len++] = s_[j];
            nm = std::string_view(nameBuf, len);
            inSource = false;
            break;
        }
    i = eq + 1;
    if (strict_ && !inSource) {
        // Two names, or a name and a value without its "=": no name holds a blank.
        refuse(e + 1, cXML::kErrForbidden,
               "Пробел в имени атрибута " + std::string(nm) + ", позиция " +
                   num(static_cast<long long>(a) + 1),
               i);
        return;
    }
    if (strict_) {
        // One value per name: which of two a reader would take is a guess.
        if (attrNameSeen(nameFrom, nameTo)) {
            refuse(e + 1, cXML::kErrForbidden,
                   "Атрибут " + std::string(nm) + " повторяется, позиция " +
                       num(static_cast<long long>(nameFrom) + 1),
                   i);
            return;
        }
        while (i < n_ && isBlank(static_cast<unsigned char>(s_[i])))
            ++i;
        if (i >= n_ || (s_[i] != '"' && s_[i] != '\'')) {
            refuse(e + 1, cXML::kErrForbidden,
                   "Значение атрибута " + std::string(nm) + " не в кавычках, позиция " +
                       num(static_cast<long long>(i) + 1),
                   i);
            return;
        }
    }
    if (tracing())
        trace("mXML_ReadAttibute Вызов mXML_ReadData " + num(i));
    // The value: the bytes up to the second quote, bytes before the opening quote included.
    // `first` and `last` are the 1-based positions of its first and last byte.
    const char quote = i < n_ && s_[i] == '\'' ? '\'' : '"';
    std::size_t valueBytes = 0, first = 0, last = 0;
    std::string_view val, whole; // whole: the value past the buffer, where it is kept
    std::string gathered;
    if (i < n_ && s_[i] == quote) {
        // The usual value, opened at once: it stands whole in the source.
        const std::size_t from = i + 1;
        const std::size_t to = static_cast<std::size_t>(findByte(s_ + from, s_ + n_, quote) - s_);
        i = to < n_ ? to + 1 : n_;
        valueBytes = to - from;
        if (valueBytes) {
            first = from + 1;
            last = to;
        }
        const std::string_view all(s_ + from, valueBytes);
        val = all.substr(0, kAttrValue);
        if (fxml_ && valueBytes > kAttrValue && valueBytes <= kAttrValueMax)
            whole = all;
    } else {
        int quotes = 0;
        while (i < n_) {
            const char ch = s_[i++];
            if (ch == quote) {
                if (++quotes == 2)
                    break;
                continue;
            }
            if (!valueBytes++)
                first = i;
            last = i;
            if (valueBytes <= kAttrValueMax)
                gathered += ch;
        }
        val = std::string_view(gathered).substr(0, kAttrValue);
        if (fxml_ && valueBytes > kAttrValue && valueBytes <= kAttrValueMax)
            whole = gathered;
    }
    if (valueBytes > kAttrValueMax) {
        refuse(e + 1, cXML::kErrTooLarge,
               "Значение атрибута " + std::string(nm) + " длиннее " +
                   num(static_cast<long long>(kAttrValueMax)) + " байт",
               i);
        return;
    }
    if (strict_ && valueBytes) {
        const std::string_view raw(s_ + first - 1, last - first + 1);
        if (raw.find('<') != std::string_view::npos) {
            refuse(e + 1, cXML::kErrForbidden,
                   "Знак < в значении атрибута " + std::string(nm) + ", позиция " +
                       num(static_cast<long long>(first)),
                   i);
            return;
        }
        if (!checkReferences(e + 1, raw, first - 1, i))
            return;
    }
    if (tracing())
        trace("mXML_ReadAttibute Возврат mXML_ReadData  loc:ret = 0");
    if (!skipEnc_ && nm.size() == 8 && equalNoCase1251(nm, "encoding")) {
        const bool wasUtf8 = utf8_;
        enc_.assign(val.substr(0, 30));
        for (char& ch : enc_)
            ch = static_cast<char>(cp1251Lower(static_cast<unsigned char>(ch)));
        utf8_ = enc_ == "utf-8";
        if (strict_ && decl_ && !knownEncoding(enc_)) {
            std::string shown(val.substr(0, 30));
            for (char& ch : shown)
                if (static_cast<unsigned char>(ch) < 0x20)
                    ch = '?';
            refuse(e + 1, cXML::kErrEncoding, "Неизвестная кодировка " + shown, i);
            return;
        }
        // A text that begins with the UTF-8 mark and declares another encoding reads as
        // neither: which of the two is wrong cannot be told.
        if (bom_ && !utf8_ && decl_) {
            refuse(e + 1, cXML::kErrEncoding,
                   "Документ начат меткой UTF-8, а объявлена кодировка " +
                       std::string(val.substr(0, 30)),
                   i);
            return;
        }
        if (utf8_ && checkUtf8(e + 1, i) < 0)
            return;
        // In UTF-8 two more characters are forbidden (U+FFFE, U+FFFF), in windows-1251 a byte
        // has none: a text whose encoding changes here is looked at again.
        if (strict_ && utf8_ != wasUtf8) {
            bytesChecked_ = false;
            if (checkBytes(e + 1, i) < 0)
                return;
        }
    }
    char vbuf[kAttrValue];
    val = conv(val, vbuf);
    std::size_t pos;
    if (inSource) {
        NameSlot* slot = nullptr;
        const uint32_t record = recordOf(nm, &slot);
        if (!(slot && slot->attributeName))
            unjudgedNames_ = true;
        pos = q_.append(XmlKind::Attribute, e + 1, record, val);
    } else {
        char nbuf[kAttrName];
        pos = addNamed(XmlKind::Attribute, e + 1, conv(nm, nbuf), val);
    }
    // A value longer than the buffer keeps its place in the source, as a long element text
    // does, and where the reader asked for long texts a whole copy.
    if (valueBytes > kAttrValue) {
        q_.setLong(pos, static_cast<uint32_t>(first), static_cast<uint32_t>(last), 0);
        if (fxml_ && !whole.empty()) {
            const uint32_t len = static_cast<uint32_t>(whole.size());
            if (q_.setHeap(pos, whole)) {
                if (utf8_) {
                    char* h = q_.heapData(pos);
                    const std::size_t out = utf8To1251(h, len, h);
                    std::memset(h + out, 0, len - out);
                    q_.setHeapTextLen(pos, static_cast<uint32_t>(out));
                }
            } else {
                q_.setLong(pos, static_cast<uint32_t>(first), static_cast<uint32_t>(last), len);
            }
        }
    }
    if (tracing())
        trace("cXML.mXML_ReadAttibute add (qXML) tag = " + q(q_.name(pos)) +
              " prefix = " + q(q_.prefix(pos)) + " data = " + q(q_.data(pos)));
}

// With i just after "<!" and the next byte "[".
int XmlScan::cdata(int d, std::size_t& i) {
    irregular_ = true;
    const std::string_view head(s_ + i, std::min<std::size_t>(7, n_ - i));
    if (head != "[CDATA[")
        message("Ошибка разбора XML",
                "Раздел CDATA начат неверно.||Подробности: mXML_ProcessingCDATA|CDATA - BAD " +
                    std::string(head),
                Icon::Warning, BtnOk, BtnOk);
    i += head.size();
    const std::string_view rest(s_ + i, n_ - i);
    const std::size_t end = rest.find("]]>");
    if (end == std::string_view::npos) {
        message("Ошибка разбора XML",
                "Конечный тэг CDATA не найден: ]]>||Подробности: mXML_ProcessingCDATA",
                Icon::Warning, BtnOk, BtnOk);
        q_.add(XmlKind::Error, d + 1, {}, "#error", "Конечный тэг CDATA не найден: ]]>");
        x_.addError(cXML::kErrCdataOpen, "Конечный тэг CDATA не найден: ]]>");
        stop_ = true;
        i = n_;
        return cXML::kErrCdataOpen;
    }
    const std::string_view content = rest.substr(0, end);
    const std::size_t first = i + 1;
    i += end + 3;
    const std::size_t pos = q_.add(XmlKind::CData, d + 1, {}, "CDATA", content);
    if (content.size() > kLongCdata) {
        const uint32_t pos1 = static_cast<uint32_t>(first);
        const uint32_t pos2 = static_cast<uint32_t>(first + content.size() - 1);
        // A kept text holds the section already: its place is enough, and a copy of a big
        // container's document would double what the parse costs.
        if (!kept_)
            q_.setHeap(pos, content); // when it cannot be had, PTR stays 0 and LEN still says
        q_.setLong(pos, pos1, pos2, static_cast<uint32_t>(content.size()));
    }
    return 0;
}

// With i just after "<!".
int XmlScan::comment(int d, std::size_t& i) {
    irregular_ = true;
    const std::string_view rest(s_ + i, n_ - i);
    const std::size_t end = rest.find("-->");
    if (end == std::string_view::npos) {
        const std::size_t start = i - 2;
        i = n_;
        return openConstruct(d, start, "\"<!\" без \"-->\"");
    }
    if (strict_) {
        // A comment holds no "--" and does not end in "-" before its "-->".
        const std::size_t close = rest.find("-->", 2);
        const std::string_view body =
            close == std::string_view::npos ? std::string_view() : rest.substr(2, close - 2);
        if (close == std::string_view::npos || body.find("--") != std::string_view::npos ||
            (!body.empty() && body.back() == '-')) {
            const std::size_t at = i - 2;
            return refuse(d + 1, cXML::kErrForbidden,
                          "Комментарий не по правилам XML, позиция " +
                              num(static_cast<long long>(at) + 1),
                          i);
        }
    }
    char buf[kComment];
    std::size_t len = 0;
    for (std::size_t k = 0; k < end; ++k) {
        const char ch = rest[k];
        if (ch == '-' || ch == '\r' || ch == '\n' || ch == '\t')
            continue;
        if (len < kComment)
            buf[len++] = ch;
    }
    i += end + 3;
    std::string_view text = trim(std::string_view(buf, len));
    q_.add(XmlKind::Comment, d + 1, {}, "Comment", text);
    if (tracing())
        trace("mXML_ProcessingComment -- add(pqXML)  Tag=" + q("Comment") + " data=" + q(text));
    return 0;
}

namespace {

// Whether the content of a processing instruction reads as pseudo-attributes: name = quoted
// value, any number of times. Bytes between "=" and the quote are allowed, as the attribute
// rule takes them into the value.
bool pseudoAttributes(std::string_view v) {
    std::size_t k = 0;
    while (true) {
        while (k < v.size() && isBlank(static_cast<unsigned char>(v[k])))
            ++k;
        if (k == v.size())
            return true;
        const std::size_t name = k;
        while (k < v.size() && v[k] != '=' && v[k] != '"' && v[k] != '\'' &&
               !isBlank(static_cast<unsigned char>(v[k])))
            ++k;
        if (k == name)
            return false;
        while (k < v.size() && isBlank(static_cast<unsigned char>(v[k])))
            ++k;
        if (k == v.size() || v[k] != '=')
            return false;
        ++k;
        const char quote = k < v.size() && v[k] == '\'' ? '\'' : '"';
        const std::size_t open = v.find(quote, k);
        if (open == std::string_view::npos)
            return false;
        const std::size_t close = v.find(quote, open + 1);
        if (close == std::string_view::npos)
            return false;
        k = close + 1;
    }
}

} // namespace

int XmlScan::openConstruct(int d, std::size_t start, const char* what) {
    const std::string text = "Текст кончился внутри конструкции " + std::string(what) +
                             ", начатой в позиции " + num(static_cast<long long>(start) + 1);
    q_.add(XmlKind::Error, d + 1, {}, "#error", text);
    x_.addError(cXML::kErrOpenConstruct, text);
    if (tracing())
        trace("mXML_FindNextTag " + text);
    stop_ = true;
    return cXML::kErrOpenConstruct;
}

namespace {

// A target of a processing instruction as XML names it: a letter, "_" or ":" first, then
// letters, digits, "_", ":", "-" and ".".
bool strictPiTarget(std::string_view t) {
    if (t.empty())
        return false;
    for (std::size_t k = 0; k < t.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(t[k]);
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
                            c == ':' || c >= 0xC0;
        if (!letter && (k == 0 || !((c >= '0' && c <= '9') || c == '-' || c == '.')))
            return false;
    }
    return true;
}

// The content of an XML declaration after "xml", up to "?>", as XML writes it: version first,
// then encoding, then standalone, each a blank, a name, "=" and a quoted value.
bool xmlDeclaration(std::string_view v) {
    std::size_t k = 0;
    const auto blanks = [&] {
        const std::size_t from = k;
        while (k < v.size() && isBlank(static_cast<unsigned char>(v[k])))
            ++k;
        return k > from;
    };
    const auto pseudo = [&](std::string_view name, const auto& valid) {
        const std::size_t back = k;
        if (!blanks() || v.substr(k, name.size()) != name) {
            k = back;
            return false;
        }
        k += name.size();
        blanks();
        if (k >= v.size() || v[k] != '=') {
            k = back;
            return false;
        }
        ++k;
        blanks();
        if (k >= v.size() || (v[k] != '"' && v[k] != '\'')) {
            k = back;
            return false;
        }
        const std::size_t close = v.find(v[k], k + 1);
        if (close == std::string_view::npos || !valid(v.substr(k + 1, close - k - 1))) {
            k = back;
            return false;
        }
        k = close + 1;
        return true;
    };
    const auto version = [](std::string_view x) {
        return x.size() >= 3 && x.substr(0, 2) == "1." &&
               x.find_first_not_of("0123456789", 2) == std::string_view::npos;
    };
    const auto encoding = [](std::string_view x) {
        return !x.empty() && ((x[0] >= 'A' && x[0] <= 'Z') || (x[0] >= 'a' && x[0] <= 'z')) &&
               x.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                   "0123456789._-") == std::string_view::npos;
    };
    const auto standalone = [](std::string_view x) { return x == "yes" || x == "no"; };
    if (!pseudo("version", version))
        return false;
    pseudo("encoding", encoding);
    pseudo("standalone", standalone);
    blanks();
    return k == v.size();
}

} // namespace

// With i just after "<?". The target runs to the first blank; pseudo-attributes after it are
// read as attributes one level down, any other content up to "?>" becomes the entry's DATA.
int XmlScan::instruction(int d, std::size_t& i) {
    const std::size_t start = i - 2;
    const std::size_t found = std::string_view(s_ + i, n_ - i).find("?>");
    const std::size_t closeAt = found == std::string_view::npos ? n_ : i + found;
    // The look at the tags passes over an instruction up to its first "?>" from its "<" on: a
    // "<?>" ends there for it.
    if (i < n_ && s_[i] == '>')
        irregular_ = true;
    char target[kPiTarget];
    std::size_t len = 0;
    while (i < closeAt && !isBlank(static_cast<unsigned char>(s_[i]))) {
        if (len < kPiTarget)
            target[len++] = s_[i];
        ++i;
    }
    if (strict_) {
        const std::string_view t(s_ + start + 2, i - start - 2);
        if (!strictPiTarget(t) ||
            (equalNoCase1251(t, "xml") &&
             (t != "xml" || start != (bom_ ? 3u : 0u) || found == std::string_view::npos ||
              !xmlDeclaration(std::string_view(s_ + i, closeAt - i)))))
            return refuse(d + 1, cXML::kErrForbidden,
                          (equalNoCase1251(t, "xml") ? std::string("Объявление XML не по правилам XML")
                                                     : std::string("Недопустимая цель инструкции")) +
                              ", позиция " + num(static_cast<long long>(start) + 1),
                          i);
    }
    if (i == closeAt) {
        // A target ended by "?>" adds no entry; one ended by the end of the text is cut.
        if (found == std::string_view::npos) {
            i = n_;
            return openConstruct(d, start, "\"<?\" без \"?>\"");
        }
        i = closeAt + 2;
        return 0;
    }
    const std::string_view content(s_ + i, closeAt - i);
    const bool attributes = found == std::string_view::npos || pseudoAttributes(content);
    std::string_view data;
    if (!attributes) {
        data = content;
        while (!data.empty() && isBlank(static_cast<unsigned char>(data.front())))
            data.remove_prefix(1);
        while (!data.empty() && isBlank(static_cast<unsigned char>(data.back())))
            data.remove_suffix(1);
        data = data.substr(0, tqXMLEntry::kData);
    }
    const std::size_t pos =
        addNamed(XmlKind::Instruction, d + 1, std::string_view(target, len), data);
    if (tracing())
        trace("mXML_ProcessingInstruction -- add(pqXML) Prefix: " + std::string(q_.prefix(pos)) +
              ", pStr: " + std::string(q_.name(pos)));
    if (attributes) {
        if (tracing())
            trace("mXML_ProcessingInstruction Вызов mXML_ReadAttibutes " + num(i));
        decl_ = equalNoCase1251(std::string_view(target, len), "xml");
        readAttributes(d + 1, i);
        decl_ = false;
        if (tracing())
            trace("mXML_ProcessingInstruction Возврат mXML_ReadAttibutes  loc:ret = 0");
        if (stop_)
            return fail_;
    }
    if (found == std::string_view::npos) {
        i = n_;
        return openConstruct(d, start, "\"<?\" без \"?>\"");
    }
    // Whatever the attributes left before "?>" is passed over.
    if (i > closeAt + 2)
        irregular_ = true; // a value ran past the first "?>"
    i = std::max(i, closeAt + 2);
    return 0;
}

// ---- The names of a strict document ----------------------------------------------------------

namespace {

// Whether a CP1251 byte may begin an XML name: a Latin or Cyrillic letter, "_" or ":".
bool strictNameStart(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0xC0)
        return true;
    // The letters of the upper half below 0xC0 (the other Cyrillic alphabets, Ё and ё).
    static constexpr unsigned char kLetters[] = {0x80, 0x81, 0x83, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F,
                                                 0x90, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xA1, 0xA2,
                                                 0xA3, 0xA5, 0xA8, 0xAA, 0xAF, 0xB2, 0xB3, 0xB4,
                                                 0xB8, 0xBA, 0xBC, 0xBD, 0xBE, 0xBF};
    for (unsigned char l : kLetters)
        if (c == l)
            return true;
    return false;
}

bool strictName(std::string_view n) {
    if (n.empty() || !strictNameStart(static_cast<unsigned char>(n[0])))
        return false;
    for (char ch : n.substr(1)) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (!(c >= '0' && c <= '9') && c != '-' && c != '.' && c != 0xB7 && !strictNameStart(c))
            return false;
    }
    return true;
}

bool recordName(std::string_view prefix, std::string_view name, bool attribute) {
    if (prefix.empty())
        return strictName(name);
    const std::string whole = name == "xmlns" && attribute
                                  ? "xmlns:" + std::string(prefix)
                                  : std::string(prefix) + ":" + std::string(name);
    return strictName(whole);
}

// Why the entries from `from` on are no names of a well-formed document (empty when they are):
// an element or attribute name that is no XML name. A document bears a few dozen names, each in
// thousands of entries: each name record is looked at once, by its record and whether it is an
// attribute's (an attribute "xmlns" reads with its prefix).
std::string strictNames(const tqXML& q, std::size_t from) {
    constexpr std::size_t kSeen = 256;
    uint64_t seen[kSeen] = {}; // record and kind + 1, 0 for none
    std::string why;
    if (from > q.records())
        return why;
    q.everyHead(from, q.records() - from + 1, [&](std::size_t k, const tqXML::Head& h) {
        if (h.kind != XmlKind::Element && h.kind != XmlKind::Attribute &&
            h.kind != XmlKind::Instruction)
            return true;
        const uint64_t key = ((uint64_t(h.name) << 2) | static_cast<uint64_t>(h.kind)) + 1;
        // Probed in turn: names that share a slot would else look each other out at every
        // entry. A full table (hundreds of distinct names) forgets the slot the probe ends at.
        std::size_t at = (key * 0x9E3779B97F4A7C15ull) >> 56;
        for (std::size_t tries = 0; seen[at] && seen[at] != key && tries < 8; ++tries)
            at = (at + 1) & (kSeen - 1);
        uint64_t& slot = seen[at];
        if (slot == key)
            return true;
        const std::size_t p = from + k;
        const std::string_view prefix = q.prefix(p), name = q.name(p);
        const std::string whole = prefix.empty() ? std::string(name)
                                  : name == "xmlns" && h.kind == XmlKind::Attribute
                                      ? "xmlns:" + std::string(prefix)
                                      : std::string(prefix) + ":" + std::string(name);
        if (!recordName(prefix, name, h.kind == XmlKind::Attribute)) {
            why = "Недопустимое имя \"" + whole.substr(0, 64) + "\"";
            return false;
        }
        slot = key;
        return true;
    });
    return why;
}


// The offset of the first tag of a whole document that is not written as XML writes tags (npos
// when none is): a begin tag is "<", a name, then attributes each after a blank (a name, "=" and
// a quoted value, blanks around the "=" allowed), blanks, and ">" or "/>"; an end tag is "</",
// a name, blanks and ">". Comments, instructions and CDATA sections are passed over whole; the
// scan checks what they hold, and everything else.
// `what` names the fault found.
std::size_t strictTags(std::string_view t, const char*& what) {
    what = "Тэг не по правилам XML";
    const std::size_t n = t.size();
    // Bytes of the upper half are taken here whatever the encoding: the names they make are
    // judged once converted (strictNames).
    const auto nameAt = [&](std::size_t& k) {
        if (k >= n || kTagNameBytes.t[static_cast<unsigned char>(t[k])] != 1)
            return false;
        ++k;
        while (k < n && kTagNameBytes.t[static_cast<unsigned char>(t[k])])
            ++k;
        return true;
    };
    const auto blanks = [&](std::size_t& k) {
        // Mostly one blank, or none.
        if (k < n && !isBlank(static_cast<unsigned char>(t[k])))
            return false;
        const std::size_t from = k;
        while (k < n && isBlank(static_cast<unsigned char>(t[k])))
            ++k;
        return k > from;
    };
    std::size_t textFrom = 0; // where the text since the last tag begins
    const char* const s = t.data();
    // The next "<" from `from` on (n when there is none), and whether the text before it holds
    // an "&" (looked at again then) or "]]>" (its ">" is looked for in the same pass: a text
    // holds one mostly never), which text never holds.
    const auto nextTag = [&](std::size_t from, bool& amp, bool& gt) {
        return static_cast<std::size_t>(findTextEnd(s + from, s + n, amp, gt) - s);
    };
    const auto textFault = [&](std::size_t from, std::size_t to, bool amp, bool gt) {
        const std::string_view text = t.substr(from, to - from);
        if (amp)
            if (const std::size_t bad = badReference(text); bad != std::string_view::npos) {
                what = "Недопустимая ссылка в тексте";
                return from + bad;
            }
        if (gt)
            if (const std::size_t cd = text.find("]]>"); cd != std::string_view::npos) {
                what = "Знаки \"]]>\" в тексте";
                return from + cd;
            }
        return std::string_view::npos;
    };
    bool amp = false, gt = false;
    for (std::size_t i = nextTag(0, amp, gt); i < n; i = nextTag(i, amp, gt)) {
        const std::size_t at = i;
        // Text between tags (mixed content the readers pass over) holds no stray "&" either.
        if (const std::size_t bad = textFault(textFrom, i, amp, gt); bad != std::string_view::npos)
            return bad;
        const auto skipTo = [&](std::string_view end) {
            const std::size_t e = t.find(end, i);
            return e == std::string_view::npos ? n : e + end.size();
        };
        std::size_t k = i + 1;
        if (k < n && (t[k] == '!' || t[k] == '?')) {
            const std::string_view rest = t.substr(i);
            if (rest.starts_with("<!--")) {
                textFrom = i = skipTo("-->");
                continue;
            }
            if (rest.starts_with("<![CDATA[")) {
                textFrom = i = skipTo("]]>");
                continue;
            }
            if (rest.starts_with("<?")) {
                textFrom = i = skipTo("?>");
                continue;
            }
        }
        if (k < n && t[k] == '/') {
            ++k;
            if (!nameAt(k))
                return at;
            blanks(k);
            if (k >= n || t[k] != '>')
                return at;
            textFrom = i = k + 1;
            continue;
        }
        if (!nameAt(k))
            return at;
        while (true) {
            const bool gap = blanks(k);
            if (k >= n)
                return at;
            if (t[k] == '>') {
                textFrom = i = k + 1;
                break;
            }
            if (t[k] == '/') {
                if (k + 1 >= n || t[k + 1] != '>')
                    return at;
                textFrom = i = k + 2;
                break;
            }
            if (!gap || !nameAt(k))
                return at;
            blanks(k);
            if (k >= n || t[k] != '=')
                return at;
            ++k;
            blanks(k);
            if (k >= n || (t[k] != '"' && t[k] != '\''))
                return at;
            // The value's end, and whether it holds a "<" (or an "&", which the scan looked at).
            bool high = false, markup = false;
            const char* const close = findValueEnd<false>(s + k + 1, s + n, t[k], high, markup);
            if (close == s + n ||
                (markup && std::memchr(s + k + 1, '<', static_cast<std::size_t>(close - s - k - 1))))
                return at;
            k = static_cast<std::size_t>(close - s) + 1;
        }
    }
    return std::string_view::npos;
}

} // namespace

// ---- cXML entry points ----------------------------------------------------------------------

int cXML::findNextTag(tqXML& q, std::string_view text, int depth, std::size_t& index,
                      bool document) {
    if (text.size() > 0x7FFFFFFFu) {
        addError(kErrTooLarge, "Документ больше 2 ГБ");
        return kErrTooLarge;
    }
    int r;
    try {
        const std::size_t from = q.records() + 1;
        XmlScan scan(*this, q, text, document);
        r = scan.findNextTag(depth, index);
        // The tags and names of a whole document, once it is read (a streaming queue has handed
        // its names on); the tags only when the scan did not see them all on its usual road.
        if (r == 0 && FSTRICT && document) {
            std::string why;
            const char* what = nullptr;
            if (const std::size_t bad =
                    scan.tagsChecked() ? std::string_view::npos : strictTags(text, what);
                bad != std::string_view::npos)
                why = std::string(what) + ", позиция " + std::to_string(bad + 1);
            else if (!q.sink() && !scan.namesChecked())
                why = strictNames(q, from);
            if (!why.empty()) {
                q.add(XmlKind::Error, depth + 1, {}, "#error", why);
                addError(kErrForbidden, why);
                r = kErrForbidden;
            }
        }
    } catch (const std::bad_alloc&) {
        // The queue keeps what was read so far.
        r = noMemory();
    }
    flushTrace();
    return r;
}

int cXML::mXML_FindNextTag(tqXML& q, std::string_view text, int depth, std::size_t& index,
                           bool document) {
    std::lock_guard<std::recursive_mutex> g(lock_);
    return findNextTag(q, text, depth, index, document);
}

} // namespace tq
