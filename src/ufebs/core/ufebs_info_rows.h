// Rows of two workplace tabs that the information messages fill: the day's cash orders with
// their answers ("PQCASH") and the day's ED7xx and ED8xx messages ("PQ8"). The UFEBS object
// keeps both lists; the message types rebuild them from the loaded day.
#pragma once

#include "platform/fixed_text.h"
#include "ufebs/core/ufebs_blocks.h"

#include <cstdint>

namespace tq {

// One line of the cash tab's tree: a cash order (level 1), an answer to it (level 2) or an
// answer to its recall (level 3).
struct tqCashRow {
    cstring<255> STR;
    int32_t LICON = 0;
    int32_t LLEVEL = 0;
    int32_t LSTYLE01 = 0;
    cstring<255> SZDESC;
    int32_t LSTYLE02 = 0;
    int32_t DOCDATE = 0;
    int32_t LSTYLE03 = 0;
    cstring<7> DOCNO;
    int32_t LSTYLE04 = 0;
    cstring<64> SZOPERATIONTYPE;
    int32_t LSTYLE05 = 0;
    int32_t OPERATIONDATE = 0;
    int32_t LSTYLE06 = 0;
    edsum SUM;
    int32_t LSTYLE07 = 0;
    cstring<31> ACC;
    int32_t LSTYLE08 = 0;
    cstring<255> SZNOTE;
    int32_t LSTYLE09 = 0;
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<15> EDAUTHOR;
    int32_t REF_EDNO = 0;
    int32_t REF_EDDATE = 0;
    cstring<15> REF_EDAUTHOR;
    int32_t FINOUT = 0;
    int32_t ID_FILE = 0;
};

// One line of the "7xx8xx" tab.
struct tq8Row {
    int32_t EDNO = 0;
    int32_t LSTYLE01 = 0;
    cstring<12> SZTYPE;
    int32_t LSTYLE02 = 0;
    cstring<128> SZTYPE_DESC;
    int32_t LSTYLE03 = 0;
    int32_t LFILE = 0;
    int32_t LSTYLE04 = 0;
    cstring<255> SZBANK2;
    int32_t LSTYLE05 = 0;
    cstring<255> SZDESC1;
    int32_t LSTYLE06 = 0;
    cstring<255> SZDESC2;
    int32_t LSTYLE07 = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    int32_t FINOUT = 0;
    int32_t PTR = 0;
};

} // namespace tq
