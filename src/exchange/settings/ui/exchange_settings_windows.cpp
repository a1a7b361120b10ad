#include "exchange/settings/ui/exchange_settings_windows.h"

#include "exchange/settings/exd_def.h"
#include "exchange/settings/exd_io.h"
#include "exchange/settings/exd_settings_windows.h"
#include "exchange/settings/ui/maintenance_window.h"
#include "exchange/settings/ui/settings_window.h"
#include "platform/ui/qt_ui.h"

#include <QCoreApplication>

namespace tq {

namespace {

// Modal on the GUI thread; a caller on a worker waits for the window to close.
class QtSettingsWindows : public ExdSettingsWindows {
public:
    int settingsWindow(cEXD_Def& def) override {
        kit::runModal<SettingsWindow>(def);
        return 0;
    }
    int maintenanceWindow(cEXD_IO& io) override {
        kit::runModal<MaintenanceWindow>(io);
        return 0;
    }
};

} // namespace

void setupExchangeSettingsWindows() {
    static QtSettingsWindows windows;
    kit::bindUntilQuit(windows, ExdSettingsWindows::bound, ExdSettingsWindows::bind);
}

} // namespace tq
