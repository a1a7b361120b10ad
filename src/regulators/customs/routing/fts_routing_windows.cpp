/*
 * Registers the module whose menu entry opens the routing window over the exchange object.
 */
#include "regulators/customs/routing/fts_routing_windows.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"

namespace tq::modules::customs {

// The module "fts": the frame's entry "ФТС - филиалы".
void assembleRouting(cEXD& exd) {
    ExdModule m;
    m.name = "fts";
    m.ownedMenuEntries.push_back({"EXD", "ФТС - филиалы", "fts", ExdMenuSlot::AfterSentLists, 60});
    // The exchange object is captured by reference and must outlive the entry; bound() is asked at
    // each choice, so a window may be bound after registration.
    m.menuEntries.push_back({"EXD", "ФТС - филиалы", [&exd] {
                                 if (FtsRoutingWindows* w = FtsRoutingWindows::bound())
                                     w->open(exd);
                             }});
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::customs
