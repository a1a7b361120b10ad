// The intake of customs 390-P archives: the territorial office's notices on the bank's archives
// (archive type 36, members "IZVTTUB_...") and customs' archives of decisions, notifications and
// receipts (archive type 37, members "AFT_..."). What is read is left as rows of the entry's
// list PQFNS_365P_IN for the move.
#pragma once

#include "platform/compact_text.h"
#include "platform/fixed_text.h"
#include "platform/record.h"
#include "regulators/customs/common/transport_intake.h"
#include "regulators/customs/fts390/fts390_message.h"
#include "regulators/customs/fts390/fts390_names.h"

namespace tq::modules::customs {

// The head of the 390-P log lines and labels.
inline const std::string kFts390Tag = "ФТС 390-П";

// A row of a 390-P archive entry: level 1 the archive or notice itself, level 2 a message, a
// receipt or a sent record under it.
// Its names and texts live on the heap as long as they are: the names as compact texts (ctext),
// the texts, which may hold any bytes, as long texts (ltext).
struct tqFts390Row {
    ctext<255> STR;
    int32_t LEVEL = 0;
    int32_t LSTYLE01 = 0;
    cstring<12> SZRNKO;
    int32_t LSTYLE02 = 0;
    cstring<31> SZDATE;
    int32_t LSTYLE03 = 0;
    ltext<64> SZOKUD; // its first two characters are the route code
    int32_t LSTYLE04 = 0;
    ctext<64> SZOKUD_PARENT; // a customs receipt: the key of the bank's message it answers
    int32_t ID_SENT = 0;
    ctext<128> SZFN;
    ltext<(64u << 20)> SZBUFF; // the text, its signature removed, whole
    ltext<4096> SZRESULT;
    int32_t CODE = 0; // 1 positive, -1 negative, 0 not judged
    int32_t FLAG = 0; // 1 notice of the office, 2 receipt of customs, 0 message of customs
    int32_t LDATE = 0, LTIME = 0;
    cstring<21> DTMF;
    cstring<64> SZAFN;               // the nested archive the file came in
    ltext<(64u << 20)> SZORIGINBUFF; // the file as received, its signature included, whole
    int32_t LORIGINBUFFLEN = 0;
    int32_t FTRUSTED = 0;      // 1 its signatures are valid and from trusted keys
    ctext<255> SZQUARANTINE;   // where a refused file was kept aside
    cstring<3> SZREFUSAL;      // a refused file: the check-result code of the refusal
    cstring<13> SZKIND;        // the first kind part of the parsed name (SZTYPE[0])
    // The kind of the message read from SZBUFF (empty: not read). The message itself is read
    // again from SZBUFF where it is needed: a row never holds its fixed-size record, so a
    // thousand messages cost what their texts cost.
    cstring<31> SZTIPINF;
};
TQ_RECORD(tqFts390Row, TQ_LTEXT(STR), TQ_FIELD(LEVEL), TQ_FIELD(LSTYLE01), TQ_FIELD(SZRNKO),
          TQ_FIELD(LSTYLE02), TQ_FIELD(SZDATE), TQ_FIELD(LSTYLE03), TQ_LTEXT(SZOKUD),
          TQ_FIELD(LSTYLE04), TQ_LTEXT(SZOKUD_PARENT), TQ_FIELD(ID_SENT), TQ_LTEXT(SZFN),
          TQ_LTEXT(SZBUFF), TQ_LTEXT(SZRESULT), TQ_FIELD(CODE), TQ_FIELD(FLAG), TQ_FIELD(LDATE),
          TQ_FIELD(LTIME), TQ_FIELD(DTMF), TQ_FIELD(SZAFN), TQ_LTEXT(SZORIGINBUFF),
          TQ_FIELD(LORIGINBUFFLEN), TQ_FIELD(FTRUSTED), TQ_LTEXT(SZQUARANTINE), TQ_FIELD(SZREFUSAL))

// The rows of an entry (null when it has none).
Queue<tqFts390Row>* fts390Rows(const QAR& entry);

// Archive type 36: the office's notices. 1 when a notice was unpacked and read, else 0.
int mScanKVT_ARJ_onType_FTS390p_IZVTUB(ExdIntakeService& in, QAR& entry, const Queue<qArjList>& list);
// Archive type 37: customs' archives; 0.
int mScanKVT_ARJ_onType_AFT(ExdIntakeService& in, QAR& entry, const Queue<qArjList>& list);

// Registers the recognisers of archive types 36 and 37 and of the lone office notice.
void assembleFts390Intake(cEXD& exd);

} // namespace tq::modules::customs
