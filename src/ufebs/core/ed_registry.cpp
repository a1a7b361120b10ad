#include "ufebs/core/ed_registry.h"

#include "common/tqxml.h"
#include "platform/chunk_text.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_view.h"
#include "ufebs/core/ufebs.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tq {

namespace {

// The three digits of a name "EDddd" as a number, -1 for a name of another form.
int edNameDigits(std::string_view n) {
    if (n.size() != 5 || n[0] != 'E' || n[1] != 'D')
        return -1;
    const unsigned a = static_cast<unsigned char>(n[2]) - '0',
                   b = static_cast<unsigned char>(n[3]) - '0',
                   c = static_cast<unsigned char>(n[4]) - '0';
    return a < 10 && b < 10 && c < 10 ? static_cast<int>(a * 100 + b * 10 + c) : -1;
}

// Offset of the row named `xml` at the top of the table (-1 when there is none).
long rowOffset(const EdTable& t, std::string_view xml) {
    for (const EdField& f : t.fields)
        if (xml == f.xml && f.kind != EdKind::Block)
            return static_cast<long>(f.offset);
    return -1;
}

} // namespace

// ---- EdRecord -------------------------------------------------------------------------------

struct EdRecord::State {
    // The handles that share the state.
    std::atomic<uint32_t> refs{1};
    uint32_t size = 0;
    uint32_t held = 0; // bytes in `bytes`
    // The packed bytes point to nothing (made from rows of plain bytes only): dropping them lets
    // go of everything.
    bool ownsNothing = false;
    // The packed bytes stand right after the state, in its allocation (packedFrom); otherwise
    // they are an array of their own (pack).
    bool inlineBytes = false;
    // The state stands in a chunk of the store the day's texts stand in (text_chunks), not in a
    // heap block of its own: a day's hundreds of thousands of packed records (packedFrom) cost
    // no heap call each, and stand side by side with the texts of their rows.
    bool inChunk = false;
    // Set while the record is whole: the fast path of get().
    std::atomic<void*> ready{nullptr};
    std::shared_ptr<void> whole;
    std::shared_ptr<void> (*make)() = nullptr;
    // The packed form: the record's stretches of non-zero bytes in order, each as the count of
    // zero bytes before it and its length (numbers in groups of 7 bits, low group first) and
    // then its bytes. A few zero bytes between two stretches stay inside one. nullptr while the
    // record is whole.
    unsigned char* bytes = nullptr;
    // Packed along a layout (packedAlong): the bytes are its pieces' instead.
    const Layout* layout = nullptr;

    // A state with room for `extra` packed bytes after it, in a block of its own: in a chunk when
    // there are packed bytes and the block is small, in the heap otherwise.
    static State* create(std::size_t extra) {
        static_assert(sizeof(State) % alignof(State) == 0);
        static_assert(alignof(State) <= text_chunks::kBlockAlign);
        const bool chunk = extra && sizeof(State) + extra <= text_chunks::kMaxBlock;
        void* m = chunk ? text_chunks::takeBlock(sizeof(State) + extra)
                        : ::operator new(sizeof(State) + extra);
        State* st = ::new (m) State;
        st->inChunk = chunk;
        if (extra) {
            st->bytes = reinterpret_cast<unsigned char*>(st + 1);
            st->inlineBytes = true;
        }
        return st;
    }
    void dropBytes() {
        if (!inlineBytes)
            delete[] bytes;
        bytes = nullptr;
        held = 0;
    }
    // What the packed bytes hold beyond themselves (a compact text's heap) is let go through a
    // whole record made of them.
    ~State();
};

void EdRecord::retain(State* s) noexcept {
    s->refs.fetch_add(1, std::memory_order_relaxed);
}

void EdRecord::release(State* s) noexcept {
    // The one handle left needs no atomic step: no other handle can take the state meanwhile.
    if (s->refs.load(std::memory_order_acquire) != 1 &&
        s->refs.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    const bool chunk = s->inChunk;
    s->~State();
    if (chunk)
        text_chunks::drop(reinterpret_cast<const char*>(s));
    else
        ::operator delete(s);
}

namespace {
// Making a packed record whole is rare (a window, a writer, a copy compared): one lock for all.
std::mutex& wholeLock() {
    static std::mutex m;
    return m;
}

// Fewer zero bytes than this between two stretches cost less inside one than a new header.
constexpr std::size_t kZeroGap = 4;

// The first non-zero byte at or after `from` (`size` when there is none); zero bytes are
// passed over 32, then eight at a time.
std::size_t nextNonZero(const unsigned char* p, std::size_t from, std::size_t size) {
    if constexpr (std::endian::native == std::endian::little) {
        for (; from < size && from % 8; ++from)
            if (p[from])
                return from;
#if defined(__SSE2__)
        // Most of a large record is zero: 128 bytes a step, then the 16 that hold the byte.
        const __m128i zero = _mm_setzero_si128();
        auto load = [&](std::size_t at) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        };
        for (; from + 128 <= size; from += 128) {
            const __m128i a = _mm_or_si128(_mm_or_si128(load(from), load(from + 16)),
                                           _mm_or_si128(load(from + 32), load(from + 48)));
            const __m128i b = _mm_or_si128(_mm_or_si128(load(from + 64), load(from + 80)),
                                           _mm_or_si128(load(from + 96), load(from + 112)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(a, b), zero)) != 0xFFFF)
                break;
        }
        for (; from + 16 <= size; from += 16) {
            const unsigned nonZero =
                ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(load(from), zero))) &
                0xFFFFu;
            if (nonZero)
                return from + static_cast<std::size_t>(std::countr_zero(nonZero));
        }
