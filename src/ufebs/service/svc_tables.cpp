// The field tables of the service messages: one table per record drives its reader, its view
// and (where there is one) its writer.
#include "ufebs/core/ed_rows.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/payment_list.h"
#include "ufebs/info/info_frame.h"
#include "ufebs/service/svc_records.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace tq {

namespace {

// A code list's name as a template argument.
template <std::size_t N> struct Lit {
    // The array is a public member because a class used as a template argument must have public
    // members. N counts the closing zero, so s can be passed on as an ordinary C string.
    char s[N];
    constexpr Lit(const char (&a)[N]) { std::copy_n(a, N, s); }
};

// After a code is read, its text from the code list of that name.
template <class T, auto Code, auto Text, Lit L> void svcCodeText(cUFEBC& u, void* r) {
    // The members and the list name are template arguments, so each use is a plain function with
    // no captured state, and its address can be given to then(). The text field is overwritten on
    // each call, so it takes whatever the lookup left in s, an empty string included.
    T& g = edRecord<T>(r);
    std::string s;
    u.mGetCodeText(L.s, (g.*Code).view(), s);
    g.*Text = s;
}

// The bank name of a UIS: the BIC "04" and the UIS's first seven characters.
template <class T, auto Uis, auto Name> void bankOfUis(cUFEBC& u, void* r) {
    // UIS "1234567890" gives the BIC "041234567". A UIS shorter than seven characters skips the
    // lookup and the name is set empty, so no earlier name survives in the record.
    T& g = edRecord<T>(r);
    std::string s;
    const std::string_view uis = (g.*Uis).view();
    if (uis.size() >= 7)
        u.mGetBankNameByBIC("04" + std::string(uis.substr(0, 7)), s);
    g.*Name = s;
}

// Copies the identity of a message into the key that its rows carry as GMSG. It works for any
// record with EDNO, EDDATE and EDAUTHOR, and must run after those have been read.
template <class T> void svcKeyOf(gEDRef& k, const T& g) {
    k.EDNO = g.EDNO;
    k.EDDATE = g.EDDATE;
    k.EDAUTHOR = g.EDAUTHOR.view();
}

// The four rows that open the message tables here. The list ends without a comma, so it can stand
// alone, as in ED318, or be followed by further rows. The record type must have XMLNS, EDNO,
// EDDATE and EDAUTHOR members under exactly these names.
#define KEY_ROWS(T)                                                                                \
    ED_ROW(T, XMLNS, "xmlns", Xmlns), ED_ROW(T, EDNO, "EDNo", Whole).F(),                          \
        ED_ROW(T, EDDATE, "EDDate", Date).F(), ED_ROW(T, EDAUTHOR, "EDAuthor", Text).F()

} // namespace

// ---- ED217 ----------------------------------------------------------------------------------

namespace {

const EdTable& tAccDocInfo() {
    using R = tqAccDocInfo;
    // A function-local static is built on the first call and lives until the program ends. This
    // matters because the tables nest: the outer table calls this function while it is being built
    // and gets a finished table, whatever the order of the source files.
    static const EdTable t = edTable<R>(
        "AccDocInfo", {
                          ED_ROW(R, ACCDOCNO, "AccDocNo", Text),
                          ED_ROW(R, ACCDOCDATE, "AccDocDate", Date),
                          ED_ROW(R, SUM, "Sum", Amount),
                          ED_ROW(R, CASHDOCNO, "CashDocNo", Text),
                          ED_ROW(R, PAYTKIND, "PaytKind", Text)
                              .then(&svcCodeText<R, &R::PAYTKIND, &R::SZPAYTKIND, "PaytKind">),
                      });
    return t;
}

const EdTable& tCreditInfo() {
    using R = tqCreditInfo;
    // ACCDOCS is a holding place during reading. The ED217 table's afterAll moves its rows to the
    // message's own document list and empties it, so code that works on a loaded message finds the
    // documents in PQACCDOCINFO.
    static const EdTable t = edTable<R>(
        "CreditInfo",
        {
            ED_ROW(R, SESSIONID, "SessionID", Text),
            ED_ROW(R, CREDITOPERATION, "CreditOperation", Text)
                .then(
                    &svcCodeText<R, &R::CREDITOPERATION, &R::SZCREDITOPERATION, "CreditOperation">),
            ED_ROW(R, CREDITLIMIT, "CreditLimit", Amount),
            ED_ROW(R, ENDTIME, "EndTime", TimeShift),
            ED_ROW(R, DEBTBEFORE, "DebtBefore", Amount),
            ED_ROW(R, DEBTAFTER, "DebtAfter", Amount),
            // A document without a sum is neither kept nor shown.
            ED_LIST(R, ACCDOCS, "AccDocInfo", tAccDocInfo(), tqAccDocInfo)
                .onlyWhen([](const void* e) { return edRecord<tqAccDocInfo>(e).SUM.v != 0; }),
        });
    return t;
}

} // namespace

