// The records of the Verba-OW binding: slot list, directory keys, carriers, key cache,
// extended key records of the key lists, and the key-generation parameters.
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {

// Holds the rows that pass between the Verba binding and its lists, with fixed-size text fields.
// TQ_RECORD makes the fields of a type known by name, and the lists and the sort in tcWBotho find
// them by strings such as "KEY_ID" or "DEV", so a renamed field needs the same change there.
struct qVerbaSlotKeys {
    int32_t KEYSLOTNUMBER = 0;
    cstring<13> NUM;
    cstring<81> QSZNUM;
    cstring<121> SZALIAS;
    cstring<13> NUMP;
    cstring<81> QSZNUMP;
    cstring<121> SZALIASP;
    int16_t KEYS_STATUS = 0;
    uint8_t VERSION_HIGH = 0;
    uint8_t VERSION_LOW = 0;
};
TQ_RECORD(qVerbaSlotKeys, TQ_FIELD(KEYSLOTNUMBER), TQ_FIELD(NUM), TQ_FIELD(QSZNUM),
          TQ_FIELD(SZALIAS), TQ_FIELD(NUMP), TQ_FIELD(QSZNUMP), TQ_FIELD(SZALIASP),
          TQ_FIELD(KEYS_STATUS), TQ_FIELD(VERSION_HIGH), TQ_FIELD(VERSION_LOW))

struct qVerbaKey {
    cstring<14> KEY_ID;
    cstring<122> SZALIAS;
    cstring<1024> KEY; // the open key as ExtractKey gives it (binary)
};
TQ_RECORD(qVerbaKey, TQ_FIELD(KEY_ID), TQ_FIELD(SZALIAS), TQ_FIELD(KEY))

struct qVerbaKeyExt {
    // The first three fields repeat those of qVerbaKey; the type, date and path of the key file
    // follow.
    cstring<14> KEY_ID;
    cstring<122> SZALIAS;
    cstring<1024> KEY;
    cstring<31> SZTYPE;
    cstring<11> SZDATE;
    cstring<255> SZPATH;
};
TQ_RECORD(qVerbaKeyExt, TQ_FIELD(KEY_ID), TQ_FIELD(SZALIAS), TQ_FIELD(KEY), TQ_FIELD(SZTYPE),
          TQ_FIELD(SZDATE), TQ_FIELD(SZPATH))

struct qVerbaDev {
    // One field, yet a record, so that the queue can be sorted by "DEV".
    cstring<31> DEV;
};
TQ_RECORD(qVerbaDev, TQ_FIELD(DEV))

struct qVerbaKeyCache {
    cstring<13> NUM;
    cstring<120> SZALIAS;
    cstring<31> SZTYPE;
    int32_t LDATE = 0;
    string<304> SZRECBUFF;
};
// LDATE is a plain integer; the Date kind and the picture make it show as a date.
TQ_RECORD(qVerbaKeyCache, TQ_FIELD(NUM), TQ_FIELD(SZALIAS), TQ_FIELD(SZTYPE),
          TQ_FIELD(LDATE).asKind(Kind::Date).picture("@d6."), TQ_FIELD(SZRECBUFF))

struct GGK {
    cstring<31> SZDEV;
    int32_t LCREATEVD = 0;
    cstring<255> SZVDPATH;
    cstring<255> SZATTRIB;
    int32_t FGENCRYPT = 0;
    int32_t FGENSIGN = 0;
    int32_t LSETHD = 0;
    cstring<255> SZHD;
    cstring<5> SZKEYNUM;
    cstring<7> SZSER;
    cstring<3> SZSIGNNUM;
    cstring<255> SZPATHOUT;
    cstring<10> SZREGN;
    cstring<255> SZBANK, SZBANKREGN, SZBANKNAME, SZFIO;
};

} // namespace tq
