#include "exchange/core/ui/exchange_core_windows.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_windows.h"
#include "exchange/core/ui/exchange_main_window.h"
#include "exchange/core/ui/ext_paths_window.h"
#include "exchange/core/ui/group_files_window.h"

#include <QCoreApplication>

namespace tq {

namespace {

// The windows of the exchange core, opened on the GUI thread. The main window is a child of
// the frame that lives until it is closed; the others are modal and answer when they close.
class ExdWindowsQt final : public ExdWindows {
public:
    int mExchangeMainWindow(cEXD& exd) override {
        int rc = 0;
        kit::onGuiThread([&] {
            auto* w = new ExchangeMainWindow(exd);
            w->setAttribute(Qt::WA_DeleteOnClose);
            // The program ends while the window is open: the notice about waiting files.
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, w, [w] { w->shutdown(); });
            kit::showWindow(w);
            if (!w->start())
                rc = -1;
        });
        return rc;
    }
    int mGroupFilesWindow(cEXD& exd) override {
        kit::onGuiThread([&] {
            GroupFilesWindow w(exd);
            w.run();
        });
        return 0;
    }
    int mEditExtPaths(cEXD& exd, tqFtsExt& entry, int32_t kind) override {
        int rc = 0;
        std::string root = exd.mGetIniValue("szReportServerRoot", "",
                                            "Общая папка сервера отчетности (доп. пути)");
        kit::onGuiThread([&] {
            ExtPathsWindow w(entry, kind, root);
            rc = w.run();
        });
        return rc;
    }
};

} // namespace

void setupExchangeCoreWindows() {
    static ExdWindowsQt windows;
    cEXD::setExdWindows(&windows);
    static const bool once = (qAddPostRoutine([] {
                                  if (cEXD::exdWindows() == &windows)
                                      cEXD::setExdWindows(nullptr);
                              }),
                              true);
    (void)once;
}

} // namespace tq
