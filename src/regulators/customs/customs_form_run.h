// The customs module's steps of a form run and the tabs they show: the CKKI requests (kind 39),
// the KESDT declarations and archives (kind 43) and the deal-passport messages (kinds 33, 34).
#pragma once

namespace tq {
class cEXD;
}

namespace tq::modules::customs {

inline constexpr const char* kCkkiTab = "ЦККИ";
inline constexpr const char* kGtdTab = "ФТС ГТД";
inline constexpr const char* kFtsPsTab = "ФТС - ПС";

void assembleFormRun(cEXD& exd);

} // namespace tq::modules::customs
