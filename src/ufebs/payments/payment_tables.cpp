// The field tables of the payment family, in the order the writers write: the root's
// attributes, then its children. Rows marked noWrite are read and shown but never written.
#include "platform/text_trim.h"
#include "ufebs/core/ed_rows.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/payments/payment_records.h"

#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace tq {

namespace {

// Hook of the PaytKind row: turns the code just read into its text in SZPAYTKIND. It remembers one
// answer, so in a run of a thousand payments of one kind with the lists unchanged, the first does
// the lookup and the other 999 copy the text. The record comes in as void*, so T must be the type
// the row was made for; a wrong T would still compile.
template <class T> void paytKindText(cUFEBC& u, void* r) {
    T& x = *static_cast<T*>(r);
    // The kind's text as found last, with the code lists' state it was found at: a packet's
    // payments are mostly of one kind, and while the code and the lists are as they were the
    // lists' answer is the same.
    struct Last {
        // Without the stamp, a text found before the code lists changed would go on being handed
        // out afterwards.
        Queue<tqListCode>::Stamp lists;
        // decltype of a plain member access gives the member's declared type, not a reference. The
        // code and the text are therefore copies that outlive the record they were taken from.
        decltype(x.PAYTKIND) code;
        decltype(x.SZPAYTKIND) text;
    };
    // One slot for each thread and each record type T, so it needs no lock, and an ED101 does not
    // push out what was kept for an ED103. It is empty until the first lookup with lists present.
    static thread_local std::optional<Last> last;
    // May be null. The slot is then neither trusted nor filled, as there is no stamp to tell
    // whether it is still current, and the text comes straight from mCodeText.
    const Queue<tqListCode>* lists = u.PQLISTCODE.get();
    // The code's bytes are compared whole: the same bytes are the same code, and a code kept
    // otherwise (bytes past its end) is only looked up again.
    if (lists && last && last->lists == lists->stamp() &&
        std::memcmp(last->code.d, x.PAYTKIND.d, sizeof x.PAYTKIND.d) == 0) {
        // Both members have the same type, so this is a plain copy with no search in the lists.
        x.SZPAYTKIND = last->text;
        return;
    }
    // Reached on the first call, after a change of code or lists, or without lists. It overwrites
    // any text already in the record, so a record used again does not keep the name of its former
    // kind.
    x.SZPAYTKIND = u.mCodeText("PaytKind", x.PAYTKIND.view());
    // The stamp is taken anew after the lookup, so what is kept matches the state of the lists
    // once the answer is known. Code and text are replaced together and cannot come from different
    // payments.
    if (lists)
        last = Last{lists->stamp(), x.PAYTKIND, x.SZPAYTKIND};
}

// Hook of the PaytCondition row, tied to gED103 because no other record here has that member. It
// does for a numeric code what paytKindText does for a textual one, but searches on every call and
// keeps nothing.
void paytConditionText(cUFEBC& u, void* r) {
    gED103& x = *static_cast<gED103*>(r);
    // Starts empty, so if the lookup puts nothing in it, SZPAYTCONDITION is cleared and does not
    // keep an older text.
    std::string s;
    u.mGetCodeTextByNo("PaytCondition", x.PAYTCONDITION, s);
    x.SZPAYTCONDITION = s;
}

// Condition of the SigValue row: a value that is empty or made of blanks counts as no value, and
// the row is passed over. For such a single row the pointer is the whole record T, while the list
// row of tED108 gets one item.
template <class T> bool sigSet(const void* r) {
    return !allBlanks(static_cast<const T*>(r)->GSIGVALUE.SZDATA.view());
}

// Makes a table fit for a message of its own: it records where the file identifier lies and marks
// the table as a root. T must be the record type the table was built for, since the offset is
// applied to a bare record pointer. The table comes by value, so the caller's rows are moved
// through and no shared table is altered.
template <class T> EdTable withFileId(EdTable t, std::vector<std::string> also = {}) {
    // Sum of two offsets, from the record to GFILEPOS and from there to ID. If GFILEPOS began at
    // byte 800 and ID at byte 4 within it, the result would be 804. It is worked out by the
    // compiler, so members may be moved around in the records freely.
    t.fileIdOffset = offsetof(T, GFILEPOS) + offsetof(gFilePos, ID);
    t.markRoot = true;
    // Further element names this table stands for besides its own, such as ED113 for the ED103
    // table. Left empty, the table has just its own name.
    t.alsoRoots = std::move(also);
    return t;
}

} // namespace

// Rows every payment type shares, by the member names of its record.
#define P_XMLNS(T) ED_ROW(T, XMLNS, "xmlns", Xmlns)
// Expands to four rows separated by commas, so it goes into a row list as it is. The record needs
// all four members; gED110 and gED111 lack EDRECEIVER and list their key rows by hand.
#define P_KEY(T)                                                                                   \
    ED_ROW(T, EDNO, "EDNo", Whole).F(), ED_ROW(T, EDDATE, "EDDate", Date).F(),                     \
        ED_ROW(T, EDAUTHOR, "EDAuthor", Text).F(), ED_ROW(T, EDRECEIVER, "EDReceiver", Text)
