// MD5 (RFC 1321) as plain procedures over a caller-owned context, for the transport-server
// client's HTTP digest authentication. A context serves one computation; mMD5_Final wipes it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tq {

struct gMD5Context {
    uint32_t STATE[4] = {}; // chaining values A, B, C, D
    uint32_t COUNT[2] = {}; // bits hashed so far, low word first
    unsigned char BUFFER[64] = {};
};

void mMD5_Init(gMD5Context& ctx);
void mMD5_Update(gMD5Context& ctx, const void* bytes, std::size_t length);
// Hashes a UTF-8 text whose characters all lie in U+0000..U+00FF in its ISO-8859-1 form;
// any other text (a CP1251 text with Cyrillic letters) byte for byte.
void mMD5_UpdateUtf8(gMD5Context& ctx, const void* bytes, std::size_t length);
void mMD5_Final(gMD5Context& ctx, unsigned char digest[16]);
void mMD5_Transform(uint32_t state[4], const unsigned char block[64]);

// 32 lower-case hexadecimal digits and a NUL.
void mDigest2Hex(const unsigned char digest[16], char hex[33]);
void mMD5_Hex(const void* bytes, std::size_t length, char hex[33]);

} // namespace tq
