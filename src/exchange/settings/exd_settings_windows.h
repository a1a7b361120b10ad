// The windows of the settings subsystem as its headless objects open them: the settings window
// of cEXD_Def and the journal maintenance window of cEXD_IO. The settings library's ui/ binds
// them (setupExchangeSettingsWindows); unbound, nothing opens.
#pragma once

#include "platform/bound_windows.h"

namespace tq {

class cEXD_Def;
class cEXD_IO;

class ExdSettingsWindows : public BoundWindows<ExdSettingsWindows> {
public:
    virtual ~ExdSettingsWindows() = default;
    // Runs the settings window ("Настройка") and returns when it closes.
    virtual int settingsWindow(cEXD_Def& def) = 0;
    // Runs the journal maintenance window and returns when it closes.
    virtual int maintenanceWindow(cEXD_IO& io) = 0;
};

} // namespace tq
