/*
 * Creates each ARJ window on the GUI thread, runs it there and returns to the caller.
 */
#include "formats/ui/arj_windows_qt.h"

#include "formats/arj/unarj.h"
#include "formats/ui/arj_list_window.h"
#include "formats/ui/arj_member_window.h"

namespace tq {

int ArjWindowsQt::listWindow(cUnArj& arj, Queue<qArjList>& list, std::string_view fileName) {
    kit::onGuiThread([&] {
        ArjListWindow w(arj, list, fileName);
        w.run();
    });
    return 0;
}

int ArjWindowsQt::memberWindow(cUnArj& arj, const qArjList& entry, const std::string& block) {
    int rc = 0;
    // The lambda writes rc by reference, so it must have finished before the return below.
    kit::onGuiThread([&] {
        ArjMemberWindow w(arj, entry, block);
        rc = w.run();
    });
    return rc;
}

void bindArjWindows() {
    // Static, because the archive class is given a pointer that is used after this function
    // returns.
    static ArjWindowsQt windows;
    cUnArj::setWindows(&windows);
}

} // namespace tq
