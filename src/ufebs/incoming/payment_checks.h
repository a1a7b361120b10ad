// PaymentChecks ("CheckIT"): the field checks every payment of a register goes through before
// it is sent: the processing-system code against the payment kind, the priority, the parties,
// the settlement document's date and number, and the 30301 reminder. A check appends lines
// to the payment's error text and returns the number of checks that found something, as a
// negative number (0: nothing found). The fraud-list and PNU checks of the parties belong to the
// workplace, which registers them (setPartyCheck); without it a party passes.
#pragma once

#include "ufebs/core/ed_registry.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cUFEBC;
struct gAccDoc;
struct gParty;

class PaymentChecks {
public:
    // The party check of the workplace: (object, party, role 1 payer or 2 payee, text) -> -1
    // when it appended something, else 0.
    using PartyCheck = int (*)(cUFEBC& u, const gParty& party, int role, std::string& text);
    // And the start of a run, which brings the lists the party check reads up to date.
    using RunBegin = int (*)(cUFEBC& u);
    static void setPartyCheck(PartyCheck check, RunBegin begin = nullptr);

    explicit PaymentChecks(cUFEBC& u);
    int mCheckIT_Begin();
    // The check of the payment's type; `checked` false for a type that has none.
    int check(const EdAny& payment, std::string_view systemCode, std::string& text, bool& checked);
    int mCheckIT_Priority(int32_t priority, std::string& text);
    int mCheckIT_AccDoc(const gAccDoc& doc, std::string& text);
    int mCheckIT_Party(const gParty& party, int role, std::string& text);
    int mCheckIT_30301(const gParty& payee, std::string_view purpose, std::string& text);

private:
    cUFEBC& u_;
};

} // namespace tq
