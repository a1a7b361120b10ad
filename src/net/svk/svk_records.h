// The small records of the transport-server client: its trace and error lines, the HTTP task
// and send queues, the reply documents of the server and the BIC list of the certificate
// windows.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {

// One line of the caller's trace and error queues (registered by command 17).
struct gSVKTrace {
    int32_t LDATE = 0;
    int32_t LTIME = 0;
    int32_t LLEVEL = 0;
    cstring<255> SZTEXT;
};
TQ_RECORD(gSVKTrace, TQ_FIELD(LDATE).asKind(Kind::Date).name("Дата"),
          TQ_FIELD(LTIME).asKind(Kind::Time).name("Время"), TQ_FIELD(LLEVEL).name("Уровень"),
          TQ_FIELD(SZTEXT).name("Текст"))

// A task of the HTTP client: 1 the message list, 2 the server version, 3 one page whose path
// stands in SZBUFF (the test-support tool's single request).
struct qTask {
    int32_t ID_TIME = 0;
    int32_t ID_PRIOR = 0;
    int32_t ID_TASK = 0;
    cstring<1024> SZBUFF;
};

// A request waiting to be sent: its text and how much of it went out.
struct qHTTP2Send {
    int32_t ID_TIME = 0;
    int32_t ID_PRIOR = 0;
    int32_t LTYPE = 0;
    int32_t SIZE = 0;
    int32_t SENT = 0;
    cstring<4096> SZBUFF;
};

// One waiting message of the server's list.
struct qMessageItem {
    cstring<64> INSTANCEID;
    cstring<31> RECEIVETIME;
    cstring<31> MESSAGEFORMAT;
    cstring<5> PRIORITY;
    cstring<255> LEGACYTRANSPORTFILENAME;
};
TQ_RECORD(qMessageItem, TQ_FIELD(INSTANCEID).name("InstanceID"),
          TQ_FIELD(RECEIVETIME).name("ReceiveTime"), TQ_FIELD(MESSAGEFORMAT).name("MessageFormat"),
          TQ_FIELD(PRIORITY).name("Priority"),
          TQ_FIELD(LEGACYTRANSPORTFILENAME).name("LegacyTransportFileName"))

struct gMessageList {
    cstring<31> XMLNS;
    Queue<qMessageItem> PQMESSAGEITEM;
    // Items the list held without an InstanceID (nothing could fetch them): left out.
    int32_t LDROPPED = 0;
};

// The answer to the last packet sent to the server: the file, the server's status code (0 when
// nothing came back), the identifier the server gave the message, when it took it, and the
// state as the operator reads it.
struct gSentMessage {
    cstring<255> SZFILE;
    int32_t LRETCODE = 0;
    int32_t LSIZE = 0;
    cstring<64> INSTANCEID;
    cstring<31> RECEIVETIME;
    cstring<255> SZSTATUS;
};

struct gResponseInfo {
    cstring<31> XMLNS;
    cstring<255> DESCRIPTION;
};

// A line of the BIC list the certificate windows use.
struct gBIC20 {
    cstring<10> BIC;
    cstring<21> CORACC;
    cstring<2> MEP;
    cstring<2> OTZV;
    cstring<2> IZMR;
    cstring<2> NOP;
};

} // namespace tq
