// atext<N>: a cstring<N> (fixed_text.h) whose bytes stand in chunks shared by the texts made
// about the same time.
#pragma once

#include "platform/short_copy.h"
#include "platform/text_compare.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace tq {

// The store atext values stand in: chunks of kChunk bytes, each at an address that is a multiple
// of kChunk, whose head counts the values standing in it. A thread fills a chunk of its own, one
// value after the other (the texts of the rows it makes stand side by side); a chunk goes back to
// the store once it is full and the last value in it is let go. Values are never written once
// made, so any thread may read them and let them go; a block (takeBlock) is its owner's to write
// as it sees fit.
namespace text_chunks {

constexpr std::size_t kChunk = std::size_t(64) << 10;
constexpr std::size_t kHead = 16; // the count, at the start of a chunk
// The most bytes one value takes (its length, its bytes and its NUL).
constexpr std::size_t kMaxValue = 258;
// Free chunks the store keeps for later values: as many as were ever in use at once (the next day
// most often takes as many as this day took), and kPoolLimit bytes of them at least; a chunk let
// go beyond that returns to the system.
constexpr std::size_t kPoolLimit = std::size_t(32) << 20;

struct Head {
    std::atomic<uint32_t> values;
};

// Room for `bytes` bytes (at most kMaxValue) in the calling thread's chunk, counted as one value
// of it. Throws std::bad_alloc when the system has no memory for a chunk.
char* take(std::size_t bytes);
// The most bytes one block takes (takeBlock).
constexpr std::size_t kMaxBlock = 4096;
// As take, for a block of `bytes` bytes (at most kMaxBlock) at an address that is a multiple of
// kBlockAlign: room for a small object the day keeps by the hundred thousand (a payment's packed
// record), counted as one value of its chunk and let go as a value is (drop).
constexpr std::size_t kBlockAlign = 16;
char* takeBlock(std::size_t bytes);
// Where the block takeBlock gives next stands when it is of at most `most` bytes and the calling
// thread's chunk has that room now; nullptr when it has not (no chunk is taken). For a block
// whose size is known only once it is written: written there first, then taken (takeBlock of its
// size, which answers that place), it stands where a block taken first would, with nothing
// copied. Nothing is counted before takeBlock, and nothing else may be taken in between.
char* nextBlock(std::size_t most) noexcept;
// A chunk none of whose values is held any more: back to the store.
void give(Head* h) noexcept;

inline Head* headOf(const char* p) {
    return reinterpret_cast<Head*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t(kChunk - 1));
}
inline void hold(const char* p) noexcept {
    headOf(p)->values.fetch_add(1, std::memory_order_relaxed);
}
inline void drop(const char* p) noexcept {
    Head* h = headOf(p);
    if (h->values.fetch_sub(1, std::memory_order_acq_rel) == 1)
        give(h);
}

// Chunks some value stands in (or a thread fills), and bytes of free chunks the store keeps.
std::size_t chunksInUse();
std::size_t pooledBytes();

} // namespace text_chunks

// A text a row kept by the hundred thousand holds (a payment's names and purpose): it cuts on
// assignment as cstring<N> does (N-1 bytes, and the value ends at a NUL), compares and reads the
// same. An empty value costs the pointer alone; any other value its bytes and two more in the
// chunk of the thread that made it, with no heap block of its own, so a day's rows take no
// heap block per text and let their chunks go as the last of their texts goes. A copy shares
// the value; assignment gives the text a value of its own, the other holders keep theirs.
template <std::size_t N> class atext : public text_compare<atext<N>> {
public:
    static_assert(N >= 1, "an atext needs room for its NUL");
    static_assert(N <= text_chunks::kMaxValue - 2, "an atext keeps its length in one byte");
    static constexpr std::size_t capacity = N;

    atext() = default;
    atext(std::string_view s) { assign(s); }
    atext(const char* s) { assign(s ? std::string_view(s) : std::string_view()); }
    atext(const atext& o) noexcept : p_(o.p_) {
        if (p_)
            text_chunks::hold(p_);
    }
    atext(atext&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    atext& operator=(const atext& o) noexcept {
        if (p_ != o.p_) {
            if (o.p_)
                text_chunks::hold(o.p_);
            release();
            p_ = o.p_;
        }
        return *this;
    }
    atext& operator=(atext&& o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~atext() { release(); }

    atext& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    atext& operator=(const char* s) {
        assign(s ? std::string_view(s) : std::string_view());
        return *this;
    }
    atext& operator=(const std::string& s) {
        assign(s);
        return *this;
    }

    void assign(std::string_view s) { assignKept(keptLength(s, N), s); }
    // As assign, for a value its caller measured up to its end already: `s` holds no NUL, so
    // only its cut is taken, its bytes are not looked through again.
    void assignMeasured(std::string_view s) { assignKept(s.size() < N - 1 ? s.size() : N - 1, s); }
    void clear() {
        release();
        p_ = nullptr;
    }

    std::size_t size() const { return p_ ? static_cast<uint8_t>(p_[-1]) : 0; }
    bool empty() const { return p_ == nullptr; }
    const char* c_str() const { return p_ ? p_ : ""; }
    const char* data() const { return c_str(); }
    std::string_view view() const { return p_ ? std::string_view(p_, size()) : std::string_view(); }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }
    // Whether two texts share one value (not only an equal one).
    bool sharesWith(const atext& o) const { return p_ == o.p_; }

private:
    // The first n bytes of `s` (the bytes the text keeps of it) as the text's new value.
    void assignKept(std::size_t n, std::string_view s) {
        const char* p = nullptr;
        if (n) {
            // A cut value may come from this text itself: it is copied before the old one goes.
            char* b = text_chunks::take(n + 2);
            b[0] = static_cast<char>(n);
            copyShort(b + 1, s.data(), n);
            b[n + 1] = 0;
            p = b + 1;
        }
        release();
        p_ = p;
    }
    void release() {
        if (p_)
            text_chunks::drop(p_);
    }
    const char* p_ = nullptr;
};

} // namespace tq
