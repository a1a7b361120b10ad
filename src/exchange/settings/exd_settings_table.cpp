/*
 * Finds setting keys in the core table or in the table of an exchange object's modules, works out
 * their default values, and moves the extension-export groups between the settings store and
 * tqFtsExt records. Reading and writing a group both start from exdExtKeys, whose list order is
 * the contract between them. Group numbers run from 1, while slots inside a group are indexed from
 * 0.
 */
#include "exchange/settings/exd_settings_table.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "platform/codepage.h"

#include <climits>
#include <cstdio>
#include <type_traits>

namespace tq {

const std::vector<ExdSettingKey>& exdSettingsTable() {
    return exdCoreSettingKeys();
}

std::span<const ExdSettingKey> exdSettingsTable(const cEXD& e) {
    return e.modules().settingKeys();
}

int exdSettingIndex(std::string_view key) {
    return exdSettingIndexIn(exdCoreSettingKeys(), key);
}

// Searches the core keys only; the overload taking an exchange object searches its modules' table.
const ExdSettingKey* exdSettingKey(std::string_view key) {
    int i = exdSettingIndex(key);
    return i < 0 ? nullptr : &exdCoreSettingKeys()[static_cast<std::size_t>(i)];
}

const ExdSettingKey* exdSettingKey(const cEXD& e, std::string_view key) {
    std::span<const ExdSettingKey> table = exdSettingsTable(e);
    int i = exdSettingIndexIn(table, key);
    return i < 0 ? nullptr : &table[static_cast<std::size_t>(i)];
}

std::string exdInstallationValue(std::string_view key) {
    // The factory values of the bank's own key identifiers: ten digits, twelve for the signing
    // key. The installation replaces them in the settings window.
    if (equalNoCase1251(key, "szVerbaSign"))
        return "000000000000";
    return "0000000000";
}

std::string exdSettingDefault(const ExdSettingKey& k, const ExdSettings& e) {
    switch (k.defKind) {
    case ExdDefault::Literal:
        break;
    case ExdDefault::Copy:
        // The default is the other key's current value in e, not that key's own default. The
        // source is looked up among the core keys, and an unknown one gives an empty text.
        if (const ExdSettingKey* from = exdSettingKey(k.def))
            return from->get(e);
        return {};
    case ExdDefault::Installation:
        return exdInstallationValue(k.key);
    }
    return k.def;
}

// The digits are a minimum, not a limit: 42 with 5 gives "00042", 123456 with 5 stays whole. A
// minus sign takes one of the places.
std::string exdDigits(int32_t value, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*d", digits, value);
    return buf;
}

// ---- Extension-export groups -------------------------------------------------------------------

const char* exdExtPrefix(int k) {
    static const char* const prefixes[kExtGroups] = {"FTSExt",    "FNSPSExt",  "FNS211Ext",
                                                     "FNSAccExt", "FZ_115Ext", "FTSGTDExt"};
    // A number outside the groups gives an empty prefix, so exdExtKeys would then build names that
    // start with "_".
    return k >= 1 && k <= kExtGroups ? prefixes[k - 1] : "";
}

// The order is fixed, because the reader and writer pick keys by position: 0 override, 1 remove, 2
// flags, 3 to 8 the paths. For group 1, position 3 is "FTSExt_Path1".
std::vector<ExdExtKey> exdExtKeys(int k) {
    std::string p = exdExtPrefix(k);
    std::string n = std::to_string(k);
    std::vector<ExdExtKey> keys = {
        {p + "_OrigineOverride", ExdKeyKind::Number, 0, "0",
         n + ": Замещение исходного сообщения подписанным и зашифрованным"},
        {p + "_OrigineRemove", ExdKeyKind::Number, 0, "0", n + ": Удаление исходного сообщения"},
        {p + "_Flag", ExdKeyKind::Text, 30, "000000", n + ": Флаги использования доп.копий "},
    };
    for (int i = 1; i <= 6; ++i)
        keys.push_back({p + "_Path" + std::to_string(i), ExdKeyKind::Text, 255, "",
                        n + ": Путь" + std::to_string(i)});
    return keys;
}

namespace {

struct ExtSlot {
    int32_t tqFtsExt::*use;
    cstring<255> tqFtsExt::*path;
};
// Member pointers let loops reach the numbered fields by index: slot 0 is FUSE1 with SZPATH1, slot
// 5 is FUSE6 with SZPATH6.
const ExtSlot kExtSlots[6] = {
    {&tqFtsExt::FUSE1, &tqFtsExt::SZPATH1}, {&tqFtsExt::FUSE2, &tqFtsExt::SZPATH2},
    {&tqFtsExt::FUSE3, &tqFtsExt::SZPATH3}, {&tqFtsExt::FUSE4, &tqFtsExt::SZPATH4},
    {&tqFtsExt::FUSE5, &tqFtsExt::SZPATH5}, {&tqFtsExt::FUSE6, &tqFtsExt::SZPATH6},
};

} // namespace

void exdReadExtGroup(cEXD& e, int k, tqFtsExt& g) {
    std::vector<ExdExtKey> keys = exdExtKeys(k);
    auto read = [&](const ExdExtKey& key, std::size_t width) {
        std::string v = e.mGetIniValue(key.key, key.def, key.description);
        // One place is left for the terminator: width 11 keeps 10 characters, 255 keeps 254.
        if (v.size() > width - 1)
            v.resize(width - 1);
        return v;
    };
    g.FFTS_ORIGINEOVERRIDE = exdNumber(read(keys[0], 11));
    g.FFTS_ORIGINEREMOVE = exdNumber(read(keys[1], 11));
    std::string flags = read(keys[2], 30);
    for (int i = 0; i < 6; ++i) {
        // Each character is a number of its own; a missing or non-digit character reads as 0.
        char c = i < static_cast<int>(flags.size()) ? flags[static_cast<std::size_t>(i)] : '0';
        // Flags "102" give 1, 0, 2, 0, 0, 0; characters after the sixth are not used.
        g.*kExtSlots[i].use = (c >= '0' && c <= '9') ? c - '0' : 0;
    }
    for (int i = 0; i < 6; ++i)
        g.*kExtSlots[i].path = read(keys[3 + static_cast<std::size_t>(i)], 255);
}

// A failed write does not stop the others: every key is still tried, and -1 tells that at least
// one failed. Keys written before or after the failure keep their new values.
int exdWriteExtGroup(cEXD& e, int k, const tqFtsExt& g) {
    std::vector<ExdExtKey> keys = exdExtKeys(k);
    int rc = 0;
    auto put = [&](const ExdExtKey& key, const std::string& v) {
        if (e.mPutIniValue(key.key, v) != 0)
            rc = -1;
    };
    put(keys[0], std::to_string(g.FFTS_ORIGINEOVERRIDE));
    put(keys[1], std::to_string(g.FFTS_ORIGINEREMOVE));
    std::string flags;
    // Any nonzero use is written as "1", so a 2 read from the store goes back as 1. The text
    // always has six characters.
    for (int i = 0; i < 6; ++i)
        flags += g.*kExtSlots[i].use != 0 ? '1' : '0';
    put(keys[2], flags);
    for (int i = 0; i < 6; ++i)
        put(keys[3 + static_cast<std::size_t>(i)], (g.*kExtSlots[i].path).str());
    return rc;
}

} // namespace tq
