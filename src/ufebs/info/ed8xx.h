// The account, queue, directory and participant-profile messages: the requests the bank sends
// (ED801 liquidity information, ED804 queued payments, ED806 directory or profile) and the
// answers it receives (ED802, ED805, ED807 with the BIC directory, ED808 with a participant's
// profile). Each is one record with its nested lists as value members and one field table;
// registerUfebsInfo8xx() registers their readers (the ED8xx style: "Ожидаем ..." on a wrong
// element), writers of the requests, day loaders, views, lookups, creations, the linking of
// the requests to their answers and the day's "7xx8xx" rows.
#pragma once

#include "platform/fixed_text.h"
#include "ufebs/core/ufebs_blocks.h"
#include "ufebs/info/cash_windows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tq {

// Plain value records carry each message between the readers, writers, windows and linkings
// declared at the end. A request (gED801, gED804, gED806) keeps the answer found for it in GREPLY,
// while an answer (gED802, gED805, gED807, gED808) keeps the request it names in GINITIALED, so
// the linkings join the two sides from opposite ends. Nested blocks are held by value and repeated
// ones in vectors, so copying a record copies its whole tree and needs no cleanup. The structs
// check nothing themselves: related fields stay in step only if the code that fills them sees to
// it. The functions take cUFEBC by reference, so a forward declaration is enough here.
class cUFEBC;

// The answer linked to a request.
struct gReply8xx {
    // Stays 0 until a linking sets it, so a freshly read or created request shows no answer type.
    int32_t TYPE = 0;
    cstring<255> ANNOTATION;
    // There is room for one answer per request, which is why the linkings need an order of
    // preference when several messages refer to the same request.
    gEDRef GEDREF;
};

// The FIRR creation and the ordinary one share this record and its writer, so a change of field
// here touches both paths.
struct gED801 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<255> SZEDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<3> POOLINFOFLAG;
    // Text shown beside POOLINFOFLAG. The two are separate storage, so code that changes the flag
    // has to refresh this text as well.
    cstring<64> SZPOOLINFOFLAG;
    cstring<5> INFOTYPECODE;
    cstring<64> SZINFOTYPECODE;
    cstring<11> BIC;
    cstring<21> ACCOUNT;
    gReply8xx GREPLY;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    gSigValue GSIGVALUE;
};

struct gED804 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<255> SZEDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<3> POOLINFOFLAG;
    cstring<64> SZPOOLINFOFLAG;
    cstring<11> BIC;
    // Named ACC here but ACCOUNT in gED801 and in the ED805 answer; code that handles several of
    // these records cannot use one member name for all.
    cstring<21> ACC;
    cstring<2> INCLUDEWAITFORSETTLEMENTFLAG;
    cstring<5> QUEUETYPE;
    cstring<128> SZQUEUETYPE;
    gReply8xx GREPLY;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    gSigValue GSIGVALUE;
};

// Two alternative keys for a participant, both text, so leading zeros survive.
struct gParticipantID {
    cstring<12> BIC;
    cstring<12> UID;
};

// One request type covers two kinds of answer: REQUESTCODE selects what is asked for, and the
// linked answer may be an ED807 or an ED808. GREPLY.TYPE therefore has to be looked at before
// GREPLY.GEDREF is followed to a record.
struct gED806 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<12> EDAUTHOR;
    cstring<255> SZEDAUTHOR;
    cstring<12> EDRECEIVER;
    cstring<255> SZEDRECEIVER;
    cstring<5> REQUESTCODE;
    cstring<64> SZREQUESTCODE;
    gParticipantID GPARTICIPANTID;
    gReply8xx GREPLY;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    gSigValue GSIGVALUE;
};

// ---- ED802 and the limit and arrest records it shares with ED808 -----------------------------

struct gLimitInfo {
    // One struct serves the limits of the liquidity block and of accounts in ED802, and those of
    // participants and accounts in ED808. A field may be unfilled in one of these places, so do
    // not take an empty one for an error.
    cstring<6> LIMITTYPE;
    cstring<64> SZLIMITTYPE;
    edsum VALUE;
    cstring<11> IPBIC;
    cstring<8> AGGREMENTID;
    int32_t DATETO = 0;
    edsum UTILIZATION;
    cstring<11> BIC;
    cstring<31> ACCOUNT;
    cstring<11> UID;
    cstring<6> CLEARINGCIRCUIT;
    cstring<64> SZCLEARINGCIRCUIT;
    cstring<11> PAYERBIC;
};

