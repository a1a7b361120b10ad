// Records of the family's messages this library reads, files and writes: the probe ED599 and the
// answer group the family's ED201-linked types share. Each record is the layout of its day list.
#pragma once

#include "platform/fixed_text.h"
#include "ufebs/core/ufebs_blocks.h"

#include "platform/record.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tq {

// The answer of an ED201 (control result) to a message the bank sent.
struct gReply201 {
    int32_t EDTYPE = 0; // 201 when an answer was found
    cstring<6> CTRLCODE;
    int32_t CTRLTIME = 0; // the ED201's control time as its reader shifted it
    cstring<151> ANNOTATION;
    gEDRef GEDREF;
};

// ED599: the probe to the message processing centre.
struct gED599 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<161> SZEDAUTHOR;
    gReply201 GREPLY;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    cstring<255> SIGVALUE;
};

// ED530: the schedule correction notice of the message processing centre. The whole
// description stays in DESCRIPTION (the field keeps its first 254 characters).
struct gED530 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<161> SZEDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<161> SZEDRECEIVER;
    cstring<255> CORRECTIONDESCRIPTION;
    std::string DESCRIPTION; // the whole CorrectionDescription
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    cstring<255> SIGVALUE;
};

// The answer of ED573 (574 or 201) and of the other ED201-only types with one text.
struct gReplyText {
    int32_t TYPE = 0;
    cstring<255> ANNOTATION;
    gEDRef GEDREF;
};

// ED573: the bank's request for the service directory.
struct gED573 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<161> SZEDAUTHOR;
    cstring<5> DICTIONREQUEST;
    cstring<255> SZDICTIONREQUEST;
    gReplyText GREPLY;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    cstring<255> SIGVALUE;
};

// SWIFTTypeList of ED574 and ED512.
struct tqSWIFTTypeList {
    cstring<7> SWIFTTYPENO;
    cstring<255> SZSWIFTTYPENO;
};
struct tqCOSSenderInfo {
    cstring<11> UIS;
    cstring<255> SZUIS;
    cstring<12> SWIFTBIC;
    std::vector<tqSWIFTTypeList> PQSWIFTTYPELIST;
};
struct tqESExchangeInfo {
    cstring<3> SERVICESCODE;
    cstring<31> SZSERVICESCODE;
    int32_t BEGINDATE = 0;
    int32_t ENDDATE = 0; // 0 open-ended ("3000-12-31")
    cstring<11> ESSIZE;
    cstring<3> ARMNO;
    std::vector<tqCOSSenderInfo> PQCOSSENDERINFO;
};
struct tqCOSCustomerInfo {
    cstring<11> UIS;
    cstring<12> BIC;
    cstring<12> SWIFTBIC;
    cstring<2> ISFREESERVICES;
    cstring<31> SZISFREESERVICES;
    cstring<3> ISSUSPENSEDEXCHANGE;
    cstring<31> SZISSUSPENSEDEXCHANGE;
    cstring<3> ISDAILYDISPATCHES;
    cstring<31> SZISDAILYDISPATCHES;
    cstring<3> CHANGETYPE;
    cstring<31> SZCHANGETYPE;
    cstring<161> NAME;
    std::vector<tqESExchangeInfo> PQESEXCHANGEINFO;
    int32_t ID = 0; // position in the file among the customers kept
};

// ED574: the service directory.
struct gED574 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<161> SZEDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<161> SZEDRECEIVER;
    cstring<3> DICTIONMODE;
    cstring<31> SZDICTIONMODE;
    gEDRef GINITIALED;
    std::vector<tqCOSCustomerInfo> PQCOSCUSTOMERINFO;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    cstring<255> SIGVALUE;
    cstring<3> DICTIONREQUEST; // the code of the ED573 it answers: set by the linking only
};

