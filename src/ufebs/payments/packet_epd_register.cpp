#include "ufebs/incoming/register_check.h"
#include "ufebs/payments/packet_epd.h"

namespace tq {

void registerUfebsPacketEpd() {
    registerPacketEpdWriter(
        [](cUFEBC& u, std::string_view path, gPacket& head, const std::vector<EdAny>& items) {
            cEDPacket p;
            p.mInit(&u);
            return p.mPacketEPD_2_XML(path, head, items);
        });
}

} // namespace tq
