// What the readers of a value's text ask of it at one look, for the reader of the tag queue and
// the direct read of a packed message, which read the same values the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tq {

// A blank of XML around a value.
inline bool edXmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Whether the text holds a CR, LF, tab or "&" (false: it is stored as it stands); 16 bytes a
// step, the last ones as a step that overlaps the one before, and a text shorter than 16 bytes
// as one step of its two overlapping halves (of up to three bytes, its first, middle and last):
// no byte is looked at alone.
[[gnu::always_inline]] inline bool edMayNeedWork(std::string_view text) {
    const char* p = text.data();
    const std::size_t n = text.size();
#if defined(__SSE2__)
    if (n != 0) {
        const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), tab = _mm_set1_epi8('\t'),
                      amp = _mm_set1_epi8('&');
        // Zero bytes a short text leaves in the step are none of the four.
        auto hit = [&](__m128i v) __attribute__((always_inline)) {
            return _mm_movemask_epi8(_mm_or_si128(
                       _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                       _mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, amp)))) != 0;
        };
        auto at = [&](std::size_t i) __attribute__((always_inline)) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        };
        if (n >= 16) {
            for (std::size_t i = 0; i + 16 <= n; i += 16)
                if (hit(at(i)))
                    return true;
            return n % 16 != 0 && hit(at(n - 16));
        }
        if (n >= 8)
            return hit(
                _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + n - 8))));
        if (n >= 4) {
            int32_t lo, hi;
            std::memcpy(&lo, p, 4);
            std::memcpy(&hi, p + n - 4, 4);
            return hit(_mm_unpacklo_epi32(_mm_cvtsi32_si128(lo), _mm_cvtsi32_si128(hi)));
        }
        const auto byte = [&](std::size_t i) {
            return static_cast<uint32_t>(static_cast<uint8_t>(p[i]));
        };
        return hit(_mm_cvtsi32_si128(
            static_cast<int32_t>(byte(0) | byte(n >> 1) << 8 | byte(n - 1) << 16)));
    }
#endif
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] == '\r' || p[i] == '\n' || p[i] == '\t' || p[i] == '&')
            return true;
    return false;
}

// The number a text of digits alone stands for, for a text of 1 to `most` digits (no blank, no
// sign); false for any other.
inline bool edDigitsValue(std::string_view s, std::size_t most, uint64_t& v) {
    if (s.empty() || s.size() > most)
        return false;
    v = 0;
    for (const char c : s) {
        const unsigned d = static_cast<unsigned char>(c) - unsigned('0');
        if (d > 9)
            return false;
        v = v * 10 + d;
    }
    return true;
}

} // namespace tq
