// The handler object of the deal-passport exchange (module "ps"): the exchange core asks it for
// the RNKO registered for a passport when the sent list's RNKO correction runs. The passport
// notices of archive kinds 38-41 are read by the module's own archive scanners.
#pragma once

#include "exchange/core/exd_handler_ps.h"

namespace tq::modules::customs {

class cEXD_PS : public ExdHandlerPS {
public:
    int mInit() override {
        FINIT = 1;
        return 0;
    }

    // The RNKO a passport number (without its leading "PS") carries: 0 and the RNKO, -1 when
    // the number holds none.
    int mGetRNKOByPS(std::string_view passport, std::string& rnko) override;
};

} // namespace tq::modules::customs