#endif
        for (; from + 32 <= size; from += 32) {
            uint64_t w[4];
            std::memcpy(w, p + from, sizeof w);
            if (w[0] | w[1] | w[2] | w[3])
                break;
        }
        for (; from + 8 <= size; from += 8) {
            uint64_t w;
            std::memcpy(&w, p + from, 8);
            if (w)
                return from + static_cast<std::size_t>(std::countr_zero(w)) / 8;
        }
    }
    while (from < size && !p[from])
        ++from;
    return from;
}

// The end of the stretch that starts at the non-zero byte `from`: the first of kZeroGap zero
// bytes in a row, or the record's end.
std::size_t stretchEnd(const unsigned char* p, std::size_t from, std::size_t size) {
    static_assert(kZeroGap == 4);
    // The first place after `from` where four zero bytes begin (the byte before it is then not
    // zero), sixteen places a step; near the record's end, byte by byte.
    std::size_t j = from + 1;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; j + 16 <= size; j += 13) {
        const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + j)), zero)));
        const unsigned run = m & (m >> 1) & (m >> 2) & (m >> 3) & 0x1FFFu;
        if (run)
            return j + static_cast<std::size_t>(std::countr_zero(run));
    }
#endif
    std::size_t end = j;
    for (std::size_t i = j; i < size; ++i) {
        if (p[i])
            end = i + 1;
        else if (i + 1 - end >= kZeroGap)
            break;
    }
    return end;
}

std::size_t numberBytes(std::size_t v) {
    std::size_t n = 1;
    for (; v >= 0x80; v >>= 7)
        ++n;
    return n;
}

unsigned char* putNumber(unsigned char* o, std::size_t v) {
    for (; v >= 0x80; v >>= 7)
        *o++ = static_cast<unsigned char>(v | 0x80);
    *o++ = static_cast<unsigned char>(v);
    return o;
}

const unsigned char* getNumber(const unsigned char* i, std::size_t& v) {
    v = 0;
    for (unsigned shift = 0;; shift += 7) {
        const unsigned char b = *i++;
        v |= static_cast<std::size_t>(b & 0x7f) << shift;
        if (!(b & 0x80))
            return i;
    }
}
} // namespace

namespace {

// ---- Spare records ----------------------------------------------------------------------------

// At most this many bytes of spare records per type: a packet of a few thousand payments reads
// them all before it keeps them.
constexpr std::size_t kSpareBytes = std::size_t(32) << 20;

struct SparePool {
    EdSpareKind kind;
    std::size_t most = 0;
    std::vector<std::shared_ptr<void>> spare;
};

std::mutex& spareLock() {
    static std::mutex m;
    return m;
}

// The pools of the types that keep spares (a few: the payments and the service messages).
std::vector<std::unique_ptr<SparePool>>& sparePools() {
    static std::vector<std::unique_ptr<SparePool>> pools;
    return pools;
}

SparePool* poolOfLocked(std::shared_ptr<void> (*make)()) {
    for (const auto& p : sparePools())
        if (p->kind.make == make)
            return p.get();
    return nullptr;
}

// The kind of the type made by `make` when it keeps spares (copied: the pools never go).
bool spareKindOf(std::shared_ptr<void> (*make)(), EdSpareKind& kind) {
    std::lock_guard<std::mutex> g(spareLock());
    const SparePool* p = poolOfLocked(make);
    if (p)
        kind = p->kind;
    return p != nullptr;
}

// Keeps a cleared record (all its bytes zero) for the next make() of its type; one beyond the
// pool's bound, or of a type without spares, goes.
void giveSpare(std::shared_ptr<void> (*make)(), std::shared_ptr<void> rec) {
    std::unique_lock<std::mutex> g(spareLock());
    SparePool* p = poolOfLocked(make);
    if (p && p->spare.size() < p->most) {
        p->spare.push_back(std::move(rec));
        return;
    }
    g.unlock();
    rec.reset();
}

// A cleared record of the packed one's type with its words laid back in: it owns what they point
// to from now on.
std::shared_ptr<void> unpacked(const unsigned char* in, std::size_t held, std::size_t size,
                               std::shared_ptr<void> (*make)(), bool cleared) {
    std::shared_ptr<void> w = make();
    auto* out = static_cast<unsigned char*>(w.get());
    if (!cleared)
        std::memset(out, 0, size);
    const unsigned char* const end = in + held;
    std::size_t at = 0;
    while (in < end) {
        std::size_t zeros, len;
        in = getNumber(getNumber(in, zeros), len);
        at += zeros;
        std::memcpy(out + at, in, len);
        in += len;
        at += len;
    }
    return w;
}

// A cleared record of the layout's type with the pieces of a record packed along it laid back.
std::shared_ptr<void> laidBack(const unsigned char* in, const EdRecord::Layout& l, bool cleared) {
    std::shared_ptr<void> w = l.make();
    auto* out = static_cast<unsigned char*>(w.get());
    if (!cleared)
        std::memset(out, 0, l.size);
    for (const EdRecord::Layout::Piece& p : l.pieces) {
        std::size_t n = p.bytes;
        if (p.lengthBytes) {
            n = in[0];
            if (p.lengthBytes == 2)
                n |= std::size_t(in[1]) << 8;
            in += p.lengthBytes;
        }
        std::memcpy(out + p.at, in, n);
        in += n;
    }
    return w;
}

} // namespace

