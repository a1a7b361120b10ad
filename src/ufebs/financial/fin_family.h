// The family's own types and lists: the probe ED599, the schedule correction ED530, the service
// directory ED574 with its request ED573 and change request ED512, the counterparty list, the
// SWIFT MT names and the day list of financial messages.
#pragma once

#include "ufebs/financial/fin_records.h"

#include <string>

namespace tq {

class cUFEBC;
struct EdTable;

const EdTable& tED599();
// The text of an ED599 (six lines), appended to `out`. 1.
int mED599_2_XML(cUFEBC& u, std::string& out, const gED599& r);
// A probe of the loaded day handed to the transport: 1 created, 0 not.
int mCreateED599(cUFEBC& u);
// The ED201 answers of the day's probes; 0.
int mLinkAnswersED599(cUFEBC& u);

} // namespace tq
