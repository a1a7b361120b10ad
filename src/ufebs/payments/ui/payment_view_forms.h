// The forms of the payment views: per type, the tabs and rows its window shows and the buttons
// it offers (PaymentViewWindow shows them). `error` is the caller's status or error text,
// `session` its session text.
#pragma once

#include "ufebs/payments/payment_records.h"
#include "ufebs/payments/ui/payment_view_window.h"

#include <string_view>

namespace tq {

class cUFEBC;

PaymentViewForm paymentForm(cUFEBC& u, gED101& r, std::string_view error, std::string_view session);
PaymentViewForm paymentForm(cUFEBC& u, gED103& r, std::string_view error, std::string_view session);
PaymentViewForm paymentForm(cUFEBC& u, gED104& r, std::string_view error, std::string_view session);
PaymentViewForm paymentForm(cUFEBC& u, gED105& r, std::string_view error, std::string_view session);
PaymentViewForm paymentForm(cUFEBC& u, gED107& r, std::string_view error, std::string_view session);

} // namespace tq
