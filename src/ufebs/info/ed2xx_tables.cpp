// The field tables of the ED2xx types: one table reads and writes each record. Rows stand in
// the order they are written: the identity, the type's attributes, the SigValue element, the
// children.
#include "platform/text_trim.h"
#include "ufebs/info/ed2xx.h"

#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_rows.h"
#include "ufebs/info/info_frame.h"
#include "ufebs/workplace/day_index.h"

namespace tq {

namespace {

// xmlns, EDNo, EDDate, EDAuthor (forced), then EDReceiver by the type's rule (read always).
#define IDENTITY(T, RX)                                                                            \
    infoNsRow(offsetof(T, XMLNS), sizeof(T::XMLNS)), ED_ROW(T, EDNO, "EDNo", Whole).F(),           \
        ED_ROW(T, EDDATE, "EDDate", Date).F(),                                                     \
        ED_ROW(T, EDAUTHOR, "EDAuthor", Text).F().then(&infoAuthorName<T>), receiverRow<T>(RX)

// Builds the EDReceiver row for one record type. The infoReceiverName hook is attached under all
// three rules, so it also serves types that never write the attribute; the rule changes only the
// flags of the finished row, and Optional leaves them as ED_ROW made them.
template <class T> EdRow receiverRow(EdReceiverRule rx) {
    EdRow r = ED_ROW(T, EDRECEIVER, "EDReceiver", Text).then(&infoReceiverName<T>);
    if (rx == EdReceiverRule::Forced)
        r.flags |= EDF_FORCED;
    else if (rx == EdReceiverRule::None)
        r.flags |= EDF_NOWRITE;
    return r;
}

constexpr auto Opt = EdReceiverRule::Optional;

} // namespace

// Serves one element layout under two element names. Any argument other than "EDReestrFieldList"
// yields the plain EDFieldList table. The name must not be null, since a string_view is built from
// it. Both tables are function statics, so the returned reference stays valid for the tables that
// nest them.
const EdTable& tEDFieldList(const char* name) {
    static const EdTable field = [] {
        return edTable<tqEDFieldList>(
            "EDFieldList", {
                               ED_ROW(tqEDFieldList, FIELDNO, "FieldNo", Text).elem().F(),
                               ED_ROW(tqEDFieldList, FIELDVALUE, "FieldValue", Text).elem(),
                               ED_ROW(tqEDFieldList, M, "", Text).noRead().noWrite(),
                           });
    }();
    // A copy of the table above with its name replaced, so a row added there appears under both
    // names. It has to stay declared after field, which must be built before it can be copied.
    static const EdTable reestr = [] {
        EdTable x = field;
        x.name = "EDReestrFieldList";
        return x;
    }();
    return std::string_view(name) == "EDReestrFieldList" ? reestr : field;
}

namespace {

// Nests the renamed field list inside a transaction entry. Calling tEDFieldList during this
// table's own initialisation builds the inner table first, whichever function the program reaches
// first; the other tables here take their sub-tables the same way.
const EdTable& tEDReestrInfo() {
    static const EdTable t = edTable<tqEDReestrInfo>(
        "EDReestrInfo", {
                            ED_ROW(tqEDReestrInfo, TRANSACTIONID, "TransactionID", Whole).F(),
                            ED_LIST(tqEDReestrInfo, PQEDREESTRFIELDLIST, "EDReestrFieldList",
                                    tEDFieldList("EDReestrFieldList"), tqEDFieldList)
                                .onlyWhen([](const void* e) {
                                    // For a list row the predicate receives one entry, not the
                                    // owning record, as the cast shows. An entry with a blank
                                    // FIELDNO is turned down; no mark is asked for here, unlike in
                                    // marked() below.
                                    return !allBlanks(edRecord<tqEDFieldList>(e).FIELDNO.view());
                                }),
                        });
    return t;
}

// A detail of a clarification that occurs in the file sets its presence bit: windows and prints
// show the details whose bits are set.
template <class G, int32_t Bit> void present(cUFEBC&, void* r) {
    // Or-ing leaves the bits of other details alone, so the order in which they occur does not
    // matter: a document date (1) and a sum (16) in a request give F = 17.
    static_cast<G*>(r)->F |= Bit;
}

// An entry of a clarification passes only with both the "*" mark and a field number. A marked
// entry with a blank FIELDNO fails, as does a numbered one without the mark.
bool marked(const void* e) {
    const auto& f = edRecord<tqEDFieldList>(e);
    return f.M.view() == "*" && !allBlanks(f.FIELDNO.view());
}
bool withTransaction(const void* e) {
    return edRecord<tqEDReestrInfo>(e).TRANSACTIONID != 0;
}

} // namespace

// Each row that is read sets its own presence bit, from 1 for AccDocDate up to 512 for
// EDReestrInfo. The bits are not those of the answer below: 16 is Sum here but PayerINN there, and
// 256 is EDFieldList here but PayeeCorrAcc there, so code testing F must know which record it has.
const EdTable& tEDDefineRequestInfo_v2() {
    using G = gEDDefineRequestInfo_v2;
    static const EdTable t = [] {
        EdTable x = edTable<G>(
            "EDDefineRequestInfo",
            {
                ED_ROW(G, ACCDOCDATE, "AccDocDate", Date).then(&present<G, 1>),
                ED_ROW(G, ACCDOCNO, "AccDocNo", Text).then(&present<G, 2>),
                ED_ROW(G, PAYERACC, "PayerAcc", Text).then(&present<G, 4>),
                ED_ROW(G, PAYEEACC, "PayeeAcc", Text).then(&present<G, 8>),
                ED_ROW(G, SUM, "Sum", Amount).then(&present<G, 16>),
                ED_ROW(G, PAYERNAME, "PayerName", Text).elem().then(&present<G, 32>),
                ED_ROW(G, PAYEENAME, "PayeeName", Text).elem().then(&present<G, 64>),
                ED_ROW(G, EDDEFINEREQUESTTEXT, "EDDefineRequestText", Text)
                    .elem()
                    .then(&present<G, 128>),
                ED_LIST(G, PQEDFIELDLIST, "EDFieldList", tEDFieldList("EDFieldList"), tqEDFieldList)
                    .onlyWhen(&marked)
                    .then(&present<G, 256>),
                ED_LIST(G, PQEDREESTRINFO, "EDReestrInfo", tEDReestrInfo(), tqEDReestrInfo)
                    .onlyWhen(&withTransaction)
                    .then(&present<G, 512>),
                ED_ROW(G, F, "", Whole).noRead().noWrite(),
            });
        // Answers true when the block holds nothing. A value added to the rows needs a test here
        // too, or a block holding that value alone would count as empty.
        x.omit = [](const void* r) {
            const G& g = edRecord<G>(r);
            // Of the presence bits only the two list bits are consulted. With F = 256 and an empty
            // PQEDFIELDLIST the last test sees 256, so the block counts as filled; with F = 4 and
            // a blank PAYERACC it sees 0, so an attribute that arrived blank does not keep the
            // block.
            return g.ACCDOCDATE == 0 && allBlanks(g.ACCDOCNO.view()) &&
                   allBlanks(g.PAYERACC.view()) && allBlanks(g.PAYEEACC.view()) && g.SUM.v == 0 &&
                   allBlanks(g.PAYERNAME.view()) && allBlanks(g.PAYEENAME.view()) &&
                   allBlanks(g.EDDEFINEREQUESTTEXT.view()) && g.PQEDFIELDLIST.empty() &&
                   g.PQEDREESTRINFO.empty() && (g.F & (256 | 512)) == 0;
        };
        return x;
    }();
    return t;
}

// Built like the request table, with more details and its own bit layout. The bits do not follow
// the row order: PayeeBIC has 512 and stands before PayeeCorrAcc with 256. A new row therefore has
// to take a bit no other row uses, the next one after 65536 being 131072.
const EdTable& tEDDefineAnswerInfo_v2() {
    using G = gEDDefineAnswerInfo_v2;
    static const EdTable t = [] {
        EdTable x = edTable<G>(
            "EDDefineAnswerInfo",
            {
                ED_ROW(G, ACCDOCDATE, "AccDocDate", Date).then(&present<G, 1>),
                ED_ROW(G, ACCDOCNO, "AccDocNo", Text).then(&present<G, 2>),
                ED_ROW(G, PAYERACC, "PayerAcc", Text).then(&present<G, 4>),
                ED_ROW(G, PAYEEACC, "PayeeAcc", Text).then(&present<G, 8>),
                ED_ROW(G, PAYEEBIC, "PayeeBIC", Text).then(&present<G, 512>),
                ED_ROW(G, PAYEECORRACC, "PayeeCorrAcc", Text).then(&present<G, 256>),
                ED_ROW(G, SUM, "Sum", Amount).then(&present<G, 64>),
                ED_ROW(G, ENTERDATE, "EnterDate", Date).then(&present<G, 128>),
                ED_ROW(G, PAYERINN, "PayerINN", Text).then(&present<G, 16>),
                ED_ROW(G, PAYEEINN, "PayeeINN", Text).then(&present<G, 32>),
                ED_ROW(G, PAYERLONGNAME, "PayerLongName", Text).elem().then(&present<G, 1024>),
                ED_ROW(G, PAYEELONGNAME, "PayeeLongName", Text).elem().then(&present<G, 2048>),
                ED_ROW(G, PURPOSE, "Purpose", Text).elem().then(&present<G, 4096>),
                ED_ROW(G, ADDRESS, "Address", Text).elem().then(&present<G, 8192>),
                ED_ROW(G, EDDEFINEANSWERTEXT, "EDDefineAnswerText", Text)
                    .elem()
                    .then(&present<G, 16384>),
                ED_LIST(G, PQEDFIELDLIST, "EDFieldList", tEDFieldList("EDFieldList"), tqEDFieldList)
                    .onlyWhen(&marked)
                    .then(&present<G, 32768>),
                ED_LIST(G, PQEDREESTRINFO, "EDReestrInfo", tEDReestrInfo(), tqEDReestrInfo)
                    .onlyWhen(&withTransaction)
                    .then(&present<G, 65536>),
                ED_ROW(G, F, "", Whole).noRead().noWrite(),
            });
        x.omit = [](const void* r) {
            const G& g = edRecord<G>(r);
            // Same rule as for the request: blank values throughout, empty lists and neither list
            // bit set. The mask is 32768 + 65536 = 98304 here; the request's 256 and 512 would
            // test PayeeCorrAcc and PayeeBIC instead.
            return g.ACCDOCDATE == 0 && allBlanks(g.ACCDOCNO.view()) &&
                   allBlanks(g.PAYERACC.view()) && allBlanks(g.PAYEEACC.view()) &&
                   allBlanks(g.PAYEEBIC.view()) && allBlanks(g.PAYEECORRACC.view()) &&
                   g.SUM.v == 0 && g.ENTERDATE == 0 && allBlanks(g.PAYERLONGNAME.view()) &&
                   allBlanks(g.PAYEELONGNAME.view()) && allBlanks(g.PAYERINN.view()) &&
                   allBlanks(g.PAYEEINN.view()) && allBlanks(g.PURPOSE.view()) &&
                   allBlanks(g.ADDRESS.view()) && allBlanks(g.EDDEFINEANSWERTEXT.view()) &&
                   g.PQEDFIELDLIST.empty() && g.PQEDREESTRINFO.empty() &&
                   (g.F & (32768 | 65536)) == 0;
        };
        return x;
    }();
    return t;
}

// Expands to several rows joined by commas, so it fits only inside a braced row list. It divides
// the attributes placed before it from the child elements after it; T needs a GSIGVALUE member.
#define SIG(T) ED_ROW(T, GSIGVALUE, "SigValue", SigValue), INFO_REPLY_ROW(T)

// The table is made on the first call and kept for the life of the program, so it does not depend
// on the order in which files initialise their statics. The tables below follow the same pattern.
const EdTable& tED202() {
    static const EdTable t = infoTable<gED202>(
        "ED202", {IDENTITY(gED202, Opt), ED_ROW(gED202, EDINQUIRYCODE, "EDInquiryCode", Text).F(),
                  SIG(gED202), ED_BLOCK(gED202, GEDREFID, "EDRefID", tEDRef("EDRefID"))});
    return t;
}

namespace {

const EdTable& tEDQueryMask() {
    static const EdTable t = edTable<gEDQueryMask>(
        "EDQueryMask", {ED_ROW(gEDQueryMask, PAYERBIC, "PayerBIC", Text),
                        ED_ROW(gEDQueryMask, PAYERPERSONALACC, "PayerPersonalAcc", Text),
                        ED_ROW(gEDQueryMask, SUM, "Sum", Amount),
                        ED_ROW(gEDQueryMask, PAYEEPERSONALACC, "PayeePersonalAcc", Text)});
    return t;
}

} // namespace

const EdTable& tED203() {
    static const EdTable t = infoTable<gED203>(
        "ED203", {IDENTITY(gED203, Opt), ED_ROW(gED203, ACC, "Acc", Text),
                  ED_ROW(gED203, STATUSCODE, "StatusCode", Text).F(),
                  ED_ROW(gED203, GROUPINQUIRYCODE, "GroupInquiryCode", Text).F(), SIG(gED203),
                  // Written only when the request carried one.
                  ED_BLOCK(gED203, GEDQUERYMASK, "EDQueryMask", tEDQueryMask())
                      .onlyWhen([](const void* r) {
                          // A block row's predicate receives the whole gED203, not the mask. One
                          // filled value of the four is enough: a mask with only SUM.v = 100
                          // passes, one with blank texts and a zero sum does not. The four tests
                          // mirror the rows of tEDQueryMask and have to change with them.
                          const gEDQueryMask& k = static_cast<const gED203*>(r)->GEDQUERYMASK;
                          return !allBlanks(k.PAYERBIC.view()) ||
                                 !allBlanks(k.PAYERPERSONALACC.view()) || k.SUM.v != 0 ||
                                 !allBlanks(k.PAYEEPERSONALACC.view());
                      })});
    return t;
}

const EdTable& tED210() {
    using T = gED210;
    static const EdTable t = infoTable<T>(
        "ED210", {IDENTITY(T, Opt), ED_ROW(T, ABSTRACTREQUEST, "AbstractRequest", Text).F(),
                  ED_ROW(T, ABSTRACTDATE, "AbstractDate", Date).F(),
                  ED_ROW(T, BEGINTIME, "BeginTime", Time), ED_ROW(T, ENDTIME, "EndTime", Time),
                  ED_ROW(T, POOLINFOFLAG, "PoolInfoFlag", Text), ED_ROW(T, BIC, "BIC", Text),
                  ED_ROW(T, ACC, "Acc", Text), ED_ROW(T, SESSIONID, "SessionID", Text), SIG(T)});
    return t;
}

const EdTable& tED214() {
    using T = gED214;
    static const EdTable t = infoTable<T>(
        "ED214", {IDENTITY(T, EdReceiverRule::Forced), ED_ROW(T, ACPTCODE, "AcptCode", Text).F(),
                  ED_ROW(T, SUMPT, "SumPT", Amount).F(), ED_ROW(T, ACPTSUM, "AcptSum", Amount),
                  SIG(T), ED_ROW(T, VIOLATION, "Violation", Text).elem(),
                  ED_BLOCK(T, GINITIALED, "InitialED", tEDRef("InitialED"))});
    return t;
}

const EdTable& tED218() {
    using T = gED218;
    static const EdTable t = [] {
        EdTable x =
            infoTable<T>("ED218", {IDENTITY(T, Opt), ED_ROW(T, REPORTID, "ReportID", Text),
                                   ED_ROW(T, REPORTDATE, "ReportDate", Date).F(),
                                   ED_ROW(T, MAKINGSTATUSCODE, "MakingStatusCode", Text).F(),
                                   SIG(T)});
        // Changes this table alone: x is still a local object, so the other tables keep their
        // xmlns row as infoNsRow made it. It has to happen before x becomes the const static.
        edReportPrefixedXmlns(x);
        return x;
    }();
    return t;
}

// EDReceiver under rule None and the SessionID attribute are read but not written. A received
// SessionID therefore lands in the record, while a written message carries the session through the
// Session block alone.
const EdTable& tED240() {
    using T = gED240;
    static const EdTable t = infoTable<T>(
        "ED240",
        {IDENTITY(T, EdReceiverRule::None),
         ED_ROW(T, EXCHANGETYPECODE, "ExchangeTypeCode", Text).F(),
         ED_ROW(T, EDTYPENO, "EDTypeNo", Text), ED_ROW(T, INQUIRYDATE, "InquiryDate", Date),
         ED_ROW(T, ARMNO, "ARMNo", Text), ED_ROW(T, SESSIONID, "SessionID", Text).noWrite(),
         SIG(T), ED_BLOCK(T, GTIMEFROMTO, "TimeFromTo", tTimeFromTo()),
         ED_BLOCK(T, GSESSION, "Session", tSession())});
    return t;
}

const EdTable& tED242() {
    using T = gED242;
    static const EdTable t = infoTable<T>(
        "ED242", {IDENTITY(T, EdReceiverRule::None),
                  ED_ROW(T, REPEATRECEPTINQCODE, "RepeatReceptInqCode", Text),
                  ED_ROW(T, EDTYPENO, "EDTypeNo", Text), ED_ROW(T, ARMNO, "ARMNo", Text), SIG(T),
                  ED_BLOCK(T, GSESSION, "Session", tSession()),
                  ED_BLOCK(T, GEDREFID, "EDRefID", tEDRef("EDRefID"))});
    return t;
}

// The element name is plain ED243; the suffix belongs to the record type only. SZOPER and SZBANK
// have no message name and are closed to reading and writing, so what they hold stays in the
// program. The request block brings its own omit test with it.
const EdTable& tED243_v2() {
    using T = gED243_v2;
    static const EdTable t = infoTable<T>(
        "ED243",
        {IDENTITY(T, Opt), ED_ROW(T, SZOPER, "", Text).noRead().noWrite(),
         ED_ROW(T, SZBANK, "", Text).noRead().noWrite(),
         ED_ROW(T, EDDEFINEREQUESTCODE, "EDDefineRequestCode", Text).F(), SIG(T),
         ED_BLOCK(T, GORIGINALEPD, "OriginalEPD", tEDRef("OriginalEPD")),
         ED_BLOCK(T, GEDDEFINEREQUESTINFO, "EDDefineRequestInfo", tEDDefineRequestInfo_v2())});
    return t;
}

const EdTable& tED244_v2() {
    using T = gED244_v2;
    static const EdTable t = infoTable<T>(
        "ED244", {IDENTITY(T, Opt), ED_ROW(T, SZOPER, "", Text).noRead().noWrite(),
                  ED_ROW(T, SZBANK, "", Text).noRead().noWrite(),
                  ED_ROW(T, EDDEFINEREQUESTCODE, "EDDefineRequestCode", Text).F(),
                  ED_ROW(T, EDDEFINEANSWERCODE, "EDDefineAnswerCode", Text).F(), SIG(T),
                  ED_BLOCK(T, GORIGINALEPD, "OriginalEPD", tEDRef("OriginalEPD")),
                  ED_BLOCK(T, GEDDEFINEANSWERINFO, "EDDefineAnswerInfo", tEDDefineAnswerInfo_v2()),
                  ED_BLOCK(T, GINITIALED, "InitialED", tEDRef("InitialED"))});
    return t;
}

namespace {

// Right after EDRefID: the payment it names, from the day index of its date. A payment whose
// file is being read for this lookup is not looked up again (a file naming itself would never
// end).
void ed274Order(cUFEBC& u, void* rec) {
    // One flag per thread, so a lookup running on one thread does not suppress those on another.
    static thread_local bool reading = false;
    gED274& r = *static_cast<gED274*>(rec);
    // Cleared before the early return, so that a record without a reference, or with one that
    // leads nowhere, never shows the payment of an earlier reading.
    r.GED11_ = tqED1__{};
    if (r.GEDREFID.EDNO == 0 || reading)
        return;
    // Raised before the lookup, because reading the found file may meet another ED274 and come
    // back into this hook; that inner call then returns at the test above with an empty GED11_.
    reading = true;
    tqED1__ found;
    // Both a zero result and a nonzero number are required before the record is touched. The
    // search fills a separate object, so a failed one leaves GED11_ in its cleared state.
    if (DayIndex(u).mFindEDInDayIndex(r.GEDREFID.EDAUTHOR.view(), r.GEDREFID.EDDATE,
                                      r.GEDREFID.EDNO, found) == 0 &&
        found.EDNO != 0)
        r.GED11_ = std::move(found);
    // Lowered whether or not the payment was found; left up, it would stop the lookup for later
    // ED274 records on this thread.
    reading = false;
}

// The summary of that payment by name ("GED11_/ED_TYPE"), never read from nor written to the
// message.
const EdTable& tED274Order() {
    using T = tqED1__;
    constexpr uint16_t kept = EDF_NOREAD | EDF_NOWRITE;
    auto k = [](EdRow&& r) {
        r.flags |= kept;
        return std::move(r);
    };
    static const EdTable t = edTable<T>(
        "GED11_", {k(ED_ROW(T, ED_TYPE, "ED_TYPE", Whole)), k(ED_ROW(T, EDNO, "EDNO", Whole)),
                   k(ED_ROW(T, EDDATE, "EDDATE", Date)), k(ED_ROW(T, EDAUTHOR, "EDAUTHOR", Text)),
                   k(ED_ROW(T, SUM, "SUM", Amount)), k(ED_ROW(T, ACCDOCNO, "ACCDOCNO", Whole)),
                   k(ED_ROW(T, ACCDOCDATE, "ACCDOCDATE", Date)),
                   k(ED_ROW(T, PAYERPERSONALACC, "PAYERPERSONALACC", Text)),
                   k(ED_ROW(T, PAYEEPERSONALACC, "PAYEEPERSONALACC", Text))});
    return t;
}

} // namespace

const EdTable& tED274() {
    using T = gED274;
    static const EdTable t = infoTable<T>(
        "ED274", {IDENTITY(T, Opt), ED_ROW(T, INFOCODE, "InfoCode", Text).F(),
                  ED_ROW(T, SUMPT, "SumPT", Amount), ED_ROW(T, ACPTSUM, "AcptSum", Amount),
                  ED_ROW(T, ACPTDATE, "AcptDate", Date), SIG(T),
                  ED_ROW(T, ANNOTATION, "Annotation", Text).elem().F(),
                  ED_BLOCK(T, GINITIALED, "InitialED", tEDRef("InitialED")),
                  ED_BLOCK(T, GEDREFID, "EDRefID", tEDRef("EDRefID")).then(&ed274Order),
                  [] {
                      // The block row needs the two flags as well as the rows inside it, so that
                      // no GED11_ element is looked for in the message or written to it. A lambda
                      // supplies the row because the flags are added after ED_BLOCK has made it.
                      EdRow r = ED_BLOCK(T, GED11_, "GED11_", tED274Order());
                      r.flags |= EDF_NOREAD | EDF_NOWRITE;
                      return r;
                  }()});
    return t;
}

const EdTable& tED275() {
    using T = gED275;
    static const EdTable t =
        infoTable<T>("ED275", {IDENTITY(T, Opt), ED_ROW(T, TRANSKIND, "TransKind", Text).F(),
                               ED_ROW(T, SUM, "Sum", Amount).F(),
                               ED_ROW(T, PAYERPERSONALACC, "PayerPersonalAcc", Text),
                               ED_ROW(T, PAYERBIC, "PayerBIC", Text).F(),
                               ED_ROW(T, PAYERCORRESPACC, "PayerCorrespAcc", Text),
                               ED_ROW(T, PAYEEPERSONALACC, "PayeePersonalAcc", Text),
                               ED_ROW(T, PAYEEBIC, "PayeeBIC", Text).F(),
                               ED_ROW(T, PAYEECORRESPACC, "PayeeCorrespAcc", Text), SIG(T),
                               ED_BLOCK(T, GEDREFID, "EDRefID", tEDRef("EDRefID"))});
    return t;
}

const EdTable& tED276() {
    using T = gED276;
    static const EdTable t =
        infoTable<T>("ED276", {IDENTITY(T, Opt), ED_ROW(T, INFOCODE, "InfoCode", Text).F(), SIG(T),
                               ED_BLOCK(T, GINITIALED, "InitialED", tEDRef("InitialED")),
                               ED_BLOCK(T, GEDREFID, "EDRefID", tEDRef("EDRefID"))});
    return t;
}

// ---- The received notices ------------------------------------------------------------------

namespace {

const EdTable& tNotificationInfo() {
    using G = gNotificationInfo;
    static const EdTable t = edTable<G>(
        "NotificationInfo",
        {
            ED_ROW(G, LNOTIFICATIONDATE, "NotificationDate", Date).then([](cUFEBC&, void* r) {
                // Keeps the date a second time as text. The digits are those of the stored number,
                // with no separators, and a date of 0 becomes "0", not an empty string.
                auto& g = *static_cast<G*>(r);
                g.NOTIFICATIONDATE = std::to_string(g.LNOTIFICATIONDATE);
            }),
            ED_ROW(G, NOTIFICATIONNUM, "NotificationNum", Text),
        });
    return t;
}

const EdTable& tOrgInfo277() {
    using G = gOrgInfo277;
    static const EdTable t = edTable<G>(
        "OrgInfo", {
                       ED_ROW(G, ORGREGNUM, "OrgRegNum", Text),
                       ED_ROW(G, AGREEMENTDATE, "AgreementDate", Date),
                       ED_ROW(G, AGREEMENTNUM, "AgreementNum", Text),
                       ED_ROW(G, ACCDEPOSITNUM, "AccDepositNum", Text),
                       // Kept as received; the name shown and printed has its entities decoded.
                       ED_ROW(G, ORGNAME, "OrgName", Text).raw().then([](cUFEBC&, void* r) {
                           // Only ORGNAME has a row here, so writing the record again uses the
                           // received spelling, while the decoded copy stays out of the message.
                           auto& g = *static_cast<G*>(r);
                           g.ORGNAME_PRN = cUFEBC::decodeEntities(g.ORGNAME.view());
                       }),
                   });
    return t;
}

const EdTable& tED277DepositTerms() {
    using G = gED277DepositTerms;
    static const EdTable t = edTable<G>(
        "DepositTerms",
        {
            ED_ROW(G, APPLICATIONSUM, "ApplicationSum", Amount),
            // The rate stands as written (7.25), not in hundredths.
            ED_ROW(G, SZAPPLICATIONRATE, "ApplicationRate", Text).then([](cUFEBC&, void* r) {
                auto& g = *static_cast<G*>(r);
                // Text that setText refuses sets the rate to zero, so no earlier value remains.
                // SZAPPLICATIONRATE keeps the received text either way and is the member the row
                // writes.
                if (!g.APPLICATIONRATE.setText(g.SZAPPLICATIONRATE.view()))
                    g.APPLICATIONRATE.v = 0;
            }),
            ED_ROW(G, PLACEMENTDATE, "PlacementDate", Date),
            ED_ROW(G, RETURNDATE, "ReturnDate", Date),
        });
    return t;
}

} // namespace

// The signature row is listed directly instead of through SIG, so INFO_REPLY_ROW is left out;
// ED280 does the same. EDDateTime is kept as received text, with no hook to split it.
const EdTable& tED277() {
    using T = gED277;
    static const EdTable t = infoTable<T>(
        "ED277", {IDENTITY(T, Opt), ED_ROW(T, EDDATETIME, "EDDateTime", Text),
                  ED_ROW(T, GSIGVALUE, "SigValue", SigValue),
                  ED_BLOCK(T, GNOTIFICATIONINFO, "NotificationInfo", tNotificationInfo()),
                  ED_BLOCK(T, GORGINFO, "OrgInfo", tOrgInfo277()),
                  ED_BLOCK(T, GED277DEPOSITTERMS, "DepositTerms", tED277DepositTerms())});
    return t;
}

const EdTable& tED280() {
    using T = gED280;
    static const EdTable t =
        infoTable<T>("ED280", {IDENTITY(T, Opt), ED_ROW(T, EDCREATIONTIME, "EDCreationTime", Text),
                               ED_ROW(T, ORGBIC, "OrgBIC", Text).then([](cUFEBC& u, void* r) {
                                   // s starts empty and is assigned whatever the lookup did, so a
                                   // name left from an earlier BIC is replaced. The name goes to
                                   // its own member, and ORGBIC keeps the code that is written.
                                   auto& g = *static_cast<T*>(r);
                                   std::string s;
                                   u.mGetBankNameByBIC(g.ORGBIC.view(), s);
                                   g.SZORGBIC = s;
                               }),
                               ED_ROW(T, BICPBR, "BICPBR", Text).then([](cUFEBC& u, void* r) {
                                   auto& g = *static_cast<T*>(r);
                                   std::string s;
                                   u.mGetBankNameByBIC(g.BICPBR.view(), s);
                                   g.SZBICPBR = s;
                               }),
                               ED_ROW(T, NAMECLIENT, "NameClient", Text),
                               ED_ROW(T, GSIGVALUE, "SigValue", SigValue),
                               ED_BLOCK(T, GINITIALED, "InitialED", tEDRef("InitialED"))});
    return t;
}

} // namespace tq

#undef SIG
#undef IDENTITY
