// The tables of the shared blocks.
#include "ufebs/core/ufebs_blocks.h"

#include "platform/text_trim.h"
#include "ufebs/core/ed_rows.h"
#include "ufebs/core/ufebs.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace tq {

namespace {

// A field holding nothing but characters that trim removes counts as blank, just like one with no
// characters. The omit rules lean on this, so a padded but otherwise empty field does not bring an
// element into the message.
bool blockBlank(std::string_view s) {
    return trim(s).empty();
}
// Every text row of a table blank.
bool allBlank(const EdTable& t, const void* rec) {
    // Rows of other kinds are passed over: a date, an amount or a nested block never makes the
    // record count as filled, and a table without Text rows gives true. That fits
    // tDepartmentalInfo and tFreeFields, whose rows are all Text. A new Text row there joins the
    // test by itself; a row of another kind would need a test of its own. The record must be of
    // the type the table was built for, since the rows locate the fields in it.
    for (const EdField& f : t.fields)
        if (f.kind == EdKind::Text && !blockBlank(edText(rec, f)))
            return false;
    return true;
}

// Tables built per element name (the same rows under several names).
template <class Make> const EdTable& named(const char* name, Make make) {
    // The statics belong to one instantiation, and each lambda has a type of its own, so tEDRef
    // and tPartyOrd get separate mutexes and maps and may use the same name without meeting. Two
    // callers passing plain function pointers of one type would share a map, and the first to
    // build a name would decide its rows for both.
    static std::mutex m;
    static std::map<std::string, EdTable> tables;
    // Held while make runs too, so two threads asking for a new name cannot both build it. In
    // return, make must not come back to the same instantiation: the mutex is not recursive.
    std::lock_guard<std::mutex> g(m);
    auto it = tables.find(name);
    // Only a miss calls make. If make throws, nothing has been inserted and the next call for that
    // name tries again. The key is a copy of the text, while make receives the caller's own
    // pointer.
    if (it == tables.end())
        it = tables.emplace(name, make(name)).first;
    // The reference outlives the lock: std::map does not move its nodes when others are added, and
    // no entry is erased or changed here. Other tables may therefore nest the result for good.
    return it->second;
}

} // namespace

// Built on the first call, and by one thread even if several arrive together, as the language
// promises for a local static. Most tables below have this form. It also settles the order between
// them: a table that nests another calls that one's function while it is being built, so the inner
// table is complete first. Nesting must not run in a circle, because a static may not be entered
// again during its own initialization.
const EdTable& tAccDoc() {
    static const EdTable t =
        edTable<gAccDoc>("AccDoc", {
                                       ED_ROW(gAccDoc, ACCDOCDATE, "AccDocDate", Date).F(),
                                       ED_ROW(gAccDoc, ACCDOCNO, "AccDocNo", Text).F(),
                                   });
    return t;
}

const EdTable& tInitialAccDoc() {
    static const EdTable t = [] {
        // A copy by value, so renaming it leaves tAccDoc alone. The rows are taken over as they
        // are: a row added to or changed in tAccDoc shows up under InitialAccDoc as well.
        EdTable x = tAccDoc();
        x.name = "InitialAccDoc";
        return x;
    }();
    return t;
}

namespace {
// Whether every byte of the array is zero: eight bytes a look, in place (the last look overlaps
// the one before when the size is not a multiple of eight).
template <std::size_t N> bool allZero(const char (&d)[N]) {
    // With fewer than eight bytes the last look, at d + N - 8, would start before the array.
    static_assert(N >= 8);
    uint64_t any = 0, w;
    // For N = 20 the loop looks at bytes 0-7 and 8-15 and stops, because 16 + 8 exceeds 20. The
    // look after the loop then takes bytes 12-19, which covers the remaining four.
    for (std::size_t i = 0; i + 8 <= N; i += 8) {
        // Copied with memcpy rather than read through a cast pointer: a char array need not be
        // aligned for uint64_t, and such a read would break the aliasing rules.
        std::memcpy(&w, d + i, 8);
        any |= w;
    }
    // When N is a multiple of eight this repeats the loop's last look, which changes nothing: for
    // N = 16 it reads bytes 8-15 a second time.
    std::memcpy(&w, d + N - 8, 8);
    // One set bit anywhere makes the result nonzero. An array that starts with a zero byte but has
    // leftovers further on is therefore not all zero, and the bank hook clears it.
    return (any | w) == 0;
}

// The bank's name by its BIC from the directory. Kept out of the hook, so that the hook's usual
// way (no directory) sets up no string.
[[gnu::noinline]] void nameFromDirectory(cUFEBC& u, gBank& b) {
    // Starts empty and is stored whatever the lookup returns. If the lookup leaves it alone,
    // SZNAME becomes empty instead of keeping the name of an earlier bank.
    std::string name;
    u.mGetBankNameByBIC(b.BIC.view(), name);
    b.SZNAME = name;
}
} // namespace

