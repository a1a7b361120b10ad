// The field tables of ED801 to ED808.
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_rows.h"
#include "platform/in_place_order.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/info/ed8xx.h"
#include "ufebs/info/info_common.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace tq {

namespace {

// Takes a raw offset and size instead of a record type, so each top-level table can use it
// whatever its record is. Both arguments must describe the same XMLNS member: a size taken from
// another record would give the row a capacity that doesn't match the memory at that offset.
EdRow ed8xxNsRow(std::size_t off, std::size_t cap) {
    return edRow("xmlns", "XMLNS", EdKind::Xmlns, off, cap);
}
// Adds the place of GFILEPOS inside T to the place of ID inside gFilePos, giving one distance from
// the start of the record. With GFILEPOS at 400 and ID at 8, fileIdOffset becomes 408. T must have
// a GFILEPOS member of type gFilePos, or the sum points into something else. The tables of the
// top-level documents call this; the nested tables don't.
template <class T> void ed8xxFileIdAt(EdTable& x) {
    x.fileIdOffset = static_cast<long>(offsetof(T, GFILEPOS) + offsetof(gFilePos, ID));
}
// Signed kopecks ("-50000") into roubles; 0 for a text that is no number.
void signedKopecks(std::string_view s, edsum& out) {
    out.v = 0;
    std::size_t i = 0;
    bool neg = false;
    while (i < s.size() && s[i] == ' ')
        ++i;
    // At most one sign is consumed, and '+' is accepted but leaves neg false. A second sign stops
    // the digit loop at once, so "--5" gives 0.
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        neg = s[i++] == '-';
    int64_t v = 0;
    // Eighteen digits are the limit because the largest such number, 999999999999999999, still
    // fits int64_t, so neither the multiplication nor the later negation can overflow. Leading
    // zeros count towards the eighteen. The loop ends at the first character that is no digit, and
    // with no digits at all v stays 0.
    for (std::size_t n = 0; i < s.size() && s[i] >= '0' && s[i] <= '9' && n < 18; ++i, ++n)
        v = v * 10 + (s[i] - '0');
    // The digits are stored as they stand, with no scaling here: "-50000" sets neg, builds 5, 50,
    // 500, 5000, 50000 and leaves -50000 in out.v.
    out.v = neg ? -v : v;
}

// One table per element name, kept for the program's life.
template <class Make> const EdTable& named(const char* name, Make make) {
    // These statics belong to one instantiation of the template. Each caller passes its own
    // lambda, whose type is unique, so each caller has a separate mutex and a separate map, and
    // the same name used by two callers gives two unrelated tables.
    static std::mutex m;
    static std::map<std::string, EdTable> tables;
    // The lock is held while make runs, so two threads asking for a new name can't both build it.
    // make may call another function built on named, since that one locks a different mutex, but
    // it must not come back to the same caller: std::mutex can't be locked twice by one thread.
    std::lock_guard<std::mutex> g(m);
    auto it = tables.find(name);
    // The table is built only for a name not seen before. If make throws, nothing is stored, the
    // lock is released and the next call tries again.
    if (it == tables.end())
        it = tables.emplace(name, make(name)).first;
    // The reference stays good after the lock is gone because std::map doesn't move its elements
    // when others are added, and nothing here erases one. A container that relocates its elements
    // would break the parent tables that refer to these.
    return it->second;
}

// One record layout serves several elements that hold just a bank and an account, such as
// GarFundNumber, ClearingAccount, SPInfo and MainPoolParticipant. A row added here appears under
// each of those names.
const EdTable& tBicAccount(const char* name) {
    return named(name, [](const char* n) {
        return edTable<gBicAccount>(n, {
                                           ED_ROW(gBicAccount, BIC, "BIC", Text),
                                           ED_ROW(gBicAccount, ACCOUNT, "Account", Text),
                                       });
    });
}

} // namespace

// ---- Requests ---------------------------------------------------------------------------------

const EdTable& tED801() {
    // Built on the first call, not at program start, and C++ guarantees that a local static is
    // initialised once even when threads race for it. The lambda is there so that x can still be
    // changed after edTable returns; once it is copied or moved into t, the table is const.
    static const EdTable t = [] {
        EdTable x = edTable<gED801>(
            "ED801", {
                         ed8xxNsRow(offsetof(gED801, XMLNS), sizeof(gED801::XMLNS)),
                         ED_ROW(gED801, EDNO, "EDNo", Whole).F(),
                         ED_ROW(gED801, EDDATE, "EDDate", Date).F(),
                         ED_ROW(gED801, EDAUTHOR, "EDAuthor", Text).F(),
                         ED_ROW(gED801, EDRECEIVER, "EDReceiver", Text),
                         ED_ROW(gED801, INFOTYPECODE, "InfoTypeCode", Text)
                             .F()
                             .then(ED_CODE(gED801, INFOTYPECODE, SZINFOTYPECODE, kInfoTypeCode)),
                         ED_ROW(gED801, POOLINFOFLAG, "PoolInfoFlag", Text)
                             .F()
                             .then(ED_CODE(gED801, POOLINFOFLAG, SZPOOLINFOFLAG, kPoolInfoFlag)),
                         ED_ROW(gED801, BIC, "BIC", Text).F(),
                         ED_ROW(gED801, ACCOUNT, "Account", Text).F(),
                         ED_ROW(gED801, GSIGVALUE, "SigValue", SigValue),
                     });
        // This has to happen while x is still modifiable, as a separate step after the rows:
        // edTable is given only the element name and the rows here.
        ed8xxFileIdAt<gED801>(x);
        return x;
    }();
    return t;
}

const EdTable& tED804() {
    // The account row differs from that of ED801: here the element name is "Acc" and the member
    // ACC, there "Account" and ACCOUNT. IncludeWaitForSettlementFlag is kept as plain text, while
    // PoolInfoFlag and QueueType also have a code list attached.
    static const EdTable t = [] {
        EdTable x = edTable<gED804>(
            "ED804",
            {
                ed8xxNsRow(offsetof(gED804, XMLNS), sizeof(gED804::XMLNS)),
                ED_ROW(gED804, EDNO, "EDNo", Whole).F(),
                ED_ROW(gED804, EDDATE, "EDDate", Date).F(),
                ED_ROW(gED804, EDAUTHOR, "EDAuthor", Text).F(),
                ED_ROW(gED804, EDRECEIVER, "EDReceiver", Text),
                ED_ROW(gED804, POOLINFOFLAG, "PoolInfoFlag", Text)
                    .F()
                    .then(ED_CODE(gED804, POOLINFOFLAG, SZPOOLINFOFLAG, kPoolInfoFlag)),
                ED_ROW(gED804, BIC, "BIC", Text).F(),
                ED_ROW(gED804, ACC, "Acc", Text).F(),
                ED_ROW(gED804, INCLUDEWAITFORSETTLEMENTFLAG, "IncludeWaitForSettlementFlag", Text)
                    .F(),
                ED_ROW(gED804, QUEUETYPE, "QueueType", Text)
                    .then(ED_CODE(gED804, QUEUETYPE, SZQUEUETYPE, kQueueType)),
                ED_ROW(gED804, GSIGVALUE, "SigValue", SigValue),
            });
        ed8xxFileIdAt<gED804>(x);
        return x;
    }();
    return t;
}

namespace {
// Three conditions work together here. With a BIC filled, only the BIC row passes, even if a UID
// is present too; with only a UID, the UID row passes; with neither, the omit test is true.
// Changing one condition means checking the other two, or an element could carry both values or
// none.
const EdTable& tParticipantID() {
    static const EdTable t = [] {
        EdTable x = edTable<gParticipantID>(
            "ParticipantID",
            {
                ED_ROW(gParticipantID, BIC, "BIC", Text).elem().onlyWhen([](const void* r) {
                    return !edRecord<gParticipantID>(r).BIC.empty();
                }),
                // Only one of the two is written: the UID when there is no BIC.
                ED_ROW(gParticipantID, UID, "UID", Text).elem().onlyWhen([](const void* r) {
                    return edRecord<gParticipantID>(r).BIC.empty() &&
                           !edRecord<gParticipantID>(r).UID.empty();
                }),
            });
        // When both fields are empty, neither row passes its own condition. This test marks the
        // whole element as one to leave out, so that no ParticipantID without content is produced.
        x.omit = [](const void* r) {
            return edRecord<gParticipantID>(r).BIC.empty() &&
                   edRecord<gParticipantID>(r).UID.empty();
        };
        return x;
    }();
    return t;
}
} // namespace

