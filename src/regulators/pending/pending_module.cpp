// What the program owns and no module has built yet: the form types, step kinds, archive types,
// menu entries and window actions it holds stay claimed while they wait, so that a module that
// comes to build one of them is refused until the row leaves this module (the claim check names
// both). Nothing waits at present: every number and action a regulator owns is declared by the
// module that has it.
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"

namespace tq::modules::pending {

void assemble(cEXD& exd) {
    exd.registerModule(ExdModule{.name = "pending", .pending = true});
}

} // namespace tq::modules::pending
