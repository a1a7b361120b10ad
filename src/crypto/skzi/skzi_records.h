// The records of the register of cryptographic means: its five data files, the joined status
// list of an act and the rows of the serial-number import. A list entry has the fields of its
// file's record, so lists are queues of the records themselves. Dates are day numbers.
#pragma once

#include "platform/fixed_text.h"
#include "platform/isam/table_desc.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {

// Products: px_SKZIProduct (label dbZN_SKZIProduct).
struct ZN_SKZIProduct {
    int32_t ID = 0;
    int32_t lSort = 0;
    cstring<64> szName;
    cstring<64> szPrintStr;
    cstring<255> szComment;
    int32_t lDate1 = 0;
    int32_t lDate2 = 0;
    int32_t lFlag = 0;
};
TQ_RECORD(ZN_SKZIProduct, TQ_FIELD(ID), TQ_FIELD(lSort), TQ_FIELD(szName), TQ_FIELD(szPrintStr),
          TQ_FIELD(szComment), TQ_FIELD(lDate1).asKind(Kind::Date).picture("@d06."),
          TQ_FIELD(lDate2).asKind(Kind::Date).picture("@d06."), TQ_FIELD(lFlag))

// Suppliers and clients: px_SKZIClient (dbZN_SKZIClient).
struct ZN_SKZIClient {
    int32_t ID = 0;
    int32_t fInOut = 0;
    cstring<64> szCode;
    cstring<128> szShortName;
    cstring<255> szLongName;
    cstring<15> szINN;
    cstring<255> szAddress;
    cstring<64> szTel;
    cstring<64> szFIO;
    cstring<128> szPrintStr;
    cstring<255> szComment;
    cstring<21> szABS_Ref;
    int32_t lFlag = 0;
};
TQ_RECORD(ZN_SKZIClient, TQ_FIELD(ID), TQ_FIELD(fInOut), TQ_FIELD(szCode), TQ_FIELD(szShortName),
          TQ_FIELD(szLongName), TQ_FIELD(szINN), TQ_FIELD(szAddress), TQ_FIELD(szTel),
          TQ_FIELD(szFIO), TQ_FIELD(szPrintStr), TQ_FIELD(szComment), TQ_FIELD(szABS_Ref),
          TQ_FIELD(lFlag))

// Acts: px_SKZIAct (dbZN_SKZIAct).
struct ZN_SKZIAct {
    int32_t ID = 0;
    int32_t fInOut = 0;
    cstring<31> szNN;
    int32_t lDate = 0;
    int32_t ID_Client = 0;
    int32_t ID_Product = 0;
    cstring<64> szPrintStr;
    cstring<255> szComment;
    int32_t lFlag = 0;
};
TQ_RECORD(ZN_SKZIAct, TQ_FIELD(ID), TQ_FIELD(fInOut), TQ_FIELD(szNN),
          TQ_FIELD(lDate).asKind(Kind::Date).picture("@d06."), TQ_FIELD(ID_Client),
          TQ_FIELD(ID_Product), TQ_FIELD(szPrintStr), TQ_FIELD(szComment), TQ_FIELD(lFlag))

// Serial numbers of licences: px_SKZISN (dbZN_SKZISN).
struct ZN_SKZISN {
    int32_t ID = 0;
    int32_t ID_Product = 0;
    cstring<64> szSN;
    int32_t ID_Act = 0;
    cstring<64> szPrintStr;
    cstring<255> szComment;
    int32_t lFlag = 0;
};
TQ_RECORD(ZN_SKZISN, TQ_FIELD(ID), TQ_FIELD(ID_Product), TQ_FIELD(szSN), TQ_FIELD(ID_Act),
          TQ_FIELD(szPrintStr), TQ_FIELD(szComment), TQ_FIELD(lFlag))

// Status periods of serial numbers: px_SKZIStatus (dbZN_SKZIStatus).
struct ZN_SKZIStatus {
    int32_t ID = 0;
    int32_t ID_SN = 0;
    int32_t ID_Act = 0;
    int32_t lStatus = 0;
    int32_t lDate_Prev = 0;
    int32_t lDate_Next = 0;
    int32_t lFlag = 0;
};
TQ_RECORD(ZN_SKZIStatus, TQ_FIELD(ID), TQ_FIELD(ID_SN), TQ_FIELD(ID_Act), TQ_FIELD(lStatus),
          TQ_FIELD(lDate_Prev).asKind(Kind::Date).picture("@d06."),
          TQ_FIELD(lDate_Next).asKind(Kind::Date).picture("@d06."), TQ_FIELD(lFlag))

// An act's status periods joined with their product, serial number, act and state text.
struct QSKZIStatusFull {
    int32_t ID = 0;
    int32_t ID_PRODUCT = 0;
    cstring<64> SZPRODUCT;
    int32_t ID_SN = 0;
    cstring<64> SZSN;
    int32_t ID_ACT = 0;
    cstring<64> SZACT;
    int32_t LSTATUS = 0;
    cstring<64> SZSTATUS;
    int32_t LDATE_PREV = 0;
    int32_t LDATE_NEXT = 0;
    int32_t LFLAG = 0;
};
TQ_RECORD(QSKZIStatusFull, TQ_FIELD(ID), TQ_FIELD(ID_PRODUCT), TQ_FIELD(SZPRODUCT), TQ_FIELD(ID_SN),
          TQ_FIELD(SZSN), TQ_FIELD(ID_ACT), TQ_FIELD(SZACT), TQ_FIELD(LSTATUS), TQ_FIELD(SZSTATUS),
          TQ_FIELD(LDATE_PREV).asKind(Kind::Date).picture("@d06."),
          TQ_FIELD(LDATE_NEXT).asKind(Kind::Date).picture("@d06."), TQ_FIELD(LFLAG))

// A row of the import sheet: its first twelve cells, 30 characters each at most.
struct QSKZIImportRow {
    cstring<31> SZCOL1, SZCOL2, SZCOL3, SZCOL4, SZCOL5, SZCOL6, SZCOL7, SZCOL8, SZCOL9, SZCOL10,
        SZCOL11, SZCOL12;
};
TQ_RECORD(QSKZIImportRow, TQ_FIELD(SZCOL1), TQ_FIELD(SZCOL2), TQ_FIELD(SZCOL3), TQ_FIELD(SZCOL4),
          TQ_FIELD(SZCOL5), TQ_FIELD(SZCOL6), TQ_FIELD(SZCOL7), TQ_FIELD(SZCOL8), TQ_FIELD(SZCOL9),
          TQ_FIELD(SZCOL10), TQ_FIELD(SZCOL11), TQ_FIELD(SZCOL12))

// A serial number read for the import.
struct QSKZIImportSN {
    cstring<31> SZSTR;
};
TQ_RECORD(QSKZIImportSN, TQ_FIELD(SZSTR))

// The five files, in the order the register opens them.
enum SkziFile { sfAct, sfProduct, sfClient, sfSN, sfStatus, sfCount };

struct SkziFileInfo {
    const char* baseName; // "px_SKZIAct"
    const char* label;    // "dbZN_SKZIAct"
    const char* idKey;    // "act:iID", as the messages name it
    const isam::TableDesc* table;
};
const SkziFileInfo& skziFile(int file);

} // namespace tq