// Ties the code to its lookup: T has to have SZPAYTKIND as well, or paytKindText does not compile
// for it.
#define P_PAYTKIND(T) ED_ROW(T, PAYTKIND, "PaytKind", Text).then(&paytKindText<T>)
// The name is empty because nothing in the message matches this row. The value comes from
// paytKindText; the row is there so the text can be shown beside the code.
#define P_SZPAYTKIND(T) ED_ROW(T, SZPAYTKIND, "", Text).noRead().noWrite()
#define P_TAIL_ATTRS(T)                                                                            \
    ED_ROW(T, PAYMENTPRECEDENCE, "PaymentPrecedence", Text),                                       \
        ED_ROW(T, REQSETTLEMENTDATE, "ReqSettlementDate", Date)
// Placed after the attributes and before the other children in the tables that use it. A payment
// without a code gets no empty SigValue element, thanks to sigSet.
#define P_SIG(T) ED_ROW(T, GSIGVALUE, "SigValue", SigValue).onlyWhen(&sigSet<T>)
#define P_SETTLE(T)                                                                                \
    ED_BLOCK(T, GSETTLENOTEARLIER, "SettleNotEarlier", tSettleNotEarlier()),                       \
        ED_BLOCK(T, GSETTLENOTLATER, "SettleNotLater", tSettleNotLater())
// Document, payer and payee are written in this order. It needs gParty members, so ED109 and ED107
// list their own sides instead.
#define P_PARTIES(T)                                                                               \
    ED_BLOCK(T, GACCDOC, "AccDoc", tAccDoc()), ED_BLOCK(T, GPAYER, "Payer", tPayer()),             \
        ED_BLOCK(T, GPAYEE, "Payee", tPayee())
// Opens with an elem() row, a child element and not an attribute, so the macro belongs among the
// children. Its place differs by type: before the purpose in most tables, after InitialED in
// ED109.
#define P_SCENARIO(T)                                                                              \
    ED_ROW(T, PARTICIPANTBUSINESSSCENARIO, "ParticipantBusinessScenario", Text).elem(),            \
        ED_BLOCK(T, GSETTLEMENTCONDITION, "SettlementCondition", tSettlementCondition())
// The texts a protection code covers are stored as the message carries them, line breaks and
// all: the code of a payment is computed and checked over the text that is sent.
#define P_PURPOSE(T) ED_ROW(T, PURPOSE, "Purpose", Text).elem().F()
#define P_DI(T) ED_BLOCK(T, GDI, "DepartmentalInfo", tDepartmentalInfo())
// The element name is given twice, once for the row and once for the table, because gEDRef is a
// general reference whose table is made for a given name. The two must agree.
#define P_INITIALED(T) ED_BLOCK(T, GINITIALED, "InitialED", tEDRef("InitialED"))
#define P_PROC(T) ED_BLOCK(T, GPROCESSINGDETAILS, "ProcessingDetails", tProcessingDetails())
// The value is read from incoming messages and can be shown, but a message written from the record
// leaves it out.
#define P_SESSION(T) ED_ROW(T, SESSIONID, "SessionID", Text).noWrite()

// Built once, on the first call; C++ makes other threads wait until the static is ready. The row
// macros call the functions of the nested blocks, so those tables come into being during this
// call. A nested table must therefore never call back into this function, as that would re-enter
// an unfinished static. The order of the rows is the order of writing, so a new row has to go
// where the message expects it.
const EdTable& tED101() {
    static const EdTable t = withFileId<gED101>(
        edTable<gED101>("ED101", {
                                     P_XMLNS(gED101),
                                     P_KEY(gED101),
                                     ED_ROW(gED101, TRANSKIND, "TransKind", Text).F(),
                                     ED_ROW(gED101, PRIORITY, "Priority", Whole).F(),
                                     ED_ROW(gED101, RECEIPTDATE, "ReceiptDate", Date),
                                     ED_ROW(gED101, FILEDATE, "FileDate", Date),
                                     ED_ROW(gED101, CHARGEOFFDATE, "ChargeOffDate", Date),
                                     ED_ROW(gED101, SYSTEMCODE, "SystemCode", Text).F(),
                                     ED_ROW(gED101, PAYMENTID, "PaymentID", Text),
                                     P_PAYTKIND(gED101),
                                     ED_ROW(gED101, SUM, "Sum", Amount).F(),
                                     P_TAIL_ATTRS(gED101),
                                     ED_ROW(gED101, RESFIELD, "ResField", Text),
                                     P_SESSION(gED101),
                                     P_SZPAYTKIND(gED101),
                                     P_SIG(gED101),
                                     P_SETTLE(gED101),
                                     P_PARTIES(gED101),
                                     P_SCENARIO(gED101),
                                     P_PURPOSE(gED101),
                                     P_DI(gED101),
                                     P_INITIALED(gED101),
                                     P_PROC(gED101),
                                 }));
    return t;
}