// SZNAME has no element name and is neither read nor written: its value comes only from the hook
// on the BIC row. Payer, payee and their short forms all nest this table, so they share that
// behaviour.
const EdTable& tBank() {
    static const EdTable t = edTable<gBank>(
        "Bank", {
                    // The bank's name follows the BIC at once, even when CorrespAcc is missing.
                    // Without a directory no bank has a name: the BIC is not even measured.
                    ED_ROW(gBank, BIC, "BIC", Text).F().then([](cUFEBC& u, void* r) {
                        // The hook receives the record untyped. The cast to gBank holds because
                        // the row stands in a gBank table; a hook copied to another table has to
                        // name that table's record type.
                        gBank& b = edRecord<gBank>(r);
                        // A missing directory and an empty one are treated alike, and the pointer
                        // is tested first so that it is not followed when null. A record filled a
                        // second time may still carry the previous bank's name, which is why this
                        // way out has to leave SZNAME clear as well.
                        if (!u.PQBANKRF || u.PQBANKRF->empty()) {
                            // No name: its room is cleared, unless it is clear already (a
                            // record read anew is; most of the day's payments are).
                            if (!allZero(b.SZNAME.d))
                                b.SZNAME.clear();
                            return;
                        }
                        // Works from the BIC in the record, so the field must already be filled
                        // when the hook runs. That is why the hook hangs on the BIC row and not on
                        // a later one.
                        nameFromDirectory(u, b);
                    }),
                    ED_ROW(gBank, CORRESPACC, "CorrespAcc", Text),
                    ED_ROW(gBank, SZNAME, "", Text).noRead().noWrite(),
                });
    return t;
}

namespace {
// Returns a fresh table on each call, so Payer and Payee own separate copies with the same rows. A
// change here reaches both elements.
EdTable partyTable(const char* name) {
    return edTable<gParty>(name, {
                                     ED_ROW(gParty, INN, "INN", Text),
                                     ED_ROW(gParty, KPP, "KPP", Text),
                                     ED_ROW(gParty, PERSONALACC, "PersonalAcc", Text),
                                     // As the message carries it, line breaks and all: a protection code covers it.
                                     ED_ROW(gParty, NAME, "Name", Text).elem().F(),
                                     ED_BLOCK(gParty, GBANK, "Bank", tBank()),
                                 });
}
// The short form uses the same gParty record but has no rows for KPP and NAME. Code that gets its
// party through this table cannot count on those two fields having come from the message.
EdTable partyBrfTable(const char* name) {
    return edTable<gParty>(name, {
                                     ED_ROW(gParty, INN, "INN", Text),
                                     ED_ROW(gParty, PERSONALACC, "PersonalAcc", Text),
                                     ED_BLOCK(gParty, GBANK, "Bank", tBank()),
                                 });
}
} // namespace

const EdTable& tPayer() {
    static const EdTable t = partyTable("Payer");
    return t;
}
const EdTable& tPayee() {
    static const EdTable t = partyTable("Payee");
    return t;
}
const EdTable& tPayerBrf() {
    static const EdTable t = partyBrfTable("PayerBrf");
    return t;
}
const EdTable& tPayeeBrf() {
    static const EdTable t = partyBrfTable("PayeeBrf");
    return t;
}

// DOCDATE is a Text row here, not a Date as in most other blocks, so it is kept as text and takes
// part in the blank test like its neighbours.
const EdTable& tDepartmentalInfo() {
    static const EdTable t = [] {
        EdTable x = edTable<gDepartmentalInfo>(
            "DepartmentalInfo", {
                                    ED_ROW(gDepartmentalInfo, CBC, "CBC", Text),
                                    ED_ROW(gDepartmentalInfo, DOCDATE, "DocDate", Text),
                                    ED_ROW(gDepartmentalInfo, DOCNO, "DocNo", Text),
                                    ED_ROW(gDepartmentalInfo, DRAWERSTATUS, "DrawerStatus", Text),
                                    ED_ROW(gDepartmentalInfo, OKATO, "OKATO", Text),
                                    ED_ROW(gDepartmentalInfo, PAYTREASON, "PaytReason", Text),
                                    ED_ROW(gDepartmentalInfo, TAXPAYTKIND, "TaxPaytKind", Text),
                                    ED_ROW(gDepartmentalInfo, TAXPERIOD, "TaxPeriod", Text),
                                });
        // The lambda asks for the table by its function instead of capturing x, which is a local
        // of the builder and is gone once the table is made. The call is sound only after the
        // initialization has finished, so omit must not be run while the table is being built.
        x.omit = [](const void* r) { return allBlank(tDepartmentalInfo(), r); };
        return x;
    }();
    return t;
}

// Two rows carry the name SettlementTime: one keeps the text, the other a TimeShift value derived
// from it. The second is marked noWrite, so the element goes out once, from the text field.
const EdTable& tSession() {
    static const EdTable t = [] {
        EdTable x = edTable<gSession>(
            "Session",
            {
                ED_ROW(gSession, SESSIONTYPE, "SessionType", Text),
                ED_ROW(gSession, SESSIONID, "SessionID", Text).elem(),
                ED_ROW(gSession, SZSETTLEMENTTIME, "SettlementTime", Text).elem(),
                ED_ROW(gSession, SETTLEMENTTIME, "SettlementTime", TimeShift).elem().noWrite(),
            });
        // Only the written content that matters is tested: with both SESSIONID and
        // SZSETTLEMENTTIME blank the block is left out, even if SESSIONTYPE or the numeric
        // SETTLEMENTTIME is set. Code that prepares a session for writing must fill the text
        // field, not just the number.
        x.omit = [](const void* r) {
            return blockBlank(edRecord<gSession>(r).SESSIONID.view()) &&
                   blockBlank(edRecord<gSession>(r).SZSETTLEMENTTIME.view());
        };
        return x;
    }();
    return t;
}

