// SvkWindows: the windows of the transport-server client. The client's core reaches them
// only through this interface, which the program's window setup binds (tests bind their own).
#pragma once

#include "net/svk/connection_entry.h"
#include "net/svk/svk_test_server_records.h"
#include "platform/bound_windows.h"
#include "platform/queue.h"

#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cSVK;
class cIPServer;

class SvkWindows : public BoundWindows<SvkWindows> {
public:
    virtual ~SvkWindows() = default;
    // The MD5 self-test window; returns when it closes.
    virtual int md5TestWindow() = 0;
    // The digest check window; returns when it closes.
    virtual int digestCheckWindow(cSVK& svk) = 0;
    // The WinInet test window; returns when it closes.
    virtual int winInetTestWindow(cSVK& svk) = 0;
    // The connection-entry window on `rec`, with the interface choices; 1 confirmed, 0
    // cancelled.
    virtual int connectionWindow(gConnection& rec, int32_t mode,
                                 const std::vector<std::string>& interfaces) = 0;

    // The test server's connections, reported from their own threads (the window side must
    // not block them): a connection opened, each block of its traffic, its end. `close`
    // asks the connection to end (the operator closed its window).
    virtual void serverConnectionOpened(cSVK& svk, uint16_t port, const gSVKTCPServer& c) {
        (void)svk, (void)port, (void)c;
    }
    virtual void serverTraffic(intptr_t socket, const qTCPData& block) {
        (void)socket, (void)block;
    }
    virtual void serverConnectionClosed(intptr_t socket) { (void)socket; }
    // A port of an accept server began or ended listening (on the server's worker).
    virtual void serverPortOpened(const cIPServer* server, uint16_t port, std::string_view desc) {
        (void)server, (void)port, (void)desc;
    }
    virtual void serverPortClosed(const cIPServer* server, uint16_t port) {
        (void)server, (void)port;
    }
};

} // namespace tq