const EdTable& tED806() {
    // The call to tParticipantID() inside the initialiser builds the nested table before this one
    // is finished. Since each table is a function's static, the order of definitions in the source
    // doesn't matter, as long as no two tables ask for each other while being built.
    static const EdTable t = [] {
        EdTable x = edTable<gED806>(
            "ED806", {
                         ed8xxNsRow(offsetof(gED806, XMLNS), sizeof(gED806::XMLNS)),
                         ED_ROW(gED806, EDNO, "EDNo", Whole).F(),
                         ED_ROW(gED806, EDDATE, "EDDate", Date).F(),
                         ED_ROW(gED806, EDAUTHOR, "EDAuthor", Text).F(),
                         ED_ROW(gED806, EDRECEIVER, "EDReceiver", Text),
                         ED_ROW(gED806, REQUESTCODE, "RequestCode", Text)
                             .F()
                             .then(ED_CODE(gED806, REQUESTCODE, SZREQUESTCODE, kRequestCode)),
                         ED_ROW(gED806, GSIGVALUE, "SigValue", SigValue),
                         ED_BLOCK(gED806, GPARTICIPANTID, "ParticipantID", tParticipantID()),
                     });
        ed8xxFileIdAt<gED806>(x);
        return x;
    }();
    return t;
}

// ---- ED802 ------------------------------------------------------------------------------------

namespace {

// Shared by LPInfo and Account of ED802 and, through tLimitsInfo, by ED808, so a changed row
// affects both documents. LIMITTYPE serves as the key: the tables that own a list of these drop
// the entries where it is empty. The other fields, Value included, aren't tested.
const EdTable& tLimitInfo() {
    static const EdTable t = edTable<gLimitInfo>(
        "LimitInfo",
        {
            ED_ROW(gLimitInfo, LIMITTYPE, "LimitType", Text)
                .then(ED_CODE(gLimitInfo, LIMITTYPE, SZLIMITTYPE, kLimitType)),
            ED_ROW(gLimitInfo, VALUE, "Value", Amount),
            ED_ROW(gLimitInfo, IPBIC, "IPBIC", Text),
            ED_ROW(gLimitInfo, AGGREMENTID, "AggrementID", Text),
            ED_ROW(gLimitInfo, DATETO, "DateTo", Date),
            ED_ROW(gLimitInfo, UTILIZATION, "Utilization", Amount),
            ED_ROW(gLimitInfo, BIC, "BIC", Text),
            ED_ROW(gLimitInfo, ACCOUNT, "Account", Text),
            ED_ROW(gLimitInfo, UID, "UID", Text),
            ED_ROW(gLimitInfo, CLEARINGCIRCUIT, "ClearingCircuit", Text)
                .then(ED_CODE(gLimitInfo, CLEARINGCIRCUIT, SZCLEARINGCIRCUIT, kClearingCircuit)),
        });
    return t;
}

// Used both for arrests and, through tRestriction, for the intraday restrictions of ED808. It has
// no clean-up hook, because it is used only as a single block and not as a list entry.
const EdTable& tRestrictionBasisDoc() {
    static const EdTable t = edTable<gRestrictionBasisDoc>(
        "RestrictionBasisDoc", {
                                   ED_ROW(gRestrictionBasisDoc, DOCDATE, "DocDate", Date),
                                   ED_ROW(gRestrictionBasisDoc, DOCNUMBER, "DocNumber", Text),
                                   ED_ROW(gRestrictionBasisDoc, DESCRIPTION, "Description", Text),
                               });
    return t;
}

// The same entry appears in ArrestInfo of ED802 and in ArrestsInfo of ED808. ARRESTID decides
// whether an entry is kept, so a row that stopped filling it would make dropArrests empty both
// lists.
const EdTable& tArrestDetailedInfo() {
    static const EdTable t = edTable<gArrestDetailedInfo>(
        "ArrestDetailedInfo",
        {
            ED_ROW(gArrestDetailedInfo, ARRESTID, "ArrestID", Text),
            ED_ROW(gArrestDetailedInfo, INDETERMINATEAMOUNTFLAG, "IndeterminateAmountFlag", Text)
                .then(ED_CODE(gArrestDetailedInfo, INDETERMINATEAMOUNTFLAG,
                              SZINDETERMINATEAMOUNTFLAG, kIndeterminateAmountFlag)),
            ED_ROW(gArrestDetailedInfo, ARRESTAMOUNT, "ArrestAmount", Amount),
            ED_ROW(gArrestDetailedInfo, OUTSTANDINGAMOUNT, "OutstandingAmount", Amount),
            ED_BLOCK(gArrestDetailedInfo, GRESTRICTIONBASISDOC, "RestrictionBasisDoc",
                     tRestrictionBasisDoc()),
        });
    return t;
}

// Both sums can carry a minus sign, so they are taken as text into the SZ members and turned into
// numbers by signedKopecks in a hook. The tables around this one use the Amount kind for their
// sums and need no such step.
const EdTable& tLiquidityInfo() {
    static const EdTable t = edTable<gLiquidityInfo>(
        "LiquidityInfo",
        {
            ED_ROW(gLiquidityInfo, SZBALANCE, "Balance", Text).then([](cUFEBC&, void* r) {
                // The hook gets the record as void*, and the cast must name the same type as the
                // edTable call around it. The compiler can't check this, so a lambda copied to
                // another table with its old type would read and write the wrong members.
                auto& g = *static_cast<gLiquidityInfo*>(r);
                signedKopecks(g.SZBALANCE.view(), g.BALANCE);
            }),
            ED_ROW(gLiquidityInfo, SZNETAVAILABLELIQUIDITY, "NetAvailableLiquidity", Text)
                .then([](cUFEBC&, void* r) {
                    auto& g = *static_cast<gLiquidityInfo*>(r);
                    signedKopecks(g.SZNETAVAILABLELIQUIDITY.view(), g.NETAVAILABLELIQUIDITY);
                }),
        });
    return t;
}

// Both sums use the Amount kind directly, with no text copy beside them and no hook, unlike the
// signed sums of LiquidityInfo.
const EdTable& tReservationInfo() {
    static const EdTable t = edTable<gReservationInfo>(
        "ReservationInfo",
        {
            ED_ROW(gReservationInfo, NONCASHRESERVEDSUM, "NonCashReservedSum", Amount),
            ED_ROW(gReservationInfo, CASHRESERVEDSUM, "CashReservedSum", Amount),
        });
    return t;
}

// Kept as a function because two different records own such a list. The entries left keep their
// order: arrests with the IDs "A1", "" and "A2" become "A1" and "A2". Pointers or references into
// the list from the first removed entry onwards are no longer valid afterwards.
void dropArrests(std::vector<gArrestDetailedInfo>& l) {
    std::erase_if(l, [](const gArrestDetailedInfo& a) { return a.ARRESTID.empty(); });
}
// Serves the limit lists of LPInfo, Account and LimitsInfo, so that the three agree on what counts
// as a blank limit. Only the type is tested: a limit with a type and a zero value stays.
void dropLimits(std::vector<gLimitInfo>& l) {
    std::erase_if(l, [](const gLimitInfo& a) { return a.LIMITTYPE.empty(); });
}

const EdTable& tArrestInfo() {
    // IndeterminateAmountFlag is plain text here, while the row of the same name in
    // ArrestDetailedInfo also has a code list. The two records are separate, so the hook there
    // does nothing for this one.
    static const EdTable t = [] {
        EdTable x = edTable<gArrestInfo>(
            "ArrestInfo",
            {
                ED_ROW(gArrestInfo, TOTALAMOUNT, "TotalAmount", Amount),
                ED_ROW(gArrestInfo, ARRESTEDAMOUNT, "ArrestedAmount", Amount),
                ED_ROW(gArrestInfo, OUTSTANDINGAMOUNT, "OutstandingAmount", Amount),
                ED_ROW(gArrestInfo, INDETERMINATEAMOUNTFLAG, "IndeterminateAmountFlag", Text),
                ED_LIST(gArrestInfo, PQARRESTDETAILEDINFO, "ArrestDetailedInfo",
                        tArrestDetailedInfo(), gArrestDetailedInfo),
            });
        // The hook sits on the table that owns the list, because an entry can't remove itself from
        // its parent's vector. It relies on PQARRESTDETAILEDINFO being filled by the time it runs.
        x.afterAll = [](cUFEBC&, void* r) {
            dropArrests(static_cast<gArrestInfo*>(r)->PQARRESTDETAILEDINFO);
        };
        return x;
    }();
    return t;
}

// The element name is the only thing that differs between the debit and the credit table. An
// entry's BIC is what tQueuedGroup looks at when it decides whether to keep it.
const EdTable& tByAccount(const char* name) {
    return named(name, [](const char* n) {
        return edTable<gByAccount>(n, {
                                          ED_ROW(gByAccount, BIC, "BIC", Text),
                                          ED_ROW(gByAccount, ACCOUNT, "Account", Text),
                                          ED_ROW(gByAccount, CNT, "Cnt", Whole),
                                          ED_ROW(gByAccount, AMOUNT, "Amount", Amount),
                                      });
    });
}

// ByDebitAccount and ByCreditAccount go into the same list, PQBYACCOUNT, and none of the ByAccount
// rows records which of the two names an entry had. Code that needs the side has to take it from
// what surrounds the group.
const EdTable& tQueuedGroup(const char* name) {
    // The lambda runs under this function's lock and takes the lock of tByAccount inside it.
    // tQueuedPayments in turn takes its own lock before this one. The locks are thus taken in one
    // direction, payments, group, account, and a call from tByAccount back up to either would risk
    // a deadlock.
    return named(name, [](const char* n) {
        EdTable x = edTable<gQueuedGroup>(
            n, {
                   ED_ROW(gQueuedGroup, GROUPCODE, "GroupCode", Text)
                       .then(ED_CODE(gQueuedGroup, GROUPCODE, SZGROUPCODE, kGroupCode)),
                   ED_ROW(gQueuedGroup, CNT, "Cnt", Whole),
                   ED_ROW(gQueuedGroup, AMOUNT, "Amount", Amount),
                   ED_LIST(gQueuedGroup, PQBYACCOUNT, "ByDebitAccount",
                           tByAccount("ByDebitAccount"), gByAccount),
                   ED_LIST(gQueuedGroup, PQBYACCOUNT, "ByCreditAccount",
                           tByAccount("ByCreditAccount"), gByAccount),
               });
        // Only an empty BIC removes an entry; a zero count or amount doesn't. The group itself
        // stays even if its list ends up empty, because its parent tests the group code alone.
        x.afterAll = [](cUFEBC&, void* r) {
            std::erase_if(static_cast<gQueuedGroup*>(r)->PQBYACCOUNT,
                          [](const gByAccount& b) { return b.BIC.empty(); });
        };
        return x;
    });
}

// The debit and credit tables are alike except for the element name: each accepts both
// DebitQueuedGroup and CreditQueuedGroup, and both kinds land in PQQUEUEDGROUP in a single list.
const EdTable& tQueuedPayments(const char* name) {
    return named(name, [](const char* n) {
        EdTable x = edTable<gQueuedPayments>(
            n, {
                   ED_LIST(gQueuedPayments, PQQUEUEDGROUP, "DebitQueuedGroup",
                           tQueuedGroup("DebitQueuedGroup"), gQueuedGroup),
                   ED_LIST(gQueuedPayments, PQQUEUEDGROUP, "CreditQueuedGroup",
                           tQueuedGroup("CreditQueuedGroup"), gQueuedGroup),
               });
        // Removing a group also removes the account entries inside it, even those with a BIC,
        // since they live in the group's own vector.
        x.afterAll = [](cUFEBC&, void* r) {
            std::erase_if(static_cast<gQueuedPayments*>(r)->PQQUEUEDGROUP,
                          [](const gQueuedGroup& g) { return g.GROUPCODE.empty(); });
        };
        return x;
    });
}

// The record has a single row, so an entry with an empty type holds nothing else from the
// document; tAccount802 drops such entries.
const EdTable& tAccountModeChanges() {
    static const EdTable t = edTable<gAccountModeChanges>(
        "AccountModeChanges",
        {ED_ROW(gAccountModeChanges, ACCOUNTCHANGETYPE, "AccountChangeType", Text)
             .then(ED_CODE(gAccountModeChanges, ACCOUNTCHANGETYPE, SZACCOUNTCHANGETYPE,
                           kAccountChangeType))});
    return t;
}

// Uses the same nested tables for limits, liquidity, reservation and arrests as tAccount802, so a
// change in one of those shows in both. It has no rows for mode changes or queued payments.
const EdTable& tLPInfo() {
    static const EdTable t = [] {
        EdTable x = edTable<gLPInfo>(
            "LPInfo",
            {
                ED_ROW(gLPInfo, BIC, "BIC", Text),
                ED_ROW(gLPInfo, ACCOUNT, "Account", Text),
                ED_LIST(gLPInfo, PQLIMITINFO, "LimitInfo", tLimitInfo(), gLimitInfo),
                ED_BLOCK(gLPInfo, GLIQUIDITYINFO, "LiquidityInfo", tLiquidityInfo()),
                ED_BLOCK(gLPInfo, GRESERVATIONINFO, "ReservationInfo", tReservationInfo()),
                ED_BLOCK(gLPInfo, GARRESTINFO, "ArrestInfo", tArrestInfo()),
            });
        // Only the list owned directly by this record is cleaned here. The arrests one level down
        // are handled by the hook of tArrestInfo on its own record.
        x.afterAll = [](cUFEBC&, void* r) { dropLimits(static_cast<gLPInfo*>(r)->PQLIMITINFO); };
        return x;
    }();
    return t;
}

// "Account" is used twice at different levels: it is the name of this element and also the name of
// the row that fills ACCOUNT inside it. ED807 has a separate record for its accounts,
// gAccounts807, under the element name "Accounts".
const EdTable& tAccount802() {
    static const EdTable t = [] {
        EdTable x = edTable<gAccount802>(
            "Account",
            {
                ED_ROW(gAccount802, BIC, "BIC", Text),
                ED_ROW(gAccount802, ACCOUNT, "Account", Text),
                ED_ROW(gAccount802, SPECIALMODEINDICATOR, "SpecialModeIndicator", Text)
                    .then(ED_CODE(gAccount802, SPECIALMODEINDICATOR, SZSPECIALMODEINDICATOR,
                                  kSpecialModeIndicator)),
                ED_LIST(gAccount802, PQACCOUNTMODECHANGES, "AccountModeChanges",
                        tAccountModeChanges(), gAccountModeChanges),
                ED_LIST(gAccount802, PQLIMITINFO, "LimitInfo", tLimitInfo(), gLimitInfo),
                ED_BLOCK(gAccount802, GLIQUIDITYINFO, "LiquidityInfo", tLiquidityInfo()),
                ED_BLOCK(gAccount802, GRESERVATIONINFO, "ReservationInfo", tReservationInfo()),
                ED_BLOCK(gAccount802, GARRESTINFO, "ArrestInfo", tArrestInfo()),
                ED_BLOCK(gAccount802, GDEBITQUEUEDPAYMENTS, "DebitQueuedPayments",
                         tQueuedPayments("DebitQueuedPayments")),
                ED_BLOCK(gAccount802, GCREDITQUEUEDPAYMENTS, "CreditQueuedPayments",
                         tQueuedPayments("CreditQueuedPayments")),
            });
        // Two lists belong directly to this record and are cleaned here, each by its own key:
        // limits by type, mode changes by change type. The queued groups and the arrests have
        // hooks in their own tables.
        x.afterAll = [](cUFEBC&, void* r) {
            auto& g = *static_cast<gAccount802*>(r);
            dropLimits(g.PQLIMITINFO);
            std::erase_if(g.PQACCOUNTMODECHANGES,
                          [](const gAccountModeChanges& m) { return m.ACCOUNTCHANGETYPE.empty(); });
        };
        return x;
    }();
    return t;
}

} // namespace

