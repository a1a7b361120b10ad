#include "exchange/settings/ui/exchange_settings_windows.h"

#include "exchange/settings/exd_def.h"
#include "exchange/settings/exd_io.h"
#include "exchange/settings/exd_settings_windows.h"
#include "exchange/settings/ui/maintenance_window.h"
#include "exchange/settings/ui/settings_window.h"

namespace tq {

namespace {

class QtSettingsWindows : public ExdSettingsWindows {
public:
    int settingsWindow(cEXD_Def& def) override {
        SettingsWindow w(def);
        w.run();
        return 0;
    }
    int maintenanceWindow(cEXD_IO& io) override {
        MaintenanceWindow w(io);
        w.run();
        return 0;
    }
};

} // namespace

void setupExchangeSettingsWindows() {
    static QtSettingsWindows windows;
    cEXD_Def::setSettingsWindows(&windows);
}

} // namespace tq
