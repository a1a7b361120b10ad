// cDSIG: the signature envelope (SigEnvelope) of a message or packet: its reader and the
// check of its authentication code (KA) by the transport-server client.
#pragma once

#include "platform/fixed_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cUFEBC;
class tqXML;

struct gMACValue {
    cstring<31> PREFIX;
    cstring<31> XMLNS;
    cstring<1024> SZDATA64;
};
struct gSigContainer {
    cstring<31> PREFIX;
    cstring<31> XMLNS;
    gMACValue GMACVALUE;
};
struct gSigEnvelope {
    cstring<31> PREFIX;
    cstring<31> XMLNS;
    gSigContainer GSIGCONTAINER;
    int32_t IS64 = 0;
    std::string OBJECT; // the Object text (Base64), empty when there was none
};

class cDSIG {
public:
    // Reads the SigEnvelope at `pos`: 0 read (pos on its last entry), -1 no entry, -2 not a
    // SigEnvelope.
    static int mXML_gSigEnvelope(cUFEBC& u, gSigEnvelope& g, int32_t fileId, tqXML& q,
                                 std::size_t& pos);
    static int mFreeSigEnvelope(gSigEnvelope& g);
    // Command 40 of the transport-server client with the object's key set: 1 verified; 0 not
    // verified, or no client to ask.
    static int mCheck_KA(cUFEBC& u, std::string_view text, std::string_view ka);
};

} // namespace tq