namespace {
// Gives a fresh table on each call, the same rows under the element name asked for. That keeps
// ED103 and ED113 from drifting apart: a row changed here changes for both. It lacks the file
// identifier and root marking, which tED103 and tED113 add through withFileId.
EdTable ed103Table(const char* name) {
    return edTable<gED103>(
        name,
        {
            P_XMLNS(gED103),
            P_KEY(gED103),
            ED_ROW(gED103, TRANSKIND, "TransKind", Text).F(),
            ED_ROW(gED103, PRIORITY, "Priority", Whole).F(),
            ED_ROW(gED103, PAYTCONDITION, "PaytCondition", Whole).F().then(&paytConditionText),
            ED_ROW(gED103, ACPTTERM, "AcptTerm", Text),
            ED_ROW(gED103, DOCDISPATCHDATE, "DocDispatchDate", Date),
            ED_ROW(gED103, RECEIPTDATECOLLECTBANK, "ReceiptDateCollectBank", Date),
            ED_ROW(gED103, RECEIPTDATE, "ReceiptDate", Date),
            ED_ROW(gED103, FILEDATE, "FileDate", Date),
            ED_ROW(gED103, CHARGEOFFDATE, "ChargeOffDate", Date),
            ED_ROW(gED103, MATURITYDATE, "MaturityDate", Date),
            ED_ROW(gED103, ACPTSUM, "AcptSum", Amount),
            ED_ROW(gED103, SYSTEMCODE, "SystemCode", Text).F(),
            ED_ROW(gED103, PAYMENTID, "PaymentID", Text),
            ED_ROW(gED103, IPBIC, "IPBIC", Text),
            P_PAYTKIND(gED103),
            ED_ROW(gED103, SUM, "Sum", Amount).F(),
            P_TAIL_ATTRS(gED103),
            ED_ROW(gED103, RESFIELD, "ResField", Text),
            P_SESSION(gED103),
            ED_ROW(gED103, RECEIPTACPTSUM, "ReceiptAcptSum", Amount).noWrite(),
            ED_ROW(gED103, PAYTCONDITIONREF, "PaytConditionRef", Text).elem().noWrite().crlf(),
            P_SZPAYTKIND(gED103),
            ED_ROW(gED103, SZPAYTCONDITION, "", Text).noRead().noWrite(),
            P_SIG(gED103),
            P_SETTLE(gED103),
            P_PARTIES(gED103),
            ED_BLOCK(gED103, GINDIRECTPARTICIPANTINFO, "IndirectParticipantInfo",
                     tIndirectParticipantInfo()),
            P_SCENARIO(gED103),
            P_PURPOSE(gED103),
            P_INITIALED(gED103),
            P_PROC(gED103),
        });
}
// Same arrangement as ed103Table, for ED104 and ED114. The row list is not a copy of the other
// one: Priority is of the kind Byte here, DepartmentalInfo is present, and the acceptance and
// condition rows are not.
EdTable ed104Table(const char* name) {
    return edTable<gED104>(
        name, {
                  P_XMLNS(gED104),
                  P_KEY(gED104),
                  ED_ROW(gED104, TRANSKIND, "TransKind", Text).F(),
                  ED_ROW(gED104, PRIORITY, "Priority", Byte).F(),
                  ED_ROW(gED104, RECEIPTDATECOLLECTBANK, "ReceiptDateCollectBank", Date),
                  ED_ROW(gED104, RECEIPTDATE, "ReceiptDate", Date),
                  ED_ROW(gED104, FILEDATE, "FileDate", Date),
                  ED_ROW(gED104, CHARGEOFFDATE, "ChargeOffDate", Date),
                  ED_ROW(gED104, SYSTEMCODE, "SystemCode", Text).F(),
                  ED_ROW(gED104, PAYMENTID, "PaymentID", Text),
                  ED_ROW(gED104, IPBIC, "IPBIC", Text),
                  P_PAYTKIND(gED104),
                  ED_ROW(gED104, SUM, "Sum", Amount).F(),
                  P_TAIL_ATTRS(gED104),
                  ED_ROW(gED104, RESFIELD, "ResField", Text),
                  P_SESSION(gED104),
                  P_SZPAYTKIND(gED104),
                  P_SIG(gED104),
                  P_SETTLE(gED104),
                  P_PARTIES(gED104),
                  ED_BLOCK(gED104, GINDIRECTPARTICIPANTINFO, "IndirectParticipantInfo",
                           tIndirectParticipantInfo()),
                  P_SCENARIO(gED104),
                  P_PURPOSE(gED104),
                  P_DI(gED104),
                  // Written back as read: the schema keeps it between DepartmentalInfo and
                  // InitialED.
                  ED_ROW(gED104, ARRESTID, "ArrestID", Text).elem(),
                  P_INITIALED(gED104),
                  P_PROC(gED104),
              });
}
} // namespace

