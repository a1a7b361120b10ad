// "TCP/IP: ожидание клиентских запросов": one port of the accept server - the port, its
// description and its connections (socket, local and remote address and port, window,
// description), kept current while the window is open. Closing the window stops the port.
#pragma once

#include "net/svk/ip_server.h"
#include "platform/ui/kit.h"

namespace tq {

class SvkListenWindow : public kit::Window {
    Q_OBJECT
public:
    SvkListenWindow(const cIPServer* server, uint16_t port, std::string_view desc,
                    QWidget* parent = nullptr);

    // Reads the connections again; false when the server is gone.
    bool refreshConnections();
    const Queue<qIPConn>& shownConnections() const { return conns_; }
    // The port stopped on the server's side: the window goes without stopping it again.
    void portEnded();

private:
    const cIPServer* server_;
    uint16_t port_;
    bool stopOnClose_ = true;
    Queue<qIPConn> conns_;
    kit::ListView* list_ = nullptr;
};

} // namespace tq
