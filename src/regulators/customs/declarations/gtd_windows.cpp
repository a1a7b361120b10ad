#include "regulators/customs/declarations/gtd_windows.h"

#include "platform/window_binding.h"
#include "regulators/customs/declarations/esdt_message.h"
#include "regulators/customs/declarations/tbsvk_sync.h"

namespace tq {

namespace {
constinit WindowBinding<GtdWindows> gGtdWindows;
}

GtdWindows* setGtdWindows(GtdWindows* windows) {
    return gGtdWindows.set(windows);
}

GtdWindows* gtdWindows() {
    return gGtdWindows.get();
}

int mFTS_ViewESDT(const GFTS_GTD_DT& g, void* parent) {
    if (GtdWindows* w = gtdWindows())
        w->esdtView(g, parent);
    return 0;
}

int mTBSVK_SyncWindow(cEXD& exd, void* parent) {
    cExdTbsvkSync sync(exd);
    if (!sync.load())
        return 0;
    if (GtdWindows* w = gtdWindows())
        w->syncWindow(exd, sync, parent);
    return 0;
}

} // namespace tq
