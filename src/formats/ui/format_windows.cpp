/*
 * Runs the archive, DBF, ODBC and workbook binding calls one after another and keeps no state of
 * its own.
 */
#include "formats/ui/format_windows.h"

#include "formats/ui/arj_windows_qt.h"
#include "formats/ui/dbf_browse_window.h"
#include "formats/ui/odbc_login_window.h"
#include "formats/ui/xls_export_window.h"

namespace tq {

void bindFormatWindows() {
    bindArjWindows();
    installDbfBrowseWindow();
    installOdbcLoginWindow();
    bindWorkbookDialog();
}

} // namespace tq
