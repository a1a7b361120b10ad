// Records of the shared lists of the exchange object and of the callers' lists its journal
// methods fill.
#pragma once

#include "platform/compact_text.h"
#include "platform/fixed_text.h"
#include "platform/heap_text_field.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {

// Signature and encryption keys found in the key folders (PQSIGNEXT, PQCRYPTEXT).
struct tqExdKey {
    cstring<14> KEY_ID;
    cstring<122> SZALIAS;
    string<1024> KEY;
    cstring<31> SZTYPE;
    cstring<11> SZDATE;
    cstring<255> SZPATH;
};
TQ_RECORD(tqExdKey, TQ_FIELD(KEY_ID), TQ_FIELD(SZALIAS), TQ_FIELD(KEY), TQ_FIELD(SZTYPE),
          TQ_FIELD(SZDATE), TQ_FIELD(SZPATH))

// Default steps of a new form (PQDEFSTEPS).
struct tqDefStep {
    int32_t ID_LIST = 0;
    int32_t LSORT = 0;
    int32_t LSTEP = 0;
    cstring<121> SZSTEP;
    cstring<255> SZPARAM1;
    cstring<255> SZPARAM2;
    cstring<255> SZPARAM3;
    int32_t LSTATUS = 0;
    int32_t LFLAG = 0;
};
TQ_RECORD(tqDefStep, TQ_FIELD(ID_LIST), TQ_FIELD(LSORT), TQ_FIELD(LSTEP), TQ_FIELD(SZSTEP),
          TQ_FIELD(SZPARAM1), TQ_FIELD(SZPARAM2), TQ_FIELD(SZPARAM3), TQ_FIELD(LSTATUS),
          TQ_FIELD(LFLAG))

// Step kinds (PQSTEPS).
struct tqStepKind {
    cstring<255> STR;
    int32_t ID = 0;
};
TQ_RECORD(tqStepKind, TQ_FIELD(STR), TQ_FIELD(ID))

// Code lists (PQTYPE_GROUP, PQTYPEGF).
struct tqCode {
    int32_t ID = 0;
    cstring<64> SZDESC;
};
TQ_RECORD(tqCode, TQ_FIELD(ID), TQ_FIELD(SZDESC))

// Form types (PQTYPE).
struct tqFormType {
    int32_t ID = 0;
    cstring<64> SZDESC;
    cstring<64> SZSENDTO;
    int32_t FHIDDEN = 0;
    int32_t ID_GROUP = 0;
    cstring<64> SZSENDTOXML;
};
TQ_RECORD(tqFormType, TQ_FIELD(ID), TQ_FIELD(SZDESC), TQ_FIELD(SZSENDTO), TQ_FIELD(FHIDDEN),
          TQ_FIELD(ID_GROUP), TQ_FIELD(SZSENDTOXML))

// Report periods (PQTYPEPERIOD): LFLAG is the length class.
struct tqPeriod {
    int32_t ID = 0;
    cstring<64> SZDESC;
    int32_t LFLAG = 0;
};
TQ_RECORD(tqPeriod, TQ_FIELD(ID), TQ_FIELD(SZDESC), TQ_FIELD(LFLAG))

// Automatic-processing events (PQAUTO).
struct tqAuto {
    int32_t DATE = 0;
    int32_t TIME = 0;
    cstring<255> SZSTR;
};
TQ_RECORD(tqAuto, TQ_FIELD(DATE).picture("@d6"), TQ_FIELD(TIME).picture("@t4"), TQ_FIELD(SZSTR))

// Exchange log lines (cEXD::logLines); LSTYLE3 is the level. A run logs thousands of lines, so a line
// holds only its text (up to 254 characters), not a fixed 255-byte field.
struct tqLog {
    int32_t DATE = 0;
    int32_t LSTYLE1 = 0;
    int32_t TIME = 0;
    int32_t LSTYLE2 = 0;
    ctext<255> SZSTR;
    int32_t LSTYLE3 = 0;
};
TQ_RECORD(tqLog, TQ_FIELD(DATE).picture("@d6"), TQ_FIELD(LSTYLE1), TQ_FIELD(TIME).picture("@t4"),
          TQ_FIELD(LSTYLE2), TQ_HEAPTEXT(SZSTR), TQ_FIELD(LSTYLE3))