// ED512: the bank's request to change its entry of the service directory.
struct tqCounteragent {
    cstring<11> UIS;
    cstring<161> SZUIS;
};
struct tqSenderSWIFTBIC {
    cstring<11> UIS;
    cstring<12> SWIFTBIC;
    cstring<161> SZNAME;
    std::vector<tqSWIFTTypeList> PQSWIFTTYPELIST;
};
struct tqOURSWIFTBIC {
    cstring<15> SWIFTBIC;
    std::vector<tqSenderSWIFTBIC> PQSENDERSWIFTBIC;
};
struct tqChangeCOSDirDataInfo {
    cstring<2> DICTIONUPDATEMODE;
    cstring<31> SZDICTIONUPDATEMODE;
    std::vector<tqCounteragent> PQCOUNTERAGENT;
    std::vector<tqOURSWIFTBIC> PQOURSWIFTBIC;
};
struct gED512 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<161> SZEDAUTHOR;
    std::vector<tqChangeCOSDirDataInfo> PQCHANGECOSDIRDATAINFO;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    cstring<255> SIGVALUE;
};

// ---- Lists of the windows -------------------------------------------------------------------

// A row of "Выбор ED5xx".
struct tqSelectED5xx {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<13> EDAUTHOR;
    cstring<161> SZEDAUTHOR;
    cstring<6> TYPEED;
    cstring<64> SZTYPEED;
};
TQ_RECORD(tqSelectED5xx, TQ_FIELD(EDNO).name("EDNo"), TQ_FIELD(EDDATE).name("EDDate"),
          TQ_FIELD(EDAUTHOR).name("EDAuthor"), TQ_FIELD(SZEDAUTHOR).name("Название"),
          TQ_FIELD(TYPEED).name("Code"), TQ_FIELD(SZTYPEED).name("Описание"))

// A row of the ED574 tree (QED574_TREE).
struct tqED574Tree {
    cstring<255> SZSTR;
    int32_t ICON = 0;
    int32_t LLEVEL = 0;
    int32_t LSTYLE1 = 0;
    cstring<11> UIS;
    int32_t LSTYLE2 = 0;
    cstring<12> BIC;
    int32_t LSTYLE3 = 0;
    cstring<12> SWIFTBIC;
    int32_t LSTYLE4 = 0;
    cstring<3> CHANGETYPE;
    int32_t LSTYLE11 = 0;
    cstring<31> SZCHANGETYPE;
    int32_t LSTYLE12 = 0;
    cstring<3> ISSUSPENSEDEXCHANGE;
    int32_t LSTYLE07 = 0;
    cstring<31> SZISSUSPENSEDEXCHANGE;
    int32_t LSTYLE08 = 0;
    cstring<3> ISDAILYDISPATCHES;
    int32_t LSTYLE09 = 0;
    cstring<31> SZISDAILYDISPATCHES;
    int32_t LSTYLE10 = 0;
    cstring<4> ISFREESERVICES;
    int32_t LSTYLE5 = 0;
    cstring<31> SZISFREESERVICES;
    int32_t LSTYLE6 = 0;
    int32_t ID_FILE = 0;
};

// A row of the found list of the ED574 window (QFOUND).
struct tqFound574 {
    cstring<255> SZSTR;
    cstring<31> SZSWIFT;
    int32_t PTR = 0; // the customer's row in the tree (0-based)
};

// A row of the SWIFT BIC search (LQCOSCI_SELECT).
struct tqCOSCISelect {
    cstring<11> UIS;
    cstring<12> BIC;
    cstring<12> SWIFTBIC;
    int32_t BEGINDATE = 0;
    int32_t ENDDATE = 0;
    cstring<161> NAME;
    cstring<255> SZDESC;
};
TQ_RECORD(tqCOSCISelect, TQ_FIELD(UIS).name("УИС"), TQ_FIELD(BIC).name("БИК"),
          TQ_FIELD(SWIFTBIC).name("БИК SWIFT"), TQ_FIELD(BEGINDATE).name("Начало"),
          TQ_FIELD(ENDDATE).name("Исключение"), TQ_FIELD(NAME).name("Название"),
          TQ_FIELD(SZDESC).name("Примечания"))

// A row of the ED512 tree (QED512_TREE).
struct tqED512Tree {
    cstring<255> SZSTR;
    int32_t ICON = 0;
    int32_t LLEVEL = 0;
    int32_t LSTYLE1 = 0;
    cstring<255> SZDESC;
    int32_t LSTYLE2 = 0;
    int32_t ID_FILE = 0;
};

} // namespace tq