// Shared by detailed arrests and by every gRestriction of a profile, and defined before both
// because they hold it by value.
struct gRestrictionBasisDoc {
    int32_t DOCDATE = 0;
    cstring<15> DOCNUMBER;
    cstring<255> DESCRIPTION;
};

// The element of both the ED802 arrest lists and the ED808 arrest list; a change here affects both
// messages.
struct gArrestDetailedInfo {
    cstring<11> ARRESTID;
    // A one-letter style text flag, not a bool: compare its content. When the amount is
    // indeterminate, the sums below should not be read as a plain figure.
    cstring<2> INDETERMINATEAMOUNTFLAG;
    cstring<64> SZINDETERMINATEAMOUNTFLAG;
    edsum ARRESTAMOUNT;
    edsum OUTSTANDINGAMOUNT;
    gRestrictionBasisDoc GRESTRICTIONBASISDOC;
};

// Amounts that may be negative (a debit balance) are read as signed kopecks.
struct gLiquidityInfo {
    // Text forms kept beside the numeric sums. Calculate with BALANCE and NETAVAILABLELIQUIDITY,
    // and leave these two for display.
    cstring<21> SZBALANCE;
    cstring<21> SZNETAVAILABLELIQUIDITY;
    edsum BALANCE;
    edsum NETAVAILABLELIQUIDITY;
};

struct gReservationInfo {
    edsum NONCASHRESERVEDSUM;
    edsum CASHRESERVEDSUM;
};

struct gArrestInfo {
    // The totals are stored apart from the detailed list, and nothing here recalculates them when
    // an element is added or removed.
    edsum TOTALAMOUNT;
    edsum ARRESTEDAMOUNT;
    edsum OUTSTANDINGAMOUNT;
    cstring<2> INDETERMINATEAMOUNTFLAG;
    std::vector<gArrestDetailedInfo> PQARRESTDETAILEDINFO;
};

struct gByAccount {
    cstring<11> BIC;
    cstring<31> ACCOUNT;
    // Count and sum for one account inside a queue group. The enclosing gQueuedGroup has its own
    // CNT and AMOUNT, so adding both levels together would count the same payments twice.
    int32_t CNT = 0;
    edsum AMOUNT;
};

struct gQueuedGroup {
    cstring<6> GROUPCODE;
    cstring<64> SZGROUPCODE;
    int32_t CNT = 0;
    edsum AMOUNT;
    std::vector<gByAccount> PQBYACCOUNT;
};

// Wraps a single vector so that the nesting of the record follows the nesting of the message:
// queue, then group, then account.
struct gQueuedPayments {
    std::vector<gQueuedGroup> PQQUEUEDGROUP;
};

struct gAccountModeChanges {
    cstring<6> ACCOUNTCHANGETYPE;
    cstring<64> SZACCOUNTCHANGETYPE;
};

// Has the same limit, liquidity, reservation and arrest blocks as gAccount802, but no mode changes
// and no queues.
struct gLPInfo {
    cstring<11> BIC;
    cstring<31> ACCOUNT;
    std::vector<gLimitInfo> PQLIMITINFO;
    gLiquidityInfo GLIQUIDITYINFO;
    gReservationInfo GRESERVATIONINFO;
    gArrestInfo GARRESTINFO;
};

struct gAccount802 {
    cstring<11> BIC;
    cstring<31> ACCOUNT;
    cstring<2> SPECIALMODEINDICATOR;
    cstring<64> SZSPECIALMODEINDICATOR;
    std::vector<gAccountModeChanges> PQACCOUNTMODECHANGES;
    std::vector<gLimitInfo> PQLIMITINFO;
    gLiquidityInfo GLIQUIDITYINFO;
    gReservationInfo GRESERVATIONINFO;
    gArrestInfo GARRESTINFO;
    // Debit and credit queues share one type and differ only by the member that holds them, so
    // swapping the two compiles without a warning.
    gQueuedPayments GDEBITQUEUEDPAYMENTS;
    gQueuedPayments GCREDITQUEUEDPAYMENTS;
};

