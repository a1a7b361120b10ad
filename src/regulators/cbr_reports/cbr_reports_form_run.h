// The Bank of Russia reports module's tabs of the form window: the currency violations of
// 308-P (the file of a form of type 5, shown by the show step) and of 2828-U.
#pragma once

namespace tq {
class cEXD;
}

namespace tq::modules::cbr_reports {

inline constexpr const char* k308pTab = "308-П Валютные нарушения";
inline constexpr const char* k2828uTab = "2828-У Валютные нарушения";

void assembleFormRun(cEXD& exd);

} // namespace tq::modules::cbr_reports
