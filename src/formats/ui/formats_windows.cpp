/*
 * Implements the four window interfaces of the headless objects by opening the matching window and
 * passing its outcome back. setupFormatsWindows() binds one static object per interface, after
 * which a call on the interface reaches the window. Data travels through the references and
 * buffers the caller passes in, which must live until the window closes.
 */
#include "formats/ui/formats_windows.h"

#include "formats/arj/arj_windows.h"
#include "formats/arj/unarj.h"
#include "formats/dbf.h"
#include "formats/odbc.h"
#include "formats/ui/arj_list_window.h"
#include "formats/ui/arj_member_window.h"
#include "formats/ui/dbf_browse_window.h"
#include "formats/ui/odbc_login_window.h"
#include "formats/ui/xls_export_window.h"
#include "formats/xls/xlrun.h"
#include "platform/ui/qt_ui.h"

#include <QCoreApplication>

namespace tq {

namespace {

// Every window runs modal on the GUI thread and returns when it closes; an object on a worker
// that asks waits meanwhile.

class ArjWindowsQt final : public ArjWindows {
public:
    int listWindow(cUnArj& arj, Queue<qArjList>& list, std::string_view fileName) override {
        // The list window's own result is dropped and the caller gets 0, whereas memberWindow()
        // below passes its result on.
        kit::runModal<ArjListWindow>(arj, list, fileName);
        return 0;
    }
    int memberWindow(cUnArj& arj, const qArjList& entry, const std::string& block) override {
        return kit::runModal<ArjMemberWindow>(arj, entry, block);
    }
};

class DbfWindowsQt final : public DbfWindows {
public:
    int browseWindow(cDBF&, std::string& fileName, int flags) override {
        kit::onGuiThread([&] {
            DbfBrowseWindow w(fileName, flags);
            w.run();
            // The caller's name changes only if the window loaded a file; otherwise it keeps the
            // name it came with.
            if (!w.loadedName().empty())
                fileName = w.loadedName();
        });
        return 0;
    }
};

class OdbcWindowsQt final : public OdbcWindows {
public:
    int loginWindow(cODBC& odbc) override { return kit::runModal<OdbcLoginWindow>(odbc); }
};

class XlsWindowsQt final : public XlsWindows {
public:
    int32_t exportWindow(char* fileName, std::size_t fileNameSize,
                         const std::function<int32_t()>& write) override {
        // The result is that of the last write, not of the dialog's run, and stays 0 if nothing
        // was written.
        int32_t rc = 0;
        kit::onGuiThread([&] {
            XlsExportWindow w(fileName, fileNameSize, write);
            w.run();
            rc = w.lastResult();
        });
        return rc;
    }
};

} // namespace

void setupFormatsWindows() {
    // Static objects outlive this call, which the bindings need because they go on using them
    // until the program quits.
    static ArjWindowsQt arj;
    static DbfWindowsQt dbf;
    static OdbcWindowsQt odbc;
    static XlsWindowsQt xls;
    kit::bindUntilQuit(arj, ArjWindows::bound, ArjWindows::bind);
    kit::bindUntilQuit(dbf, DbfWindows::bound, DbfWindows::bind);
    kit::bindUntilQuit(odbc, OdbcWindows::bound, OdbcWindows::bind);
    kit::bindUntilQuit(xls, XlsWindows::bound, XlsWindows::bind);
}

} // namespace tq