struct gED802 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<6> INFOTYPECODE;
    cstring<64> SZINFOTYPECODE;
    cstring<6> CREATIONREASON;
    cstring<64> SZCREATIONREASON;
    cstring<31> CREATIONDATETIME;
    // Integer date and time kept beside the text CREATIONDATETIME; whoever sets one form has to
    // set the other. A time of 0 cannot by itself be told from a value that was never filled.
    int32_t LCREATIONDATE = 0;
    int32_t LCREATIONTIME = 0;
    cstring<2> POOLINFOFLAG;
    cstring<128> SZPOOLINFOFLAG;
    // A value member, so it exists even when the message carries no such block. Judge its presence
    // by its content, unlike PQACCOUNT, where an absent block leaves the vector empty.
    gLPInfo GLPINFO;
    std::vector<gAccount802> PQACCOUNT;
    gEDRef GINITIALED;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    gSigValue GSIGVALUE;
};

// ---- ED805 -----------------------------------------------------------------------------------

struct gQueuedPayment {
    cstring<4> PAYMENTPRECEDENCE;
    edsum AMOUNT;
    cstring<11> PAYERBIC;
    cstring<31> PAYERACCOUNT;
    cstring<11> PAYEEBIC;
    cstring<31> PAYEEACCOUNT;
    cstring<5> QUEUINGREASONCODE;
    cstring<128> SZQUEUINGREASONCODE;
    // EDNO, EDDATE and EDAUTHOR together identify the queued payment's own message; the number
    // alone is not enough, and these are not the identifiers of the enclosing ED805.
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
};

// One queue with its payments. The queue type sits here and not on the payment, so a payment taken
// out of its vector loses it.
struct gQueue805 {
    cstring<5> QUEUETYPE;
    cstring<128> SZQUEUETYPE;
    std::vector<gQueuedPayment> PQQUEUEDPAYMENT;
};

struct gED805 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<8> CREATIONREASON;
    cstring<64> SZCREATIONREASON;
    cstring<11> BIC;
    cstring<21> ACCOUNT;
    std::vector<gQueue805> PQQUEUE;
    gEDRef GINITIALED;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    gSigValue GSIGVALUE;
};

// ---- ED807: the BIC directory ------------------------------------------------------------------

struct gRstrList {
    // 0 when no date was filled, so test for it before comparing or formatting dates.
    int32_t RSTRDATE = 0;
    cstring<5> RSTR;
    cstring<128> SZRSTR;
};

struct gAccRstrList {
    int32_t ACCRSTRDATE = 0;
    cstring<6> ACCRSTR;
    cstring<128> SZACCRSTR;
};

// An account of a directory entry. SZCORRACC of the entry is taken from this list by
// REGULATIONACCOUNTTYPE, so the order of the elements matters when several have the type "CRSA".
struct gAccounts807 {
    cstring<31> ACCOUNT;
    cstring<5> REGULATIONACCOUNTTYPE;
    cstring<128> SZREGULATIONACCOUNTTYPE;
    cstring<5> ACCOUNTSTATUS;
    cstring<128> SZACCOUNTSTATUS;
    cstring<3> CK;
    cstring<11> ACCOUNTCBRBIC;
    int32_t DATEIN = 0;
    int32_t DATEOUT = 0;
    std::vector<gAccRstrList> PQACCRSTRLIST;
};

// An entry may hold several of these; DEFAULTSWBIC is a text flag that marks the preferred one.
struct gSWBICS {
    cstring<13> SWBIC;
    cstring<2> DEFAULTSWBIC;
};

// Reused for every plain BIC and account pair of the directory and profile. Its BIC is wider than,
// for example, the cstring<10> one in gBalanceSweepingAccount, so copying between them can meet a
// smaller buffer.
struct gBicAccount {
    cstring<13> BIC;
    cstring<31> ACCOUNT;
};

