#include "platform/isam/aes_xts.h"

#include <immintrin.h>

namespace tq::isam {
namespace {

// Every function that uses the instructions says so: the rest of the program is built for
// processors without them, and this code runs only where aesXtsAvailable() said yes.
#define TQ_VAES __attribute__((target("aes,sse4.1,avx2,vaes")))

TQ_VAES inline __m128i load(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
TQ_VAES inline void store(unsigned char* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// w ^ w<<32 ^ w<<64 ^ w<<96: each word of a round key the xor of the words before it.
TQ_VAES inline __m128i spread(__m128i w) {
    __m128i t = _mm_slli_si128(w, 4);
    w = _mm_xor_si128(w, t);
    t = _mm_slli_si128(t, 4);
    w = _mm_xor_si128(w, t);
    t = _mm_slli_si128(t, 4);
    return _mm_xor_si128(w, t);
}

// The 15 encrypting round keys of a 32-byte key.
TQ_VAES void expand(const unsigned char* key, unsigned char rounds[15][16]) {
    __m128i a = load(key), c = load(key + 16);
    store(rounds[0], a);
    store(rounds[1], c);
    // Even rounds: the rotated, substituted last word of the odd key and the round constant;
    // odd rounds: the substituted last word of the even key.
#define TQ_EVEN(rcon, n)                                                                           \
    a = _mm_xor_si128(spread(a), _mm_shuffle_epi32(_mm_aeskeygenassist_si128(c, rcon), 0xff));     \
    store(rounds[n], a)
#define TQ_ODD(n)                                                                                  \
    c = _mm_xor_si128(spread(c), _mm_shuffle_epi32(_mm_aeskeygenassist_si128(a, 0), 0xaa));        \
    store(rounds[n], c)
    TQ_EVEN(0x01, 2);
    TQ_ODD(3);
    TQ_EVEN(0x02, 4);
    TQ_ODD(5);
    TQ_EVEN(0x04, 6);
    TQ_ODD(7);
    TQ_EVEN(0x08, 8);
    TQ_ODD(9);
    TQ_EVEN(0x10, 10);
    TQ_ODD(11);
    TQ_EVEN(0x20, 12);
    TQ_ODD(13);
    TQ_EVEN(0x40, 14);
#undef TQ_EVEN
#undef TQ_ODD
}

TQ_VAES void keysOf(const unsigned char* key, AesXtsKeys& k) {
    expand(key, k.data);
    expand(key + 32, k.tweak);
    // Decryption runs the rounds backwards, the middle ones through the inverse mix.
    store(k.dataDec[0], load(k.data[14]));
    for (int i = 1; i < 14; ++i)
        store(k.dataDec[i], _mm_aesimc_si128(load(k.data[14 - i])));
    store(k.dataDec[14], load(k.data[0]));
}

// The tweak times x in GF(2^128), the 128 bits little-endian, in each 128-bit lane: every
// 32-bit word doubled, its top bit carried into the next word and the top word's into the
// reduction by x^128 + x^7 + x^2 + x + 1.
TQ_VAES inline __m128i timesX(__m128i t) {
    const __m128i carry =
        _mm_and_si128(_mm_shuffle_epi32(_mm_srai_epi32(t, 31), 0x93), _mm_set_epi32(1, 1, 1, 0x87));
    return _mm_xor_si128(_mm_add_epi32(t, t), carry);
}
TQ_VAES inline __m256i timesX(__m256i t) {
    const __m256i carry = _mm256_and_si256(_mm256_shuffle_epi32(_mm256_srai_epi32(t, 31), 0x93),
                                           _mm256_set_epi32(1, 1, 1, 0x87, 1, 1, 1, 0x87));
    return _mm256_xor_si256(_mm256_add_epi32(t, t), carry);
}

TQ_VAES inline __m128i encryptBlock(const unsigned char rounds[15][16], __m128i x) {
    x = _mm_xor_si128(x, load(rounds[0]));
    for (int r = 1; r < 14; ++r)
        x = _mm_aesenc_si128(x, load(rounds[r]));
    return _mm_aesenclast_si128(x, load(rounds[14]));
}
TQ_VAES inline __m128i decryptBlock(const unsigned char rounds[15][16], __m128i x) {
    x = _mm_xor_si128(x, load(rounds[0]));
    for (int r = 1; r < 14; ++r)
        x = _mm_aesdec_si128(x, load(rounds[r]));
    return _mm_aesdeclast_si128(x, load(rounds[14]));
}

// Registers of two blocks each in flight: enough to cover the instructions' latency.
constexpr int kLanes = 4;
constexpr std::size_t kStride = 32 * kLanes;

template <bool Encrypt>
TQ_VAES void run(const AesXtsKeys& k, const unsigned char* iv, const unsigned char* in,
                 unsigned char* out, std::size_t n) {
    const unsigned char(*rounds)[16] = Encrypt ? k.data : k.dataDec;
    __m128i t = encryptBlock(k.tweak, load(iv));
    std::size_t at = 0;
    if (n >= kStride) {
        __m256i rk[15];
        for (int r = 0; r < 15; ++r)
            rk[r] = _mm256_broadcastsi128_si256(load(rounds[r]));
        // The tweaks of blocks 2j and 2j + 1 side by side; the next pair is x^2 times them.
        __m256i pair = _mm256_set_m128i(timesX(t), t);
        for (; at + kStride <= n; at += kStride) {
            __m256i tw[kLanes], x[kLanes];
            tw[0] = pair;
            for (int i = 1; i < kLanes; ++i)
                tw[i] = timesX(timesX(tw[i - 1]));
            pair = timesX(timesX(tw[kLanes - 1]));
            for (int i = 0; i < kLanes; ++i)
                x[i] = _mm256_xor_si256(
                    _mm256_xor_si256(
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + at + 32 * i)),
                        tw[i]),
                    rk[0]);
#pragma GCC unroll 13
            for (int r = 1; r < 14; ++r)
#pragma GCC unroll 4
                for (int i = 0; i < kLanes; ++i)
                    x[i] = Encrypt ? _mm256_aesenc_epi128(x[i], rk[r])
                                   : _mm256_aesdec_epi128(x[i], rk[r]);
            for (int i = 0; i < kLanes; ++i) {
                x[i] = Encrypt ? _mm256_aesenclast_epi128(x[i], rk[14])
                               : _mm256_aesdeclast_epi128(x[i], rk[14]);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at + 32 * i),
                                    _mm256_xor_si256(x[i], tw[i]));
            }
        }
        t = _mm256_castsi256_si128(pair);
    }
    for (; at + 16 <= n; at += 16) {
        const __m128i x = _mm_xor_si128(load(in + at), t);
        store(out + at,
              _mm_xor_si128(Encrypt ? encryptBlock(rounds, x) : decryptBlock(rounds, x), t));
        t = timesX(t);
    }
}

} // namespace

bool aesXtsAvailable() {
    static const bool yes = __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1") &&
                            __builtin_cpu_supports("avx2") && __builtin_cpu_supports("vaes");
    return yes;
}

void aesXtsKeys(const unsigned char* key, AesXtsKeys& keys) {
    keysOf(key, keys);
}

void aesXts(const AesXtsKeys& keys, bool encrypt, const unsigned char* iv, const unsigned char* in,
            unsigned char* out, std::size_t n) {
    if (encrypt)
        run<true>(keys, iv, in, out, n);
    else
        run<false>(keys, iv, in, out, n);
}

} // namespace tq::isam
