// The workstation settings of section "EXD": the table of every key, in the order the load
// reads them (its rows: exchange/core/exd_setting_key.h), the core's made from the key list and
// the modules' placed among them at each registration.
//
// The six extension-export groups have nine keys each, made from the group's prefix; they are
// read as a whole after the key that names them as its load hook.
#pragma once

#include "exchange/core/exd_setting_key.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cEXD;
struct ExdSettings;
struct tqFtsExt;

// The core's keys, in read order.
const std::vector<ExdSettingKey>& exdSettingsTable();
// Every key of the exchange object, the core's and its modules', in read order.
std::span<const ExdSettingKey> exdSettingsTable(const cEXD& e);
// The row of a key among the core's (names without regard to case); null when there is none.
const ExdSettingKey* exdSettingKey(std::string_view key);
// ... and among the exchange object's.
const ExdSettingKey* exdSettingKey(const cEXD& e, std::string_view key);
// The row's position among the core's rows, -1 when it is none of them.
int exdSettingIndex(std::string_view key);

// The default of a row as the load takes it: for a copied default, the value the exchange
// object holds for the earlier key at this moment.
std::string exdSettingDefault(const ExdSettingKey& k, const ExdSettings& e);
// The installation value behind an installation default.
std::string exdInstallationValue(std::string_view key);

// A number as `digits` digits with leading zeros (more digits when the number needs them).
std::string exdDigits(int32_t value, int digits);

// ---- Extension-export groups -----------------------------------------------------------------
inline constexpr int kExtGroups = 6;
// The key prefix of group k (1-based): FTSExt, FNSPSExt, FNS211Ext, FNSAccExt, FZ_115Ext,
// FTSGTDExt.
const char* exdExtPrefix(int k);
// One key of a group, as the settings-table listing shows it.
struct ExdExtKey {
    std::string key;
    ExdKeyKind kind;
    int width;
    std::string def;
    std::string description;
};
// The nine keys of group k in the order they are read: the two flags, the flag key, the six
// path keys.
std::vector<ExdExtKey> exdExtKeys(int k);
// Group k from the settings file / written to it (all nine keys); -1 when a write failed.
void exdReadExtGroup(cEXD& e, int k, tqFtsExt& g);
int exdWriteExtGroup(cEXD& e, int k, const tqFtsExt& g);

} // namespace tq
