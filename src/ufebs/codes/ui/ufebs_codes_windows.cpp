/*
 * Runs a request form as a modal step: the bound object opens its window and hands the form's
 * result back to the caller.
 */
#include "ufebs/codes/ui/ufebs_codes_windows.h"

#include "platform/ui/qt_ui.h"
#include "ufebs/codes/testmsg/request_form.h"
#include "ufebs/codes/testmsg/request_windows.h"
#include "ufebs/codes/ui/request_window.h"

namespace tq {

namespace {

class RequestWindowsQt final : public RequestWindows {
public:
    int createRequest(RequestForm& f) override {
        // The window is a temporary, destroyed inside the lambda once runForm has its result.
        return kit::onGuiThreadFor([&] { return RequestWindow(f, kit::activeWindow()).runForm(); });
    }
};

} // namespace

void setupUfebsCodesWindows() {
    // Static, so the object outlives this call and stays valid while bound.
    static RequestWindowsQt windows;
    kit::bindUntilQuit(windows, RequestWindows::bound, RequestWindows::bind);
}

} // namespace tq