const EdTable& tProcessingDetails() {
    static const EdTable t = [] {
        EdTable x = edTable<gProcessingDetails>(
            "ProcessingDetails",
            {
                ED_ROW(gProcessingDetails, BUSINESSSCENARIO, "BusinessScenario", Text),
                ED_ROW(gProcessingDetails, CREDITDATE, "CreditDate", Date),
                ED_ROW(gProcessingDetails, DEBITDATE, "DebitDate", Date),
                ED_BLOCK(gProcessingDetails, GSESSION, "Session", tSession()),
            });
        // The session alone decides: a scenario or a credit or debit date does not keep the block.
        // Note that the time is judged by the numeric SETTLEMENTTIME here, while tSession judges
        // its own block by the text field, so an outgoing record needs the two in step.
        x.omit = [](const void* r) {
            const gSession& s = edRecord<gProcessingDetails>(r).GSESSION;
            return s.SETTLEMENTTIME == 0 && blockBlank(s.SESSIONID.view());
        };
        return x;
    }();
    return t;
}

const EdTable& tEDRef(const char* name) {
    // Each call takes the lock and searches the map, so the nesting tables ask once, inside their
    // own static initializers, and hold the reference from then on.
    return named(name, [](const char* n) {
        EdTable x = edTable<gEDRef>(n, {
                                           ED_ROW(gEDRef, EDAUTHOR, "EDAuthor", Text).F(),
                                           ED_ROW(gEDRef, EDDATE, "EDDate", Date).F(),
                                           ED_ROW(gEDRef, EDNO, "EDNo", Whole).F(),
                                       });
        x.omit = [](const void* r) {
            // Either part missing is enough to drop the reference, since zero stands for "not set"
            // in both. A record with EDNO 15 and EDDATE 0 is left out, and so is one with a date
            // but no number. EDAUTHOR has no say.
            return edRecord<gEDRef>(r).EDDATE == 0 || edRecord<gEDRef>(r).EDNO == 0;
        };
        return x;
    });
}

// SETTLEMENTTIME and SETTLEMENTTIME_MSK share the name SettlementTime. The second is marked
// noWrite, so it never reaches an outgoing message and changing it alone has no effect there.
const EdTable& tSettleNotLater() {
    static const EdTable t = [] {
        EdTable x = edTable<gSettleNotLater>(
            "SettleNotLater",
            {
                ED_ROW(gSettleNotLater, SETTLEMENTTIME, "SettlementTime", Time).elem().F(),
                ED_ROW(gSettleNotLater, SETTLEMENTTIME_MSK, "SettlementTime", TimeShift).noWrite(),
            });
        // Judged by the written field: a zero SETTLEMENTTIME means no limit, whatever
        // SETTLEMENTTIME_MSK holds.
        x.omit = [](const void* r) { return edRecord<gSettleNotLater>(r).SETTLEMENTTIME == 0; };
        return x;
    }();
    return t;
}

// The bound is either a session or a time, never both. The conditions on the two rows are exact
// opposites, so one of them always holds and the session wins: with a session id and a time both
// filled, only SessionID is chosen. Change one condition and the other has to follow.
const EdTable& tSettleNotEarlier() {
    static const EdTable t = [] {
        EdTable x = edTable<gSettleNotEarlier>(
            "SettleNotEarlier",
            {
                ED_ROW(gSettleNotEarlier, SESSIONID, "SessionID", Text)
                    .elem()
                    .F()
                    .onlyWhen([](const void* r) {
                        return !blockBlank(edRecord<gSettleNotEarlier>(r).SESSIONID.view());
                    }),
                ED_ROW(gSettleNotEarlier, SETTLEMENTTIME, "SettlementTime", Time)
                    .elem()
                    .F()
                    .onlyWhen([](const void* r) {
                        // The negation of the SessionID condition, with the same trimming. A
                        // session id of blanks alone therefore falls back to the time.
                        return blockBlank(edRecord<gSettleNotEarlier>(r).SESSIONID.view());
                    }),
                ED_ROW(gSettleNotEarlier, SETTLEMENTTIME_MSK, "SettlementTime", TimeShift)
                    .noWrite(),
            });
        // Leaves the block out when neither choice has a value. Without this test an empty record
        // would pass the condition of the time row and bring out a required SettlementTime with
        // nothing in it.
        x.omit = [](const void* r) {
            return blockBlank(edRecord<gSettleNotEarlier>(r).SESSIONID.view()) &&
                   edRecord<gSettleNotEarlier>(r).SETTLEMENTTIME == 0;
        };
        return x;
    }();
    return t;
}

const EdTable& tLiquidityReservation() {
    static const EdTable t = [] {
        EdTable x = edTable<gLiquidityReservation>(
            "LiquidityReservationSchemeParameters",
            {
                ED_ROW(gLiquidityReservation, CANCELIFNOTRESERVED, "CancelIfNotReserved", Text).F(),
                ED_ROW(gLiquidityReservation, CONFIRMATIONMESSAGEAUTHOR,
                       "ConfirmationMessageAuthor", Text),
            });
        // The required field decides. A message author without CANCELIFNOTRESERVED does not bring
        // the block out.
        x.omit = [](const void* r) {
            return blockBlank(edRecord<gLiquidityReservation>(r).CANCELIFNOTRESERVED.view());
        };
        return x;
    }();
    return t;
}

