// The extra copies of outgoing messages: six groups of settings, one per family of messages,
// that say whether the source is replaced by its signed and encrypted form, whether it is
// deleted, and to which of up to six folders a copy goes.
#pragma once

#include "platform/fixed_text.h"

#include <array>
#include <cstdint>

namespace tq {

class cEXD;

struct tqExtCopy {
    std::array<int32_t, 6> FUSE{};
    std::array<cstring<255>, 6> SZPATH;
    int32_t FFTS_ORIGINEOVERRIDE = 0;
    int32_t FFTS_ORIGINEREMOVE = 0;
};

class ExtCopySettings {
public:
    // Groups 1 to 6: FTSExt, FNSPSExt, FNS211Ext, FNSAccExt, FZ_115Ext, FTSGTDExt.
    std::array<tqExtCopy, 6> GFTSEXT;
    // Reads every group from section "EXD" of the settings. Returns 0.
    int mLoadExtCopySettings(cEXD& exd);
};

} // namespace tq
