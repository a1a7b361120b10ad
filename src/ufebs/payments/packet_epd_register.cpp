#include "ufebs/core/ufebs_sending.h"
#include "ufebs/incoming/register_check.h"
#include "ufebs/incoming/rnp_windows.h"
#include "ufebs/payments/packet_creation.h"
#include "ufebs/payments/packet_epd.h"
#include "ufebs/workplace/workplace_actions.h"

namespace tq {

void registerUfebsPacketEpd() {
    // The sending views write a packet anew by its kind.
    registerPacketEpdWriter(
        [](cUFEBC& u, std::string_view path, gPacket& head, const std::vector<EdAny>& items) {
            cEDPacket p;
            p.mInit(&u);
            const std::string_view kind = head.ED_TYPE.view();
            if (kind == "PacketESID")
                return p.mPacketESID_2_XML(path, head, items);
            if (kind == "PacketEID")
                return p.mPacketEID_2_XML(path, head, items);
            if (kind == "PacketCash")
                return p.mPacketCash_2_XML(path, head, items, {});
            return p.mPacketEPD_2_XML(path, head, items);
        });
    // The sending register of the protected circuit for the workplace's exchange tab.
    UfebsSendingWindows w = ufebsSendingWindows();
    w.mSelectRNP = &mSelectRNP2;
    w.mSendRNP = [](cUFEBC& u, std::string_view file, int32_t alreadySent) {
        return mSendRNPFile2(u, file, alreadySent);
    };
    // The packets built from the day.
    w.mCreatePacketESID_ED240 = &PacketCreation::mCreatePacketESID_ED240;
    w.mCreatePacketEID_ED244 = &PacketCreation::mCreatePacketEID_ED244;
    w.mSendPacketEID = &PacketCreation::mSendPacketEID;
    registerUfebsSendingWindows(w);
    // The day tree's "Создать пакет ED244" is this packet.
    WorkplaceActions& a = workplaceActions();
    if (!a.mCreateED244Packet)
        a.mCreateED244Packet = [](cUFEBC& u) { return ufebsCreatePacketEID_ED244(u); };
}

} // namespace tq
