#include "ufebs/core/ed_outgoing_check.h"
#include "ufebs/core/ed_schema_shape.h"
#include "ufebs/core/ed_table.h"

#include "common/xml.h"
#include "platform/field_checks.h"

#include <algorithm>
#include <iterator>
#include <cstddef>
#include <vector>

namespace tq {

namespace {

// The attributes of one kind in the schemas of every ED (the same name holds the same kind
// wherever it stands).
constexpr std::string_view kUisNames[]{"ActualReceiver", "ConfirmationMessageAuthor",
                               "EDAuthor", "EDReceiver", "EDSender", "ParticipantToBeNotified",
                               "PayeeUIS", "UIS"};
constexpr std::string_view kBicNames[]{
    "AccountCBRBIC", "BIC", "BICA", "BICB", "BICCorr", "BICOI", "BICPBR",
    "BicPBR", "DestinationBIC", "IPBIC", "KGURBIC", "OCBIC", "ODBIC", "OURBIC", "OrgBIC",
    "PBRBIC", "PURBIC", "ParentBIC", "PayeeBIC", "PayerBIC", "PrntBIC", "ServCBRBIC"};
constexpr std::string_view kAccountNames[]{
    "Acc", "AccA", "AccB", "AccDepositNum", "AccSpec", "Account", "AccountA",
    "AccountB", "CashAcc", "CorrAcc", "CorrespAcc", "DestinationAccount", "IPAccount", "LoanAcc",
    "OverdueDebetAcc", "OverduePercentAcc", "PayeeAcc", "PayeeAccount", "PayeeCorrAcc",
    "PayeeCorrespAcc", "PayeePersonalAcc", "PayerAcc", "PayerAccount", "PayerCorrespAcc",
    "PayerPersonalAcc", "PercentAcc"};
constexpr std::string_view kTimeNames[]{"BeginTime", "EDCreationTime",
                                "EDProcessingTime", "EDTime", "EndTime", "EventTime",
                                "ReceiptTime", "TransTime"};
// The numbers and counts whose least value is 1.
constexpr std::string_view kCountNames[]{"EDNo", "EDQuantity"};

// What the schema of each message requires of its root: the attributes beyond the message's
// identifiers, and the child elements that stand in every message of the type.
struct Required {
    std::string_view root;
    std::string_view attributes[12]; // the unused places stay empty
    std::string_view children[6];
};
const Required kRequired[] = {
    {"ED101", {"Sum", "TransKind", "Priority", "SystemCode"}, {"AccDoc", "Payer", "Payee", "Purpose"}},
    {"ED103", {"Sum", "TransKind", "Priority", "PaytCondition", "SystemCode"}, {"AccDoc", "Payer", "Payee", "Purpose"}},
    {"ED104", {"Sum", "TransKind", "Priority", "SystemCode"}, {"AccDoc", "Payer", "Payee", "Purpose"}},
    {"ED105", {"Sum", "TransKind", "Priority", "SystemCode"}, {"AccDoc", "Payer", "Payee", "Purpose", "PartialPayt"}},
    {"ED107", {"Sum", "TransKind", "Priority", "SystemCode"}, {"AccDoc", "InstructingAgent", "InstructedAgent"}},
    {"ED108", {"Sum", "TransKind", "Priority", "SystemCode"}, {"AccDoc", "Payer", "Payee", "Purpose"}},
    {"ED109", {"SystemCode", "Sum", "TransKind", "Priority"}, {"AccDoc", "PayerOrd", "PayeeOrd", "Purpose"}},
    {"ED110", {"Sum", "TransKind", "Priority"}, {"AccDoc", "PayerBrf", "PayeeBrf"}},
    {"ED111", {"Sum", "TransKind", "SystemCode"}, {"InitialAccDoc", "MemoOrderPayer", "MemoOrderPayee"}},
    {"ED113", {"EDReceiver", "Sum", "TransKind", "Priority", "PaytCondition"}, {"AccDoc", "Payer", "Payee", "Purpose"}},
    {"ED114", {"EDReceiver", "Sum", "TransKind", "Priority"}, {"AccDoc", "Payer", "Payee", "Purpose"}},
    {"ED201", {"CtrlCode", "CtrlTime"}, {"Annotation"}},
    {"ED202", {"EDInquiryCode"}, {"EDRefID"}},
    {"ED203", {"StatusCode", "GroupInquiryCode"}, {}},
    {"ED204", {"Code"}, {}},
    {"ED205", {"StatusStateCode"}, {"EDRefID"}},
    {"ED206", {"BICCorr", "Sum", "TransDate", "TransTime", "DC"}, {"AccDoc", "EDRefID"}},
    {"ED207", {"StatusCode"}, {}},
    {"ED208", {"ResultCode"}, {}},
    {"ED210", {"AbstractRequest", "AbstractDate"}, {}},
    {"ED211", {"OutBal", "BIC", "Acc", "EndTime", "AbstractDate", "AbstractKind"}, {}},
    {"ED213", {"EDReceiver"}, {}},
    {"ED214", {"EDReceiver", "AcptCode", "SumPT"}, {"InitialED"}},
    {"ED217", {"InfoDate", "BIC", "CorrespAcc"}, {}},
    {"ED218", {"ReportDate", "MakingStatusCode"}, {}},
    {"ED219", {"ReportDate"}, {"ReportContent"}},
    {"ED221", {"OutBal", "EnterBal", "Acc", "AbstractDate", "EndTime", "TransDate"}, {}},
    {"ED222", {"BIC", "CashDocNo", "CashDocDate", "CashAcc", "CashDC", "Sum", "CorrAcc"}, {"EDRefID"}},
    {"ED230", {"RegisterNo", "BeginProcessingDate", "EndProcessingDate", "ClearingSystemCode", "RegisterItemsQuantity", "RegisterCreditSum", "RegisterDebetSum"}, {"RegisterItemsInfo"}},
    {"ED231", {"BeginProcessingDate", "EndProcessingDate", "ClearingSystemCode", "RegisterItemsQuantity", "RegisterMode"}, {"RegisterList"}},
    {"ED232", {"RegisterNo", "BeginProcessingDate", "EndProcessingDate", "ClearingCircuit", "RegisterItemsQuantity", "RegisterCreditSum", "RegisterDebitSum", "PaymentPrecedence"}, {"ClearingAccount", "ClearingInstructions"}},
    {"ED233", {"BeginProcessingDate", "EndProcessingDate", "ClearingCircuit", "RegisterItemsQuantity", "RegisterMode", "RegisterNo"}, {"FTIRegisterInfo"}},
    {"ED240", {"ExchangeTypeCode"}, {}},
    {"ED241", {}, {"EDRequisiteList"}},
    {"ED243", {"EDReceiver", "EDDefineRequestCode"}, {"OriginalEPD"}},
    {"ED244", {"EDReceiver", "EDDefineRequestCode", "EDDefineAnswerCode"}, {"OriginalEPD"}},
    {"ED245", {"IMQuantity"}, {}},
    {"ED274", {"EDReceiver", "InfoCode"}, {"Annotation", "EDRefID"}},
    {"ED275", {"EDReceiver", "TransKind", "Sum", "PayerBIC", "PayeeBIC"}, {"EDRefID"}},
    {"ED276", {"EDReceiver", "InfoCode"}, {"InitialED", "EDRefID"}},
    {"ED277", {"EDReceiver", "EDDateTime"}, {"NotificationInfo", "OrgInfo", "DepositTerms"}},
    {"ED280", {"EDReceiver", "BICPBR"}, {"InitialED"}},
    {"ED283", {"CashOperKind", "CashOperDate", "CashOperSum", "OrgBIC", "BICPBR", "DocDate", "AccSpec"}, {"OrgName", "BankNoteInfo", "Annotation", "ReqOfficialPersonInfo"}},
    {"ED284", {"EDReceiver", "TransDate", "OrgBIC", "BICPBR", "DocNo", "DocDate"}, {"EDRefID", "PermOfficialPersonInfo"}},
    {"ED285", {"TransDate", "OrgBIC", "BICPBR", "DocNo", "DocDate"}, {"InitialED", "EDRefID", "OpOfficialPersonInfo"}},
    {"ED330", {}, {"CorrectionDescription"}},
    {"ED408", {"EDReceiver", "EDTime", "ReceiptDate", "ReceiptTime", "ResultCode"}, {}},
    {"ED421", {"EDReceiver", "EDTime"}, {"CreditOpTerms"}},
    {"ED422", {"EDReceiver", "EDTime", "OppReqNum", "OpRC"}, {"CreditTerms", "EDRefID"}},
    {"ED425", {"EDReceiver", "EDTime", "UndoReqDateTime", "UndoReqNum"}, {"CreditRequestInfo"}},
    {"ED428", {"EDReceiver"}, {"RepaymentPlan"}},
    {"ED429", {"EDReceiver"}, {"AssetWithdrawal"}},
    {"ED431", {"EDReceiver", "EDTime"}, {"DepositOpTerms"}},
    {"ED432", {"EDReceiver", "EDTime", "OppReqNum", "OpRC"}, {"DepositTerms", "EDRefID"}},
    {"ED433", {"EDReceiver", "EDTime", "ReqNum", "ReturnReqDate"}, {"DepositInfo"}},
    {"ED434", {"EDReceiver", "EDTime", "OppReqNum", "ReqNum", "ReturnReqDate"}, {"DepositInfo", "EDRefID"}},
    {"ED435", {"EDReceiver", "EDTime", "UndoReqDateTime"}, {"DepositRequestInfo"}},
    {"ED462", {}, {"Request", "CashInfo", "CustomerData", "CreatorInfo"}},
    {"ED463", {"EDReceiver", "CtrlCode", "CtrlTime", "BICPBR"}, {"Annotation"}},
    {"ED464", {"BICPBR"}, {}},
    {"ED465", {"EDReceiver", "StatusStateCode", "BICPBR"}, {"EDRefID"}},
    {"ED499", {"EDReceiver"}, {}},
    {"ED501", {"ActualReceiver"}, {"ProprietoryDocument"}},
    {"ED503", {"SenderSWIFTBIC", "ActualReceiver", "ReceiverSWIFTBIC", "SWIFTContainerQuantity"}, {"SWIFTContainer"}},
    {"ED504", {"ActualReceiver", "TSLCContainerQuantity"}, {"TSLCContainer"}},
    {"ED505", {}, {"EDRefID"}},
    {"ED506", {"ActualReceiver", "ISOContainerQuantity"}, {"ISOContainer"}},
    {"ED507", {}, {"EDRefID"}},
    {"ED508", {}, {"EDRefID"}},
    {"ED510", {"EDReceiver", "RegisterNo", "TotalSum"}, {}},
    {"ED511", {"EDReceiver", "ServicesBeginDate", "ServicesEndDate", "BIC", "INN", "KPP", "PayeePersonalAcc", "ChargedSum", "PrepaymentSum", "OverpaymentSum", "ExtraChargeSum", "Sum"}, {}},
    {"ED512", {}, {"ChangeCOSDirDataInfo"}},
    {"ED530", {}, {"CorrectionDescription"}},
    {"ED540", {"ExchangeTypeCode"}, {}},
    {"ED541", {}, {"EDRequisiteList"}},
    {"ED542", {"RepeatReceptInqCode"}, {}},
    {"ED573", {"DictionRequest"}, {}},
    {"ED574", {"DictionMode"}, {"COSCustomerInfo"}},
    {"ED701", {"EDReceiver", "TransactionID", "Sum", "TransKind", "TransDateTime", "OperationType"}, {"Payer", "Payee"}},
    {"ED705", {"EDReceiver", "StatusStateCode"}, {"InitialED", "EDRefID"}},
    {"ED706", {"EDReceiver", "Sum", "TransDateTime", "TransactionID"}, {"EDRefID"}},
    {"ED710", {"EDReceiver"}, {"BICAccount"}},
    {"ED711", {"EDReceiver", "CreationReason", "CreationDateTime"}, {"BICAccount", "FPSLiquidityInfo"}},
    {"ED716", {"EDReceiver"}, {"ReconcInfoFPS"}},
    {"ED717", {"EDReceiver"}, {}},
    {"ED731", {"EDReceiver"}, {"RequestInfo"}},
    {"ED732", {"EDReceiver"}, {"RequestInfo", "LiquidityInfo", "InitialED"}},
    {"ED740", {"EDReceiver"}, {"BankPayer", "BankPayee", "TimePeriod"}},
    {"ED741", {"EDReceiver"}, {"BankPayer", "BankPayee", "TimePeriod"}},
    {"ED742", {"EDReceiver"}, {"RequestInfo"}},
    {"ED743", {"EDReceiver", "CreationDateTime"}, {"RequestInfo"}},
    {"ED801", {"InfoTypeCode", "PoolInfoFlag", "BIC", "Account"}, {}},
    {"ED802", {"InfoTypeCode", "CreationReason", "CreationDateTime", "PoolInfoFlag"}, {"Account"}},
    {"ED804", {"PoolInfoFlag", "BIC", "Acc", "IncludeWaitForSettlementFlag"}, {}},
    {"ED805", {"CreationReason", "BIC", "Account"}, {}},
    {"ED806", {"RequestCode"}, {}},
    {"ED807", {"CreationReason", "CreationDateTime", "InfoTypeCode", "BusinessDay"}, {}},
    {"ED808", {"CreationDateTime", "InfoTypeCode", "BusinessDay"}, {"CreationReason", "BICDirectoryEntry", "ParticipantProfile"}},
    {"ED810", {"BIC", "LimitChangeType"}, {"LimitInfo"}},
    {"ED811", {"BIC", "LimitChangeType"}, {"LimitInfo"}},
    {"ED813", {}, {"EDRefID"}},
    {"ED814", {"OperationTime"}, {"EDRefID"}},
    {"ED816", {}, {"EDRefID"}},
    {"ED819", {}, {"FreeText"}},
    {"PacketEPD", {"EDQuantity", "Sum", "SystemCode"}, {}},
};

// The limits of a string type the schemas put on a field: its length in characters and the
// values it may take. A row without a type serves every place the name stands in; a name whose
// limits differ between types or places has a row for each place, by the type and the path
// from the message's root (for an element's text, the path of the element itself).
struct Limit {
    std::string_view name;
    bool text; // the text of an element, else an attribute
    std::string_view type;
    std::string_view path;
    unsigned least, most; // 0 none (an empty value is refused before)
    std::string_view values; // the enumeration, space-separated; "" any
};
constexpr Limit kLimits[] = {
#include "platform/number_text.h"
#include "ufebs/core/ed_outgoing_limits.inc"
};

constexpr bool limitBefore(const Limit& a, const Limit& b) {
    return a.name != b.name ? a.name < b.name : a.text < b.text;
}
static_assert(std::is_sorted(std::begin(kLimits), std::end(kLimits), limitBefore));

template <std::size_t N> bool among(const std::string_view (&names)[N], std::string_view n) {
    return std::find(std::begin(names), std::end(names), n) != std::end(names);
}

bool isDate(std::string_view v) {
    return checks::isoDate({}, v).empty();
}

// The schemas' time holds its seconds.
bool isTime(std::string_view v) {
    return v.size() == 8 && checks::time({}, v).empty();
}

bool isDateName(std::string_view n) {
    // DocDate is a tax document's date code in the payments, a date elsewhere: not tested.
    return n.size() > 4 && n.substr(n.size() - 4) == "Date" && n != "DocDate";
}

std::string where(std::string_view element, bool root, std::string_view type) {
    return root ? std::string(type) : std::string(element) + " " + std::string(type);
}

// A message's own element, the first of a path: a message root, or a message a packet or
// another message holds.
bool isMessageName(std::string_view n) {
    return (n.size() == 5 && n.substr(0, 2) == "ED" && digitsOnly(n.substr(2), 3)) ||
           n.substr(0, 6) == "Packet";
}

// The elements from the root down to the one a field stands in.
using Elements = std::vector<std::string_view>;

// The path rows name, from below the innermost message to the last element: "Payer/Name".
bool atPath(const Limit& l, const Elements& open) {
    std::size_t m = open.size();
    while (m > 0 && !isMessageName(open[m - 1]))
        --m;
    if (m == 0 || open[m - 1] != l.type)
        return false;
    std::string_view path = l.path;
    for (std::size_t k = m; k < open.size(); ++k) {
        if (k > m) {
            if (path.empty() || path[0] != '/')
                return false;
            path.remove_prefix(1);
        }
        if (path.substr(0, open[k].size()) != open[k])
            return false;
        path.remove_prefix(open[k].size());
    }
    return path.empty();
}

// The limits of a field where it stands, nullptr none.
const Limit* limitOf(std::string_view name, bool text, const Elements& open) {
    const Limit key{name, text, {}, {}, 0, 0, {}};
    const auto [from, to] = std::equal_range(std::begin(kLimits), std::end(kLimits), key, limitBefore);
    for (const Limit* l = from; l != to; ++l)
        if (l->type.empty() || atPath(*l, open))
            return l;
    return nullptr;
}

// The first ";" at or after a place, for places asked in rising order: each part of the value
// is searched once, so a value of many "&" and no ";" costs its length, not its length squared.
class SemicolonAfter {
public:
    explicit SemicolonAfter(std::string_view v) : v_(v) {}
    std::size_t from(std::size_t i) {
        if (next_ != std::string_view::npos && (!found_ || next_ < i)) {
            next_ = v_.find(';', i);
            found_ = true;
        }
        return next_;
    }

private:
    std::string_view v_;
    std::size_t next_ = 0;
    bool found_ = false;
};

// The characters of a value as the parser reads it: a reference and a line end are one each.
std::size_t characters(std::string_view v) {
    std::size_t n = 0;
    SemicolonAfter semicolon(v);
    for (std::size_t i = 0; i < v.size(); ++i, ++n) {
        if (v[i] == '&') {
            if (const std::size_t e = semicolon.from(i); e != std::string_view::npos)
                i = e;
        } else if (v[i] == '\r' && i + 1 < v.size() && v[i + 1] == '\n')
            ++i;
    }
    return n;
}

// A value with its references read: the named five and the numbered ones of the first 128.
// A reference of another kind is kept as written (it matches no listed value).
std::string unreferenced(std::string_view v) {
    return cXML::decodeEntities(v, cXML::Refs::kRefAscii);
}

bool listed(std::string_view values, std::string_view v) {
    return edValueListed(values, v);
}

// Whether a value (as written, references and all) keeps to its limits.
bool withinLimits(const Limit& l, std::string_view v) {
    if (l.least != 0 || l.most != 0) {
        const std::size_t n = characters(v);
        if (n < l.least || (l.most != 0 && n > l.most))
            return false;
    }
    if (l.values.empty())
        return true;
    return v.find('&') == std::string_view::npos ? listed(l.values, v)
                                                  : listed(l.values, unreferenced(v));
}

std::string badValue(std::string_view field, std::string_view value) {
    return "Неверное значение поля " + std::string(field) + ": \"" + std::string(value) + "\"";
}

// Whether a value holds a control character, raw or as a reference, that no XML document may
// carry (all below a blank but the tab and the line ends).
bool holdsForbiddenControl(std::string_view v) {
    auto forbidden = [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 && c != '\t' && c != '\r' && c != '\n';
    };
    if (std::any_of(v.begin(), v.end(), forbidden))
        return true;
    if (v.find("&#") == std::string_view::npos)
        return false;
    const std::string read = unreferenced(v);
    return std::any_of(read.begin(), read.end(), forbidden);
}

// The fault of one attribute, "" none.
std::string attributeFault(std::string_view name, std::string_view value, std::string_view at,
                           const Elements& open) {
    const std::string field = std::string(name) + ": " + std::string(at);
    if (value.empty())
        return "Не заполнено поле " + field;
    if (holdsForbiddenControl(value))
        return badValue(field, value);
    bool ok = true;
    if (among(kCountNames, name)) {
        if (std::all_of(value.begin(), value.end(), [](char c) { return c == '0'; }))
            return "Не заполнено поле " + field;
        ok = value.size() <= 9 && std::all_of(value.begin(), value.end(), asciiDigit);
    } else if (among(kUisNames, name))
        ok = checks::uis({}, value).empty();
    else if (among(kBicNames, name))
        ok = checks::bic({}, value).empty();
    else if (among(kAccountNames, name))
        // The shape alone: the key is the sender's, against a BIC the message may not hold.
        ok = checks::account({}, value, {}).empty();
    else if (among(kTimeNames, name))
        ok = isTime(value);
    else if (isDateName(name))
        ok = isDate(value);
    if (ok)
        if (const Limit* l = limitOf(name, false, open))
            ok = withinLimits(*l, value);
    return ok ? std::string() : badValue(field, value);
}

bool nameChar(char c) {
    return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '>' && c != '/' && c != '=';
}

bool xmlSpaceChar(char c) {
    return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

} // namespace

const void* edSchemaLimit(std::string_view name, bool text) {
    const Limit key{name, text, {}, {}, 0, 0, {}};
    const auto [from, to] = std::equal_range(std::begin(kLimits), std::end(kLimits), key, limitBefore);
    return to - from == 1 && from->type.empty() && (from->least != 0 || from->most != 0)
               ? &*from
               : nullptr;
}

std::string edSchemaValueFault(const void* limit, std::string_view value) {
    // Whether a value must be there is the reader's rule, not its type's.
    if (value.empty())
        return {};
    if (!edSchemaCharacters(value) ||
        (value.find('&') != std::string_view::npos && !edSchemaCharacters(unreferenced(value))))
        return "символ вне допустимых схемой";
    // The lengths; the lists of codes are the readers' own (the codes the program takes).
    if (limit) {
        const Limit& l = *static_cast<const Limit*>(limit);
        if (l.least != 0 || l.most != 0) {
            const std::size_t n = characters(value);
            if (n < l.least || (l.most != 0 && n > l.most))
                return "длина вне допустимой схемой (" + std::to_string(l.least) + ".." +
                       std::to_string(l.most) + ")";
        }
    }
    return {};
}

unsigned edSchemaMost(std::string_view name, bool text) {
    const Limit key{name, text, {}, {}, 0, 0, {}};
    const auto [from, to] = std::equal_range(std::begin(kLimits), std::end(kLimits), key, limitBefore);
    // One row for every place, or none: a limit that differs by place is checked on the way out.
    if (to - from != 1 || !from->type.empty())
        return 0;
    return from->most;
}

std::string edOutgoingFault(std::string_view text, std::string_view type) {
    std::string_view rootName;
    std::vector<std::string_view> rootAttributes, children;
    Elements open; // the elements begun and not yet ended
    std::size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        if (text.compare(i, 4, "<!--") == 0) {
            const std::size_t e = text.find("-->", i);
            if (e == std::string_view::npos)
                break;
            i = e + 3;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '/' && !open.empty())
            open.pop_back();
        if (i + 1 >= text.size() || text[i + 1] == '?' || text[i + 1] == '/' || text[i + 1] == '!') {
            ++i;
            continue;
        }
        std::size_t p = i + 1;
        while (p < text.size() && nameChar(text[p]))
            ++p;
        std::string_view element = text.substr(i + 1, p - i - 1);
        if (const std::size_t colon = element.find(':'); colon != std::string_view::npos)
            element = element.substr(colon + 1);
        const bool root = rootName.empty() && open.empty();
        const std::string at = where(element, root, type);
        if (root)
            rootName = element;
        else if (open.size() == 1)
            children.push_back(element);
        open.push_back(element);
        bool attributes = false;
        // The attributes up to the end of the start tag.
        for (;;) {
            while (p < text.size() && !nameChar(text[p]) && text[p] != '>' && text[p] != '/')
                ++p;
            if (p >= text.size())
                return {};
            if (text[p] == '>' || text[p] == '/')
                break;
            const std::size_t n0 = p;
            while (p < text.size() && nameChar(text[p]))
                ++p;
            const std::string_view name = text.substr(n0, p - n0);
            while (p < text.size() && (text[p] == ' ' || text[p] == '=' || text[p] == '\r' ||
                                       text[p] == '\n' || text[p] == '\t'))
                ++p;
            if (p >= text.size() || (text[p] != '"' && text[p] != '\''))
                return {};
            const char q = text[p];
            const std::size_t v0 = ++p;
            p = text.find(q, p);
            if (p == std::string_view::npos)
                return {};
            const std::string_view value = text.substr(v0, p - v0);
            ++p;
            if (name == "xmlns" || name.substr(0, 6) == "xmlns:")
                continue;
            attributes = true;
            if (root)
                rootAttributes.push_back(name);
            if (std::string f = attributeFault(name, value, at, open); !f.empty())
                return f;
        }
        if (text[p] != '>') {
            open.pop_back(); // "<EDRefID .../>": ended where it began
            i = p;
            continue;
        }
        // The text of an element that holds no other: "<Purpose>Оплата</Purpose>".
        const std::size_t end = text.find('<', p + 1);
        if (end != std::string_view::npos && text.compare(end, 2, "</") == 0 && open.size() > 1) {
            const std::string_view value = text.substr(p + 1, end - p - 1);
            const std::string field =
                std::string(element) + ": " + where(open[open.size() - 2], open.size() == 2, type);
            if (std::all_of(value.begin(), value.end(), xmlSpaceChar)) {
                if (!attributes)
                    return "Не заполнено поле " + field;
            } else if (holdsForbiddenControl(value))
                return badValue(field, value);
            else if (const Limit* l = limitOf(element, true, open); l && !withinLimits(*l, value))
                return badValue(field, value);
        }
        i = p;
    }
    for (const Required& r : kRequired) {
        if (r.root != rootName)
            continue;
        for (std::string_view a : r.attributes)
            if (!a.empty() && std::find(rootAttributes.begin(), rootAttributes.end(), a) == rootAttributes.end())
                return "Не заполнено поле " + std::string(a) + ": " + std::string(type);
        for (std::string_view c : r.children)
            if (!c.empty() && std::find(children.begin(), children.end(), c) == children.end())
                return "Не заполнено поле " + std::string(c) + ": " + std::string(type);
    }
    return {};
}

} // namespace tq
