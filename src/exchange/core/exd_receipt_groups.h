// The field groups the receipt readers fill: a receipt on one message, a receipt on a whole
// archive, a territorial office's notice on an archive, and one piece of a marked-values text.
// Texts hold at most the characters their size names; longer values are cut.
#pragma once

#include "platform/fixed_text.h"

#include <array>
#include <cstdint>
#include <string>

namespace tq {

// One error record of a message receipt.
struct tqKvtXmlError {
    int32_t RECID = 0;
    cstring<7> KOD_ERR;
    cstring<255> NAM_ERR;
};

// GKVT_XML: a receipt on one electronic message.
struct tqKvtXml {
    cstring<5> REGN;
    cstring<64> ES;
    cstring<15> SIZE_ES;
    cstring<15> DATE_ES, TIME_ES;
    cstring<31> REZ_ES;
    cstring<255> SZREZ_ES;
    cstring<15> DATE_KVIT, TIME_KVIT;
    cstring<255> OPER_KVT;
    cstring<64> CONTACT_INFO;
    int32_t LSIZE_ES = 0;
    int32_t LDATE_ES = 0, LTIME_ES = 0, LDATE_KVIT = 0, LTIME_KVIT = 0;
    int32_t FOK_KVT = 0;
    int32_t ERRORRECS = 0;
    std::array<tqKvtXmlError, 16> GERRORREC{};
    cstring<255> SZALLERR;
};

// One error record of an archive receipt.
struct tqKvtArhError {
    cstring<13> RECID;
    cstring<13> KOD_ERR;
    cstring<255> NAM_ERR;
};

// A receipt on a whole archive with numbered error records.
struct tqKvtArh {
    cstring<13> REGN;
    cstring<64> ARH;
    cstring<13> DATE_ARH;
    cstring<31> REZ_ARH;
    cstring<13> DATE_KVIT, TIME_KVIT;
    cstring<64> OPER;
    cstring<31> TEL_OPER;
    int32_t LDATE_KVIT = 0, LTIME_KVIT = 0;
    cstring<9> NREC;
    std::array<tqKvtArhError, 16> GERR_REC{};
};

// GUV_XML: a territorial office's notice on an archive.
struct tqUvXml {
    cstring<5> TU_OKATO;
    cstring<128> TU_NAME;
    cstring<13> TU_DATE, TU_TIME, BIK, SIZE_ARH, DATE_ARH, TIME_ARH, DATE_UV, TIME_UV;
    cstring<64> ARH;
    cstring<31> REZ_ARH;
    cstring<64> OPER;
    cstring<31> TEL_OPER;
    int32_t LTU_DATE = 0, LTU_TIME = 0, LDATE_ARH = 0, LTIME_ARH = 0;
    int32_t FOK_ = 0; // 1 accepted, -1 not
    int32_t LDATE_UV = 0, LTIME_UV = 0;
    cstring<31> SZOKUD_, SZRNKO_, SZDTMO_, SZDTMF_, SZDTMR_, IDNOR;
};

// One named piece of a marked-values text.
struct tqMarkedValue {
    cstring<64> SZFN;
    std::string SZBUFF; // at most 33,999 characters; grows with the text, not ahead of it
};

} // namespace tq
