// The digest check: the fields of one Digest exchange as the operator fills or loads them,
// and what the client would compute from them (H(A1) and the request digest). The digest
// check window shows these; the computations live here.
#pragma once

#include "net/svk/svk_records.h"
#include "platform/fixed_text.h"
#include "platform/record.h"

#include <string>
#include <string_view>

namespace tq {

struct gDigestCheck {
    cstring<31> CHALLENGE;
    cstring<64> REALM;
    cstring<64> QOP;
    cstring<255> CNONCE;
    cstring<31> ALGORITHM;
    cstring<64> URI;
    cstring<255> NONCE;
    cstring<64> USERNAME;
    cstring<64> PASSWORD;
    cstring<9> NONCECOUNT;
    cstring<255> NONCEDECODED;
    cstring<31> METHOD;
    cstring<31> CHARSET;
    cstring<33> RESPONSE;
    cstring<255> EXPRESPONSE;
    cstring<33> HA1;
};
TQ_RECORD(gDigestCheck, TQ_FIELD(CHALLENGE).name("Challenge"), TQ_FIELD(REALM).name("RealM"),
          TQ_FIELD(QOP).name("QOP"), TQ_FIELD(CNONCE).name("CNonce"),
          TQ_FIELD(ALGORITHM).name("Algorithm"), TQ_FIELD(URI).name("URI"),
          TQ_FIELD(NONCE).name("Nonce"), TQ_FIELD(USERNAME).name("UserName"),
          TQ_FIELD(PASSWORD).name("Password"), TQ_FIELD(NONCECOUNT).name("NonceCount"),
          TQ_FIELD(NONCEDECODED).name("NonceDecoded"), TQ_FIELD(METHOD).name("Method"),
          TQ_FIELD(CHARSET).name("CharSet"), TQ_FIELD(RESPONSE).name("Response"),
          TQ_FIELD(EXPRESPONSE).name("exp Response"), TQ_FIELD(HA1).name("HA1"))

// H(A1) ("--utf-8" in CharSet selects the folding variant), the request digest, and the
// nonce decoded from Base64 (from UTF-8 too when CharSet is "utf-8"). Returns 0.
int mTest_WWWAuth_Response(gDigestCheck& d);
// The worked example of RFC 2617 section 3.5. Returns 0.
int mTest_WWWAuth_RFC2617(gDigestCheck& d);
// A recorded exchange with the transport server: its values are settings of the test
// (section "SVK_TestWWWAuth" of the settings file: "UserName", "RealM", "Nonce", "CNonce",
// "ExpResponse"; the password "Password" of the same section in the secrets file). Returns 0.
int mTest_WWWAuth_Server(gDigestCheck& d, std::string_view iniFile, std::string_view secretsFile);
// Reads a MessageList document from a file; 0, or -1 when it cannot be read or holds none.
int mTest_WWWAuth_List(std::string_view file, gMessageList& out);

} // namespace tq
