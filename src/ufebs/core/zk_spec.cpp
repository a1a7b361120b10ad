#include "ufebs/core/zk_spec.h"

#include "common/xml.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/decimal.h"
#include "platform/text_trim.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <tmmintrin.h>
#endif

namespace tq {

// The text builder's own pieces, apart from the other files of the library.
namespace zktext {

// A value of a record: its kind and where it stands from the record's start (a member of the
// builder's steps, so not of the unnamed namespace below).
struct ValRef {
    EdKind kind = EdKind::Text;
    bool elem = false; // tested as element text (line breaks count), else as an attribute
    uint32_t offset = 0;
    uint32_t cap = 0;
    // The bytes from the value's start to the end of its record (cap when the table does not
    // say): what a look at the value may read.
    uint32_t avail = 0;
    const EdListOps* list = nullptr;
};

// What a byte of a value becomes in the text (below).
struct ByteForm {
    char b[7] = {};
    uint8_t n = 0;
};
static_assert(sizeof(ByteForm) == 8);
// A kind of value written sixteen bytes at a time. A byte goes to its form when, xored with
// `flip`, it is below `below` as a signed byte (flip 0, below 0x20: the bytes under 0x20 and
// those from 0x80 on; flip 0x80, below 0xA0: the bytes under 0x20 alone), or when it is one of
// `special`; any other byte is itself. With `cyrillic` the letters 0xC0-0xFF are written as
// their two UTF-8 bytes, sixteen at a time. Made from a kind's forms, and `usable` only when
// the test catches every byte that is not itself, a NUL among them, and a text's trailing
// blanks are the trailing blanks of what is written.
struct RunForms {
    alignas(16) uint8_t flip[16] = {};
    alignas(16) uint8_t below[16] = {};
    alignas(16) uint8_t special[3][16] = {};
    bool usable = false;
    bool cyrillic = false;
};

// How one kind of value is written: each byte's form, and 1 where a byte is itself.
struct Forms {
    const ByteForm* form = nullptr;
    const uint8_t* same = nullptr;
    const RunForms* runs = nullptr; // none: byte by byte
};
// A fixed piece of the text (a tag, an attribute's name). The pieces of a bound text stand one
// after another in one store, in the order they are written, each padded with zeros to whole
// blocks of 16 so that it is copied block by block (a block past its length is written over by
// what follows).
constexpr std::size_t kPieceBlock = 16;
struct Piece {
    uint32_t at = 0;     // in the store
    uint16_t n = 0;      // its length
    uint16_t blocks = 0; // its bytes with their padding
};
// Adds a piece to a store.
Piece addPiece(std::string& store, std::string_view s) {
    Piece p;
    p.at = static_cast<uint32_t>(store.size());
    p.n = static_cast<uint16_t>(s.size());
    p.blocks = static_cast<uint16_t>((s.size() + kPieceBlock - 1) / kPieceBlock * kPieceBlock);
    store.append(s);
    store.append(p.blocks - s.size(), '\0');
    return p;
}

namespace {

constexpr std::string_view kZkEdNs = "urn:cbr-ru:ed:v2.0";

const char* at(const void* rec, std::size_t off) {
    return static_cast<const char*>(rec) + off;
}

std::string_view textOf(const void* rec, const ValRef& v) {
    const char* p = at(rec, v.offset);
    return {p, v.cap ? fixed_text_detail::lengthUpTo(p, v.cap - 1) : 0};
}

int64_t wholeOf(const void* rec, const ValRef& v) {
    switch (v.kind) {
    case EdKind::Whole:
    case EdKind::Date:
    case EdKind::Time:
    case EdKind::TimeShift: {
        int32_t x;
        std::memcpy(&x, at(rec, v.offset), sizeof x);
        return x;
    }
    case EdKind::Byte:
        return *reinterpret_cast<const uint8_t*>(at(rec, v.offset));
    case EdKind::Amount: {
        using Sum = decimal<15, 2>;
        Sum s;
        std::memcpy(&s, at(rec, v.offset), sizeof s);
        return s.v;
    }
    case EdKind::Text:
    case EdKind::TextNum:
        return edParseWhole(textOf(rec, v));
    default:
        return 0;
    }
}

bool isText(EdKind k) {
    return k == EdKind::Text || k == EdKind::TextNum || k == EdKind::Xmlns;
}

// Whether a text holds more than blanks (a tab or a line break is a character of its own: the
// writers send them as references, and a reader gets them back).
bool textSet(std::string_view s, bool /*elem*/) {
    return s.find_first_not_of(' ') != std::string_view::npos;
}

bool valueSet(const void* rec, const ValRef& v) {
    if (v.kind == EdKind::List)
        return v.list->count(at(rec, v.offset)) > 0;
    // Most of the members a condition names are empty: their first byte tells.
    if (isText(v.kind))
        return *at(rec, v.offset) != '\0' && textSet(textOf(rec, v), v.elem);
    return wholeOf(rec, v) != 0;
}

// What each byte of a value becomes in the text: itself, its reference or its UTF-8 bytes, for
// an attribute or element text, in CP1251 or in UTF-8 (index attr * 2 + utf8). A line break is
// itself: the text holds the value as the message carries it. The bytes come first so that a form is stored with one eight-byte move; the longest
// ("&quot;") takes six.
constexpr std::size_t kFormRoom = 6;

// Whether the processor shuffles bytes (SSSE3), asked once.
bool shufflesBytes() {
#if defined(__SSE2__)
    return __builtin_cpu_supports("ssse3");
#else
    return false;
#endif
}

RunForms runFormsOf(const ByteForm* form, const uint8_t* same) {
    RunForms r;
    bool highSame = true;
    for (int c = 0x80; c < 256; ++c)
        highSame = highSame && same[c];
    std::vector<uint8_t> special;
    for (int c = 0; c < 256; ++c) {
        const bool caught = c < 0x20 || (!highSame && c >= 0x80);
        if (!same[c] && !caught)
            special.push_back(static_cast<uint8_t>(c));
        const ByteForm& f = form[c];
        const bool blank = c == ' ';
        if (blank ? !(f.n == 1 && f.b[0] == ' ') : (f.n == 0 || f.b[f.n - 1] == ' '))
            return r;
    }
    if (special.size() > 3)
        return r;
    // A slot left over repeats a byte caught already.
    while (special.size() < 3)
        special.push_back(special.empty() ? 0 : special[0]);
    std::memset(r.flip, highSame ? 0x80 : 0x00, sizeof r.flip);
    std::memset(r.below, highSame ? 0xA0 : 0x20, sizeof r.below);
    for (int k = 0; k < 3; ++k)
        std::memset(r.special[k], special[static_cast<std::size_t>(k)], sizeof r.special[k]);
    r.usable = true;
    // The letters are put in place by a byte shuffle (SSSE3): without one each takes its form.
    r.cyrillic = !highSame && shufflesBytes();
    for (int c = 0xC0; c < 256 && r.cyrillic; ++c) {
        const ByteForm& f = form[c];
        const int lead = c < 0xF0 ? 0xD0 : 0xD1, second = c < 0xF0 ? c - 0x30 : c - 0x70;
        r.cyrillic = f.n == 2 && static_cast<uint8_t>(f.b[0]) == lead &&
                     static_cast<uint8_t>(f.b[1]) == second;
    }
    return r;
}

struct ByteForms {
    ByteForm form[4][256];
    // 1 where a byte is written as itself.
    uint8_t same[4][256] = {};
    RunForms runs[4];
    ByteForms() {
        for (int mode = 0; mode < 4; ++mode) {
            const bool attr = mode & 2, utf8 = mode & 1;
            for (int c = 0; c < 256; ++c) {
                std::string t(cXML::escapedForm(static_cast<char>(c),
                                                attr ? cXML::kEscAttr : cXML::kEscText));
                if (t.empty() && utf8 && c >= 0x80)
                    appendUtf8(t, cp1251ToUnicode(static_cast<unsigned char>(c)));
                else if (t.empty())
                    t = std::string(1, static_cast<char>(c));
                ByteForm& f = form[mode][c];
                f.n = static_cast<uint8_t>(t.size());
                std::memcpy(f.b, t.data(), t.size());
                same[mode][c] = t.size() == 1 && t[0] == static_cast<char>(c);
            }
            runs[mode] = runFormsOf(form[mode], same[mode]);
        }
    }
};
const ByteForms& byteForms() {
    static const ByteForms forms;
    return forms;
}

#if defined(__SSE2__)
// The first n bytes at p (0 < n < 16) in the low lanes, no byte past them read; the lanes
// above hold what they hold.
__m128i loadHead(const unsigned char* p, std::size_t n) {
    uint64_t lo = 0, hi = 0;
    if (n >= 8) {
        std::memcpy(&lo, p, 8);
        if (n > 8) {
            std::memcpy(&hi, p + n - 8, 8);
            hi >>= 8 * (16 - n);
        }
    } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        lo = a | (static_cast<uint64_t>(b) << (8 * (n - 4)));
    } else {
        lo = p[0] | (static_cast<uint64_t>(p[n / 2]) << (8 * (n / 2))) |
             (static_cast<uint64_t>(p[n - 1]) << (8 * (n - 1)));
    }
    return _mm_set_epi64x(static_cast<long long>(hi), static_cast<long long>(lo));
}

__m128i load16(const uint8_t* p) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
}

// Eight lanes of byte pairs (a lane's byte, then the second byte of a letter) written as one
// run: for each set of letters among the eight, the shuffle that picks the first byte of every
// pair and the second of a letter's, and how many letters it holds.
struct PairPicks {
    alignas(16) uint8_t pick[256][16];
    uint8_t letters[256];
    PairPicks() {
        for (int m = 0; m < 256; ++m) {
            int o = 0;
            for (int j = 0; j < 8; ++j) {
                pick[m][o++] = static_cast<uint8_t>(2 * j);
                if (m >> j & 1)
                    pick[m][o++] = static_cast<uint8_t>(2 * j + 1);
            }
            letters[m] = static_cast<uint8_t>(o - 8);
            while (o < 16)
                pick[m][o++] = 0x80;
        }
    }
};
const PairPicks& pairPicks() {
    static const PairPicks p;
    return p;
}
// The first k of sixteen lanes of pairs (first bytes in `lead`, second ones in `second`)
// written from `w` on, a lane's second byte only where `letters` has its bit; where they end.
// Up to 32 bytes are stored.
[[gnu::target("ssse3")]] char* shuffledPairs(char* w, __m128i lead, __m128i second,
                                             unsigned letters, unsigned k, const PairPicks& t) {
    const unsigned lo = letters & 0xFF, hi = letters >> 8 & 0xFF;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(w),
                     _mm_shuffle_epi8(_mm_unpacklo_epi8(lead, second), load16(t.pick[lo])));
    if (k <= 8)
        return w + k + t.letters[lo & ((1u << k) - 1)];
    w += 8 + t.letters[lo];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(w),
                     _mm_shuffle_epi8(_mm_unpackhi_epi8(lead, second), load16(t.pick[hi])));
    return w + (k - 8) + t.letters[hi & ((1u << (k - 8)) - 1)];
}
#endif

