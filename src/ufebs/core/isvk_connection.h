// The transport-server connections as the UFEBS object keeps them: the list the client fills
// and edits (PQCONNECTIONS) and the group through which the workplace's window follows the
// client's connection (GCB_SVK). The client reports its state into the group's fields and to
// its observer; no window procedure of ours is replaced.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {

class cUFEBC;
class SvkLinkObserver;

// One connection of the transport-server client.
struct tqSvkConnection {
    int32_t ID = 0;
    cstring<128> SZNAME;
    int32_t LSTATUS = 0;
    cstring<31> SZPROT;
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
TQ_RECORD(tqSvkConnection, TQ_FIELD(ID), TQ_FIELD(SZNAME).name("szName"),
          TQ_FIELD(LSTATUS).name("lStatus"), TQ_FIELD(SZPROT).name("szProt"),
          TQ_FIELD(SZADDR).name("szAddr"), TQ_FIELD(LPORT).name("lPort"),
          TQ_FIELD(SZIF).name("szIF"), TQ_FIELD(SZPHONES).name("szPhones"),
          TQ_FIELD(SZDESC).name("szDesc"), TQ_FIELD(SZCUSER).name("szCUser"),
          TQ_FIELD(SZCPASS).name("szCPass"), TQ_FIELD(SZHUSER).name("szHUser"),
          TQ_FIELD(SZHPASS).name("szHPass"), TQ_FIELD(SZDUMMY).name("szDummy"))

// The connection group handed to the client while the workplace follows the connection.
struct gCB_SVK {
    int32_t FINIT = 0;
    cUFEBC* PTR = nullptr;
    SvkLinkObserver* PWINDOW = nullptr; // what the client reports to
    int32_t* PID_CONNECTION = nullptr;
    int32_t* PLCONNECTSTATUS = nullptr;
    cstring<81>* PSZCONNECTSTATUS = nullptr;
    Queue<tqSvkConnection>* PQCONNECTIONS = nullptr;
};

} // namespace tq
