// SvkConnectionView: what the transport-server client shows in the window attached to it
// (the payment-system half's workplace fills one; tests bind their own). Every call comes on
// the thread of the attached window.
#pragma once

#include <cstdint>
#include <string_view>

namespace tq {

class SvkConnectionView {
public:
    virtual ~SvkConnectionView() = default;
    // The connection status: its text, the connect button's text and tip, and whether the
    // connection choice may be changed.
    virtual void showConnectStatus(int32_t status, std::string_view text, std::string_view button,
                                   std::string_view tip, bool choiceEnabled) = 0;
    // The local and remote address and port changed (shown where the window has controls).
    virtual void showAddresses(std::string_view localIp, uint16_t localPort,
                               std::string_view remoteIp, uint16_t remotePort) {
        (void)localIp, (void)localPort, (void)remoteIp, (void)remotePort;
    }
    // The attached window is asked to close (the connection could not even start).
    virtual void closeWindow() {}
};

} // namespace tq
