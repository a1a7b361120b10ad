// The bank's own 440-P documents: the confirmation of receipt "ПОДБНПРИНТ" (PB1, PB2), the
// request for a receipt "ЗПРБНКВИТН" (BZ1) and the notice of the exchange agreement
// "УВЕБНОБМЕН" (BUV), as overlays of the message group, and the readers of the first two.
#pragma once

#include "regulators/tax/fns440_blocks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tq::modules::tax {

// A check result.
struct tq440PRezultat {
    bool operator==(const tq440PRezultat&) const = default;
    std::string SZKODREZPROVERKI, SZKODREZPROVERKI_DESC, SZPOYASNENIA, SZKODREKV, SZZNACHREKV;
};

// A branch covered by the exchange notice.
struct tq440PFilial {
    bool operator==(const tq440PFilial&) const = default;
    std::string SZNOMFIL, SZBIK, SZNAIMFIL;
};

struct GPB {         // ПОДБНПРИНТ
    bool operator==(const GPB&) const = default;
    GPB() {}
    int32_t LPB = 0; // 1 PB1, 2 PB2 (set by the writer's caller; a read leaves 0)
    std::string SZIMAFAILA, SZDATAVREMYAPROVERKI;
    int32_t FOK = 0; // read: exactly one result, and that "01"
    std::string SZCODE, SZREZULTAT;
    std::vector<tq440PRezultat> PQREZULTAT;
};

struct GBZ1 { // ЗПРБНКВИТН
    bool operator==(const GBZ1&) const = default;
    GBZ1() {}
    std::string SZFILENAME, SZDATESENT;
    GSVBANK gSVBANK;
    GPREDB gPREDB;
};

struct GBUV { // УВЕБНОБМЕН; dates as yyyy-mm-dd
    bool operator==(const GBUV&) const = default;
    GBUV() {}
    std::string SZDATAUVED, SZDATAZAKLDOG, SZDATADOPSOGL, SZDATASOB, SZKODUSL, SZKODSOB;
    GSVBANK gSVBANK;
    GSVBANK gSVBANKNOV;
    std::vector<tq440PFilial> PQFILIALS;
};

int mXML_BZ1(Fns440Read& r, std::size_t& pos, GBZ1& g);
int mXML_PB(Fns440Read& r, std::size_t& pos, GPB& g);

} // namespace tq::modules::tax
