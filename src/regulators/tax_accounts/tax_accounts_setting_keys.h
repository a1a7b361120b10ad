// The account messages' keys of section "EXD": the folders of the 311-P receipts and of the 211
// replies for import, and the 211 archive. The module declares them (their rows:
// taxAccountsSettingKeys()); their values are the exchange object's keyed store, read by these
// names.
#pragma once

#include "exchange/core/exd_setting_key.h"

#include <vector>

namespace tq {

namespace tax_accounts_keys {
inline constexpr const char* szCopyFNSTo = "szCopyFNSTo";
inline constexpr const char* szCopyFNS211To = "szCopyFNS211To";
inline constexpr const char* szFNS211SavePath = "szFNS211SavePath";
} // namespace tax_accounts_keys

// The keys in read order, each after the key it follows in the section.
std::vector<ExdSettingKey> taxAccountsSettingKeys();

} // namespace tq
