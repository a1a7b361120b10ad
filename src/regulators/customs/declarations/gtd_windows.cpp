#include "regulators/customs/declarations/gtd_windows.h"

#include "common/tcio.h"
#include "regulators/customs/declarations/esdt_message.h"
#include "regulators/customs/declarations/tbsvk_sync.h"

namespace tq {

namespace {}

int mFTS_ViewESDT(const GFTS_GTD_DT& g, void* parent) {
    if (GtdWindows* w = GtdWindows::bound())
        w->esdtView(g, parent);
    return 0;
}

int mFTS_ViewESDTFile(const cEXD& exd, std::string_view path, void* parent) {
    // The message whole, up to the largest the intake keeps: a part of it is no message to the
    // reader.
    std::string text(96000, '\0');
    const int read = tcIO().File2Buff(path, text.data(), text.size());
    if (read <= 0)
        return 0;
    GFTS_GTD_DT g;
    mFTS_ReadESDT_BNK(exd, std::string_view(text.data(), static_cast<std::size_t>(read)), g);
    return mFTS_ViewESDT(g, parent);
}

int mTBSVK_SyncWindow(cEXD& exd, void* parent) {
    cExdTbsvkSync sync(exd);
    if (!sync.load())
        return 0;
    if (GtdWindows* w = GtdWindows::bound())
        w->syncWindow(exd, sync, parent);
    return 0;
}

} // namespace tq
