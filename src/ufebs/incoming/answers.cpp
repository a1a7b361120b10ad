// The answer types: field tables, readers and day loaders through the registry.
#include "ufebs/incoming/answers.h"

#include "platform/text_trim.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_rows.h"
#include "ufebs/core/pooled_text.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/incoming_windows.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>

namespace tq {

namespace {

// The text of a code from its list into the field beside the code (empty when not listed).
template <std::size_t N>
void codeTextInto(cUFEBC& u, const char* list, std::string_view code, stext<N>& out) {
    // The lookup fills a local string that starts empty, and out is assigned whatever the lookup
    // did, so a text from an earlier read of the same record cannot stay behind.
    std::string s;
    u.mGetCodeText(list, code, s);
    out = pooledText<N>(s);
}

// A control time in UTC ("Z") shifted past midnight (or before it) belongs to the next (or the
// previous) day: the date takes the carry, the time stays within the day.
void carryMidnight(int32_t& date, int32_t& time) {
    // Times are counted in hundredths of a second, so a day is 24 * 3600 * 100 = 8640000 units.
    constexpr int32_t kDay = 24 * 3600 * 100;
    // Zero in either value means it is not set, so there is nothing to carry; without this test a
    // time of 0 would be turned into a full day on the previous date.
    if (date == 0 || time == 0)
        return;
    // A time of 9360000 (26 hours) becomes 720000 (2 hours) on the next date. A time of exactly
    // 8640000 is left alone, since the range kept here is 1 to 8640000.
    while (time > kDay) {
        time -= kDay;
        ++date;
    }
    // A time of -360000 (one hour before the day starts) becomes 8280000 (23 hours) on the
    // previous date.
    while (time < 1) {
        time += kDay;
        --date;
    }
}

} // namespace

// The lambda builds the table on the first call and the static keeps it, so later calls return the
// same object. addType stores the table's address in the type's reader, which holds only because
// the table lives until the program ends. The other table functions below are built in the same
// way.
const EdTable& tED201() {
    static const EdTable t = [] {
        EdTable x = edTable<gED201>(
            "ED201", {
                         ED_ROW(gED201, XMLNS, "xmlns", Xmlns).reportsPrefixed(),
                         ED_ROW(gED201, EDNO, "EDNo", Whole).F(),
                         ED_ROW(gED201, EDDATE, "EDDate", Date).F(),
                         ED_ROW(gED201, EDAUTHOR, "EDAuthor", Text).F(),
                         ED_ROW(gED201, EDRECEIVER, "EDReceiver", Text),
                         ED_ROW(gED201, CTRLCODE, "CtrlCode", Text).F(),
                         ED_ROW(gED201, CTRLTIME, "CtrlTime", Text).then([](cUFEBC& u, void* r) {
                             // The hook gets the record untyped; the cast is right only because
                             // this table is used with gED201 records, a pairing that addType has
                             // to keep.
                             auto& g = *static_cast<gED201*>(r);
                             // The text in CTRLTIME stays as received, and the date and time
                             // parsed from it go into two fields of their own.
                             u.mXML_DeformatDateTime(g.CTRLTIME.view(), g.LCTRLDATE, g.LCTRLTIME);
                             // The length is tested before index 19 is read. A text such as
                             // 2024-05-17T21:30:00Z has 20 characters with the Z last, so it may
                             // need the carry; a text without the Z keeps the date and time as
                             // parsed.
                             if (g.CTRLTIME.size() == 20 && g.CTRLTIME.view()[19] == 'Z')
                                 carryMidnight(g.LCTRLDATE, g.LCTRLTIME);
                         }),
                         ED_ROW(gED201, ANNOTATION, "Annotation", Text).elem().crlf(),
                         ED_ROW(gED201, ERRORDIAGNOSTIC, "ErrorDiagnostic", Text).elem().crlf(),
                         ED_ROW(gED201, MSGID, "MsgID", Text).elem(),
                         ED_BLOCK(gED201, GEDREFID, "EDRefID", tEDRef("EDRefID")),
                         ED_ROW(gED201, GSIGVALUE, "SigValue", SigValue),
                     });
        edFileIdAt<gED201>(x);
        return x;
    }();
    return t;
}

// The order of the rows matters for writing as well as for reading, so a row should not be moved
// just for tidiness.
const EdTable& tED204() {
    static const EdTable t = [] {
        EdTable x = edTable<gED204>(
            "ED204", {
                         ED_ROW(gED204, XMLNS, "xmlns", Xmlns),
                         ED_ROW(gED204, EDNO, "EDNo", Whole).F(),
                         ED_ROW(gED204, EDDATE, "EDDate", Date).F(),
                         ED_ROW(gED204, EDAUTHOR, "EDAuthor", Text).F(),
                         ED_ROW(gED204, EDRECEIVER, "EDReceiver", Text),
                         ED_ROW(gED204, CODE, "Code", Text).F().then([](cUFEBC& u, void* r) {
                             auto& g = *static_cast<gED204*>(r);
                             // The readable text is looked up as soon as the code is read, so
                             // whoever shows the record needs no lookup of their own.
                             std::string s;
                             u.mGetCodeText("Code", g.CODE.view(), s);
                             g.SZCODE = s;
                         }),
                         // The code stands before the children when the recall is written.
                         ED_ROW(gED204, GSIGVALUE, "SigValue", SigValue),
                         ED_BLOCK(gED204, GEDREFID, "EDRefID", tEDRef("EDRefID")),
                     });
        edFileIdAt<gED204>(x);
        return x;
    }();
    return t;
}

// The session number can come from two places, the SessionID attribute or the Session block. The
// row hook handles the first, and afterAll falls back to the second once the whole message has
// been read.
const EdTable& tED205() {
    static const EdTable t = [] {
        EdTable x = edTable<gED205>(
            "ED205", {
                         ED_ROW(gED205, XMLNS, "xmlns", Xmlns).reportsPrefixed(),
                         ED_ROW(gED205, EDNO, "EDNo", Whole).F(),
                         ED_ROW(gED205, EDDATE, "EDDate", Date).F(),
                         ED_ROW(gED205, EDAUTHOR, "EDAuthor", Text).F(),
                         ED_ROW(gED205, EDRECEIVER, "EDReceiver", Text),
                         ED_ROW(gED205, STATUSSTATECODE, "StatusStateCode", Text)
                             .F()
                             .then([](cUFEBC& u, void* r) {
                                 auto& g = *static_cast<gED205*>(r);
                                 std::string s;
                                 // The status has its own lookup, separate from the general code
                                 // lists that codeTextInto uses.
                                 u.mGetStatusStateCodeText(g.STATUSSTATECODE.view(), s);
                                 g.SZSTATUS = pooledText<255>(s);
                             }),
                         ED_ROW(gED205, BALANCE, "Balance", Amount),
                         ED_ROW(gED205, CTRLCODE, "CtrlCode", Text),
                         ED_ROW(gED205, SZCTRLTIME, "CtrlTime", Text).then([](cUFEBC& u, void* r) {
                             auto& g = *static_cast<gED205*>(r);
                             // Only the full UTC form yyyy-mm-ddThh:mm:ssZ is read.
                             g.CTRLDATE = g.CTRLTIME = 0;
                             // The two zeros set above are what remains for any other length, for
                             // example 2024-05-17T21:30:00+03:00 with its 25 characters; the text
                             // itself is still kept in SZCTRLTIME.
                             if (g.SZCTRLTIME.size() != 20)
                                 return;
                             u.mXML_DeformatDateTime(g.SZCTRLTIME.view(), g.CTRLDATE, g.CTRLTIME);
                             // Index 19 exists here because the length has just been found to be
                             // 20. The carry comes after the parsing, since it works on the parsed
                             // date and time.
                             if (g.SZCTRLTIME.view()[19] == 'Z')
                                 carryMidnight(g.CTRLDATE, g.CTRLTIME);
                         }),
                         ED_ROW(gED205, SZSESSIONID, "SessionID", Text).then([](cUFEBC&, void* r) {
                             auto& g = *static_cast<gED205*>(r);
                             // The session is held twice, as the text received and as a number;
                             // code that changes one must change the other.
                             g.SESSIONID = edParseWhole(g.SZSESSIONID.view());
                         }),
                         ED_ROW(gED205, REQSETTLEMENTDATE, "ReqSettlementDate", Date),
                         ED_ROW(gED205, ANNOTATION, "Annotation", Text).elem().crlf(),
                         ED_ROW(gED205, ERRORDIAGNOSTIC, "ErrorDiagnostic", Text).elem().crlf(),
                         ED_BLOCK(gED205, GINITIALED, "InitialED", tEDRef("InitialED")),
                         ED_BLOCK(gED205, GEDREFID, "EDRefID", tEDRef("EDRefID")),
                         ED_BLOCK(gED205, GUNSATISFIEDCONDITIONS, "UnsatisfiedConditions",
                                  tUnsatisfiedConditions()),
                         ED_BLOCK(gED205, GCANCELLATIONDETAILS, "CancellationDetails",
                                  tCancellationDetails()),
                         ED_BLOCK(gED205, GPARTIALPAYMENTINFO, "PartialPaymentInfo",
                                  tPartialPaymentInfo()),
                         ED_BLOCK(gED205, GSESSION, "Session", tSession()),
                         ED_ROW(gED205, GSIGVALUE, "SigValue", SigValue),
                     });
        edFileIdAt<gED205>(x);
        // This has to wait until all rows are read, because the Session block is a child element
        // and is not yet filled when the attribute hooks run.
        x.afterAll = [](cUFEBC&, void* r) {
            auto& g = *static_cast<gED205*>(r);
            // The attribute wins when both are present. The block is used only when the attribute
            // is empty and the block has a value, so a message with neither keeps its empty text.
            if (g.SZSESSIONID.empty() && !g.GSESSION.SESSIONID.empty()) {
                g.SZSESSIONID = g.GSESSION.SESSIONID.view();
                // The SessionID row's hook worked on the attribute, so the number has to be worked
                // out again from the text just copied.
                g.SESSIONID = edParseWhole(g.SZSESSIONID.view());
            }
        };
        return x;
    }();
    return t;
}

// As in ED205, the session may be given by an attribute or by a nested block, here the Session
// inside ProcessingDetails.
const EdTable& tED206() {
    static const EdTable t = [] {
        EdTable x = edTable<gED206>(
            "ED206",
            {
                ED_ROW(gED206, XMLNS, "xmlns", Xmlns).reportsPrefixed(),
                ED_ROW(gED206, EDNO, "EDNo", Whole).F(),
                ED_ROW(gED206, EDDATE, "EDDate", Date).F(),
                ED_ROW(gED206, EDAUTHOR, "EDAuthor", Text).F(),
                ED_ROW(gED206, EDRECEIVER, "EDReceiver", Text),
                ED_ROW(gED206, ACC, "Acc", Text),
                ED_ROW(gED206, BICCORR, "BICCorr", Text),
                ED_ROW(gED206, SUM, "Sum", Amount).F(),
                ED_ROW(gED206, TRANSDATE, "TransDate", Date),
                ED_ROW(gED206, TRANSTIME, "TransTime", TimeShift),
                ED_ROW(gED206, CORRACC, "CorrAcc", Text),
                ED_ROW(gED206, DC, "DC", Whole).oneOf("1|2"),
                ED_ROW(gED206, VDKCODE, "VDKCode", Text),
                ED_ROW(gED206, PAYTKIND, "PaytKind", Text).then([](cUFEBC& u, void* r) {
                    auto& g = *static_cast<gED206*>(r);
                    // The code itself stays in PAYTKIND; only its text goes into the field beside
                    // it.
                    codeTextInto(u, "PaytKind", g.PAYTKIND.view(), g.SZPAYTKIND);
                }),
                ED_ROW(gED206, ACTUALRECEIVER, "ActualReceiver", Text),
                ED_ROW(gED206, SESSIONID, "SessionID", Text).then([](cUFEBC&, void* r) {
                    auto& g = *static_cast<gED206*>(r);
                    // LSESSIONID is the numeric twin of SESSIONID, and afterAll sets both again
                    // when the value comes from the processing details.
                    g.LSESSIONID = edParseWhole(g.SESSIONID.view());
                }),
                ED_ROW(gED206, SYSTEMCODE, "SystemCode", Text).then([](cUFEBC& u, void* r) {
                    auto& g = *static_cast<gED206*>(r);
                    codeTextInto(u, "SystemCode", g.SYSTEMCODE.view(), g.SZSYSTEMCODE);
                }),
                ED_ROW(gED206, VDKSUM, "VDKSum", Amount),
                ED_BLOCK(gED206, GACCDOC, "AccDoc", tAccDoc()),
                ED_BLOCK(gED206, GEDREFID, "EDRefID", tEDRef("EDRefID")),
                ED_BLOCK(gED206, GPROCESSINGDETAILS, "ProcessingDetails", tProcessingDetails()),
                ED_ROW(gED206, GSIGVALUE, "SigValue", SigValue),
            });
        edFileIdAt<gED206>(x);
        x.afterAll = [](cUFEBC&, void* r) {
            // Without the attribute, the run is the one the processing details name.
            auto& g = *static_cast<gED206*>(r);
            // Trailing spaces are cut before the test, so an attribute holding only blanks counts
            // as missing and lets the nested session take its place.
            if (trimRight(g.SESSIONID.view()).empty() &&
                !g.GPROCESSINGDETAILS.GSESSION.SESSIONID.empty()) {
                g.SESSIONID = g.GPROCESSINGDETAILS.GSESSION.SESSIONID.view();
                g.LSESSIONID = edParseWhole(g.SESSIONID.view());
            }
        };
        return x;
    }();
    return t;
}

// The entries of EDInfo are filtered by their sum: the condition on the list holds only for a sum
// other than zero. Those that are read get their parent's status and key in afterAll, so they can
// stand alone in the day-wide list.
const EdTable& tED207() {
    static const EdTable t = [] {
        EdTable x = edTable<gED207>(
            "ED207",
            {
                ED_ROW(gED207, XMLNS, "xmlns", Xmlns).reportsPrefixed(),
                ED_ROW(gED207, EDNO, "EDNo", Whole).F(),
                ED_ROW(gED207, EDDATE, "EDDate", Date).F(),
                ED_ROW(gED207, EDAUTHOR, "EDAuthor", Text).F(),
                ED_ROW(gED207, EDRECEIVER, "EDReceiver", Text),
                ED_ROW(gED207, STATUSCODE, "StatusCode", Text).F().then([](cUFEBC& u, void* r) {
                    auto& g = *static_cast<gED207*>(r);
                    std::string s;
                    u.mGetStatusCodeText(g.STATUSCODE.view(), s);
                    // afterAll copies this text into the entries, so it must be set by the time
                    // the rows are finished.
                    g.SZSTATUSCODE = s;
                }),
                ED_ROW(gED207, QUANTITYED, "QuantityED", Whole),
                ED_ROW(gED207, SUM, "Sum", Amount),
                ED_ROW(gED207, EDDAYNO, "EDDayNo", Whole),
                ED_ROW(gED207, MESSAGENO, "MessageNo", Whole),
                ED_BLOCK(gED207, GPARTINFO, "PartInfo", tPartInfo()),
                ED_BLOCK(gED207, GINITIALED, "InitialED", tEDRef("InitialED")),
                ED_LIST(gED207, PQEDINFO, "EDInfo", tEDInfo(), tqEDInfo)
                    .onlyWhen(
                        [](const void* e) { return static_cast<const tqEDInfo*>(e)->SUM.v != 0; }),
                ED_ROW(gED207, GSIGVALUE, "SigValue", SigValue),
            });
        edFileIdAt<gED207>(x);
        // The parent's fields are copied only after the whole message is read, when both the
        // status text and the list of entries are complete.
        x.afterAll = [](cUFEBC&, void* r) {
            auto& g = *static_cast<gED207*>(r);
            // The loop takes a reference because it changes the entries in place; with a copy, the
            // parent's data would be lost.
            for (tqEDInfo& e : g.PQEDINFO) {
                e.ED_TYPEPARENT = "ED207";
                e.STATUSCODE = g.STATUSCODE.view();
                e.SZSTATUSCODE = g.SZSTATUSCODE.view();
                // The number, date and author together are the key by which an entry leads back to
                // its message, so all three must be copied.
                e.GEDPARENTID.EDNO = g.EDNO;
                e.GEDPARENTID.EDDATE = g.EDDATE;
                e.GEDPARENTID.EDAUTHOR = g.EDAUTHOR.view();
                e.GFILEPOS.ID = g.GFILEPOS.ID;
            }
        };
        return x;
    }();
    return t;
}

// A statement with its list of entries. The list's condition holds only for an entry that names a
// correspondent BIC, and afterAll then ties each entry to the statement.
const EdTable& tED211() {
    static const EdTable t = [] {
        EdTable x = edTable<gED211>(
            "ED211",
            {
                ED_ROW(gED211, XMLNS, "xmlns", Xmlns),
                ED_ROW(gED211, EDNO, "EDNo", Whole).F(),
                ED_ROW(gED211, EDDATE, "EDDate", Date).F(),
                ED_ROW(gED211, EDAUTHOR, "EDAuthor", Text).F(),
                ED_ROW(gED211, EDRECEIVER, "EDReceiver", Text),
                ED_ROW(gED211, ABSTRACTKIND, "AbstractKind", Whole).then([](cUFEBC& u, void* r) {
                    auto& g = *static_cast<gED211*>(r);
                    std::string s;
                    // This lookup takes the kind as a number, not as text, since the row is read
                    // as a whole number.
                    u.mGetAbstractKindText(g.ABSTRACTKIND, s);
                    g.SZABSTRACTKIND = s;
                }),
                ED_ROW(gED211, SZINQUIRYSESSION, "InquirySession", Text).then([](cUFEBC&, void* r) {
                    auto& g = *static_cast<gED211*>(r);
                    // The text is kept beside the number because afterAll hands the text on to the
                    // entries.
                    g.INQUIRYSESSION = edParseWhole(g.SZINQUIRYSESSION.view());
                }),
                ED_ROW(gED211, ACC, "Acc", Text),
                ED_ROW(gED211, ENTERBAL, "EnterBal", Amount),
                ED_ROW(gED211, DEBETSUM, "DebetSum", Amount),
                ED_ROW(gED211, CREDITSUM, "CreditSum", Amount),
                ED_ROW(gED211, OUTBAL, "OutBal", Amount),
                ED_ROW(gED211, RESERVEDSUM, "ReservedSum", Amount),
                ED_ROW(gED211, CREDITLIMITSUM, "CreditLimitSum", Amount),
                ED_ROW(gED211, BIC, "BIC", Text),
                ED_ROW(gED211, ENDTIME, "EndTime", TimeShift),
                ED_ROW(gED211, BEGINTIME, "BeginTime", TimeShift),
                ED_ROW(gED211, ABSTRACTDATE, "AbstractDate", Date),
                ED_ROW(gED211, TRANSDATE, "TransDate", Date),
                ED_ROW(gED211, LASTMOVETDATE, "LastMovetDate", Date),
                ED_ROW(gED211, RTGSUNCONFIRMEDED, "RTGSUnconfirmedED", Decimal),
                ED_ROW(gED211, RTGSTULIQUIDITY, "RTGSTULiquidity", Decimal),
                ED_ROW(gED211, RTGSREDISTLIQUIDCODE, "RTGSRedistLiquidCode", Text),
                ED_ROW(gED211, ARRESTSUM, "ArrestSum", Amount),
                ED_BLOCK(gED211, GINITIALED, "InitialED", tEDRef("InitialED")),
                ED_BLOCK(gED211, GPARTINFO, "PartInfo", tPartInfo()),
                ED_LIST(gED211, PQTRANSINFO, "TransInfo", tTransInfo(), tqTransInfo)
                    .onlyWhen([](const void* e) {
                        return !static_cast<const tqTransInfo*>(e)->BICCORR.empty();
                    }),
                ED_ROW(gED211, GSIGVALUE, "SigValue", SigValue),
            });
        edFileIdAt<gED211>(x);
        // loadAnswer moves these entries out of the statement into the day-wide list, so whatever
        // they need from the statement must be copied into them here, before the two are parted.
        x.afterAll = [](cUFEBC&, void* r) {
            auto& g = *static_cast<gED211*>(r);
            // Each entry carries its statement's session as the statement writes it.
            for (tqTransInfo& e : g.PQTRANSINFO) {
                e.INQUIRYSESSION = g.SZINQUIRYSESSION.view();
                // loadAnswer sets the file identifier again from its own context on the entries
                // that go into the day-wide list.
                e.GFILEPOS.ID = g.GFILEPOS.ID;
                // After the move this key is the entry's link to its statement.
                e.GEDPARENTID.EDNO = g.EDNO;
                e.GEDPARENTID.EDDATE = g.EDDATE;
                e.GEDPARENTID.EDAUTHOR = g.EDAUTHOR.view();
            }
        };
        return x;
    }();
    return t;
}

// The probe message has no derived fields and no hooks; CreationDateTime is kept as plain text.
// Its writer and viewer are added in registerUfebsAnswers.
const EdTable& tED999() {
    static const EdTable t = [] {
        EdTable x =
            edTable<gED999>("ED999", {
                                         ED_ROW(gED999, XMLNS, "xmlns", Xmlns),
                                         ED_ROW(gED999, EDNO, "EDNo", Whole).F(),
                                         ED_ROW(gED999, EDDATE, "EDDate", Date).F(),
                                         ED_ROW(gED999, EDAUTHOR, "EDAuthor", Text).F(),
                                         ED_ROW(gED999, CREATIONDATETIME, "CreationDateTime", Text),
                                         ED_ROW(gED999, GSIGVALUE, "SigValue", SigValue),
                                     });
        edFileIdAt<gED999>(x);
        return x;
    }();
    return t;
}

int mED999_2_XML(cUFEBC& u, std::string& buf, int level, gED999& r) {
    // The namespace is set in the caller's record, whatever it held before, which is why r is not
    // const and why the registry's writer passes a copy.
    r.XMLNS = "urn:cbr-ru:ed:v2.0";
    edWriteMessage(u, tED999(), &r, buf, level);
    return 1;
}

int mViewED999(cUFEBC& u, gED999& r, int mode) {
    // Modes 1 and 3 need a file name, and one is made only when the record has none, so a name
    // already given is kept. Other modes leave the field untouched.
    if ((mode == 1 || mode == 3) && r.GFILEPOS.SZFN.empty())
        r.GFILEPOS.SZFN = edDefaultFileName(u, *edRegistry().find("ED999"), &r);
    // Mode 3 ends here with 1 and opens no window; its only effect is the file name above.
    if (mode == 3)
        return 1;
    // Without bound windows the caller gets UFEBS_NOT_AVAILABLE, which it must tell apart from a
    // window's own result.
    IncomingWindows* w = IncomingWindows::bound();
    return w ? w->viewED999(u, r, mode) : UFEBS_NOT_AVAILABLE;
}

// Each probe of the day is matched with the ED201 that refers to it, and the answer's main fields
// are copied into the probe. The function can be run again after more messages are loaded, since
// every reply is worked out afresh.
int mLinkAnswersED999(cUFEBC& u) {
    auto* probes = u.PQof<gED999>("ED999");
    auto* answers = u.PQof<gED201>("ED201");
    if (!probes)
        return 0;
    for (gED999& p : *probes) {
        // The reply is cleared before the answers are looked at, so a probe whose answer has gone,
        // or a day without an ED201 list, does not keep an old reply.
        p.GREPLY = gReply999{};
        if (!answers)
            continue;
        for (const gED201& a : *answers) {
            // The answer's EDRefID must agree with the probe in number, date and author; a number
            // alone is not enough, as another author or day may use the same one.
            if (a.GEDREFID.EDNO != p.EDNO || a.GEDREFID.EDDATE != p.EDDATE ||
                a.GEDREFID.EDAUTHOR.view() != p.EDAUTHOR.view())
                continue;
            p.GREPLY.EDTYPE = 201;
            p.GREPLY.CTRLCODE = a.CTRLCODE.view();
            // The time comes from the parsed field, already carried past midnight, not from the
            // text CTRLTIME.
            p.GREPLY.CTRLTIME = a.LCTRLTIME;
            p.GREPLY.ANNOTATION = a.ANNOTATION.view();
            // GEDREF holds the answer's own key, not the reference back to the probe, so the
            // answer can be found from the probe.
            p.GREPLY.GEDREF.EDNO = a.EDNO;
            p.GREPLY.GEDREF.EDDATE = a.EDDATE;
            p.GREPLY.GEDREF.EDAUTHOR = a.EDAUTHOR.view();
            // The first matching answer in the day list is taken; later ones for the same probe
            // are ignored.
            break;
        }
    }
    return 0;
}

namespace {

// The day loader every answer type shares: the date check (unless told to skip it), the
// duplicate rule, then a copy into the type's day list with the file identifier.
int loadAnswer(cUFEBC& u, const EdAny& msg, const EdLoadContext& at) {
    // The record is untyped here, so its number, date and author are reached through the type's
    // description; this lets one loader serve all the answer types.
    const EdType& t = *msg.type;
    const void* rec = msg.rec.get();
    const int32_t fileId = at.fileId;
    // The checks come before anything is added, so a refused message leaves the day lists as they
    // were.
    if (at.checkDate && !u.mCheckEDDate(t.name + " EDDate", edDate(t, rec)))
        return -1;
    if (u.mXML_CheckUniqueED(at, edAuthor(t, rec), edDate(t, rec), t.name, t.name, edNo(t, rec)) !=
        0)
        return -1;
    // A type without a day list is refused with -1, the same result as a failed check.
    EdDayList* l = u.PQ(t.name);
    if (!l)
        return -1;
    // A statement's entries live once, in the day-wide list, where each carries its statement's
    // key: they move there instead of being copied with the statement and again into the list.
    std::vector<tqTransInfo> entries;
    // The swap empties the message's own list, so the add below copies a statement without
    // entries. It must therefore stand before the add.
    if (t.name == "ED211")
        entries.swap(static_cast<gED211*>(msg.rec.get())->PQTRANSINFO);
    // add gives the place of the new row and at gives its address; the changes below go to that
    // stored row, not to the message.
    void* added = l->at(l->add(rec));
    // A caller that keeps its message keeps the entries too; the day's statement row goes
    // without them either way.
    if (t.name == "ED211" && !at.take)
        static_cast<gED211*>(msg.rec.get())->PQTRANSINFO = entries;
    // A negative offset means the type has no place for the file identifier. Otherwise the offset
    // is counted in bytes from the start of the record, hence the char pointer.
    if (t.offFileId >= 0)
        *reinterpret_cast<int32_t*>(static_cast<char*>(added) + t.offFileId) = fileId;
    if (t.name == "ED207") {
        // The loop variable is a copy on purpose: the identifier is set on the entry that goes
        // into the day-wide list, while the stored message keeps its own list.
        for (tqEDInfo e : static_cast<gED207*>(added)->PQEDINFO) {
            e.GFILEPOS.ID = fileId;
            u.PQEDINFO->add(e);
        }
    } else if (t.name == "ED211") {
        // The entries were given back to a keeping caller before this point, so the identifier is
        // set only on those bound for the day list.
        for (tqTransInfo& e : entries)
            e.GFILEPOS.ID = fileId;
        // If a first statement brings 300 entries, they are swapped in without copying; a second
        // with 200 is moved in behind them and the list holds 500.
        auto& day = u.PQTRANSINFO->items();
        // The day's first statement hands its entries over whole; a later one adds to them.
        // The list grows by its own rule (doubling): room made to the exact size for every
        // statement would move the whole day's entries once per statement.
        if (day.empty())
            day.swap(entries);
        else
            day.insert(day.end(), std::make_move_iterator(entries.begin()),
                       std::make_move_iterator(entries.end()));
    }
    return 0;
}

// Registers one answer type: the description comes from the record type and its table, and the
// reader, loader, release and view are then set on it. T must be the type the table was built for,
// since the functions below cast untyped records to it.
template <class T> void addType(const char* name, int number, const EdTable& table) {
    EdType t = edTypeOf<T>(name, number, table);
    // The reader captures this pointer by value; capturing the local description or a copy of the
    // table would be wrong or costly, while the static table stays where it is.
    const EdTable* tb = &table;
    t.read = [tb](cUFEBC& u, void* rec, tqXML& q, std::size_t& pos, int32_t fileId) {
        return edRead(u, *tb, rec, q, pos, fileId);
    };
    const std::string nm = name;
    t.load = &loadAnswer;
    // The answers come alone or in the service packet.
    t.carriedBy = {{"PacketESID"}};
    // True for ED206 alone among the types registered here.
    t.runFromPacket = nm == "ED206";
    // Assigning a fresh T drops the texts and lists the record held but leaves the record itself
    // in place, ready for use again.
    t.release = [](void* rec) {
        *static_cast<T*>(rec) = T{};
        return 0;
    };
    // The day's entry with the key in view mode: every one for ED201 and ED211, else the first.
    const bool every = nm == "ED201" || nm == "ED211";
    // The name and the flag are captured by value because the lambda is called long after addType
    // has returned.
    t.viewByRef = [nm, every](cUFEBC& u, std::string_view author, int32_t date, int32_t no) {
        auto* l = u.PQof<T>(nm);
        if (!l)
            return 0;
        for (const T& r : *l) {
            // All three parts of the key must agree, and the author is compared exactly, without
            // trimming.
            if (r.EDNO != no || r.EDDATE != date || r.EDAUTHOR.view() != author)
                continue;
            // The view works on a new record with the entry copied into it, so nothing done there
            // changes the entry in the day list.
            EdAny a = edRegistry().make(nm);
            *static_cast<T*>(a.rec.get()) = r;
            edRegistry().view(u, a, 0);
            // Only ED201 and ED211 go on to the next entry with the same key; for the others one
            // window is enough.
            if (!every)
                break;
        }
        return 0;
    };
    // The description is moved into the registry, so t must not be used after this line.
    edRegistry().add(std::move(t));
}

} // namespace

// The types must be added before ED999 is amended, since the amendments look the type up by name.
void registerUfebsAnswers() {
    addType<gED201>("ED201", 201, tED201());
    addType<gED204>("ED204", 204, tED204());
    addType<gED205>("ED205", 205, tED205());
    addType<gED206>("ED206", 206, tED206());
    addType<gED207>("ED207", 207, tED207());
    addType<gED211>("ED211", 211, tED211());
    addType<gED999>("ED999", 999, tED999());
    edRegistry().amend("ED999", [&](EdType& t) {
        t.write = [](cUFEBC& u, const void* rec, std::string& out, int level) {
            // The writer gets a const record, but mED999_2_XML sets the namespace in the one it is
            // given, so a copy is written and the caller's stays as it was.
            gED999 r = *static_cast<const gED999*>(rec);
            return mED999_2_XML(u, out, level, r);
        };
    });
    edRegistry().amend("ED999", [&](EdType& t) {
        t.view = [](cUFEBC& u, void* rec, int mode) {
            // Here the caller's record is passed on itself, so a file name chosen by mViewED999
            // remains in it afterwards.
            return mViewED999(u, *static_cast<gED999*>(rec), mode);
        };
    });
}

} // namespace tq
