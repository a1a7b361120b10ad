// PacketZk: the protection codes of a packet's messages as the sending views handle them. In
// send mode with protection variant 3 every message the packet kind protects is verified when
// it carries a code and gets one computed when it does not; a message of a type the kind
// should not carry is reported. Only a verified code is valid: a code that does not verify is
// a failure that keeps the packet from leaving, a check that could not be made is shown as
// such and blocks nothing.
#pragma once

#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs_blocks.h"

#include <string>
#include <string_view>

namespace tq {

class cUFEBC;

struct PacketZkMark {
    std::string text;      // "=ЗК", "-ЗК !!", "+ЗК в hh:mm:ss", "?ЗК" or ""
    int style = 0;         // 1 green, 2 blue, 3 red
    bool failed = false;   // the code does not verify, or none could be computed
    bool computed = false; // a code was computed into the message
};

class PacketZk {
public:
    // The step for one message of a packet of kind `root` ("PacketEPD", "PacketESID",
    // "PacketEID", "PacketCash"); `type` the message's type number.
    static PacketZkMark step(cUFEBC& u, std::string_view root, int type, const EdAny& msg);
    // The message's protection code ("" none).
    static std::string sigValue(const EdAny& msg);
    static void clearSigValue(const EdAny& msg);
    // The packet's authentication code (its header's SZKA_BASE64) shown with its signature
    // data in the transport client's window: the client reads the code's data, then shows it.
    // Nothing happens when the header holds no code; without a client a box says so.
    // 0.
    static int viewKA(cUFEBC& u, const gPacket& head);
};

} // namespace tq
