#include "ufebs/info/info.h"

#include "ufebs/core/ed_frame.h"
#include "ufebs/incoming/transport_out.h"
#include "ufebs/info/ed2xx.h"
#include "ufebs/info/ed4xx.h"
#include "ufebs/info/ed7xx.h"
#include "ufebs/info/info_cash.h"

namespace tq {

namespace {

// New messages of the creations go to the transport as the operator's other messages do.
int handOverNewMessage(cUFEBC& u, std::string& text, int32_t& edNo, int32_t edDate,
                       std::string_view author, std::string_view type) {
    return TransportOut(u).mNewMessageFile(text, edNo, edDate, author, type);
}

} // namespace

void registerUfebsInfo() {
    if (!edHandOver())
        setEdHandOver(&handOverNewMessage);
    registerUfebsInfoED2xx();
    registerUfebsInfoED7xx();
    registerUfebsInfoED4xx();
    registerUfebsInfoCashAnd8xx();
}

} // namespace tq