// Names ED113 as a further root, so this table stands for both elements when a message is read
// into a gED103. Its own name stays ED103; where the name ED113 is needed, tED113 is the table to
// use.
const EdTable& tED103() {
    static const EdTable t = withFileId<gED103>(ed103Table("ED103"), {"ED113"});
    return t;
}
// Pairs ED104 with ED114 in the same way as tED103 does with ED113; both are described by gED104.
const EdTable& tED104() {
    static const EdTable t = withFileId<gED104>(ed104Table("ED104"), {"ED114"});
    return t;
}
// ED113 and ED114 are held in the ED103 and ED104 records under their own element names.
const EdTable& tED113() {
    // No further roots here, so the link goes one way: the ED103 table also stands for ED113, but
    // this one does not stand for ED103.
    static const EdTable t = withFileId<gED103>(ed103Table("ED113"));
    return t;
}
const EdTable& tED114() {
    // Must keep gED104 in both the template argument and the builder, since the identifier's
    // offset is taken from the one and the rows from the other.
    static const EdTable t = withFileId<gED104>(ed104Table("ED114"));
    return t;
}

// Differs from tED101 in more than the name: TransContent is an attribute here, PartialPayt stands
// between InitialED and ProcessingDetails, and the receipt, file and charge-off dates have no
// rows. Priority is a Byte to match the uint8_t member.
const EdTable& tED105() {
    static const EdTable t = withFileId<gED105>(
        edTable<gED105>("ED105", {
                                     P_XMLNS(gED105),
                                     P_KEY(gED105),
                                     ED_ROW(gED105, TRANSKIND, "TransKind", Text).F(),
                                     ED_ROW(gED105, PRIORITY, "Priority", Byte).F(),
                                     ED_ROW(gED105, TRANSCONTENT, "TransContent", Text),
                                     ED_ROW(gED105, SYSTEMCODE, "SystemCode", Text).F(),
                                     ED_ROW(gED105, PAYMENTID, "PaymentID", Text),
                                     P_PAYTKIND(gED105),
                                     ED_ROW(gED105, SUM, "Sum", Amount).F(),
                                     P_TAIL_ATTRS(gED105),
                                     ED_ROW(gED105, RESFIELD, "ResField", Text),
                                     P_SESSION(gED105),
                                     P_SZPAYTKIND(gED105),
                                     P_SIG(gED105),
                                     P_SETTLE(gED105),
                                     P_PARTIES(gED105),
                                     P_SCENARIO(gED105),
                                     P_PURPOSE(gED105),
                                     P_DI(gED105),
                                     P_INITIALED(gED105),
                                     ED_BLOCK(gED105, GPARTIALPAYT, "PartialPayt", tPartialPayt()),
                                     P_PROC(gED105),
                                 }));
    return t;
}

namespace {
// Keeps one table for each element name, made when the name is first asked for. tED107 asks for
// four, from OrderingBank to Beneficiary, so it leaves four entries; a second call with the same
// name returns the same table. Names are compared as text, not by pointer, and must not be null,
// since a std::string is made from them.
const EdTable& tED107Bank(const char* name) {
    // A std::map leaves its elements in place when others are added, so references returned
    // earlier stay valid. A vector or another container that moves its elements would leave the
    // block rows of tED107 dangling. For the same reason nothing may be erased from it.
    static std::map<std::string, EdTable> tables;
    static std::mutex m;
    // Held from the search to the return, so two threads asking for a new name cannot both change
    // the map. The table that is returned is not altered afterwards, so using it needs no lock.
    std::lock_guard<std::mutex> g(m);
    auto it = tables.find(name);
    if (it == tables.end()) {
        EdTable x =
            edTable<gED107Bank>(name, {
                                          ED_ROW(gED107Bank, BIC, "BIC", Text),
                                          ED_ROW(gED107Bank, SWBIC, "SWBIC", Text),
                                          ED_ROW(gED107Bank, BANKACCOUNT, "BankAccount", Text),
                                          ED_ROW(gED107Bank, NAME, "Name", Text).elem(),
                                      });
        // A bank with no content is left out, so no empty element is written for an optional link
        // in the chain. One filled text is enough to keep it: a bank with nothing but a NAME is
        // still written.
        x.omit = [](const void* r) {
            const auto& b = *static_cast<const gED107Bank*>(r);
            return allBlanks(b.BIC.view()) && allBlanks(b.SWBIC.view()) &&
                   allBlanks(b.BANKACCOUNT.view()) && allBlanks(b.NAME.view());
        };
        // Stored after the omit test is set, so no caller ever gets a table without it. The name
        // was just found missing under the same lock, so emplace does insert.
        it = tables.emplace(name, std::move(x)).first;
    }
    return it->second;
}
// Works like tED107Bank, with a map and lock of its own, for InstructingAgent and InstructedAgent.
// The separate map matters: the two functions describe different records, and a shared one could
// hand out rows with offsets into the wrong type. No omit test is set, so a blank agent is not
// dropped by its table.
const EdTable& tED107Agent(const char* name) {
    static std::map<std::string, EdTable> tables;
    static std::mutex m;
    std::lock_guard<std::mutex> g(m);
    auto it = tables.find(name);
    if (it == tables.end())
        it = tables
                 .emplace(name, edTable<gED107Agent>(
                                    name,
                                    {
                                        ED_ROW(gED107Agent, BIC, "BIC", Text).F(),
                                        ED_ROW(gED107Agent, SWBIC, "SWBIC", Text),
                                        ED_ROW(gED107Agent, CORRESPACC, "CorrespAcc", Text).F(),
                                    }))
                 .first;
    return it->second;
}
} // namespace

