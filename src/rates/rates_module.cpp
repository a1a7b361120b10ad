// The exchange-rate download: the module's registration with the exchange object.
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "rates/moex_windows.h"

namespace tq::modules::rates {

void assemble(cEXD& exd) {
    ExdModule m;
    m.name = "rates";
    // The window reads the workstation's settings file, section "MOEX".
    m.ownedMenuEntries.push_back({"Расширения", "MOEX", "rates", ExdMenuSlot::AfterPortals, 90});
    m.menuEntries.push_back({"Расширения", "MOEX", [&exd] {
                                 if (MoexWindows* w = MoexWindows::bound())
                                     w->open(exd.INIFILE.str());
                             }});
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::rates
