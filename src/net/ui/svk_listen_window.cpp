/*
 * Shows the connections of one listening port, polled every 500 ms. The server is addressed by
 * pointer and port through static calls of cIPServer, and closing the window stops the port unless
 * portEnded() came first.
 */
#include "net/ui/svk_listen_window.h"

#include <QTimer>

namespace tq {

SvkListenWindow::SvkListenWindow(const cIPServer* server, uint16_t port, std::string_view desc,
                                 QWidget* parent)
    : kit::Window("TCP/IP: ожидание клиентских запросов", parent), server_(server), port_(port) {
    moveOnWithEnter();
    text("Порт прослушки: " + std::to_string(port));
    text(desc);
    list_ = &list(conns_)
                 .column("SOCKET", "Сокет", "", 30)
                 .column("SZLOCALIP", "Локальный адрес|IP", "", 60)
                 .column("SLOCALPORT", "Локальный адрес|Порт", "", 30)
                 .column("SZREMOTEIP", "Удаленный адрес|IP", "", 60)
                 .column("SREMOTEPORT", "Удаленный адрес|Порт", "", 30)
                 .column("HWND", "hWnd", "", 50)
                 .column("SZDESC", "Описание", "", 80);
    kit::setListStyle(this, 10);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { refreshConnections(); });
    timer->start(500);
    // stopOnClose_ is cleared after the first finish, so the port is stopped once at most.
    connect(this, &QDialog::finished, this, [this] {
        if (stopOnClose_)
            cIPServer::mStopServerOf(server_, port_);
        stopOnClose_ = false;
    });
    refreshConnections();
}

// conns_ is replaced even when the result is false, so the list shows whatever the query left in
// now.
bool SvkListenWindow::refreshConnections() {
    Queue<qIPConn> now;
    bool live = cIPServer::mConnectionsOf(server_, port_, now);
    conns_ = now;
    list_->refresh();
    return live;
}

// The flag must drop before close(), whose finished signal would otherwise stop the port.
void SvkListenWindow::portEnded() {
    stopOnClose_ = false;
    close();
}

} // namespace tq
