// The SWIFT side of the financial messaging: the ED503 envelope with its SWIFT containers, the
// ED508 notice on it, the ED542 request to repeat a delivery and the ED540 request with its
// ED541 answer. Each type is one record (the day-list row and the message group alike) and one
// field table; nested lists are value members, so a copy owns its own rows and texts.
//
// The writers keep the line layout the message processing centre is used to and escape every
// value; they append to a text that grows, so nothing is ever cut.
#pragma once

#include "platform/fixed_text.h"
#include "ufebs/core/ed_table.h"
#include "ufebs/core/ufebs_blocks.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;

// The answer the linking found for a message the bank sent: its type (508, 201, 541; 0 none),
// its text and its key.
struct gFinReply {
    int32_t TYPE = 0;
    cstring<255> ANNOTATION;
    gEDRef GEDREF;
};

// ---- ED503 ------------------------------------------------------------------------------------
// One SWIFT MT message of an envelope.
struct tqSWIFTContainer {
    cstring<6> FORMATTYPE;          // "MT103"
    cstring<64> SZFORMATTYPE;       // its title
    cstring<13> TERMINALSESSIONNUM; // ten digits when the program makes it
    cstring<255> SZSWIFTDOCUMENT;   // the first 254 characters of the text, for the lists
    std::string SWIFTDOCUMENT;      // the whole MT text (CP1251); empty: the record has none
};

struct gED503 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<161> SZEDAUTHOR;
    cstring<13> SENDERSWIFTBIC;
    cstring<255> SZSENDERSWIFTBIC;
    cstring<11> ACTUALRECEIVER;
    cstring<161> SZACTUALRECEIVER;
    cstring<13> RECEIVERSWIFTBIC;
    cstring<255> SZRECEIVERSWIFTBIC;
    int32_t SWIFTCONTAINERQUANTITY = 0;
    gFinReply GREPLY;
    std::vector<tqSWIFTContainer> PQSWIFTCONTAINER;
    gEDRef GINITIALED;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    cstring<255> SIGVALUE;
};

// ---- ED508 ------------------------------------------------------------------------------------
struct tqSWIFTErrCodeList {
    cstring<6> SWIFTERRCODE;
    cstring<301> SWIFTERRANNOTATION;
};
struct tqSWIFTDocCtrlInfo {
    cstring<31> TERMINALSESSIONNUM;
    cstring<6> SWIFTCTRLCODE;
    cstring<255> ANNOTATION;
    std::vector<tqSWIFTErrCodeList> PQSWIFTERRCODELIST;
};
struct gED508 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<161> SZEDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<161> SZEDRECEIVER;
    cstring<21> SENDERSWIFTBIC;
    cstring<255> SZSENDERSWIFTBIC;
    gEDRef GEDREFID;
    std::vector<tqSWIFTDocCtrlInfo> PQSWIFTDOCCTRLINFO;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    cstring<255> SIGVALUE;
};

// ---- ED542 ------------------------------------------------------------------------------------
struct gED542 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<161> SZEDAUTHOR;
    cstring<3> REPEATRECEPTINQCODE;
    cstring<64> SZREPEATRECEPTINQCODE;
    cstring<6> EDTYPENO;
    cstring<64> SZEDTYPENO;
    cstring<3> ARMNO;
    gFinReply GREPLY;
    gEDRef GEDREFID;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    cstring<255> SIGVALUE;
};

// ---- ED540 ------------------------------------------------------------------------------------
struct gED540 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<161> SZEDAUTHOR;
    cstring<3> EXCHANGETYPECODE;
    cstring<64> SZEXCHANGETYPECODE;
    cstring<6> EDTYPENO;
    cstring<64> SZEDTYPENO;
    int32_t INQUIRYDATE = 0;
    cstring<4> ARMNO;
    gFinReply GREPLY;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    cstring<255> SIGVALUE;
};

// ---- ED541 ------------------------------------------------------------------------------------
struct gED541 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<161> SZEDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<161> SZEDRECEIVER;
    std::vector<tqEDRequisiteList> PQEDREQUISITELIST;
    gPartInfo GPARTINFO;
    gEDRef GINITIALED;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    cstring<255> SIGVALUE;
};

// ---- Tables -------------------------------------------------------------------------------------
const EdTable& tSWIFTContainer();
const EdTable& tED503();
const EdTable& tSWIFTErrCodeList();
const EdTable& tSWIFTDocCtrlInfo();
const EdTable& tED508();
const EdTable& tED542();
const EdTable& tED540();
const EdTable& tED541();
const EdTable& tFinReply();

// The texts of the request codes: ED542's RepeatReceptInqCode ("1", "3") and ED540's
// ExchangeTypeCode ("1", "2"); empty for any other code.
std::string finRepeatReceptInqText(std::string_view code);
std::string finExchangeTypeText(std::string_view code);

// ---- Writers: the whole text, escaped, with the XML declaration; 1 ----------------------------
// The MT texts go as Base64 (the transport client's encoder when there is one); every container
// with a text is written, and SWIFTContainerQuantity is the number written.
int finWriteED503(cUFEBC& u, const gED503& r, std::string& out);
int finWriteED542(cUFEBC& u, const gED542& r, std::string& out);
int finWriteED540(cUFEBC& u, const gED540& r, std::string& out);

// The ED503 containers after a read: each SWIFTDocument decoded from Base64 (bare line feeds
// made CR LF when the text is plain), the first 254 characters kept for the lists, and the
// containers without a FormatType dropped. `root` is the ED503's own entry. False (with an error
// line each) when a text is damaged, cut or has no closed text block, when a container has no
// text or no format, or when SWIFTContainerQuantity is not the count of containers.
bool finReadSWIFTDocuments(cUFEBC& u, gED503& r, const class tqXML& q, std::size_t root);
// Whether an MT text is whole: its text block (4) is closed by "-}", its blocks' braces pair up,
// and it ends with the closing brace of its last block. A text cut anywhere after its head
// fails one of these.
bool finMtWhole(std::string_view text);

} // namespace tq