// A text without its trailing blanks.
std::string_view trimBlanks(std::string_view s) {
    std::size_t n = s.size();
    while (n && s[n - 1] == ' ')
        --n;
    return s.substr(0, n);
}

// Where a text is written: room is made before each piece (the string grows by doubling), the
// bytes go in place, and the string takes its written length at the end.
struct Sink {
    std::string& s;
    std::size_t n;
    const char* pieces; // the store of the text's pieces

    // Writes from `at` on; the bytes from there on are the sink's (`expect` of them made ready
    // unless there are as many already).
    Sink(std::string& out, std::size_t at, std::size_t expect, const std::string& store)
        : s(out), n(at), pieces(store.data()) {
        if (s.size() < at + expect)
            s.resize(at + expect);
    }
    char* room(std::size_t more) {
        if (s.size() - n < more) [[unlikely]]
            grow(n + more);
        return s.data() + n;
    }
    [[gnu::noinline]] void grow(std::size_t need) { s.resize(std::max(s.size() * 2, need)); }
    // Copies a piece into room made for its blocks; the end of the text.
    char* copy(char* w, const Piece& p) const {
        const char* b = pieces + p.at;
        const std::size_t blocks = p.blocks, len = p.n;
        for (std::size_t k = 0; k < blocks; k += kPieceBlock)
            std::memcpy(w + k, b + k, kPieceBlock);
        return w + len;
    }
    void put(const Piece& p) {
        n = static_cast<std::size_t>(copy(room(p.blocks), p) - s.data());
    }
    // A date as yyyy-mm-dd and a time as hh:mm:ss at `w`, as the view writes them (nothing
    // for 0); where they end. The last days written are kept by the thread: the dates of a
    // register are mostly the same few.
    static char* date(char* w, int32_t v) {
        if (v <= 0)
            return w;
        struct Day {
            int32_t v = 0;
            char text[12] = {};
        };
        thread_local Day last[4];
        Day& d = last[static_cast<uint32_t>(v) % 4];
        if (d.v != v) {
            const Ymd x = ymdFromDate(v);
            two(d.text, x.year / 100);
            two(d.text + 2, x.year % 100);
            d.text[4] = '-';
            two(d.text + 5, x.month);
            d.text[7] = '-';
            two(d.text + 8, x.day);
            d.v = v;
        }
        std::memcpy(w, d.text, 10);
        return w + 10;
    }
    static char* time(char* w, int32_t v) {
        if (v <= 0)
            return w;
        const Hms t = hmsFromClock(v);
        two(w, t.hour);
        w[2] = ':';
        two(w + 3, t.minute);
        w[5] = ':';
        two(w + 6, t.second);
        return w + 8;
    }
    // A number, a date or a time between `open` and `close`.
    void scalar(const Piece& open, ZkForm form, int64_t v, const Piece& close) {
        // The longest is a number's 20 digits and its sign.
        char* w = copy(room(open.blocks + 24 + close.blocks), open);
        switch (form) {
        case ZkForm::Number:
        case ZkForm::Amount:
            w = std::to_chars(w, w + 24, v).ptr;
            break;
        case ZkForm::Date:
            w = date(w, static_cast<int32_t>(v));
            break;
        case ZkForm::Time:
            w = time(w, static_cast<int32_t>(v));
            break;
        case ZkForm::Text:
            break;
        }
        n = static_cast<std::size_t>(copy(w, close) - s.data());
    }
    static void two(char* w, int v) {
        w[0] = static_cast<char>('0' + v / 10 % 10);
        w[1] = static_cast<char>('0' + v % 10);
    }
    void put(char c) {
        *room(1) = c;
        ++n;
    }
    // A plain value with its bytes in their forms, between `open` and `close`, byte by byte.
    void escapedBytes(const Piece& open, std::string_view s1, const Piece& close, Forms f) {
        // A form is stored as eight bytes: the last one's tail needs room of its own.
        char* w = room(open.blocks + s1.size() * kFormRoom + sizeof(ByteForm) + close.blocks);
        w = copy(w, open);
        const auto* p = reinterpret_cast<const unsigned char*>(s1.data());
        const std::size_t len = s1.size();
        std::size_t i = 0;
        while (i < len) {
            // Bytes written as themselves go eight at a time.
            while (i + 8 <= len &&
                   (f.same[p[i]] & f.same[p[i + 1]] & f.same[p[i + 2]] & f.same[p[i + 3]] &
                    f.same[p[i + 4]] & f.same[p[i + 5]] & f.same[p[i + 6]] & f.same[p[i + 7]])) {
                std::memcpy(w, p + i, 8);
                w += 8;
                i += 8;
            }
            const std::size_t stop = std::min(len, i + 8);
            for (; i < stop; ++i) {
                const ByteForm& b = f.form[p[i]];
                std::memcpy(w, &b, sizeof b);
                w += b.n;
            }
        }
        w = copy(w, close);
        n = static_cast<std::size_t>(w - s.data());
    }