const EdTable& tED217() {
    using T = gED217;
    // The table is put together in a lambda because the file position and the afterAll step are
    // added after the rows, while the finished static is const. Later tables in the same shape do
    // it for the same reason.
    static const EdTable t = [] {
        EdTable x = edTable<T>(
            "ED217", {
                         KEY_ROWS(T),
                         ED_ROW(T, EDRECEIVER, "EDReceiver", Text),
                         ED_ROW(T, INFODATE, "InfoDate", Date),
                         ED_ROW(T, BIC, "BIC", Text),
                         ED_ROW(T, CORRESPACC, "CorrespAcc", Text),
                         ED_BLOCK(T, GPARTINFO, "PartInfo", tPartInfo()),
                         ED_BLOCK(T, GINITIALED, "InitialED", tEDRef("InitialED")),
                         ED_LIST(T, PQCREDITINFO, "CreditInfo", tCreditInfo(), tqCreditInfo),
                         ED_ROW(T, GSIGVALUE, "SigValue", SigValue),
                     });
        edFileIdAt<T>(x);
        // Each credit operation is numbered among the message's operations in their order; its
        // documents carry that number, so the tree puts each document under its own operation.
        // An operation without a code is not kept; its documents stay, under a number no kept
        // operation has.
        x.afterAll = [](cUFEBC&, void* r) {
            // This step needs the complete message: the key, the file number and the nested lists
            // must all be in place before it runs.
            T& g = edRecord<T>(r);
            gEDRef k;
            svcKeyOf(k, g);
            std::vector<tqCreditInfo> kept;
            // The flat list is rebuilt from the ACCDOCS of the operations, which the loop empties
            // as it goes. The step therefore fits a freshly read record; run twice on the same
            // one, it would leave PQACCDOCINFO empty.
            g.PQACCDOCINFO.clear();
            int32_t id = 0;
            // With three operations of one document each and no code on the second, the documents
            // get 1, 2 and 3, while the kept operations are 1 and 3. The number is counted before
            // the code is tested, so the gap remains and no document slips under a neighbouring
            // operation.
            for (tqCreditInfo& c : g.PQCREDITINFO) {
                c.ID = ++id;
                c.GFILEPOS.ID = g.GFILEPOS.ID;
                c.GMSG = k;
                for (tqAccDocInfo& d : c.ACCDOCS) {
                    d.ID_CREDITINFO = c.ID;
                    d.GFILEPOS.ID = g.GFILEPOS.ID;
                    // The key is copied into every document as well as every operation, because
                    // the day's lists join rows of many messages and these numbers repeat between
                    // them.
                    d.GMSG = k;
                    g.PQACCDOCINFO.push_back(d);
                }
                // Emptied before the operation is kept, so the rows svcCreditInfo copies do not
                // carry the documents a second time.
                c.ACCDOCS.clear();
                if (!c.CREDITOPERATION.empty())
                    kept.push_back(std::move(c));
            }
            // The old list still holds the operations that were moved from, so it is replaced as a
            // whole and not filtered in place.
            g.PQCREDITINFO = std::move(kept);
        };
        return x;
    }();
    return t;
}

// ---- ED219 ----------------------------------------------------------------------------------

const EdTable& tED219() {
    using T = gED219;
    // No row here fills P_PTR1 and P_PTR2. svcReportText goes by them: when both are 0 it returns
    // REPORTSHORT as read by this table, otherwise it cuts the text out of the file.
    static const EdTable t = [] {
        EdTable x = edTable<T>(
            "ED219",
            {
                KEY_ROWS(T),
                ED_ROW(T, EDRECEIVER, "EDReceiver", Text),
                ED_ROW(T, REPORTID, "ReportID", Text).then([](cUFEBC& u, void* r) {
                    // The description depends on ReportID alone, so it is looked up as soon as
                    // that field is read. It is assigned even when the lookup leaves s empty.
                    std::string s;
                    u.mGetReportIDText(edRecord<T>(r).REPORTID.view(), s);
                    edRecord<T>(r).SZDESC = s;
                }),
                ED_ROW(T, REPORTDATE, "ReportDate", Date),
                ED_BLOCK(T, GPARTINFO, "PartInfo", tPartInfo()),
                ED_BLOCK(T, GINITIALED, "InitialED", tEDRef("InitialED")),
                // A long report's text stays in the file; the reader notes where it stands.
                ED_ROW(T, REPORTSHORT, "ReportContent", Text).elem().noWrite(),
                ED_ROW(T, GSIGVALUE, "SigValue", SigValue),
            });
        edFileIdAt<T>(x);
        return x;
    }();
    return t;
}

// ---- ED220 ----------------------------------------------------------------------------------