const EdTable& tED802() {
    static const EdTable t = [] {
        EdTable x = edTable<gED802>(
            "ED802",
            {
                ed8xxNsRow(offsetof(gED802, XMLNS), sizeof(gED802::XMLNS)),
                ED_ROW(gED802, EDNO, "EDNo", Whole).F(),
                ED_ROW(gED802, EDDATE, "EDDate", Date).F(),
                ED_ROW(gED802, EDAUTHOR, "EDAuthor", Text).F(),
                ED_ROW(gED802, EDRECEIVER, "EDReceiver", Text),
                ED_ROW(gED802, POOLINFOFLAG, "PoolInfoFlag", Text)
                    .then(ED_CODE(gED802, POOLINFOFLAG, SZPOOLINFOFLAG, kPoolInfoFlag)),
                ED_ROW(gED802, CREATIONDATETIME, "CreationDateTime", Text)
                    .then([](cUFEBC& u, void* r) {
                        auto& g = *static_cast<gED802*>(r);
                        u.mXML_DeformatDateTime(g.CREATIONDATETIME.view(), g.LCREATIONDATE,
                                                g.LCREATIONTIME);
                    }),
                ED_ROW(gED802, CREATIONREASON, "CreationReason", Text)
                    .then(ED_CODE(gED802, CREATIONREASON, SZCREATIONREASON, kCreationReason)),
                ED_ROW(gED802, INFOTYPECODE, "InfoTypeCode", Text)
                    .then(ED_CODE(gED802, INFOTYPECODE, SZINFOTYPECODE, kInfoTypeCode)),
                ED_ROW(gED802, GSIGVALUE, "SigValue", SigValue),
                ED_BLOCK(gED802, GLPINFO, "LPInfo", tLPInfo()),
                ED_LIST(gED802, PQACCOUNT, "Account", tAccount802(), gAccount802),
                ED_BLOCK(gED802, GINITIALED, "InitialED", tEDRef("InitialED")),
            });
        ed8xxFileIdAt<gED802>(x);
        // An account without a number goes together with its limits, arrests and queues, because
        // these are stored inside the entry. A BIC alone doesn't save it.
        x.afterAll = [](cUFEBC&, void* r) {
            std::erase_if(static_cast<gED802*>(r)->PQACCOUNT,
                          [](const gAccount802& a) { return a.ACCOUNT.empty(); });
        };
        return x;
    }();
    return t;
}

