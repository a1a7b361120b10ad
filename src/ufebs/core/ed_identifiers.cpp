#include "ufebs/core/ed_identifiers.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace tq {

namespace {

enum class IdType : uint8_t { Uis, Bic, SwiftBic, Account, EdNo, Digits2, Digits };

struct IdName {
    std::string_view name;
    IdType type;
};

// Names as the messages spell them; the reader compares them exactly.
constexpr IdName kIds[] = {
    {"EDAuthor", IdType::Uis},
    {"EDReceiver", IdType::Uis},
    {"UIS", IdType::Uis},
    {"BIC", IdType::Bic},
    {"PayerBIC", IdType::Bic},
    {"PayeeBIC", IdType::Bic},
    {"OrgBIC", IdType::Bic},
    {"IPBIC", IdType::Bic},
    {"BICPBR", IdType::Bic},
    {"BicPBR", IdType::Bic},
    {"ParentBIC", IdType::Bic},
    {"PrntBIC", IdType::Bic},
    {"AccBIC", IdType::Bic},
    {"UFBIC", IdType::Bic},
    {"CFBIC", IdType::Bic},
    {"OCBIC", IdType::Bic},
    {"DestinationBIC", IdType::Bic},
    {"ServCBRBIC", IdType::Bic},
    {"AccountCBRBIC", IdType::Bic},
    {"OURBIC", IdType::Bic},
    {"BICCorr", IdType::Bic},
    {"SWIFTBIC", IdType::SwiftBic},
    {"SWBIC", IdType::SwiftBic},
    {"SenderSWIFTBIC", IdType::SwiftBic},
    {"ReceiverSWIFTBIC", IdType::SwiftBic},
    {"Acc", IdType::Account},
    {"CorrAcc", IdType::Account},
    {"PayerAcc", IdType::Account},
    {"PayeeAcc", IdType::Account},
    {"PersonalAcc", IdType::Account},
    {"PayerPersonalAcc", IdType::Account},
    {"PayeePersonalAcc", IdType::Account},
    {"CorrespAcc", IdType::Account},
    {"PayerCorrespAcc", IdType::Account},
    {"PayeeCorrespAcc", IdType::Account},
    {"PayeeCorrAcc", IdType::Account},
    {"EDNo", IdType::EdNo},
    {"SessionID", IdType::Digits2},
    {"ARMNo", IdType::Digits2},
    {"DictionMode", IdType::Digits},
    {"DictionRequest", IdType::Digits},
    {"CtrlCode", IdType::Digits},
    {"EDDefineRequestCode", IdType::Digits},
    {"EDDefineAnswerCode", IdType::Digits},
    {"AbstractKind", IdType::Digits},
    {"TurnoverKind", IdType::Digits},
    {"EDQuantity", IdType::Digits},
    {"QuantityED", IdType::Digits},
    {"SWIFTContainerQuantity", IdType::Digits},
    {"InquirySession", IdType::Digits},
};

bool upperOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

bool ed_identifier_detail::swiftBic(std::string_view s) {
    if (s.size() != 8 && s.size() != 11)
        return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (i < 6 ? !(s[i] >= 'A' && s[i] <= 'Z') : !upperOrDigit(s[i]))
            return false;
    return true;
}

namespace {

// Whether a value is of the identifier type.
bool readsAs(IdType type, std::string_view value) {
    return edIdentifierReadsBy(static_cast<int>(type) + 1, value);
}

} // namespace

bool edIdentifierReads(std::string_view name, std::string_view value) {
    // Every value a message reads asks: the names are looked up by hash, not one by one.
    static const std::unordered_map<std::string_view, const IdName*> byName = [] {
        std::unordered_map<std::string_view, const IdName*> m;
        for (const IdName& n : kIds)
            m.emplace(n.name, &n);
        return m;
    }();
    if (value.empty())
        return true;
    // The names asked are mostly a table's rows, the same few over and over: the last answer
    // for a name at the same place is kept, its text compared before it is taken.
    struct Known {
        const char* at = nullptr;
        std::size_t size = 0;
        char text[32] = {};
        const IdName* id = nullptr;
    };
    // A table's names stand side by side in memory, a few bytes apart: the slot is a hash of the
    // address, so that the rows of one message do not push each other out.
    thread_local Known known[64];
    Known& k = known[(reinterpret_cast<std::uintptr_t>(name.data()) * 0x9E3779B97F4A7C15ull) >> 58];
    const IdName* it = nullptr;
    if (k.at == name.data() && k.size == name.size() &&
        std::memcmp(k.text, name.data(), name.size()) == 0) {
        it = k.id;
    } else {
        const auto found = byName.find(name);
        it = found == byName.end() ? nullptr : found->second;
        if (name.size() <= sizeof k.text) {
            k.at = name.data();
            k.size = name.size();
            std::memcpy(k.text, name.data(), name.size());
            k.id = it;
        }
    }
    return !it || readsAs(it->type, value);
}

int edIdentifierRule(std::string_view name) {
    for (const IdName& n : kIds)
        if (n.name == name)
            return static_cast<int>(n.type) + 1;
    return 0;
}

// The rules edIdentifierReadsBy checks inline, by number.
static_assert(static_cast<int>(IdType::Uis) + 1 == 1 && static_cast<int>(IdType::Bic) + 1 == 2 &&
              static_cast<int>(IdType::SwiftBic) + 1 == 3 &&
              static_cast<int>(IdType::Account) + 1 == 4 &&
              static_cast<int>(IdType::EdNo) + 1 == 5 &&
              static_cast<int>(IdType::Digits2) + 1 == 6 &&
              static_cast<int>(IdType::Digits) + 1 == 7);

bool edIsIdentifier(std::string_view name) {
    return std::any_of(std::begin(kIds), std::end(kIds),
                       [&](const IdName& n) { return n.name == name; });
}

std::string edShownValue(std::string_view value) {
    std::string out;
    for (char c : value.substr(0, 64)) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else {
            out += c;
        }
    }
    if (value.size() > 64)
        out += "...";
    return out;
}

} // namespace tq