// Both bounds are Amount rows and neither is marked required, so a block with just one of them
// fits the table.
const EdTable& tCoverSum() {
    static const EdTable t =
        edTable<gCoverSum>("CoverSum", {
                                           ED_ROW(gCoverSum, MIN, "Min", Amount),
                                           ED_ROW(gCoverSum, MAX, "Max", Amount),
                                       });
    return t;
}

// Nested by tSettlementCondition under noWrite: there it fills a record from a message but does
// not go back out.
const EdTable& tCoverFunds() {
    static const EdTable t = edTable<gCoverFunds>(
        "CoverFundsSchemeParameters",
        {
            ED_ROW(gCoverFunds, PARTICIPANTTOBENOTIFIED, "ParticipantToBeNotified", Text),
            ED_BLOCK(gCoverFunds, GCOVERSUM, "CoverSum", tCoverSum()),
        });
    return t;
}

// Like tCoverFunds, marked noWrite where tSettlementCondition nests it, so through that block it
// serves incoming data.
const EdTable& tRCPScheme() {
    static const EdTable t = edTable<gRCPScheme>(
        "RCPSchemeParameters",
        {
            ED_ROW(gRCPScheme, BEGINPROCESSINGDATE, "BeginProcessingDate", Date),
            ED_ROW(gRCPScheme, ENDPROCESSINGDATE, "EndProcessingDate", Date),
            ED_ROW(gRCPScheme, CLEARINGCIRCUIT, "ClearingCircuit", Text),
        });
    return t;
}

// The condition code selects what goes with it. With RSRV the reservation scheme may follow; with
// another code only the code itself is written, because the cover and RCP schemes are marked
// noWrite.
const EdTable& tSettlementCondition() {
    static const EdTable t = [] {
        EdTable x = edTable<gSettlementCondition>(
            "SettlementCondition",
            {
                ED_ROW(gSettlementCondition, CONDITIONCODE, "ConditionCode", Text).F(),
                // Only the reservation scheme has content when written.
                ED_BLOCK(gSettlementCondition, GLIQUIDITYRESERVATIONSCHEMEPARAMETERS,
                         "LiquidityReservationSchemeParameters", tLiquidityReservation())
                    .onlyWhen([](const void* r) {
                        // Compared after trimming, so a code padded with blanks still matches, but
                        // the letters must be exactly RSRV in upper case.
                        return trim(edRecord<gSettlementCondition>(r).CONDITIONCODE.view()) ==
                               "RSRV";
                    }),
                ED_BLOCK(gSettlementCondition, GCOVERFUNDSSCHEMEPARAMETERS,
                         "CoverFundsSchemeParameters", tCoverFunds())
                    .noWrite(),
                ED_BLOCK(gSettlementCondition, GRCPSCHEMEPARAMETERS, "RCPSchemeParameters",
                         tRCPScheme())
                    .noWrite(),
            });
        // Without a code there is no condition, and schemes left filled in the record do not bring
        // the block out.
        x.omit = [](const void* r) {
            return blockBlank(edRecord<gSettlementCondition>(r).CONDITIONCODE.view());
        };
        return x;
    }();
    return t;
}

const EdTable& tPartialPaymentInfo() {
    static const EdTable t = edTable<gPartialPaymentInfo>(
        "PartialPaymentInfo",
        {
            ED_ROW(gPartialPaymentInfo, INITIALPAYMENTSUM, "InitialPaymentSum", Amount),
            ED_ROW(gPartialPaymentInfo, DEBTSUM, "DebtSum", Amount),
        });
    return t;
}

// DATETIME is held as one text, date and time together, and is not converted on the way.
const EdTable& tCancellationDetails() {
    static const EdTable t = edTable<gCancellationDetails>(
        "CancellationDetails", {
                                   ED_ROW(gCancellationDetails, DATETIME, "DateTime", Text),
                                   ED_ROW(gCancellationDetails, REASONCODE, "ReasonCode", Text),
                               });
    return t;
}

// The nested block brings its own rules along: session id before time, and no element when both
// are missing.
const EdTable& tUnsatisfiedConditions() {
    static const EdTable t = edTable<gUnsatisfiedConditions>(
        "UnsatisfiedConditions",
        {
            ED_ROW(gUnsatisfiedConditions, QUEUINGREASONCODE, "QueuingReasonCode", Text),
            ED_BLOCK(gUnsatisfiedConditions, GSETTLENOTEARLIER, "SettleNotEarlier",
                     tSettleNotEarlier()),
        });
    return t;
}

const EdTable& tIndirectParticipantInfo() {
    static const EdTable t = [] {
        EdTable x = edTable<gIndirectParticipantInfo>(
            "IndirectParticipantInfo",
            {
                ED_ROW(gIndirectParticipantInfo, IPBIC, "IPBIC", Text).F(),
                ED_ROW(gIndirectParticipantInfo, AGGREMENTID, "AggrementID", Text),
            });
        // IPBIC is the key of the block: an agreement number on its own does not get it written.
        x.omit = [](const void* r) {
            return blockBlank(edRecord<gIndirectParticipantInfo>(r).IPBIC.view());
        };
        return x;
    }();
    return t;
}