void edEnableSpares(const EdSpareKind& kind) {
    if (!kind.make || !kind.renew || kind.size == 0)
        return;
    std::lock_guard<std::mutex> g(spareLock());
    if (poolOfLocked(kind.make))
        return;
    auto p = std::make_unique<SparePool>();
    p->kind = kind;
    p->most = std::max<std::size_t>(1, kSpareBytes / kind.size);
    sparePools().push_back(std::move(p));
}

std::shared_ptr<void> edTakeSpare(std::shared_ptr<void> (*make)()) {
    std::lock_guard<std::mutex> g(spareLock());
    SparePool* p = poolOfLocked(make);
    if (!p || p->spare.empty())
        return {};
    std::shared_ptr<void> r = std::move(p->spare.back());
    p->spare.pop_back();
    return r;
}

EdRecord::State::~State() {
    if (!bytes || !make || ownsNothing || layout) {
        dropBytes();
        return;
    }
    EdSpareKind kind;
    if (!spareKindOf(make, kind)) {
        (void)unpacked(bytes, held, size, make, false);
        dropBytes();
        return;
    }
    // A plain record's bytes own nothing; otherwise what its words point to is let go through a
    // record made of them, which is then cleared and kept for the next make().
    if (!kind.plain) {
        std::shared_ptr<void> w = unpacked(bytes, held, size, make, true);
        kind.renew(w.get());
        giveSpare(make, std::move(w));
    }
    dropBytes();
}

EdRecord::EdRecord(std::shared_ptr<void> whole) {
    if (!whole)
        return;
    s_ = State::create(0);
    s_->ready.store(whole.get(), std::memory_order_relaxed);
    s_->whole = std::move(whole);
}

void* EdRecord::get() const {
    if (!s_)
        return nullptr;
    if (void* p = s_->ready.load(std::memory_order_acquire))
        return p;
    std::lock_guard<std::mutex> g(wholeLock());
    if (void* p = s_->ready.load(std::memory_order_relaxed))
        return p;
    State& st = *s_;
    EdSpareKind kind;
    const bool cleared = spareKindOf(st.make, kind);
    std::shared_ptr<void> w = st.layout ? laidBack(st.bytes, *st.layout, cleared)
                                        : unpacked(st.bytes, st.held, st.size, st.make, cleared);
    st.dropBytes();
    st.layout = nullptr;
    st.whole = std::move(w);
    st.ready.store(st.whole.get(), std::memory_order_release);
    return st.whole.get();
}

namespace {
using Stretches = std::vector<std::pair<uint32_t, uint32_t>>;

// The stretches of a whole record's image of `size` bytes, and the bytes their packed form
// takes.
std::size_t collectStretches(const unsigned char* in, std::size_t size, Stretches& out) {
    out.clear();
    std::size_t total = 0, last = 0;
    for (std::size_t at = nextNonZero(in, 0, size); at < size; at = nextNonZero(in, last, size)) {
        const std::size_t end = stretchEnd(in, at, size);
        out.emplace_back(static_cast<uint32_t>(at), static_cast<uint32_t>(end));
        total += numberBytes(at - last) + numberBytes(end - at) + (end - at);
        last = end;
    }
    return total;
}

// The bytes of p[0, 32) that are not zero, as bits (bit k: byte k).
inline uint32_t nonZero32(const unsigned char* p) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const auto lo = static_cast<uint32_t>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), zero)));
    const auto hi = static_cast<uint32_t>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), zero)));
    return ~(lo | (hi << 16));
#else
    uint32_t m = 0;
    for (unsigned k = 0; k < 32; ++k)
        m |= uint32_t(p[k] != 0) << k;
    return m;
#endif
}

// Copies and clears 32 bytes.
inline void copy32(unsigned char* d, const unsigned char* s) {
#if defined(__SSE2__)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16), b);
#else
    uint64_t w[4];
    std::memcpy(w, s, 32);
    std::memcpy(d, w, 32);
#endif
}
inline void clear32(unsigned char* d) {
    std::memset(d, 0, 32);
}

