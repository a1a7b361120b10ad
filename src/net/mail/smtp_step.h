// One step of a mail run (the queue qSMTP) and the step codes.
#pragma once

#include "platform/fixed_text.h"

#include <cstdint>

namespace tq {

enum SmtpStepCode : int32_t {
    PopAuthen = 100,
    Connect = 1,
    Helo = 2,
    MailFrom = 3,
    RcptTo = 4,
    Data = 5,
    HdrFrom = 6,
    HdrTo = 7,
    HdrSubject = 8,
    HdrLine = 9,
    TextLine = 10,
    BodyFromBuff = 13,
    EndMail = 19,
    Quit = 20,
};

struct SmtpStep {
    int32_t ID = 0;
    cstring<16000> STR;
    // Connect: the SMTP server; LOGIN and PASSWORD (when set) log in with AUTH.
    struct {
        cstring<65> SERVER;
        int32_t PORT = 0;
        cstring<65> LOGIN;
        cstring<65> PASSWORD;
    } GCONNECT;
    // BodyFromBuff: a block of SIZE bytes; ISFREE 1 hands it to the run, which frees it.
    struct {
        char* PTR = nullptr;
        int32_t SIZE = 0;
        int32_t ISFREE = 0;
    } GBODYFROMBUFF;
    // PopAuthen: the POP3 login before sending; PAUSE in hundredths (0 = 10).
    struct {
        cstring<65> SERVER;
        int32_t PORT = 0;
        cstring<65> LOGIN;
        cstring<65> PASSWORD;
        int32_t PAUSE = 0;
    } GPOPAUTHEN;
};

} // namespace tq
