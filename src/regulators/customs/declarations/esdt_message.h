// The customs declaration message (root ESDT_BNK, one per declaration) and the bank's receipt
// on it (root KVIT_ESDT_BNK): the records, the two readers and the builder of the receipt.
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cEXD;

// One declaration message with the bank's receipt on it.
struct GFTS_GTD_DT {
    cstring<11> N_ESDT;
    cstring<11> D_ESDT;
    cstring<9> TIME_ESDT;
    cstring<5> RCP_ESDT_REGN_B;
    cstring<5> RCP_ESDT_FIL_B;
    cstring<128> NFILE_ESDT;
    cstring<64> ND;
    cstring<31> N_PC;
    cstring<11> G011;
    cstring<3> G0121;
    cstring<11> G07;
    cstring<31> G090, G091, G097;
    cstring<64> G092;
    cstring<11> G221;
    cstring<22> G222, G28221, G28212;
    cstring<255> GD0;
    cstring<11> GD1;
    cstring<2> DEL_ND;
    cstring<11> DMODIFY, TMODIFY;
    cstring<128> OPER;
    cstring<64> TEL_OPER;
    cstring<128> SZFN_KVT;
    cstring<4048> SZBUFF_KVT;
    int32_t LDATE = 0, LTIME = 0;
};
TQ_RECORD(GFTS_GTD_DT, TQ_FIELD(N_ESDT), TQ_FIELD(D_ESDT), TQ_FIELD(TIME_ESDT),
          TQ_FIELD(RCP_ESDT_REGN_B), TQ_FIELD(RCP_ESDT_FIL_B), TQ_FIELD(NFILE_ESDT), TQ_FIELD(ND),
          TQ_FIELD(N_PC), TQ_FIELD(G011), TQ_FIELD(G0121), TQ_FIELD(G07), TQ_FIELD(G090),
          TQ_FIELD(G091), TQ_FIELD(G097), TQ_FIELD(G092), TQ_FIELD(G221), TQ_FIELD(G222),
          TQ_FIELD(G28221), TQ_FIELD(G28212), TQ_FIELD(GD0), TQ_FIELD(GD1), TQ_FIELD(DEL_ND),
          TQ_FIELD(DMODIFY), TQ_FIELD(TMODIFY), TQ_FIELD(OPER), TQ_FIELD(TEL_OPER),
          TQ_FIELD(SZFN_KVT), TQ_FIELD(SZBUFF_KVT), TQ_FIELD(LDATE).asKind(Kind::Date),
          TQ_FIELD(LTIME).asKind(Kind::Time))

// The bank's receipt as read back.
struct GKVIT_ESDT_BNK {
    cstring<31> N_ESDT;
    cstring<12> D_ESDT, T_ESDT;
    cstring<6> SND_ESDT_REGN_B, SND_ESDT_FIL_B;
    cstring<128> NFILE_ESDT;
    cstring<31> SIZE_ESDT;
    cstring<12> REZ_ESDT;
    cstring<31> ERRORS_ESDTNREC;
    cstring<31> DATE_KVIT_ESDT_BNK, TIME_KVIT_ESDT_BNK;
    cstring<128> OPER, TEL_OPER;
    int32_t LDATE = 0, LTIME = 0, LDATEBANK = 0, LTIMEBANK = 0;
};
TQ_RECORD(GKVIT_ESDT_BNK, TQ_FIELD(N_ESDT), TQ_FIELD(D_ESDT), TQ_FIELD(T_ESDT),
          TQ_FIELD(SND_ESDT_REGN_B), TQ_FIELD(SND_ESDT_FIL_B), TQ_FIELD(NFILE_ESDT),
          TQ_FIELD(SIZE_ESDT), TQ_FIELD(REZ_ESDT), TQ_FIELD(ERRORS_ESDTNREC),
          TQ_FIELD(DATE_KVIT_ESDT_BNK), TQ_FIELD(TIME_KVIT_ESDT_BNK), TQ_FIELD(OPER),
          TQ_FIELD(TEL_OPER), TQ_FIELD(LDATE).asKind(Kind::Date),
          TQ_FIELD(LTIME).asKind(Kind::Time), TQ_FIELD(LDATEBANK).asKind(Kind::Date),
          TQ_FIELD(LTIMEBANK).asKind(Kind::Time))

// What the receipt answers: "0" accepted (a message whose signature was verified), "1" not.
enum class EsdtVerdict { Accepted, Refused };

// Reads the message into `g` (cleared first) and builds the bank's receipt on it in SZFN_KVT
// and SZBUFF_KVT. 0; -1 when the message was not read whole (cut or otherwise not well formed,
// a NUL in it, no root, a field given twice, a date or time that is none): its receipt then
// says "1", not accepted, whatever `verdict` asked.
int mFTS_ReadESDT_BNK(const cEXD& exd, std::string_view text, GFTS_GTD_DT& g,
                      EsdtVerdict verdict = EsdtVerdict::Accepted);
// Reads a receipt into `g` (cleared first). 0; -1, `g` left cleared, for a text that cannot be
// read whole, as above.
int mFTS_ReadKVIT_ESDT_BNK(std::string_view text, GKVIT_ESDT_BNK& g);

struct tqEsdtKvit;
// The bank's receipt as the form run's list of receipts wants it: 0 when the text is a receipt
// (its root found with a message named in it), -1 otherwise.
int mFTS_ReadKVIT_ForList(std::string_view text, tqEsdtKvit& out);

// The receipt's text on the message read into `g`; `size` is the message's length in bytes.
std::string esdtReceiptText(const cEXD& exd, const GFTS_GTD_DT& g, std::size_t size,
                            EsdtVerdict verdict);
// The receipt's file name: the message's name with its first letter "F", kept a plain file
// name ("" when the message's name is empty or is no plain name).
std::string esdtReceiptName(std::string_view messageName);
// A date written day, month, four-digit year ("05/03/2019", "05.03.2019"), a time written
// hours, minutes, seconds; 0 when blank or unreadable.
int32_t esdtDate(std::string_view text);
int32_t esdtTime(std::string_view text);

} // namespace tq
