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

// Runs the link slot of every registered type in the day tree's order (edLinkOrder), the
// family's types through one set of answer indexes; 0.
int linkServiceAnswers(cUFEBC& u);

// Registers ED208, ED209, ED213, ED215, ED245 and the types of svc_service.h, gives the family's
// types (the information library's requests among them) their policies, links, windows and
// prints.
void registerUfebsService();

} // namespace tq
