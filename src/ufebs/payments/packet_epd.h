// cEDPacket: the packet files the workplace writes. A packet is one XML file that carries several
// messages under one root element: PacketEPD (payments), PacketESID (service and information
// requests), PacketEID (information messages, payment requests for acceptance and their
// answers) and PacketCash (cash orders and cash messages).
//
// Every writer puts the declaration, the root start tag with its header attributes (and, for
// PacketESID and PacketCash, the reference child), each item at level 2 by its type's writer,
// and the root end tag. The file is written under a temporary name and put in place only when
// all of it was written: a refused item, a full disk or a failed write leave the target as it
// was and give 0.
#pragma once

#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs_blocks.h"

#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;

class cEDPacket {
public:
    int mInit(cUFEBC* owner);

    // Items: ED101, ED103, ED104, ED105, ED107, ED108. 1 written, 0 not.
    int mPacketEPD_2_XML(std::string_view path, gPacket& head, const std::vector<EdAny>& items);
    // Items: ED202, ED203, ED204, ED210, ED218, ED240, ED242. 1 written, 0 not.
    int mPacketESID_2_XML(std::string_view path, gPacket& head, const std::vector<EdAny>& items);
    // Items: ED113, ED114 (written as an ED103 or ED104 under their own names), ED214, ED243,
    // ED244, ED274, ED275, ED276. 1 written, 0 not.
    int mPacketEID_2_XML(std::string_view path, gPacket& head, const std::vector<EdAny>& items);
    // The payment list first (its ED101 only; other payments are passed over), then the
    // information list (ED462, ED464). 1 written, 0 not.
    int mPacketCash_2_XML(std::string_view path, gPacket& head, const std::vector<EdAny>& info,
                          const std::vector<EdAny>& payments);

    // The start tags with their header attributes and reference child; the buffer is replaced.
    // Each sets the header's namespace to ours first.
    int mPacketESID_Head(gPacket& head, std::string& buf);
    int mPacketEID_Head(gPacket& head, std::string& buf);
    int mPacketCash_Head(gPacket& head, std::string& buf);

    int32_t FINIT = 0;
    cUFEBC* PCUFEBC = nullptr;

private:
    cUFEBC& owner();
};

// The register check writes a changed payment packet with mPacketEPD_2_XML; the program
// registers it once at start-up.
void registerUfebsPacketEpd();

} // namespace tq