// ---- ED805 ------------------------------------------------------------------------------------

namespace {
// EDNo, EDDate and EDAuthor here are fields of the queued payment's own record, apart from the
// rows of the same names in tED805, which fill the enclosing document. AMOUNT is the field the
// queue's hook tests.
const EdTable& tQueuedPayment() {
    static const EdTable t = edTable<gQueuedPayment>(
        "QueuedPayment", {
                             ED_ROW(gQueuedPayment, PAYMENTPRECEDENCE, "PaymentPrecedence", Text),
                             ED_ROW(gQueuedPayment, AMOUNT, "Amount", Amount),
                             ED_ROW(gQueuedPayment, PAYERBIC, "PayerBIC", Text),
                             ED_ROW(gQueuedPayment, PAYERACCOUNT, "PayerAccount", Text),
                             ED_ROW(gQueuedPayment, PAYEEBIC, "PayeeBIC", Text),
                             ED_ROW(gQueuedPayment, PAYEEACCOUNT, "PayeeAccount", Text),
                             ED_ROW(gQueuedPayment, QUEUINGREASONCODE, "QueuingReasonCode", Text)
                                 .then(ED_CODE(gQueuedPayment, QUEUINGREASONCODE,
                                               SZQUEUINGREASONCODE, kQueuingReasonCode)),
                             ED_ROW(gQueuedPayment, EDNO, "EDNo", Whole),
                             ED_ROW(gQueuedPayment, EDDATE, "EDDate", Date),
                             ED_ROW(gQueuedPayment, EDAUTHOR, "EDAuthor", Text),
                         });
    return t;
}

const EdTable& tQueue805() {
    static const EdTable t = [] {
        EdTable x = edTable<gQueue805>(
            "Queue", {
                         ED_ROW(gQueue805, QUEUETYPE, "QueueType", Text)
                             .then(ED_CODE(gQueue805, QUEUETYPE, SZQUEUETYPE, kQueueType)),
                         ED_LIST(gQueue805, PQQUEUEDPAYMENT, "QueuedPayment", tQueuedPayment(),
                                 gQueuedPayment),
                     });
        // Unlike the other lists, this one is cleaned by a number and not by a text key. A payment
        // with an amount of 0 goes even if its payer, payee and document number are filled.
        x.afterAll = [](cUFEBC&, void* r) {
            std::erase_if(static_cast<gQueue805*>(r)->PQQUEUEDPAYMENT,
                          [](const gQueuedPayment& p) { return p.AMOUNT.v == 0; });
        };
        return x;
    }();
    return t;
}
} // namespace

const EdTable& tED805() {
    static const EdTable t = [] {
        EdTable x = edTable<gED805>(
            "ED805",
            {
                ed8xxNsRow(offsetof(gED805, XMLNS), sizeof(gED805::XMLNS)),
                ED_ROW(gED805, EDNO, "EDNo", Whole).F(),
                ED_ROW(gED805, EDDATE, "EDDate", Date).F(),
                ED_ROW(gED805, EDAUTHOR, "EDAuthor", Text).F(),
                ED_ROW(gED805, EDRECEIVER, "EDReceiver", Text),
                ED_ROW(gED805, CREATIONREASON, "CreationReason", Text)
                    .then(ED_CODE(gED805, CREATIONREASON, SZCREATIONREASON, kCreationReason)),
                ED_ROW(gED805, BIC, "BIC", Text),
                ED_ROW(gED805, ACCOUNT, "Account", Text),
                ED_ROW(gED805, GSIGVALUE, "SigValue", SigValue),
                ED_LIST(gED805, PQQUEUE, "Queue", tQueue805(), gQueue805),
                ED_BLOCK(gED805, GINITIALED, "InitialED", tEDRef("InitialED")),
            });
        ed8xxFileIdAt<gED805>(x);
        // The queue type alone decides. A queue with a type but no payments left after its own
        // clean-up is kept, so readers of PQQUEUE must be ready for an empty PQQUEUEDPAYMENT.
        x.afterAll = [](cUFEBC&, void* r) {
            std::erase_if(static_cast<gED805*>(r)->PQQUEUE,
                          [](const gQueue805& q) { return q.QUEUETYPE.empty(); });
        };
        return x;
    }();
    return t;
}

// ---- ED807 ------------------------------------------------------------------------------------

namespace {

// RSTR keeps the code and has a code list attached that names SZRSTR as its companion member.
// tParticipantInfo drops an entry whose code is empty, even when its date is set.
const EdTable& tRstrList() {
    static const EdTable t = edTable<gRstrList>(
        "RstrList",
        {
            ED_ROW(gRstrList, RSTR, "Rstr", Text).then(ED_CODE(gRstrList, RSTR, SZRSTR, kRstr)),
            ED_ROW(gRstrList, RSTRDATE, "RstrDate", Date),
        });
    return t;
}

// The counterpart of RstrList for a single account: a separate record and a separate code list,
// kAccRstr, so codes added for participants don't become known for accounts.
const EdTable& tAccRstrList() {
    static const EdTable t = edTable<gAccRstrList>(
        "AccRstrList", {
                           ED_ROW(gAccRstrList, ACCRSTR, "AccRstr", Text)
                               .then(ED_CODE(gAccRstrList, ACCRSTR, SZACCRSTR, kAccRstr)),
                           ED_ROW(gAccRstrList, ACCRSTRDATE, "AccRstrDate", Date),
                       });
    return t;
}

// Two of these fields are read again by the hook of tBICDirectoryEntry: ACCOUNT decides whether
// the entry is kept, and REGULATIONACCOUNTTYPE picks the account for SZCORRACC. That test compares
// the code itself, not the text member beside it.
const EdTable& tAccounts807() {
    static const EdTable t = [] {
        EdTable x = edTable<gAccounts807>(
            "Accounts",
            {
                ED_ROW(gAccounts807, ACCOUNT, "Account", Text),
                ED_ROW(gAccounts807, REGULATIONACCOUNTTYPE, "RegulationAccountType", Text)
                    .then(ED_CODE(gAccounts807, REGULATIONACCOUNTTYPE, SZREGULATIONACCOUNTTYPE,
                                  kRegulationAccountType)),
                ED_ROW(gAccounts807, CK, "CK", Text),
                ED_ROW(gAccounts807, ACCOUNTCBRBIC, "AccountCBRBIC", Text),
                ED_ROW(gAccounts807, ACCOUNTSTATUS, "AccountStatus", Text)
                    .then(ED_CODE(gAccounts807, ACCOUNTSTATUS, SZACCOUNTSTATUS, kAccountStatus)),
                ED_ROW(gAccounts807, DATEIN, "DateIn", Date),
                ED_ROW(gAccounts807, DATEOUT, "DateOut", Date),
                ED_LIST(gAccounts807, PQACCRSTRLIST, "AccRstrList", tAccRstrList(), gAccRstrList),
            });
        // Only the restrictions of this account are cleaned here. Accounts without a number are
        // removed one level up, where the vector that holds them is.
        x.afterAll = [](cUFEBC&, void* r) {
            std::erase_if(static_cast<gAccounts807*>(r)->PQACCRSTRLIST,
                          [](const gAccRstrList& a) { return a.ACCRSTR.empty(); });
        };
        return x;
    }();
    return t;
}

// DefaultSWBIC is kept as text and not turned into a flag; the directory entry's hook compares it
// with "1", so any other spelling of true counts as not marked.
const EdTable& tSWBICS() {
    static const EdTable t =
        edTable<gSWBICS>("SWBICS", {
                                       ED_ROW(gSWBICS, SWBIC, "SWBIC", Text),
                                       ED_ROW(gSWBICS, DEFAULTSWBIC, "DefaultSWBIC", Text),
                                   });
    return t;
}

const EdTable& tParticipantInfo() {
    static const EdTable t = [] {
        EdTable x = edTable<gParticipantInfo>(
            "ParticipantInfo",
            {
                ED_ROW(gParticipantInfo, NAMEP, "NameP", Text),
                ED_ROW(gParticipantInfo, ENGLNAME, "EnglName", Text),
                ED_ROW(gParticipantInfo, REGN, "RegN", Text),
                ED_ROW(gParticipantInfo, CNTRCD, "CntrCd", Text),
                ED_ROW(gParticipantInfo, RGN, "Rgn", Text),
                ED_ROW(gParticipantInfo, IND, "Ind", Text),
                ED_ROW(gParticipantInfo, TNP, "Tnp", Text),
                ED_ROW(gParticipantInfo, NNP, "Nnp", Text),
                // The address is kept as the directory gives it, its references standing.
                ED_ROW(gParticipantInfo, ADR, "Adr", Text).raw(),
                ED_ROW(gParticipantInfo, PRNTBIC, "PrntBIC", Text),
                ED_ROW(gParticipantInfo, DATEIN, "DateIn", Date),
                ED_ROW(gParticipantInfo, DATEOUT, "DateOut", Date),
                ED_ROW(gParticipantInfo, PTTYPE, "PtType", Text)
                    .then(ED_CODE(gParticipantInfo, PTTYPE, SZPTTYPE, kPtType)),
                ED_ROW(gParticipantInfo, SRVCS, "Srvcs", Text)
                    .then(ED_CODE(gParticipantInfo, SRVCS, SZSRVCS, kSrvcs)),
                ED_ROW(gParticipantInfo, XCHTYPE, "XchType", Text)
                    .then(ED_CODE(gParticipantInfo, XCHTYPE, SZXCHTYPE, kXchType)),
                ED_ROW(gParticipantInfo, UID, "UID", Text),
                ED_ROW(gParticipantInfo, NPSPARTICIPANT, "NPSParticipant", Text),
                ED_ROW(gParticipantInfo, TONPSDATE, "ToNPSDate", Date),
                ED_ROW(gParticipantInfo, PARTICIPANTSTATUS, "ParticipantStatus", Text)
                    .then(ED_CODE(gParticipantInfo, PARTICIPANTSTATUS, SZPARTICIPANTSTATUS,
                                  kParticipantStatus)),
                ED_LIST(gParticipantInfo, PQRSTRLIST, "RstrList", tRstrList(), gRstrList),
            });
        // The participant's own restrictions are filtered by their code. The account restrictions
        // in the same directory entry are a different list with a hook of its own in tAccounts807.
        x.afterAll = [](cUFEBC&, void* r) {
            std::erase_if(static_cast<gParticipantInfo*>(r)->PQRSTRLIST,
                          [](const gRstrList& a) { return a.RSTR.empty(); });
        };
        return x;
    }();
    return t;
}

} // namespace