    // A plain value with its bytes in their forms, between `open` and `close`.
    void escaped(const Piece& open, std::string_view s1, const Piece& close, Forms f) {
#if defined(__SSE2__)
        if (f.runs) {
            char* w = copy(room(open.blocks + kRunRoom), open);
            const auto* p = reinterpret_cast<const unsigned char*>(s1.data());
            for (std::size_t i = 0, len = s1.size(); i < len;) {
                i += runs(w, p + i, len - i, len - i, f, 0);
                // A NUL is itself here.
                if (i < len) {
                    *w++ = '\0';
                    ++i;
                }
            }
            n = static_cast<std::size_t>(w - s.data());
            put(close);
            return;
        }
#endif
        escapedBytes(open, s1, close, f);
    }

    // A text member of `cap` bytes at `p` (up to its first NUL, at most cap - 1 bytes) between
    // `open` and `close`, an attribute's without its trailing blanks; nothing when the text is
    // blanks alone and not `always`. False when it is left out. The bytes p[0, avail) may be
    // read (avail >= cap).
    bool text(const Piece& open, const char* p, std::size_t cap, std::size_t avail,
              const Piece& close, Forms f, bool attr, bool always) {
        const std::size_t limit = cap ? cap - 1 : 0;
#if defined(__SSE2__)
        if (f.runs) {
            char* w = copy(room(open.blocks + kRunRoom + close.blocks), open);
            const std::size_t used =
                runs(w, reinterpret_cast<const unsigned char*>(p), limit, avail, f, close.blocks);
            // A blank is written as one and nothing else ends with one: what was written ends
            // with as many blanks as the value's bytes do, which are read here instead of the
            // bytes just written.
            std::size_t keep = used;
            while (keep && p[keep - 1] == ' ')
                --keep;
            if (keep == 0 && !always)
                return false; // nothing of it stays
            n = static_cast<std::size_t>(copy(attr ? w - (used - keep) : w, close) - s.data());
            return true;
        }
#endif
        std::string_view v(p, fixed_text_detail::lengthUpTo(p, limit));
        if (attr) {
            v = trimBlanks(v);
            if (v.empty() && !always)
                return false;
        } else if (!always && trimBlanks(v).empty()) {
            return false;
        }
        escapedBytes(open, v, close, f);
        return true;
    }

#if defined(__SSE2__)
    // Writes the bytes of p[0, limit) up to its first NUL in their forms from `w` on, sixteen
    // at a time, with room made as it goes (`w` follows the string when it moves) and `tail`
    // bytes of room left past them; p[0, avail) may be read (avail >= limit). How many bytes
    // were written: limit, or where the NUL is.
    //
    // A block of sixteen is written whole up to its first byte that is neither itself nor a
    // letter (with `cyrillic`): without letters in one store, else lane by lane from the pairs
    // of bytes the letters become. That byte takes its form, and the next block starts after
    // it. No branch depends on where letters stand among the other bytes.
    static constexpr std::ptrdiff_t kRunRoom = 48; // the most one step writes
    std::size_t runs(char*& w, const unsigned char* p, std::size_t limit, std::size_t avail,
                     const Forms& f, std::size_t tail) {
        const RunForms& r = *f.runs;
        const bool cyrillic = r.cyrillic;
        const PairPicks& picks = pairPicks();
        const ByteForm* const form = f.form;
        const __m128i flip = load16(r.flip), below = load16(r.below);
        const __m128i s0 = load16(r.special[0]), s1 = load16(r.special[1]),
                      s2 = load16(r.special[2]);
        const std::ptrdiff_t need = kRunRoom + static_cast<std::ptrdiff_t>(tail);
        char* end = s.data() + s.size();
        std::size_t i = 0;
        while (i < limit) {
            if (end - w < need) [[unlikely]] {
                const std::size_t at = static_cast<std::size_t>(w - s.data());
                s.resize(std::max(s.size() * 2, at + static_cast<std::size_t>(need)));
                w = s.data() + at;
                end = s.data() + s.size();
            }
            const std::size_t left = limit - i;
            const __m128i x = i + 16 <= avail
                                  ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i))
                                  : loadHead(p + i, left);
            // The lanes past the text stop a block.
            const unsigned live = left >= 16 ? 0xFFFFu : (1u << left) - 1;
            __m128i m = _mm_cmplt_epi8(_mm_xor_si128(x, flip), below);
            m = _mm_or_si128(m, _mm_or_si128(_mm_cmpeq_epi8(x, s0),
                                             _mm_or_si128(_mm_cmpeq_epi8(x, s1),
                                                          _mm_cmpeq_epi8(x, s2))));
            const unsigned formed = static_cast<unsigned>(_mm_movemask_epi8(m));
            // 0xC0-0xFF, as signed bytes once xored with 0x80: above 0x3F.
            const __m128i h = _mm_xor_si128(x, _mm_set1_epi8(static_cast<char>(0x80)));
            const __m128i isLetter = _mm_cmpgt_epi8(h, _mm_set1_epi8(0x3F));
            const unsigned letters =
                cyrillic ? static_cast<unsigned>(_mm_movemask_epi8(isLetter)) : 0u;
            const unsigned k =
                static_cast<unsigned>(std::countr_zero((formed & ~letters) | ~live));
            const unsigned run = k >= 16 ? 0xFFFFu : (1u << k) - 1;
            if ((letters & run) == 0) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(w), x);
                w += k;
            } else {
                // A letter 0xC0-0xEF is D0 and c - 0x30, 0xF0-0xFF D1 and c - 0x70; any other
                // byte is itself, the first of its pair.
                const __m128i late = _mm_cmpgt_epi8(h, _mm_set1_epi8(0x6F));
                const __m128i lead = _mm_or_si128(
                    _mm_and_si128(isLetter,
                                  _mm_sub_epi8(_mm_set1_epi8(static_cast<char>(0xD0)), late)),
                    _mm_andnot_si128(isLetter, x));
                const __m128i second = _mm_sub_epi8(_mm_sub_epi8(x, _mm_set1_epi8(0x30)),
                                                    _mm_and_si128(late, _mm_set1_epi8(0x40)));
                w = shuffledPairs(w, lead, second, letters, k, picks);
            }
            i += k;
            if (k == 16)
                continue;
            if (i >= limit || p[i] == 0)
                break;
            const ByteForm& b = form[p[i]];
            std::memcpy(w, &b, sizeof b);
            w += b.n;
            ++i;
        }
        return i;
    }
