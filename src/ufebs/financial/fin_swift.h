// The entry points of the SWIFT side beyond the registry's slots: the answer linkings, the
// creations and the defaults of the request dialogs (for the windows, the tool and tests).
#pragma once

#include <string>

namespace tq {

class cUFEBC;
struct gED508;
struct gED540;
struct gED542;

// The text an ED508 gives the ED503 it answers ("ABC Text SWIFT err(2): E1 E2").
std::string finED508AnswerText(const gED508& a);
int finLinkAnswersED503(cUFEBC& u);
int finLinkAnswersED540(cUFEBC& u);
int finLinkAnswersED542(cUFEBC& u);

// The creation windows; non-zero when the message was handed over, 0 otherwise.
int finCreateED503(cUFEBC& u);
int finCreateED540(cUFEBC& u);
int finCreateED542(cUFEBC& u);

// A new request's values: the processing centre's next EDNo, the loaded day, the bank's UIS
// and its name, the request's default code and EDTypeNo "0503".
void finED540Defaults(cUFEBC& u, gED540& r);
void finED542Defaults(cUFEBC& u, gED542& r);
// The ED542 dialog's switch of the request code: "1" empties EDTypeNo; "3" gives it "0503"
// when empty and the EDRefID date the message's EDDate when it has none.
void finED542CodeSwitch(gED542& r);

} // namespace tq
