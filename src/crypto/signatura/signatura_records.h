// The records of the Signatura key and certificate manager: its trace, its certificate list
// and the parts of a distinguished name.
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tq {

struct QSPKI_TRACE {
    int32_t DATE = 0;
    int32_t TIME = 0;
    int32_t ERROR = 0;
    cstring<255> SZDESC;
};
TQ_RECORD(QSPKI_TRACE, TQ_FIELD(DATE), TQ_FIELD(TIME), TQ_FIELD(ERROR), TQ_FIELD(SZDESC))

struct GSPKI_ALTNAME {
    cstring<64> SZEMAILADDRESS, SZDNS, SZURI, SZIP;
    cstring<128> SZORGANIZATIONNAME;
    cstring<64> SZREGISTREDADDRESS;
    cstring<128> SZSURNAME;
    cstring<64> SZBUSINESSCATEGORY, SZTELEPHONENUMBER, SZDESCRIPTION, SZACCOUNT_NUMBER, SZBANK_ID,
        SZPHYSICALDELIVERY, SZEXCHANGE_ADDRESS;
};
TQ_RECORD(GSPKI_ALTNAME, TQ_FIELD(SZEMAILADDRESS), TQ_FIELD(SZDNS), TQ_FIELD(SZURI), TQ_FIELD(SZIP),
          TQ_FIELD(SZORGANIZATIONNAME), TQ_FIELD(SZREGISTREDADDRESS), TQ_FIELD(SZSURNAME),
          TQ_FIELD(SZBUSINESSCATEGORY), TQ_FIELD(SZTELEPHONENUMBER), TQ_FIELD(SZDESCRIPTION),
          TQ_FIELD(SZACCOUNT_NUMBER), TQ_FIELD(SZBANK_ID), TQ_FIELD(SZPHYSICALDELIVERY),
          TQ_FIELD(SZEXCHANGE_ADDRESS))

// What a certificate record shows later (the certificate view): copied out of the library's
// find result when the record is made, so it stays valid after the result is released.
struct SpkiCertData {
    struct Policy {
        std::string oid, orgName, text;
        int32_t noticeNum = 0;
    };
    struct Extension {
        std::string oid, data;
        int32_t type = 0, critical = 0;
    };
    std::vector<Policy> policies;
    std::vector<std::string> extKeyUsages;
    std::vector<Extension> extensions;
    std::string encoded; // the DER certificate
    std::string hash;
};

struct QSPKI_CERTLIST {
    int32_t LFIELDS = 0;
    cstring<64> SZSUBJECTALTNAME;
    int32_t LICON = 0;
    int32_t LSTYLE11 = 0;
    cstring<64> SZDESC;
    int32_t LSTYLE01 = 0;
    cstring<64> SZDESC1;
    int32_t LSTYLE01_1 = 0;
    cstring<64> GSUBJECT_SZCOMMONNAME;
    int32_t LSTYLE03 = 0;
    cstring<64> GSUBJECT_SZEMAIL;
    int32_t LSTYLE04 = 0;
    cstring<64> GSUBJECT_SZORGANIZATION;
    int32_t LSTYLE05 = 0;
    cstring<64> GSUBJECT_SZORGANIZATIONUNIT;
    int32_t LSTYLE06 = 0;
    cstring<32> GSUBJECT_SZCITY;
    int32_t LSTYLE07 = 0;
    cstring<64> GSUBJECT_SZSTATE;
    int32_t LSTYLE08 = 0;
    cstring<64> GSUBJECT_SZTITLE;
    int32_t LSTYLE09 = 0;
    cstring<6> GSUBJECT_SZCOUNTRYCODE;
    int32_t LSTYLE10 = 0;
    int32_t NOTBEFORE = 0, NOTBEFORE_T = 0, NOTAFTER = 0, NOTAFTER_T = 0;
    int32_t NOTBEFOREPRIVATE = 0, NOTBEFOREPRIVATE_T = 0, NOTAFTERPRIVATE = 0,
            NOTAFTERPRIVATE_T = 0;
    cstring<128> SZSERIALNUMBER;
    int32_t LSTYLE02 = 0;
    cstring<128> KEYID;
    cstring<128> SZISSUER;
    cstring<128> SZSUBJECT;
    cstring<64> SZALGORITHM;
    uint32_t KEYUSAGE = 0;
    GSPKI_ALTNAME GISSUERALTNAME;
    GSPKI_ALTNAME GSUBJECTALTNAME;
    int32_t POLICY_NUM = 0, EXTKEYUSAGE_NUM = 0, EXTENSION_NUM = 0;
    int32_t FWORKING = 0;
    int32_t PCERT = 0;
    std::shared_ptr<const SpkiCertData> DATA; // policies, usages, extensions, encoding, hash
};
TQ_RECORD(QSPKI_CERTLIST, TQ_FIELD(LFIELDS), TQ_FIELD(SZSUBJECTALTNAME), TQ_FIELD(LICON),
          TQ_FIELD(LSTYLE11), TQ_FIELD(SZDESC), TQ_FIELD(LSTYLE01), TQ_FIELD(SZDESC1),
          TQ_FIELD(LSTYLE01_1), TQ_FIELD(GSUBJECT_SZCOMMONNAME), TQ_FIELD(LSTYLE03),
          TQ_FIELD(GSUBJECT_SZEMAIL), TQ_FIELD(LSTYLE04), TQ_FIELD(GSUBJECT_SZORGANIZATION),
          TQ_FIELD(LSTYLE05), TQ_FIELD(GSUBJECT_SZORGANIZATIONUNIT), TQ_FIELD(LSTYLE06),
          TQ_FIELD(GSUBJECT_SZCITY), TQ_FIELD(LSTYLE07), TQ_FIELD(GSUBJECT_SZSTATE),
          TQ_FIELD(LSTYLE08), TQ_FIELD(GSUBJECT_SZTITLE), TQ_FIELD(LSTYLE09),
          TQ_FIELD(GSUBJECT_SZCOUNTRYCODE), TQ_FIELD(LSTYLE10), TQ_FIELD(NOTBEFORE),
          TQ_FIELD(NOTBEFORE_T), TQ_FIELD(NOTAFTER), TQ_FIELD(NOTAFTER_T),
          TQ_FIELD(NOTBEFOREPRIVATE), TQ_FIELD(NOTBEFOREPRIVATE_T), TQ_FIELD(NOTAFTERPRIVATE),
          TQ_FIELD(NOTAFTERPRIVATE_T), TQ_FIELD(SZSERIALNUMBER), TQ_FIELD(LSTYLE02),
          TQ_FIELD(KEYID), TQ_FIELD(SZISSUER), TQ_FIELD(SZSUBJECT), TQ_FIELD(SZALGORITHM),
          TQ_FIELD(KEYUSAGE), TQ_FIELD(GISSUERALTNAME), TQ_FIELD(GSUBJECTALTNAME),
          TQ_FIELD(POLICY_NUM), TQ_FIELD(EXTKEYUSAGE_NUM), TQ_FIELD(EXTENSION_NUM),
          TQ_FIELD(FWORKING), TQ_FIELD(PCERT))

struct GSPKI_RDN {
    cstring<64> SZCOMMONNAME, SZEMAIL, SZORGANIZATION, SZORGANIZATIONUNIT;
    cstring<32> SZCITY;
    cstring<64> SZSTATE, SZTITLE;
    cstring<6> SZCOUNTRYCODE;
};
TQ_RECORD(GSPKI_RDN, TQ_FIELD(SZCOMMONNAME), TQ_FIELD(SZEMAIL), TQ_FIELD(SZORGANIZATION),
          TQ_FIELD(SZORGANIZATIONUNIT), TQ_FIELD(SZCITY), TQ_FIELD(SZSTATE), TQ_FIELD(SZTITLE),
          TQ_FIELD(SZCOUNTRYCODE))

// The certificate view's lists.
struct QSPKI_EXTENSION {
    cstring<64> SZOID;
    cstring<128> SZOID_DESCR;
    int32_t TYPE = 0;
    int32_t CRITICAL = 0;
    int32_t LEN = 0;
    cstring<2455> SZDATA; // the data as hexadecimal pairs, last byte first
};
TQ_RECORD(QSPKI_EXTENSION, TQ_FIELD(SZOID), TQ_FIELD(SZOID_DESCR), TQ_FIELD(TYPE),
          TQ_FIELD(CRITICAL), TQ_FIELD(LEN), TQ_FIELD(SZDATA))

struct QSPKI_EKU {
    cstring<64> SZOID;
    cstring<128> SZOID_DESCR;
};
TQ_RECORD(QSPKI_EKU, TQ_FIELD(SZOID), TQ_FIELD(SZOID_DESCR))

struct QSPKI_POLICY {
    cstring<64> SZOID;
    cstring<128> SZOID_DESCR;
    cstring<255> SZORG_NAME;
    int32_t LNOT_NUM = 0;
    cstring<4096> SZTEXT;
};
TQ_RECORD(QSPKI_POLICY, TQ_FIELD(SZOID), TQ_FIELD(SZOID_DESCR), TQ_FIELD(SZORG_NAME),
          TQ_FIELD(LNOT_NUM), TQ_FIELD(SZTEXT))

} // namespace tq
