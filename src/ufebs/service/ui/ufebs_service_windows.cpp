/*
 * Implements ServiceWindows by running the ED214 creation window and the ED2xx list modally, and
 * binds that object for the rest of the program.
 */
#include "ufebs/service/ui/ufebs_service_windows.h"

#include "platform/ui/qt_ui.h"
#include "ufebs/service/service_create.h"
#include "ufebs/service/ui/ed214_create_window.h"
#include "ufebs/service/ui/ed2xx_list_window.h"
#include "ufebs/service/ui/svc_windows.h"

namespace tq {

namespace {

class ServiceWindowsQt final : public ServiceWindows {
public:
    int createED214(cUFEBC& u, ED214Form& f) override {
        return kit::runModalOnActive<Ed214CreateWindow>(u, f) == 1 ? 1 : 0;
    }
    void viewED2xxList(cUFEBC& u) override { kit::runModalOnActive<Ed2xxListWindow>(u); }
};

} // namespace

void setupUfebsServiceWindows() {
    static ServiceWindowsQt windows;
    kit::bindUntilQuit(windows, ServiceWindows::bound, ServiceWindows::bind);
    // Binds the SvcWindows part too, so start-up needs just this one call.
    setupUfebsServiceBWindows();
}

} // namespace tq