const EdTable& tED220() {
    using T = gED220;
    // The two codes keep their raw value beside the looked-up text, so the text can be shown while
    // logic still compares the code.
    static const EdTable t = [] {
        EdTable x = edTable<T>(
            "ED220", {
                         KEY_ROWS(T),
                         ED_ROW(T, EDRECEIVER, "EDReceiver", Text),
                         ED_ROW(T, INQUIRYPERIODCODE, "InquiryPeriodCode", Text)
                             .then(&svcCodeText<T, &T::INQUIRYPERIODCODE, &T::SZINQUIRYPERIODCODE,
                                                "InquiryPeriodCode">),
                         ED_ROW(T, EDTYPECODE, "EDTypeCode", Text)
                             .then(&svcCodeText<T, &T::EDTYPECODE, &T::SZEDTYPECODE, "EDTypeCode">),
                         ED_ROW(T, INQUIRYDATE, "InquiryDate", Date),
                         INFO_REPLY_ROW(T),
                     });
        // ED220 and ED221 are the two tables here that take this step; a new table made by copying
        // another one does not get it unless the call is copied too.
        edReportPrefixedXmlns(x);
        edFileIdAt<T>(x);
        return x;
    }();
    return t;
}

// ---- ED221 ----------------------------------------------------------------------------------

const EdTable& tED221() {
    using T = gED221;
    static const EdTable t = [] {
        // The two copy lists are filtered by different fields: a full copy is dropped when it has
        // no document type, a brief one when its sum is 0. The quantities and sums of the head are
        // taken as the message states them and are not recomputed from the kept rows.
        EdTable x = edTable<T>(
            "ED221",
            {
                KEY_ROWS(T),
                ED_ROW(T, EDRECEIVER, "EDReceiver", Text),
                ED_ROW(T, ACC, "Acc", Text),
                ED_ROW(T, ABSTRACTDATE, "AbstractDate", Date),
                ED_ROW(T, ENDTIME, "EndTime", TimeShift),
                ED_ROW(T, TRANSDATE, "TransDate", Date),
                ED_ROW(T, ENTERBAL, "EnterBal", Amount),
                ED_ROW(T, CREDITQUANTITY, "CreditQuantity", Whole),
                ED_ROW(T, CREDITSUM, "CreditSum", Amount),
                ED_ROW(T, DEBETQUANTITY, "DebetQuantity", Whole),
                ED_ROW(T, DEBETSUM, "DebetSum", Amount),
                ED_ROW(T, OUTBAL, "OutBal", Amount),
                ED_ROW(T, CREDITLIMITSUM, "CreditLimitSum", Amount),
                ED_ROW(T, RESERVEDSUM, "ReservedSum", Amount),
                ED_ROW(T, EXCLUDEDEDQUANTITY, "ExcludedEDQuantity", Whole),
                ED_ROW(T, EXCLUDEDEDSUM, "ExcludedEDSum", Amount),
                ED_BLOCK(T, GPARTINFO, "PartInfo", tPartInfo()),
                ED_BLOCK(T, GINITIALED, "InitialED", tEDRef("InitialED")),
                ED_LIST(T, PQEDCOPY, "EDCopy", tEDCopy(), tqEDCopy).onlyWhen([](const void* e) {
                    return !edRecord<tqEDCopy>(e).ED_TYPE.empty();
                }),
                ED_LIST(T, PQEDCOPYBRF, "EDCopyBrf", tEDCopyBrf(), tqEDCopyBrf)
                    .onlyWhen([](const void* e) { return edRecord<tqEDCopyBrf>(e).SUM.v != 0; }),
                ED_ROW(T, GSIGVALUE, "SigValue", SigValue),
            });
        edReportPrefixedXmlns(x);
        edFileIdAt<T>(x);
        // The copies are stamped once the whole message is read, so that a row taken out of its
        // statement still tells which file it came from and which date the statement is for.
        x.afterAll = [](cUFEBC& u, void* r) {
            T& g = edRecord<T>(r);
            for (tqEDCopy& c : g.PQEDCOPY) {
                // Runs before the two assignments below, so the statement's file number and
                // abstract date are the values that remain, whatever this call does with those
                // fields.
                u.mEDCopy_SetCommon(c);
                c.GFILEPOS.ID = g.GFILEPOS.ID;
                c.ABSTRACTDATE = g.ABSTRACTDATE;
            }
            // Brief copies get the file number and the date but do not go through
            // mEDCopy_SetCommon, which is applied to full copies.
            for (tqEDCopyBrf& c : g.PQEDCOPYBRF) {
                c.GFILEPOS.ID = g.GFILEPOS.ID;
                c.ABSTRACTDATE = g.ABSTRACTDATE;
            }
        };
        return x;
    }();
    return t;
}

// ---- ED222 ----------------------------------------------------------------------------------