// The order of the banks follows the message, with the two agents between PrevInstrAgent and
// AcctWithInst. Four blocks share gED107Bank and two share gED107Agent, so each of them needs its
// own element name and its own member. Swapping two members of the same type would compile and
// silently exchange the banks.
const EdTable& tED107() {
    static const EdTable t = withFileId<gED107>(edTable<gED107>(
        "ED107",
        {
            P_XMLNS(gED107),
            P_KEY(gED107),
            ED_ROW(gED107, TRANSKIND, "TransKind", Text).F(),
            ED_ROW(gED107, PRIORITY, "Priority", TextNum).F(),
            ED_ROW(gED107, SYSTEMCODE, "SystemCode", Text).F(),
            ED_ROW(gED107, PAYMENTID, "PaymentID", Text),
            P_PAYTKIND(gED107),
            ED_ROW(gED107, SUM, "Sum", Amount).F(),
            P_TAIL_ATTRS(gED107),
            P_SZPAYTKIND(gED107),
            P_SIG(gED107),
            P_SETTLE(gED107),
            ED_BLOCK(gED107, GACCDOC, "AccDoc", tAccDoc()),
            ED_BLOCK(gED107, GRELATEDDOC, "RelatedDoc", tRelatedDoc()),
            ED_BLOCK(gED107, GORDERINGBANK, "OrderingBank", tED107Bank("OrderingBank")),
            ED_BLOCK(gED107, GPREVINSTRAGENT, "PrevInstrAgent", tED107Bank("PrevInstrAgent")),
            ED_BLOCK(gED107, GINSTRUCTINGAGENT, "InstructingAgent",
                     tED107Agent("InstructingAgent")),
            ED_BLOCK(gED107, GINSTRUCTEDAGENT, "InstructedAgent", tED107Agent("InstructedAgent")),
            ED_BLOCK(gED107, GACCTWITHINST, "AcctWithInst", tED107Bank("AcctWithInst")),
            ED_BLOCK(gED107, GBENEFICIARY, "Beneficiary", tED107Bank("Beneficiary")),
            P_SCENARIO(gED107),
            // Line breaks of this text are kept.
            ED_ROW(gED107, SNDR2RECVRINFO, "Sndr2RecvrInfo", Text).elem(),
            P_INITIALED(gED107),
            P_PROC(gED107),
        }));
    return t;
}

