// The response header of a transport-server reply, as the client keeps it.
#pragma once

#include <cstdint>

#include "net/svk/http_auth_groups.h"
#include "platform/fixed_text.h"

namespace tq {

struct gHTTP_HeaderResponse {
    cstring<13> SZVER;
    cstring<13> SZRETCODE;
    int32_t LRETCODE = 0;
    cstring<255> SZRETDESCR;
    cstring<31> SZCONNECTION;
    cstring<13> SZCONTENT_LENGTH;
    int32_t LCONTENT_LENGTH = 0;
    cstring<64> SZCONTENT_TYPE;
    cstring<64> SZSERVER;
    cstring<31> SZDATE;
    cstring<64> SZX_POWERED_BY;
    cstring<31> SZX_ASPNET_VERSION;
    cstring<255> SZSET_COOKIE;
    cstring<31> SZCACHE_CONTROL;
    cstring<64> SZTRANSFER_ENCODING;
    gHTTP_WWW_AUTH GHTTP_WWW_AUTH;
    gHTTP_AUTHORIZATION GHTTP_AUTHORIZATION;
};

} // namespace tq
