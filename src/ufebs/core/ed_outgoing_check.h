// The check of an outgoing message before it is numbered and handed over: the values the
// Bank of Russia's schemas require of every ED (a value present, the participant codes, BICs,
// accounts, dates and times in their patterns, a number or a count of at least 1, a text
// within the length of its type and a code among the values its type lists). A message that
// fails is refused whole, with a text that names the field.
#pragma once

#include <string>
#include <string_view>

namespace tq {

// The first fault of the message text (its own code page), "" when it holds none. The text
// names the field and where it stands: "Не заполнено поле EDReceiver: ED243",
// "Не заполнено поле EDAuthor: OriginalEPD ED243".
std::string edOutgoingFault(std::string_view text, std::string_view type);

} // namespace tq