// Writes the packed bytes of the stretches (`total` of them, room for which `o` has) and clears
// the stretches in the image: its pointers' heap belongs to the packed bytes from now on (zero
// bytes are a relocatable record's empty state; only the stretches held anything).
void packStretches(unsigned char* o, unsigned char* in, const Stretches& stretches) {
    std::size_t last = 0;
    for (const auto& [from, to] : stretches) {
        const std::size_t n = to - from;
        o = putNumber(putNumber(o, from - last), n);
        copyShort(reinterpret_cast<char*>(o), reinterpret_cast<const char*>(in + from), n);
        o += n;
        last = to;
    }
    for (const auto& [from, to] : stretches)
        std::memset(in + from, 0, to - from);
}
// The ranges of an image zero outside them (sorted by their start, overlapping or not) made
// the spans the packing reads (mergeSpans): ranges cut at the record's end, those closer than a
// step of the scan joined. Returns the packed bytes they take at most: every byte of the blocks
// of 64 the scan reads, and the two numbers of each stretch they may hold (a stretch and the
// zero bytes after it take at least kZeroGap + 1 bytes), and the 32 bytes a copy may write past
// the end.
std::size_t mergeSpans(Stretches& ranges, std::size_t size) {
    std::size_t spans = 0;
    for (const auto& [a, b] : ranges) {
        const uint32_t to = static_cast<uint32_t>(std::min<std::size_t>(b, size));
        if (a >= to)
            continue;
        if (spans && a < ranges[spans - 1].second + 64)
            ranges[spans - 1].second = std::max(ranges[spans - 1].second, to);
        else
            ranges[spans++] = {a, to};
    }
    ranges.resize(spans);
    std::size_t scanned = 0;
    for (const auto& [a, to] : ranges)
        scanned += std::min<std::size_t>((to - a + 63) / 64 * 64, size - a);
    const std::size_t stretches = (scanned + kZeroGap) / (kZeroGap + 1) + spans;
    return scanned + stretches * 2 * numberBytes(size) + 32;
}

// The packed bytes of an image zero outside the spans mergeSpans made of its ranges, the same
// pack() makes of the whole record, written to `out` (room for as many as mergeSpans said):
// their count. Only the spans' bytes are read, and those of the scan's blocks of 64 past their
// ends. A stretch is a run of non-zero bytes with fewer than kZeroGap zero bytes between any two
// of them (those stay inside it), ending at its last non-zero byte. The spans are cleared in the
// image after.
std::size_t packSpans(unsigned char* out, unsigned char* in, std::size_t size,
                      const Stretches& ranges) {
    unsigned char* o = out;
    std::size_t last = 0, from = 0, end = 0;
    bool open = false;
    // A stretch of up to 32 bytes is copied as 32 (the room after it is written over next).
    auto close = [&] {
        const std::size_t n = end - from;
        o = putNumber(putNumber(o, from - last), n);
        if (n <= 32 && from + 32 <= size)
            copy32(o, in + from);
        else
            std::memcpy(o, in + from, n);
        o += n;
        last = end;
    };
    // A run of non-zero bytes [s, e): in the open stretch, or the start of the next one.
    auto run = [&](std::size_t s, std::size_t e) {
        if (!open || s - end >= kZeroGap) {
            if (open)
                close();
            from = s;
            open = true;
        }
        end = e;
    };
    // The runs of a block's non-zero bytes (bit k: the byte at p + k) in order.
    auto runs = [&](std::size_t p, uint64_t m) {
        while (m) {
            // The lowest run [k, e): adding its lowest bit carries to the bit past its top (to
            // none when it ends at bit 63), which also clears it.
            const uint64_t past = m + (m & (~m + 1));
            const unsigned k = static_cast<unsigned>(std::countr_zero(m));
            const unsigned e = static_cast<unsigned>(std::countr_zero(past));
            run(p + k, p + e);
            m &= past;
        }
    };
    for (const auto& [a, to] : ranges) {
        for (std::size_t p = a; p < to;) {
            // Sixty-four bytes at a time (those past the span's end are zero: the next span
            // starts 64 bytes after it or later), fewer runs cut at a block's end.
            if (p + 64 <= size) {
                runs(p, nonZero32(in + p) | uint64_t(nonZero32(in + p + 32)) << 32);
                p += 64;
                continue;
            }
            if (p + 32 > size) {
                // The record's last bytes, one at a time.
                for (; p < to; ++p)
                    if (in[p])
                        run(p, p + 1);
                break;
            }
            // Near the record's end, thirty-two bytes at a time: their non-zero bytes as bits.
            runs(p, nonZero32(in + p));
            p += 32;
        }
    }
    if (open)
        close();
    // Zero outside the spans already (for 64 bytes after each), the image may be cleared 32
    // bytes at a time past their ends.
    for (const auto& [a, to] : ranges) {
        if (a + (to - a + 31) / 32 * 32 <= size) {
            for (std::size_t p = a; p < to; p += 32)
                clear32(in + p);
        } else {
            std::memset(in + a, 0, to - a);
        }
    }
    return static_cast<std::size_t>(o - out);
}
} // namespace

