// cDSIG: the signature envelope (SigEnvelope) of a message or packet: its reader and the
// check of its authentication code (KA) by the transport-server client.
#pragma once

#include "platform/fixed_text.h"
#include "ufebs/core/ufebs_blocks.h"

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
    cstring<kSigValueText> SZDATA64; // kept whole: a cut code never verifies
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
    // The largest Object text taken: the Base64 of the largest transport object the program
    // reads (TransportFiles::kMaxObjectBytes), with room for a line break every 64 characters.
    static constexpr std::size_t kMaxObjectText = (64u << 20) / 3 * 4 / 64 * 66 + 1024;

    // Reads the SigEnvelope at `pos`: 0 read (pos on its last entry), -1 no entry, -2 not a
    // SigEnvelope; kEdBadValue (-3) read whole, but its MACValue does not fit its field or its
    // Object is longer than `maxObject`: that value is left empty (never cut) with an error
    // line, so the envelope can neither be checked nor opened.
    static int mXML_gSigEnvelope(cUFEBC& u, gSigEnvelope& g, int32_t fileId, tqXML& q,
                                 std::size_t& pos, std::size_t maxObject = kMaxObjectText);
    static int mFreeSigEnvelope(gSigEnvelope& g);
    // Command 40 of the transport-server client with the object's key set: 1 verified; 0 not
    // verified, or no client to ask.
    static int mCheck_KA(cUFEBC& u, std::string_view text, std::string_view ka);
};

} // namespace tq
