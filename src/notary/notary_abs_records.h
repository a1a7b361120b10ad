// The rows of the import from the core banking system: the open and the closed pledge contracts
// with the notification built from each, the cells of a contract's property arrays and the
// property rows made of them.
#pragma once

#include "notary/notary_records.h"
#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {

// An open pledge contract and the FormUZ1 notification built from it.
struct tqABSContract {
    cstring<2> M; // "*": marked for import
    int32_t ID_CONTRACT = 0;
    int32_t ID_CLIENT = 0;
    cstring<161> REDUCE_NAME;
    cstring<51> NUM_CONTRACT;
    int32_t DATE_SET = 0;
    int32_t DATE_END = 0;
    cstring<256> MEANING;
    cstring<256> LONG_NAME;
    cstring<71> LAST_NAME;
    cstring<66> FIRST_NAME;
    cstring<26> MIDDLE_NAME;
    int16_t IS_REZIDENT = 0;
    cstring<21> INN, OGRN;
    int32_t DATE_BIRTH = 0;
    cstring<5> CODE_DOCUMENT;
    cstring<25> DOCUMENT;
    cstring<42> SERIES_DOC;
    cstring<65> NAME_ADDRESS;
    cstring<3> ADCODE;
    cstring<52> ADCODENAME, ADDISTRICT, ADCITY, ADLOCALITY, ADSTREET;
    cstring<41> ADHOUSE;
    cstring<6> ADBUILDING;
    cstring<21> ADAPARTMENT;
    cstring<256> DESCZ;
    cstring<255> SZFN;
    cstring<256> IDZ;
    cstring<256> EMAIL;
    int32_t TYPE_ZALOG = 0; // 1 vehicle, 2 other movable property
    cstring<31> KPP;
    cstring<256> SZERR;
    int32_t LCOUNTARR = 0;
    gNotary GNOTARY;
};
TQ_RECORD(tqABSContract, TQ_FIELD(M), TQ_FIELD(ID_CONTRACT), TQ_FIELD(ID_CLIENT),
          TQ_FIELD(REDUCE_NAME), TQ_FIELD(NUM_CONTRACT), TQ_FIELD(DATE_SET).picture("@d5."),
          TQ_FIELD(DATE_END).picture("@d5."), TQ_FIELD(MEANING), TQ_FIELD(LONG_NAME),
          TQ_FIELD(LAST_NAME), TQ_FIELD(FIRST_NAME), TQ_FIELD(MIDDLE_NAME), TQ_FIELD(IS_REZIDENT),
          TQ_FIELD(INN), TQ_FIELD(OGRN), TQ_FIELD(DATE_BIRTH).picture("@d5."),
          TQ_FIELD(CODE_DOCUMENT), TQ_FIELD(DOCUMENT), TQ_FIELD(SERIES_DOC),
          TQ_FIELD(NAME_ADDRESS), TQ_FIELD(ADCODE), TQ_FIELD(ADCODENAME), TQ_FIELD(ADDISTRICT),
          TQ_FIELD(ADCITY), TQ_FIELD(ADLOCALITY), TQ_FIELD(ADSTREET), TQ_FIELD(ADHOUSE),
          TQ_FIELD(ADBUILDING), TQ_FIELD(ADAPARTMENT), TQ_FIELD(DESCZ), TQ_FIELD(SZFN),
          TQ_FIELD(IDZ), TQ_FIELD(EMAIL), TQ_FIELD(TYPE_ZALOG), TQ_FIELD(KPP), TQ_FIELD(SZERR),
          TQ_FIELD(LCOUNTARR))

// A closed pledge contract and the FormUP1 notification built from it.
struct tqABSContractClosed {
    cstring<2> M;
    int32_t ID_CONTRACT = 0;
    int32_t ID_CLIENT = 0;
    cstring<31> SHORT_NAME;
    cstring<51> NUM_CONTRACT;
    int32_t DATE_SET = 0;
    int32_t DATE_END = 0;
    cstring<256> MEANING;
    cstring<31> UVN;        // the notification by which the pledge arose
    cstring<31> UVN_CANCEL; // the notification that ended it
    cstring<256> SZFN;
    cstring<256> SZERR;
    gNotary GNOTARY;
};
TQ_RECORD(tqABSContractClosed, TQ_FIELD(M), TQ_FIELD(ID_CONTRACT), TQ_FIELD(ID_CLIENT),
          TQ_FIELD(SHORT_NAME), TQ_FIELD(NUM_CONTRACT), TQ_FIELD(DATE_SET).picture("@d5."),
          TQ_FIELD(DATE_END).picture("@d5."), TQ_FIELD(MEANING), TQ_FIELD(UVN),
          TQ_FIELD(UVN_CANCEL), TQ_FIELD(SZFN), TQ_FIELD(SZERR))

