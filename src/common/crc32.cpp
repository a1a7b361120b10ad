#include "common/crc32.h"

#include <zlib.h>

#include <cstddef>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TQ_CRC32_FOLD 1
#endif

namespace tq {

namespace {

// zlib's CRC-32: the same polynomial and register.
uint32_t zlibCrc(uint32_t crc, const unsigned char* p, std::size_t n) {
    return static_cast<uint32_t>(::crc32_z(crc, p, n));
}

#ifdef TQ_CRC32_FOLD
// x^n mod P, bit-reflected: the pair for n = d + 32 and d - 32 carries a lane d bits on.
constexpr long long kX544 = 0x154442bd4, kX480 = 0x1c6e41596;   // 512 bits
constexpr long long kX160 = 0x1751997d0, kX96 = 0x0ccaa009e;    // 128 bits
constexpr long long kX2080 = 0x11542778a, kX2016 = 0x1322d1430; // 2048 bits

// Blocks of 64 bytes and more are folded 16 bytes at a time by carry-less multiplication (four
// lanes of 128 bits, each carried 512 bits on per step, then the lanes and what is left in whole
// 16 bytes into one): the 128 bits that stay have the block's remainder, and zlib finishes
// them and the last bytes. Several times zlib's table speed on whole members.
__attribute__((target("pclmul,sse2"))) inline __m128i foldOn(__m128i x, __m128i k, __m128i next) {
    const __m128i lo = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i hi = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(lo, hi), next);
}

__attribute__((target("pclmul,sse2"))) inline __m128i load16(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The four lanes holding the first 64 bytes or more (64 bytes apart), carried on over the whole
// 64 bytes of the rest, then folded into one with what is left in whole 16 bytes: the CRC of it
// all.
__attribute__((target("pclmul,sse2"))) uint32_t
foldRest(__m128i x1, __m128i x2, __m128i x3, __m128i x4, const unsigned char* p, std::size_t n) {
    const __m128i by64 = _mm_set_epi64x(kX480, kX544);
    const __m128i by16 = _mm_set_epi64x(kX96, kX160);
    for (; n >= 64; p += 64, n -= 64) {
        x1 = foldOn(x1, by64, load16(p));
        x2 = foldOn(x2, by64, load16(p + 16));
        x3 = foldOn(x3, by64, load16(p + 32));
        x4 = foldOn(x4, by64, load16(p + 48));
    }
    x1 = foldOn(foldOn(foldOn(x1, by16, x2), by16, x3), by16, x4);
    for (; n >= 16; p += 16, n -= 16)
        x1 = foldOn(x1, by16, load16(p));
    // The register so far is in the 16 bytes: their CRC from a cleared register (zlib's
    // inversions undone) goes on with the rest.
    alignas(16) unsigned char last[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(last), x1);
    return zlibCrc(zlibCrc(0xFFFFFFFFu, last, sizeof last), p, n);
}

__attribute__((target("pclmul,sse2"))) uint32_t foldedCrc(uint32_t crc, const unsigned char* p,
                                                          std::size_t n) {
    const __m128i x1 = _mm_xor_si128(load16(p), _mm_cvtsi32_si128(static_cast<int>(~crc)));
    return foldRest(x1, load16(p + 16), load16(p + 32), load16(p + 48), p + 64, n - 64);
}

// Blocks of 256 bytes and more, where the processor multiplies four lanes in one instruction:
// sixteen lanes, each carried 2048 bits on per step, then folded into the four of foldRest.
__attribute__((target("avx512f,vpclmulqdq,pclmul,sse2"))) inline __m512i
foldOn4(__m512i x, __m512i k, __m512i next) {
    const __m512i lo = _mm512_clmulepi64_epi128(x, k, 0x00);
    const __m512i hi = _mm512_clmulepi64_epi128(x, k, 0x11);
    return _mm512_ternarylogic_epi64(lo, hi, next, 0x96); // lo ^ hi ^ next
}

__attribute__((target("avx512f"))) inline __m512i load64(const unsigned char* p) {
    return _mm512_loadu_si512(p);
}

__attribute__((target("avx512f,vpclmulqdq,pclmul,sse2"))) uint32_t
wideCrc(uint32_t crc, const unsigned char* p, std::size_t n) {
    const __m512i by256 = _mm512_broadcast_i32x4(_mm_set_epi64x(kX2016, kX2080));
    const __m512i by64 = _mm512_broadcast_i32x4(_mm_set_epi64x(kX480, kX544));
    const __m512i first =
        _mm512_inserti32x4(_mm512_setzero_si512(), _mm_cvtsi32_si128(static_cast<int>(~crc)), 0);
    __m512i z0 = _mm512_xor_si512(load64(p), first);
    __m512i z1 = load64(p + 64), z2 = load64(p + 128), z3 = load64(p + 192);
    p += 256;
    n -= 256;
    for (; n >= 256; p += 256, n -= 256) {
        z0 = foldOn4(z0, by256, load64(p));
        z1 = foldOn4(z1, by256, load64(p + 64));
        z2 = foldOn4(z2, by256, load64(p + 128));
        z3 = foldOn4(z3, by256, load64(p + 192));
    }
    z3 = foldOn4(foldOn4(foldOn4(z0, by64, z1), by64, z2), by64, z3);
    return foldRest(_mm512_extracti32x4_epi32(z3, 0), _mm512_extracti32x4_epi32(z3, 1),
                    _mm512_extracti32x4_epi32(z3, 2), _mm512_extracti32x4_epi32(z3, 3), p, n);
}

bool canFoldWide() {
    static const bool yes = __builtin_cpu_supports("avx512f") &&
                            __builtin_cpu_supports("vpclmulqdq") &&
                            __builtin_cpu_supports("pclmul");
    return yes;
}

bool canFold() {
    static const bool yes = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
    return yes;
}
#endif

} // namespace

uint32_t Crc32(const void* data, uint32_t length) {
    return Crc32Update(0, data, length);
}

uint32_t Crc32Update(uint32_t crc, const void* data, uint32_t length) {
    if (!data || !length)
        return crc;
    const auto* p = static_cast<const unsigned char*>(data);
#ifdef TQ_CRC32_FOLD
    if (length >= 256 && canFoldWide())
        return wideCrc(crc, p, length);
    if (length >= 64 && canFold())
        return foldedCrc(crc, p, length);
#endif
    return zlibCrc(crc, p, length);
}

uint32_t Crc32NoFinalXor(const void* data, uint32_t length) {
    return Crc32(data, length) ^ 0xFFFFFFFFu;
}

} // namespace tq