const EdTable& tED222() {
    using T = gED222;
    static const EdTable t = [] {
        // EDRefID and InitialED have the same shape, so both use the shared reference table under
        // their own element name and fill separate members.
        EdTable x = edTable<T>(
            "ED222", {
                         KEY_ROWS(T),
                         ED_ROW(T, EDRECEIVER, "EDReceiver", Text),
                         ED_ROW(T, BIC, "BIC", Text).then([](cUFEBC& u, void* r) {
                             // The bank name follows from the BIC just read and replaces the
                             // earlier value of SZBANKNAME, also when the lookup leaves s empty.
                             std::string s;
                             u.mGetBankNameByBIC(edRecord<T>(r).BIC.view(), s);
                             edRecord<T>(r).SZBANKNAME = s;
                         }),
                         ED_ROW(T, CASHDOCNO, "CashDocNo", Text),
                         ED_ROW(T, CASHDOCDATE, "CashDocDate", Date),
                         ED_ROW(T, CASHACC, "CashAcc", Text),
                         ED_ROW(T, CASHDC, "CashDC", Text),
                         ED_ROW(T, SUM, "Sum", Amount),
                         ED_ROW(T, CORRACC, "CorrAcc", Text),
                         ED_ROW(T, REFDOCINFO, "RefDocInfo", Text).elem(),
                         ED_BLOCK(T, GSESSION, "Session", tSession()).then([](cUFEBC&, void* r) {
                             // The session number sits inside the nested block. It is copied to
                             // the message's own SESSIONID once the block has been read, so both
                             // members hold the same value after loading; code that changes one
                             // must change the other.
                             edRecord<T>(r).SESSIONID = edRecord<T>(r).GSESSION.SESSIONID.view();
                         }),
                         ED_BLOCK(T, GEDREFID, "EDRefID", tEDRef("EDRefID")),
                         ED_BLOCK(T, GINITIALED, "InitialED", tEDRef("InitialED")),
                         ED_ROW(T, GSIGVALUE, "SigValue", SigValue),
                     });
        edFileIdAt<T>(x);
        return x;
    }();
    return t;
}

// ---- ED241 ----------------------------------------------------------------------------------

const EdTable& tED241() {
    using T = gED241;
    static const EdTable t = [] {
        EdTable x =
            edTable<T>("ED241", {
                                    KEY_ROWS(T),
                                    ED_ROW(T, EDRECEIVER, "EDReceiver", Text),
                                    ED_BLOCK(T, GPARTINFO, "PartInfo", tPartInfo()),
                                    ED_BLOCK(T, GINITIALED, "InitialED", tEDRef("InitialED")),
                                    // A requisite without a number is read but not kept.
                                    ED_LIST(T, PQEDREQUISITELIST, "EDRequisiteList",
                                            tEDRequisiteList(), tqEDRequisiteList)
                                        .onlyWhen([](const void* e) {
                                            // The requisite's own number decides, not that of the
                                            // message: a row with EDNO 0 does not reach
                                            // PQEDREQUISITELIST, and svcRequisiteList therefore
                                            // does not return it.
                                            return edRecord<tqEDRequisiteList>(e).EDNO != 0;
                                        }),
                                    ED_ROW(T, GSIGVALUE, "SigValue", SigValue),
                                });
        edFileIdAt<T>(x);
        x.afterAll = [](cUFEBC&, void* r) {
            // Requisites get the file number alone. Unlike the rows of ED217 and ED374, they are
            // not given the message's key in this step.
            for (tqEDRequisiteList& e : edRecord<T>(r).PQEDREQUISITELIST)
                e.GFILEPOS.ID = edRecord<T>(r).GFILEPOS.ID;
        };
        return x;
    }();
    return t;
}

// ---- ED243 and ED244 of the first format ----------------------------------------------------

const EdTable& tED243() {
    using T = gED243;
    static const EdTable t = [] {
        // SZOPER and SZBANK have no name in the message and are closed to both reading and
        // writing; they stand in the table so that the view has a row for them. Their place in the
        // list matters for that reason, not for the file.
        EdTable x = edTable<T>(
            "ED243",
            {
                KEY_ROWS(T),
                ED_ROW(T, SZOPER, "", Text).noRead().noWrite(),
                ED_ROW(T, SZBANK, "", Text).noRead().noWrite(),
                ED_ROW(T, EDDEFINEREQUESTCODE, "EDDefineRequestCode", Text)
                    .then(&svcCodeText<T, &T::EDDEFINEREQUESTCODE, &T::SZEDDEFINEREQUESTCODE,
                                       "EDDefineRequestCode">),
                ED_BLOCK(T, GORIGINALEPD, "OriginalEPD", tEDRef("OriginalEPD")),
                ED_BLOCK(T, GEDDEFINEREQUESTINFO, "EDDefineRequestInfo", tED243RequestInfo()),
                INFO_REPLY_ROW(T),
                ED_ROW(T, GSIGVALUE, "SigValue", SigValue),
            });
        edFileIdAt<T>(x);
        return x;
    }();
    return t;
}

