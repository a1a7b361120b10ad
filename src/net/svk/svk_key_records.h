// The records of the transport-server client: key-set profiles, the document information a
// caller gives with an outgoing message, the transport envelope in memory, the signed
// information of a code and the my-certificates list of the payment workplace.
#pragma once

#include "crypto/signatura/exd_signatura.h"
#include "crypto/signatura/signatura_records.h"
#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>
#include <string>

namespace tq {

// ---- Key-set profiles --------------------------------------------------------------------
// One entry of the profile list (PQSPKI_PROFILES2). The four key sets share the layout of the
// exchange half's key set (TYPE, SZPSE, SZGDBM, SZLDAP, FLAGINIT, FLAG).
struct gSPKIProfile {
    int32_t ID = 0;
    int32_t LSTYLE01 = 0;
    cstring<128> SZNAME;
    int32_t LSTYLE02 = 0;
    cstring<11> SZKEYSETTYPE;
    int32_t LSTYLE03 = 0;
    int32_t LVZ = 0;
    int32_t LSTYLE04 = 0;
    cstring<255> SZERROR;
    int32_t LSTYLEERR = 0;
    GSPKI_KEYSET GKEYSET_PROCESSING;
    GSPKI_KEYSET GKEYSET_CONTROL;
    GSPKI_KEYSET GKEYSET_ARMKBRN;
    GSPKI_KEYSET GKEYSET_CONTROL1;
    int32_t FENABLE = 0;
    int32_t FTEST = 0;
    int32_t LFLAG = 0;
};
TQ_RECORD(gSPKIProfile, TQ_FIELD(ID), TQ_FIELD(LSTYLE01), TQ_FIELD(SZNAME), TQ_FIELD(LSTYLE02),
          TQ_FIELD(SZKEYSETTYPE), TQ_FIELD(LSTYLE03), TQ_FIELD(LVZ), TQ_FIELD(LSTYLE04),
          TQ_FIELD(SZERROR), TQ_FIELD(LSTYLEERR), TQ_FIELD(GKEYSET_PROCESSING),
          TQ_FIELD(GKEYSET_CONTROL), TQ_FIELD(GKEYSET_ARMKBRN), TQ_FIELD(GKEYSET_CONTROL1),
          TQ_FIELD(FENABLE), TQ_FIELD(FTEST), TQ_FIELD(LFLAG))

// ---- Outgoing document information -------------------------------------------------------
struct GEDREFID {
    int32_t EDNO = 0;
    int32_t EDDATE = 0; // day number
    cstring<11> EDAUTHOR;
};
TQ_RECORD(GEDREFID, TQ_FIELD(EDNO), TQ_FIELD(EDDATE).asKind(Kind::Date), TQ_FIELD(EDAUTHOR))

// A KA made by our signature library is a PKCS#7 block with the signer's certificate: its
// Base64 form runs to a few kilobytes, so the KA fields hold 8 KB.
inline constexpr std::size_t kKaText = 8192;

struct GDOCINFO {
    cstring<31> PREFIX;
    cstring<31> XMLNS;
    cstring<2> DOCFORMAT;
    cstring<61> SZDOCFORMAT;
    cstring<101> DOCTYPE;
    GEDREFID GEDREFID_;
    cstring<101> DOCID;
    int32_t FSKIPENCRYPT = 0;
    cstring<kKaText> SZKA;
};
TQ_RECORD(GDOCINFO, TQ_FIELD(PREFIX), TQ_FIELD(XMLNS), TQ_FIELD(DOCFORMAT), TQ_FIELD(SZDOCFORMAT),
          TQ_FIELD(DOCTYPE), TQ_FIELD(GEDREFID_).name("GEDREFID"), TQ_FIELD(DOCID),
          TQ_FIELD(FSKIPENCRYPT), TQ_FIELD(SZKA))

// ---- The transport envelope in memory ----------------------------------------------------
struct GMESSAGEINFO {
    cstring<31> PREFIX, XMLNS, SZTO, SZFROM;
    cstring<101> APPMESSAGEID, MESSAGEID, CORRELATIONMESSAGEID;
    cstring<10> MESSAGETYPE;
    cstring<30> SZMESSAGETYPE;
    cstring<5> PRIORITY;
    cstring<64> LEGACYTRANSPORTFILENAME;
    cstring<31> CREATETIME, SENDTIME;
    cstring<11> ACKREQUEST;
};
struct GSEQUENCEINFO {
    cstring<31> PREFIX, XMLNS, SEQUENCENUMBER;
    cstring<12> SEQUENCEDATE;
    cstring<31> SEQUENCEUIC;
};
struct GACKNOWLEDGEMENTINFO {
    cstring<31> PREFIX, XMLNS;
    cstring<11> ACKNOWLEDGEMENTTYPE;
    cstring<61> SZACKNOWLEDGEMENTTYPE;
    cstring<11> RESULTCODE;
    cstring<3000> RESULTTEXT;
    cstring<96> SZTFN;
};
struct GENVELOPE_HEADER {
    cstring<31> PREFIX;
    GMESSAGEINFO GMESSAGEINFO_;
    GSEQUENCEINFO GSEQUENCEINFO_;
    GACKNOWLEDGEMENTINFO GACKNOWLEDGEMENTINFO_;
    GDOCINFO GDOCINFO_;
    int32_t LDATE = 0, LTIME = 0;
};
struct GMACVALUE {
    cstring<31> PREFIX, XMLNS;
    cstring<kKaText> SZDATA64;
};
struct GSIGCONTAINER {
    cstring<31> PREFIX, XMLNS;
    GMACVALUE GMACVALUE_;
};
struct GSIGENVELOPE {
    cstring<31> PREFIX, XMLNS;
    GSIGCONTAINER GSIGCONTAINER_;
    int32_t IS64 = 0;
    std::string OBJECT; // the Base64 text of the object
};
struct GENVELOPE_BODY {
    cstring<31> PREFIX, XMLNS;
    GSIGENVELOPE GSIGENVELOPE_;
};
struct GENVELOPE {
    cstring<31> PREFIX;
    cstring<64> XMLNS;
    cstring<31> SZENCODING;
    GENVELOPE_HEADER GHEADER;
    GENVELOPE_BODY GBODY;
    int32_t ID_FILE = 0;
    cstring<255> SZFN;
};

// What a reading fills: the declaration's version and encoding, then the envelope.
struct GENVELOPE_READ {
    cstring<31> VERSION;
    cstring<31> ENCODING;
    GENVELOPE ENV;
};

// ---- Signed information of a code --------------------------------------------------------
struct GCERTDATA {
    int32_t LFIELDS = 0;
    cstring<64> SZSUBJECTALTNAME, SZDESC, SZSERIE;
    cstring<64> GSUBJECT_SZCOMMONNAME, GSUBJECT_SZEMAIL, GSUBJECT_SZORGANIZATION,
        GSUBJECT_SZORGANIZATIONUNIT;
    cstring<32> GSUBJECT_SZCITY;
    cstring<64> GSUBJECT_SZSTATE, GSUBJECT_SZTITLE;
    cstring<6> GSUBJECT_SZCOUNTRYCODE;
    int32_t NOTBEFORE = 0, NOTBEFORE_T = 0, NOTAFTER = 0, NOTAFTER_T = 0;
    int32_t NOTBEFOREPRIVATE = 0, NOTBEFOREPRIVATE_T = 0, NOTAFTERPRIVATE = 0,
            NOTAFTERPRIVATE_T = 0;
    cstring<128> SZSERIALNUMBER, KEYID, SZISSUER, SZSUBJECT;
    cstring<64> SZALGORITHM;
    uint32_t KEYUSAGE = 0;
    GSPKI_ALTNAME GISSUERALTNAME, GSUBJECTALTNAME;
    int32_t POLICY_NUM = 0, EXTKEYUSAGE_NUM = 0, EXTENSION_NUM = 0;
    std::string GCERTENCODED; // copied out of the library's result
    std::string GCERTHASH;
    int32_t FWORKING = 0;
    int32_t PCERT = 0;
};

struct GSIGNED_INFO {
    int32_t SIGNED_INFO_RESULT_TYPE = 0;
    int32_t SIGNED_INFO_RESULT_SIGN_NUM = 0;
    int32_t SIGNED_INFO_RESULT_TIME = 0;
    int32_t SIGNED_INFO_RESULT_TIME_T = 0;
    GCERTDATA GCERTDATA_;
};

// ---- My certificates (command 7) ---------------------------------------------------------
struct QSPKI_MYCERT {
    int32_t ID = 0;
    int32_t LSTYLE01 = 0;
    cstring<128> SZNAME;
    int32_t FDEFAULT = 0;
    int32_t LSTYLE02 = 0;
    cstring<128> SZORGANIZATIONNAME;
    int32_t LSTYLE03 = 0;
    cstring<128> SZORGANIZATIONNAME_I;
    int32_t LSTYLE04 = 0;
    int32_t NOTBEFOREPRIVATE = 0;
    int32_t LSTYLE05 = 0;
    int32_t NOTBEFOREPRIVATE_T = 0;
    int32_t LSTYLE06 = 0;
    int32_t NOTAFTERPRIVATE = 0;
    int32_t LSTYLE07 = 0;
    int32_t NOTAFTERPRIVATE_T = 0;
    int32_t LSTYLE08 = 0;
    cstring<21> SZKEYID, SZBIC;
    cstring<255> SZEXT;
    cstring<128> SZSUBJECT;
    cstring<255> SZDESCR;
    int32_t FTEST = 0;
    int32_t FCREATEKA = 0;
    cstring<128> SZENCODING_ISSUER, SZENCODING_SERIAL;
};
TQ_RECORD(QSPKI_MYCERT, TQ_FIELD(ID), TQ_FIELD(LSTYLE01), TQ_FIELD(SZNAME), TQ_FIELD(FDEFAULT),
          TQ_FIELD(LSTYLE02), TQ_FIELD(SZORGANIZATIONNAME), TQ_FIELD(LSTYLE03),
          TQ_FIELD(SZORGANIZATIONNAME_I), TQ_FIELD(LSTYLE04),
          TQ_FIELD(NOTBEFOREPRIVATE).asKind(Kind::Date), TQ_FIELD(LSTYLE05),
          TQ_FIELD(NOTBEFOREPRIVATE_T).asKind(Kind::Time), TQ_FIELD(LSTYLE06),
          TQ_FIELD(NOTAFTERPRIVATE).asKind(Kind::Date), TQ_FIELD(LSTYLE07),
          TQ_FIELD(NOTAFTERPRIVATE_T).asKind(Kind::Time), TQ_FIELD(LSTYLE08), TQ_FIELD(SZKEYID),
          TQ_FIELD(SZBIC), TQ_FIELD(SZEXT), TQ_FIELD(SZSUBJECT), TQ_FIELD(SZDESCR), TQ_FIELD(FTEST),
          TQ_FIELD(FCREATEKA), TQ_FIELD(SZENCODING_ISSUER), TQ_FIELD(SZENCODING_SERIAL))

} // namespace tq