const EdTable& tTimeFromTo() {
    static const EdTable t = [] {
        // Both bounds are required of the period: one alone is written with the other empty,
        // which the check of an outgoing message refuses; no period, no element.
        EdTable x = edTable<gTimeFromTo>("TimeFromTo", {
                                                           ED_ROW(gTimeFromTo, TIMEFROM, "TimeFrom", Text).F(),
                                                           ED_ROW(gTimeFromTo, TIMETO, "TimeTo", Text).F(),
                                                       });
        // Both must be empty for the element to vanish. The test is empty() and not blockBlank, so
        // no trimming is applied by this rule as it is elsewhere.
        x.omit = [](const void* r) {
            return edRecord<gTimeFromTo>(r).TIMEFROM.empty() &&
                   edRecord<gTimeFromTo>(r).TIMETO.empty();
        };
        return x;
    }();
    return t;
}

const EdTable& tRelatedDoc() {
    static const EdTable t = [] {
        EdTable x = edTable<gRelatedDoc>(
            "RelatedDoc", {
                              ED_ROW(gRelatedDoc, RELATEDDOCDATE, "RelatedDocDate", Date).F(),
                              ED_ROW(gRelatedDoc, RELATEDDOCNO, "RelatedDocNo", Text).F(),
                          });
        // Here one part is enough to keep the block, the opposite of tEDRef: a record with
        // RELATEDDOCNO "17" and a zero date is still written. Only a blank number together with a
        // zero date leaves it out.
        x.omit = [](const void* r) {
            return blockBlank(edRecord<gRelatedDoc>(r).RELATEDDOCNO.view()) &&
                   edRecord<gRelatedDoc>(r).RELATEDDOCDATE == 0;
        };
        return x;
    }();
    return t;
}

const EdTable& tPartialPayt() {
    static const EdTable t = edTable<gPartialPayt>(
        "PartialPayt", {
                           ED_ROW(gPartialPayt, PAYTNO, "PaytNo", Text),
                           ED_ROW(gPartialPayt, SUMRESIDUALPAYT, "SumResidualPayt", Amount)
                               .then([](cUFEBC&, void* r) {
                                   // Keeps the text form in step with the amount just read. The
                                   // field has a row without a name, neither read nor written, so
                                   // this hook is its only source in the table; code that sets
                                   // SUMRESIDUALPAYT directly has to set the text too.
                                   edRecord<gPartialPayt>(r).SZSUMRESIDUALPAYT =
                                       cUFEBC::mSum2Str(edRecord<gPartialPayt>(r).SUMRESIDUALPAYT);
                               }),
                           ED_ROW(gPartialPayt, TRANSKIND, "TransKind", Text).F(),
                           ED_BLOCK(gPartialPayt, GACCDOC, "AccDoc", tAccDoc()),
                           ED_ROW(gPartialPayt, SZSUMRESIDUALPAYT, "", Text).noRead().noWrite(),
                       });
    return t;
}

const EdTable& tPartyOrd(const char* name) {
    // One set of rows for several element names, as in tEDRef, but cached in a map of its own
    // because this lambda is a different type.
    return named(name, [](const char* n) {
        return edTable<gPartyOrd>(n, {
                                         ED_ROW(gPartyOrd, BIC, "BIC", Text).F(),
                                         ED_ROW(gPartyOrd, ACC, "Acc", Text).F(),
                                         ED_ROW(gPartyOrd, NAME, "Name", Text).elem().F(),
                                     });
    });
}

const EdTable& tFreeFields() {
    static const EdTable t = [] {
        EdTable x =
            edTable<gFreeFields>("FreeFields", {
                                                   ED_ROW(gFreeFields, FIELD25, "Field25", Text),
                                                   ED_ROW(gFreeFields, FIELD26, "Field26", Text),
                                                   ED_ROW(gFreeFields, FIELD27, "Field27", Text),
                                                   ED_ROW(gFreeFields, FIELD28, "Field28", Text),
                                                   ED_ROW(gFreeFields, FIELD29, "Field29", Text),
                                               });
        // As in tDepartmentalInfo, the table is reached through its function, since x does not
        // outlive the builder. One filled field is enough to keep the block.
        x.omit = [](const void* r) { return allBlank(tFreeFields(), r); };
        return x;
    }();
    return t;
}