const EdTable& tED244() {
    using T = gED244;
    static const EdTable t = [] {
        // Repeats the request's rows and adds the answer code with its text, the answer details
        // and InitialED. The request code uses the same code list as ED243, so a request and its
        // answer show the same wording for the same code.
        EdTable x = edTable<T>(
            "ED244", {
                         KEY_ROWS(T),
                         ED_ROW(T, SZOPER, "", Text).noRead().noWrite(),
                         ED_ROW(T, SZBANK, "", Text).noRead().noWrite(),
                         ED_ROW(T, EDDEFINEREQUESTCODE, "EDDefineRequestCode", Text)
                             .then(&svcCodeText<T, &T::EDDEFINEREQUESTCODE,
                                                &T::SZEDDEFINEREQUESTCODE, "EDDefineRequestCode">),
                         ED_ROW(T, EDDEFINEANSWERCODE, "EDDefineAnswerCode", Text)
                             .then(&svcCodeText<T, &T::EDDEFINEANSWERCODE, &T::SZEDDEFINEANSWERCODE,
                                                "EDDefineAnswerCode">),
                         ED_BLOCK(T, GORIGINALEPD, "OriginalEPD", tEDRef("OriginalEPD")),
                         ED_BLOCK(T, GEDDEFINEANSWERINFO, "EDDefineAnswerInfo", tED244AnswerInfo()),
                         ED_BLOCK(T, GINITIALED, "InitialED", tEDRef("InitialED")),
                         INFO_REPLY_ROW(T),
                         ED_ROW(T, GSIGVALUE, "SigValue", SigValue),
                     });
        edFileIdAt<T>(x);
        return x;
    }();
    return t;
}

// ---- ED273 ----------------------------------------------------------------------------------

namespace {

// A payment element read into the package's scratch becomes a row of its payment list.
void takePayment(cUFEBC& u, void* r) {
    // ED113 and ED114 elements share the one ITEM member, so this must run after each of them,
    // before the next is read; otherwise the second payment would overwrite the first.
    gED273& g = edRecord<gED273>(r);
    // The payment is moved out and ITEM is set to a fresh empty value, so no trace of this payment
    // is left for the next element.
    EdAny item = std::move(g.ITEM);
    g.ITEM = EdAny{};
    // The empty test comes first because item.type is read right after it. A payment numbered 0 is
    // dropped without a row.
    if (!item || edNo(*item.type, item.rec.get()) == 0)
        return;
    tqED1__ e;
    // The type is taken before the item is moved into SZBUFFER on the next line; in the other
    // order it would be read from a moved-from value.
    e.ED_TYPE = item.type->number;
    e.SZBUFFER = std::move(item);
    // The package's number, date and author are read here, while the message is still being
    // loaded, so they must already be in the record when the first payment element ends. The same
    // holds for GFILEPOS.ID below.
    gEDRef parent;
    parent.EDNO = g.EDNO;
    parent.EDDATE = g.EDDATE;
    parent.EDAUTHOR = g.EDAUTHOR.view();
    PaymentList::mEPD_FillListRow(u, e, parent);
    // The parent type and the file number are set after the row is filled, so these values stand
    // whatever mEPD_FillListRow put there. svcInitialED274Rows and the payment list tell a
    // package's payments by the parent key and this type.
    e.SZPARENT_EDTYPE = "ED273";
    e.GFILEPOS.ID = g.GFILEPOS.ID;
    g.PAYMENTS.push_back(std::move(e));
}

} // namespace

const EdTable& tED273() {
    using T = gED273;
    static const EdTable t = [] {
        // Both payment rows read into the same scratch member and hand it to takePayment, so
        // PAYMENTS keeps the two kinds mixed in the order of the file. They are marked noWrite
        // because ITEM is empty again once a payment has been taken.
        EdTable x =
            edTable<T>("ED273", {
                                    KEY_ROWS(T),
                                    ED_ROW(T, EDRECEIVER, "EDReceiver", Text)
                                        .then(&bankOfUis<T, &T::EDRECEIVER, &T::SZEDRECEIVER>),
                                    ED_ROW(T, ITEM, "ED113", Any).noWrite().then(&takePayment),
                                    ED_ROW(T, ITEM, "ED114", Any).noWrite().then(&takePayment),
                                    INFO_REPLY_ROW(T),
                                    ED_ROW(T, GSIGVALUE, "SigValue", SigValue),
                                });
        edFileIdAt<T>(x);
        // The author's row comes from KEY_ROWS and has no follow-up step, so the sender's bank
        // name is looked up at the end, while the receiver's is looked up on its own row.
        x.afterAll = &bankOfUis<T, &T::EDAUTHOR, &T::SZEDAUTHOR>;
        return x;
    }();
    return t;
}

// ---- ED318, ED319: the identity only --------------------------------------------------------

const EdTable& tED318() {
    using T = gED318;
    static const EdTable t = [] {
        // No other field is read, so a loaded message of this type can be listed and referred to
        // by its key, but its contents are not in the record.
        EdTable x = edTable<T>("ED318", {KEY_ROWS(T)});
        edFileIdAt<T>(x);
        return x;
    }();
    return t;
}

const EdTable& tED319() {
    // A copy of the ED318 table with another element name. Its rows still describe gED318, so an
    // ED319 must be held in a record of that type, and a row added to ED318 appears here as well.
    static const EdTable t = [] {
        EdTable x = tED318();
        x.name = "ED319";
        return x;
    }();
    return t;
}

// ---- ED330, ED333, ED373 --------------------------------------------------------------------

