// The two parameter groups of HTTP Digest authentication: a challenge received in a
// WWW-Authenticate line, and an answer sent (or, on the server side, received) in an
// Authorization line.
#pragma once

#include "platform/fixed_text.h"

namespace tq {

struct gHTTP_WWW_AUTH {
    cstring<31> SZCHALLENGE; // the scheme
    cstring<64> SZDOMAIN;
    cstring<64> SZURI;
    cstring<255> SZNONCE;
    cstring<255> SZNONCE_VALUE;
    cstring<31> SZQOP;
    cstring<8> SZSTALE;
    cstring<31> SZALGORITHM;
    cstring<31> SZAUTH;
    cstring<64> SZREALM;
    cstring<31> SZCHARSET;
    cstring<31> SZMETHOD;
};

struct gHTTP_AUTHORIZATION {
    cstring<31> SZCHALLENGE;
    cstring<64> SZREALM;
    cstring<64> SZQOP;
    cstring<255> SZCNONCE;
    cstring<31> SZALGORITHM;
    cstring<120> SZRESPONSE;
    // As long as a request URI the test server reads: a client that digests the whole URI,
    // query and all, is checked over the URI it sent, never over a cut one.
    cstring<1024> SZURI;
    cstring<255> SZNONCE;
    // Room for a long user name, which is taken whole or refused, never cut.
    cstring<256> SZUSERNAME;
    cstring<9> SZNONCECOUNT;
    cstring<31> SZMETHOD;
    cstring<31> SZCHARSET;
};

} // namespace tq
