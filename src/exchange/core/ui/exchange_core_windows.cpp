/*
 * Puts Qt windows behind the two interfaces through which the exchange object asks for a window,
 * ExdSentWindows and ExdWindows. An override is a thin bridge: it runs the window function or
 * dialog class that does the work and hands its answer back to the caller. The main window
 * differs, because it stays open after the call returns, so its object remembers it and brings it
 * forward when it is asked for again. setupExchangeCoreWindows() creates both objects and binds
 * them, and has to run before these windows can be reached through the interfaces.
 */
#include "exchange/core/ui/exchange_core_windows.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_sent_windows.h"
#include "exchange/core/exd_windows.h"
#include "exchange/core/ui/exchange_main_window.h"
#include "exchange/core/ui/ext_paths_window.h"
#include "exchange/core/ui/gf_view_window.h"
#include "exchange/core/ui/group_files_window.h"
#include "exchange/core/ui/ini_view_window.h"
#include "exchange/core/ui/key_select_window.h"
#include "exchange/core/ui/kvt_inspect_window.h"
#include "exchange/core/ui/mail_request_window.h"
#include "exchange/core/ui/manual_accept_window.h"
#include "exchange/core/ui/module_form_window.h"
#include "exchange/core/ui/print_setup_window.h"
#include "exchange/core/ui/select_folder_window.h"
#include "exchange/core/ui/select_sent_window.h"
#include "exchange/core/ui/sent_browse_window.h"
#include "exchange/core/ui/sent_ei_window.h"
#include "exchange/core/ui/sent_list_window.h"
#include "exchange/core/ui/sent_view_window.h"
#include "exchange/core/ui/tps2txt_window.h"
#include "exchange/core/ui/vbk_send_window.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/report_render.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrinter>

