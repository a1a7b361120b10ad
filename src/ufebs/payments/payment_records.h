// The records of the payment messages: ED101, ED103 (also ED113), ED104 (also ED114), ED105,
// ED107, ED108 with its register of transfers, ED109, ED110 and ED111, and the packet header.
#pragma once

#include "platform/fixed_text.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs_blocks.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace tq {

// Record that the tED101 rows fill and write by member, so a member's type must suit the kind of
// its row. Numbers start at 0 and texts are fixed in size. A member takes part in the message only
// through a row: TRANSCONTENT, GPARTIALPAYT and GPEPD_REF have none in tED101, so that table
// leaves them as they are.
struct gED101 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<3> PAYTKIND;
    edsum SUM;
    cstring<3> TRANSKIND;
    int32_t PRIORITY = 0;
    int32_t RECEIPTDATE = 0;
    int32_t FILEDATE = 0;
    int32_t CHARGEOFFDATE = 0;
    cstring<6> SYSTEMCODE;
    gAccDoc GACCDOC;
    gParty GPAYER;
    gParty GPAYEE;
    cstring<255> PURPOSE;
    gDepartmentalInfo GDI;
    gEDRef GINITIALED;
    cstring<71> TRANSCONTENT;
    gPartialPayt GPARTIALPAYT;
    gEDRef GPEPD_REF;
    // Holds the ID whose offset withFileId puts into the table. A record passed to withFileId
    // needs a gFilePos under this very member name.
    gFilePos GFILEPOS;
    cstring<31> XMLNS;
    // Derived from PAYTKIND by paytKindText while the message is read. It has no attribute of its
    // own, so code that changes PAYTKIND later has to renew this text too.
    cstring<31> SZPAYTKIND;
    cstring<11> EDRECEIVER;
    cstring<4> SESSIONID;
    cstring<31> PAYMENTID;
    cstring<36> RESFIELD;
    cstring<3> PAYMENTPRECEDENCE;
    int32_t REQSETTLEMENTDATE = 0;
    gSettleNotEarlier GSETTLENOTEARLIER;
    gSettleNotLater GSETTLENOTLATER;
    cstring<5> PARTICIPANTBUSINESSSCENARIO;
    gSettlementCondition GSETTLEMENTCONDITION;
    gProcessingDetails GPROCESSINGDETAILS;
    gSigValue GSIGVALUE;
};

// One layout serves both tED103 and tED113, whose rows come from the same ed103Table. A member
// added here with a row there therefore appears under both element names.
struct gED103 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<3> PAYTKIND;
    edsum SUM;
    cstring<3> TRANSKIND;
    int32_t PRIORITY = 0;
    // A number, unlike the textual PAYTKIND, so its text is looked up by number in
    // paytConditionText and put in SZPAYTCONDITION.
    int32_t PAYTCONDITION = 0;
    cstring<4> ACPTTERM;
    int32_t DOCDISPATCHDATE = 0;
    int32_t RECEIPTDATECOLLECTBANK = 0;
    int32_t RECEIPTDATE = 0;
    int32_t FILEDATE = 0;
    int32_t CHARGEOFFDATE = 0;
    int32_t MATURITYDATE = 0;
    edsum ACPTSUM;
    cstring<4> SYSTEMCODE;
    cstring<13> IPBIC;
    gAccDoc GACCDOC;
    gParty GPAYER;
    gParty GPAYEE;
    cstring<255> PURPOSE;
    cstring<255> PAYTCONDITIONREF;
    cstring<255> SZPAYTCONDITION;
    gEDRef GPEPD_REF;
    gFilePos GFILEPOS;
    cstring<31> XMLNS;
    cstring<31> SZPAYTKIND;
    cstring<11> EDRECEIVER;
    cstring<4> SESSIONID;
    cstring<31> PAYMENTID;
    // Read from the message but not written back, as its row is marked noWrite; PAYTCONDITIONREF
    // is treated the same way.
    edsum RECEIPTACPTSUM;
    cstring<36> RESFIELD;
    cstring<3> PAYMENTPRECEDENCE;
    int32_t REQSETTLEMENTDATE = 0;
    gSettleNotEarlier GSETTLENOTEARLIER;
    gSettleNotLater GSETTLENOTLATER;
    cstring<5> PARTICIPANTBUSINESSSCENARIO;
    gSettlementCondition GSETTLEMENTCONDITION;
    gProcessingDetails GPROCESSINGDETAILS;
    gEDRef GINITIALED;
    gIndirectParticipantInfo GINDIRECTPARTICIPANTINFO;
    gSigValue GSIGVALUE;
};

