// The financial monitoring's keys of section "EXD": the folders of the RFM requests and the 407-P
// answers for import and their archive, and the 443-P folders. The module declares them (their
// rows: finmonSettingKeys()); their values are the exchange object's keyed store, read by these
// names.
#pragma once

#include "exchange/core/exd_setting_key.h"

#include <vector>

namespace tq {

namespace finmon_keys {
inline constexpr const char* szCopyRFM_349p_to = "szCopyRFM_349p_to";
inline constexpr const char* szSavePathRFM_349p_to = "szSavePathRFM_349p_to";
inline constexpr const char* f349p_GenKRFM = "f349p_GenKRFM";
inline constexpr const char* szCopyFSFM_407p_to = "szCopyFSFM_407p_to";
inline constexpr const char* fFM443_FoldIsArjName = "fFM443_FoldIsArjName";
inline constexpr const char* szCopyFM_443_to = "szCopyFM_443_to";
inline constexpr const char* szSavePathFM_443_to = "szSavePathFM_443_to";
} // namespace finmon_keys

// The keys in read order, each after the key it follows in the section.
std::vector<ExdSettingKey> finmonSettingKeys();

} // namespace tq
