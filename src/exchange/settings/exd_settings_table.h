// The workstation settings of section "EXD": one table of every key, in the order the load
// reads them. Each row names the key, the exchange object's field it fills, its kind and width,
// its default (a literal text, the value just read for an earlier key, or a value of the
// installation), its description (documentation only, never written to the file), how the
// save writes it and what the load does right after reading it.
//
// The six extension-export groups have nine keys each, made from the group's prefix; they are
// read as a whole after the key that names them as its load hook.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cEXD;
struct ExdSettings;
struct tqFtsExt;

enum class ExdKeyKind { Text, Number };
enum class ExdDefault {
    Literal,      // `def` is the text
    Copy,         // `def` names an earlier key: its value as just read
    Installation, // a value of this installation (the bank's own key identifiers)
};
enum class ExdSave {
    Yes,          // written when changed
    AddBackslash, // a trailing "\" is added to a non-empty value before it is stored
    DelBackslash, // one trailing "\" is removed first
    Digits4,      // four digits with leading zeros, compared as a number
    Digits9,      // nine digits with leading zeros, compared as a number
    Timer,        // written when changed; outside 0..65 it becomes 20
    No,           // never written by the settings save
};
enum class ExdLoadHook {
    None,
    AddBackslash,    // "\" appended to a non-empty value
    ForceOne,        // the field is 1 whatever the file says
    LowerTypeSendTo, // the form types' send-to folders lower-cased when the flag is set
    ReadExtGroups,   // the six extension-export groups are read next
    TimerRange,      // outside 0..65 becomes 20
    FromVerbaPath,   // the Verba-OW folder without its trailing "\" (the file's value is ignored)
};

struct ExdSettingKey {
    const char* key;
    const char* field; // the exchange object's field
    ExdKeyKind kind;
    int width; // text capacity in bytes (the value holds width - 1); 0 for numbers
    ExdDefault defKind;
    const char* def;
    const char* description;
    ExdSave save;
    ExdLoadHook hook;
    std::string (*get)(const ExdSettings&);
    void (*set)(ExdSettings&, std::string_view); // text cut to the width; numbers converted
};

// Every workstation key, in read order.
const std::vector<ExdSettingKey>& exdSettingsTable();
// The row of a key (names without regard to case); null when there is none.
const ExdSettingKey* exdSettingKey(std::string_view key);
// The row's position in the table, -1 when it is none of its rows.
int exdSettingIndex(std::string_view key);

// The default of a row as the load takes it: for a copied default, the value the exchange
// object holds for the earlier key at this moment.
std::string exdSettingDefault(const ExdSettingKey& k, const ExdSettings& e);
// The installation value behind an installation default.
std::string exdInstallationValue(std::string_view key);

// The decimal value of a settings text ("12abc" gives 12, text that is no number 0).
int32_t exdNumber(std::string_view text);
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
