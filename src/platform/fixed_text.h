// Fixed-capacity text fields of records.
//
// Records keep their texts in fixed byte arrays, CP1251, one byte a character, because
// widths matter: "the first 40 characters", fixed columns and DBF widths are byte-exact.
//   cstring<N>  up to N-1 bytes and a terminating NUL (a C string of capacity N)
//   string<N>   exactly N bytes, padded with blanks; trailing blanks carry no meaning
//   pstring<N>  a length byte and up to N-1 bytes
// Assignment cuts what does not fit, as the old runtime did; it never overflows.
#pragma once

#include <algorithm>
#include <bit>
#include <compare>
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace tq {

namespace fixed_text_detail {

// The length of the text in d[0, cap): up to its first NUL, cap when it holds none. Most texts
// of a record are short: their first bytes are looked at eight at a time in place, and only
// what stands past 32 bytes goes to the library's scan. Inlined, so that a capacity known when
// compiling unrolls the look.
[[gnu::always_inline]] inline std::size_t lengthUpTo(const char* d, std::size_t cap) {
    const std::size_t head = cap < 32 ? cap : 32;
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= head; i += 8) {
            uint64_t w;
            std::memcpy(&w, d + i, 8);
            // The lowest marked byte is the first zero one.
            if (const uint64_t z = (w - 0x0101010101010101ull) & ~w & 0x8080808080808080ull)
                return i + (static_cast<std::size_t>(std::countr_zero(z)) >> 3);
        }
    }
    for (; i < head; ++i)
        if (d[i] == 0)
            return i;
    return cap > head ? head + strnlen(d + head, cap - head) : cap;
}

// The same for a text field of N bytes.
template <std::size_t N> std::size_t lengthOf(const char* d) {
    return lengthUpTo(d, N);
}

// The length of d[0, n) without its trailing blanks. A padded field mostly holds a short value
// and hundreds of blanks: they are passed over eight at a time.
inline std::size_t lengthWithoutBlanks(const char* d, std::size_t n) {
    constexpr uint64_t kBlanks = 0x2020202020202020ull;
    for (; n >= 8; n -= 8) {
        uint64_t w;
        std::memcpy(&w, d + n - 8, 8);
        if (w != kBlanks)
            break;
    }
    while (n > 0 && d[n - 1] == ' ')
        --n;
    return n;
}

} // namespace fixed_text_detail

template <std::size_t N>
struct cstring {
    static_assert(N >= 1, "a cstring needs room for its NUL");
    static constexpr std::size_t capacity = N;
    char d[N] = {};

    cstring() = default;
    cstring(std::string_view s) { assign(s); }
    cstring(const char* s) { assign(s ? std::string_view(s) : std::string_view()); }

    cstring& operator=(std::string_view s) { assign(s); return *this; }
    cstring& operator=(const char* s) { assign(s ? std::string_view(s) : std::string_view()); return *this; }
    cstring& operator=(const std::string& s) { assign(s); return *this; }

    void assign(std::string_view s) {
        std::size_t n = std::min(s.size(), N - 1);
        // A cut value may come from inside the buffer itself (x = x.view().substr(..)).
        if (n)
            std::memmove(d, s.data(), n);
        std::memset(d + n, 0, N - n);
    }
    void clear() { std::memset(d, 0, N); }

    std::size_t size() const { return fixed_text_detail::lengthOf<N>(d); }
    bool empty() const { return d[0] == 0; }
    const char* c_str() const { return d; }
    char* data() { return d; }
    const char* data() const { return d; }
    std::string_view view() const { return {d, size()}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }

    friend bool operator==(const cstring& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const cstring& a, const char* b) { return a.view() == std::string_view(b); }
    friend bool operator==(const cstring& a, const cstring& b) { return a.view() == b.view(); }
    friend auto operator<=>(const cstring& a, const cstring& b) { return a.view() <=> b.view(); }
};

template <std::size_t N>
struct string {
    static_assert(N >= 1);
    static constexpr std::size_t capacity = N;
    char d[N];

    string() { std::memset(d, ' ', N); }
    string(std::string_view s) { assign(s); }
    string(const char* s) { assign(s ? std::string_view(s) : std::string_view()); }

    string& operator=(std::string_view s) { assign(s); return *this; }
    string& operator=(const char* s) { assign(s ? std::string_view(s) : std::string_view()); return *this; }
    string& operator=(const std::string& s) { assign(s); return *this; }

    void assign(std::string_view s) {
        std::size_t n = std::min(s.size(), N);
        if (n)
            std::memmove(d, s.data(), n);
        std::memset(d + n, ' ', N - n);
    }
    void clear() { std::memset(d, ' ', N); }

    // The value without its padding blanks (a NUL, which the runtime never padded with,
    // also ends it).
    std::string_view view() const {
        return {d, fixed_text_detail::lengthWithoutBlanks(d, fixed_text_detail::lengthOf<N>(d))};
    }
    std::string_view raw() const { return {d, N}; }
    std::size_t size() const { return view().size(); }
    bool empty() const { return view().empty(); }
    char* data() { return d; }
    const char* data() const { return d; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }

    friend bool operator==(const string& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const string& a, const char* b) { return a.view() == std::string_view(b); }
    friend bool operator==(const string& a, const string& b) { return a.view() == b.view(); }
    friend auto operator<=>(const string& a, const string& b) { return a.view() <=> b.view(); }
};

template <std::size_t N>
struct pstring {
    static_assert(N >= 2 && N <= 256);
    static constexpr std::size_t capacity = N;
    unsigned char d[N] = {};

    pstring() = default;
    pstring(std::string_view s) { assign(s); }
    pstring(const char* s) { assign(s ? std::string_view(s) : std::string_view()); }
    pstring& operator=(std::string_view s) { assign(s); return *this; }

    void assign(std::string_view s) {
        std::size_t n = std::min(s.size(), N - 1);
        if (n)
            std::memmove(d + 1, s.data(), n);
        std::memset(d + 1 + n, 0, N - 1 - n);
        d[0] = static_cast<unsigned char>(n);
    }
    void clear() { std::memset(d, 0, N); }
    std::string_view view() const {
        return {reinterpret_cast<const char*>(d + 1), std::min<std::size_t>(d[0], N - 1)};
    }
    std::size_t size() const { return view().size(); }
    bool empty() const { return size() == 0; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }
    friend bool operator==(const pstring& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const pstring& a, const char* b) { return a.view() == std::string_view(b); }
};

// Copies a value into a caller's C buffer of stated capacity, cut to fit and terminated:
// the contract of every method that "writes into the caller's string".
inline std::size_t copyCut(char* out, std::size_t capacity, std::string_view s) {
    if (!out || capacity == 0)
        return 0;
    std::size_t n = std::min(s.size(), capacity - 1);
    if (n)
        std::memmove(out, s.data(), n);
    out[n] = 0;
    return n;
}

} // namespace tq
