#include "net/svk/md5.h"

#include <cstring>
#include <string_view>

#include "net/svk/md5_test_row.h"

namespace tq {
namespace {

inline uint32_t rotl(uint32_t x, int c) {
    return (x << c) | (x >> (32 - c));
}

const uint32_t K[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
const int S[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                   5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                   4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                   6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

void update(gMD5Context& ctx, const unsigned char* in, std::size_t len) {
    std::size_t index = (ctx.COUNT[0] >> 3) & 0x3F;
    uint64_t bits = static_cast<uint64_t>(len) << 3;
    uint32_t low = ctx.COUNT[0] + static_cast<uint32_t>(bits);
    if (low < ctx.COUNT[0])
        ++ctx.COUNT[1];
    ctx.COUNT[0] = low;
    ctx.COUNT[1] += static_cast<uint32_t>(bits >> 32);
    std::size_t partLen = 64 - index;
    std::size_t i = 0;
    if (len >= partLen) {
        std::memcpy(ctx.BUFFER + index, in, partLen);
        mMD5_Transform(ctx.STATE, ctx.BUFFER);
        for (i = partLen; i + 63 < len; i += 64)
            mMD5_Transform(ctx.STATE, in + i);
        index = 0;
    }
    if (len > i)
        std::memcpy(ctx.BUFFER + index, in + i, len - i);
}

// The folding check: a byte below 0xC0 passes, a lead byte 0xC0..0xC3 passes with one
// continuation byte; anything else means the text is not Latin-1 in UTF-8.
bool foldable(const unsigned char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (p[i] < 0xC0)
            continue;
        if (p[i] > 0xC3 || i + 1 >= n || p[i + 1] < 0x80 || p[i + 1] > 0xBF)
            return false;
        ++i;
    }
    return true;
}

std::size_t len(const char* s) {
    return s ? std::strlen(s) : 0;
}
void feed(gMD5Context& ctx, const char* s) {
    update(ctx, reinterpret_cast<const unsigned char*>(s ? s : ""), len(s));
}
void colon(gMD5Context& ctx) {
    update(ctx, reinterpret_cast<const unsigned char*>(":"), 1);
}

bool equalsNoCase(const char* a, std::string_view b) {
    std::string_view s = a ? a : "";
    if (s.size() != b.size())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(s[i]), y = static_cast<unsigned char>(b[i]);
        if ((x >= 'A' && x <= 'Z' ? x + 32 : x) != (y >= 'A' && y <= 'Z' ? y + 32 : y))
            return false;
    }
    return true;
}

} // namespace

void mMD5_Init(gMD5Context& ctx) {
    ctx.COUNT[0] = ctx.COUNT[1] = 0;
    ctx.STATE[0] = 0x67452301;
    ctx.STATE[1] = 0xefcdab89;
    ctx.STATE[2] = 0x98badcfe;
    ctx.STATE[3] = 0x10325476;
}

void mMD5_Transform(uint32_t state[4], const unsigned char block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 |
               uint32_t(block[4 * i + 2]) << 16 | uint32_t(block[4 * i + 3]) << 24;
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        uint32_t t = d;
        d = c;
        c = b;
        b = b + rotl(a + f + K[i] + x[g], S[i]);
        a = t;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    // The block copy is not left on the stack.
    volatile uint32_t* vx = x;
    for (int i = 0; i < 16; ++i)
        vx[i] = 0;
}

void mMD5_Update(gMD5Context& ctx, const void* bytes, std::size_t length) {
    if (length)
        update(ctx, static_cast<const unsigned char*>(bytes), length);
}

void mMD5_UpdateUtf8(gMD5Context& ctx, const void* bytes, std::size_t length) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    if (!length)
        return;
    if (!foldable(p, length)) {
        update(ctx, p, length);
        return;
    }
    std::size_t run = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (p[i] < 0xC0)
            continue;
        if (i > run)
            update(ctx, p + run, i - run);
        unsigned char one = static_cast<unsigned char>(((p[i] & 0x03) << 6) | (p[i + 1] & 0x3F));
        update(ctx, &one, 1);
        ++i;
        run = i + 1;
    }
    if (length > run)
        update(ctx, p + run, length - run);
}

void mMD5_Final(gMD5Context& ctx, unsigned char digest[16]) {
    unsigned char bits[8];
    for (int i = 0; i < 4; ++i) {
        bits[i] = static_cast<unsigned char>(ctx.COUNT[0] >> (8 * i));
        bits[i + 4] = static_cast<unsigned char>(ctx.COUNT[1] >> (8 * i));
    }
    static const unsigned char padding[64] = {0x80};
    std::size_t index = (ctx.COUNT[0] >> 3) & 0x3F;
    std::size_t padLen = index < 56 ? 56 - index : 120 - index;
    update(ctx, padding, padLen);
    update(ctx, bits, 8);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            digest[4 * i + j] = static_cast<unsigned char>(ctx.STATE[i] >> (8 * j));
    volatile unsigned char* v = reinterpret_cast<volatile unsigned char*>(&ctx);
    for (std::size_t i = 0; i < sizeof ctx; ++i)
        v[i] = 0;
}

void mDigest2Hex(const unsigned char digest[16], char hex[33]) {
    static const char digits[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i) {
        hex[2 * i] = digits[digest[i] >> 4];
        hex[2 * i + 1] = digits[digest[i] & 0x0F];
    }
    hex[32] = 0;
}