// Largely the same tax details as in tDepartmentalInfo, but every row is marked elem() here, and
// the INN and KPP of both sides are added. The two tables must not be swapped although many names
// agree.
const EdTable& tAccDocAddInfo() {
    static const EdTable t = edTable<gAccDocAddInfo>(
        "AccDocAddInfo", {
                             ED_ROW(gAccDocAddInfo, PAYERINN, "PayerINN", Text).elem(),
                             ED_ROW(gAccDocAddInfo, PAYEEINN, "PayeeINN", Text).elem(),
                             ED_ROW(gAccDocAddInfo, DRAWERSTATUS, "DrawerStatus", Text).elem(),
                             ED_ROW(gAccDocAddInfo, PAYERKPP, "PayerKPP", Text).elem(),
                             ED_ROW(gAccDocAddInfo, PAYEEKPP, "PayeeKPP", Text).elem(),
                             ED_ROW(gAccDocAddInfo, CBC, "CBC", Text).elem(),
                             ED_ROW(gAccDocAddInfo, OKATO, "OKATO", Text).elem(),
                             ED_ROW(gAccDocAddInfo, PAYTREASON, "PaytReason", Text).elem(),
                             ED_ROW(gAccDocAddInfo, TAXPERIOD, "TaxPeriod", Text).elem(),
                             ED_ROW(gAccDocAddInfo, DOCNO, "DocNo", Text).elem(),
                             ED_ROW(gAccDocAddInfo, DOCDATE, "DocDate", Text).elem(),
                             ED_ROW(gAccDocAddInfo, TAXPAYTKIND, "TaxPaytKind", Text).elem(),
                         });
    return t;
}

const EdTable& tEDInfo() {
    static const EdTable t = [] {
        EdTable x = edTable<tqEDInfo>(
            "EDInfo", {
                          ED_ROW(tqEDInfo, SUM, "Sum", Amount),
                          ED_ROW(tqEDInfo, FILEDATE, "FileDate", Date),
                          ED_BLOCK(tqEDInfo, GEDREFID, "EDRefID", tEDRef("EDRefID")),
                      });
        // The offset of ID counted from the start of the record: the place of GFILEPOS plus the
        // place of ID inside it. If GFILEPOS began at byte 40 and ID at byte 8 of it, the sum
        // would be 48. Generic code can then reach the ID without knowing the record type. Both
        // terms must name the record of this very table.
        x.fileIdOffset = offsetof(tqEDInfo, GFILEPOS) + offsetof(gFilePos, ID);
        return x;
    }();
    return t;
}

// ACCDOCNO is a Whole row here although tAccDoc holds it as Text, so the two are not comparable
// without conversion. DC is limited to the values 1 and 2 by oneOf.
const EdTable& tTransInfo() {
    static const EdTable t = [] {
        // Made with edRow because ED_ROW needs a member of the record, and this attribute has none
        // behind it.
        EdRow ns = edRow("xmlns", "", EdKind::Xmlns, 0, 0); // accepted, not kept
        return edTable<tqTransInfo>(
            "TransInfo", {
                             ns,
                             ED_ROW(tqTransInfo, ACCDOCNO, "AccDocNo", Whole),
                             ED_ROW(tqTransInfo, ACCDOCDATE, "AccDocDate", Date),
                             ED_ROW(tqTransInfo, BICCORR, "BICCorr", Text),
                             ED_ROW(tqTransInfo, CORRACCBRF, "CorrAccBrf", Text),
                             ED_ROW(tqTransInfo, DC, "DC", Byte).oneOf("1|2"),
                             ED_ROW(tqTransInfo, PAYEEPERSONALACC, "PayeePersonalAcc", Text),
                             ED_ROW(tqTransInfo, PAYERPERSONALACC, "PayerPersonalAcc", Text),
                             ED_ROW(tqTransInfo, SUM, "Sum", Amount),
                             ED_ROW(tqTransInfo, TRANSKIND, "TransKind", Byte),
                             ED_ROW(tqTransInfo, TURNOVERKIND, "TurnoverKind", Byte),
                             ED_ROW(tqTransInfo, CASHDOCNO, "CashDocNo", Text),
                             ED_BLOCK(tqTransInfo, GEDREFID, "EDRefID", tEDRef("EDRefID")),
                         });
    }();
    return t;
}

const EdTable& tPartInfo() {
    static const EdTable t = edTable<gPartInfo>(
        "PartInfo", {
                        ED_ROW(gPartInfo, PARTNO, "PartNo", Whole),
                        ED_ROW(gPartInfo, PARTQUANTITY, "PartQuantity", Whole),
                        ED_ROW(gPartInfo, PARTAGGREGATEID, "PartAggregateID", Text),
                    });
    return t;
}

// EDNO, EDDATE and EDAUTHOR describe the listed message itself, while the nested EDRefID has rows
// of the same names for another record, GEDREFID. The nesting level keeps them apart.
const EdTable& tEDRequisiteList() {
    static const EdTable t = [] {
        EdTable x = edTable<tqEDRequisiteList>(
            "EDRequisiteList",
            {
                ED_ROW(tqEDRequisiteList, EDNO, "EDNo", Whole),
                ED_ROW(tqEDRequisiteList, EDDATE, "EDDate", Date),
                ED_ROW(tqEDRequisiteList, EDAUTHOR, "EDAuthor", Text),
                ED_ROW(tqEDRequisiteList, EDTYPENO, "EDTypeNo", Text),
                ED_ROW(tqEDRequisiteList, TRANSPORTFILENAME, "TransportFileName", Text),
                ED_ROW(tqEDRequisiteList, EDPROCESSINGTIME, "EDProcessingTime", TimeShift),
                ED_ROW(tqEDRequisiteList, EDSTATUS, "EDStatus", Text),
                ED_BLOCK(tqEDRequisiteList, GEDREFID, "EDRefID", tEDRef("EDRefID")),
            });
        // The same sum as in tEDInfo, taken for this record type, whose GFILEPOS may lie
        // elsewhere.
        x.fileIdOffset = offsetof(tqEDRequisiteList, GFILEPOS) + offsetof(gFilePos, ID);
        return x;
    }();
    return t;
}