namespace {
// Returns the table by value and without an omit test, so the payer and payee functions can finish
// their own copies before those become const.
EdTable transactionParty(const char* name) {
    return edTable<gTransactionParty>(
        name, {
                  ED_ROW(gTransactionParty, PERSONALID, "PersonalID", Text),
                  ED_ROW(gTransactionParty, ACC, "Acc", Text),
                  ED_ROW(gTransactionParty, INN, "INN", Text),
                  ED_ROW(gTransactionParty, PERSONNAME, "PersonName", Text).elem(),
                  ED_ROW(gTransactionParty, PERSONADDRESS, "PersonAddress", Text).elem(),
                  ED_ROW(gTransactionParty, TRADENAME, "TradeName", Text).elem(),
              });
}
// True when none of the six texts holds anything but blanks; a payer with nothing but an INN is
// therefore kept. A member added to gTransactionParty has to be tested here too, or a party that
// has just that value is lost on writing. Valid for gTransactionParty alone, as the cast from
// void* is not checked.
bool partyBlank(const void* r) {
    const auto& p = *static_cast<const gTransactionParty*>(r);
    return allBlanks(p.PERSONALID.view()) && allBlanks(p.ACC.view()) && allBlanks(p.INN.view()) &&
           allBlanks(p.PERSONNAME.view()) && allBlanks(p.PERSONADDRESS.view()) &&
           allBlanks(p.TRADENAME.view());
}
// The lambda is called on the spot, so the omit test is in place before the const table exists.
// Setting it after the static was made would need a table that is not const and a guard between
// threads.
const EdTable& tTransactionPayerInfo() {
    static const EdTable t = [] {
        EdTable x = transactionParty("TransactionPayerInfo");
        x.omit = &partyBlank;
        return x;
    }();
    return t;
}
// A table apart from the payer's, because the element name belongs to the table; rows and blank
// test are the same.
const EdTable& tTransactionPayeeInfo() {
    static const EdTable t = [] {
        EdTable x = transactionParty("TransactionPayeeInfo");
        x.omit = &partyBlank;
        return x;
    }();
    return t;
}
// Has its own rows because gTransactionBeneficiary lacks ACC. Using transactionParty here would
// apply the offsets of another record.
const EdTable& tTransactionBeneficiaryInfo() {
    static const EdTable t = [] {
        EdTable x = edTable<gTransactionBeneficiary>(
            "TransactionBeneficiaryInfo",
            {
                ED_ROW(gTransactionBeneficiary, PERSONALID, "PersonalID", Text),
                ED_ROW(gTransactionBeneficiary, INN, "INN", Text),
                ED_ROW(gTransactionBeneficiary, PERSONNAME, "PersonName", Text).elem(),
                ED_ROW(gTransactionBeneficiary, PERSONADDRESS, "PersonAddress", Text).elem(),
                ED_ROW(gTransactionBeneficiary, TRADENAME, "TradeName", Text).elem(),
            });
        // Tests five texts, one fewer than partyBlank. It has to follow gTransactionBeneficiary
        // when that record gains a member.
        x.omit = [](const void* r) {
            const auto& p = *static_cast<const gTransactionBeneficiary*>(r);
            return allBlanks(p.PERSONALID.view()) && allBlanks(p.INN.view()) &&
                   allBlanks(p.PERSONNAME.view()) && allBlanks(p.PERSONADDRESS.view()) &&
                   allBlanks(p.TRADENAME.view());
        };
        return x;
    }();
    return t;
}
// The row names are the same as the member names, from F101R to F112R, with no numbers between 101
// and 106. Values are kept as text, so leading zeros survive.
const EdTable& tCTTDepartmentalInfo() {
    static const EdTable t = [] {
        EdTable x = edTable<gCTTDepartmentalInfo>(
            "CTTDepartmentalInfo", {
                                       ED_ROW(gCTTDepartmentalInfo, F101R, "F101R", Text),
                                       ED_ROW(gCTTDepartmentalInfo, F106R, "F106R", Text),
                                       ED_ROW(gCTTDepartmentalInfo, F107R, "F107R", Text),
                                       ED_ROW(gCTTDepartmentalInfo, F108R, "F108R", Text),
                                       ED_ROW(gCTTDepartmentalInfo, F109R, "F109R", Text),
                                       ED_ROW(gCTTDepartmentalInfo, F110R, "F110R", Text),
                                       ED_ROW(gCTTDepartmentalInfo, F111R, "F111R", Text),
                                       ED_ROW(gCTTDepartmentalInfo, F112R, "F112R", Text),
                                   });
        // Goes through the views in a loop and stops at the first that is not blank: with F101R
        // empty and F106R filled, it returns false on the second pass. The views point into the
        // record, which stays in place during the call, so nothing is copied.
        x.omit = [](const void* r) {
            const auto& d = *static_cast<const gCTTDepartmentalInfo*>(r);
            for (std::string_view v :
                 {d.F101R.view(), d.F106R.view(), d.F107R.view(), d.F108R.view(), d.F109R.view(),
                  d.F110R.view(), d.F111R.view(), d.F112R.view()})
                if (!allBlanks(v))
                    return false;
            return true;
        };
        return x;
    }();
    return t;
}
} // namespace

// Not passed through withFileId, because tqCTT has no GFILEPOS and a transfer is always part of an
// ED108. The four nested blocks have omit tests, so a transfer may come without a payer, payee,
// codes or beneficiary and none of them leaves an empty element.
const EdTable& tCreditTransferTransactionInfo() {
    static const EdTable t = edTable<tqCTT>(
        "CreditTransferTransactionInfo",
        {
            ED_ROW(tqCTT, TRANSACTIONID, "TransactionID", Text).F(),
            ED_ROW(tqCTT, PAYERDOCNO, "PayerDocNo", Text),
            ED_ROW(tqCTT, PAYERDOCDATE, "PayerDocDate", Date),
            ED_ROW(tqCTT, OPERATIONID, "OperationID", Text),
            ED_ROW(tqCTT, TRANSACTIONDATE, "TransactionDate", Date).F(),
            ED_ROW(tqCTT, TRANSACTIONSUM, "TransactionSum", Amount).F(),
            ED_ROW(tqCTT, PAYMENTID, "PaymentID", Text),
            ED_ROW(tqCTT, REQSETTLEMENTDATE, "ReqSettlementDate", Date),
            ED_BLOCK(tqCTT, GTRANSACTIONPAYERINFO, "TransactionPayerInfo", tTransactionPayerInfo()),
            ED_BLOCK(tqCTT, GTRANSACTIONPAYEEINFO, "TransactionPayeeInfo", tTransactionPayeeInfo()),
            ED_ROW(tqCTT, TRANSACTIONPURPOSE, "TransactionPurpose", Text).elem(),
            ED_ROW(tqCTT, REMITTANCEINFO, "RemittanceInfo", Text).elem(),
            ED_BLOCK(tqCTT, GCTTDEPARTMENTALINFO, "CTTDepartmentalInfo", tCTTDepartmentalInfo()),
            ED_BLOCK(tqCTT, GTRANSACTIONBENEFICIARYINFO, "TransactionBeneficiaryInfo",
                     tTransactionBeneficiaryInfo()),
        });
    return t;
}

