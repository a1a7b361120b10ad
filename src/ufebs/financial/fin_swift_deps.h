// What the SWIFT side of the financial messaging uses of the family's other parts: the MT type
// titles, the names by SWIFT BIC from the day's service directory, the directory's SWIFT BIC
// list, the counterparty list and the selection windows of the family.
#pragma once

#include "platform/fixed_text.h"
#include "ufebs/financial/fin_records.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;

// One participant of the day's service directory (ED574), keyed by its UIS: the row of the
// directory's SWIFT BIC list.
using FinSwiftBic = tqCOSCISelect;

// "MT103 Однократное зачисление клиентских средств": the upper-cased code, a blank, its title.
std::string finMTName(std::string_view code);
// The name of the customer with this SWIFT BIC in the day's directory; "" when none.
std::string finNameBySWIFTBIC(cUFEBC& u, std::string_view swiftBic);
// The directory's participants of the financial-messages service (services code 1).
std::vector<FinSwiftBic> finSwiftBicList(cUFEBC& u);
// The favourites of a type ("ED503"): 1 chosen (the four outputs filled), 0 not.
int finSelectListCA(cUFEBC& u, std::string_view type, std::string& mtList, std::string& name,
                    std::string& swiftBic, std::string& uis);
// The directory search: 1 chosen (UIS, SWIFT BIC and name filled), 0 not.
int finSelectSWIFTBIC(cUFEBC& u, std::string& uis, std::string& swiftBic, int kind,
                      std::string& name);
// The bank's SWIFT BIC as the transport client holds it; "" (after "pcISVK is null") without one.
std::string finOurSWIFTBIC(cUFEBC& u);
// "Выбор ED5xx": a message the bank received; 1 chosen (the key filled), 0 not.
int finSelectED5xx(cUFEBC& u, std::string& author, int32_t& date, int32_t& no);

} // namespace tq
