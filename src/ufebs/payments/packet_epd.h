// cEDPacket: the payment packet file (PacketEPD) written from its header and its payments.
#pragma once

#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs_blocks.h"

#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;

class cEDPacket {
public:
    int mInit(cUFEBC* owner);
    // Writes the file anew: declaration, header, each payment at level 2 by its type's writer,
    // end tag. 1 when the whole file was written and put in place; 0 otherwise (a payment of
    // a type the packet cannot carry is reported, and the target is left as it was).
    int mPacketEPD_2_XML(std::string_view path, gPacket& head, const std::vector<EdAny>& items);

    int32_t FINIT = 0;
    cUFEBC* PCUFEBC = nullptr;
};

} // namespace tq
