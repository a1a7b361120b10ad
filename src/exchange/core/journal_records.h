// The records of the eight exchange journal files and the older layouts they are still
// converted from. Field names are the names the files store.
#pragma once

#include "exchange/core/journal_records_fwd.h"
#include "platform/fixed_text.h"
#include "platform/isam/table_desc.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {

// Forms: px_EXDList (label dbEXDList).
struct ZN_EXDList {
    int32_t ID = 0;
    cstring<13> szNumForm;
    cstring<61> szName;
    cstring<13> szCode;
    cstring<255> szFN;
    int32_t lType = 0;
    int32_t lAskDate = 0;
    cstring<81> szPerson;
    cstring<81> szDescr;
    int32_t lCountKVT = 0;
    cstring<81> szContacts;
    int32_t lDOS = 0;
    int32_t lStatus = 0;
    int32_t fZeroStep = 0;
    int32_t lBankType = 0;
    int32_t lFlag = 0;
    int32_t lPeriod = 0;
    int32_t lDate1 = 0;
    cstring<512> szDummy;
};
TQ_RECORD(ZN_EXDList, TQ_FIELD(ID), TQ_FIELD(szNumForm), TQ_FIELD(szName), TQ_FIELD(szCode),
          TQ_FIELD(szFN), TQ_FIELD(lType), TQ_FIELD(lAskDate), TQ_FIELD(szPerson),
          TQ_FIELD(szDescr), TQ_FIELD(lCountKVT), TQ_FIELD(szContacts), TQ_FIELD(lDOS),
          TQ_FIELD(lStatus), TQ_FIELD(fZeroStep), TQ_FIELD(lBankType), TQ_FIELD(lFlag),
          TQ_FIELD(lPeriod), TQ_FIELD(lDate1), TQ_FIELD(szDummy))

struct ZN_EXDList_v1 {
    int32_t ID = 0;
    cstring<13> szNumForm;
    cstring<61> szName;
    cstring<13> szCode;
    cstring<255> szFN;
    int32_t lType = 0;
    int32_t lAskDate = 0;
    cstring<81> szPerson;
    cstring<81> szDescr;
    int32_t lCountKVT = 0;
    cstring<81> szContacts;
    int32_t lDOS = 0;
    int32_t lStatus = 0;
    int32_t fZeroStep = 0;
    int32_t lBankType = 0;
    int32_t lFlag = 0;
    int32_t lPeriod = 0;
    cstring<512> szDummy;
};
TQ_RECORD(ZN_EXDList_v1, TQ_FIELD(ID), TQ_FIELD(szNumForm), TQ_FIELD(szName), TQ_FIELD(szCode),
          TQ_FIELD(szFN), TQ_FIELD(lType), TQ_FIELD(lAskDate), TQ_FIELD(szPerson),
          TQ_FIELD(szDescr), TQ_FIELD(lCountKVT), TQ_FIELD(szContacts), TQ_FIELD(lDOS),
          TQ_FIELD(lStatus), TQ_FIELD(fZeroStep), TQ_FIELD(lBankType), TQ_FIELD(lFlag),
          TQ_FIELD(lPeriod), TQ_FIELD(szDummy))

// Steps: px_EXDSteps (dbEXDSteps).
struct ZN_EXDStep {
    int32_t ID = 0;
    int32_t ID_List = 0;
    int32_t lSort = 0;
    int32_t lStep = 0;
    cstring<121> szStep;
    cstring<255> szParam1;
    cstring<255> szParam2;
    cstring<255> szParam3;
    int32_t lAskDate = 0;
    int32_t lStatus = 0;
    int32_t lFlag = 0;
    cstring<512> szDummy;
};
TQ_RECORD(ZN_EXDStep, TQ_FIELD(ID), TQ_FIELD(ID_List), TQ_FIELD(lSort), TQ_FIELD(lStep),
          TQ_FIELD(szStep), TQ_FIELD(szParam1), TQ_FIELD(szParam2), TQ_FIELD(szParam3),
          TQ_FIELD(lAskDate), TQ_FIELD(lStatus), TQ_FIELD(lFlag), TQ_FIELD(szDummy))

struct ZN_EXDStep_v1 {
    int32_t ID = 0;
    int32_t ID_List = 0;
    int32_t lSort = 0;
    int32_t lStep = 0;
    cstring<121> szStep;
    cstring<255> szParam1;
    cstring<255> szParam2;
    cstring<255> szParam3;
    int32_t lAskDate = 0;
    int32_t lStatus = 0;
    cstring<512> szDummy;
};
TQ_RECORD(ZN_EXDStep_v1, TQ_FIELD(ID), TQ_FIELD(ID_List), TQ_FIELD(lSort), TQ_FIELD(lStep),
          TQ_FIELD(szStep), TQ_FIELD(szParam1), TQ_FIELD(szParam2), TQ_FIELD(szParam3),
          TQ_FIELD(lAskDate), TQ_FIELD(lStatus), TQ_FIELD(szDummy))