// Serves ED807, where entries form a list, and ED808, where there is a single block. The hook must
// therefore depend on nothing but the entry itself.
const EdTable& tBICDirectoryEntry() {
    static const EdTable t = [] {
        EdTable x = edTable<gBICDirectoryEntry>(
            "BICDirectoryEntry",
            {
                ED_ROW(gBICDirectoryEntry, BIC, "BIC", Text),
                ED_ROW(gBICDirectoryEntry, CHANGETYPE, "ChangeType", Text)
                    .then(ED_CODE(gBICDirectoryEntry, CHANGETYPE, SZCHANGETYPE, kChangeType)),
                ED_BLOCK(gBICDirectoryEntry, GPARTICIPANTINFO, "ParticipantInfo",
                         tParticipantInfo()),
                ED_LIST(gBICDirectoryEntry, PQACCOUNTS, "Accounts", tAccounts807(), gAccounts807),
                ED_LIST(gBICDirectoryEntry, PQSWBICS, "SWBICS", tSWBICS(), gSWBICS),
            });
        x.afterAll = [](cUFEBC&, void* r) {
            auto& e = *static_cast<gBICDirectoryEntry*>(r);
            // The blank entries have to go before the two searches below. With the SWIFT codes
            // "X1" and "" the list shrinks to one, and "X1" is then taken as the only code;
            // counted before the clean-up it would need the default mark.
            std::erase_if(e.PQACCOUNTS, [](const gAccounts807& a) { return a.ACCOUNT.empty(); });
            std::erase_if(e.PQSWBICS, [](const gSWBICS& a) { return a.SWBIC.empty(); });
            // The participant's SWIFT BIC: the only one, or the first marked as the default.
            e.SZSWIFT.clear();
            // A single code needs no mark. For X1 unmarked, X2 and X3 both marked "1", the loop
            // stops at X2. With several codes and none marked, SZSWIFT keeps the empty value it
            // was just given, as it does when the list is empty.
            if (e.PQSWBICS.size() == 1)
                e.SZSWIFT = e.PQSWBICS.front().SWBIC.view();
            else
                for (const gSWBICS& s : e.PQSWBICS)
                    if (s.DEFAULTSWBIC.view() == "1") {
                        e.SZSWIFT = s.SWBIC.view();
                        break;
                    }
            // Cleared first so that an entry with no CRSA account ends with an empty value and not
            // with one left from an earlier run on the same record. If several accounts have that
            // type, the first in the list's order is taken.
            e.SZCORRACC.clear();
            for (const gAccounts807& a : e.PQACCOUNTS)
                if (a.REGULATIONACCOUNTTYPE.view() == "CRSA") {
                    e.SZCORRACC = a.ACCOUNT.view();
                    break;
                }
        };
        return x;
    }();
    return t;
}

