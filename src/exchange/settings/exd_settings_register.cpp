/*
 * Passes the exchange object factories rather than finished objects, so each factory call makes a
 * new, separately owned instance.
 */
#include "exchange/settings/exd_settings_register.h"

#include "exchange/core/exd.h"
#include "exchange/settings/exd_def.h"
#include "exchange/settings/exd_io.h"

namespace tq {

void registerExdSettings(cEXD& exd) {
    exd.registerSettingsHandler([] { return std::make_unique<cEXD_Def>(); });
    exd.registerService<ExdIoService>([] { return std::make_unique<cEXD_IO>(); });
}

} // namespace tq
