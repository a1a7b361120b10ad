// The digest arithmetic of the transport-server client: MD5 and the Digest access
// authentication computations (H(A1) for "MD5" and "MD5-sess", the request digest for qop
// "auth" and "auth-int"). The object holds no state; the client keeps one instance.
// Every text argument is a NUL-terminated single-byte text; outputs are 33-byte hex texts.
// All operations return 0.
#pragma once

#include "net/svk/md5_context.h"

namespace tq {

class cMD5 {
public:
    int mInit() { return 0; }
    int mKill() { return 0; }

    int mMD5_Init(gMD5Context& ctx);
    int mMD5_Update(gMD5Context& ctx, const void* bytes, std::size_t length);
    int mMD5_UpdateUtf8(gMD5Context& ctx, const void* bytes, std::size_t length);
    int mMD5_Final(gMD5Context& ctx, unsigned char digest[16]);
    int mDigest2Hex(const unsigned char digest[16], char hex[33]);
    int mMD5_Hex(const void* bytes, std::size_t length, char hex[33]);

    int mCalcHA1(const char* algorithm, const char* userName, const char* realm,
                 const char* password, const char* nonce, const char* cnonce, char ha1[33]);
    // The same, with the user name and password hashed through the UTF-8 folding, and the
    // first hash entering "MD5-sess" as its raw 16 bytes.
    int mCalcHA1_Utf8(const char* algorithm, const char* userName, const char* realm,
                      const char* password, const char* nonce, const char* cnonce, char ha1[33]);
    int mCalcResponse(const char* ha1, const char* nonce, const char* nonceCount,
                      const char* cnonce, const char* qop, const char* method,
                      const char* digestUri, const char* entityHash, char response[33]);
};

} // namespace tq