// The payment's own rows come first and the register last, so in writing the transfers follow the
// remaining children. The list row names the item's table and its type tqCTT; both must describe
// the same record, because the items are reached through bare pointers.
const EdTable& tED108() {
    static const EdTable t = withFileId<gED108>(edTable<gED108>(
        "ED108",
        {
            P_XMLNS(gED108),
            P_KEY(gED108),
            ED_ROW(gED108, TRANSKIND, "TransKind", Text).F(),
            ED_ROW(gED108, PRIORITY, "Priority", Byte).F(),
            ED_ROW(gED108, RECEIPTDATE, "ReceiptDate", Date),
            ED_ROW(gED108, FILEDATE, "FileDate", Date),
            ED_ROW(gED108, CHARGEOFFDATE, "ChargeOffDate", Date),
            ED_ROW(gED108, SYSTEMCODE, "SystemCode", Text).F(),
            ED_ROW(gED108, PAYMENTID, "PaymentID", Text),
            P_PAYTKIND(gED108),
            ED_ROW(gED108, SUM, "Sum", Amount).F(),
            P_TAIL_ATTRS(gED108),
            ED_ROW(gED108, RESFIELD, "ResField", Text),
            P_SESSION(gED108),
            P_SZPAYTKIND(gED108),
            P_SIG(gED108),
            P_SETTLE(gED108),
            P_PARTIES(gED108),
            P_SCENARIO(gED108),
            P_PURPOSE(gED108),
            P_DI(gED108),
            P_INITIALED(gED108),
            P_PROC(gED108),
            // A transfer without its identifier is neither kept nor written.
            ED_LIST(gED108, PQCREDITTRANSFERTRANSACTIONINFO, "CreditTransferTransactionInfo",
                    tCreditTransferTransactionInfo(), tqCTT)
                .onlyWhen([](const void* e) {
                    // The pointer here is one transfer, not the gED108 that holds the list. In a
                    // register of three whose second TRANSACTIONID is blank, the first and third
                    // remain.
                    return !allBlanks(static_cast<const tqCTT*>(e)->TRANSACTIONID.view());
                }),
        }));
    return t;
}

namespace {
// Hook that notes which kind of payment was found. The number is a template argument because a
// row's hook receives just the context and the record, with no room for a further value;
// refType<105>, say, is a function of its own that stores 105. The record here is the gRefFTI, not
// the gED109 around it.
template <int N> void refType(cUFEBC&, void* r) {
    static_cast<gRefFTI*>(r)->LEDTYPE = N;
}
// Six rows share the member LPTR, and the child's element name decides which one applies. An ED104
// child is held in LPTR and leaves 104 in LEDTYPE. A further type needs a row whose name and
// refType number agree, since nothing compares the two.
const EdTable& tRefFTI() {
    static const EdTable t =
        edTable<gRefFTI>("RefFTI", {
                                       ED_ROW(gRefFTI, LPTR, "ED101", Any).then(&refType<101>),
                                       ED_ROW(gRefFTI, LPTR, "ED103", Any).then(&refType<103>),
                                       ED_ROW(gRefFTI, LPTR, "ED104", Any).then(&refType<104>),
                                       ED_ROW(gRefFTI, LPTR, "ED105", Any).then(&refType<105>),
                                       ED_ROW(gRefFTI, LPTR, "ED107", Any).then(&refType<107>),
                                       ED_ROW(gRefFTI, LPTR, "ED108", Any).then(&refType<108>),
                                   });
    return t;
}
} // namespace

// The order differs from the other payments: the scenario and settlement condition come after
// InitialED, not before the purpose, so the children should not be rearranged to look like tED101.
// RefFTI is marked noWrite as a whole, so the payment inside it is read but never sent out again
// with the ED109.
const EdTable& tED109() {
    static const EdTable t = withFileId<gED109>(
        edTable<gED109>("ED109", {
                                     P_XMLNS(gED109),
                                     P_KEY(gED109),
                                     ED_ROW(gED109, SYSTEMCODE, "SystemCode", Text).F(),
                                     ED_ROW(gED109, SUM, "Sum", Amount).F(),
                                     ED_ROW(gED109, TRANSKIND, "TransKind", Text).F(),
                                     ED_ROW(gED109, PRIORITY, "Priority", TextNum).F(),
                                     P_TAIL_ATTRS(gED109),
                                     P_SIG(gED109),
                                     ED_BLOCK(gED109, GACCDOC, "AccDoc", tAccDoc()),
                                     ED_BLOCK(gED109, GPAYERORD, "PayerOrd", tPartyOrd("PayerOrd")),
                                     ED_BLOCK(gED109, GPAYEEORD, "PayeeOrd", tPartyOrd("PayeeOrd")),
                                     P_PURPOSE(gED109),
                                     ED_ROW(gED109, FIELD7A, "Field7a", Text).elem(),
                                     ED_BLOCK(gED109, GFREEFIELDS, "FreeFields", tFreeFields()),
                                     P_INITIALED(gED109),
                                     P_SCENARIO(gED109),
                                     P_PROC(gED109),
                                     ED_BLOCK(gED109, GREFFTI, "RefFTI", tRefFTI()).noWrite(),
                                 }));
    return t;
}