#endif
};

const Forms* formsFor(bool attr, bool utf8) {
    struct All {
        Forms f[4];
        All() {
            const ByteForms& all = byteForms();
            for (int mode = 0; mode < 4; ++mode)
                f[mode] = {all.form[mode], all.same[mode],
                           all.runs[mode].usable ? &all.runs[mode] : nullptr};
        }
    };
    static const All all;
    return &all.f[(attr ? 2 : 0) + (utf8 ? 1 : 0)];
}

// Finds a member by its label path ("GSESSION/SESSIONID") and its offset from the record.
const EdField* findLabel(const EdTable& t, std::string_view path, std::size_t& offset) {
    const EdTable* table = &t;
    offset = 0;
    while (true) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const EdField* found = nullptr;
        for (const EdField& f : table->fields)
            if (part == f.label) {
                found = &f;
                break;
            }
        if (!found)
            return nullptr;
        offset += found->offset;
        if (slash == std::string_view::npos)
            return found;
        if (found->kind != EdKind::Block || !found->nested)
            return nullptr;
        table = found->nested;
        path = path.substr(slash + 1);
    }
}

} // namespace
} // namespace zktext

// What writing a value reads stands first, in one cache line.
struct alignas(64) ZkText::Op {
    ZkItem::Kind kind = ZkItem::Kind::Attr;
    ZkForm form = ZkForm::Text;
    bool always = false, utf8 = false;
    uint32_t offset = 0; // Block: where its group stands in the containing record
    zktext::Piece open, close;
    zktext::ValRef v;
    const zktext::Forms* forms = nullptr; // Attr and Elem of text form
    std::vector<Op> attrs, kids;
    std::vector<zktext::ValRef> whenSet;
    bool whenAll = false;
    bool hasWhen = false, hasParent = false;
    zktext::ValRef whenRef, parentRef;
    std::string whenValue, parentValue;
    bool hasBits = false;
    uint32_t bits = 0;
    zktext::ValRef bitsRef;
    // The root: its namespace declaration around the value.
    zktext::Piece nsOpen, nsClose;
};