void EdRecord::pack(std::size_t size, std::shared_ptr<void> (*make)()) {
    if (!s_ || !make || size == 0 || size > UINT32_MAX)
        return;
    // A packed record stays packed until get() makes it whole, under the lock.
    if (!s_->ready.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> g(wholeLock());
    State& st = *s_;
    if (!st.whole || st.whole.use_count() > 1)
        return;
    auto* in = static_cast<unsigned char*>(st.whole.get());
    // The stretches first (kept for the second pass under the lock), then the bytes.
    static Stretches stretches;
    const std::size_t total = collectStretches(in, size, stretches);
    st.ready.store(nullptr, std::memory_order_relaxed);
    st.bytes = new unsigned char[total ? total : 1];
    st.inlineBytes = false;
    packStretches(st.bytes, in, stretches);
    st.held = static_cast<uint32_t>(total);
    st.size = static_cast<uint32_t>(size);
    st.make = make;
    // Cleared, the record goes to the spares of its type.
    giveSpare(make, std::move(st.whole));
}

template <class Write> EdRecord::State* EdRecord::packedState(std::size_t most, Write write) {
    // Written straight into the room of the block the state takes when the thread's chunk has
    // room for the most it may take; otherwise written aside, and the block taken to its size.
    std::size_t total;
    State* st;
    if (char* room = text_chunks::nextBlock(sizeof(State) + most)) {
        total = write(reinterpret_cast<unsigned char*>(room) + sizeof(State));
        st = State::create(total ? total : 1);
        if (reinterpret_cast<char*>(st) != room) [[unlikely]]
            std::memcpy(st->bytes, room + sizeof(State), total);
    } else {
        thread_local std::vector<unsigned char> scratch;
        if (scratch.size() < most)
            scratch.resize(most);
        total = write(scratch.data());
        st = State::create(total ? total : 1);
        std::memcpy(st->bytes, scratch.data(), total);
    }
    st->held = static_cast<uint32_t>(total);
    return st;
}

EdRecord EdRecord::packedFrom(void* image, std::size_t size, std::shared_ptr<void> (*make)(),
                              std::vector<std::pair<uint32_t, uint32_t>>& ranges,
                              bool ownsNothing) {
    EdRecord r;
    if (!image || !make || size == 0 || size > UINT32_MAX)
        return r;
    // The ranges come in the order the message had its values, mostly the record's: sorted by
    // their start in place, one step for most.
    const auto byStart = [](const auto& x, const auto& y) { return x.first < y.first; };
    if (ranges.size() > 64) {
        std::sort(ranges.begin(), ranges.end(), byStart);
    } else if (!std::is_sorted(ranges.begin(), ranges.end(), byStart)) {
        for (std::size_t i = 1; i < ranges.size(); ++i) {
            const auto x = ranges[i];
            std::size_t j = i;
            for (; j > 0 && ranges[j - 1].first > x.first; --j)
                ranges[j] = ranges[j - 1];
            ranges[j] = x;
        }
    }
    auto* in = static_cast<unsigned char*>(image);
    const std::size_t most = mergeSpans(ranges, size);
    State* st = packedState(
        most, [&](unsigned char* out) { return packSpans(out, in, size, ranges); });
    r.s_ = st;
    st->size = static_cast<uint32_t>(size);
    st->make = make;
    st->ownsNothing = ownsNothing;
    ranges.clear();
    return r;
}

namespace {
// At most so many layouts are kept (a packet of messages of ever new shapes makes no more).
constexpr std::size_t kLayouts = 4096;
} // namespace

const EdRecord::Layout* EdRecord::laidOut(std::vector<Layout::Piece> pieces, std::size_t size,
                                          std::shared_ptr<void> (*make)()) {
    if (!make || size == 0 || size > UINT32_MAX || pieces.empty())
        return nullptr;
    Layout l;
    l.size = size;
    l.make = make;
    uint32_t end = 0;
    for (const Layout::Piece& p : pieces) {
        const bool text = p.lengthBytes != 0;
        if (p.at < end || p.bytes == 0 || p.bytes > size - p.at ||
            (text && p.lengthBytes != (p.bytes <= 256 ? 1 : 2)) || p.bytes > 0xFFFF)
            return nullptr;
        end = p.at + p.bytes;
        l.fixedBytes += text ? p.lengthBytes : p.bytes;
        l.texts += text;
        l.most += p.lengthBytes + p.bytes;
    }
    l.most += 32;
    l.pieces = std::move(pieces);
    for (std::size_t i = 0; i < l.pieces.size(); ++i)
        l.pieces[i].room =
            (i + 1 < l.pieces.size() ? l.pieces[i + 1].at : static_cast<uint32_t>(size)) -
            l.pieces[i].at;
    // Found by a hash of what tells layouts apart: a day of messages of ever new shapes asks
    // here for each, and is not made to compare it with every layout kept.
    std::size_t h = std::hash<std::size_t>()(size) ^ (reinterpret_cast<std::uintptr_t>(make) * 31);
    for (const Layout::Piece& p : l.pieces)
        h = (h ^ (std::size_t(p.at) << 20 ^ std::size_t(p.bytes) << 2 ^ p.lengthBytes)) *
            0x9E3779B97F4A7C15ull;
    // Never freed: a record packed along a layout may live as long as the program.
    static std::mutex lock;
    static auto* kept = new std::unordered_multimap<std::size_t, std::unique_ptr<const Layout>>;
    std::lock_guard<std::mutex> g(lock);
    for (auto [it, end] = kept->equal_range(h); it != end; ++it) {
        const Layout& k = *it->second;
        if (k.size == l.size && k.make == l.make && k.pieces == l.pieces)
            return &k;
    }
    if (kept->size() >= kLayouts)
        return nullptr;
    return kept->emplace(h, std::make_unique<const Layout>(std::move(l)))->second.get();
}

namespace {
// Clears the n bytes at p, n at most 32, in a few stores of its own.
inline void clearShort(unsigned char* p, std::size_t n) {
    const uint64_t z = 0;
    if (n >= 16) {
        std::memcpy(p, &z, 8);
        std::memcpy(p + 8, &z, 8);
        std::memcpy(p + n - 16, &z, 8);
        std::memcpy(p + n - 8, &z, 8);
    } else if (n >= 8) {
        std::memcpy(p, &z, 8);
        std::memcpy(p + n - 8, &z, 8);
    } else if (n >= 4) {
        std::memcpy(p, &z, 4);
        std::memcpy(p + n - 4, &z, 4);
    } else if (n >= 2) {
        // (Written out: a loop of byte stores is made a call to memset.)
        std::memcpy(p, &z, 2);
        std::memcpy(p + n - 2, &z, 2);
    } else if (n == 1) {
        p[0] = 0;
    }
}

// Clears the n bytes at p, 32 < n <= kClearStepsMost, 32 bytes at a time, the last step ending
// at the end: a few stores where a call to memset would cost more.
constexpr std::size_t kClearStepsMost = 256;
inline void clearSteps(unsigned char* p, std::size_t n) {
    for (std::size_t k = 0; k + 32 < n; k += 32)
        clear32(p + k);
    clear32(p + n - 32);
}

// The bytes a record packed along the layout holds of the image, written to `out` (room for
// layout.most bytes): their count. The pieces are cleared in the image as they are copied. A
// piece with room to the next one for its bytes rounded up to 32 is copied and cleared 32 bytes
// at a time (what a copy writes past the piece is written over by the next, or is past the
// end; what lies between is zero); any other exactly.
std::size_t packPieces(unsigned char* out, unsigned char* in, const EdRecord::Layout& l,
                       const uint32_t* lengths) {
    unsigned char* o = out;
    const uint32_t* len = lengths;
    for (const EdRecord::Layout::Piece& p : l.pieces) {
        unsigned char* from = in + p.at;
        std::size_t n = p.bytes;
        if (p.lengthBytes) {
            n = std::min(*len++, p.bytes);
            o[0] = static_cast<unsigned char>(n);
            o[1] = static_cast<unsigned char>(n >> 8);
            o += p.lengthBytes;
        }
        if (((n + 31) & ~std::size_t(31)) <= p.room) {
            for (std::size_t k = 0; k < n; k += 32) {
                copy32(o + k, from + k);
                clear32(from + k);
            }
        } else if (n <= 32) {
            copyShort(reinterpret_cast<char*>(o), reinterpret_cast<const char*>(from), n);
            clearShort(from, n);
        } else {
            std::memcpy(o, from, n);
            if (n <= kClearStepsMost)
                clearSteps(from, n);
            else
                std::memset(from, 0, n);
        }
        o += n;
    }
    return static_cast<std::size_t>(o - out);
}
} // namespace

EdRecord EdRecord::packedAlong(void* image, const Layout& l, const uint32_t* lengths) {
    auto* in = static_cast<unsigned char*>(image);
    State* st =
        packedState(l.most, [&](unsigned char* out) { return packPieces(out, in, l, lengths); });
    EdRecord r;
    r.s_ = st;
    st->size = static_cast<uint32_t>(l.size);
    st->make = l.make;
    st->ownsNothing = true;
    st->layout = &l;
    return r;
}

bool EdRecord::packed() const {
    return s_ && s_->ready.load(std::memory_order_acquire) == nullptr;
}

std::size_t EdRecord::heldBytes(std::size_t size) const {
    if (!s_)
        return 0;
    std::lock_guard<std::mutex> g(wholeLock());
    return s_->whole ? size : s_->held;
}

std::shared_ptr<void> EdRecord::shared() const {
    if (!get())
        return {};
    std::lock_guard<std::mutex> g(wholeLock());
    return s_->whole;
}

namespace {

// Fillings and steps left to the registry's first use, run in order by the first caller.
struct PendingFills {
    std::recursive_mutex lock;
    std::deque<std::function<void()>> steps;
    bool running = false;
};
std::atomic<bool> gFillPending{false};

PendingFills& pendingFills() {
    static PendingFills p;
    return p;
}

// Runs what is pending; the thread running it passes through again, any other waits.
void runPendingFills() {
    PendingFills& p = pendingFills();
    std::lock_guard<std::recursive_mutex> g(p.lock);
    if (p.running)
        return;
    p.running = true;
    struct Done {
        PendingFills& p;
        ~Done() { p.running = false; }
    } done{p};
    while (!p.steps.empty()) {
        std::function<void()> step = std::move(p.steps.front());
        p.steps.pop_front();
        step();
    }
    gFillPending.store(false, std::memory_order_release);
}

} // namespace

int edNumberOfName(std::string_view name) {
    const int d = edNameDigits(name);
    return d >= 100 ? d : 0;
}

EdRegistry& edRegistry() {
    static EdRegistry r;
    if (gFillPending.load(std::memory_order_acquire)) [[unlikely]]
        runPendingFills();
    return r;
}

void edFillRegistryOnFirstUse(std::function<void()> fill) {
    PendingFills& p = pendingFills();
    std::lock_guard<std::recursive_mutex> g(p.lock);
    p.steps.push_back(std::move(fill));
    gFillPending.store(true, std::memory_order_release);
}

void edWhenRegistryFilled(std::function<void()> step) {
    {
        PendingFills& p = pendingFills();
        std::lock_guard<std::recursive_mutex> g(p.lock);
        if (gFillPending.load(std::memory_order_acquire)) {
            p.steps.push_back(std::move(step));
            return;
        }
    }
    step();
}

std::string EdType::slotNames() const {
    std::string s;
    auto put = [&](bool has, const char* name) {
        if (!has)
            return;
        if (!s.empty())
            s += ' ';
        s += name;
    };
    put(bool(read), "read");
    put(bool(write), "write");
    put(bool(load), "load");
    put(bool(release), "release");
    put(bool(defaultFileName), "name");
    put(bool(view), "view");
    put(bool(viewByRef), "byref");
    put(bool(print), "print");
    put(bool(createZK), "zk");
    put(bool(checkZK), "zkcheck");
    put(bool(viewZK), "zkview");
    put(bool(create), "create");
    put(bool(link), "link");
    put(bool(dayRows), "dayrows");
    return s;
}

EdCarry EdType::carriage(std::string_view packet, const cUFEBC& u) const {
    for (const EdCarriage& c : carriedBy)
        if (c.packet == packet)
            return c.decide ? c.decide(u) : c.as;
    return EdCarry::No;
}

void EdRegistry::applyDescription(EdType& t) const {
    for (const EdDescription& d : descriptions_) {
        if (d.name != t.name)
            continue;
        if (t.title.empty()) {
            t.title = d.title;
            t.offer = d.offer;
        }
        if (t.carriedBy.empty())
            t.carriedBy = d.carriedBy;
        if (!t.zkSpec)
            t.zkSpec = d.zkSpec;
        return;
    }
}

void EdRegistry::describe(std::vector<EdDescription> descriptions) {
    for (EdDescription& d : descriptions) {
        auto it = std::find_if(descriptions_.begin(), descriptions_.end(),
                               [&](const EdDescription& e) { return e.name == d.name; });
        // The position, not the iterator, outlives the push_back, which may move the list.
        const std::size_t at = static_cast<std::size_t>(it - descriptions_.begin());
        if (it != descriptions_.end())
            *it = std::move(d);
        else
            descriptions_.push_back(std::move(d));
        const std::string& name = descriptions_[at].name;
        for (const auto& t : types_)
            if (t->name == name)
                applyDescription(*t);
    }
}

void EdRegistry::add(EdType t) {
    applyDescription(t);
    if (t.table) {
        t.offEDNo = rowOffset(*t.table, "EDNo");
        t.offEDDate = rowOffset(*t.table, "EDDate");
        t.offEDAuthor = rowOffset(*t.table, "EDAuthor");
        t.offFileId = t.table->fileIdOffset;
        t.offSigValue = edSigValueOffset(*t.table);
    }
    auto it = std::find_if(types_.begin(), types_.end(),
                           [&](const auto& p) { return p->name == t.name; });
    if (it != types_.end()) {
        **it = std::move(t);
        return;
    }
    types_.push_back(std::make_unique<EdType>(std::move(t)));
    std::stable_sort(types_.begin(), types_.end(), [](const auto& a, const auto& b) {
        if (a->number != b->number)
            return a->number < b->number;
        return a->name < b->name;
    });
    byEdName_.fill(nullptr);
    for (const auto& p : types_)
        if (const int k = edNameDigits(p->name); k >= 0)
            byEdName_[static_cast<std::size_t>(k)] = p.get();
}

const EdType* EdRegistry::find(std::string_view name) const {
    // Names are unique, so the one a name of that form names is the one the search finds.
    if (const int k = edNameDigits(name); k >= 0)
        return byEdName_[static_cast<std::size_t>(k)];
    for (const auto& t : types_)
        if (t->name == name)
            return t.get();
    return nullptr;
}

EdType* EdRegistry::findMutable(std::string_view name) {
    // The registry owns its types: the one it finds is its own to change.
    return const_cast<EdType*>(std::as_const(*this).find(name));
}

const EdType* EdRegistry::find(int number) const {
    for (const auto& t : types_)
        if (t->number == number && number != 0)
            return t.get();
    return nullptr;
}

bool EdRegistry::listedPayment(std::string_view name) const {
    const EdType* t = find(name);
    return t && t->payment && !t->presented;
}

bool EdRegistry::listedPayment(int number) const {
    const EdType* t = find(number);
    return t && t->payment && !t->presented;
}

bool EdRegistry::bindView(std::string_view name, EdType::ViewFn view) {
    for (const auto& t : types_)
        if (t->name == name) {
            t->view = std::move(view);
            return true;
        }
    return false;
}

bool EdRegistry::bindViewTexts(std::string_view name, EdType::ViewTextsFn view) {
    for (const auto& t : types_)
        if (t->name == name) {
            t->viewTexts = std::move(view);
            return true;
        }
    return false;
}

EdAny EdRegistry::make(std::string_view name) const {
    const EdType* t = find(name);
    if (!t || !t->make)
        return {};
    EdAny a{t, t->make()};
    a.fresh = bool(a.rec);
    return a;
}

int EdRegistry::read(cUFEBC& u, EdAny& a, tqXML& q, std::size_t& pos, int32_t fileId) const {
    if (!a || !a.type->read)
        return UFEBS_NOT_AVAILABLE;
    const std::size_t said = u.logRecords(cUFEBC::LogList::XmlErrors);
    void* rec = a.rec.get();
    int r;
    {
        const EdReadCleared cleared(a.fresh ? rec : nullptr);
        a.fresh = false;
        r = a.type->read(u, rec, q, pos, fileId);
    }
    a.damaged = r == kEdBadValue;
    // The day's log names what refused the message, not only the reader's own list.
    // The lists are read through their copy: other threads of the load add lines meanwhile.
    if (a.damaged)
        for (const tqUfebsLog& l : u.logLines(cUFEBC::LogList::XmlErrors, said))
            if (l.ERROR != 0)
                u.mTrace(l.SZDESC.view(), 1);
    return r;
}

int EdRegistry::write(cUFEBC& u, const EdAny& a, std::string& out, int level) const {
    if (!a || !a.type->write)
        return UFEBS_NOT_AVAILABLE;
    return a.type->write(u, a.rec.get(), out, level);
}

void EdRegistry::addPending(EdType t) {
    if (find(t.name))
        return;
    t.pending = true;
    add(std::move(t));
}

void EdRegistry::setPaymentLoad(EdType::LoadFn load) {
    paymentLoad_ = std::move(load);
}

const EdType::LoadFn* EdRegistry::loaderOf(const EdType& t) const {
    if (t.load)
        return &t.load;
    if (t.payment && paymentLoad_)
        return &paymentLoad_;
    return nullptr;
}

bool EdRegistry::canLoad(const EdType& t) const {
    return loaderOf(t) != nullptr;
}

int EdRegistry::load(cUFEBC& u, const EdAny& a, const EdLoadContext& at) const {
    const EdType::LoadFn* fn = a ? loaderOf(*a.type) : nullptr;
    if (!fn)
        return UFEBS_NOT_AVAILABLE;
    if (a.damaged) {
        u.mTrace(a.type->name + " EDNo=" + std::to_string(edNo(*a.type, a.rec.get())) +
                     " не загружается: неверные значения в сообщении",
                 1);
        return kEdBadValue;
    }
    return (*fn)(u, a, at);
}

int EdRegistry::load(cUFEBC& u, const EdAny& a, int32_t fileId, int flag) const {
    EdLoadContext at;
    at.fileId = fileId;
    at.checkDate = flag == 0;
    return load(u, a, at);
}

int EdRegistry::release(const EdAny& a) const {
    if (!a || !a.type->release)
        return UFEBS_NOT_AVAILABLE;
    return a.type->release(a.rec.get());
}

int EdRegistry::view(cUFEBC& u, const EdAny& a, int mode) const {
    if (!a)
        return UFEBS_NOT_AVAILABLE;
    if (a.type->view)
        return a.type->view(u, a.rec.get(), mode);
    // Until its own window is registered a type is shown by the generic view.
    return edGenericView(u, *a.type, a.rec.get(), mode);
}

int EdRegistry::view(cUFEBC& u, const EdAny& a, int mode, std::string_view diag,
                     std::string_view run) const {
    if (a && a.type->viewTexts)
        return a.type->viewTexts(u, a.rec.get(), mode, diag, run);
    return view(u, a, mode);
}

int EdRegistry::viewByRef(cUFEBC& u, std::string_view type, std::string_view author, int32_t date,
                          int32_t no) const {
    const EdType* t = find(type);
    if (!t || !t->viewByRef)
        return UFEBS_NOT_AVAILABLE;
    return t->viewByRef(u, author, date, no);
}

int EdRegistry::print(cUFEBC& u, const EdAny& a) const {
    if (!a || !a.type->print)
        return UFEBS_NOT_AVAILABLE;
    return a.type->print(u, a.rec.get());
}

int EdRegistry::createZK(cUFEBC& u, const EdAny& a) const {
    if (!a || !a.type->createZK)
        return UFEBS_NOT_AVAILABLE;
    return a.type->createZK(u, a.rec.get());
}

int EdRegistry::checkZK(cUFEBC& u, const EdAny& a) const {
    if (!a || !a.type->checkZK)
        return UFEBS_NOT_AVAILABLE;
    return a.type->checkZK(u, a.rec.get());
}

int EdRegistry::create(cUFEBC& u, std::string_view type, const EdAny* from) const {
    const EdType* t = find(type);
    if (!t || !t->create)
        return UFEBS_NOT_AVAILABLE;
    return t->create(u, from);
}

int EdRegistry::create(cUFEBC& u, std::string_view type, const EdAny& from,
                       std::string_view code) const {
    const EdType* t = find(type);
    if (t && t->createWithCode)
        return t->createWithCode(u, from, code);
    return create(u, type, &from);
}

int EdRegistry::link(cUFEBC& u, std::string_view type) const {
    const EdType* t = find(type);
    if (!t || !t->link)
        return UFEBS_NOT_AVAILABLE;
    return t->link(u);
}

int EdRegistry::dayRows(cUFEBC& u, std::string_view type) const {
    const EdType* t = find(type);
    if (!t || !t->dayRows)
        return UFEBS_NOT_AVAILABLE;
    return t->dayRows(u);
}

std::string EdRegistry::defaultFileName(cUFEBC& u, const EdAny& a) const {
    if (!a || !a.type->defaultFileName)
        return {};
    return a.type->defaultFileName(u, *a.type, a.rec.get());
}

const EdType* edTypeFor(const cUFEBC& u, std::string_view element, std::string_view packet) {
    if ((element == "ED243" || element == "ED244") && (u.FED243_V2 == 1 || packet == "PacketEID")) {
        if (const EdType* t = edRegistry().find(std::string(element) + "_V2"))
            return t;
    }
    // With any other format flag a clarification alone in its file is read by nobody.
    if ((element == "ED243" || element == "ED244") && packet.empty() && u.FED243_V2 != 0 &&
        u.FED243_V2 != 1)
        return nullptr;
    return edRegistry().find(element);
}

} // namespace tq