// A short form of a payment: there is no purpose, settlement or processing block. GPAYER and
// GPAYEE are ordinary gParty members, but the element names and tables are the Brf ones, so the
// full tPayer and tPayee must not be put in their place. SystemCode comes before Priority here,
// the reverse of how ED101 has it apart.
const EdTable& tED110() {
    static const EdTable t = withFileId<gED110>(
        edTable<gED110>("ED110", {
                                     P_XMLNS(gED110),
                                     ED_ROW(gED110, EDNO, "EDNo", Whole),
                                     ED_ROW(gED110, EDDATE, "EDDate", Date),
                                     ED_ROW(gED110, EDAUTHOR, "EDAuthor", Text),
                                     P_PAYTKIND(gED110),
                                     ED_ROW(gED110, SUM, "Sum", Amount),
                                     ED_ROW(gED110, TRANSKIND, "TransKind", Text),
                                     ED_ROW(gED110, SYSTEMCODE, "SystemCode", Text),
                                     ED_ROW(gED110, PRIORITY, "Priority", Byte),
                                     P_SZPAYTKIND(gED110),
                                     ED_BLOCK(gED110, GACCDOC, "AccDoc", tAccDoc()),
                                     ED_BLOCK(gED110, GPAYER, "PayerBrf", tPayerBrf()),
                                     ED_BLOCK(gED110, GPAYEE, "PayeeBrf", tPayeeBrf()),
                                 }));
    return t;
}

namespace {
// Builds the rows for one side of an ED111 under the given name. Reading BIC also fetches the
// bank's name, so SZBANK is filled without the caller doing anything; its own row has no name and
// is neither read nor written.
EdTable memoOrder(const char* name) {
    return edTable<gMemoOrderAcc>(
        name, {
                  ED_ROW(gMemoOrderAcc, ACC, "Acc", Text),
                  ED_ROW(gMemoOrderAcc, BIC, "BIC", Text).then([](cUFEBC& u, void* r) {
                      auto& m = *static_cast<gMemoOrderAcc*>(r);
                      // Empty before the lookup, so a BIC for which nothing is put into it leaves
                      // SZBANK empty and not holding an earlier name.
                      std::string s;
                      u.mGetBankNameByBIC(m.BIC.view(), s);
                      m.SZBANK = s;
                  }),
                  ED_ROW(gMemoOrderAcc, ACCNAME, "AccName", Text),
                  ED_ROW(gMemoOrderAcc, SZBANK, "", Text).noRead().noWrite(),
              });
}
// Separate statics for payer and payee, since the element name is fixed when the table is built.
// Both use memoOrder, so the sides cannot come to differ in their rows.
const EdTable& tMemoOrderPayer() {
    static const EdTable t = memoOrder("MemoOrderPayer");
    return t;
}
const EdTable& tMemoOrderPayee() {
    static const EdTable t = memoOrder("MemoOrderPayee");
    return t;
}
} // namespace

// The document block reads the element InitialAccDoc into GINITIALACCDOC, with a table of its own
// instead of tAccDoc. The key rows are listed by hand for lack of an EDRECEIVER. RefDocInfo is a
// child element, so it stands among the children and not with the attributes above.
const EdTable& tED111() {
    static const EdTable t = withFileId<gED111>(edTable<gED111>(
        "ED111", {
                     P_XMLNS(gED111),
                     ED_ROW(gED111, EDNO, "EDNo", Whole),
                     ED_ROW(gED111, EDDATE, "EDDate", Date),
                     ED_ROW(gED111, EDAUTHOR, "EDAuthor", Text),
                     P_PAYTKIND(gED111),
                     ED_ROW(gED111, SUM, "Sum", Amount),
                     ED_ROW(gED111, TRANSKIND, "TransKind", Text),
                     ED_ROW(gED111, SYSTEMCODE, "SystemCode", Text),
                     P_SZPAYTKIND(gED111),
                     ED_BLOCK(gED111, GINITIALACCDOC, "InitialAccDoc", tInitialAccDoc()),
                     ED_BLOCK(gED111, GMEMOORDERPAYER, "MemoOrderPayer", tMemoOrderPayer()),
                     ED_BLOCK(gED111, GMEMOORDERPAYEE, "MemoOrderPayee", tMemoOrderPayee()),
                     ED_ROW(gED111, REFDOCINFO, "RefDocInfo", Text).elem(),
                     P_INITIALED(gED111),
                 }));
    return t;
}

} // namespace tq