struct gParticipantInfo {
    cstring<161> NAMEP;
    cstring<141> ENGLNAME;
    cstring<10> REGN;
    cstring<3> CNTRCD;
    cstring<3> RGN;
    cstring<8> IND;
    cstring<6> TNP;
    cstring<31> NNP;
    cstring<161> ADR;
    cstring<10> PRNTBIC;
    // Entry and exit dates of the participant; 0 means that no date was filled, not an early date.
    int32_t DATEIN = 0;
    int32_t DATEOUT = 0;
    cstring<3> PTTYPE;
    cstring<255> SZPTTYPE;
    cstring<3> SRVCS;
    cstring<255> SZSRVCS;
    cstring<3> XCHTYPE;
    cstring<255> SZXCHTYPE;
    cstring<11> UID;
    cstring<3> NPSPARTICIPANT;
    int32_t TONPSDATE = 0;
    cstring<5> PARTICIPANTSTATUS;
    cstring<255> SZPARTICIPANTSTATUS;
    std::vector<gRstrList> PQRSTRLIST;
    gBicAccount GDIRECTPARTICIPANTACCOUNT; // not read
};

// Used as a list element in ED807 and as a single member in ED808, so the detail window can show
// either. The two SZ fields marked as derived have to be worked out again if the lists below
// change.
struct gBICDirectoryEntry {
    cstring<11> BIC;
    cstring<5> CHANGETYPE;
    cstring<128> SZCHANGETYPE;
    cstring<16> SZSWIFT;   // derived: the participant's SWIFT BIC
    cstring<31> SZCORRACC; // derived: the first account of type "CRSA"
    gParticipantInfo GPARTICIPANTINFO;
    std::vector<gSWBICS> PQSWBICS;
    std::vector<gAccounts807> PQACCOUNTS;
};

// May hold an entire directory, and copying it copies every entry with its lists, so pass it by
// reference. A reference to an entry dies when the vector grows or is sorted again.
struct gED807 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<12> EDAUTHOR;
    cstring<31> EDRECEIVER;
    cstring<6> CREATIONREASON;
    cstring<64> SZCREATIONREASON;
    cstring<21> CREATIONDATETIME;
    cstring<8> INFOTYPECODE;
    cstring<64> SZINFOTYPECODE;
    int32_t BUSINESSDAY = 0;
    cstring<5> DIRECTORYVERSION;
    std::vector<gBICDirectoryEntry> PQBICDIRECTORYENTRY; // sorted by BIC
    gPartInfo GPARTINFO;                                 // not read
    gEDRef GINITIALED;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    gSigValue GSIGVALUE;
};

// ---- ED808: a participant's profile ------------------------------------------------------------

struct gCreationReason {
    cstring<8> CREATIONREASONCODE;
    cstring<64> SZCREATIONREASONCODE;
};

struct gRestriction {
    // Text, not a bool. An unfilled restriction still exists as a member, so read this value
    // before using the date or the basis document.
    cstring<4> APPLIED;
    int32_t APPLYDATE = 0;
    gRestrictionBasisDoc GRESTRICTIONBASISDOC;
};

struct gCFBIC {
    cstring<10> CFBIC;
};
struct gCFBICList {
    std::vector<gCFBIC> PQCFBIC;
};
struct gUFCFInfo {
    cstring<13> UFBIC;
    gCFBICList GCFBICLIST;
};

struct gGarFunds {
    cstring<5> GARFUNDSUSAGE;
    gBicAccount GGARFUNDNUMBER;
};

struct gClearingCircuits {
    cstring<5> CLEARINGCIRCUIT;
    cstring<64> CLEARINGCIRCUITSHORTNAME;
    cstring<141> CLEARINGCIRCUITFULLNAME;
    cstring<2> ALLORNOTHINGSCHEMA;
    cstring<2> DEFAULTSCHEMA;
    cstring<2> CLAIMLIMITSALLOWED;
    gGarFunds GGARFUNDS;
    gBicAccount GCLEARINGACCOUNT;
};

struct gEPSInfo {
    cstring<3> RCPALLOWED;
    std::vector<gClearingCircuits> PQCLEARINGCIRCUITS;
};

// Common element of the direct debit list and the claim author list of a participant, which is why
// it has fields that one of the two may leave empty.
struct gAccountsList {
    cstring<12> BIC;
    cstring<31> ACCOUNT;
    cstring<8> AGGREMENTID;
    int32_t DATETO = 0;
    cstring<21> IPACCOUNT;
    cstring<12> UID;
};
struct gAccountsAuthorizedForDD {
    std::vector<gAccountsList> PQACCOUNTSLIST;
};
struct gAuthorizedClaimAuthorsForIP {
    std::vector<gAccountsList> PQAUTHORIZEDCLAIMAUTHORSLISTFORIP;
};
struct gLimitsInfo {
    std::vector<gLimitInfo> PQLIMITINFO;
};

