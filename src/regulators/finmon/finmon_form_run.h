// The financial-monitoring module's steps of a form run: the 115-FZ DBF files (kinds 49, 50)
// and the FSFM refusals (kinds 45, 46), with their tabs.
#pragma once

namespace tq {
class cEXD;
}

namespace tq::modules::finmon {

inline constexpr const char* kFz115Tab = "DBF файлы на отправку fz115";
inline constexpr const char* kFsfmRefuseTab = "ФСФМ отказ";

void assembleFormRun(cEXD& exd);

} // namespace tq::modules::finmon
