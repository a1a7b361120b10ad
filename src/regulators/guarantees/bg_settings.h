// The guarantees' keys of section "EXD": the root of the dated archive folders of guarantees,
// and the folder (a template with tokens) into which received files are copied for the core
// banking system. The module declares them; their values are the exchange object's.
#pragma once

#include "exchange/core/exd_setting_key.h"

#include <string>
#include <vector>

namespace tq {

struct ExdSettings;

// The keys in read order, placed after the customs' 390-P and declaration keys.
std::vector<ExdSettingKey> bgSettingKeys();

// The archive root (szFTSBGSavePath) and the copies' folder (szFTSBGCopyTo).
std::string bgSavePath(const ExdSettings& exd);
std::string bgCopyTo(const ExdSettings& exd);
// Sets them, as the settings load does (tests and tools that fill an exchange object by hand).
void setBgSavePath(ExdSettings& exd, std::string_view path);
void setBgCopyTo(ExdSettings& exd, std::string_view path);

} // namespace tq