void mMD5_Hex(const void* bytes, std::size_t length, char hex[33]) {
    gMD5Context ctx;
    unsigned char digest[16];
    mMD5_Init(ctx);
    mMD5_Update(ctx, bytes, length);
    mMD5_Final(ctx, digest);
    mDigest2Hex(digest, hex);
}

int cMD5::mMD5_Init(gMD5Context& ctx) {
    tq::mMD5_Init(ctx);
    return 0;
}
int cMD5::mMD5_Update(gMD5Context& ctx, const void* b, std::size_t n) {
    tq::mMD5_Update(ctx, b, n);
    return 0;
}
int cMD5::mMD5_UpdateUtf8(gMD5Context& ctx, const void* b, std::size_t n) {
    tq::mMD5_UpdateUtf8(ctx, b, n);
    return 0;
}
int cMD5::mMD5_Final(gMD5Context& ctx, unsigned char d[16]) {
    tq::mMD5_Final(ctx, d);
    return 0;
}
int cMD5::mDigest2Hex(const unsigned char d[16], char hex[33]) {
    tq::mDigest2Hex(d, hex);
    return 0;
}
int cMD5::mMD5_Hex(const void* b, std::size_t n, char hex[33]) {
    tq::mMD5_Hex(b, n, hex);
    return 0;
}

int cMD5::mCalcHA1(const char* algorithm, const char* userName, const char* realm,
                   const char* password, const char* nonce, const char* cnonce, char ha1[33]) {
    gMD5Context ctx;
    unsigned char ha[16];
    tq::mMD5_Init(ctx);
    feed(ctx, userName);
    colon(ctx);
    feed(ctx, realm);
    colon(ctx);
    feed(ctx, password);
    tq::mMD5_Final(ctx, ha);
    if (equalsNoCase(algorithm, "md5-sess")) {
        char hex[33];
        tq::mDigest2Hex(ha, hex);
        tq::mMD5_Init(ctx);
        update(ctx, reinterpret_cast<const unsigned char*>(hex), 32);
        colon(ctx);
        feed(ctx, nonce);
        colon(ctx);
        feed(ctx, cnonce);
        tq::mMD5_Final(ctx, ha);
    }
    tq::mDigest2Hex(ha, ha1);
    return 0;
}

int cMD5::mCalcHA1_Utf8(const char* algorithm, const char* userName, const char* realm,
                        const char* password, const char* nonce, const char* cnonce, char ha1[33]) {
    gMD5Context ctx;
    unsigned char ha[16];
    tq::mMD5_Init(ctx);
    tq::mMD5_UpdateUtf8(ctx, userName ? userName : "", len(userName));
    colon(ctx);
    feed(ctx, realm);
    colon(ctx);
    tq::mMD5_UpdateUtf8(ctx, password ? password : "", len(password));
    tq::mMD5_Final(ctx, ha);
    if (equalsNoCase(algorithm, "md5-sess")) {
        tq::mMD5_Init(ctx);
        update(ctx, ha, 16);
        colon(ctx);
        feed(ctx, nonce);
        colon(ctx);
        feed(ctx, cnonce);
        tq::mMD5_Final(ctx, ha);
    }
    tq::mDigest2Hex(ha, ha1);
    return 0;
}

int cMD5::mCalcResponse(const char* ha1, const char* nonce, const char* nonceCount,
                        const char* cnonce, const char* qop, const char* method,
                        const char* digestUri, const char* entityHash, char response[33]) {
    gMD5Context ctx;
    unsigned char ha2[16], r[16];
    char ha2hex[33];
    tq::mMD5_Init(ctx);
    feed(ctx, method);
    colon(ctx);
    feed(ctx, digestUri);
    if (equalsNoCase(qop, "auth-int")) {
        colon(ctx);
        feed(ctx, entityHash);
    }
    tq::mMD5_Final(ctx, ha2);
    tq::mDigest2Hex(ha2, ha2hex);

    tq::mMD5_Init(ctx);
    update(ctx, reinterpret_cast<const unsigned char*>(ha1 ? ha1 : ""), ha1 ? strnlen(ha1, 32) : 0);
    colon(ctx);
    feed(ctx, nonce);
    colon(ctx);
    bool hasQop = false;
    for (const char* p = qop; p && *p; ++p)
        hasQop = hasQop || *p != ' ';
    if (hasQop) {
        feed(ctx, nonceCount);
        colon(ctx);
        feed(ctx, cnonce);
        colon(ctx);
        feed(ctx, qop);
        colon(ctx);
    }
    update(ctx, reinterpret_cast<const unsigned char*>(ha2hex), 32);
    tq::mMD5_Final(ctx, r);
    tq::mDigest2Hex(r, response);
    return 0;
}

int mTestRFC1321(Queue<gMD5TestRow>& qMD5Test) {
    static const char* const suite[7][2] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"}};
    qMD5Test.free();
    for (const auto& t : suite) {
        gMD5TestRow row;
        row.SZBUFF = t[0];
        row.SZMD5_EXPECTED = t[1];
        char hex[33];
        mMD5_Hex(row.SZBUFF.c_str(), row.SZBUFF.size(), hex);
        row.SZMD5_CALCULATED = hex;
        row.SZREZULT =
            row.SZMD5_CALCULATED.view() == row.SZMD5_EXPECTED.view() ? "OK!" : "Not equal";
        qMD5Test.add(row);
    }
    return 0;
}

} // namespace tq
