// ExdSettingsCopy: the settings window's working copy of the workstation settings: one field per
// key of the settings table, named after the key, of the key's kind and width (so windows bind
// to it like to any record), and a copy of the six extension-export groups. The save compares
// it with the exchange object key by key.
#pragma once

#include "exchange/core/exd_lists.h"
#include "exchange/core/exd_setting_keys.h"
#include "platform/fixed_text.h"
#include "platform/record.h"

#include <array>
#include <cstdint>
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

class ExdSettingsCopy {
public:
    tqExdSettings rec;
    std::array<tqFtsExt, 6> ext{};

    // A key's value as text ("" for an unknown key) and as a number.
    std::string get(std::string_view key) const;
    int32_t number(std::string_view key) const;
    // Sets a key's value (texts cut to the width); false for an unknown key.
    bool set(std::string_view key, std::string_view value);
};

} // namespace tq