// One value of a contract's property array: column 0 the identifier, 1 the description of other
// property, 2 that of a vehicle.
struct tqABSArrCell {
    int32_t ID_FIELD = 0;
    int32_t ID_OBJECT = 0;
    int32_t INDEX_ROW = 0; // 0-based
    int32_t INDEX_COLUMN = 0;
    cstring<255> FIELD_STRING;
};
TQ_RECORD(tqABSArrCell, TQ_FIELD(ID_FIELD), TQ_FIELD(ID_OBJECT), TQ_FIELD(INDEX_ROW),
          TQ_FIELD(INDEX_COLUMN), TQ_FIELD(FIELD_STRING))

struct tqABSProperty {
    cstring<64> SZTYPE;
    cstring<255> SZDESC;
    cstring<255> SZID;
    int32_t LTYPE = 0; // 1 vehicle, 2 other property
};
TQ_RECORD(tqABSProperty, TQ_FIELD(SZTYPE), TQ_FIELD(SZDESC), TQ_FIELD(SZID), TQ_FIELD(LTYPE))

// A line of the import's log.
struct tqABSLog {
    cstring<255> SZSTR;
};
TQ_RECORD(tqABSLog, TQ_FIELD(SZSTR))

// A row of the core system's transfer document: one row of one of its property arrays.
struct tqUBSTransfer {
    cstring<64> LTYPE;  // "1" vehicle, "2" other movable property
    cstring<64> SZTYPE; // the array's name
    int32_t LCOUNT = 0; // the number of values the row holds
    cstring<64> SZID;   // VIN or identifier
    cstring<255> SZDESC;
};
TQ_RECORD(tqUBSTransfer, TQ_FIELD(LTYPE), TQ_FIELD(SZTYPE), TQ_FIELD(LCOUNT), TQ_FIELD(SZID),
          TQ_FIELD(SZDESC))

// A pledge contract of the core system as tab "АБС" of the main window shows it, with the
// extra fields the operator fills there.
struct tqABSPledge {
    int32_t ID_CONTRACT = 0;
    int32_t ID_CLIENT = 0;
    cstring<161> REDUCE_NAME;
    cstring<51> NUM_CONTRACT;
    int32_t DATE_SET = 0;
    int32_t DATE_END = 0;
    cstring<256> MEANING;
    int32_t ID_AF_IDZ = 0;
    cstring<256> SZIDZ;
    int32_t ID_AF_ZDESC_AUTO = 0;
    cstring<256> SZZDESC_AUTO;
    int32_t ID_AF_ZDESC_OTHER = 0;
    cstring<256> SZZDESC_OTHER;
    int32_t ID_AF_UVN = 0;
    cstring<256> SZUVN;
    int32_t ID_AF_UVT = 0;
    cstring<256> SZUVT;
    int32_t ID_AF_UVN_CANCEL = 0;
    cstring<256> SZUVN_CANCEL;
    int32_t ID_AF_UVT_CANCEL = 0;
    cstring<256> SZUVT_CANCEL;
    int32_t ID_AF_REESTRN = 0;
    cstring<256> SZREESTRN;
};
TQ_RECORD(tqABSPledge, TQ_FIELD(ID_CONTRACT), TQ_FIELD(ID_CLIENT), TQ_FIELD(REDUCE_NAME),
          TQ_FIELD(NUM_CONTRACT), TQ_FIELD(DATE_SET).picture("@d5."),
          TQ_FIELD(DATE_END).picture("@d5."), TQ_FIELD(MEANING), TQ_FIELD(ID_AF_IDZ),
          TQ_FIELD(SZIDZ), TQ_FIELD(ID_AF_ZDESC_AUTO), TQ_FIELD(SZZDESC_AUTO),
          TQ_FIELD(ID_AF_ZDESC_OTHER), TQ_FIELD(SZZDESC_OTHER), TQ_FIELD(ID_AF_UVN), TQ_FIELD(SZUVN),
          TQ_FIELD(ID_AF_UVT), TQ_FIELD(SZUVT), TQ_FIELD(ID_AF_UVN_CANCEL), TQ_FIELD(SZUVN_CANCEL),
          TQ_FIELD(ID_AF_UVT_CANCEL), TQ_FIELD(SZUVT_CANCEL), TQ_FIELD(ID_AF_REESTRN),
          TQ_FIELD(SZREESTRN))

} // namespace tq