// Shared by tED104 and tED114 through ed104Table. Unlike gED103 it carries GDI and ARRESTID, and
// it has no payment condition or acceptance members.
struct gED104 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<3> PAYTKIND;
    edsum SUM;
    cstring<3> TRANSKIND;
    // One byte wide, so its row is of the kind Byte, while the int32_t PRIORITY of gED101 and
    // gED103 goes with Whole. Member type and row kind have to change together.
    uint8_t PRIORITY = 0;
    int32_t RECEIPTDATECOLLECTBANK = 0;
    int32_t RECEIPTDATE = 0;
    int32_t FILEDATE = 0;
    int32_t CHARGEOFFDATE = 0;
    cstring<4> SYSTEMCODE;
    gAccDoc GACCDOC;
    gParty GPAYER;
    gParty GPAYEE;
    cstring<255> PURPOSE;
    gDepartmentalInfo GDI;
    gEDRef GPEPD_REF;
    gFilePos GFILEPOS;
    cstring<31> XMLNS;
    cstring<31> SZPAYTKIND;
    cstring<11> EDRECEIVER;
    cstring<4> SESSIONID;
    cstring<31> PAYMENTID;
    cstring<36> RESFIELD;
    cstring<13> IPBIC;
    cstring<31> ARRESTID;
    gEDRef GINITIALED;
    cstring<3> PAYMENTPRECEDENCE;
    int32_t REQSETTLEMENTDATE = 0;
    gSettleNotEarlier GSETTLENOTEARLIER;
    gSettleNotLater GSETTLENOTLATER;
    cstring<5> PARTICIPANTBUSINESSSCENARIO;
    gSettlementCondition GSETTLEMENTCONDITION;
    gProcessingDetails GPROCESSINGDETAILS;
    gIndirectParticipantInfo GINDIRECTPARTICIPANTINFO;
    gSigValue GSIGVALUE;
};

// Here TRANSCONTENT and GPARTIALPAYT do have rows, in tED105. The receipt, file and charge-off
// dates of gED101 are absent, so rows for them cannot be copied over from that table.
struct gED105 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<3> PAYTKIND;
    edsum SUM;
    cstring<3> TRANSKIND;
    uint8_t PRIORITY = 0;
    cstring<31> TRANSCONTENT;
    cstring<4> SYSTEMCODE;
    gAccDoc GACCDOC;
    gParty GPAYER;
    gParty GPAYEE;
    cstring<255> PURPOSE;
    gDepartmentalInfo GDI;
    gEDRef GINITIALED;
    gPartialPayt GPARTIALPAYT;
    gEDRef GPEPD_REF;
    gFilePos GFILEPOS;
    cstring<31> XMLNS;
    cstring<31> SZPAYTKIND;
    cstring<11> EDRECEIVER;
    cstring<4> SESSIONID;
    cstring<31> PAYMENTID;
    cstring<36> RESFIELD;
    cstring<3> PAYMENTPRECEDENCE;
    int32_t REQSETTLEMENTDATE = 0;
    gSettleNotEarlier GSETTLENOTEARLIER;
    gSettleNotLater GSETTLENOTLATER;
    cstring<5> PARTICIPANTBUSINESSSCENARIO;
    gSettlementCondition GSETTLEMENTCONDITION;
    gProcessingDetails GPROCESSINGDETAILS;
    gSigValue GSIGVALUE;
};

// A bank of the ED107 chain (OrderingBank, PrevInstrAgent, AcctWithInst, Beneficiary).
struct gED107Bank {
    // When these four texts are all blank the bank counts as absent and tED107Bank omits its
    // element. A member added here belongs in that test as well, or a bank holding nothing but the
    // new value would be dropped.
    cstring<10> BIC;
    cstring<12> SWBIC;
    cstring<35> BANKACCOUNT;
    cstring<141> NAME;
};
// The sending and the executing bank of an ED107.
struct gED107Agent {
    // Kept apart from gED107Bank because it has a correspondent account in place of the bank
    // account and name. Its table, tED107Agent, sets no omit test.
    cstring<10> BIC;
    cstring<12> SWBIC;
    cstring<31> CORRESPACC;
};

