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

__attribute__((target("pclmul,sse2"))) uint32_t foldedCrc(uint32_t crc, const unsigned char* p,
                                                          std::size_t n) {
    // x^(512+32) and x^(512-32) mod P, then x^(128+32) and x^(128-32), bit-reflected.
    const __m128i by64 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    const __m128i by16 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    __m128i x1 = _mm_xor_si128(load16(p), _mm_cvtsi32_si128(static_cast<int>(~crc)));
    __m128i x2 = load16(p + 16), x3 = load16(p + 32), x4 = load16(p + 48);
    p += 64;
    n -= 64;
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
    if (length >= 64 && canFold())
        return foldedCrc(crc, p, length);
#endif
    return zlibCrc(crc, p, length);
}

uint32_t Crc32NoFinalXor(const void* data, uint32_t length) {
    return Crc32(data, length) ^ 0xFFFFFFFFu;
}

} // namespace tq
