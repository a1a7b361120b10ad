// cIPServer: a TCP accept server for the transport-server client's tests. It listens on a
// port of the loopback address only, and runs a connection procedure on a worker for each
// accepted connection, at most kMaxConnections at a time per port and kMaxPerAddress of them
// from one address (further connections are closed at once, or make room by closing the
// oldest silent one: one busy address never crowds out the clients of another). Every listening loop and connection runs on the object's own workers, so
// stopping a port, or releasing the object, ends them all before it returns.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace tq {

class cWS;
class SocketWindow;
class WorkerPool;

// One accepted connection of a port.
struct qIPConn {
    intptr_t SOCKET = 0;
    cstring<31> SZLOCALIP;
    uint16_t SLOCALPORT = 0;
    cstring<31> SZREMOTEIP;
    uint16_t SREMOTEPORT = 0;
    intptr_t HWND = 0; // the connection's socket window
    cstring<31> SZDESC;
};

TQ_RECORD(qIPConn, TQ_FIELD(SOCKET).name("Сокет"), TQ_FIELD(SZLOCALIP).name("IP"),
          TQ_FIELD(SLOCALPORT).name("Порт"), TQ_FIELD(SZREMOTEIP).name("IP"),
          TQ_FIELD(SREMOTEPORT).name("Порт"), TQ_FIELD(HWND).name("hWnd"),
          TQ_FIELD(SZDESC).name("Описание"))

// One port being served.
struct qIPPort {
    uint16_t SPORT = 0;
    intptr_t HWND = 0; // the listening window
    cstring<31> SZDESC;
    intptr_t SSOCKET = 0;
    std::shared_ptr<Queue<qIPConn>> PQCONN;
};

class cIPServer {
public:
    static constexpr int kMaxConnections = 16;
    static constexpr int kMaxPerAddress = kMaxConnections / 2;
    static constexpr uint32_t kStopMsg = 1416;
    static constexpr uint32_t kListenMsg = 1417;

    // The connection procedure: runs on its own worker and owns the socket from then on.
    using ConnectionProc = std::function<int32_t(cIPServer& server, intptr_t socket)>;

    cIPServer();
    ~cIPServer();
    cIPServer(const cIPServer&) = delete;
    cIPServer& operator=(const cIPServer&) = delete;

    // 0, 252 the Winsock binding did not initialise, 251 Windows Sockets did not start.
    int mInit();
    int mKill();

    // Serves a port (0: a free one) on the caller's thread until it is stopped. `runFlag`
    // becomes 2 while serving and 0 after; `bound` receives the port actually served once it
    // listens. 0 after serving; -1 when initialisation failed (flag 0) or the port is already
    // served (flag 2).
    int mRunServer(uint16_t port, std::atomic<int32_t>* runFlag, ConnectionProc proc,
                   std::string_view desc, std::atomic<int32_t>* bound = nullptr);
    // mRunServer on a worker of the object; returns the port served once it listens, or 0
    // when it could not listen.
    uint16_t mStartServer(uint16_t port, ConnectionProc proc, std::string_view desc);
    // Stops one port, or every port for 0 (their connections too; for 0 it returns once they
    // all ended). -1 when initialisation fails, else 0. Never called from a connection.
    int mStopServer(uint16_t port);

    // Registration of a connection's window, so that a stop can close it; the connection
    // procedure calls these.
    void mConnectionOpened(uint16_t port, const qIPConn& conn);
    void mConnectionClosed(uint16_t port, intptr_t socket);
    // The connection procedure tells that a peer sent its first bytes. While the port is at its
    // cap, a new connection takes the place of the oldest one whose peer has sent nothing, so
    // that silent peers cannot keep every other client out until their deadlines.
    void mConnectionHeard(uint16_t port, intptr_t socket);
    // Asks one connection to end (its window was closed); false when it is not there.
    bool mCloseConnection(uint16_t port, intptr_t socket);
    // The same for a server that may be gone already (a window outlives its server).
    static bool mCloseConnectionOf(const cIPServer* server, uint16_t port, intptr_t socket);
    // A port's connections, and the stop of one port, for a window that may outlive its
    // server; false when the server is gone.
    static bool mConnectionsOf(const cIPServer* server, uint16_t port, Queue<qIPConn>& out);
    static bool mStopServerOf(const cIPServer* server, uint16_t port);

    // A copy of the port list and of one port's connections.
    Queue<qIPPort> ports() const;
    Queue<qIPConn> connections(uint16_t port) const;

    cWS* PCWS = nullptr;
    int32_t FDISPOSE = 0;
    cstring<255> SZWSDLLNAME;
    uint8_t INITED = 0;
    std::atomic<int32_t> INUSE{0};

private:
    void stopOne(std::size_t pos);
    // With m_ held: makes room on a full port by closing the oldest connection whose peer
    // has sent nothing yet, of the address that holds the most; false when every peer has
    // been heard.
    bool makeRoom(Queue<qIPConn>& conns);
    // The same among the connections from `ip`.
    bool makeRoomFrom(Queue<qIPConn>& conns, std::string_view ip);
    // The connections from `ip` that are not asked to end (under m_), and those that are.
    std::size_t openFrom(const Queue<qIPConn>& conns, std::string_view ip) const;
    std::size_t leavingFrom(const Queue<qIPConn>& conns, std::string_view ip) const;
    // With m_ held: how many of the connections were asked to end to make room.
    std::size_t leavingOn(const Queue<qIPConn>& conns) const;
    mutable std::mutex m_;
    std::set<intptr_t> heard_;   // connections whose peers sent something
    std::set<intptr_t> leaving_; // connections asked to end to make room
    Queue<qIPPort> ports_;
    std::unique_ptr<WorkerPool> pool_;
};

} // namespace tq