// Has banks where the other payments have GPAYER and GPAYEE, so the P_PARTIES rows do not fit it
// and tED107 lists AccDoc and the banks one by one.
struct gED107 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<3> TRANSKIND;
    // Kept as text, with a TextNum row, as in gED109; the other records that have a PRIORITY hold
    // it as a number.
    cstring<3> PRIORITY;
    cstring<4> SYSTEMCODE;
    cstring<31> PAYMENTID;
    cstring<3> PAYTKIND;
    cstring<31> SZPAYTKIND;
    edsum SUM;
    cstring<3> PAYMENTPRECEDENCE;
    int32_t REQSETTLEMENTDATE = 0;
    gSettleNotEarlier GSETTLENOTEARLIER;
    gSettleNotLater GSETTLENOTLATER;
    gAccDoc GACCDOC;
    gRelatedDoc GRELATEDDOC;
    gED107Bank GORDERINGBANK;
    gED107Bank GPREVINSTRAGENT;
    gED107Agent GINSTRUCTINGAGENT;
    gED107Agent GINSTRUCTEDAGENT;
    gED107Bank GACCTWITHINST;
    gED107Bank GBENEFICIARY;
    cstring<5> PARTICIPANTBUSINESSSCENARIO;
    gSettlementCondition GSETTLEMENTCONDITION;
    cstring<255> SNDR2RECVRINFO;
    gEDRef GINITIALED;
    gProcessingDetails GPROCESSINGDETAILS;
    gEDRef GPEPD_REF;
    gFilePos GFILEPOS;
    cstring<31> XMLNS;
    cstring<4> SESSIONID;
    gSigValue GSIGVALUE;
};

// A payer or payee of one transfer of an ED108 register.
struct gTransactionParty {
    // Payer and payee have the same members, so one row builder and one blank test, partyBlank,
    // serve both. The two differ in the element name alone.
    cstring<26> PERSONALID;
    cstring<31> ACC;
    cstring<13> INN;
    cstring<71> PERSONNAME;
    cstring<71> PERSONADDRESS;
    cstring<141> TRADENAME;
};
struct gTransactionBeneficiary {
    // Like gTransactionParty but without ACC. The layouts differ, so partyBlank must not be
    // pointed at this record; its table has a test of its own.
    cstring<26> PERSONALID;
    cstring<13> INN;
    cstring<71> PERSONNAME;
    cstring<71> PERSONADDRESS;
    cstring<141> TRADENAME;
};
struct gCTTDepartmentalInfo {
    // The eight codes of one transfer, held as text. If all are blank the block is omitted, so one
    // filled code, say F101R, is enough to have it written.
    cstring<3> F101R;
    cstring<3> F106R;
    cstring<11> F107R;
    cstring<16> F108R;
    cstring<11> F109R;
    cstring<3> F110R;
    cstring<12> F111R;
    cstring<17> F112R;
};
// One transfer of the register of an ED108 (PQCTT).
struct tqCTT {
    // Decides whether the transfer counts at all: the list row in tED108 passes over an item whose
    // TRANSACTIONID is blank, whatever else is filled in.
    cstring<6> TRANSACTIONID;
    cstring<7> PAYERDOCNO;
    int32_t PAYERDOCDATE = 0;
    cstring<21> OPERATIONID;
    int32_t TRANSACTIONDATE = 0;
    edsum TRANSACTIONSUM;
    cstring<31> PAYMENTID;
    gTransactionParty GTRANSACTIONPAYERINFO;
    gTransactionParty GTRANSACTIONPAYEEINFO;
    cstring<211> TRANSACTIONPURPOSE;
    cstring<141> REMITTANCEINFO;
    int32_t REQSETTLEMENTDATE = 0;
    gCTTDepartmentalInfo GCTTDEPARTMENTALINFO;
    gTransactionBeneficiary GTRANSACTIONBENEFICIARYINFO;
};

// Owns a std::vector, so copying it allocates and costs more the longer the register is. This also
// sets it apart from the records marked EdRelocatable below.
struct gED108 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<3> PAYTKIND;
    edsum SUM;
    cstring<3> TRANSKIND;
    uint8_t PRIORITY = 0;
    int32_t RECEIPTDATE = 0;
    int32_t FILEDATE = 0;
    int32_t CHARGEOFFDATE = 0;
    cstring<4> SYSTEMCODE;
    gAccDoc GACCDOC;
    gParty GPAYER;
    gParty GPAYEE;
    cstring<255> PURPOSE;
    gDepartmentalInfo GDI;
    gEDRef GINITIALED;
    // The register of transfers: a value member, so a copy of the record carries its own.
    std::vector<tqCTT> PQCREDITTRANSFERTRANSACTIONINFO;
    gEDRef GPEPD_REF;
    gFilePos GFILEPOS;
    cstring<31> XMLNS;
    cstring<31> SZPAYTKIND;
    cstring<11> EDRECEIVER;
    cstring<4> SESSIONID;
    cstring<31> PAYMENTID;
    cstring<36> RESFIELD;
    cstring<3> PAYMENTPRECEDENCE;
    int32_t REQSETTLEMENTDATE = 0;
    gSettleNotEarlier GSETTLENOTEARLIER;
    gSettleNotLater GSETTLENOTLATER;
    cstring<5> PARTICIPANTBUSINESSSCENARIO;
    gSettlementCondition GSETTLEMENTCONDITION;
    gProcessingDetails GPROCESSINGDETAILS;
    gSigValue GSIGVALUE;
};