namespace tq {

namespace {

// The windows over sent records and receipts. Callers may be on a worker (a regulator's
// receipt intake); every window opens on the GUI thread and the caller waits for it.
class SentWindowsQt final : public ExdSentWindows {
public:
    int mSentByForm(cEXD& exd, int32_t idList) override {
        // The lambda may capture by reference because the call returns only after the window has
        // answered, so the arguments outlive it. The same holds for the string views and the
        // references to the caller's variables in the overrides below; a call that did not wait
        // would leave them dangling.
        return kit::onGuiThreadFor([&] { return sentListWindow(exd, idList); });
    }
    int mSent(cEXD& exd, int32_t idList, std::string_view OKUD) override {
        return kit::onGuiThreadFor([&] { return sentBrowseWindow(exd, idList, OKUD); });
    }
    int mSent_EI_Window(cEXD& exd) override {
        return kit::onGuiThreadFor([&] { return sentEiWindow(exd); });
    }
    int mViewSent(cEXD& exd, int32_t idSent) override {
        return kit::onGuiThreadFor([&] { return sentViewWindow(exd, idSent); });
    }
    int mView_GF(cEXD& exd, int32_t idGF) override {
        return kit::onGuiThreadFor([&] { return gfViewWindow(exd, idGF); });
    }
    int32_t mSelectSent(cEXD& exd, std::string_view OKUD, std::string_view RNKO,
                        std::string_view DTMO) override {
        return kit::onGuiThreadFor([&] { return selectSentWindow(exd, OKUD, RNKO, DTMO); });
    }
    int mManualAccept(cEXD& exd, tqSecondReceiptEntry& entry) override {
        return kit::onGuiThreadFor([&] { return manualAcceptWindow(exd, entry); });
    }
    int mPrintSetupWindow(std::string_view title, std::string& printer, int32_t& copies,
                          int32_t& preview) override {
        return kit::onGuiThreadFor(
            [&] { return printSetupWindow(title, printer, copies, preview); });
    }
    int mPrintKVTSetupWindow(std::string_view title, std::string& printer, int32_t& copies,
                             int32_t& preview, int32_t& fromFiles) override {
        // The same dialog as in mPrintSetupWindow(); the extra pointer to fromFiles is what sets
        // the two calls apart.
        return kit::onGuiThreadFor(
            [&] { return printSetupWindow(title, printer, copies, preview, &fromFiles); });
    }
    int mShowReport(const report::Report& r) override {
        return kit::onGuiThreadFor([&] {
            // Printing is passed in as a callback, so previewAndPrint() decides when the report
            // goes to the printer. The answer is 0 whatever the operator does in the preview, so a
            // caller cannot learn from it whether anything was printed.
            kit::previewAndPrint(r, [&] { return kit::printReport(r); });
            return 0;
        });
    }
    int mShowReportOn(const report::Report& r, std::string_view printer, int32_t copies,
                      int32_t preview) override {
        return kit::onGuiThreadFor([&] {
            printWithChoice(r, printer, copies, preview != 0);
            return 0;
        });
    }
    int mSelectKeyWindow(cEXD& exd, std::string& key, int32_t mode, int32_t kind,
                         std::string_view folder, std::string_view partnerKey,
                         std::string_view partnerSetting) override {
        return kit::onGuiThreadFor([&] {
            return keySelectWindow(exd, key, mode, kind, folder, partnerKey, partnerSetting);
        });
    }
    int mMailRegRequestWindow(cEXD& exd, int32_t kind, std::string_view folder,
                              std::string_view phone, std::string_view person) override {
        return kit::onGuiThreadFor(
            [&] { return mailRequestWindow(exd, kind, folder, phone, person); });
    }
    std::string mSelectFolderWindow(std::string_view base, std::string_view mask,
                                    const std::vector<std::string>& names,
                                    const std::vector<int32_t>& dates,
                                    const std::vector<int32_t>& times) override {
        return kit::onGuiThreadFor(
            [&] { return selectFolderWindow(base, mask, names, dates, times); });
    }
};

// The windows of the exchange core, opened on the GUI thread. The main window is a child of
// the frame that lives until it is closed; the others are modal and answer when they close.
class ExdWindowsQt final : public ExdWindows {
public:
    // Answers 0 when a window was opened or the open one came forward, and -1 when start()
    // refused. rc is written inside the lambda and read after it, so onGuiThread() must not return
    // before the lambda has run.
    int mExchangeMainWindow(cEXD& exd) override {
        int rc = 0;
        kit::onGuiThread([&] {
            // One main window works the journal and its receipt timer: chosen again, the
            // open one comes forward.
            if (open_ && !open_->isClosing()) {
                bringForward(open_);
                return;
            }
            auto* w = new ExchangeMainWindow(exd);
            // Remembered before start(), which can put up messages and the settings window: a
            // second request that arrives while those are open finds this window instead of
            // creating another.
            open_ = w;
            w->setAttribute(Qt::WA_DeleteOnClose);
            // The program ends while the window is open: the notice about waiting files.
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, w, [w] { w->shutdown(); });
            kit::showWindow(w);
            if (!w->start())
                rc = -1;
        });
        return rc;
    }
    // Inside an MDI area the widget's parent is its frame, and being minimized, active or on top
    // are matters of that frame, so the calls go to it. A window that stands on its own gets the
    // ordinary top-level calls.
    static void bringForward(QWidget* w) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            if (sub->isMinimized())
                sub->showNormal();
            if (QMdiArea* area = sub->mdiArea())
                area->setActiveSubWindow(sub);
            sub->raise();
        } else {
            if (w->isMinimized())
                w->showNormal();
            w->raise();
            w->activateWindow();
        }
    }
    int mGroupFilesWindow(cEXD& exd) override {
        kit::runModal<GroupFilesWindow>(exd);
        return 0;
    }
    int mEditExtPaths(cEXD& exd, tqFtsExt& entry, int32_t kind) override {
        // Read here because the dialog is given the root folder as a plain string and not the
        // exchange object.
        std::string root = exd.mGetIniValue("szReportServerRoot", "",
                                            "Общая папка сервера отчетности (доп. пути)");
        return kit::runModal<ExtPathsWindow>(entry, kind, root);
    }
    int mViewKVT(cEXD& exd, QKVT& entry) override {
        kit::onGuiThread([&] { kvtInspectWindow(exd, entry); });
        return 0;
    }
    int mTps2TxtWindow(cEXD& exd) override {
        kit::runModal<Tps2TxtWindow>(exd);
        return 0;
    }
    int mViewIniFile(cEXD& exd) override {
        kit::runModalOnActive<IniViewWindow>(exd);
        return 0;
    }
    int mVBK_SendWindow(cEXD& exd, int32_t formId) override {
        return kit::onGuiThreadFor([&] { return vbkSendWindow(exd, formId); });
    }
    int mModuleFormWindow(cEXD& exd, int32_t formId, ExdFormModel& model) override {
        return kit::onGuiThreadFor([&] { return moduleFormWindow(exd, formId, model); });
    }

private:
    // WA_DeleteOnClose destroys the window behind this object's back; a QPointer then turns null
    // by itself, and the next request creates a new window.
    QPointer<ExchangeMainWindow> open_;
};

} // namespace

// The two objects are function statics, made at the first call and kept to the end of the program,
// so what the interfaces are bound to stays valid. A repeated call binds the same objects again.
void setupExchangeCoreWindows() {
    static SentWindowsQt sent;
    static ExdWindowsQt windows;
    kit::bindUntilQuit(sent, ExdSentWindows::bound, ExdSentWindows::bind);
    kit::bindUntilQuit(windows, ExdWindows::bound, ExdWindows::bind);
}

} // namespace tq
