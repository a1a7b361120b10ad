// ExdSettingsCopy: the settings window's working copy of the workstation settings: one field per
// key of the core's settings table, named after the key, of the key's kind and width (so windows
// bind to it like to any record), one small record per key a module declares (its text or its
// number), and a copy of the six extension-export groups. The save compares it with the exchange
// object key by key.
#pragma once

#include "exchange/core/exd_lists.h"
#include "exchange/core/exd_setting_key.h"
#include "exchange/core/exd_setting_keys.h"
#include "platform/fixed_text.h"
#include "platform/record.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tq {

#define TQ_EXD_COPY_T(KEY, FIELD, W, ...) cstring<W> KEY;
#define TQ_EXD_COPY_N(KEY, ...) int32_t KEY = 0;
struct tqExdSettings {
    EXD_SETTING_KEYS(TQ_EXD_COPY_T, TQ_EXD_COPY_N)
};
#undef TQ_EXD_COPY_T
#undef TQ_EXD_COPY_N
#define TQ_EXD_COPY_T(KEY, ...) TQ_FIELD(KEY),
#define TQ_EXD_COPY_N(KEY, ...) TQ_FIELD(KEY),
TQ_RECORD(tqExdSettings, EXD_SETTING_KEYS(TQ_EXD_COPY_T, TQ_EXD_COPY_N))
#undef TQ_EXD_COPY_T
#undef TQ_EXD_COPY_N

// The working value of a module's key: TEXT for a text key, NUMBER for a number.
struct tqExdModuleValue {
    cstring<kExdModuleKeyWidth> TEXT;
    int32_t NUMBER = 0;
};
TQ_RECORD(tqExdModuleValue, TQ_FIELD(TEXT), TQ_FIELD(NUMBER))

class ExdSettingsCopy {
public:
    // A module's key in the copy: its value record (windows bind to its TEXT or NUMBER) and
    // how it is held.
    struct ModuleValue {
        tqExdModuleValue rec;
        ExdKeyKind kind = ExdKeyKind::Text;
        int width = kExdModuleKeyWidth;
        const char* label() const { return kind == ExdKeyKind::Number ? "NUMBER" : "TEXT"; }
    };

    tqExdSettings rec;
    std::array<tqFtsExt, 6> ext{};

    ExdSettingsCopy() = default;
    ExdSettingsCopy(const ExdSettingsCopy&) = default;
    // Assigning keeps the value records already there (a window bound to them stays bound) and
    // takes the other copy's values into them.
    ExdSettingsCopy& operator=(const ExdSettingsCopy& other);

    // Makes room for a module's key (its value empty or 0); a key already there keeps its value.
    void declare(const ExdSettingKey& key);
    // A module's key's value record; null for a key that is none.
    ModuleValue* moduleValue(std::string_view key);
    const ModuleValue* moduleValue(std::string_view key) const;

    // A key's value as text ("" for an unknown key) and as a number.
    std::string get(std::string_view key) const;
    int32_t number(std::string_view key) const;
    // Sets a key's value (texts cut to the width); false for an unknown key.
    bool set(std::string_view key, std::string_view value);

private:
    std::map<std::string, ModuleValue, std::less<>> modules_; // by the key upper-cased
};

} // namespace tq
