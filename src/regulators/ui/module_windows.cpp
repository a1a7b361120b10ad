/*
 * Sets up the windows of each listed module by including the module list twice under two meanings
 * of TQ_MODULE: first to declare the setup functions, then to call them in list order.
 */
#include "regulators/ui/module_windows.h"

namespace tq {

#define TQ_MODULE(name, folder)                                                                \
    namespace modules::name {                                                                  \
    void setupWindows();                                                                       \
    }
#include "regulators/module_list.h"
#undef TQ_MODULE

void setupModuleWindows() {
#define TQ_MODULE(name, folder) modules::name::setupWindows();
#include "regulators/module_list.h"
#undef TQ_MODULE
}

} // namespace tq
