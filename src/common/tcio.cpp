/*
 * Creates and deletes the two helper objects of tcIO and words failures through one of them.
 */
#include "common/tcio.h"

#include "common/misc.h"
#include "common/rpcrt4.h"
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
    if (!PCRPCRT4) {
        PCRPCRT4 = new cRPCRT4();
        // A failed load does not fail this mInit; it shows later, when mUuidCreate returns -99.
        PCRPCRT4->mInit();
    }
    return 0;
}

int tcIO::mKill() {
    if (PCMISC) {
        PCMISC->mKill();
        delete PCMISC;
        PCMISC = nullptr;
    }
    if (PCRPCRT4) {
        PCRPCRT4->mKill();
        delete PCRPCRT4;
        PCRPCRT4 = nullptr;
    }
    return 0;
}

std::string tcIO::errorText(Status failure) {
    // The local object keeps error texts available before mInit and after mKill.
    cMisc local;
    const cMisc& m = PCMISC ? *PCMISC : local;
    return m.mGetErrorText(static_cast<int32_t>(failure.code()));
}

} // namespace tq
