// cED408, cED421, cED422, cED431, cED432: tables, own-layout writers, lookups, views and the
// creation of ED408 and ED431.
#include "ufebs/info/ed4xx.h"

#include "common/xml.h"
#include "platform/clock.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/info/info_frame.h"
#include "ufebs/info/info_windows.h"

#include <cstdio>

namespace tq {

namespace {

// Fetches the display text for a code from the named code list. The result of mGetCodeText is not
// looked at, so the string is returned as that call leaves it, starting from empty.
std::string ed4xxCodeText(cUFEBC& u, std::string_view list, std::string_view code) {
    std::string s;
    u.mGetCodeText(list, code, s);
    return s;
}

// Expands to a comma-separated run of rows for use inside a braced table list. It compiles for a
// record that has XMLNS, GSIGVALUE, EDAUTHOR, EDDATE, EDNO and EDRECEIVER under exactly these
// names, which is why the five message records repeat them. The signature is read but marked
// noWrite, and the two hooks derive the display names from the codes.
#define ID_ROWS(T)                                                                                 \
    infoNsRow(offsetof(T, XMLNS), sizeof(T::XMLNS)),                                               \
        ED_ROW(T, GSIGVALUE, "SigValue", SigValue).noWrite(),                                      \
        ED_ROW(T, EDAUTHOR, "EDAuthor", Text).then(&infoAuthorName<T>),                            \
        ED_ROW(T, EDDATE, "EDDate", Date), ED_ROW(T, EDNO, "EDNo", Whole),                         \
        ED_ROW(T, EDRECEIVER, "EDReceiver", Text).then(&infoReceiverName<T>)

} // namespace

// ---- Tables ---------------------------------------------------------------------------------

const EdTable& tED408() {
    using T = gED408;
    // The table is built on the first call and the same object is returned afterwards, so callers
    // may keep the reference. EDTime has the kind Time here but TimeShift in the other four
    // message tables, so rows are not interchangeable between them.
    static const EdTable t = infoTable<T>(
        "ED408", {ID_ROWS(T), ED_ROW(T, EDTIME, "EDTime", Time),
                  ED_ROW(T, OPERATIONTYPE, "OperationType", Text),
                  ED_ROW(T, RECEIPTDATE, "ReceiptDate", Date),
                  ED_ROW(T, RECEIPTTIME, "ReceiptTime", TimeShift),
                  ED_ROW(T, RESULTCODE, "ResultCode", Text).then([](cUFEBC& u, void* r) {
                      // The code's text has no XML attribute of its own. The hook reads RESULTCODE
                      // back out of the record, so the code has to be stored before it runs.
                      edRecord<T>(r).SZRESULTCODE =
                          ed4xxCodeText(u, "ResultCode_ED408", edRecord<T>(r).RESULTCODE.view());
                  }),
                  ED_ROW(T, CTRLCODE, "CtrlCode", Text).then([](cUFEBC& u, void* r) {
                      // Control codes are looked up in the general "Error" list, not in one
                      // belonging to ED408.
                      edRecord<T>(r).SZCTRLCODE =
                          ed4xxCodeText(u, "Error", edRecord<T>(r).CTRLCODE.view());
                  }),
                  ED_ROW(T, ANNOTATION, "Annotation", Text).elem(),
                  ED_ROW(T, DETAILINFO, "DetailInfo", Text).elem(),
                  ED_BLOCK(T, GEDREFID, "EDRefID", tEDRef("EDRefID"))});
    return t;
}

namespace {

const EdTable& tGuarantee() {
    using G = tqGuarantee;
    // Describes one guarantee; tCreditOpTerms uses it as the item table of its list. Its offsets
    // are those of tqGuarantee, so the list has to name the same item type.
    static const EdTable t =
        edTable<G>("Guarantee", {ED_ROW(G, AGREEMENTNUMBER, "AgreementNumber", Text),
                                 ED_ROW(G, AGREEMENTDATE, "AgreementDate", Date),
                                 ED_ROW(G, GUARANTORNAME, "GuarantorName", Text)});
    return t;
}

const EdTable& tCreditOpTerms() {
    using G = gCreditOpTerms;
    // Rows with a hook come as a pair of fields: the code from the XML and an SZ field with its
    // text. A new coded attribute needs both, or the view has nothing to show beside the code.
    static const EdTable t = edTable<G>(
        "CreditOpTerms",
        {ED_ROW(G, REQNUM, "ReqNum", Text), ED_ROW(G, REQDATETIME, "ReqDateTime", Text),
         ED_ROW(G, CREDITCONSDATE, "CreditConsDate", Date),
         ED_ROW(G, CREDITCONSNO, "CreditConsNo", Text),
         ED_ROW(G, CREDITOPDATE, "CreditOpDate", Date),
         ED_ROW(G, CREDITOPMETHOD, "CreditOpMethod", Text).then([](cUFEBC& u, void* r) {
             edRecord<G>(r).SZCREDITOPMETHOD =
                 ed4xxCodeText(u, "CreditOpMethod", edRecord<G>(r).CREDITOPMETHOD.view());
         }),
         ED_ROW(G, GRANTDATE, "GrantDate", Date), ED_ROW(G, REQCREDTERM, "ReqCredTerm", Text),
         ED_ROW(G, APPLICATIONSUM, "ApplicationSum", Amount),
         ED_ROW(G, WIDEAPPLICATIONRATE, "WideApplicationRate", Text),
         ED_ROW(G, CREDITNUM, "CreditNum", Text), ED_ROW(G, CREDITDATE, "CreditDate", Date),
         ED_ROW(G, ISPARTABLE, "IsPartable", Text).then([](cUFEBC& u, void* r) {
             edRecord<G>(r).SZISPARTABLE =
                 ed4xxCodeText(u, "IsPartable", edRecord<G>(r).ISPARTABLE.view());
         }),
         ED_ROW(G, ISTRANCCUT, "IsTrancCut", Text).then([](cUFEBC& u, void* r) {
             edRecord<G>(r).SZISTRANCCUT =
                 ed4xxCodeText(u, "IsTrancCut", edRecord<G>(r).ISTRANCCUT.view());
         }),
         ED_ROW(G, BIC, "BIC", Text), ED_ROW(G, CORRACC, "CorrAcc", Text),
         ED_ROW(G, ORGREGNUM, "OrgRegNum", Text), ED_ROW(G, DEPOCODE, "DepoCode", Text),
         ED_ROW(G, DEPOACCOUNT, "DepoAccount", Text),
         ED_ROW(G, DEPOPARTITION, "DepoPartition", Text),
         ED_ROW(G, ASSETTYPE, "AssetType", Text).then([](cUFEBC& u, void* r) {
             edRecord<G>(r).SZASSETTYPE =
                 ed4xxCodeText(u, "AssetType", edRecord<G>(r).ASSETTYPE.view());
         }),
         ED_ROW(G, DEPONAME, "DepoName", Text), ED_ROW(G, ORGNAME, "OrgName", Text),
         // A guarantee without its agreement number is read but not kept.
         ED_LIST(G, PQGUARANTEE, "Guarantee", tGuarantee(), tqGuarantee)
             .onlyWhen([](const void* e) {
                 // The predicate gets the item just read as an untyped pointer, so the cast must
                 // match the type given to ED_LIST. A number made up of blanks counts as absent,
                 // just like an empty one.
                 return !allBlanks(static_cast<const tqGuarantee*>(e)->AGREEMENTNUMBER.view());
             })});
    return t;
}

const EdTable& tCreditTerms() {
    using G = gCreditTerms;
    // The granted terms carry a plain ApplicationRate kept as text, while the application's
    // WideApplicationRate belongs to the other table.
    static const EdTable t = edTable<G>(
        "CreditTerms",
        {ED_ROW(G, CREDITOPDATE, "CreditOpDate", Date),
         ED_ROW(G, APPLICATIONSUM, "ApplicationSum", Amount),
         ED_ROW(G, GRANTDATE, "GrantDate", Date), ED_ROW(G, REQCREDTERM, "ReqCredTerm", Text),
         ED_ROW(G, APPLICATIONRATE, "ApplicationRate", Text),
         ED_ROW(G, ORGREGNUM, "OrgRegNum", Text), ED_ROW(G, CORRACC, "CorrAcc", Text),
         ED_ROW(G, BIC, "BIC", Text)});
    return t;
}

const EdTable& tDepositOpTerms() {
    using G = gDepositOpTerms;
    // The method's text comes from a fixed set in the code and needs no cUFEBC, while the
    // condition's text is searched for in the lists held by u. That is why the two hooks differ.
    static const EdTable t = edTable<G>(
        "DepositOpTerms",
        {ED_ROW(G, REQNUM, "ReqNum", Text), ED_ROW(G, REQDATETIME, "ReqDateTime", Text),
         ED_ROW(G, DEPOSITCONSDATE, "DepositConsDate", Date),
         ED_ROW(G, DEPOSITCONSNO, "DepositConsNo", Text),
         ED_ROW(G, DEPOSITOPDATE, "DepositOpDate", Date),
         ED_ROW(G, DEPOSITOPMETHOD, "DepositOpMethod", Text).then([](cUFEBC&, void* r) {
             std::string s;
             // An unknown method code becomes its own text: "7" is stored as "7" and the view then
             // shows it twice. For "3" the text is the fixed-rate wording.
             mGetDepositOpMethodText(edRecord<G>(r).DEPOSITOPMETHOD.view(), s);
             edRecord<G>(r).SZDEPOSITOPMETHOD = s;
         }),
         ED_ROW(G, DEPOSITOPKIND, "DepositOpKind", Text).then([](cUFEBC& u, void* r) {
             std::string s;
             // The found/not found result can be ignored because the lookup empties s first. An
             // unlisted condition therefore gets an empty text, not a stale one.
             mGetDepositOpKindText(u, edRecord<G>(r).DEPOSITOPKIND.view(), s);
             edRecord<G>(r).SZDEPOSITOPKIND = s;
         }),
         ED_ROW(G, ATTRACTDATE, "AttractDate", Date), ED_ROW(G, RETURNDATE, "ReturnDate", Date),
         ED_ROW(G, APPLICATIONSUM, "ApplicationSum", Amount),
         ED_ROW(G, WIDEAPPLICATIONRATE, "WideApplicationRate", Text),
         ED_ROW(G, ORGREGNUM, "OrgRegNum", Text), ED_ROW(G, ORGNAME, "OrgName", Text)});
    return t;
}

const EdTable& tDepositTerms() {
    using G = gDepositTerms;
    // ApplicationRate is an Amount here, unlike the text rate in tCreditTerms: the XML value 725
    // stands for 7.25 percent.
    static const EdTable t = edTable<G>(
        "DepositTerms",
        {ED_ROW(G, DEPOSITOPDATE, "DepositOpDate", Date),
         ED_ROW(G, APPLICATIONSUM, "ApplicationSum", Amount),
         ED_ROW(G, ATTRACTDATE, "AttractDate", Date), ED_ROW(G, RETURNDATE, "ReturnDate", Date),
         ED_ROW(G, APPLICATIONRATE, "ApplicationRate", Amount),
         ED_ROW(G, DEPOSITACC, "DepositAcc", Text), ED_ROW(G, ACCBIC, "AccBIC", Text),
         ED_ROW(G, ORGREGNUM, "OrgRegNum", Text), ED_ROW(G, CORRACC, "CorrAcc", Text),
         ED_ROW(G, BIC, "BIC", Text), ED_ROW(G, ORGNAME, "OrgName", Text)});
    return t;
}

} // namespace

const EdTable& tED421() {
    using T = gED421;
    // This table also serves as the nested block inside ED422, so a row added or changed here
    // affects both messages.
    static const EdTable t =
        infoTable<T>("ED421", {ID_ROWS(T), ED_ROW(T, EDTIME, "EDTime", TimeShift),
                               ED_BLOCK(T, GCREDITOPTERMS, "CreditOpTerms", tCreditOpTerms())});
    return t;
}

const EdTable& tED422() {
    using T = gED422;
    // The application being answered travels inside this message as a complete ED421 with its own
    // identity rows. Calling tED421() during this initialisation builds that table first; a call
    // back from tED421() to this function would re-enter an unfinished static and must not be
    // introduced.
    static const EdTable t =
        infoTable<T>("ED422", {ID_ROWS(T), ED_ROW(T, EDTIME, "EDTime", TimeShift),
                               ED_ROW(T, OPPREQNUM, "OppReqNum", Text),
                               ED_ROW(T, OPRC, "OpRC", Text).then([](cUFEBC& u, void* r) {
                                   // ED422 and ED432 take this text from the same "OpRC" list,
                                   // though their SZOPRC fields differ in size: 255 here and 64 in
                                   // ED432.
                                   edRecord<T>(r).SZOPRC =
                                       ed4xxCodeText(u, "OpRC", edRecord<T>(r).OPRC.view());
                               }),
                               ED_BLOCK(T, GCREDITTERMS, "CreditTerms", tCreditTerms()),
                               ED_BLOCK(T, GEDREFID, "EDRefID", tEDRef("EDRefID")),
                               ED_BLOCK(T, GED421, "ED421", tED421())});
    return t;
}

const EdTable& tED431() {
    using T = gED431;
    // Also used as the nested block of ED432. Reading goes through this table, but writing a
    // created ED431 goes through mED431_2_XML, so a new attribute has to be added in both places.
    static const EdTable t =
        infoTable<T>("ED431", {ID_ROWS(T), ED_ROW(T, EDTIME, "EDTime", TimeShift),
                               ED_BLOCK(T, GDEPOSITOPTERMS, "DepositOpTerms", tDepositOpTerms())});
    return t;
}

const EdTable& tED432() {
    using T = gED432;
    // Built like tED422 with the deposit blocks in place of the credit ones: the terms, the
    // reference to the answered message and the nested ED431.
    static const EdTable t =
        infoTable<T>("ED432", {ID_ROWS(T), ED_ROW(T, EDTIME, "EDTime", TimeShift),
                               ED_ROW(T, OPPREQNUM, "OppReqNum", Text),
                               ED_ROW(T, OPRC, "OpRC", Text).then([](cUFEBC& u, void* r) {
                                   edRecord<T>(r).SZOPRC =
                                       ed4xxCodeText(u, "OpRC", edRecord<T>(r).OPRC.view());
                               }),
                               ED_BLOCK(T, GDEPOSITTERMS, "DepositTerms", tDepositTerms()),
                               ED_BLOCK(T, GEDREFID, "EDRefID", tEDRef("EDRefID")),
                               ED_BLOCK(T, GED431, "ED431", tED431())});
    return t;
}

// ---- Own-layout writers ----------------------------------------------------------------------

namespace {

// Every "&", "<", ">" and double quote escaped once.
std::string esc(std::string_view s) { return cXML::escapeAll(s); }
// Only the value is escaped; name and tail go out as given, so they must be ready-made markup. The
// tail lands after the closing quote, which lets the last attribute of a tag close it on the same
// line.
void attrLine(std::string& b, int indent, std::string_view name, std::string_view value,
              std::string_view tail = {}) {
    // The indent must not be negative: the cast would turn it into a huge count and append would
    // throw.
    b.append(static_cast<std::size_t>(indent), ' ');
    b += name;
    b += "=\"";
    b += esc(value);
    b += '"';
    b += tail;
    b += "\r\n";
}
// Writes an element with text on one line. An empty value still yields an opening and a closing
// tag, so callers that want the element left out must test for that first.
void elemLine(std::string& b, int indent, std::string_view name, std::string_view value) {
    b.append(static_cast<std::size_t>(indent), ' ');
    b += "<" + std::string(name) + ">" + esc(value) + "</" + std::string(name) + ">\r\n";
}
// The declaration promises windows-1251, while the writers below append field text without
// converting it. The bytes that end up in the file have to match this promise.
constexpr const char* kDecl = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";

} // namespace

int mED408_2_XML(std::string& b, const gED408& r) {
    // Assignment, not appending: whatever the buffer held is replaced, since the result is a whole
    // file with its own declaration.
    b = kDecl;
    // The start tag stays open while the attribute lines follow. The namespace is fixed text here
    // and is not taken from r.XMLNS.
    b += "<ED408 xmlns=\"urn:cbr-ru:ed:v2.0\"\r\n";
    attrLine(b, 1, "EDNo", std::to_string(r.EDNO));
    attrLine(b, 1, "EDDate", edDateText(r.EDDATE));
    attrLine(b, 1, "EDAuthor", r.EDAUTHOR.view());
    attrLine(b, 1, "EDReceiver", r.EDRECEIVER.view());
    attrLine(b, 1, "EDTime", edTimeText(r.EDTIME));
    attrLine(b, 1, "ReceiptDate", edDateText(r.RECEIPTDATE));
    attrLine(b, 1, "ReceiptTime", edTimeText(r.RECEIPTTIME));
    // ResultCode is written even when empty, unlike the two optional attributes that follow it,
    // which are dropped when they have no value.
    attrLine(b, 1, "ResultCode", r.RESULTCODE.view());
    if (!r.CTRLCODE.empty())
        attrLine(b, 1, "CtrlCode", r.CTRLCODE.view());
    if (!r.OPERATIONTYPE.empty())
        attrLine(b, 1, "OperationType", r.OPERATIONTYPE.view());
    // Closes the start tag of ED408. Attributes have to be added above this line and child
    // elements below it.
    b += " >\r\n";
    if (!r.ANNOTATION.empty())
        elemLine(b, 1, "Annotation", r.ANNOTATION.view());
    if (!r.DETAILINFO.empty())
        elemLine(b, 1, "DetailInfo", r.DETAILINFO.view());
    // The reference is optional in the schema and its number at least 1: an empty one is left
    // out, not written as EDNo="0".
    if (r.GEDREFID.EDNO != 0) {
        // The reference is an element with attributes and no content, so it closes itself. Its
        // attributes are indented one step deeper than the root's.
        b += " <EDRefID\r\n";
        attrLine(b, 2, "EDNo", std::to_string(r.GEDREFID.EDNO));
        attrLine(b, 2, "EDDate", edDateText(r.GEDREFID.EDDATE));
        attrLine(b, 2, "EDAuthor", r.GEDREFID.EDAUTHOR.view());
        b += " />\r\n";
    }
    b += "</ED408>\r\n";
    return 1;
}

int mED431_2_XML(std::string& b, const gED431& r) {
    const gDepositOpTerms& d = r.GDEPOSITOPTERMS;
    // As in the ED408 writer, the buffer's earlier contents are replaced.
    b = kDecl;
    b += "<ED431 xmlns=\"urn:cbr-ru:ed:v2.0\"\r\n";
    attrLine(b, 1, "EDNo", std::to_string(r.EDNO));
    attrLine(b, 1, "EDDate", edDateText(r.EDDATE));
    attrLine(b, 1, "EDAuthor", r.EDAUTHOR.view());
    attrLine(b, 1, "EDReceiver", r.EDRECEIVER.view());
    // The tail closes the ED431 start tag, so EDTime has to stay the last attribute. A line added
    // after it would fall outside the tag.
    attrLine(b, 1, "EDTime", edTimeText(r.EDTIME), ">");
    b += " <DepositOpTerms\r\n";
    attrLine(b, 3, "ReqNum", d.REQNUM.view());
    attrLine(b, 3, "ReqDateTime", d.REQDATETIME.view());
    attrLine(b, 3, "DepositConsDate", edDateText(d.DEPOSITCONSDATE));
    attrLine(b, 3, "DepositConsNo", d.DEPOSITCONSNO.view());
    attrLine(b, 3, "DepositOpDate", edDateText(d.DEPOSITOPDATE));
    attrLine(b, 3, "DepositOpMethod", d.DEPOSITOPMETHOD.view());
    attrLine(b, 3, "DepositOpKind", d.DEPOSITOPKIND.view());
    attrLine(b, 3, "AttractDate", edDateText(d.ATTRACTDATE));
    // Zero stands for no date, and the return date may be absent. The other dates of the block are
    // written without such a test.
    if (d.RETURNDATE != 0)
        attrLine(b, 3, "ReturnDate", edDateText(d.RETURNDATE));
    // The sum goes out as a whole number of hundredths with no decimal point: 100 000 000.00 is
    // held and written as 10000000000.
    attrLine(b, 3, "ApplicationSum", std::to_string(d.APPLICATIONSUM.v));
    attrLine(b, 3, "WideApplicationRate", d.WIDEAPPLICATIONRATE.view());
    attrLine(b, 3, "OrgRegNum", d.ORGREGNUM.view());
    b += "   >\r\n";
    // OrgName is a child element, so it has to come after the tag of DepositOpTerms is closed. It
    // is written even when the name is empty.
    elemLine(b, 3, "OrgName", d.ORGNAME.view());
    b += " </DepositOpTerms>\r\n";
    b += "</ED431>\r\n";
    return 1;
}

// ---- Lookups ---------------------------------------------------------------------------------

int mGetDepositOpKindText(cUFEBC& u, std::string_view code, std::string& text) {
    // Clearing first is what makes "not found" give an empty text. For the same reason code must
    // not be a view into text, because it is still needed for the search.
    text.clear();
    // The F list is searched before the A list and the first match ends the search, so a code
    // present in both gets its text from F.
    for (const auto* q : {u.PQDEPOSITOPKIND_F.get(), u.PQDEPOSITOPKIND_A.get()}) {
        // Either list may be null and is then skipped. With both null the function returns 0 and
        // an empty text.
        if (!q)
            continue;
        for (const tqDepositOpKind& k : *q)
            if (k.SZCODE.view() == code) {
                text = k.SZSHORTDESC.view();
                return 1;
            }
    }
    return 0;
}

// Works from literals alone, so it gives an answer even when no lists are loaded.
int mGetDepositOpMethodText(std::string_view code, std::string& text) {
    if (code == "0")
        text = "американский";
    else if (code == "1")
        text = "голландский";
    else if (code == "2")
        text = "объемный";
    else if (code == "3")
        text = "по фиксированной процентной ставке";
    else
        text = code;
    // The result is 0 for known and unknown codes alike, so it cannot be tested the way the result
    // of mGetDepositOpKindText can. An unknown code is recognised by the text being equal to it.
    return 0;
}

// Fills a fresh record for the dialog. It takes the loaded day from u.LDATE without checking it,
// so the caller must rule out zero first, as createED431 does. Fields not set here keep their
// empty initial values.
void mED431Defaults(cUFEBC& u, gED431& r) {
    r.XMLNS = "urn:cbr-ru:ed:v2.0";
    r.EDNO = infoFreeEDNo(u);
    r.EDDATE = u.LDATE;
    r.EDAUTHOR = u.SZCODE.view();
    r.EDRECEIVER = u.SZUISSED.view();
    // These are the same functions the tables run after EDAuthor and EDReceiver, so the codes have
    // to be in the record before the calls.
    infoAuthorName<gED431>(u, &r);
    infoReceiverName<gED431>(u, &r);
    // The clock is read once, so EDTIME and ReqDateTime describe the same moment. Two readings
    // could fall on either side of a second or of midnight.
    const DateTime now = utcNow();
    r.EDTIME = now.time;
    gDepositOpTerms& d = r.GDEPOSITOPTERMS;
    d.REQNUM = "1";
    // The trailing Z marks UTC in ISO 8601, which is why the value is built from utcNow() and not
    // from local time.
    d.REQDATETIME = edDateText(now.date) + "T" + edTimeText(now.time) + "Z";
    d.DEPOSITCONSDATE = u.LSED_DEP_DATE;
    d.DEPOSITCONSNO = u.SZSED_DEP_NUM.view();
    d.DEPOSITOPDATE = u.LDATE;
    d.DEPOSITOPMETHOD = "3";
    std::string s;
    // The literal must stay equal to the one assigned to DEPOSITOPMETHOD, otherwise the text shown
    // would belong to another method.
    mGetDepositOpMethodText("3", s);
    d.SZDEPOSITOPMETHOD = s;
    d.DEPOSITOPKIND = "1WF";
    // s still holds the method's text at this point, but the lookup clears it. If "1WF" is in
    // neither list, the code stays and its text is empty.
    mGetDepositOpKindText(u, "1WF", s);
    d.SZDEPOSITOPKIND = s;
    d.ATTRACTDATE = u.LDATE;
    // A default term of seven days from the loaded day. Plain addition relies on dates being a
    // running day count, not packed digits.
    d.RETURNDATE = u.LDATE + 7;
    d.APPLICATIONSUM.v = 10000000000; // 100 000 000.00
    d.WIDEAPPLICATIONRATE = "WA";
    // The bank's name and registration number from the directory, when its BIC is listed.
    u.mLoadBankRF(0);
    // The directory pointer can still be null after the load call. In that case, or when the
    // bank's own BIC is not in the list, ORGNAME and ORGREGNUM stay as they were.
    if (u.PQBANKRF)
        for (const tqBankRF& b : *u.PQBANKRF)
            if (b.SZBIC.view() == u.SZBIC.view()) {
                // The name comes from the lookup by BIC, the registration number from the
                // directory row itself. The first row with the BIC is used.
                u.mGetBankNameByBIC(u.SZBIC.view(), s);
                d.ORGNAME = s;
                d.ORGREGNUM = b.SZREGN.view();
                break;
            }
}

// ---- Views ---------------------------------------------------------------------------------

namespace {

void edTimeRow(EdFrameGroup& g, int32_t time) {
    g.row("EDTime:", edTimeText(time));
}

// The group naming the message this one answers, with the button that shows it.
void edRefIdGroup(cUFEBC& u, EdFrameModel& m, const gEDRef& ref) {
    // The group is added even for an empty reference, which then shows the number 0, unlike the
    // XML of ED408, where such a reference is left out.
    m.group("Идентификаторы исходного ЭД - EDRefID")
        .row("EDNo:", std::to_string(ref.EDNO))
        .row("EDDate:", dateText(ref.EDDATE))
        .row("EDAuthor:", ref.EDAUTHOR.str())
        .button("Просмотр", edRefAction(u, ref));
}

// Draws an ED421 both as a message of its own and on the second tab of ED422. It opens no tab
// itself, so its groups land wherever the caller has positioned the model.
void ed421Groups(cUFEBC& u, EdFrameModel& m, const gED421& r) {
    (void)u;
    // The reference is finished with before the next m.group() call. The other views keep to the
    // same order, so none of them depends on it staying valid while groups are added.
    EdFrameGroup& id = m.group();
    infoIdentityRows(id, r);
    edTimeRow(id, r.EDTIME);
    const gCreditOpTerms& c = r.GCREDITOPTERMS;
    m.group("CreditOpTerms Сведения о кредитной операции")
        .row("ReqNum", c.REQNUM.str())
        .row("ReqDateTime", c.REQDATETIME.str())
        .row("CreditConsDate", dateText(c.CREDITCONSDATE))
        .row("CreditConsNo", c.CREDITCONSNO.str())
        .row("CreditOpDate", dateText(c.CREDITOPDATE))
        .row("CreditOpMethod", c.CREDITOPMETHOD.str() + "  " + c.SZCREDITOPMETHOD.str())
        .row("IsPartable", c.ISPARTABLE.str() + "  " + c.SZISPARTABLE.str())
        .row("IsTrancCut", c.ISTRANCCUT.str() + "  " + c.SZISTRANCCUT.str())
        .row("GrantDate", dateText(c.GRANTDATE))
        .row("ReqCredTerm", c.REQCREDTERM.str())
        .row("ApplicationSum", c.APPLICATIONSUM.text())
        .row("WideApplicationRate", c.WIDEAPPLICATIONRATE.str())
        .row("BIC", c.BIC.str())
        .row("CorrAcc", c.CORRACC.str())
        .row("OrgRegNum", c.ORGREGNUM.str())
        .row("OrgName", c.ORGNAME.str());
    EdFrameGroup& k = m.group("Вид обеспечения");
    // The rows for all kinds of security are shown whatever ASSETTYPE says, and those that do not
    // apply stay blank.
    k.row("AssetType", c.ASSETTYPE.str() + "  " + c.SZASSETTYPE.str())
        .row("- Активы: CreditNum", c.CREDITNUM.str())
        .row("CreditDate", dateText(c.CREDITDATE))
        .row("- Ценные бумаги: DepoCode", c.DEPOCODE.str())
        .row("DepoAccount", c.DEPOACCOUNT.str())
        .row("DepoPartition", c.DEPOPARTITION.str())
        .row("DepoName", c.DEPONAME.str());
    // The guarantees under their own head; "Number" and "Date" share the head "Agreement".
    EdFrameGroup& gs = m.group("- Поручительства");
    // Three heads, matched by position with the three cells pushed for each guarantee below. A
    // column must be added in both places.
    gs.list.heads = {
        "Agreement: Number", "Date",
        "GuarantorName Полное фирменное наименование кредитной организации-поручителя"};
    for (const tqGuarantee& g : c.PQGUARANTEE)
        gs.list.rows.push_back(
            {g.AGREEMENTNUMBER.str(), dateText(g.AGREEMENTDATE), g.GUARANTORNAME.str()});
}

// Shared by the ED431 view and the second tab of ED432. The print button is not added here,
// because the two callers print different messages.
void ed431Groups(EdFrameModel& m, const gED431& r) {
    EdFrameGroup& id = m.group();
    infoIdentityRows(id, r);
    edTimeRow(id, r.EDTIME);
    const gDepositOpTerms& d = r.GDEPOSITOPTERMS;
    m.group("DepositOpTerms Сведения о депозитной операции")
        .row("Реквизиты заявки: Номер", d.REQNUM.str())
        .row("Дата", d.REQDATETIME.str())
        .row("Реквизиты кредитной организации: Наименование", d.ORGNAME.str())
        .row("Регистрационный номер", d.ORGREGNUM.str())
        .row("Дата ГДС", dateText(d.DEPOSITCONSDATE))
        .row("Номер ГДС", d.DEPOSITCONSNO.str())
        .row("Реквизиты депозитной операции: Дата проведения", dateText(d.DEPOSITOPDATE))
        .row("Способ проведения", d.DEPOSITOPMETHOD.str() + "  " + d.SZDEPOSITOPMETHOD.str())
        .row("Срок депозита/Стандартное условие",
             d.DEPOSITOPKIND.str() + "  " + d.SZDEPOSITOPKIND.str())
        .row("Сумма депозита", d.APPLICATIONSUM.text())
        .row("Ставка", d.WIDEAPPLICATIONRATE.str())
        .row("Дата размещения", dateText(d.ATTRACTDATE))
        .row("Дата возврата", dateText(d.RETURNDATE));
}

// rec is untyped and must point to a gED408; the registration pairs this view with that record
// type. The same holds for the other four views.
int viewED408(cUFEBC& u, void* rec, int mode) {
    auto& r = edRecord<gED408>(rec);
    // The result of find is dereferenced without a test, so the view may run only after
    // registerUfebsInfoED4xx() has put the type in the registry.
    return edFrameView(u, *edRegistry().find("ED408"), rec, mode, [&u, &r](EdFrameModel& m) {
        EdFrameGroup& g = m.group();
        infoIdentityRows(g, r);
        g.row("ReceiptDate:", dateText(r.RECEIPTDATE), "Дата (по Московскому времени) получения ЭС")
            .row("ReceiptTime:", edTimeText(r.RECEIPTTIME), "Время (Московское) получения ЭС")
            .row("ResultlCode:", r.RESULTCODE.str() + "  " + r.SZRESULTCODE.str(),
                 "Код результата обработки ЭС")
            .row("CtrlCode:", r.CTRLCODE.str() + "  " + r.SZCTRLCODE.str())
            .row("Annotation:", r.ANNOTATION.str())
            .row("DetailInfo", r.DETAILINFO.str(), "Детальная информация");
        edRefIdGroup(u, m, r.GEDREFID);
    });
}

int viewED421(cUFEBC& u, void* rec, int mode) {
    auto& r = edRecord<gED421>(rec);
    return edFrameView(u, *edRegistry().find("ED421"), rec, mode,
                       [&u, &r](EdFrameModel& m) { ed421Groups(u, m, r); });
}

int viewED422(cUFEBC& u, void* rec, int mode) {
    auto& r = edRecord<gED422>(rec);
    return edFrameView(u, *edRegistry().find("ED422"), rec, mode, [&u, &r](EdFrameModel& m) {
        // The tab call comes before the groups it is to hold, so the order of calls decides the
        // placing: this message's own data first, then the nested ED421.
        m.tab("ED422");
        EdFrameGroup& id = m.group();
        infoIdentityRows(id, r);
        edTimeRow(id, r.EDTIME);
        id.row("OppReqNum:", r.OPPREQNUM.str()).row("OpRC:", r.OPRC.str() + "  " + r.SZOPRC.str());
        const gCreditTerms& c = r.GCREDITTERMS;
        m.group("CreditOpDate Сведения о кредите")
            .row("CreditOpDate", dateText(c.CREDITOPDATE))
            .row("GrantDate", dateText(c.GRANTDATE))
            .row("ReqCredTerm", c.REQCREDTERM.str())
            .row("ApplicationSum", c.APPLICATIONSUM.text())
            .row("WideApplicationRate", c.APPLICATIONRATE.str())
            .row("OrgRegNum", c.ORGREGNUM.str())
            .row("CorrAcc", c.CORRACC.str())
            .row("BIC", c.BIC.str());
        edRefIdGroup(u, m, r.GEDREFID);
        m.tab("ED421");
        ed421Groups(u, m, r.GED421);
    });
}

int viewED431(cUFEBC& u, void* rec, int mode) {
    auto& r = edRecord<gED431>(rec);
    return edFrameView(u, *edRegistry().find("ED431"), rec, mode, [&u, &r](EdFrameModel& m) {
        ed431Groups(m, r);
        // The button keeps references to u and to the record and uses them when pressed, so both
        // must live as long as the window does.
        m.buttons.push_back({"Печать", {}, [&u, &r] { mPrintED431(u, r); }});
    });
}

int viewED432(cUFEBC& u, void* rec, int mode) {
    auto& r = edRecord<gED432>(rec);
    return edFrameView(u, *edRegistry().find("ED432"), rec, mode, [&u, &r](EdFrameModel& m) {
        m.tab("ED432");
        EdFrameGroup& id = m.group();
        infoIdentityRows(id, r);
        edTimeRow(id, r.EDTIME);
        id.row("OppReqNum:", r.OPPREQNUM.str()).row("OpRC:", r.OPRC.str() + "  " + r.SZOPRC.str());
        const gDepositTerms& d = r.GDEPOSITTERMS;
        m.group("DepositTerms Сведения о привлечении депозита")
            .row("DepositOpDate", dateText(d.DEPOSITOPDATE))
            .row("ApplicationSum", d.APPLICATIONSUM.text())
            .row("AttractDate", dateText(d.ATTRACTDATE))
            .row("ReturnDate", dateText(d.RETURNDATE))
            .row("ApplicationRate", d.APPLICATIONRATE.text())
            .row("DepositAcc", d.DEPOSITACC.str())
            .row("AccBIC", d.ACCBIC.str())
            .row("OrgRegNum", d.ORGREGNUM.str())
            .row("CorrAcc", d.CORRACC.str())
            .row("BIC", d.BIC.str())
            .row("OrgName", d.ORGNAME.str());
        edRefIdGroup(u, m, r.GEDREFID);
        m.tab("ED431");
        ed431Groups(m, r.GED431);
        // Prints the whole ED432, not the ED431 just drawn: r is the outer record.
        m.buttons.push_back({"Печать", {}, [&u, &r] { mPrintED432(u, r); }});
    });
}

// ---- Creation ------------------------------------------------------------------------------

// cED408.mCreateED408: the answer to an ED432 (its reference).
int createED408(cUFEBC& u, const gEDRef& ref) {
    // The registry entry, the guard, the loaded day and the windows are all checked before a
    // number is asked for or a record filled, so a refusal leaves nothing to undo.
    const EdType* t = edRegistry().find("ED408");
    if (!t || !edGuard(*t, &u))
        return 0;
    if (u.LDATE == 0) {
        message("", "День не загружен!", Icon::Warning);
        return 0;
    }
    // Without bound windows there is no dialog to confirm the data. This is reported with its own
    // code, so the caller can tell it from the 0 of a refusal or a cancel.
    InfoWindows* w = InfoWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    gED408 r;
    // The code and its text are set together because the table's hook, which pairs them on
    // reading, plays no part for a record filled by hand.
    r.RESULTCODE = "1";
    r.SZRESULTCODE = ed4xxCodeText(u, "ResultCode_ED408", "1");
    r.GEDREFID = ref;
    // Receipt is stamped with the current date and time, while EDDATE below is the loaded day. The
    // two dates differ when an earlier day is open.
    r.RECEIPTDATE = today();
    r.RECEIPTTIME = clockNow();
    r.EDTIME = r.RECEIPTTIME;
    r.EDNO = infoFreeEDNo(u);
    r.EDDATE = u.LDATE;
    r.EDAUTHOR = u.SZCODE.view();
    r.EDRECEIVER = u.SZUISSED.view();
    infoAuthorName<gED408>(u, &r);
    infoReceiverName<gED408>(u, &r);
    r.XMLNS = "urn:cbr-ru:ed:v2.0";
    // The dialog edits r in place, and any answer but 1 drops the record before anything is
    // created.
    if (w->editED408(u, r) != 1)
        return 0;
    // Any non-zero result of infoCreate is reduced to 1, so callers see created or not created and
    // no number.
    return infoCreate(u, *t, &r, "Создание ED408", false) != 0 ? 1 : 0;
}

// cED431.mCreateED431.
int createED431(cUFEBC& u) {
    const EdType* t = edRegistry().find("ED431");
    if (!t || !edGuard(*t, &u))
        return 0;
    if (u.LDATE == 0) {
        message("", "День не загружен!", Icon::Warning);
        return 0;
    }
    InfoWindows* w = InfoWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    // The record is filled before the dialog opens, so the user starts from a complete
    // application. The form f is handed to the dialog and not read again here.
    gED431 r;
    mED431Defaults(u, r);
    Ed431Form f;
    if (w->editED431(u, r, f) != 1)
        return 0;
    return infoCreate(u, *t, &r, "Создание ED431", false) != 0 ? 1 : 0;
}

// T must be the struct whose offsets the table was built from and the one the view casts to. Table
// and view reach the record through untyped pointers, so the compiler will not catch a mismatch.
template <class T>
EdType loaded(const char* name, int number, const EdTable& table, const char* guard,
              int (*view)(cUFEBC&, void*, int)) {
    EdPolicy p;
    p.guard = guard;
    EdType t = infoType<T>(name, number, table, p, true);
    // The view is attached after infoType returns; writers, prints and creation are then set by
    // the registration for the types that have their own.
    t.view = view;
    return t;
}

} // namespace

void registerUfebsInfoED4xx() {
    EdType t408 = loaded<gED408>("ED408", 408, tED408(), "ED408 pcUFEBC &= NULL", &viewED408);
    // Replaces table-driven output with the line-by-line layout. The level argument is ignored
    // because the result is a whole file, not a fragment to be indented inside another.
    t408.write = [](cUFEBC&, const void* rec, std::string& out, int) {
        return mED408_2_XML(out, *static_cast<const gED408*>(rec));
    };
    t408.create = [](cUFEBC& u, const EdAny* from) {
        // An ED408 answers another message, so without a source there is nothing to refer to and
        // creation returns 0.
        if (!from || !*from)
            return 0;
        gEDRef ref;
        // The reference is gathered through the general accessors of the source's own type. The
        // source's type is not checked, so it is the caller's choice of message that decides what
        // is answered.
        ref.EDNO = edNo(*from->type, from->rec.get());
        ref.EDDATE = edDate(*from->type, from->rec.get());
        ref.EDAUTHOR = edAuthor(*from->type, from->rec.get());
        return createED408(u, ref);
    };
    infoRegister(std::move(t408));
    // ED421 and ED422 are registered with just their view: no writer, print or creation is set for
    // them here.
    infoRegister(loaded<gED421>("ED421", 421, tED421(), "ED421 pcUFEBC &= NULL", &viewED421));
    infoRegister(loaded<gED422>("ED422", 422, tED422(), "ED422 pcUFEBC &= NULL", &viewED422));
    EdType t431 = loaded<gED431>("ED431", 431, tED431(), "ED431 pcUFEBC &= NULL", &viewED431);
    t431.write = [](cUFEBC&, const void* rec, std::string& out, int) {
        return mED431_2_XML(out, *static_cast<const gED431*>(rec));
    };
    t431.print = [](cUFEBC& u, const void* rec) {
        return mPrintED431(u, *static_cast<const gED431*>(rec));
    };
    // The source message is ignored: an application starts from defaults, not as an answer.
    t431.create = [](cUFEBC& u, const EdAny*) { return createED431(u); };
    infoRegister(std::move(t431));
    EdType t432 = loaded<gED432>("ED432", 432, tED432(), "ED432 pcUFEBC &= NULL", &viewED432);
    // ED432 gets a print but no own writer and no creation, so it is set up here as a message to
    // read, show and print.
    t432.print = [](cUFEBC& u, const void* rec) {
        return mPrintED432(u, *static_cast<const gED432*>(rec));
    };
    infoRegister(std::move(t432));
}

} // namespace tq
