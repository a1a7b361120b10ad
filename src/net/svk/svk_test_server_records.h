// The records of the test transport server: one connection's state, its traffic log and the
// parsed request.
#pragma once

#include "net/svk/http_auth_groups.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tq {

// One block of a connection's traffic.
struct qTCPData {
    int32_t LTIME = 0;
    int32_t LSTYLE01 = 0;
    int32_t LDIR = 0; // 1 received, 2 sent
    int32_t LSTYLE02 = 0;
    cstring<12> SZDIR; // "Прием", "Отпр"
    int32_t LSTYLE03 = 0;
    int32_t LSIZE = 0;
    int32_t LSTYLE04 = 0;
    cstring<8000> SZBUFF;
    int32_t LSTYLE05 = 0;
    int32_t LSTATUS = 0;
};
TQ_RECORD(qTCPData, TQ_FIELD(LTIME).asKind(Kind::Time).name("Время"), TQ_FIELD(LSTYLE01),
          TQ_FIELD(LDIR).name("lDir"), TQ_FIELD(LSTYLE02), TQ_FIELD(SZDIR).name("Напр"),
          TQ_FIELD(LSTYLE03), TQ_FIELD(LSIZE).name("Размер"), TQ_FIELD(LSTYLE04),
          TQ_FIELD(SZBUFF).name("Буфф"), TQ_FIELD(LSTYLE05), TQ_FIELD(LSTATUS))

struct gSVKAddr {
    cstring<31> SZIP;
    uint32_t LIP = 0;
    uint16_t SPORT = 0;
};

// The request as the test server reads it.
struct gHTTP_Header {
    cstring<31> SZMETHOD;
    cstring<1024> SZREQUESTLINE; // the request URI
    cstring<13> SZVER;
    cstring<13> SZCONNECTION;
    cstring<64> SZHOST;
    cstring<13> SZCONTENT_LENGTH;
    cstring<32> SZCONTENT_TYPE;
    cstring<64> SZSERVER;
    cstring<31> SZDATE;
    cstring<64> SZX_POWERED_BY;
    gHTTP_WWW_AUTH GHTTP_WWW_AUTH;
    gHTTP_AUTHORIZATION GHTTP_AUTHORIZATION;
    int32_t ISDATA = 0;
};

// One connection of the test server.
struct gSVKTCPServer {
    intptr_t SSOCKET = 0;
    intptr_t HWND = 0;
    Queue<qTCPData>* PQTCP_DATA = nullptr;
    gSVKAddr GLOCALADDR, GREMOTEADDR;
    int32_t LSTATUS = 0; // 0 ready for a request, 1 header incomplete, 2 body incomplete,
                         // 3 the body of a refused request passed over
    int32_t FNEED_AUTH = 1;
    int32_t LWWW_AUTH = 0;
    std::string SZBUFFCOMMAND; // the request header gathered so far (at most 8000 bytes)
    gHTTP_Header GHTTP_HEADER;
    std::string SZBODY;         // the body of a file sent, gathered so far
    std::size_t LBODYLEFT = 0;  // its bytes still to come
    int32_t FCLOSE = 0;   // the connection is to be closed after the answer
    int32_t LREPLIES = 0; // answers sent whole
};

} // namespace tq