// No omit rule is set here, unlike in tFreeFields, so blank fields are not tested as a group.
const EdTable& tFieldQueryMask() {
    static const EdTable t = edTable<gFieldQueryMask>(
        "FieldQueryMask", {
                              ED_ROW(gFieldQueryMask, FIELD60, "Field60", Text),
                              ED_ROW(gFieldQueryMask, FIELD61, "Field61", Text),
                              ED_ROW(gFieldQueryMask, FIELD101, "Field101", Text),
                              ED_ROW(gFieldQueryMask, FIELD102, "Field102", Text),
                              ED_ROW(gFieldQueryMask, FIELD103, "Field103", Text),
                              ED_ROW(gFieldQueryMask, FIELD104, "Field104", Text),
                              ED_ROW(gFieldQueryMask, FIELD105, "Field105", Text),
                              ED_ROW(gFieldQueryMask, FIELD106, "Field106", Text),
                              ED_ROW(gFieldQueryMask, FIELD107, "Field107", Text),
                              ED_ROW(gFieldQueryMask, FIELD108, "Field108", Text),
                              ED_ROW(gFieldQueryMask, FIELD109, "Field109", Text),
                              ED_ROW(gFieldQueryMask, FIELD110, "Field110", Text),
                          });
    return t;
}

// The function is named after the message, the table after the element EDDefineRequestInfo. The
// quoted name is the one to search for when starting from a message text.
const EdTable& tED243RequestInfo() {
    static const EdTable t = edTable<gEDDefineRequestInfo>(
        "EDDefineRequestInfo",
        {
            ED_ROW(gEDDefineRequestInfo, ACCDOCDATE, "AccDocDate", Date),
            ED_ROW(gEDDefineRequestInfo, ACCDOCNO, "AccDocNo", Text),
            ED_ROW(gEDDefineRequestInfo, ACC, "Acc", Text),
            ED_ROW(gEDDefineRequestInfo, SUM, "Sum", Amount),
            ED_ROW(gEDDefineRequestInfo, NAME, "Name", Text).elem(),
            ED_BLOCK(gEDDefineRequestInfo, GFIELDQUERYMASK, "FieldQueryMask", tFieldQueryMask()),
        });
    return t;
}

// The element is EDDefineAnswerInfo. The short fields are plain rows, whereas the long names, the
// purpose and the address are marked elem(), as is everything in the nested AccDocAddInfo.
const EdTable& tED244AnswerInfo() {
    static const EdTable t = edTable<gEDDefineAnswerInfo>(
        "EDDefineAnswerInfo",
        {
            ED_ROW(gEDDefineAnswerInfo, ACCDOCDATE, "AccDocDate", Date),
            ED_ROW(gEDDefineAnswerInfo, ACCDOCNO, "AccDocNo", Text),
            ED_ROW(gEDDefineAnswerInfo, PAYERACC, "PayerAcc", Text),
            ED_ROW(gEDDefineAnswerInfo, PAYEEACC, "PayeeAcc", Text),
            ED_ROW(gEDDefineAnswerInfo, PAYERINN, "PayerINN", Text),
            ED_ROW(gEDDefineAnswerInfo, PAYEEINN, "PayeeINN", Text),
            ED_ROW(gEDDefineAnswerInfo, SUM, "Sum", Amount),
            ED_ROW(gEDDefineAnswerInfo, PAYERLONGNAME, "PayerLongName", Text).elem(),
            ED_ROW(gEDDefineAnswerInfo, PAYEELONGNAME, "PayeeLongName", Text).elem(),
            ED_ROW(gEDDefineAnswerInfo, PURPOSE, "Purpose", Text).elem(),
            ED_ROW(gEDDefineAnswerInfo, ADDRESS, "Address", Text).elem(),
            ED_BLOCK(gEDDefineAnswerInfo, GACCDOCADDINFO, "AccDocAddInfo", tAccDocAddInfo()),
        });
    return t;
}

namespace {
template <int N> void copyType(cUFEBC&, void* r) {
    // N comes from the row, not from the message: each number yields a separate plain function
    // that can serve as a hook without captured data. The row for ED101 leaves "101" in ED_TYPE.
    edRecord<tqEDCopy>(r).ED_TYPE = std::to_string(N);
}
} // namespace

