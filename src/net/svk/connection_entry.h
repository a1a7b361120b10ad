// One connection entry of the transport-server client (the caller's list `qConnections`, kept
// by the payment-system half), and the parameters one connect step builds from it.
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {

struct gConnection {
    int32_t ID_CONNECTION = 0;
    cstring<128> SZNAME;
    int32_t LSTATUS = 0; // 0 inactive, 1 active, 2 default, 3 test
    cstring<31> SZPROT;  // "HTTP" or "SMTP\POP3"
    cstring<31> SZADDR;
    int32_t LPORT = 0;
    cstring<64> SZIF;
    cstring<255> SZPHONES;
    cstring<255> SZDESC;
    cstring<64> SZCUSER;
    cstring<64> SZCPASS;
    cstring<64> SZHUSER;
    cstring<64> SZHPASS;
    cstring<255> SZDUMMY;
};
TQ_RECORD(gConnection, TQ_FIELD(ID_CONNECTION).name("ID"), TQ_FIELD(SZNAME).name("szName"),
          TQ_FIELD(LSTATUS).name("lStatus"), TQ_FIELD(SZPROT).name("szProt"),
          TQ_FIELD(SZADDR).name("szAddr"), TQ_FIELD(LPORT).name("lPort"),
          TQ_FIELD(SZIF).name("szIF"), TQ_FIELD(SZPHONES).name("szPhones"),
          TQ_FIELD(SZDESC).name("szDesc"), TQ_FIELD(SZCUSER).name("szCUser"),
          TQ_FIELD(SZCPASS).name("szCPass"), TQ_FIELD(SZHUSER).name("szHUser"),
          TQ_FIELD(SZHPASS).name("szHPass"), TQ_FIELD(SZDUMMY))

// The Internet view of the connect parameters (numbers as text).
struct gConnectInternet {
    cstring<21> SZWSVERSION;
    cstring<81> SZLOCALURL;
    cstring<2> BUSELOCALPORT;
    cstring<6> SLOCALLOWPORT;
    cstring<6> SLOCALHIGHPORT;
    cstring<128> RASPHONELIST;
    cstring<81> SZREMOTEURL;
    cstring<6> SREMOTEPORT;
    cstring<7> RASPAUSE;
    cstring<2> FRASCLOSEONDISCONNECT;
    cstring<2> FRASASKFORCLOSE;
};

struct gConnectParams {
    int32_t LTYPE = 0; // 0 Internet (HTTP)
    gConnectInternet GINTERNET;
    cstring<64> SZHTTPUSER;
    cstring<64> SZHTTPPASS;
    cstring<64> SZCUSER;
    cstring<64> SZCPASS;
};

} // namespace tq