// The payment an ED109 refers to: its type number and the message read in its type's record.
struct gRefFTI {
    // Set by refType after the referred message is read into LPTR, for example 103 for an ED103
    // child. It stays 0 when no such child was read. Check it before treating LPTR as a certain
    // record type.
    int32_t LEDTYPE = 0;
    EdAny LPTR;
};

// Uses gPartyOrd for payer and payee and has no PAYTKIND, so neither P_PARTIES nor P_PAYTKIND can
// be used on it.
struct gED109 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<6> SYSTEMCODE;
    edsum SUM;
    cstring<3> TRANSKIND;
    cstring<5> PRIORITY;
    cstring<3> PAYMENTPRECEDENCE;
    int32_t REQSETTLEMENTDATE = 0;
    gAccDoc GACCDOC;
    gPartyOrd GPAYERORD;
    gPartyOrd GPAYEEORD;
    cstring<255> PURPOSE;
    cstring<61> FIELD7A;
    gFreeFields GFREEFIELDS;
    gEDRef GINITIALED;
    cstring<5> PARTICIPANTBUSINESSSCENARIO;
    gSettlementCondition GSETTLEMENTCONDITION;
    // Read and shown but not written: a message written from this record carries no RefFTI, even
    // if LPTR holds a payment.
    gRefFTI GREFFTI;
    gProcessingDetails GPROCESSINGDETAILS;
    gFilePos GFILEPOS;
    cstring<31> XMLNS;
    gSigValue GSIGVALUE;
};

// Has no EDRECEIVER, so P_KEY would not compile for it and tED110 spells out the key rows. Its
// gParty members are read through the PayerBrf and PayeeBrf tables.
struct gED110 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<3> PAYTKIND;
    edsum SUM;
    cstring<3> TRANSKIND;
    uint8_t PRIORITY = 0;
    cstring<4> SYSTEMCODE;
    gAccDoc GACCDOC;
    gParty GPAYER;
    gParty GPAYEE;
    gEDRef GPEPD_REF;
    gFilePos GFILEPOS;
    cstring<31> XMLNS;
    cstring<31> SZPAYTKIND;
    gSigValue GSIGVALUE;
};

// A side of a memorial order.
struct gMemoOrderAcc {
    cstring<27> ACC;
    cstring<27> BIC;
    // Bank name looked up from BIC when the BIC is read; it is shown but never part of the
    // message.
    cstring<255> SZBANK;
    cstring<255> ACCNAME;
};

// A side here is a gMemoOrderAcc, not a gParty, and the document reference is GINITIALACCDOC, not
// GACCDOC. There is no PRIORITY and no EDRECEIVER, so the shared rows for those do not apply.
struct gED111 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<3> PAYTKIND;
    edsum SUM;
    cstring<3> TRANSKIND;
    cstring<4> SYSTEMCODE;
    gAccDoc GINITIALACCDOC;
    gMemoOrderAcc GMEMOORDERPAYER;
    gMemoOrderAcc GMEMOORDERPAYEE;
    cstring<1021> REFDOCINFO;
    gEDRef GINITIALED;
    gEDRef GPEPD_REF;
    gFilePos GFILEPOS;
    cstring<31> XMLNS;
    cstring<31> SZPAYTKIND;
    cstring<4> SESSIONID;
    gSigValue GSIGVALUE;
};

// The tables of the family.
const EdTable& tED101();
// These functions return a reference to a table built on the first call and kept until the program
// ends, so callers may hold on to the reference. The tables are const and shared between threads.
const EdTable& tED103();
const EdTable& tED104();
const EdTable& tED113(); // ED103 record, element ED113
const EdTable& tED114(); // ED104 record, element ED114
const EdTable& tED105();
const EdTable& tED107();
const EdTable& tED108();
const EdTable& tED109();
const EdTable& tED110();
const EdTable& tED111();
// Describes one transfer inside an ED108, not a message of its own, so it has no file identifier
// and no root marking.
const EdTable& tCreditTransferTransactionInfo();

// The payments a day keeps by the ten thousand: plain records but for their code's text.
template <> struct EdRelocatable<gED101> : std::true_type {};
// The mark is given by hand and nothing here checks it, so a new member in a marked record must
// not break it. gED108 with its std::vector and gED109 with its EdAny are not in the list. ED113
// and ED114 are covered by the records they share.
template <> struct EdRelocatable<gED103> : std::true_type {};
template <> struct EdRelocatable<gED104> : std::true_type {};
template <> struct EdRelocatable<gED105> : std::true_type {};
template <> struct EdRelocatable<gED107> : std::true_type {};
template <> struct EdRelocatable<gED110> : std::true_type {};
template <> struct EdRelocatable<gED111> : std::true_type {};

} // namespace tq