// Ten element names share the one field SZBUFFER, and the name that was met is remembered through
// copyType. A further message type needs a row whose name and template number agree; a mismatch
// would label the content with the wrong type. The list goes from ED105 to ED107, so ED106 has no
// row.
const EdTable& tEDCopy() {
    static const EdTable t = [] {
        EdTable x = edTable<tqEDCopy>(
            "EDCopy", {
                          ED_ROW(tqEDCopy, CTRLCODE, "CtrlCode", Text).then([](cUFEBC& u, void* r) {
                              // Empty at the start and stored in any case, so a code for which the
                              // lookup supplies nothing leaves an empty text, not the one of an
                              // earlier code.
                              std::string s;
                              u.mGetErrorCodeText(edRecord<tqEDCopy>(r).CTRLCODE.view(), s);
                              edRecord<tqEDCopy>(r).SZCTRLCODE = s;
                          }),
                          ED_ROW(tqEDCopy, SZBUFFER, "ED101", Any).then(&copyType<101>),
                          ED_ROW(tqEDCopy, SZBUFFER, "ED102", Any).then(&copyType<102>),
                          ED_ROW(tqEDCopy, SZBUFFER, "ED103", Any).then(&copyType<103>),
                          ED_ROW(tqEDCopy, SZBUFFER, "ED104", Any).then(&copyType<104>),
                          ED_ROW(tqEDCopy, SZBUFFER, "ED105", Any).then(&copyType<105>),
                          ED_ROW(tqEDCopy, SZBUFFER, "ED107", Any).then(&copyType<107>),
                          ED_ROW(tqEDCopy, SZBUFFER, "ED108", Any).then(&copyType<108>),
                          ED_ROW(tqEDCopy, SZBUFFER, "ED109", Any).then(&copyType<109>),
                          ED_ROW(tqEDCopy, SZBUFFER, "ED110", Any).then(&copyType<110>),
                          ED_ROW(tqEDCopy, SZBUFFER, "ED111", Any).then(&copyType<111>),
                          ED_ROW(tqEDCopy, SZCTRLCODE, "", Text).noRead().noWrite(),
                      });
        x.fileIdOffset = offsetof(tqEDCopy, GFILEPOS) + offsetof(gFilePos, ID);
        return x;
    }();
    return t;
}

const EdTable& tEDCopyBrf() {
    static const EdTable t = [] {
        EdTable x = edTable<tqEDCopyBrf>(
            "EDCopyBrf",
            {
                ED_ROW(tqEDCopyBrf, CTRLCODE, "CtrlCode", Text).then([](cUFEBC& u, void* r) {
                    // Does the same as the hook in tEDCopy, but on another record type, so the
                    // casts differ and the two hooks have to be changed together.
                    std::string s;
                    u.mGetErrorCodeText(edRecord<tqEDCopyBrf>(r).CTRLCODE.view(), s);
                    edRecord<tqEDCopyBrf>(r).SZCTRLCODE = s;
                }),
                ED_ROW(tqEDCopyBrf, SUM, "Sum", Amount),
            });
        x.fileIdOffset = offsetof(tqEDCopyBrf, GFILEPOS) + offsetof(gFilePos, ID);
        return x;
    }();
    return t;
}

// The rows of the packet's root only; the messages inside have no row here. EDRECEIVER is the one
// field not marked required. The other packet headers use the same gPacket record with other sets
// of rows.
const EdTable& tPacketEPDHeader() {
    static const EdTable t =
        edTable<gPacket>("PacketEPD", {
                                          ED_ROW(gPacket, EDAUTHOR, "EDAuthor", Text).F(),
                                          ED_ROW(gPacket, EDDATE, "EDDate", Date).F(),
                                          ED_ROW(gPacket, EDNO, "EDNo", Whole).F(),
                                          ED_ROW(gPacket, EDRECEIVER, "EDReceiver", Text),
                                          ED_ROW(gPacket, EDQUANTITY, "EDQuantity", Whole).F(),
                                          ED_ROW(gPacket, SUM, "Sum", Amount).F(),
                                          ED_ROW(gPacket, SYSTEMCODE, "SystemCode", Text).F(),
                                      });
    return t;
}

namespace {
// PacketESID and PacketEID carry the same header; only the root name differs.
EdTable infoPacketHeader(const char* root) {
    // Compared with PacketEPD there is no sum and no system code, and a creation time is added,
    // which is not required. Code working on a gPacket filled through this table should not expect
    // SUM or SYSTEMCODE from the message.
    return edTable<gPacket>(root, {
                                      ED_ROW(gPacket, EDAUTHOR, "EDAuthor", Text).F(),
                                      ED_ROW(gPacket, EDDATE, "EDDate", Date).F(),
                                      ED_ROW(gPacket, EDNO, "EDNo", Whole).F(),
                                      ED_ROW(gPacket, EDRECEIVER, "EDReceiver", Text),
                                      ED_ROW(gPacket, EDQUANTITY, "EDQuantity", Whole).F(),
                                      ED_ROW(gPacket, EDCREATIONTIME, "EDCreationTime", Time),
                                  });
}
} // namespace

const EdTable& tPacketESIDHeader() {
    static const EdTable t = infoPacketHeader("PacketESID");
    return t;
}

const EdTable& tPacketEIDHeader() {
    static const EdTable t = infoPacketHeader("PacketEID");
    return t;
}

// The shortest of the packet headers: author, date, number and receiver. Since EDQUANTITY has no
// row, the number of messages in a cash packet cannot be checked against a figure from its header.
const EdTable& tPacketCashHeader() {
    static const EdTable t =
        edTable<gPacket>("PacketCash", {
                                           ED_ROW(gPacket, EDAUTHOR, "EDAuthor", Text).F(),
                                           ED_ROW(gPacket, EDDATE, "EDDate", Date).F(),
                                           ED_ROW(gPacket, EDNO, "EDNo", Whole).F(),
                                           ED_ROW(gPacket, EDRECEIVER, "EDReceiver", Text),
                                       });
    return t;
}

} // namespace tq