const EdTable& tED807() {
    static const EdTable t = [] {
        EdTable x = edTable<gED807>(
            "ED807",
            {
                ed8xxNsRow(offsetof(gED807, XMLNS), sizeof(gED807::XMLNS)),
                ED_ROW(gED807, EDNO, "EDNo", Whole).F(),
                ED_ROW(gED807, EDDATE, "EDDate", Date).F(),
                ED_ROW(gED807, EDAUTHOR, "EDAuthor", Text).F(),
                ED_ROW(gED807, EDRECEIVER, "EDReceiver", Text),
                ED_ROW(gED807, CREATIONREASON, "CreationReason", Text)
                    .then(ED_CODE(gED807, CREATIONREASON, SZCREATIONREASON, kCreationReason)),
                ED_ROW(gED807, CREATIONDATETIME, "CreationDateTime", Text),
                ED_ROW(gED807, INFOTYPECODE, "InfoTypeCode", Text)
                    .then(ED_CODE(gED807, INFOTYPECODE, SZINFOTYPECODE, kInfoTypeCode)),
                ED_ROW(gED807, BUSINESSDAY, "BusinessDay", Date),
                ED_ROW(gED807, DIRECTORYVERSION, "DirectoryVersion", Text),
                ED_ROW(gED807, GSIGVALUE, "SigValue", SigValue),
                ED_LIST(gED807, PQBICDIRECTORYENTRY, "BICDirectoryEntry", tBICDirectoryEntry(),
                        gBICDirectoryEntry),
                ED_BLOCK(gED807, GINITIALED, "InitialED", tEDRef("InitialED")),
            });
        ed8xxFileIdAt<gED807>(x);
        x.afterAll = [](cUFEBC&, void* r) {
            auto& l = static_cast<gED807*>(r)->PQBICDIRECTORYENTRY;
            // Runs before the sort because the index and the BIC views below are sized and filled
            // from the list as it is after the removal. Erasing later would leave both pointing at
            // wrong entries.
            std::erase_if(l, [](const gBICDirectoryEntry& e) { return e.BIC.empty(); });
            // Sorted through an index and put in place cycle by cycle: an entry is large, and a
            // second list of thousands of them would cost its fresh memory on every load.
            // Each BIC is measured once, not at every comparison.
            std::vector<std::string_view> bic(l.size());
            // The views refer to the text inside the entries and own nothing. They are valid only
            // as long as no entry moves, so the whole order must be worked out before putInOrder
            // touches the list, and bic must not be read after that.
            for (std::size_t i = 0; i < l.size(); ++i)
                bic[i] = l[i].BIC.view();
            // The arguments are positions in the list, not entries. The comparison is by
            // characters, which gives numeric order too for digit strings of equal length, while
            // "9" would come after "10".
            auto byBic = [&bic](std::size_t a, std::size_t b) { return bic[a] < bic[b]; };
            std::vector<std::size_t> order(l.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            // A directory that is already in order is left untouched, which saves both the sort
            // and the moves. Equal neighbours count as sorted, and so does a list with no entry or
            // just one.
            if (std::is_sorted(order.begin(), order.end(), byBic))
                return;
            // Stable, so entries with the same BIC keep the order they had in the document. For
            // the BICs "30", "10", "20" the index turns from 0, 1, 2 into 1, 2, 0: each place
            // holds the old position of the entry that belongs there.
            std::stable_sort(order.begin(), order.end(), byBic);
            // Up to here only the indexes have been moved; this call rearranges the entries
            // themselves. It must read the index as old positions listed by new place, since the
            // opposite reading would give a different order for cases such as 1, 2, 0.
            putInOrder(l, order);
        };
        return x;
    }();
    return t;
}

// ---- ED808 ------------------------------------------------------------------------------------

namespace {

// Each kind of restriction has the same rows and differs only in its element name, so the tables
// are made on demand by name. A name that occurs for both the participant and the account, such as
// "PendingDeletion", yields one shared table.
const EdTable& tRestriction(const char* name) {
    return named(name, [](const char* n) {
        return edTable<gRestriction>(n, {
                                            ED_ROW(gRestriction, APPLIED, "Applied", Text),
                                            ED_ROW(gRestriction, APPLYDATE, "ApplyDate", Date),
                                            ED_BLOCK(gRestriction, GRESTRICTIONBASISDOC,
                                                     "RestrictionBasisDoc", tRestrictionBasisDoc()),
                                        });
    });
}

// Uses the name twice, as the row's element name and as the key of the nested table, so that the
// two can't drift apart. The name should be a string literal, as in the uses below.
#define ED_RSTR(T, member, xml) ED_BLOCK(T, member, xml, tRestriction(xml))

// Each restriction is a member of its own and not an entry in a list. A new kind needs a member in
// gIntradayRestrictions as well as a row here, and nothing has to be filtered afterwards.
const EdTable& tIntradayRestrictions() {
    static const EdTable t = edTable<gIntradayRestrictions>(
        "IntradayRestrictions",
        {
            ED_RSTR(gIntradayRestrictions, GSTOPURGENTFTS, "StopUrgentFTS"),
            ED_RSTR(gIntradayRestrictions, GSTOPSENDFTI, "StopSendFTI"),
            ED_RSTR(gIntradayRestrictions, GSTOPSENDRECVEM, "StopSendRecvEM"),
            ED_RSTR(gIntradayRestrictions, GSTOPSENDEM, "StopSendEM"),
            ED_RSTR(gIntradayRestrictions, GCREDITORSREQUIREMENTSMORATORIUM,
                    "CreditorsRequirementsMoratorium"),
            ED_RSTR(gIntradayRestrictions, GPENDINGDELETION, "PendingDeletion"),
        });
    return t;
}

// The account's set overlaps with the participant's but isn't the same: StopUrgentFTS, StopSendFTI
// and PendingDeletion are in both, while the others are in one only. The members belong to
// different records, so each row must name the record of this table.
const EdTable& tAccIntradayRestrictions() {
    static const EdTable t = edTable<gAccIntradayRestrictions>(
        "AccIntradayRestrictions",
        {
            ED_RSTR(gAccIntradayRestrictions, GSTOPDEBITS, "StopDebits"),
            ED_RSTR(gAccIntradayRestrictions, GSTOPCREDITS, "StopCredits"),
            ED_RSTR(gAccIntradayRestrictions, GSTOPURGENTFTS, "StopUrgentFTS"),
            ED_RSTR(gAccIntradayRestrictions, GSUSPENDSENDRECVEM, "SuspendSendRecvEM"),
            ED_RSTR(gAccIntradayRestrictions, GSTOPOFFS, "StopOffs"),
            ED_RSTR(gAccIntradayRestrictions, GSTOPFPS, "StopFPS"),
            ED_RSTR(gAccIntradayRestrictions, GLIQUIDACCUMULATE, "LiquidAccumulate"),
            ED_RSTR(gAccIntradayRestrictions, GPENDINGDELETION, "PendingDeletion"),
            ED_RSTR(gAccIntradayRestrictions, GROUTETOCBR, "RouteToCBR"),
            ED_RSTR(gAccIntradayRestrictions, GMANUALVERIFMODE, "ManualVerifMode"),
            ED_RSTR(gAccIntradayRestrictions, GARREST, "Arrest"),
            ED_RSTR(gAccIntradayRestrictions, GSPECIALMODE, "SpecialMode"),
            ED_RSTR(gAccIntradayRestrictions, GSTOPSENDFTI, "StopSendFTI"),
        });
    return t;
}

// Two lists in tParticipantProfileInfo ask for this table under the same name and get the same
// object. They differ in which entries they keep, so that rule is in their own hooks and not here.
const EdTable& tAccountsList(const char* name) {
    return named(name, [](const char* n) {
        return edTable<gAccountsList>(n,
                                      {
                                          ED_ROW(gAccountsList, BIC, "BIC", Text),
                                          ED_ROW(gAccountsList, ACCOUNT, "Account", Text),
                                          ED_ROW(gAccountsList, AGGREMENTID, "AggrementID", Text),
                                          ED_ROW(gAccountsList, DATETO, "DateTo", Date),
                                          ED_ROW(gAccountsList, IPACCOUNT, "IPAccount", Text),
                                          ED_ROW(gAccountsList, UID, "UID", Text),
                                      });
    });
}

const EdTable& tClearingCircuits() {
    // Declared before t because the initialiser of t refers to it, and static because t goes on
    // using it after the function returns. A plain local table would be destroyed at the end of
    // the first call.
    static const EdTable gar = edTable<gGarFunds>(
        "GarFunds",
        {
            ED_ROW(gGarFunds, GARFUNDSUSAGE, "GarFundsUsage", Text),
            ED_BLOCK(gGarFunds, GGARFUNDNUMBER, "GarFundNumber", tBicAccount("GarFundNumber")),
        });
    static const EdTable t = edTable<gClearingCircuits>(
        "ClearingCircuits",
        {
            ED_ROW(gClearingCircuits, CLEARINGCIRCUIT, "ClearingCircuit", Text),
            ED_ROW(gClearingCircuits, CLEARINGCIRCUITSHORTNAME, "ClearingCircuitShortName", Text),
            ED_ROW(gClearingCircuits, CLEARINGCIRCUITFULLNAME, "ClearingCircuitFullName", Text),
            ED_ROW(gClearingCircuits, ALLORNOTHINGSCHEMA, "AllOrNothingSchema", Text),
            ED_ROW(gClearingCircuits, DEFAULTSCHEMA, "DefaultSchema", Text),
            ED_ROW(gClearingCircuits, CLAIMLIMITSALLOWED, "ClaimLimitsAllowed", Text),
            ED_BLOCK(gClearingCircuits, GGARFUNDS, "GarFunds", gar),
            ED_BLOCK(gClearingCircuits, GCLEARINGACCOUNT, "ClearingAccount",
                     tBicAccount("ClearingAccount")),
        });
    return t;
}

// A wrapper record with just the list, used both for a participant and for a single account of
// ED808. The hook belongs to this table, so both places get the same clean-up.
const EdTable& tLimitsInfo() {
    static const EdTable t = [] {
        EdTable x = edTable<gLimitsInfo>(
            "LimitsInfo",
            {ED_LIST(gLimitsInfo, PQLIMITINFO, "LimitInfo", tLimitInfo(), gLimitInfo)});
        x.afterAll = [](cUFEBC&, void* r) {
            dropLimits(static_cast<gLimitsInfo*>(r)->PQLIMITINFO);
        };
        return x;
    }();
    return t;
}

// The local tables stand in the order in which they are needed: cfList before ufcf, and each of
// them before t. Moving one below its user would not compile.
const EdTable& tParticipantProfileInfo() {
    static const EdTable cfList = [] {
        EdTable x = edTable<gCFBICList>("CFBICList", {});
        // This row is put together by hand, without ED_LIST: name, member, kind and offset first,
        // then the nested table and the list operations. The last argument, the capacity, is 0.
        EdRow r = edRow("CFBIC", "PQCFBIC", EdKind::List, offsetof(gCFBICList, PQCFBIC), 0);
        // Must be static: the row keeps the address of cf, and that address is used long after
        // this lambda has returned.
        static const EdTable cf = [] {
            // The entry's text is the element's own text (its "CFBIC" value).
            return edTable<gCFBIC>("CFBIC", {ED_ROW(gCFBIC, CFBIC, "CFBIC", Text)});
        }();
        r.nested = &cf;
        r.list = edListOps<gCFBIC>();
        // The row goes in last because push_back stores a copy; setting nested or list on r after
        // this line would not reach the table.
        x.fields.push_back(r);
        return x;
    }();
    static const EdTable ufcf =
        edTable<gUFCFInfo>("UFCFInfo", {
                                           ED_ROW(gUFCFInfo, UFBIC, "UFBIC", Text),
                                           ED_BLOCK(gUFCFInfo, GCFBICLIST, "CFBICList", cfList),
                                       });
    static const EdTable attrs = edTable<gParticipantAttributes>(
        "ParticipantAttributes",
        {
            ED_ROW(gParticipantAttributes, CANSENDDD, "CanSendDD", Text),
            ED_ROW(gParticipantAttributes, CANBEAUTHOROFCOVER, "CanBeAuthorOfCover", Text),
            ED_ROW(gParticipantAttributes, CANBEAUTHOROFCONFLIQRSRV, "CanBeAuthorOfConfLiqRsrv",
                   Text),
            ED_ROW(gParticipantAttributes, CANBEAUTHOROFLIQRSRV, "CanBeAuthorOfLiqRsrv", Text),
        });
    static const EdTable eps = [] {
        EdTable x = edTable<gEPSInfo>("EPSInfo",
                                      {
                                          ED_ROW(gEPSInfo, RCPALLOWED, "RCPAllowed", Text),
                                          ED_LIST(gEPSInfo, PQCLEARINGCIRCUITS, "ClearingCircuits",
                                                  tClearingCircuits(), gClearingCircuits),
                                      });
        // A clearing circuit without its code is dropped together with the accounts and funds
        // inside it. The short and full names aren't looked at.
        x.afterAll = [](cUFEBC&, void* r) {
            std::erase_if(static_cast<gEPSInfo*>(r)->PQCLEARINGCIRCUITS,
                          [](const gClearingCircuits& c) { return c.CLEARINGCIRCUIT.empty(); });
        };
        return x;
    }();
    static const EdTable dd = [] {
        EdTable x = edTable<gAccountsAuthorizedForDD>(
            "AccountsAuthorizedForDD",
            {ED_LIST(gAccountsAuthorizedForDD, PQACCOUNTSLIST, "AccountsList",
                     tAccountsList("AccountsList"), gAccountsList)});
        // Here an account needs a BIC to be kept; an entry with only a UID is removed. The list
        // for AuthorizedClaimAuthorsForIP, which shares the entry table, is less strict.
        x.afterAll = [](cUFEBC&, void* r) {
            std::erase_if(static_cast<gAccountsAuthorizedForDD*>(r)->PQACCOUNTSLIST,
                          [](const gAccountsList& a) { return a.BIC.empty(); });
        };
        return x;
    }();
    static const EdTable ip = [] {
        EdTable x = edTable<gAuthorizedClaimAuthorsForIP>(
            "AuthorizedClaimAuthorsForIP",
            {ED_LIST(gAuthorizedClaimAuthorsForIP, PQAUTHORIZEDCLAIMAUTHORSLISTFORIP,
                     "AccountsList", tAccountsList("AccountsList"), gAccountsList)});
        // An entry may be identified by either field, so it goes only when both are empty. One
        // with no BIC and the UID "U7" stays here, while the rule for AccountsAuthorizedForDD
        // would remove it.
        x.afterAll = [](cUFEBC&, void* r) {
            std::erase_if(
                static_cast<gAuthorizedClaimAuthorsForIP*>(r)->PQAUTHORIZEDCLAIMAUTHORSLISTFORIP,
                [](const gAccountsList& a) { return a.BIC.empty() && a.UID.empty(); });
        };
        return x;
    }();
    static const EdTable t = edTable<gParticipantProfileInfo>(
        "ParticipantProfileInfo",
        {
            ED_ROW(gParticipantProfileInfo, SERVCBRBIC, "ServCBRBIC", Text),
            ED_ROW(gParticipantProfileInfo, CHANNELMODE, "ChannelMode", Text),
            ED_ROW(gParticipantProfileInfo, PTTYPE, "PtType", Text)
                .then(ED_CODE(gParticipantProfileInfo, PTTYPE, SZPTTYPE, kPtType)),
            ED_ROW(gParticipantProfileInfo, DEFAULTARMNO, "DefaultARMNo", Text),
            ED_BLOCK(gParticipantProfileInfo, GINTRADAYRESTRICTIONS, "IntradayRestrictions",
                     tIntradayRestrictions()),
            ED_BLOCK(gParticipantProfileInfo, GUFCFINFO, "UFCFInfo", ufcf),
            ED_BLOCK(gParticipantProfileInfo, GPARTICIPANTATTRIBUTES, "ParticipantAttributes",
                     attrs),
            ED_BLOCK(gParticipantProfileInfo, GEPSINFO, "EPSInfo", eps),
            ED_BLOCK(gParticipantProfileInfo, GACCOUNTSAUTHORIZEDFORDD, "AccountsAuthorizedForDD",
                     dd),
            ED_BLOCK(gParticipantProfileInfo, GAUTHORIZEDCLAIMAUTHORSFORIP,
                     "AuthorizedClaimAuthorsForIP", ip),
            ED_BLOCK(gParticipantProfileInfo, GLIMITSINFO, "LimitsInfo", tLimitsInfo()),
            ED_BLOCK(gParticipantProfileInfo, GDIRECTPARTICIPANTBICACCOUNT,
                     "DirectParticipantBICAccount", tBicAccount("DirectParticipantBICAccount")),
        });
    return t;
}

// The small tables form chains, each declared before its user: dest for pend, event for daily and
// daily for sweep, listOfSP for pool, author for authors. They are static because the tables that
// refer to them live as long as the program.
const EdTable& tAccountsInfo() {
    static const EdTable dest = edTable<gDestinationInfo>(
        "DestinationInfo",
        {
            ED_ROW(gDestinationInfo, DESTINATIONBIC, "DestinationBIC", Text),
            ED_ROW(gDestinationInfo, DESTINATIONACCOUNT, "DestinationAccount", Text),
        });
    static const EdTable pend = edTable<gPendingDeletionInfo>(
        "PendingDeletionInfo",
        {
            ED_ROW(gPendingDeletionInfo, ACCOUNTCLOSEDATE, "AccountCloseDate", Date),
            ED_BLOCK(gPendingDeletionInfo, GDESTINATIONINFO, "DestinationInfo", dest),
        });
    static const EdTable event = edTable<gEventTransfer>(
        "EventTransfer", {
                             ED_ROW(gEventTransfer, EVENTCODE, "EventCode", Text),
                             ED_ROW(gEventTransfer, EVENTNUMBER, "EventNumber", Text),
                         });
    // The transfer time is the time as written, without the day's shift from UTC.
    static const EdTable daily = edTable<gDailyTransfer>(
        "DailyTransfer", {
                             ED_ROW(gDailyTransfer, TIMETRANSFER, "TimeTransfer", Time),
                             ED_BLOCK(gDailyTransfer, GEVENTTRANSFER, "EventTransfer", event),
                         });
    static const EdTable sweep = edTable<gBalanceSweepingAccount>(
        "BalanceSweepingAccount",
        {
            ED_ROW(gBalanceSweepingAccount, BIC, "BIC", Text),
            ED_ROW(gBalanceSweepingAccount, ACCOUNT, "Account", Text),
            ED_BLOCK(gBalanceSweepingAccount, GDAILYTRANSFER, "DailyTransfer", daily),
        });
    static const EdTable listOfSP = [] {
        EdTable x = edTable<gListOfSP>("ListOfSP", {ED_LIST(gListOfSP, PQSPINFO, "SPInfo",
                                                            tBicAccount("SPInfo"), gBicAccount)});
        // The filter belongs to the list of participants only. MainPoolParticipant in the pool
        // table uses the same record type as a single block and stays as it is, even with an empty
        // BIC.
        x.afterAll = [](cUFEBC&, void* r) {
            std::erase_if(static_cast<gListOfSP*>(r)->PQSPINFO,
                          [](const gBicAccount& a) { return a.BIC.empty(); });
        };
        return x;
    }();
    static const EdTable pool = edTable<gPoolSPInfo>(
        "PoolSPInfo", {
                          ED_BLOCK(gPoolSPInfo, GLISTOFSP, "ListOfSP", listOfSP),
                          ED_BLOCK(gPoolSPInfo, GMAINPOOLPARTICIPANT, "MainPoolParticipant",
                                   tBicAccount("MainPoolParticipant")),
                      });
    static const EdTable ipInfo = [] {
        EdTable x = edTable<gIPInfo>("IPInfo", {ED_LIST(gIPInfo, PQIPBICACCLIST, "IPBICAccList",
                                                        tBicAccount("IPBICAccList"), gBicAccount)});
        x.afterAll = [](cUFEBC&, void* r) {
            std::erase_if(static_cast<gIPInfo*>(r)->PQIPBICACCLIST,
                          [](const gBicAccount& a) { return a.BIC.empty(); });
        };
        return x;
    }();
    static const EdTable author =
        edTable<gClaimAuthor>("AuthorizedClaimAuthorsList",
                              {
                                  ED_ROW(gClaimAuthor, BIC, "BIC", Text),
                                  ED_ROW(gClaimAuthor, UID, "UID", Text),
                                  ED_ROW(gClaimAuthor, CLEARINGCIRCUIT, "ClearingCircuit", Text),
                              });
    // The list's element is called AuthorizedClaimAuthorsList although each occurrence is one
    // author; the surrounding AuthorizedClaimAuthors is the container. Mixing up the two names
    // would leave the rows looking for elements at the wrong level.
    static const EdTable authors = [] {
        EdTable x = edTable<gAuthorizedClaimAuthors>(
            "AuthorizedClaimAuthors",
            {ED_LIST(gAuthorizedClaimAuthors, PQAUTHORIZEDCLAIMAUTHORSLIST,
                     "AuthorizedClaimAuthorsList", author, gClaimAuthor)});
        // An author with only a UID is valid and stays. Removing those with neither field also
        // matters for the joined line made by the AccountsInfo hook, which would otherwise get a
        // separator with nothing behind it.
        x.afterAll = [](cUFEBC&, void* r) {
            std::erase_if(static_cast<gAuthorizedClaimAuthors*>(r)->PQAUTHORIZEDCLAIMAUTHORSLIST,
                          [](const gClaimAuthor& a) { return a.BIC.empty() && a.UID.empty(); });
        };
        return x;
    }();
    static const EdTable arrests = [] {
        EdTable x = edTable<gArrestsInfo>(
            "ArrestsInfo", {ED_LIST(gArrestsInfo, PQARRESTDETAILEDINFO, "ArrestDetailedInfo",
                                    tArrestDetailedInfo(), gArrestDetailedInfo)});
        // Uses the same rule as ED802, though the owner here is gArrestsInfo, which has the list
        // alone and no totals.
        x.afterAll = [](cUFEBC&, void* r) {
            dropArrests(static_cast<gArrestsInfo*>(r)->PQARRESTDETAILEDINFO);
        };
        return x;
    }();
    static const EdTable t = [] {
        EdTable x = edTable<gAccountsInfo>(
            "AccountsInfo",
            {
                ED_ROW(gAccountsInfo, ACCOUNTTYPE, "AccountType", Text)
                    .then(ED_CODE(gAccountsInfo, ACCOUNTTYPE, SZACCOUNTTYPE, kAccountType)),
                ED_ROW(gAccountsInfo, ACCOUNT, "Account", Text),
                ED_ROW(gAccountsInfo, DATEOFDELETION, "DateOfDeletion", Date),
                ED_ROW(gAccountsInfo, DEFAULTARMNO, "DefaultARMNo", Text),
                ED_ROW(gAccountsInfo, USECORRESPACCINFTS, "UseCorrespAccInFTS", Text),
                ED_BLOCK(gAccountsInfo, GACCINTRADAYRESTRICTIONS, "AccIntradayRestrictions",
                         tAccIntradayRestrictions()),
                ED_BLOCK(gAccountsInfo, GPENDINGDELETIONINFO, "PendingDeletionInfo", pend),
                ED_BLOCK(gAccountsInfo, GBALANCESWEEPINGACCOUNT, "BalanceSweepingAccount", sweep),
                ED_BLOCK(gAccountsInfo, GPOOLSPINFO, "PoolSPInfo", pool),
                ED_BLOCK(gAccountsInfo, GIPINFO, "IPInfo", ipInfo),
                ED_BLOCK(gAccountsInfo, GLIMITSINFO, "LimitsInfo", tLimitsInfo()),
                ED_BLOCK(gAccountsInfo, GAUTHORIZEDCLAIMAUTHORS, "AuthorizedClaimAuthors", authors),
                ED_BLOCK(gAccountsInfo, GARRESTSINFO, "ArrestsInfo", arrests),
            });
        // The claim authors as one line: "BIC UID, BIC UID" (cut at the field's width).
        x.afterAll = [](cUFEBC&, void* r) {
            auto& a = *static_cast<gAccountsInfo*>(r);
            std::string line;
            // For the authors "B1" with "U1", then only "U2", then only "B3", the result is "B1
            // U1, U2, B3". The clearing circuit of an author isn't part of the line, so two
            // entries that differ only in that appear as repeated text.
            for (const gClaimAuthor& c : a.GAUTHORIZEDCLAIMAUTHORS.PQAUTHORIZEDCLAIMAUTHORSLIST) {
                if (!line.empty())
                    line += ", ";
                std::string part = c.BIC.str();
                // The space is added only when a BIC precedes the UID, so an author without a BIC
                // doesn't start with a blank. An author without a UID skips this and contributes
                // the BIC alone.
                if (!c.UID.empty())
                    part += part.empty() ? c.UID.str() : " " + c.UID.str();
                line += part;
            }
            // Assigned on each run, even when there are no authors, so that the member is then
            // empty and doesn't keep an earlier line. The list itself is left unchanged; the line
            // is an extra.
            a.SZAUTHORIZEDCLAIMAUTHORSLIST = line;
        };
        return x;
    }();
    return t;
}

const EdTable& tParticipantProfile() {
    static const EdTable t = [] {
        EdTable x = edTable<gParticipantProfile>(
            "ParticipantProfile", {
                                      ED_BLOCK(gParticipantProfile, GPARTICIPANTPROFILEINFO,
                                               "ParticipantProfileInfo", tParticipantProfileInfo()),
                                      ED_LIST(gParticipantProfile, PQACCOUNTSINFO, "AccountsInfo",
                                              tAccountsInfo(), gAccountsInfo),
                                  });
        // An account without a number is removed with everything nested in it, including the line
        // of claim authors made for it by its own table's hook.
        x.afterAll = [](cUFEBC&, void* r) {
            std::erase_if(static_cast<gParticipantProfile*>(r)->PQACCOUNTSINFO,
                          [](const gAccountsInfo& a) { return a.ACCOUNT.empty(); });
        };
        return x;
    }();
    return t;
}

// In ED808 the reasons are a list of elements with a record each, while ED802, ED805 and ED807
// have CreationReason as a single coded row. The code lists differ too: kCreationReasonCode here,
// kCreationReason there.
const EdTable& tCreationReason() {
    static const EdTable t = edTable<gCreationReason>(
        "CreationReason", {ED_ROW(gCreationReason, CREATIONREASONCODE, "CreationReasonCode", Text)
                               .then(ED_CODE(gCreationReason, CREATIONREASONCODE,
                                             SZCREATIONREASONCODE, kCreationReasonCode))});
    return t;
}

} // namespace

// BICDirectoryEntry is a single block here, built from the same table as the entries of ED807, so
// its SWIFT code and correspondent account are worked out in the same way. The sorting in tED807
// has no counterpart, as there is only one entry.
const EdTable& tED808() {
    static const EdTable t = [] {
        EdTable x = edTable<gED808>(
            "ED808",
            {
                ed8xxNsRow(offsetof(gED808, XMLNS), sizeof(gED808::XMLNS)),
                ED_ROW(gED808, EDNO, "EDNo", Whole).F(),
                ED_ROW(gED808, EDDATE, "EDDate", Date).F(),
                ED_ROW(gED808, EDAUTHOR, "EDAuthor", Text).F(),
                ED_ROW(gED808, EDRECEIVER, "EDReceiver", Text),
                ED_ROW(gED808, CREATIONDATETIME, "CreationDateTime", Text),
                ED_ROW(gED808, INFOTYPECODE, "InfoTypeCode", Text)
                    .then(ED_CODE(gED808, INFOTYPECODE, SZINFOTYPECODE, kInfoTypeCode)),
                ED_ROW(gED808, BUSINESSDAY, "BusinessDay", Date),
                ED_ROW(gED808, CHANGENUMBER, "ChangeNumber", Text),
                ED_ROW(gED808, GSIGVALUE, "SigValue", SigValue),
                ED_LIST(gED808, PQCREATIONREASON, "CreationReason", tCreationReason(),
                        gCreationReason),
                ED_BLOCK(gED808, GBICDIRECTORYENTRY, "BICDirectoryEntry", tBICDirectoryEntry()),
                ED_BLOCK(gED808, GPARTICIPANTPROFILE, "ParticipantProfile", tParticipantProfile()),
                ED_BLOCK(gED808, GINITIALED, "InitialED", tEDRef("InitialED")),
            });
        ed8xxFileIdAt<gED808>(x);
        // The list of reasons is the only one this record owns directly. The lists of the
        // directory entry and of the profile are cleaned by the hooks of their own tables.
        x.afterAll = [](cUFEBC&, void* r) {
            std::erase_if(static_cast<gED808*>(r)->PQCREATIONREASON,
                          [](const gCreationReason& c) { return c.CREATIONREASONCODE.empty(); });
        };
        return x;
    }();
    return t;
}

} // namespace tq