const EdTable& tED330() {
    using T = gED330;
    static const EdTable t = [] {
        // The description is read from a child element, as elem() marks it, while the other Text
        // rows here carry no such mark.
        EdTable x = edTable<T>(
            "ED330", {
                         KEY_ROWS(T),
                         ED_ROW(T, EDRECEIVER, "EDReceiver", Text),
                         ED_ROW(T, SYSTEMRS, "SystemRs", Text),
                         ED_BLOCK(T, GPARTINFO, "PartInfo", tPartInfo()),
                         ED_ROW(T, CORRECTIONDESCRIPTION, "CorrectionDescription", Text).elem(),
                         ED_ROW(T, GSIGVALUE, "SigValue", SigValue),
                     });
        edFileIdAt<T>(x);
        return x;
    }();
    return t;
}

const EdTable& tED333() {
    using T = gED333;
    static const EdTable t = [] {
        // ProcessCode has no code list lookup, unlike the codes of ED373: the wording comes with
        // the message in ProcessDescription.
        EdTable x = edTable<T>("ED333",
                               {
                                   KEY_ROWS(T),
                                   ED_ROW(T, EDRECEIVER, "EDReceiver", Text),
                                   ED_ROW(T, PROCESSCODE, "ProcessCode", Text),
                                   ED_ROW(T, PROCESSDESCRIPTION, "ProcessDescription", Text).elem(),
                                   ED_ROW(T, GSIGVALUE, "SigValue", SigValue),
                               });
        edFileIdAt<T>(x);
        return x;
    }();
    return t;
}

const EdTable& tED373() {
    using T = gED373;
    static const EdTable t = [] {
        // The code list names are the ones the ED374 tables use for Participation,
        // RegistrationMode, MemberType and StoppageMode, so a request for the directory and the
        // directory itself show the same text for the same code. A renamed list must be changed in
        // both places.
        EdTable x = edTable<T>(
            "ED373",
            {
                KEY_ROWS(T),
                ED_ROW(T, EDRECEIVER, "EDReceiver", Text),
                ED_ROW(T, DICTIONREQUEST, "DictionRequest", Text)
                    .then(&svcCodeText<T, &T::DICTIONREQUEST, &T::SZDICTIONREQUEST,
                                       "DictionRequest">),
                ED_ROW(T, TUCODE, "TUCode", Text),
                ED_ROW(T, PARTICIPATION, "Participation", Text)
                    .then(&svcCodeText<T, &T::PARTICIPATION, &T::SZPARTICIPATION, "Participation">),
                ED_ROW(T, OURBIC, "OURBIC", Text),
                ED_ROW(T, BIC, "BIC", Text),
                ED_ROW(T, REGISTRATIONMODE, "RegistrationMode", Text)
                    .then(&svcCodeText<T, &T::REGISTRATIONMODE, &T::SZREGISTRATIONMODE,
                                       "RegistrationMode">),
                ED_ROW(T, MEMBERTYPE, "MemberType", Text)
                    .then(&svcCodeText<T, &T::MEMBERTYPE, &T::SZMEMBERTYPE, "MemberType">),
                ED_ROW(T, DISCONNECTIONMODE, "DisconnectionMode", Text)
                    .then(&svcCodeText<T, &T::DISCONNECTIONMODE, &T::SZDISCONNECTIONMODE,
                                       "DisconnectionMode">),
                ED_ROW(T, STOPPAGEMODE, "StoppageMode", Text)
                    .then(&svcCodeText<T, &T::STOPPAGEMODE, &T::SZSTOPPAGEMODE, "StoppageMode">),
                INFO_REPLY_ROW(T),
                ED_ROW(T, GSIGVALUE, "SigValue", SigValue),
            });
        edFileIdAt<T>(x);
        return x;
    }();
    return t;
}

// ---- ED374 ----------------------------------------------------------------------------------