struct gIntradayRestrictions {
    // Fixed members instead of a list, so a new kind of restriction needs a new member here and
    // matching changes wherever the members are gone through.
    gRestriction GSTOPURGENTFTS, GSTOPSENDFTI, GSTOPSENDRECVEM, GSTOPSENDEM,
        GCREDITORSREQUIREMENTSMORATORIUM, GPENDINGDELETION;
};

struct gParticipantAttributes {
    cstring<3> CANSENDDD, CANBEAUTHOROFCOVER, CANBEAUTHOROFCONFLIQRSRV, CANBEAUTHOROFLIQRSRV;
};

struct gParticipantProfileInfo {
    cstring<12> SERVCBRBIC;
    cstring<31> CHANNELMODE;
    cstring<5> PTTYPE;
    cstring<255> SZPTTYPE;
    cstring<4> DEFAULTARMNO;
    gUFCFInfo GUFCFINFO;
    gIntradayRestrictions GINTRADAYRESTRICTIONS;
    gParticipantAttributes GPARTICIPANTATTRIBUTES;
    gEPSInfo GEPSINFO;
    gAccountsAuthorizedForDD GACCOUNTSAUTHORIZEDFORDD;
    gAuthorizedClaimAuthorsForIP GAUTHORIZEDCLAIMAUTHORSFORIP;
    gLimitsInfo GLIMITSINFO;
    gBicAccount GDIRECTPARTICIPANTBICACCOUNT;
};

struct gAccIntradayRestrictions {
    // The account's own set. GSTOPURGENTFTS, GSTOPSENDFTI and GPENDINGDELETION also exist in
    // gIntradayRestrictions, where they concern the participant as a whole; check which level is
    // meant.
    gRestriction GSTOPDEBITS, GSTOPCREDITS, GSTOPURGENTFTS, GSUSPENDSENDRECVEM, GSTOPOFFS, GSTOPFPS,
        GLIQUIDACCUMULATE, GPENDINGDELETION, GROUTETOCBR, GMANUALVERIFMODE, GARREST, GSPECIALMODE,
        GSTOPSENDFTI;
};

struct gClaimAuthor {
    cstring<12> BIC;
    cstring<12> UID;
    cstring<6> CLEARINGCIRCUIT;
    cstring<64> SZCLEARINGCIRCUIT;
};

struct gDestinationInfo {
    cstring<10> DESTINATIONBIC;
    cstring<21> DESTINATIONACCOUNT;
};
struct gPendingDeletionInfo {
    int32_t ACCOUNTCLOSEDATE = 0;
    gDestinationInfo GDESTINATIONINFO;
};
struct gEventTransfer {
    cstring<5> EVENTCODE;
    cstring<5> EVENTNUMBER;
};
struct gDailyTransfer {
    // Starts at 0, which does not show whether a time was given; the transfer may be tied to an
    // event through GEVENTTRANSFER instead.
    int32_t TIMETRANSFER = 0;
    gEventTransfer GEVENTTRANSFER;
};
struct gBalanceSweepingAccount {
    cstring<10> BIC;
    cstring<21> ACCOUNT;
    gDailyTransfer GDAILYTRANSFER;
};
struct gListOfSP {
    std::vector<gBicAccount> PQSPINFO;
};
struct gPoolSPInfo {
    gListOfSP GLISTOFSP;
    gBicAccount GMAINPOOLPARTICIPANT;
};
struct gIPInfo {
    std::vector<gBicAccount> PQIPBICACCLIST;
};
struct gAuthorizedClaimAuthors {
    std::vector<gClaimAuthor> PQAUTHORIZEDCLAIMAUTHORSLIST;
};
struct gArrestsInfo {
    std::vector<gArrestDetailedInfo> PQARRESTDETAILEDINFO;
};

