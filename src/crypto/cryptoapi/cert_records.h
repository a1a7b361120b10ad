// GCMI (a certificate's information) and tqCertList (the certificates of a store).
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {

// One certificate property as GCMI keeps it: a numeric id with its value as text of fixed
// capacity, so a value has to fit SZHEX.
struct GCMIProp {
    int32_t PROPID = 0;
    cstring<1024> SZHEX;
};

// Holds its data by value, with AGPROP alone taking 32 x 1024 = 32768 characters of text. Mind
// that size before making a local copy or passing one by value.
struct GCMI {
    cstring<64> SZSERIALNUMBER; // upper-case hex, most significant byte first
    cstring<512> SZFIO;
    int32_t DDATE1 = 0, DTIME1 = 0, DDATE2 = 0, DTIME2 = 0;
    cstring<512> SZCA;
    cstring<512> SZSUBJECT;
    cstring<512> SZISSUER;
    int32_t LVERSION = 0;
    cstring<64> SZALGORITHMOID;
    cstring<64> SZALGORITHM;
    cstring<255> SZFN;
    cstring<255> SZCONTAINER;
    cstring<255> SZPROVIDER;
    int32_t LPROVTYPE = 0;
    cstring<255> SZISSUERUNIQUEID;
    cstring<255> SZSUBJECTUNIQUEID;
    cstring<128> HXSHA1_HASH;
    int32_t AL = 0;
    GCMIProp AGPROP[32];
};

// The blanks make the serial text here differ from the one in GCMI: bytes 0A FF read "0A FF" here
// and "0AFF" there, so the two texts don't match as they stand.
struct tqCertList {
    cstring<255> SZNAME;
    int32_t LSTYLE01 = 0;
    cstring<255> SZISSUER;
    int32_t LSTYLE02 = 0;
    int32_t LDATE1 = 0;
    int32_t LSTYLE03 = 0;
    int32_t LDATE2 = 0;
    int32_t LSTYLE04 = 0;
    cstring<128> SZSTORAGE;
    int32_t LSTYLE05 = 0;
    cstring<128> SZCONTAINER;
    int32_t LSTYLE06 = 0;
    cstring<128> SZPROVNAME;
    int32_t LSTYLE07 = 0;
    cstring<64> SZIDENTITY;
    int32_t LSTYLE08 = 0;
    cstring<64> SZSERIALNUMBER; // hex bytes separated by blanks
    int32_t LSTYLE09 = 0;
    cstring<64> SZSERVER;
    int32_t LSTYLE10 = 0;
    int32_t ID_CSP = 0;
    int32_t LLOCATION = 0;
    int32_t LTYPELOCATION = 0;
    int32_t LCERT_STORE_PROV = 0;
};
// Both dates are plain int32_t, so asKind and picture are what mark them as dates. A field added
// to the struct needs an entry here as well.
TQ_RECORD(tqCertList, TQ_FIELD(SZNAME), TQ_FIELD(LSTYLE01), TQ_FIELD(SZISSUER), TQ_FIELD(LSTYLE02),
          TQ_FIELD(LDATE1).asKind(Kind::Date).picture("@d6."), TQ_FIELD(LSTYLE03),
          TQ_FIELD(LDATE2).asKind(Kind::Date).picture("@d6."), TQ_FIELD(LSTYLE04),
          TQ_FIELD(SZSTORAGE), TQ_FIELD(LSTYLE05), TQ_FIELD(SZCONTAINER), TQ_FIELD(LSTYLE06),
          TQ_FIELD(SZPROVNAME), TQ_FIELD(LSTYLE07), TQ_FIELD(SZIDENTITY), TQ_FIELD(LSTYLE08),
          TQ_FIELD(SZSERIALNUMBER), TQ_FIELD(LSTYLE09), TQ_FIELD(SZSERVER), TQ_FIELD(LSTYLE10),
          TQ_FIELD(ID_CSP), TQ_FIELD(LLOCATION), TQ_FIELD(LTYPELOCATION),
          TQ_FIELD(LCERT_STORE_PROV))

// A line of the certificate view's property list: a heading (LEVEL 1) or an entry (2).
struct tqCertProp {
    cstring<255> STR;
    // Starts at 0, which is neither heading nor entry, so the code that adds a line has to set it.
    int32_t LEVEL = 0;
    int32_t ID = 0;
    cstring<255> SZDESC;
};
TQ_RECORD(tqCertProp, TQ_FIELD(STR), TQ_FIELD(LEVEL), TQ_FIELD(ID), TQ_FIELD(SZDESC))

} // namespace tq