namespace {

// This and the next two tables read one field each. The number of the participant, the file and
// the message key are not in the element; the ED374 table's afterAll adds them to the rows.
const EdTable& tPURBICInfo() {
    static const EdTable t =
        edTable<tqListBIC>("PURBICInfo", {ED_ROW(tqListBIC, BIC, "BIC", Text)});
    return t;
}
const EdTable& tListAcc() {
    static const EdTable t = edTable<tqListAcc>("ListAcc", {ED_ROW(tqListAcc, ACC, "Acc", Text)});
    return t;
}
const EdTable& tListAccBrf() {
    static const EdTable t =
        edTable<tqListAccBrf>("ListAccBrf", {ED_ROW(tqListAccBrf, ACCBRF, "AccBrf", Text)});
    return t;
}

const EdTable& tAdditionalConditions() {
    using R = gAdditionalConditions;
    // These conditions are a block inside the participant, not a list, so each participant holds
    // one set and the codes and their texts are stored in the same nested record.
    static const EdTable t = edTable<R>(
        "AdditionalConditions",
        {
            ED_ROW(R, URGENTPAYMENTS, "UrgentPayments", Text)
                .then(&svcCodeText<R, &R::URGENTPAYMENTS, &R::SZURGENTPAYMENTS, "UrgentPayments">),
            // CrossPayments has no code list: its text stays empty.
            ED_ROW(R, CROSSPAYMENTS, "CrossPayments", Text),
            ED_ROW(R, SUSPENDEDMODE, "SuspendedMode", Text)
                .then(&svcCodeText<R, &R::SUSPENDEDMODE, &R::SZSUSPENDEDMODE, "SuspendedMode">),
            ED_ROW(R, SWIFTMODE, "SWIFTMode", Text)
                .then(&svcCodeText<R, &R::SWIFTMODE, &R::SZSWIFTMODE, "SWIFTMode">),
            ED_ROW(R, LIMITEDMODE, "LimitedMode", Text)
                .then(&svcCodeText<R, &R::LIMITEDMODE, &R::SZLIMITEDMODE, "LimitedMode">),
            ED_ROW(R, LIQUIDITYBFOD, "LiquidityBfOD", Text)
                .then(&svcCodeText<R, &R::LIQUIDITYBFOD, &R::SZLIQUIDITYBFOD, "LiquidityBfOD">),
            ED_ROW(R, LIQUIDITYINOD, "LiquidityInOD", Text)
                .then(&svcCodeText<R, &R::LIQUIDITYINOD, &R::SZLIQUIDITYINOD, "LiquidityInOD">),
        });
    return t;
}

void decodeName(cUFEBC& u, cstring<161>& name) {
    // Works on a std::string copy, since the decoder changes a string in place, and then assigns
    // the result to the fixed-size field. Decoding starts from what the field holds, so text that
    // did not fit there is not seen.
    std::string s = name.str();
    u.mXML_DecodeEntities(s);
    name = s;
}

const EdTable& tCustomerInfo() {
    using R = tqCustomerInfo;
    // StoppageMode and StoppageDate decide whether svcStopEntries makes a stop-list row, and BIC
    // whether svcListBESP lists the participant. All three are optional here: a participant
    // without them is still loaded, with the fields empty or 0.
    static const EdTable t = edTable<R>(
        "CustomerInfo",
        {
            ED_ROW(R, OURBIC, "OURBIC", Text),
            ED_ROW(R, OCBIC, "OCBIC", Text),
            ED_ROW(R, BIC, "BIC", Text),
            ED_ROW(R, UIS, "UIS", Text),
            ED_ROW(R, PARENTBIC, "ParentBIC", Text),
            ED_ROW(R, MEMBERTYPE, "MemberType", Text)
                .then(&svcCodeText<R, &R::MEMBERTYPE, &R::SZMEMBERTYPE, "MemberType">),
            ED_ROW(R, REGISTRATIONMODE, "RegistrationMode", Text)
                .then(&svcCodeText<R, &R::REGISTRATIONMODE, &R::SZREGISTRATIONMODE,
                                   "RegistrationMode">),
            ED_ROW(R, REGISTRATIONDATE, "RegistrationDate", Date),
            ED_ROW(R, EXCEPTIONDATE, "ExceptionDate", Date),
            ED_ROW(R, STOPPAGEMODE, "StoppageMode", Text)
                .then(&svcCodeText<R, &R::STOPPAGEMODE, &R::SZSTOPPAGEMODE, "StoppageMode">),
            ED_ROW(R, STOPPAGEDATE, "StoppageDate", Date),
            ED_ROW(R, STOPPAGEENDDATE, "StoppageEndDate", Date),
            ED_ROW(R, STOPPAGEREASON, "StoppageReason", Text)
                .then(&svcCodeText<R, &R::STOPPAGEREASON, &R::SZSTOPPAGEREASON, "StoppageReason">),
            ED_ROW(R, REASONADDTEXT, "ReasonAddText", Text),
            ED_ROW(R, EXECPAYEEPAYTS, "ExecPayeePayts", Text)
                .then(&svcCodeText<R, &R::EXECPAYEEPAYTS, &R::SZEXECPAYEEPAYTS, "ExecPayeePayts">),
            ED_ROW(R, DISPATCHPAYEEPAYTS, "DispatchPayeePayts", Text)
                .then(&svcCodeText<R, &R::DISPATCHPAYEEPAYTS, &R::SZDISPATCHPAYEEPAYTS,
                                   "DispatchPayeePayts">),
            ED_ROW(R, FOREIGNPAYTSSYSTEMMODE, "ForeignPaytsSystemMode", Text)
                .then(&svcCodeText<R, &R::FOREIGNPAYTSSYSTEMMODE, &R::SZFOREIGNPAYTSSYSTEMMODE,
                                   "ForeignPaytsSystemMode">),
            ED_ROW(R, NAME, "Name", Text).then([](cUFEBC& u, void* r) {
                // Runs on the participant's name as soon as it is read, so the lists copied from
                // it later, such as PQLISTBESP and PQSTOPBESP, hold the decoded form.
                decodeName(u, edRecord<R>(r).NAME);
            }),
            ED_BLOCK(R, GADDITIONALCONDITIONS, "AdditionalConditions", tAdditionalConditions()),
            ED_LIST(R, BICS, "PURBICInfo", tPURBICInfo(), tqListBIC).onlyWhen([](const void* e) {
                // An element without a value gives no row, so the three nested lists hold filled
                // entries and their users need no test for blanks.
                return !edRecord<tqListBIC>(e).BIC.empty();
            }),
            ED_LIST(R, ACCS, "ListAcc", tListAcc(), tqListAcc).onlyWhen([](const void* e) {
                return !edRecord<tqListAcc>(e).ACC.empty();
            }),
            ED_LIST(R, ACCBRFS, "ListAccBrf", tListAccBrf(), tqListAccBrf)
                .onlyWhen([](const void* e) { return !edRecord<tqListAccBrf>(e).ACCBRF.empty(); }),
        });
    return t;
}

const EdTable& tTUInfo() {
    using R = tqTUInfo;
    // A participant is kept by its OURBIC, not by its BIC. One with a BIC but no OURBIC is dropped
    // here; one with OURBIC but no BIC stays in the office and is passed over later by
    // svcListBESP.
    static const EdTable t = edTable<R>(
        "TUInfo",
        {
            ED_ROW(R, TUCODE, "TUCode", Text),
            ED_ROW(R, PARTICIPATION, "Participation", Text)
                .then(&svcCodeText<R, &R::PARTICIPATION, &R::SZPARTICIPATION, "Participation">),
            ED_ROW(R, NAME, "Name", Text).then([](cUFEBC& u, void* r) {
                decodeName(u, edRecord<R>(r).NAME);
            }),
            ED_LIST(R, CUSTOMERS, "CustomerInfo", tCustomerInfo(), tqCustomerInfo)
                .onlyWhen(
                    [](const void* e) { return !edRecord<tqCustomerInfo>(e).OURBIC.empty(); }),
        });
    return t;
}

} // namespace

