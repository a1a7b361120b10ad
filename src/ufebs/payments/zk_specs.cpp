// The normalised texts of the protected types: per type the root's attributes (ascending by
// name, letter case aside) and its children, in the order they are written. A member label
// defaults to the XML name in capitals, as the records name their fields.
#include "ufebs/payments/zk_specs.h"

#include "ufebs/core/ed_registry.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace tq {

namespace {

using K = ZkItem::Kind;
// Flag bits, short so that the tables stay readable. They combine, as in U8 | AL for a party's
// Name; 0 sets neither.
constexpr uint8_t AL = ZK_ALWAYS, U8 = ZK_UTF8;

// Makes the default label: "AccDocDate" becomes "ACCDOCDATE". The cast to unsigned char is needed
// because toupper() is undefined for negative values, which a plain char can hold.
std::string upper(const char* s) {
    std::string r(s);
    for (char& c : r)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// Common builder of the single-value items. Only a null label falls back to the capitals of the
// XML name; a given one is kept as it is, so CtrlTime with "SZCTRLTIME" is read from SZCTRLTIME
// and not from CTRLTIME.
ZkItem value(K k, const char* xml, ZkForm f, uint8_t flags, const char* label) {
    ZkItem i;
    i.kind = k;
    i.xml = xml;
    i.form = f;
    i.flags = flags;
    i.label = label ? std::string(label) : upper(xml);
    return i;
}

// An attribute and a text element; text form unless told.
ZkItem A(const char* xml, uint8_t flags = 0, ZkForm f = ZkForm::Text, const char* label = nullptr) {
    return value(K::Attr, xml, f, flags, label);
}
ZkItem E(const char* xml, uint8_t flags = 0, ZkForm f = ZkForm::Text, const char* label = nullptr) {
    // The helpers below build attributes only. An element that needs another form must come
    // through here with the form spelled out, as SettlementTime does in settleNotLater().
    return value(K::Elem, xml, f, flags, label);
}
// N, D, S and T fix the form, so their third argument is the label, while in A and E the third is
// the form and the label comes fourth.
ZkItem N(const char* xml, uint8_t flags = 0, const char* label = nullptr) {
    return A(xml, flags, ZkForm::Number, label);
}
ZkItem D(const char* xml, uint8_t flags = 0, const char* label = nullptr) {
    return A(xml, flags, ZkForm::Date, label);
}
ZkItem S(const char* xml, uint8_t flags = 0, const char* label = nullptr) {
    return A(xml, flags, ZkForm::Amount, label);
}
ZkItem T(const char* xml, uint8_t flags = 0, const char* label = nullptr) {
    return A(xml, flags, ZkForm::Time, label);
}

// A block from a group of the record, written when one of `whenSet` is set (none: always).
ZkItem B(const char* xml, const char* label, std::vector<ZkItem> items,
         std::vector<std::string> whenSet = {}, bool all = false) {
    ZkItem i;
    i.kind = K::Block;
    i.xml = xml;
    i.label = label;
    i.items = std::move(items);
    // The names are labels of the record, not XML names: "EDNO", not "EDNo". They are written out
    // by hand, so a label changed in the items must be changed here too.
    i.whenSet = std::move(whenSet);
    // With `all` each of the names must be set, as ref() asks; without it one is enough.
    i.whenAll = all;
    return i;
}
// One element per entry of a list of the record.
ZkItem L(const char* xml, const char* label, std::vector<ZkItem> items,
         std::vector<std::string> whenSet = {}) {
    // A list differs from a block only in its kind, so it is built as one and relabelled. There is
    // no `all` parameter here: whenAll stays false for lists.
    ZkItem i = B(xml, label, std::move(items), std::move(whenSet));
    i.kind = K::List;
    return i;
}
// Alternatives of which one is written. The choice has neither an XML name nor a label of its own;
// the names and labels are those of its items.
ZkItem choice(std::vector<ZkItem> items) {
    ZkItem i;
    i.kind = K::Choice;
    i.items = std::move(items);
    return i;
}

// ---- The blocks the payment messages share ------------------------------------------------

ZkItem accDoc(const char* label = "GACCDOC") {
    // No condition, so the block is written even when the record's group is empty, with both
    // attributes flagged AL.
    return B("AccDoc", label, {D("AccDocDate", AL), A("AccDocNo", AL)});
}
// Payer and payee share this shape and differ in name and group. The bank's group label is GBANK
// for both; what keeps them apart is the group around it, GPAYER or GPAYEE. The block has no
// condition, and neither has Bank.
ZkItem party(const char* xml, const char* label) {
    return B(xml, label,
             {A("INN"), A("KPP"), A("PersonalAcc"), E("Name", U8 | AL),
              B("Bank", "GBANK", {A("BIC", AL), A("CorrespAcc")})});
}
// Either a session or a time opens the block, so the condition names both members of the choice.
// settleNotLater() knows only the time and has no choice.
ZkItem settleNotEarlier() {
    return B("SettleNotEarlier", "GSETTLENOTEARLIER",
             {choice({E("SessionID", AL), E("SettlementTime", AL, ZkForm::Time)})},
             {"SESSIONID", "SETTLEMENTTIME"});
}
ZkItem settleNotLater() {
    return B("SettleNotLater", "GSETTLENOTLATER", {E("SettlementTime", AL, ZkForm::Time)},
             {"SETTLEMENTTIME"});
}
// The inner block hangs on two things: its own CANCELIFNOTRESERVED and the outer CONDITIONCODE
// being "RSRV". B() has no parameters for the parent condition, so it is filled in afterwards,
// before the item is copied into the outer list.
ZkItem settlementCondition() {
    ZkItem lrsp =
        B("LiquidityReservationSchemeParameters", "GLIQUIDITYRESERVATIONSCHEMEPARAMETERS",
          {A("CancelIfNotReserved", AL), A("ConfirmationMessageAuthor")}, {"CANCELIFNOTRESERVED"});
    lrsp.parentLabel = "CONDITIONCODE";
    lrsp.parentValue = "RSRV";
    return B("SettlementCondition", "GSETTLEMENTCONDITION", {A("ConditionCode", AL), lrsp},
             {"CONDITIONCODE"});
}
// One filled member of the eight opens the block, so the condition repeats the label of each
// attribute. A new attribute has to be added in both places, or a record with only that one set
// would lose the block. DocDate is taken as text here, not through the Date form.
ZkItem departmentalInfo() {
    return B("DepartmentalInfo", "GDI",
             {A("CBC", U8), A("DocDate", U8), A("DocNo", U8), A("DrawerStatus", U8), A("OKATO", U8),
              A("PaytReason", U8), A("TaxPaytKind", U8), A("TaxPeriod", U8)},
             {"CBC", "DOCDATE", "DOCNO", "DRAWERSTATUS", "OKATO", "PAYTREASON", "TAXPAYTKIND",
              "TAXPERIOD"});
}
// InitialED, EDRefID, OriginalEPD: the reference block.
ZkItem ref(const char* xml, const char* label) {
    // Both EDNO and EDDATE must be set: a number without a date writes no reference at all.
    // EDAUTHOR is not part of the test, so an author alone does not open the block either.
    return B(xml, label, {A("EDAuthor", AL), D("EDDate", AL), N("EDNo", AL)}, {"EDNO", "EDDATE"},
             true);
}
// SettlementTime is read as ready text from SZSETTLEMENTTIME, unlike in settleNotEarlier() and
// settleNotLater(), which put SETTLEMENTTIME through the Time form. SessionType alone does not
// open the block.
ZkItem session() {
    return B("Session", "GSESSION",
             {A("SessionType", U8), E("SessionID"),
              E("SettlementTime", 0, ZkForm::Text, "SZSETTLEMENTTIME")},
             {"SESSIONID", "SZSETTLEMENTTIME"});
}
// The condition looks into the nested group by a path with a slash, as in GSESSION/SESSIONID.
// CreditDate and DebitDate are not named in it, so the dates alone do not bring the block.
ZkItem processingDetails() {
    return B("ProcessingDetails", "GPROCESSINGDETAILS",
             {A("BusinessScenario"), D("CreditDate"), D("DebitDate"), session()},
             {"GSESSION/SESSIONID", "GSESSION/SETTLEMENTTIME"});
}
// Used by ED103 and ED104. Its IPBIC belongs to the group GINDIRECTPARTICIPANTINFO and is separate
// from the IPBIC those two types also have among their root attributes.
ZkItem indirectParticipant() {
    return B("IndirectParticipantInfo", "GINDIRECTPARTICIPANTINFO",
             {A("AggrementID", U8), A("IPBIC", AL)}, {"IPBIC"});
}
// Without a condition, so ED105, its one user, always carries it. The AccDoc inside is read from
// the GACCDOC within GPARTIALPAYT, not from the one at the root.
ZkItem partialPayt() {
    return B("PartialPayt", "GPARTIALPAYT",
             {A("PaytNo"), S("SumResidualPayt"), A("TransKind", U8 | AL), accDoc()});
}
ZkItem scenario() {
    return E("ParticipantBusinessScenario");
}
ZkItem purpose() {
    return E("Purpose", U8 | AL);
}

// ---- Payment messages ----------------------------------------------------------------------

ZkSpec ed101() {
    return {"ED101",
            {D("ChargeOffDate"),
             A("EDAuthor", AL),
             D("EDDate", AL),
             N("EDNo", AL),
             A("EDReceiver"),
             D("FileDate"),
             A("PaymentID", U8),
             A("PaymentPrecedence"),
             A("PaytKind"),
             N("Priority", AL),
             D("ReceiptDate"),
             D("ReqSettlementDate"),
             A("ResField", U8),
             S("Sum", AL),
             A("SystemCode", AL),
             A("TransKind", AL),
             settleNotEarlier(),
             settleNotLater(),
             accDoc(),
             party("Payer", "GPAYER"),
             party("Payee", "GPAYEE"),
             scenario(),
             settlementCondition(),
             purpose(),
             departmentalInfo(),
             ref("InitialED", "GINITIALED"),
             processingDetails()}};
}
// Adds to ED101 the acceptance, dispatch, maturity and collecting-bank attributes, the payment
// condition and the indirect participant. It has no departmentalInfo(), which ED104 does have, so
// the two lists cannot be merged by their attributes alone.
ZkSpec ed103() {
    return {"ED103",
            {S("AcptSum"),
             A("AcptTerm"),
             D("ChargeOffDate"),
             D("DocDispatchDate"),
             A("EDAuthor", AL),
             D("EDDate", AL),
             N("EDNo", AL),
             A("EDReceiver"),
             D("FileDate"),
             A("IPBIC"),
             D("MaturityDate"),
             A("PaymentID", U8),
             A("PaymentPrecedence"),
             N("PaytCondition", AL),
             A("PaytKind"),
             N("Priority", AL),
             D("ReceiptDate"),
             D("ReceiptDateCollectBank"),
             D("ReqSettlementDate"),
             A("ResField", U8),
             S("Sum", AL),
             A("SystemCode", AL),
             A("TransKind", AL),
             settleNotEarlier(),
             settleNotLater(),
             accDoc(),
             party("Payer", "GPAYER"),
             party("Payee", "GPAYEE"),
             indirectParticipant(),
             scenario(),
             settlementCondition(),
             purpose(),
             ref("InitialED", "GINITIALED"),
             processingDetails()}};
}
// ED101 with three additions: IPBIC, ReceiptDateCollectBank and the IndirectParticipantInfo block
// between the payee and the scenario.
ZkSpec ed104() {
    return {"ED104",
            {D("ChargeOffDate"),
             A("EDAuthor", AL),
             D("EDDate", AL),
             N("EDNo", AL),
             A("EDReceiver"),
             D("FileDate"),
             A("IPBIC"),
             A("PaymentID", U8),
             A("PaymentPrecedence"),
             A("PaytKind"),
             N("Priority", AL),
             D("ReceiptDate"),
             D("ReceiptDateCollectBank"),
             D("ReqSettlementDate"),
             A("ResField", U8),
             S("Sum", AL),
             A("SystemCode", AL),
             A("TransKind", AL),
             settleNotEarlier(),
             settleNotLater(),
             accDoc(),
             party("Payer", "GPAYER"),
             party("Payee", "GPAYEE"),
             indirectParticipant(),
             scenario(),
             settlementCondition(),
             purpose(),
             departmentalInfo(),
             ref("InitialED", "GINITIALED"),
             processingDetails()}};
}
// Has TransContent, which the other payment types lack, and puts PartialPayt between InitialED and
// ProcessingDetails. ChargeOffDate, FileDate, ReceiptDate and ResField of ED101 are absent.
ZkSpec ed105() {
    return {"ED105",
            {A("EDAuthor", AL),
             D("EDDate", AL),
             N("EDNo", AL),
             A("EDReceiver"),
             A("PaymentID", U8),
             A("PaymentPrecedence"),
             A("PaytKind"),
             N("Priority", AL),
             D("ReqSettlementDate"),
             S("Sum", AL),
             A("SystemCode", AL),
             A("TransContent", U8),
             A("TransKind", AL),
             settleNotEarlier(),
             settleNotLater(),
             accDoc(),
             party("Payer", "GPAYER"),
             party("Payee", "GPAYEE"),
             scenario(),
             settlementCondition(),
             purpose(),
             departmentalInfo(),
             ref("InitialED", "GINITIALED"),
             partialPayt(),
             processingDetails()}};
}

ZkItem ed107Bank(const char* xml, const char* label) {
    return B(xml, label, {A("BankAccount"), A("BIC"), A("SWBIC"), E("Name", U8 | AL)},
             {"BIC", "SWBIC", "BANKACCOUNT", "NAME"});
}
ZkItem ed107Agent(const char* xml, const char* label) {
    // Unlike ed107Bank() this has no condition, so both agents are written in each ED107, with BIC
    // and CorrespAcc flagged AL.
    return B(xml, label, {A("BIC", AL), A("CorrespAcc", AL), A("SWBIC")});
}
// Banks and agents take the place of the payer and payee blocks, and Sndr2RecvrInfo stands where
// the others have Purpose. RelatedDoc opens on its number only: a RelatedDocDate without a number
// writes nothing.
ZkSpec ed107() {
    return {"ED107",
            {A("EDAuthor", AL),
             D("EDDate", AL),
             N("EDNo", AL),
             A("EDReceiver"),
             A("PaymentID", U8),
             A("PaymentPrecedence"),
             A("PaytKind"),
             N("Priority", AL),
             D("ReqSettlementDate"),
             S("Sum", AL),
             A("SystemCode", AL),
             A("TransKind", AL),
             settleNotEarlier(),
             settleNotLater(),
             accDoc(),
             B("RelatedDoc", "GRELATEDDOC", {D("RelatedDocDate", AL), A("RelatedDocNo", AL)},
               {"RELATEDDOCNO"}),
             ed107Bank("OrderingBank", "GORDERINGBANK"),
             ed107Bank("PrevInstrAgent", "GPREVINSTRAGENT"),
             ed107Agent("InstructingAgent", "GINSTRUCTINGAGENT"),
             ed107Agent("InstructedAgent", "GINSTRUCTEDAGENT"),
             ed107Bank("AcctWithInst", "GACCTWITHINST"),
             ed107Bank("Beneficiary", "GBENEFICIARY"),
             scenario(),
             settlementCondition(),
             E("Sndr2RecvrInfo", U8),
             ref("InitialED", "GINITIALED"),
             processingDetails()}};
}

// All six members are optional, and one of them opens the block. The nested blocks of a register
// entry use it for the payer and the payee.
ZkItem zkTransactionParty(const char* xml, const char* label) {
    return B(xml, label,
             {A("Acc", U8), A("INN", U8), A("PersonalID", U8), E("PersonName", U8),
              E("PersonAddress", U8), E("TradeName", U8)},
             {"PERSONALID", "ACC", "INN", "PERSONNAME", "PERSONADDRESS", "TRADENAME"});
}
// One element per register entry, opened by TRANSACTIONID. The beneficiary block is spelled out
// because it has no Acc and so does not fit zkTransactionParty(). The F101R to F112R attributes
// follow the same rule as departmentalInfo(): each label appears both as an item and in the
// condition.
ZkItem creditTransfer() {
    return L("CreditTransferTransactionInfo", "PQCREDITTRANSFERTRANSACTIONINFO",
             {A("OperationID", U8), D("PayerDocDate"), A("PayerDocNo", U8), A("PaymentID", U8),
              D("ReqSettlementDate"), D("TransactionDate", AL), N("TransactionID", AL),
              S("TransactionSum", AL),
              zkTransactionParty("TransactionPayerInfo", "GTRANSACTIONPAYERINFO"),
              zkTransactionParty("TransactionPayeeInfo", "GTRANSACTIONPAYEEINFO"),
              E("TransactionPurpose", U8), E("RemittanceInfo", U8),
              B("CTTDepartmentalInfo", "GCTTDEPARTMENTALINFO",
                {A("F101R", U8), A("F106R", U8), A("F107R", U8), A("F108R", U8), A("F109R", U8),
                 A("F110R", U8), A("F111R", U8), A("F112R", U8)},
                {"F101R", "F106R", "F107R", "F108R", "F109R", "F110R", "F111R", "F112R"}),
              B("TransactionBeneficiaryInfo", "GTRANSACTIONBENEFICIARYINFO",
                {A("INN", U8), A("PersonalID", U8), E("PersonName", U8), E("PersonAddress", U8),
                 E("TradeName", U8)},
                {"PERSONALID", "INN", "PERSONNAME", "PERSONADDRESS", "TRADENAME"})},
             {"TRANSACTIONID"});
}
// ED101 without ResField and with the register as the last child, after ProcessingDetails.
ZkSpec ed108() {
    return {"ED108",
            {D("ChargeOffDate"),
             A("EDAuthor", AL),
             D("EDDate", AL),
             N("EDNo", AL),
             A("EDReceiver"),
             D("FileDate"),
             A("PaymentID", U8),
             A("PaymentPrecedence"),
             A("PaytKind"),
             N("Priority", AL),
             D("ReceiptDate"),
             D("ReqSettlementDate"),
             S("Sum", AL),
             A("SystemCode", AL),
             A("TransKind", AL),
             settleNotEarlier(),
             settleNotLater(),
             accDoc(),
             party("Payer", "GPAYER"),
             party("Payee", "GPAYEE"),
             scenario(),
             settlementCondition(),
             purpose(),
             departmentalInfo(),
             ref("InitialED", "GINITIALED"),
             processingDetails(),
             creditTransfer()}};
}
// Here the scenario and the settlement condition come after InitialED, not before Purpose as in
// the other payment types, and there are no settlement time limits. Copying the tail of another
// type would change the text.
ZkSpec ed109() {
    // A flat party: account and BIC are attributes of the block itself, with no Bank inside as in
    // party().
    auto ord = [](const char* xml, const char* label) {
        return B(xml, label, {A("Acc", AL), A("BIC", AL), E("Name", U8 | AL)});
    };
    return {"ED109",
            {A("EDAuthor", AL),
             D("EDDate", AL),
             N("EDNo", AL),
             A("EDReceiver"),
             A("PaymentPrecedence"),
             N("Priority", AL),
             D("ReqSettlementDate"),
             S("Sum", AL),
             A("SystemCode", AL),
             A("TransKind", AL),
             accDoc(),
             ord("PayerOrd", "GPAYERORD"),
             ord("PayeeOrd", "GPAYEEORD"),
             purpose(),
             E("Field7a", U8),
             B("FreeFields", "GFREEFIELDS",
               {A("Field25", U8), A("Field26", U8), A("Field27", U8), A("Field28", U8),
                A("Field29", U8)},
               {"FIELD25", "FIELD26", "FIELD27", "FIELD28", "FIELD29"}),
             ref("InitialED", "GINITIALED"),
             scenario(),
             settlementCondition(),
             processingDetails()}};
}

// ---- Service and information messages ------------------------------------------------------

std::vector<ZkItem> key(std::vector<ZkItem> before, std::vector<ZkItem> after, uint8_t receiver = 0,
                        bool withReceiver = true) {
    // Puts the identifying attributes between the caller's two lists without sorting anything. The
    // caller must see to it that `before` holds names below EDAuthor, such as Acc or CtrlCode, and
    // that `after` begins with names above EDReceiver, or above EDNo when there is no receiver. A
    // type with an attribute inside that run, such as EDDefineRequestCode in ED243, has to be
    // written out in full.
    std::vector<ZkItem> v = std::move(before);
    v.push_back(A("EDAuthor", AL));
    v.push_back(D("EDDate", AL));
    v.push_back(N("EDNo", AL));
    // ED240, ED242, ED799 and ED999 pass false and have no receiver. The receiver's flags are 0
    // except for ED499, which passes AL.
    if (withReceiver)
        v.push_back(A("EDReceiver", receiver));
    // The lists are taken by value, so moving the items out of them leaves nothing of the caller's
    // changed.
    for (ZkItem& i : after)
        v.push_back(std::move(i));
    return v;
}

ZkItem fieldList(const char* xml, const char* label, bool marked) {
    ZkItem l = L(xml, label, {E("FieldNo", U8 | AL), E("FieldValue", U8)}, {"FIELDNO"});
    // A marked list carries a second condition besides FIELDNO: the label M must hold "*". The
    // field lists of ED243 and ED244 are marked; the one inside reestr() is not.
    if (marked) {
        l.whenLabel = "M";
        l.whenValue = "*";
    }
    return l;
}
// A list within a list: each register entry, opened by its TRANSACTIONID, holds its own unmarked
// field list.
ZkItem reestr() {
    return L("EDReestrInfo", "PQEDREESTRINFO",
             {N("TransactionID", AL), fieldList("EDReestrFieldList", "PQEDREESTRFIELDLIST", false)},
             {"TRANSACTIONID"});
}

// Builds the table once for zkSpec(). The transparent std::less<> lets it be searched with a
// string_view, without making a std::string for each lookup.
std::map<std::string, ZkSpec, std::less<>> makeSpecs() {
    std::map<std::string, ZkSpec, std::less<>> m;
    // Reading s.type beside std::move(s) works because the move is only a cast and the pair builds
    // its key before its value. emplace() keeps the first of two equal types, so a second entry
    // for a type would be ignored silently.
    auto add = [&m](ZkSpec s) { m.emplace(s.type, std::move(s)); };
    add(ed101());
    add(ed103());
    add(ed104());
    add(ed105());
    add(ed107());
    add(ed108());
    add(ed109());
    add({"ED201", key({A("CtrlCode", AL), A("CtrlTime", AL)},
                      {E("Annotation", U8 | AL), E("ErrorDiagnostic", U8), E("MsgID", U8),
                       ref("EDRefID", "GEDREFID")})});
    // EDInquiryCode stands between EDDate and EDNo.
    add({"ED202",
         {A("EDAuthor", AL), D("EDDate", AL), A("EDInquiryCode", AL), N("EDNo", AL),
          A("EDReceiver"), ref("EDRefID", "GEDREFID")}});
    add({"ED203", key({A("Acc")}, {A("GroupInquiryCode", AL), A("StatusCode", AL)})});
    add({"ED204", key({A("Code", AL)}, {ref("EDRefID", "GEDREFID")})});
    // CtrlTime comes as text from SZCTRLTIME, while ED201 reads its CtrlTime from CTRLTIME. The
    // two references at the end are independent: each is left out when its own number or date is
    // missing.
    add({"ED205", key({S("Balance"), A("CtrlCode"), A("CtrlTime", 0, ZkForm::Text, "SZCTRLTIME")},
                      {D("ReqSettlementDate"), A("StatusStateCode"), E("Annotation", U8),
                       E("ErrorDiagnostic", U8), ref("InitialED", "GINITIALED"),
                       ref("EDRefID", "GEDREFID")})});
    add({"ED210",
         {D("AbstractDate", AL), A("AbstractRequest", AL), A("Acc"), T("BeginTime"), A("BIC"),
          A("EDAuthor", AL), D("EDDate", AL), N("EDNo", AL), A("EDReceiver"), T("EndTime"),
          A("PoolInfoFlag"), A("SessionID")}});
    // EDReceiver is flagged AL here, as in ED499; the other types that have one leave it optional.
    add({"ED214",
         {A("AcptCode", AL), S("AcptSum"), A("EDAuthor", AL), D("EDDate", AL), N("EDNo", AL),
          A("EDReceiver", AL), S("SumPT", AL), E("Violation", U8),
          ref("InitialED", "GINITIALED")}});
    add({"ED218", key({}, {A("MakingStatusCode", AL), D("ReportDate", AL), A("ReportID")})});
    // EDTypeNo may follow the key directly because there is no EDReceiver to sort against. The
    // Session block hangs on the root here, not inside ProcessingDetails.
    add({"ED240", key({A("ARMNo")},
                      {A("EDTypeNo", U8), A("ExchangeTypeCode", AL), D("InquiryDate"), session()},
                      0, false)});
    add({"ED242",
         key({A("ARMNo")},
             {A("EDTypeNo", U8), A("RepeatReceptInqCode"), session(), ref("EDRefID", "GEDREFID")},
             0, false)});
    // The condition of the info block names its two lists as well as its plain members, so a
    // request that carries nothing but a field list or a register still writes the block.
    add({"ED243",
         {A("EDAuthor", AL), D("EDDate", AL), A("EDDefineRequestCode", AL), N("EDNo", AL),
          A("EDReceiver"), ref("OriginalEPD", "GORIGINALEPD"),
          B("EDDefineRequestInfo", "GEDDEFINEREQUESTINFO",
            {D("AccDocDate"), A("AccDocNo"), A("PayeeAcc"), A("PayerAcc"), S("Sum"),
             E("PayerName", U8), E("PayeeName", U8), E("EDDefineRequestText", U8),
             fieldList("EDFieldList", "PQEDFIELDLIST", true), reestr()},
            {"ACCDOCDATE", "SUM", "ACCDOCNO", "PAYERACC", "PAYEEACC", "PAYERNAME", "PAYEENAME",
             "EDDEFINEREQUESTTEXT", "PQEDFIELDLIST", "PQEDREESTRINFO"})}});
    // EDDefineAnswerCode and EDDefineRequestCode both sort between EDDate and EDNo, so key()
    // cannot be used. OriginalEPD comes before the answer block and InitialED after it. As in
    // ED243, each member of the block, lists included, is repeated in the condition.
    add({"ED244",
         {A("EDAuthor", AL), D("EDDate", AL), A("EDDefineAnswerCode", AL),
          A("EDDefineRequestCode", AL), N("EDNo", AL), A("EDReceiver"),
          ref("OriginalEPD", "GORIGINALEPD"),
          B("EDDefineAnswerInfo", "GEDDEFINEANSWERINFO",
            {D("AccDocDate"), A("AccDocNo"), D("EnterDate"), A("PayeeAcc"), A("PayeeBIC"),
             A("PayeeCorrAcc"), A("PayeeINN"), A("PayerAcc"), A("PayerINN"), S("Sum"),
             E("PayerLongName", U8), E("PayeeLongName", U8), E("Purpose", U8), E("Address", U8),
             E("EDDefineAnswerText", U8), fieldList("EDFieldList", "PQEDFIELDLIST", true),
             reestr()},
            {"ACCDOCDATE", "ENTERDATE", "SUM", "ACCDOCNO", "PAYERACC", "PAYEEACC", "PAYERINN",
             "PAYEEINN", "PAYEECORRACC", "PAYEEBIC", "PAYERLONGNAME", "PAYEELONGNAME", "PURPOSE",
             "ADDRESS", "EDDEFINEANSWERTEXT", "PQEDFIELDLIST", "PQEDREESTRINFO"}),
          ref("InitialED", "GINITIALED")}});
    add({"ED274",
         {D("AcptDate"), S("AcptSum"), A("EDAuthor", AL), D("EDDate", AL), N("EDNo", AL),
          A("EDReceiver"), A("InfoCode", AL), S("SumPT"), E("Annotation", U8 | AL),
          ref("InitialED", "GINITIALED"), ref("EDRefID", "GEDREFID")}});
    add({"ED275", key({}, {A("PayeeBIC", AL), A("PayeeCorrespAcc"), A("PayeePersonalAcc"),
                           A("PayerBIC", AL), A("PayerCorrespAcc"), A("PayerPersonalAcc"),
                           S("Sum", AL), A("TransKind", AL), ref("EDRefID", "GEDREFID")})});
    add({"ED276",
         key({}, {A("InfoCode", AL), ref("InitialED", "GINITIALED"), ref("EDRefID", "GEDREFID")})});
    // Request has no condition and is always written, while CustomerData needs its CUSTOMERNAME.
    // Sum occurs both in Request and in each Cash entry; the labels do not clash, as one is read
    // from GREQUEST and the other from an entry of PQCASH.
    add({"ED462",
         key({},
             {B("Request", "GREQUEST",
                {A("Acc", AL), A("BicPBR", AL), D("DocDate", AL), A("DocNo", AL),
                 A("NameClient", U8 | AL), A("NamePBR", U8 | AL), D("OperationDate", AL),
                 A("OperationType", AL), A("OrgBIC"), S("Sum", AL)}),
              L("Cash", "PQCASH",
                {A("CashType", AL), S("Nominal", AL), S("Sum", AL), A("ValsPackType")}),
              L("CashInfo", "PQCASHINFO", {A("CashCode", AL), S("CashSum", AL)}),
              B("CustomerData", "GCUSTOMERDATA", {A("CustomerName", U8 | AL)}, {"CUSTOMERNAME"}),
              E("Annotation", U8),
              L("CreatorInfo", "PQCREATORINFO", {A("FIO", U8 | AL), A("Position", U8 | AL)})})});
    // BICPBR here and BicPBR in ED462 are different XML names, but both give the default label
    // BICPBR.
    add({"ED464",
         {A("BICPBR", AL), A("EDAuthor", AL), D("EDDate", AL), N("EDNo", AL), A("EDReceiver"),
          A("OrgBIC"), ref("EDRefID", "GEDREFID")}});
    // Nothing but the key, with EDReceiver flagged AL.
    add({"ED499", key({}, {}, AL)});
    add({"ED799", key({A("CreationDateTime")}, {}, 0, false)});
    add({"ED801",
         key({A("Account", AL), A("BIC", AL)}, {A("InfoTypeCode", AL), A("PoolInfoFlag", AL)})});
    add({"ED804", key({A("Acc", AL), A("BIC", AL)}, {A("IncludeWaitForSettlementFlag", AL),
                                                     A("PoolInfoFlag", AL), A("QueueType")})});
    // The participant is given by BIC or by UID, and either one opens the block, the same pattern
    // as settleNotEarlier().
    add({"ED806", key({}, {A("RequestCode", AL),
                           B("ParticipantID", "GPARTICIPANTID",
                             {choice({E("BIC", AL), E("UID", AL)})}, {"BIC", "UID"})})});
    add({"ED999", key({A("CreationDateTime")}, {}, 0, false)});
    return m;
}

} // namespace

// Gives the spec of a type, or null when neither the registry nor the built-in table has one, so
// callers must test the result. A registered type without a spec of its own falls through to the
// table. The pointer is not the caller's to delete: it belongs to the registry entry or to the
// table.
const ZkSpec* zkSpec(std::string_view type) {
    // A registered type's own spec first.
    if (const EdType* t = edRegistry().find(type); t && t->zkSpec)
        return t->zkSpec.get();
    // Built on the first call that gets this far and constant from then on, so pointers into it
    // stay valid for the rest of the run.
    static const auto specs = makeSpecs();
    auto it = specs.find(type);
    return it == specs.end() ? nullptr : &it->second;
}

// Lists the built-in types first, in ascending order, then the registered ones in the registry's
// order.
std::vector<std::string> zkSpecTypes() {
    std::vector<std::string> v;
    // Repeats by hand the types added in makeSpecs(). A type added only there would be found by
    // zkSpec() but missing from this list.
    for (const char* t :
         {"ED101", "ED103", "ED104", "ED105", "ED107", "ED108", "ED109", "ED201", "ED202", "ED203",
          "ED204", "ED205", "ED210", "ED214", "ED218", "ED240", "ED242", "ED243", "ED244", "ED274",
          "ED275", "ED276", "ED462", "ED464", "ED499", "ED799", "ED801", "ED804", "ED806", "ED999"})
        v.emplace_back(t);
    // A registered type that replaces a built-in spec is already in the list and is not named
    // twice; one without a spec is passed over.
    for (const auto& t : edRegistry().types())
        if (t->zkSpec && std::find(v.begin(), v.end(), t->name) == v.end())
            v.push_back(t->name);
    return v;
}

} // namespace tq
