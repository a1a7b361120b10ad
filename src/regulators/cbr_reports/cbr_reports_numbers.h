// The numbers of the Bank of Russia reports: the form type of the 308-P currency-violation
// reports, its catalogue row and default step set.
#pragma once

#include "exchange/core/exd_module.h"

namespace tq::modules::cbr_reports {

// Currency-violation reports under 308-P (form type 5).
ExdModule p308Module();

} // namespace tq::modules::cbr_reports
