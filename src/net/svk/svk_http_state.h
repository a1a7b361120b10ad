// gHTTP: the receive state of the transport-server client's current reply.
#pragma once

#include "net/svk/http_header_response.h"
#include "platform/fixed_text.h"

#include <cstdint>

namespace tq {

struct gHTTP {
    int32_t FSTATUS = 0; // 0 Idle, 1 Header, 2 WaitingChunk, 3 ReceivingChunk, 4 complete
    int32_t FCHUNK = 0;  // 1 while the body is chunked
    int32_t LNC = 0;     // the nonce count of the connection
    gHTTP_HeaderResponse GHEADERRESPONSE;
    cstring<64> SZURI;       // the page of the current request
    int32_t EREQUEST = 0;    // ID_TASK of the task whose reply is awaited
    cstring<255> SZTEMPFILE; // the body file
    int64_t LBODYSIZE = 0;   // body bytes received
    int32_t FWOULDBLOCK = 0; // 1 while the socket takes no more data
};

} // namespace tq
