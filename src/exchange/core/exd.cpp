#include "exchange/core/exd.h"

namespace tq {

cEXD gEXD;

int cEXD::mInit() {
    std::call_once(once_, [this] {
        if (INIFILE.empty())
            INIFILE = "TQ_EXD.ini";
        if (DBATYPE == 0)
            DBATYPE = 1;
        if (PICACC.empty())
            PICACC = "@p#####.###.#.#####.######pb";
        if (pfCryptoInit)
            pfCryptoInit(*this);
        INITED = 1;
    });
    return 0;
}

} // namespace tq