namespace zktext {
namespace {

using Op = ZkText::Op;

struct Binder {
    std::string error;
    std::string& pieces;

    Piece piece(std::string_view s) { return addPiece(pieces, s); }

    bool ref(const EdTable& t, std::string_view label, ValRef& v, bool elem) {
        std::size_t off = 0;
        const EdField* f = findLabel(t, label, off);
        if (!f) {
            error = std::string(t.name) + ": " + std::string(label);
            return false;
        }
        v.kind = f->kind;
        v.offset = static_cast<uint32_t>(off);
        v.cap = static_cast<uint32_t>(f->cap);
        v.avail = static_cast<uint32_t>(t.size >= off + f->cap ? t.size - off : f->cap);
        v.list = f->list;
        v.elem = elem;
        return true;
    }

    // A condition member is tested as the block's spec writes it.
    static bool writtenAsElem(const ZkItem& block, std::string_view label) {
        for (const ZkItem& i : block.items)
            if (i.kind == ZkItem::Kind::Elem && label == i.label)
                return true;
        return false;
    }

    bool conditions(const ZkItem& it, const EdTable& own, const EdTable* parent, Op& op) {
        for (const std::string& l : it.whenSet) {
            ValRef v;
            if (!ref(own, l, v, writtenAsElem(it, l)))
                return false;
            op.whenSet.push_back(v);
        }
        op.whenAll = it.whenAll;
        if (!it.whenLabel.empty()) {
            op.hasWhen = true;
            op.whenValue = it.whenValue;
            if (!ref(own, it.whenLabel, op.whenRef, false))
                return false;
        }
        if (it.bits != 0 && !it.bitsLabel.empty()) {
            std::size_t off = 0;
            if (const EdField* f = findLabel(own, it.bitsLabel, off);
                f && (f->kind == EdKind::Whole || f->kind == EdKind::Byte)) {
                op.hasBits = true;
                op.bits = it.bits;
                if (!ref(own, it.bitsLabel, op.bitsRef, false))
                    return false;
            }
        }
        if (!it.parentLabel.empty()) {
            op.hasParent = true;
            op.parentValue = it.parentValue;
            if (!parent || !ref(*parent, it.parentLabel, op.parentRef, false))
                return false;
        }
        return true;
    }

