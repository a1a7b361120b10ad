// tqFtsExt: one entry of the further-copies folders of a message kind (the exchange object's
// GFTSEXT group), and the rules of the window that edits it: which lines a message kind
// offers and the default folders filled into an empty folder when its box is ticked.
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

struct tqFtsExt {
    int32_t FUSE1 = 0; // copy the source message when sending
    cstring<255> SZPATH1;
    int32_t FUSE2 = 0; // the signed message
    cstring<255> SZPATH2;
    int32_t FUSE3 = 0; // the transport file
    cstring<255> SZPATH3;
    int32_t FUSE4 = 0; // the XML answers for import (when parsing)
    cstring<255> SZPATH4;
    int32_t FUSE5 = 0; // the archive receipts (when parsing)
    cstring<255> SZPATH5;
    int32_t FUSE6 = 0; // the encrypted message
    cstring<255> SZPATH6;
    int32_t FFTS_ORIGINEOVERRIDE = 0;
    int32_t FFTS_ORIGINEREMOVE = 0;

    // The title suffix of a message kind 1..6 (leading blank included), empty otherwise.
    static std::string_view kindSuffix(int32_t kind);
    // The default folder of copy line n (1..6, the FUSEn numbering) for a message kind under
    // the report server's shared folder `root`; empty when that line has none.
    static std::string defaultFolder(int32_t kind, int line, std::string_view root);
    // A box of line n was just ticked: an empty folder gets its default. True when it changed.
    bool ticked(int32_t kind, int line, std::string_view root);
    int32_t& use(int line);
    cstring<255>& path(int line);
};
TQ_RECORD(tqFtsExt, TQ_FIELD(FUSE1), TQ_FIELD(SZPATH1), TQ_FIELD(FUSE2), TQ_FIELD(SZPATH2),
          TQ_FIELD(FUSE3), TQ_FIELD(SZPATH3), TQ_FIELD(FUSE4), TQ_FIELD(SZPATH4), TQ_FIELD(FUSE5),
          TQ_FIELD(SZPATH5), TQ_FIELD(FUSE6), TQ_FIELD(SZPATH6), TQ_FIELD(FFTS_ORIGINEOVERRIDE),
          TQ_FIELD(FFTS_ORIGINEREMOVE))

} // namespace tq
