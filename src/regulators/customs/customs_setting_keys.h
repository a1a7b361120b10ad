// The customs' keys of section "EXD": the deal passports' archive and the folders of the answers on
// them for import, the declarations' (406-FZ) currency-control program, flags, folders for the
// currency-control program and archive, and the 390-P folders for import, receipts, prints and
// copies. The module declares them (their rows: customsSettingKeys()); their values are the
// exchange object's keyed store, read by these names.
#pragma once

#include "exchange/core/exd_setting_key.h"

#include <vector>

namespace tq {

namespace customs_keys {
inline constexpr const char* szFNSPSSavePath = "szFNSPSSavePath";
inline constexpr const char* szCopyFTSTo = "szCopyFTSTo";
inline constexpr const char* szCopyFTSFNSEITo = "szCopyFTSFNSEITo";
inline constexpr const char* szCopyFTSFNSKRTo = "szCopyFTSFNSKRTo";
inline constexpr const char* szCopyFTSFNSUVTo = "szCopyFTSFNSUVTo";
inline constexpr const char* szFTSSavePath = "szFTSSavePath";
inline constexpr const char* szCopyFTS390PTo = "szCopyFTS390PTo";
inline constexpr const char* fCopyFTS390IZVtoABS = "fCopyFTS390IZVtoABS";
inline constexpr const char* fCopyFTS390KVTtoABS = "fCopyFTS390KVTtoABS";
inline constexpr const char* fGenFTS390PB1 = "fGenFTS390PB1";
inline constexpr const char* szGenFTS390PB1_Path = "szGenFTS390PB1_Path";
inline constexpr const char* f390P_PrintOnlyOriginMessage = "f390P_PrintOnlyOriginMessage";
inline constexpr const char* szFTS_406FZ_SavePath = "szFTS_406FZ_SavePath";
inline constexpr const char* szCopyFTS_406FZ_toVK = "szCopyFTS_406FZ_toVK";
inline constexpr const char* lTypePOVK = "lTypePOVK";
inline constexpr const char* fPrintFTS_406FZ_List = "fPrintFTS_406FZ_List";
inline constexpr const char* fGenFTS_406FZ_FDT = "fGenFTS_406FZ_FDT";
inline constexpr const char* fFTS_406FZ_AddTBSVK = "fFTS_406FZ_AddTBSVK";
} // namespace customs_keys

// The keys in read order, each after the key it follows in the section.
std::vector<ExdSettingKey> customsSettingKeys();

} // namespace tq