    // Binds the items of an element whose record has table `t`.
    bool items(const std::vector<ZkItem>& list, const EdTable& t, Op& into) {
        for (const ZkItem& it : list) {
            Op op;
            if (!item(it, t, op))
                return false;
            (it.kind == ZkItem::Kind::Attr ? into.attrs : into.kids).push_back(std::move(op));
        }
        return true;
    }

    bool item(const ZkItem& it, const EdTable& t, Op& op) {
        op.kind = it.kind;
        op.form = it.form;
        op.always = it.flags & ZK_ALWAYS;
        op.utf8 = it.flags & ZK_UTF8;
        const std::string name = it.xml;
        switch (it.kind) {
        case ZkItem::Kind::Attr:
            op.open = piece(" " + name + "=\"");
            op.close = piece("\"");
            return ref(t, it.label, op.v, false) && valueKind(it, op);
        case ZkItem::Kind::Elem:
            op.open = piece("<n1:" + name + ">");
            op.close = piece("</n1:" + name + ">");
            return ref(t, it.label, op.v, true) && valueKind(it, op);
        case ZkItem::Kind::Choice:
            for (const ZkItem& c : it.items) {
                Op k;
                if (!item(c, t, k))
                    return false;
                op.kids.push_back(std::move(k));
            }
            return true;
        case ZkItem::Kind::Block:
        case ZkItem::Kind::List: {
            op.open = piece("<n1:" + name);
            std::size_t off = 0;
            const EdField* f = findLabel(t, it.label, off);
            const EdKind want = it.kind == ZkItem::Kind::Block ? EdKind::Block : EdKind::List;
            if (!f || f->kind != want || !f->nested || (want == EdKind::List && !f->list)) {
                error = std::string(t.name) + ": " + it.label;
                return false;
            }
            op.offset = static_cast<uint32_t>(off);
            op.v.kind = want;
            op.v.offset = static_cast<uint32_t>(off);
            op.v.list = f->list;
            if (!conditions(it, *f->nested, &t, op) || !items(it.items, *f->nested, op))
                return false;
            op.close = piece("</n1:" + name + ">");
            return true;
        }
        }
        return false;
    }

