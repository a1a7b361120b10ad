// Field tables of the service messages this library declares.
#include "ufebs/service/service_tables.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_rows.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/service/service_records.h"

#include <cstddef>
#include <string>

namespace tq {

namespace {

// Builds the field tables that tie the XML names of ED208, ED209, ED213, ED215 and ED245 to
// members of their records by offset. Each table is a function-local static, built on first use
// and handed out by reference, so rows can point to nested tables for the life of the program. Row
// hooks turn codes in the record into readable text through cUFEBC and DayServices, and the rows
// of those text members are neither read nor written. ED213 and ED215 also have a final step over
// the whole record, which derives values from the inner payment or marks copies with their
// parent's key.
template <std::size_t N>
void codeText(cUFEBC& u, const char* list, std::string_view code, cstring<N>& out) {
    // The lookup fills a std::string, which is then assigned to the record's fixed-width text. The
    // assignment is made whatever the lookup left in s, so text from an earlier code does not stay
    // in out.
    std::string s;
    u.mGetCodeText(list, code, s);
    out = s;
}
// The counterpart of codeText for participants: the name comes from the directory kept by
// DayServices, not from a code list. The hooks for ED213's author and receiver share it.
template <std::size_t N> void nameByUIS(cUFEBC& u, std::string_view uis, cstring<N>& out) {
    std::string s;
    DayServices::mGetNameByUIS(u, uis, s);
    out = s;
}

const EdTable& tSigPassed() {
    // Only the namespace is described, so the record has nowhere to keep the code itself. The
    // table must be static because sigSkipRow stores its address.
    static const EdTable t = edTable<gSigPassed>(
        "SigValue", {edRow("xmlns", "XMLNS", EdKind::Xmlns, offsetof(gSigPassed, XMLNS),
                           sizeof(gSigPassed::XMLNS))});
    return t;
}

} // namespace

// The SigValue element a type passes over: read into the record's scratch block, never
// written or shown.
EdRow sigSkipRow(std::size_t offset) {
    // The offset must be that of a gSigPassed member in the record that owns the row, since the
    // row's size is taken from that type whatever the offset points at.
    EdRow r = edRow("SigValue", "", EdKind::Block, offset, sizeof(gSigPassed));
    r.nested = &tSigPassed();
    // The flag is added with |= so that whatever flags edRow has set are kept.
    r.flags |= EDF_NOWRITE;
    return r;
}

const EdTable& tED208() {
    // The table is assembled in a lambda so that edFileIdAt can still change x before the result
    // becomes the const static. The other message tables follow the same pattern.
    static const EdTable t = [] {
        EdTable x = edTable<gED208>(
            "ED208",
            {
                ED_ROW(gED208, XMLNS, "xmlns", Xmlns),
                ED_ROW(gED208, EDNO, "EDNo", Whole).F(),
                ED_ROW(gED208, EDDATE, "EDDate", Date).F(),
                ED_ROW(gED208, EDAUTHOR, "EDAuthor", Text).F(),
                ED_ROW(gED208, EDRECEIVER, "EDReceiver", Text),
                ED_ROW(gED208, RESULTCODE, "ResultCode", Text).F().then([](cUFEBC& u, void* r) {
                    auto& g = *static_cast<gED208*>(r);
                    codeText(u, "ResultCode", g.RESULTCODE.view(), g.SZRESULTCODE);
                }),
                ED_ROW(gED208, SZRESULTCODE, "", Text).noRead().noWrite(),
                ED_ROW(gED208, CTRLCODE, "CtrlCode", Text).then([](cUFEBC& u, void* r) {
                    auto& g = *static_cast<gED208*>(r);
                    // The control code is looked up in the list named "Error", not in one named
                    // after the attribute as the result code is.
                    codeText(u, "Error", g.CTRLCODE.view(), g.SZCTRLCODE);
                }),
                ED_ROW(gED208, SZCTRLCODE, "", Text).noRead().noWrite(),
                ED_ROW(gED208, ANNOTATION, "Annotation", Text).elem().crlf(),
                ED_BLOCK(gED208, GEDREFID, "EDRefID", tEDRef("EDRefID")),
                sigSkipRow(offsetof(gED208, SIGSKIP)),
            });
        edFileIdAt<gED208>(x);
        return x;
    }();
    return t;
}

const EdTable& tED209() {
    static const EdTable t = [] {
        EdTable x = edTable<gED209>(
            "ED209", {
                         ED_ROW(gED209, XMLNS, "xmlns", Xmlns),
                         ED_ROW(gED209, EDNO, "EDNo", Whole).F(),
                         ED_ROW(gED209, EDDATE, "EDDate", Date).F(),
                         ED_ROW(gED209, EDAUTHOR, "EDAuthor", Text).F(),
                         ED_ROW(gED209, EDRECEIVER, "EDReceiver", Text),
                         ED_ROW(gED209, OPERATINGMODECODE, "OperatingModeCode", Text)
                             .F()
                             .then([](cUFEBC& u, void* r) {
                                 auto& g = *static_cast<gED209*>(r);
                                 // The whole stored code goes into the lookup, while the window
                                 // for this type prints only its first two characters beside the
                                 // text.
                                 codeText(u, "OperatingModeCode", g.OPERATINGMODECODE.view(),
                                          g.SZOPERATINGMODECODE);
                             }),
                         ED_ROW(gED209, SZOPERATINGMODECODE, "", Text).noRead().noWrite(),
                         ED_ROW(gED209, BEGINDATE, "BeginDate", Date),
                         ED_ROW(gED209, ENDDATE, "EndDate", Date),
                         ED_ROW(gED209, BIC, "BIC", Text).then([](cUFEBC& u, void* r) {
                             auto& g = *static_cast<gED209*>(r);
                             // The message supplies only the BIC. The bank's name comes from the
                             // directory at this point and is kept in SZBANKNAME, so the window
                             // needs no lookup of its own.
                             std::string s;
                             u.mGetBankNameByBIC(g.BIC.view(), s);
                             g.SZBANKNAME = s;
                         }),
                         ED_ROW(gED209, SZBANKNAME, "", Text).noRead().noWrite(),
                         ED_ROW(gED209, UIS, "UIS", Text),
                         ED_ROW(gED209, ACC, "Acc", Text),
                         ED_ROW(gED209, STOPPAGEREASON, "StoppageReason", Text),
                         ED_ROW(gED209, ANNOTATION, "Annotation", Text).elem().crlf(),
                         ED_BLOCK(gED209, GINITIALED, "InitialED", tEDRef("InitialED")),
                         sigSkipRow(offsetof(gED209, SIGSKIP)),
                     });
        edFileIdAt<gED209>(x);
        return x;
    }();
    return t;
}

const EdTable& tED213() {
    // Unlike the other messages here, this one keeps its SigValue in a real field, GSIGVALUE. The
    // inner request is held as a record of its own type, and RSUM and SZCLIENT have no XML name
    // because they are copied out of that request at the end.
    static const EdTable t = [] {
        EdTable x = edTable<gED213>(
            "ED213",
            {
                ED_ROW(gED213, XMLNS, "xmlns", Xmlns),
                ED_ROW(gED213, EDNO, "EDNo", Whole).F(),
                ED_ROW(gED213, EDDATE, "EDDate", Date).F(),
                ED_ROW(gED213, EDAUTHOR, "EDAuthor", Text).F().then([](cUFEBC& u, void* r) {
                    auto& g = *static_cast<gED213*>(r);
                    // The UIS code in EDAUTHOR stays as it was read; only the separate name member
                    // changes. The receiver is treated the same way below.
                    nameByUIS(u, g.EDAUTHOR.view(), g.SZEDAUTHOR);
                }),
                ED_ROW(gED213, SZEDAUTHOR, "", Text).noRead().noWrite(),
                ED_ROW(gED213, EDRECEIVER, "EDReceiver", Text).then([](cUFEBC& u, void* r) {
                    auto& g = *static_cast<gED213*>(r);
                    nameByUIS(u, g.EDRECEIVER.view(), g.SZEDRECEIVER);
                }),
                ED_ROW(gED213, SZEDRECEIVER, "", Text).noRead().noWrite(),
                ED_ROW(gED213, SZCLIENT, "", Text).noRead().noWrite(),
                ED_ROW(gED213, RSUM, "", Amount).noRead().noWrite(),
                ED_ROW(gED213, GSIGVALUE, "SigValue", SigValue),
                ED_ROW(gED213, GED103, "ED103", Any),
            });
        edFileIdAt<gED213>(x);
        // This has to wait for the whole record, because the inner request may still be unread
        // when the rows before it are handled.
        x.afterAll = [](cUFEBC&, void* r) {
            auto& g = *static_cast<gED213*>(r);
            // Without an inner request, or with one whose type has no field table, there is
            // nothing to read by name, so RSUM and SZCLIENT keep their values.
            if (!g.GED103 || !g.GED103.type->table)
                return;
            const EdTable& pt = *g.GED103.type->table;
            const std::string sum = edValueText(pt, g.GED103.rec.get(), "SUM");
            // Empty text is caught first because std::stoll throws on it; a request without a sum
            // gives RSUM zero. The number goes straight into edsum's raw value, with no scaling.
            g.RSUM.v = sum.empty() ? 0 : std::stoll(sum);
            // The slash steps into a nested block: the NAME member inside the request's GPAYER
            // block.
            g.SZCLIENT = edValueText(pt, g.GED103.rec.get(), "GPAYER/NAME");
        };
        return x;
    }();
    return t;
}

const EdTable& tED215() {
    static const EdTable t = [] {
        EdTable x = edTable<gED215>(
            "ED215",
            {
                ED_ROW(gED215, XMLNS, "xmlns", Xmlns),
                ED_ROW(gED215, EDNO, "EDNo", Whole).F(),
                ED_ROW(gED215, EDDATE, "EDDate", Date).F(),
                ED_ROW(gED215, EDAUTHOR, "EDAuthor", Text).F(),
                ED_ROW(gED215, EDRECEIVER, "EDReceiver", Text),
                ED_ROW(gED215, STATUSCODE, "StatusCode", Whole).then([](cUFEBC& u, void* r) {
                    auto& g = *static_cast<gED215*>(r);
                    // STATUSCODE is a number, so it is turned back into text for the lookup. A
                    // code written as 05 would be looked up as "5".
                    codeText(u, "StatusCode", std::to_string(g.STATUSCODE), g.SZSTATUSCODE);
                }),
                ED_ROW(gED215, SZSTATUSCODE, "", Text).noRead().noWrite(),
                ED_ROW(gED215, STATUSSTATECODE, "StatusStateCode", Text)
                    .then([](cUFEBC& u, void* r) {
                        auto& g = *static_cast<gED215*>(r);
                        // The status may come in either of two attributes. This one is parsed into
                        // the same STATUSCODE and looked up in the same list, so users of the
                        // record need only STATUSCODE and its text.
                        g.STATUSCODE = edParseWhole(g.STATUSSTATECODE.view());
                        codeText(u, "StatusCode", std::to_string(g.STATUSCODE), g.SZSTATUSCODE);
                    }),
                ED_ROW(gED215, QUANTITYED, "QuantityED", Whole),
                ED_ROW(gED215, SUM, "Sum", Amount),
                ED_BLOCK(gED215, GPARTINFO, "PartInfo", tPartInfo()),
                ED_BLOCK(gED215, GINITIALED, "InitialED", tEDRef("InitialED")),
                ED_LIST(gED215, PQEDCOPY, "EDCopy", tEDCopy(), tqEDCopy)
                    .onlyWhen([](const void* e) {
                        // A copy whose type stayed empty is kept out of the list, so later code
                        // can count on ED_TYPE being set in the entries read here.
                        return !static_cast<const tqEDCopy*>(e)->ED_TYPE.empty();
                    }),
                sigSkipRow(offsetof(gED215, SIGSKIP)),
            });
        edFileIdAt<gED215>(x);
        // Runs once the list and the message's own key are complete, since each copy below takes
        // values from both.
        x.afterAll = [](cUFEBC& u, void* r) {
            auto& g = *static_cast<gED215*>(r);
            for (tqEDCopy& c : g.PQEDCOPY) {
                u.mEDCopy_SetCommon(c);
                c.GFILEPOS.ID = g.GFILEPOS.ID;
                // The parent key is what ed215Rows compares first when it picks this message's
                // copies out of a day-wide list; the file ID set above serves as its fallback.
                // With number 15 in the message, each copy gets GEDPARENTID.EDNO 15.
                c.GEDPARENTID.EDNO = g.EDNO;
                c.GEDPARENTID.EDDATE = g.EDDATE;
                c.GEDPARENTID.EDAUTHOR = g.EDAUTHOR.view();
            }
        };
        return x;
    }();
    return t;
}

namespace {

const EdTable& tIMInfo() {
    // Both references use the same EDRefID layout and differ only in the element name handed to
    // tEDRef.
    static const EdTable t = edTable<tqIMInfo>(
        "IMInfo", {
                      ED_ROW(tqIMInfo, EDNO, "EDNo", Whole).F(),
                      ED_ROW(tqIMInfo, EDDATE, "EDDate", Date).F(),
                      ED_ROW(tqIMInfo, EDAUTHOR, "EDAuthor", Text).F(),
                      ED_BLOCK(tqIMInfo, GREFPACKETEID, "RefPacketEID", tEDRef("RefPacketEID")),
                      ED_BLOCK(tqIMInfo, GREFED273, "RefED273", tEDRef("RefED273")),
                  });
    return t;
}

const EdTable& tIMGroupInfo() {
    // The inner list drops messages whose EDNO is zero, so a group can hold fewer entries than its
    // IMGroupQuantity says. That quantity is kept as the text received and is not recounted.
    static const EdTable t = edTable<tqIMGroupInfo>(
        "IMGroupInfo",
        {
            ED_ROW(tqIMGroupInfo, EDTYPENO, "EDTypeNo", Text).F(),
            ED_ROW(tqIMGroupInfo, RECEIVERTYPECODE, "ReceiverTypeCode", Text)
                .F()
                .then([](cUFEBC& u, void* r) {
                    auto& g = *static_cast<tqIMGroupInfo*>(r);
                    // The receiver type's text is stored with the group, where mViewED245_Tree
                    // picks it up for the group's caption.
                    codeText(u, "ReceiverTypeCode", g.RECEIVERTYPECODE.view(),
                             g.SZRECEIVERTYPECODE);
                }),
            ED_ROW(tqIMGroupInfo, SZRECEIVERTYPECODE, "", Text).noRead().noWrite(),
            ED_ROW(tqIMGroupInfo, IMGROUPQUANTITY, "IMGroupQuantity", Text).F(),
            ED_LIST(tqIMGroupInfo, PQIMINFO, "IMInfo", tIMInfo(), tqIMInfo)
                .onlyWhen([](const void* e) { return static_cast<const tqIMInfo*>(e)->EDNO != 0; }),
        });
    return t;
}

} // namespace

const EdTable& tED245() {
    static const EdTable t = [] {
        // Building this table first calls tIMGroupInfo, which in turn calls tIMInfo, so the nested
        // tables exist before a row refers to them.
        EdTable x = edTable<gED245>(
            "ED245",
            {
                ED_ROW(gED245, XMLNS, "xmlns", Xmlns),
                ED_ROW(gED245, EDNO, "EDNo", Whole).F(),
                ED_ROW(gED245, EDDATE, "EDDate", Date).F(),
                ED_ROW(gED245, EDAUTHOR, "EDAuthor", Text).F(),
                ED_ROW(gED245, EDRECEIVER, "EDReceiver", Text),
                ED_ROW(gED245, IMQUANTITY, "IMQuantity", Text).F(),
                ED_LIST(gED245, PQIMGROUPINFO, "IMGroupInfo", tIMGroupInfo(), tqIMGroupInfo)
                    .onlyWhen([](const void* e) {
                        // A group without a type number is left out together with the messages
                        // inside it.
                        return !static_cast<const tqIMGroupInfo*>(e)->EDTYPENO.empty();
                    }),
                sigSkipRow(offsetof(gED245, SIGSKIP)),
            });
        edFileIdAt<gED245>(x);
        return x;
    }();
    return t;
}

} // namespace tq