// Branches (PQBRANCH).
struct tqBranch {
    int32_t ID = 0;
    cstring<13> SZREGN;
    cstring<13> SZBRANCH;
    cstring<13> SZBIC;
    cstring<13> SZNALOG;
    cstring<255> SZDESC;
};
TQ_RECORD(tqBranch, TQ_FIELD(ID), TQ_FIELD(SZREGN), TQ_FIELD(SZBRANCH), TQ_FIELD(SZBIC),
          TQ_FIELD(SZNALOG), TQ_FIELD(SZDESC))

// A run's message list, written to the run log.
struct tqRunMsg {
    int32_t DATE = 0;
    int32_t TIME = 0;
    int32_t LSORT = 0;
    cstring<512> SZSTR;
};
TQ_RECORD(tqRunMsg, TQ_FIELD(DATE), TQ_FIELD(TIME), TQ_FIELD(LSORT), TQ_FIELD(SZSTR))

// The extra values of a stored receipt.
struct tqKvtExtra {
    int32_t FOK = 0;
    cstring<15> SZDATE;
    cstring<121> SZRESULTAT;
    cstring<32> SZKVT_FN;
    cstring<32> SZARJ_FN;
    cstring<32> SZTRN_FN;
};
TQ_RECORD(tqKvtExtra, TQ_FIELD(FOK), TQ_FIELD(SZDATE), TQ_FIELD(SZRESULTAT), TQ_FIELD(SZKVT_FN),
          TQ_FIELD(SZARJ_FN), TQ_FIELD(SZTRN_FN))

// A receipt of a sent record with its text, as the receipt lists show it.
struct tqKvtText {
    int32_t ID = 0;
    int32_t ID_Sent = 0;
    int32_t lTypeKVT = 0;
    cstring<128> szKVT;
    cstring<512> szDummy;
    cstring<8001> szText;
};
TQ_RECORD(tqKvtText, TQ_FIELD(ID), TQ_FIELD(ID_Sent), TQ_FIELD(lTypeKVT), TQ_FIELD(szKVT),
          TQ_FIELD(szDummy), TQ_FIELD(szText))

// One extension-export group (GFTSEXT): up to six extra folders a file of its kind is also
// copied into, each with its use flag, and the two source-message flags.
struct tqFtsExt {
    int32_t FUSE1 = 0;
    cstring<255> SZPATH1;
    int32_t FUSE2 = 0;
    cstring<255> SZPATH2;
    int32_t FUSE3 = 0;
    cstring<255> SZPATH3;
    int32_t FUSE4 = 0;
    cstring<255> SZPATH4;
    int32_t FUSE5 = 0;
    cstring<255> SZPATH5;
    int32_t FUSE6 = 0;
    cstring<255> SZPATH6;
    int32_t FFTS_ORIGINEOVERRIDE = 0;
    int32_t FFTS_ORIGINEREMOVE = 0;
};
TQ_RECORD(tqFtsExt, TQ_FIELD(FUSE1), TQ_FIELD(SZPATH1), TQ_FIELD(FUSE2), TQ_FIELD(SZPATH2),
          TQ_FIELD(FUSE3), TQ_FIELD(SZPATH3), TQ_FIELD(FUSE4), TQ_FIELD(SZPATH4), TQ_FIELD(FUSE5),
          TQ_FIELD(SZPATH5), TQ_FIELD(FUSE6), TQ_FIELD(SZPATH6), TQ_FIELD(FFTS_ORIGINEOVERRIDE),
          TQ_FIELD(FFTS_ORIGINEREMOVE))

// One sent record whose RNKO differs from the one its deal passport is registered under.
struct tqRnkoFix {
    int32_t ID = 0;
    cstring<31> SZPS;
    cstring<11> SZRNKO;
    cstring<11> SZRNKONEW;
};
TQ_RECORD(tqRnkoFix, TQ_FIELD(ID), TQ_FIELD(SZPS), TQ_FIELD(SZRNKO), TQ_FIELD(SZRNKONEW))

} // namespace tq