    bool valueKind(const ZkItem& it, Op& op) {
        const EdKind k = op.v.kind;
        bool ok = false;
        switch (it.form) {
        case ZkForm::Text:
            ok = isText(k);
            break;
        case ZkForm::Number:
            ok = isText(k) || k == EdKind::Whole || k == EdKind::Byte;
            break;
        case ZkForm::Amount:
            ok = k == EdKind::Amount;
            break;
        case ZkForm::Date:
            ok = k == EdKind::Date || k == EdKind::Whole;
            break;
        case ZkForm::Time:
            ok = k == EdKind::Time || k == EdKind::TimeShift || k == EdKind::Whole;
            break;
        }
        if (!ok)
            error = "form of " + it.label;
        op.forms = formsFor(op.kind == ZkItem::Kind::Attr, op.utf8);
        return ok;
    }
};

// Whether a block or list entry with record `rec` (inside `parent`) is written.
bool written(const Op& op, const void* rec, const void* parent) {
    if (op.hasParent && textOf(parent, op.parentRef) != op.parentValue)
        return false;
    if (op.hasWhen && textOf(rec, op.whenRef) != op.whenValue)
        return false;
    if (op.hasBits && (static_cast<uint64_t>(wholeOf(rec, op.bitsRef)) & op.bits) != 0)
        return true;
    if (op.whenSet.empty())
        return true;
    for (const ValRef& v : op.whenSet) {
        const bool set = valueSet(rec, v);
        if (op.whenAll && !set)
            return false;
        if (!op.whenAll && set)
            return true;
    }
    return op.whenAll;
}

// The bytes of a record a bound text reads: each value's first bytes (a text's head, where
// most values end), a list's own handle (its entries stand elsewhere).
constexpr std::size_t kReadAhead = 32;
struct Reads {
    std::vector<std::pair<uint32_t, uint32_t>> spans;

    void add(std::size_t from, std::size_t n) {
        if (n)
            spans.emplace_back(static_cast<uint32_t>(from), static_cast<uint32_t>(from + n));
    }
    void value(const ValRef& v, std::size_t base) {
        switch (v.kind) {
        case EdKind::Block:
            return;
        case EdKind::List:
            add(base + v.offset, sizeof(std::vector<char>));
            return;
        case EdKind::Text:
        case EdKind::TextNum:
        case EdKind::Xmlns:
            add(base + v.offset, std::min<std::size_t>(v.cap, kReadAhead));
            return;
        case EdKind::Byte:
            add(base + v.offset, 1);
            return;
        case EdKind::Amount:
            add(base + v.offset, sizeof(int64_t));
            return;
        default:
            add(base + v.offset, sizeof(int32_t));
            return;
        }
    }
    void op(const Op& o, std::size_t base) {
        if (o.kind == ZkItem::Kind::List) {
            value(o.v, base);
            return;
        }
        const std::size_t own = o.kind == ZkItem::Kind::Block ? base + o.offset : base;
        if (o.kind == ZkItem::Kind::Attr || o.kind == ZkItem::Kind::Elem)
            value(o.v, base);
        if (o.hasParent)
            value(o.parentRef, base);
        if (o.hasWhen)
            value(o.whenRef, own);
        if (o.hasBits)
            value(o.bitsRef, own);
        for (const ValRef& v : o.whenSet)
            value(v, own);
        for (const Op& a : o.attrs)
            op(a, own);
        for (const Op& k : o.kids)
            op(k, own);
    }
    // Where to ask for them: in each stretch of spans less than a line apart (no whole line
    // lies between two such spans), its start, every 64 bytes after it and its last byte, so
    // that every line the spans touch is asked for wherever the record stands.
    std::vector<uint32_t> fetches() {
        std::sort(spans.begin(), spans.end());
        std::vector<std::pair<uint32_t, uint32_t>> m;
        for (const auto& s : spans)
            if (!m.empty() && s.first < m.back().second + 64)
                m.back().second = std::max(m.back().second, s.second);
            else
                m.push_back(s);
        std::vector<uint32_t> at;
        for (const auto& [from, to] : m) {
            for (uint32_t b = from; b < to; b += 64)
                at.push_back(b);
            if (at.back() != to - 1)
                at.push_back(to - 1);
        }
        return at;
    }
};

struct Builder {
    Sink& out;

    // One attribute or text element; false when it is left out.
    bool value(const Op& op, const void* rec, bool force) {
        const bool attr = op.kind == ZkItem::Kind::Attr;
        const bool always = op.always || force;
        if (op.form == ZkForm::Text) {
            // An empty member is told by its first byte.
            const char* p = at(rec, op.v.offset);
            if (!always && *p == '\0')
                return false;
            return out.text(op.open, p, op.v.cap, op.v.avail, op.close, *op.forms, attr, always);
        }
        const int64_t n = wholeOf(rec, op.v);
        if (n == 0 && !always)
            return false;
        out.scalar(op.open, op.form, n, op.close);
        return true;
    }