struct gAccountsInfo {
    cstring<31> ACCOUNT;
    cstring<6> ACCOUNTTYPE;
    cstring<164> SZACCOUNTTYPE;
    // A bounded text beside the unbounded list in GAUTHORIZEDCLAIMAUTHORS. Use the list for
    // decisions, since a long one cannot fit here.
    cstring<255> SZAUTHORIZEDCLAIMAUTHORSLIST;
    int32_t DATEOFDELETION = 0;
    cstring<12> DEFAULTARMNO;
    cstring<3> USECORRESPACCINFTS;
    gAccIntradayRestrictions GACCINTRADAYRESTRICTIONS;
    gPendingDeletionInfo GPENDINGDELETIONINFO;
    gBalanceSweepingAccount GBALANCESWEEPINGACCOUNT;
    gPoolSPInfo GPOOLSPINFO;
    gIPInfo GIPINFO;
    gLimitsInfo GLIMITSINFO;
    gAuthorizedClaimAuthors GAUTHORIZEDCLAIMAUTHORS;
    gArrestsInfo GARRESTSINFO;
};

// The participant's own data once, then one element per account; the directory data of the same
// participant lies next to it in gED808, not inside.
struct gParticipantProfile {
    gParticipantProfileInfo GPARTICIPANTPROFILEINFO;
    std::vector<gAccountsInfo> PQACCOUNTSINFO;
};

struct gED808 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<12> EDAUTHOR;
    cstring<31> EDRECEIVER;
    cstring<21> CREATIONDATETIME;
    cstring<8> INFOTYPECODE;
    cstring<64> SZINFOTYPECODE;
    int32_t BUSINESSDAY = 0;
    cstring<12> CHANGENUMBER;
    std::vector<gCreationReason> PQCREATIONREASON;
    gBICDirectoryEntry GBICDIRECTORYENTRY;
    gParticipantProfile GPARTICIPANTPROFILE;
    gEDRef GINITIALED;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    gSigValue GSIGVALUE;
};

// Each returns a reference to a constant table that the caller does not own. A field added to a
// record is not picked up by reading until its table names it.
const EdTable& tED801();
const EdTable& tED802();
const EdTable& tED804();
const EdTable& tED805();
const EdTable& tED806();
const EdTable& tED807();
const EdTable& tED808();
// A separate table for the entry, matching the record type that ED807 and ED808 share.
const EdTable& tBICDirectoryEntry();

// The request writers (level 0: a whole file with its declaration). 1.
int mED801_2_XML(cUFEBC& u, std::string& buf, int level, gED801& r);
// Like the other writers it takes the record by non-const reference, so do not assume that the
// record is unchanged afterwards.
int mED804_2_XML(cUFEBC& u, std::string& buf, int level, gED804& r);
int mED806_2_XML(cUFEBC& u, std::string& buf, int level, gED806& r);

// The creations: defaults, the creation form (none for the FIRR request), the hand-over.
void mED801Defaults(cUFEBC& u, gED801& r);
void mED804Defaults(cUFEBC& u, gED804& r);
void mED806Defaults(cUFEBC& u, gED806& r);
int mCreateED801(cUFEBC& u);
int mCreateED801_FIRR(cUFEBC& u);
int mCreateED804(cUFEBC& u);
int mCreateED806(cUFEBC& u);

// The linkings of the requests: the answer that names the request as its InitialED, else the
// first refusing ED201, else none. 0.
int mLinkAnswersED801(cUFEBC& u);
int mLinkAnswersED804(cUFEBC& u);
int mLinkAnswersED806(cUFEBC& u);

// The day's ED8xx rows of the "7xx8xx" tab into u.PQ8 (emptied first). 1.
int mFillPQ8(cUFEBC& u);

// cED8xx.mViewBICDirectoryEntry: the detail window of one directory entry (its participant,
// SWIFT BICs, restrictions and account tree). 0.
int mViewBICDirectoryEntry(cUFEBC& u, const gBICDirectoryEntry& e);
// That window's model.
InfoViewModel bicDirectoryEntryModel(const gBICDirectoryEntry& e);

// The rows of the ED802 account tree and of the ED805 queue list, as the windows show them.
InfoTable ed802Tree(cUFEBC& u, const gED802& r);
// Takes the record as const, so building the rows cannot alter the message; the same holds for the
// ED802 tree.
InfoTable ed805List(cUFEBC& u, const gED805& r);

// Registration happens through this explicit call, not by including the header, so it has to run
// before the ED8xx readers, views or creations are looked up.
void registerUfebsInfo8xx();

} // namespace tq
