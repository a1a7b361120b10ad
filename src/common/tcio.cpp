#include "common/tcio.h"

#include "common/misc.h"
#include "platform/fs.h"

namespace tq {

tcIO::tcIO() = default;

tcIO::~tcIO() {
    mKill();
}

int tcIO::mInit() {
    if (!PCMISC) {
        PCMISC = new cMisc();
        PCMISC->mInit();
    }
    // ---- RPC binding (UUIDs) ----------------------------------------------------------------
    // PCRPCRT4 is created and initialised here by the owner of the RPC binding when it is
    // empty; until then mNewGUIDHex finds no binding.
    return 0;
}

int tcIO::mKill() {
    if (PCMISC) {
        PCMISC->mKill();
        delete PCMISC;
        PCMISC = nullptr;
    }
    // ---- RPC binding (UUIDs) ----------------------------------------------------------------
    // Its kill and release go here with its creation in mInit.
    return 0;
}

std::string tcIO::lastErrorText() {
    cMisc local;
    const cMisc& m = PCMISC ? *PCMISC : local;
    return m.mGetErrorText(static_cast<int32_t>(fs::lastError()));
}

} // namespace tq