const EdTable& tED374() {
    using T = gED374;
    static const EdTable t = [] {
        EdTable x = edTable<T>(
            "ED374",
            {
                KEY_ROWS(T),
                ED_ROW(T, EDRECEIVER, "EDReceiver", Text),
                ED_ROW(T, DICTIONMODE, "DictionMode", Text)
                    .then(&svcCodeText<T, &T::DICTIONMODE, &T::SZDICTIONMODE, "DictionMode">),
                ED_BLOCK(T, GPARTINFO, "PartInfo", tPartInfo()),
                ED_BLOCK(T, GINITIALED, "InitialED", tEDRef("InitialED")),
                ED_LIST(T, PQTUINFO, "TUInfo", tTUInfo(), tqTUInfo).onlyWhen([](const void* e) {
                    // An office without a TUCode is dropped together with the participants nested
                    // in it, even those that have an OURBIC.
                    return !edRecord<tqTUInfo>(e).TUCODE.empty();
                }),
                ED_ROW(T, GSIGVALUE, "SigValue", SigValue),
            });
        edFileIdAt<T>(x);
        // Identifiers restart with every message: offices 1, 2 ... under the message, the
        // participants of every office numbered within the message, the BIC and account rows
        // under their participant; every row carries the message's key and file.
        x.afterAll = [](cUFEBC&, void* r) {
            T& g = edRecord<T>(r);
            // The message takes its file number as its own ID, and the offices point to it through
            // ID_PARENT. That makes three linked levels above the BIC and account rows: message,
            // office, participant.
            g.ID = g.GFILEPOS.ID;
            gEDRef k;
            svcKeyOf(k, g);
            // The participant counter stands outside the office loop on purpose. With two
            // participants in the first office and one in the second, the offices are 1 and 2 and
            // the participants 1, 2 and 3, the last with ID_PARENT 2. Were it reset per office,
            // BIC rows of two participants could share a parent number.
            int32_t tu = 0, cust = 0;
            for (tqTUInfo& o : g.PQTUINFO) {
                // Rows dropped while reading are already gone, so the numbers run without gaps,
                // unlike those of ED217. They are unique within one message, so rows joined from
                // several messages are told apart by ID_FILE or GMSG as well.
                o.ID = ++tu;
                o.ID_PARENT = g.ID;
                o.ID_FILE = g.GFILEPOS.ID;
                o.GMSG = k;
                for (tqCustomerInfo& c : o.CUSTOMERS) {
                    c.ID = ++cust;
                    c.ID_PARENT = o.ID;
                    c.ID_FILE = g.GFILEPOS.ID;
                    c.GMSG = k;
                    // The parameter is auto because the three lists have different row types; each
                    // type needs ID_PARENT, ID_FILE and GMSG. The lambda refers to the current
                    // participant, so it is made inside the loop and used after c.ID is set.
                    auto own = [&](auto& rows) {
                        for (auto& b : rows) {
                            b.ID_PARENT = c.ID;
                            b.ID_FILE = g.GFILEPOS.ID;
                            b.GMSG = k;
                        }
                    };
                    own(c.BICS);
                    own(c.ACCS);
                    own(c.ACCBRFS);
                }
            }
        };
        return x;
    }();
    return t;
}

} // namespace tq

#undef KEY_ROWS