// Sent records: px_EXDSent (dbEXDSent).
template <std::size_t OkudSize> struct ZN_EXDSentOf {
    int32_t ID = 0;
    int32_t ID_List = 0;
    int32_t lCtrlSum = 0;
    cstring<OkudSize> OKUD;
    cstring<13> RNKO;
    cstring<9> DTMO;
    cstring<15> DTMF;
    cstring<15> DTMR;
    cstring<15> DTMG;
    cstring<81> szSignBy;
    cstring<121> szTIED1;
    cstring<121> szTIED2;
    cstring<64> szKVT1_FN;
    cstring<64> szKVT2_FN;
    cstring<64> szKVT3_FN;
    int32_t lStatus = 0;
    cstring<64> szSentBy;
    cstring<255> szStr;
    int32_t ID_GF = 0;
    cstring<512> szDummy;
};
using ZN_EXDSent_v1 = ZN_EXDSentOf<13>;
#define TQ_SENT_FIELDS                                                                             \
    TQ_FIELD(ID), TQ_FIELD(ID_List), TQ_FIELD(lCtrlSum), TQ_FIELD(OKUD), TQ_FIELD(RNKO),           \
        TQ_FIELD(DTMO), TQ_FIELD(DTMF), TQ_FIELD(DTMR), TQ_FIELD(DTMG), TQ_FIELD(szSignBy),        \
        TQ_FIELD(szTIED1), TQ_FIELD(szTIED2), TQ_FIELD(szKVT1_FN), TQ_FIELD(szKVT2_FN),            \
        TQ_FIELD(szKVT3_FN), TQ_FIELD(lStatus), TQ_FIELD(szSentBy), TQ_FIELD(szStr),               \
        TQ_FIELD(ID_GF), TQ_FIELD(szDummy)
TQ_RECORD(ZN_EXDSent, TQ_SENT_FIELDS)
TQ_RECORD(ZN_EXDSent_v1, TQ_SENT_FIELDS)
#undef TQ_SENT_FIELDS

// Sent extras: px_EXDSent_ei (dbEXDSent_EI).
struct ZN_EXDSent_EI {
    int32_t ID_Sent = 0;
    int32_t lCode = 0;
    cstring<65> szData;
};
TQ_RECORD(ZN_EXDSent_EI, TQ_FIELD(ID_Sent), TQ_FIELD(lCode), TQ_FIELD(szData))

// Receipts: px_EXDKVT (dbEXDKVT); the receipt text is the memo szText.
template <std::size_t KvtSize> struct ZN_EXDKvtOf {
    int32_t ID = 0;
    int32_t ID_Sent = 0;
    int32_t lTypeKVT = 0;
    cstring<KvtSize> szKVT;
    cstring<512> szDummy;
};
using ZN_EXDKvt = ZN_EXDKvtOf<128>;
using ZN_EXDKvt_v1 = ZN_EXDKvtOf<64>;
TQ_RECORD(ZN_EXDKvt, TQ_FIELD(ID), TQ_FIELD(ID_Sent), TQ_FIELD(lTypeKVT), TQ_FIELD(szKVT),
          TQ_FIELD(szDummy))
TQ_RECORD(ZN_EXDKvt_v1, TQ_FIELD(ID), TQ_FIELD(ID_Sent), TQ_FIELD(lTypeKVT), TQ_FIELD(szKVT),
          TQ_FIELD(szDummy))

// Group files: px_EXDGF (dbEXDGF).
struct ZN_EXDGF {
    int32_t ID = 0;
    int32_t lType = 0;
    int32_t lYear = 0;
    int32_t lMonth = 0;
    cstring<64> szFN;
    cstring<512> szDummy;
};
TQ_RECORD(ZN_EXDGF, TQ_FIELD(ID), TQ_FIELD(lType), TQ_FIELD(lYear), TQ_FIELD(lMonth),
          TQ_FIELD(szFN), TQ_FIELD(szDummy))

// Additional fields: px_EXD_AF (dbEXD_AF); the memo szText holds nothing.
struct ZN_EXD_AF {
    int32_t ID = 0;
    int32_t lObjectType = 0;
    int32_t ID_Object = 0;
    cstring<31> szCode;
    int32_t lDataType = 0;
    cstring<255> szData;
    cstring<512> szDummy;
};
TQ_RECORD(ZN_EXD_AF, TQ_FIELD(ID), TQ_FIELD(lObjectType), TQ_FIELD(ID_Object), TQ_FIELD(szCode),
          TQ_FIELD(lDataType), TQ_FIELD(szData), TQ_FIELD(szDummy))

// Groups: px_EXD_GR.
struct ZN_EXD_GR {
    int32_t ID = 0;
    int32_t lLevel = 0;
    int32_t lType = 0;
    int32_t ID_Group = 0;
    int32_t lSort = 0;
    int32_t ID_Parent = 0;
    cstring<64> szName;
    int32_t lFlag = 0;
};
TQ_RECORD(ZN_EXD_GR, TQ_FIELD(ID), TQ_FIELD(lLevel), TQ_FIELD(lType), TQ_FIELD(ID_Group),
          TQ_FIELD(lSort), TQ_FIELD(ID_Parent), TQ_FIELD(szName), TQ_FIELD(lFlag))

// The journal files, in the order they are opened.
enum JournalFile : int { jfList, jfSteps, jfSent, jfKVT, jfGF, jfAF, jfGR, jfSentEI, jfCount };

struct JournalFileInfo {
    const char* fileName; // base name; the data file is this with ".sqlite"
    const char* label;    // label used in messages
    const isam::TableDesc* table;
    const isam::TableDesc* older; // the older layout it is converted from, or null
};

// The layout of a journal file (jfList ... jfSentEI).
const JournalFileInfo& journalFile(int file);

} // namespace tq

namespace tq {
// Copies every field of `from` that has a namesake in `to` (by label, without regard to
// case), with the runtime's conversions; other fields of `to` stay as they were.
void copyByName(const RecordDesc& fromDesc, const void* from, const RecordDesc& toDesc, void* to);
template <class From, class To> void copyByName(const From& from, To& to) {
    copyByName(descriptor<From>(), &from, descriptor<To>(), &to);
}
} // namespace tq

namespace tq {
// A day number as the journal's date text yyyymmdd ("" for 0).
std::string journalDate(int32_t date);
// A journal date text yyyymmdd as a day number (0 when it is not one).
int32_t journalDateValue(std::string_view text);
} // namespace tq
