// ExdSettings: the workstation settings of section "EXD" as the exchange object holds them, one
// field per key of exd_setting_keys.h (named as the key list names it, of the key's kind and
// width). cEXD derives from it, so `gEXD.SZBANKBIC` reads as before; code that only needs the
// settings can take an `ExdSettings&` and include this header alone. The values of the keys the
// modules declare are in `moduleSettings`, by key.
#pragma once

#include "exchange/core/exd_module_settings.h"
#include "exchange/core/exd_setting_keys.h"
#include "platform/fixed_text.h"

#include <cstdint>

namespace tq {

#define TQ_EXD_FIELD_T(KEY, FIELD, W, ...) cstring<W> FIELD;
#define TQ_EXD_FIELD_N(KEY, FIELD, ...) int32_t FIELD = 0;
struct ExdSettings {
    EXD_SETTING_KEYS(TQ_EXD_FIELD_T, TQ_EXD_FIELD_N)
    ExdModuleSettings moduleSettings;

    // The status window is used until the settings say otherwise.
    ExdSettings() noexcept { FUSEWSTATUS = 1; }
};
#undef TQ_EXD_FIELD_T
#undef TQ_EXD_FIELD_N

} // namespace tq
