// The notary pledge registry exchange: the module's registration with the exchange object.
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "notary/notary_windows.h"

namespace tq::modules::notary {

void assemble(cEXD& exd) {
    ExdModule m;
    m.name = "notary";
    m.ownedMenuEntries.push_back(
        {"Расширения", "Нотариат Залоги (CryptoPro)", "notary", ExdMenuSlot::AfterTbsvk, 80});
    m.menuEntries.push_back({"Расширения", "Нотариат Залоги (CryptoPro)", [] {
                                 if (NotaryWindows* w = NotaryWindows::bound())
                                     w->open();
                             }});
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::notary
