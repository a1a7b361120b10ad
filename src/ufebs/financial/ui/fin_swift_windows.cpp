/*
 * Puts the Qt dialogs of the SWIFT side behind the FinSwiftWindows interface, so that callers need
 * no Qt. Each call opens one modal window over the active one and returns a number. The dialogs
 * edit the caller's objects by reference, so results come back through the arguments.
 */
#include "ufebs/financial/fin_swift_windows.h"
#include "platform/ui/qt_ui.h"
#include "ufebs/financial/ui/fin_swift_dialogs.h"
#include "ufebs/financial/ui/fin_window_parts.h"

namespace tq {

namespace {

class FinSwiftWindowsQt final : public FinSwiftWindows {
public:
    int createED503(cUFEBC& u, Ed503Composition& c) override {
        // The dialog is built, run and destroyed inside the GUI thread call; its result is read
        // while it still exists.
        return kit::onGuiThreadFor([&] {
            Ed503Dialog d(u, c, kit::activeWindow());
            d.run();
            return d.result;
        });
    }
    int editMTRecord(cUFEBC&, tqSWIFTContainer& r, int mode) override {
        // Any outcome other than 1 is reported as 0.
        return kit::runModalOnActive<MtRecordDialog>(r, mode) == 1 ? 1 : 0;
    }
    int selectMTTemplate(cUFEBC&, const std::function<std::vector<MtTemplateFile>()>& list,
                         const std::function<bool(const MtTemplateFile&)>& pick) override {
        return kit::runModalOnActive<MtTemplatePicker>(list, pick) == 1 ? 1 : 0;
    }
    int templateForm(cUFEBC&, bool mt202, int32_t& date, int64_t& kopecks) override {
        return kit::runModalOnActive<MtTemplateForm>(mt202, date, kopecks) == 1 ? 1 : 0;
    }
    int createED540(cUFEBC& u, gED540& r) override {
        return kit::runModalOnActive<Ed540Dialog>(u, r) == 1 ? 1 : 0;
    }
    int createED542(cUFEBC& u, gED542& r) override {
        return kit::runModalOnActive<Ed542Dialog>(u, r) == 1 ? 1 : 0;
    }
};

} // namespace

void setupFinancialSwiftWindows() {
    // Static, because the binding refers to this object after the function returns.
    static FinSwiftWindowsQt windows;
    kit::bindUntilQuit(windows, FinSwiftWindows::bound, FinSwiftWindows::bind);
}

} // namespace tq