    void element(const Op& op, const void* rec) {
        out.put(op.open);
        for (const Op& a : op.attrs)
            value(a, rec, false);
        out.put('>');
        children(op, rec);
        out.put(op.close);
    }

    void children(const Op& op, const void* rec) {
        for (const Op& k : op.kids) {
            switch (k.kind) {
            case ZkItem::Kind::Elem:
                value(k, rec, false);
                break;
            case ZkItem::Kind::Choice:
                for (std::size_t i = 0; i < k.kids.size(); ++i) {
                    const Op& c = k.kids[i];
                    const bool last = i + 1 == k.kids.size();
                    if (last || valueSet(rec, c.v)) {
                        value(c, rec, last);
                        break;
                    }
                }
                break;
            case ZkItem::Kind::Block: {
                const void* g = at(rec, k.offset);
                if (written(k, g, rec))
                    element(k, g);
                break;
            }
            case ZkItem::Kind::List: {
                const void* vec = at(rec, k.offset);
                const std::size_t n = k.v.list->count(vec);
                for (std::size_t i = 0; i < n; ++i) {
                    const void* e = k.v.list->at(vec, i);
                    if (written(k, e, rec))
                        element(k, e);
                }
                break;
            }
            case ZkItem::Kind::Attr:
                break;
            }
        }
    }
};

} // namespace
} // namespace zktext

ZkText::ZkText(const ZkSpec& spec, const EdTable& table) : type_(spec.type) {
    root_ = std::make_unique<Op>();
    for (const EdField& f : table.fields)
        if (f.kind == EdKind::Xmlns) {
            nsOffset_ = f.offset;
            nsCap_ = f.cap;
        }
    sigOffset_ = edSigValueOffset(table);
    zktext::Binder b{{}, pieces_};
    root_->open = b.piece("<n1:" + spec.type);
    root_->nsOpen = b.piece(" xmlns:n1=\"");
    root_->nsClose = b.piece("\"");
    if (!nsCap_)
        b.error = std::string(table.name) + ": XMLNS";
    else
        b.items(spec.items, table, *root_);
    error_ = b.error;
    root_->close = b.piece("</n1:" + spec.type + ">");
    if (bound()) {
        zktext::Reads reads;
        reads.add(nsOffset_, zktext::kReadAhead);
        reads.op(*root_, 0);
        fetches_ = reads.fetches();
    }
}

ZkText::~ZkText() = default;

bool ZkText::build(void* rec, std::string& out, cUFEBC* log) const {
    if (!bound())
        return false;
    out.resize(write(rec, out, out.size(), log));
    return true;
}

std::string_view ZkText::buildIn(void* rec, std::string& room, cUFEBC* log) const {
    if (!bound())
        return {};
    const std::size_t n = write(rec, room, 0, log); // the room may move while it is written
    return {room.data(), n};
}

gSigValue* ZkText::sigValue(void* rec) const {
    return sigOffset_ < 0 ? nullptr
                          : reinterpret_cast<gSigValue*>(static_cast<char*>(rec) + sigOffset_);
}

void ZkText::prefetch(const void* rec) const {
    const char* r = static_cast<const char*>(rec);
    for (const uint32_t at : fetches_)
        __builtin_prefetch(r + at);
}

std::size_t ZkText::write(void* rec, std::string& out, std::size_t at, cUFEBC* log) const {
    prefetch(rec);
    char* ns = static_cast<char*>(rec) + nsOffset_;
    std::string_view nsText(ns, fixed_text_detail::lengthUpTo(ns, nsCap_ - 1));
    if (trim(nsText).empty()) {
        if (log)
            log->mXML_LogStr("cUFEBC_ZK.mNK_Begin не задан XMLNS у " + type_, 1);
        const std::size_t n = std::min(zktext::kZkEdNs.size(), nsCap_ - 1);
        std::memcpy(ns, zktext::kZkEdNs.data(), n);
        ns[n] = '\0';
        nsText = std::string_view(ns, n);
    }
    // A payment's text takes a kilobyte or two.
    zktext::Sink sink(out, at, 2048, pieces_);
    zktext::Builder b{sink};
    sink.put(root_->open);
    sink.escaped(root_->nsOpen, nsText, root_->nsClose, *zktext::formsFor(true, false));
    for (const Op& a : root_->attrs)
        b.value(a, rec, false);
    sink.put('>');
    b.children(*root_, rec);
    sink.put(root_->close);
    return sink.n;
}

const ZkSpec* zkSpec(std::string_view type) {
    const EdType* t = edRegistry().find(type);
    return t ? t->zkSpec.get() : nullptr;
}

std::vector<std::string> zkSpecTypes() {
    std::vector<std::string> v;
    for (const auto& t : edRegistry().types())
        if (t->zkSpec)
            v.push_back(t->name);
    return v;
}

} // namespace tq
