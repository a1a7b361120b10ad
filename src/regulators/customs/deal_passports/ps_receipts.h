// The receipts of the deal-passport exchange: the territorial office's text receipt on a
// transport file (the first receipt), the tax service's XML receipt on a passport file, and the
// readable text the intake keeps of a customs or tax-service receipt.
#pragma once

#include "platform/fixed_text.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {
class cEXD;
struct QAR;
struct tqKvtXml;
} // namespace tq

namespace tq::modules::customs {

struct tqFnsPsError {
    int32_t LRECID = 0;
    cstring<32> SZKOD_ERR;
    cstring<255> SZNAM_ERR;
};

// GFNS_PS_KVT2: the tax service's receipt on a deal-passport file.
struct tqFnsPsKvt2 {
    cstring<6> SZREGN;
    cstring<6> SZFILB;
    cstring<64> SZES;
    int32_t LSIZE_ES = 0;
    int32_t DDATE_ES = 0, TTIME_ES = 0;
    int32_t DDATE_REZ = 0;
    cstring<64> SZREZ_ES;
    int32_t DDATE_KVIT = 0, TTIME_KVIT = 0;
    cstring<255> SZOPER;
    cstring<64> SZTEL_OPER;
    int32_t LERR = 0;
    std::array<tqFnsPsError, 16> GERR_REC{};
    int32_t LSTATUS = 0; // 1 no errors, -1 errors
    int32_t LTYPE = 0;   // 1 passport type 5 or 6, 2 type 1, 2, 3, 4 or 9
};

// The name of the bank's script started after a first receipt on a transport file.
inline constexpr const char* kPsKvt1Script = "mFTS_PS_KVT1.cmd";

// Reads the first receipt the entry's text holds into the entry and its list of lines (PQFNS);
// starts the bank's script for each passport file it names. 0.
int mParse_KVT1_PS(cEXD& exd, QAR& e);
// Reads the tax service's receipt. 0.
int mParse_KVT_FNS_PS(std::string_view text, tqFnsPsKvt2& g);
// The texts of the office's notices and receipts: a date dd.mm.yyyy and a time hh:mm:ss read
// (0 when they are not), and the lines of a text (at LF or CR LF).
int32_t psDateOf(std::string_view ddmmyyyy);
int32_t psTimeOf(std::string_view hhmmss);
std::vector<std::string> psLinesOf(std::string_view text);
// The readable text of a receipt, a line each ending in CR LF.
std::string psReceiptText(const tqFnsPsKvt2& g);
std::string psReceiptText(const tqKvtXml& g);

} // namespace tq::modules::customs
