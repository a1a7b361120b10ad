// The road by which a tax-service 440-P archive enters the exchange: the archive (or the
// envelope of archives) is checked, unpacked, its files decrypted, checked, recognised by name
// and read, and one entry per archive and per file is listed on the received item.
//
// Only a file whose signature is valid and from a key of the tax service's folder is trusted:
// a file or archive that fails its check is put into the quarantine folder of its dated archive
// folder, listed as an error and answered with a negative confirmation ("04"); a file that
// cannot be decrypted is answered "05", a member failing its CRC "06". Neither is ever filed.
#pragma once

#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_receipt_queues.h"
#include "regulators/tax/fns440_file.h"
#include "regulators/tax/fns_names.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {
class cEXD;
class cUnArj;
class ExdIntakeService;
struct qArjList;
template <class T> class Queue;
} // namespace tq

namespace tq::modules::tax {

// An entry of a received 440-P archive's file list.
struct tq440pRow {
    cstring<255> STR;  // the name as stored in the archive
    int32_t LEVEL = 0; // 1 a tax-service archive, 2 a file inside it
    int32_t LSTYLE01 = 0;
    cstring<12> SZRNKO;
    int32_t LSTYLE02 = 0;
    cstring<31> SZDATE;
    int32_t LSTYLE03 = 0;
    cstring<64> SZOKUD;
    int32_t LSTYLE04 = 0;
    int32_t ID_SENT = 0;
    cstring<128> SZFN;
    ltext<(64u << 20)> SZBUFF; // the content after decryption and signature removal, whole
    ltext<4096> SZRESULT;      // the signature check; for a receipt its code and text
    int32_t CODE = 0;          // receipt or notice: 1 positive, -1 negative
    int32_t FLAG = 0;          // 0 message of the tax office, 1 office notice, 2 receipt
    int32_t LDATE = 0, LTIME = 0;
    cstring<21> DTMF;
    cstring<64> SZOKUD_PARENT;
    cstring<64> SZAFN;
    ltext<(64u << 20)> SZORIGINBUFF; // the file as received after decryption, signed
    int32_t LORIGINBUFFLEN = 0;
    int32_t FTRUSTED = 0;       // 1 its signature is valid and from a trusted key
    cstring<255> SZQUARANTINE;  // where an untrusted file was put
    G440P_FT g440;              // the parsed name
    gFile file;                 // the message read from SZBUFF
};
TQ_RECORD(tq440pRow, TQ_FIELD(STR), TQ_FIELD(LEVEL), TQ_FIELD(LSTYLE01), TQ_FIELD(SZRNKO),
          TQ_FIELD(LSTYLE02), TQ_FIELD(SZDATE), TQ_FIELD(LSTYLE03), TQ_FIELD(SZOKUD),
          TQ_FIELD(LSTYLE04), TQ_FIELD(ID_SENT), TQ_FIELD(SZFN), TQ_LTEXT(SZBUFF),
          TQ_LTEXT(SZRESULT), TQ_FIELD(CODE), TQ_FIELD(FLAG), TQ_FIELD(LDATE), TQ_FIELD(LTIME),
          TQ_FIELD(DTMF), TQ_FIELD(SZOKUD_PARENT), TQ_FIELD(SZAFN), TQ_LTEXT(SZORIGINBUFF),
          TQ_FIELD(LORIGINBUFFLEN), TQ_FIELD(FTRUSTED), TQ_FIELD(SZQUARANTINE))

// Archive type 35: a tax-service archive "AFN_..." (transport type "2") or an envelope of them.
// Returns 0; the outcome is on the entry and its file list.
int mScanKVT_ARJ_onType_AFN(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list);


// Registers the intake of archive type 35.
void assembleFns440Intake(cEXD& exd);

// A confirmation PB1 on a file (its name without extension) with a check-result code and its
// explanation, written into the confirmation folder (the setting szGenPB1_Path, else the folder
// of the first active 440-P form), its tokens expanded for the form and the date (0: today).
// The path written, "" when none was.
std::string writePb1(cEXD& exd, std::string_view fileName, std::string_view code,
                     std::string_view explanation, int32_t formId = 0, int32_t date = 0);

// The folder of the files of a tax-service archive that failed their checks: the archive's
// dated folder (tokens of the base expanded first) and "Quarantine\".
std::string quarantineFolder(cEXD& exd, int32_t date, std::string_view archiveName);

} // namespace tq::modules::tax
