/*
 * Implements the ZkWindows interface with a Qt window and binds it into cUFEBC_ZK, so that a check
 * asked for there opens modally.
 */
#include "ufebs/payments/ui/ufebs_payments_zk_windows.h"

#include "platform/ui/qt_ui.h"
#include "ufebs/payments/ufebc_zk.h"
#include "ufebs/payments/ui/zk_check_window.h"

namespace tq {

namespace {
class ZkWindowsQt final : public ZkWindows {
public:
    int checkZK(cUFEBC_ZK& zk, std::string_view text, std::string_view code) override {
        kit::runModalOnActive<ZkCheckWindow>(zk, text, code);
        return 0;
    }
};
} // namespace

void setupUfebsPaymentsZkWindows() {
    // Static, because the binding outlasts this call.
    static ZkWindowsQt windows;
    kit::bindUntilQuit(windows, cUFEBC_ZK::zkWindows, cUFEBC_ZK::setZkWindows);
}

} // namespace tq
