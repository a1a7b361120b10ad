// The tax-service account module's steps of a form run: the FNS 211 request list (kind 47) and
// its tab, and the 311-P step (kind 31).
#pragma once

namespace tq {
class cEXD;
}

namespace tq::modules::tax_accounts {

inline constexpr const char* kFns211Tab = "ФНС 211 Запрос";

void assembleFormRun(cEXD& exd);

} // namespace tq::modules::tax_accounts
