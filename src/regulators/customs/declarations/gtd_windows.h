// The windows of the customs declarations, bound by the module's window setup: the view of one
// declaration, the synchronisation with the currency-control database, the summary and the
// view of a deal-passport notice. Unbound (headless
// runs, tests of the core) nothing is shown.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/bound_windows.h"

namespace tq::modules::customs {
struct GPS_UV;
}

namespace tq {

class cEXD;
class cExdGtdSummary;
class cExdTbsvkSync;
struct GFTS_GTD_DT;

class GtdWindows : public BoundWindows<GtdWindows> {
public:
    virtual ~GtdWindows() = default;
    // "Просмотр записи": one declaration with the bank's receipt, until it is closed.
    virtual void esdtView(const GFTS_GTD_DT& g, void* parent) = 0;
    // "Синхронизация с ТБСВК": over a loaded comparison, until it is closed.
    virtual void syncWindow(cEXD& exd, cExdTbsvkSync& sync, void* parent) = 0;
    // "Сводный отчет по ГТД": over the summary, until it is closed.
    virtual void summaryWindow(cExdGtdSummary& summary, void* parent) = 0;
    // "Просмотр записи" of a deal-passport notice, until it is closed: true when the operator
    // chose "TBSVK" (offered only with offerExport).
    virtual bool psNoticeView(const modules::customs::GPS_UV& g, bool offerExport,
                              void* parent) = 0;
};

// Shows the declaration in the view window. 0.
int mFTS_ViewESDT(const GFTS_GTD_DT& g, void* parent = nullptr);
// A declaration message file in the view window: its first 4,047 characters read as a message;
// nothing is shown when nothing could be read. 0.
int mFTS_ViewESDTFile(const cEXD& exd, std::string_view path, void* parent = nullptr);
// The synchronisation window over the journal's archives of the first form of type 17; without
// such a form no window opens. 0.
int mTBSVK_SyncWindow(cEXD& exd, void* parent = nullptr);

} // namespace tq
