#include "common/tcio.h"

#include "common/rpcrt4.h"

namespace tq {

tcIO::tcIO() = default;

tcIO::~tcIO() {
    mKill();
}

int tcIO::mInit() {
    if (!PCRPCRT4) {
        PCRPCRT4 = new cRPCRT4();
        PCRPCRT4->mInit();
    }
    return 0;
}

int tcIO::mKill() {
    if (PCRPCRT4) {
        PCRPCRT4->mKill();
        delete PCRPCRT4;
        PCRPCRT4 = nullptr;
    }
    return 0;
}

} // namespace tq
