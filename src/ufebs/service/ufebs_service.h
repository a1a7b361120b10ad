// The service messages of the UFEBS half: the handler family on the message frame (answer
// rules, loaders into the day-wide lists, windows, prints, the acceptance notice's creation) for
// ED201-ED215 and ED245, and the rules of every outgoing service type.
#pragma once

#include "ufebs/core/ed_registry.h"

#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;

// The answer rules of an outgoing type of the family, in the order they are tried; empty for a
// type the family does not link.
std::vector<EdAnswerRule> serviceAnswerRules(std::string_view type, bool* clearUnanswered = nullptr,
                                             bool* counts = nullptr);

// Gives a registered type the family's policies (answer rules with the link slot, skip-date
// flag, loaders into the day-wide lists); a type registered after registerUfebsService() is
// given them by this call. Nothing happens for a type of another family.
void applyServiceFamily(EdType& t);

// The outgoing types in the order the day tree links them (ED243 or its second format by the
// object's format switch).
std::vector<std::string> serviceLinkOrder(const cUFEBC& u);
// Runs the link slot of every registered outgoing type in that order; 0.
int linkServiceAnswers(cUFEBC& u);

// Registers ED208, ED209, ED213, ED215, ED245 (and ED210, ED214 when no other library declared
// them), gives the family's types their policies, links, windows and prints.
void registerUfebsService();

} // namespace tq
