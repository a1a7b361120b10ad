/*
 * Expands the module list twice, first to declare each module's assemble() in its own namespace
 * and then to call them in list order, undefining TQ_MODULE after each pass.
 */
#include "regulators/modules.h"

namespace tq {

#define TQ_MODULE(name, folder)                                                                \
    namespace modules::name {                                                                  \
    void assemble(cEXD& exd);                                                                  \
    }
#include "regulators/module_list.h"
#undef TQ_MODULE

void assembleModules(cEXD& exd) {
#define TQ_MODULE(name, folder) modules::name::assemble(exd);
#include "regulators/module_list.h"
#undef TQ_MODULE
}

} // namespace tq
