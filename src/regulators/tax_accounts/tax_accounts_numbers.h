// The numbers of the account messages and account queries: their form types, step kinds, their
// catalogue rows, step panels and default step sets.
#pragma once

#include "exchange/core/exd_module.h"

namespace tq::modules::tax_accounts {

// Account messages to the tax service (form types 6 and 22, step kinds 31 and 32).
ExdModule p311Module();
// The tax service's account queries (form type 20, step kinds 47 and 48).
ExdModule fns211Module();

} // namespace tq::modules::tax_accounts
