// The 440-P keys of section "EXD": the folders of the tax service's messages for import and their
// archive, the PB1 receipts, the copies of IZV and KWT, the prints and the folder of the pages
// printed to files. The module declares them (their rows: taxSettingKeys()); their values are the
// exchange object's keyed store, read by these names.
#pragma once

#include "exchange/core/exd_setting_key.h"

#include <vector>

namespace tq {

namespace tax_keys {
inline constexpr const char* fPrintOrigin = "fPrintOrigin";
inline constexpr const char* szFNS_365p_SavePath = "szFNS_365p_SavePath";
inline constexpr const char* szCopyFNS365PTo = "szCopyFNS365PTo";
inline constexpr const char* fCopyIZVtoABS = "fCopyIZVtoABS";
inline constexpr const char* fCopyKWTtoABS = "fCopyKWTtoABS";
inline constexpr const char* fGenPB1 = "fGenPB1";
inline constexpr const char* szGenPB1_Path = "szGenPB1_Path";
inline constexpr const char* f365P_PrintOnlyOriginMessage = "f365P_PrintOnlyOriginMessage";
inline constexpr const char* f365p_Prefix3_to_PB2 = "f365p_Prefix3_to_PB2";
inline constexpr const char* szPrintWMFPath = "szPrintWMFPath";
} // namespace tax_keys

// The keys in read order, each after the key it follows in the section.
std::vector<ExdSettingKey> taxSettingKeys();

} // namespace tq
