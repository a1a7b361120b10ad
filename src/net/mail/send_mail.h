// gSendMail: one mail as its callers describe it (cleared, then filled by the caller).
#pragma once

#include "platform/fixed_text.h"

#include <cstdint>

namespace tq {

// An attachment: read from a file or taken from the buffer.
struct gMailAttachment {
    int32_t FATTACHFROMFILE = 0;
    cstring<255> SZATTACHFN_FULL;
    cstring<255> SZATTACHFN; // the name it travels under
    char SZATTACHBUFF[16000] = {};
    int32_t LATTACHSIZE = 0; // bytes of SZATTACHBUFF
    cstring<64> SZFILETYPE;  // "text/plain" when empty
};

struct gSendMail {
    cstring<255> SZFROM;
    cstring<128> SZPOP3SERVER;
    int32_t SZPOP3PORT = 0;
    cstring<1024> SZRECIPIENTS; // separated by commas
    cstring<255> SZSUBJECT;
    cstring<4096> SZBODY;
    int32_t FATTACHFROMFILE = 0;
    cstring<255> SZATTACHFN_FULL;
    cstring<255> SZATTACHFN; // empty: no main attachment
    char SZATTACHBUFF[16000] = {};
    int32_t LATTACHSIZE = 0;
    cstring<64> SZFILETYPE;
    int32_t FAUTH = 0; // POP3 login before sending
    cstring<128> SZSMTPSERVER;
    int32_t SZSMTPPORT = 0;
    cstring<64> SZUSER; // mailbox login; its part before "@" is the HELO name
    cstring<64> SZPASS; // mailbox password: never traced, shown or stored
    int32_t FSMTPFEEDBACK = 0;
    int32_t FHIDETRACE = 0;
    int32_t FSTOPONEXIT = 0;
    int32_t LCOUNTEXTFILES = 0; // 0..4
    gMailAttachment GEXTFILES[4];
    int32_t FHIDEWINDOW = 0;
    int32_t LCONTENTTYPE = 0; // 1: text/html
};

} // namespace tq
