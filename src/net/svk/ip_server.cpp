#include "net/svk/ip_server.h"

#include "net/bindings/ws.h"
#include "net/svk/svk_windows.h"
#include "platform/socket_window.h"
#include "platform/ui_port.h"
#include "platform/worker_pool.h"

#include <chrono>
#include <condition_variable>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <set>
#include <thread>

namespace tq {

using namespace winsock;

namespace {

constexpr std::size_t kPoolThreads = 64;
// Option numbers as the socket layer takes them (SOL_SOCKET, SO_REUSEADDR).
constexpr int kWsSolSocket = 0xFFFF;
constexpr int kWsSoReuseAddr = 0x0004;

std::string err(cWS& ws, const char* prefix, int code) {
    return std::string(prefix) + std::to_string(code) + "|" + cWS::mGetErrorText(code);
}

} // namespace

namespace {
// The servers alive now. Never destroyed: a server held by a global of another library is
// destroyed at exit, after this file's own globals may already be gone.
struct LiveServers {
    std::mutex mutex;
    std::set<const cIPServer*> servers;
};
LiveServers& live() {
    static LiveServers* l = new LiveServers;
    return *l;
}
} // namespace

cIPServer::cIPServer() {
    std::lock_guard lock(live().mutex);
    live().servers.insert(this);
}

cIPServer::~cIPServer() {
    {
        std::lock_guard lock(live().mutex);
        live().servers.erase(this);
    }
    INUSE = 0;
    mKill();
}

bool cIPServer::mConnectionsOf(const cIPServer* server, uint16_t port, Queue<qIPConn>& out) {
    std::lock_guard lock(live().mutex);
    if (!live().servers.count(server))
        return false;
    out = server->connections(port);
    return true;
}

bool cIPServer::mStopServerOf(const cIPServer* server, uint16_t port) {
    std::lock_guard lock(live().mutex);
    if (!live().servers.count(server) || port == 0)
        return false;
    const_cast<cIPServer*>(server)->mStopServer(port);
    return true;
}

bool cIPServer::mCloseConnectionOf(const cIPServer* server, uint16_t port, intptr_t socket) {
    std::lock_guard lock(live().mutex);
    return live().servers.count(server) &&
           const_cast<cIPServer*>(server)->mCloseConnection(port, socket);
}

int cIPServer::mInit() {
    if (!PCWS) {
        PCWS = new cWS();
        if (!SZWSDLLNAME.empty())
            PCWS->DLLNAME = SZWSDLLNAME;
        FDISPOSE = 1;
    }
    if (!pool_)
        pool_ = std::make_unique<WorkerPool>(kPoolThreads);
    if (PCWS->mInit() != 0) {
        mKill();
        return 252;
    }
    if (PCWS->mStartUp() != 0) {
        mKill();
        return 251;
    }
    INITED = 1;
    return 0;
}

int cIPServer::mKill() {
    if (INUSE != 0)
        return 0;
    if (INITED)
        mStopServer(0);
    pool_.reset(); // waits for every loop and connection
    if (PCWS && FDISPOSE) {
        PCWS->mKill();
        delete PCWS;
    }
    PCWS = nullptr;
    FDISPOSE = 0;
    INITED = 0;
    return 0;
}

int cIPServer::mRunServer(uint16_t port, std::atomic<int32_t>* runFlag, ConnectionProc proc,
                          std::string_view desc, std::atomic<int32_t>* bound) {
    auto setFlag = [&](int32_t v) {
        if (runFlag)
            *runFlag = v;
    };
    auto setBound = [&](int32_t v) {
        if (bound)
            bound->store(v);
    };
    if (!INITED && mInit() != 0) {
        setFlag(0);
        setBound(0);
        return -1;
    }
    SocketWindow window;
    {
        std::lock_guard lock(m_);
        if (port != 0 && ports_.findIf([&](const qIPPort& p) { return p.SPORT == port; })) {
            setFlag(2);
            setBound(0);
            return -1;
        }
    }
    setFlag(2);
    cWS& ws = *PCWS;
    intptr_t s = ws.socket(AF_INET, SOCK_STREAM, 0);
    uint16_t served = 0;
    // The operator reads what did not start and why in words; the socket layer's lines
    // follow for the administrator.
    auto fail = [&](const char* prefix) {
        int code = ws.WSAGetLastError();
        std::string name = desc.empty() ? std::string("Сервер") : std::string(desc);
        std::string head =
            code == WSAEADDRINUSE
                ? "Порт " + std::to_string(port) + " уже занят другой программой: " + name +
                      " не запущен.|Закройте программу, которая занимает порт, или запустите "
                      "сервер на другом порту."
                : name + " не запущен: не удалось открыть порт " + std::to_string(port) + ".";
        error(name, head + "||Подробности: mRunServer " + err(ws, prefix, code) + "|Socket " +
                        std::to_string(s));
    };
    bool ok = s != INVALID_SOCKET;
    if (!ok)
        fail("Socket error = ");
    if (ok) {
        int one = 1;
        ws.setsockopt(s, kWsSolSocket, kWsSoReuseAddr, &one, sizeof one);
        // The test server is for this machine alone: it listens on the loopback address.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = (ws.htons)(port);
        a.sin_addr.s_addr = ws.inet_addr("127.0.0.1");
        if (ws.bind(s, &a, sizeof a) != 0) {
            fail("Bind bind = ");
            ok = false;
        }
    }
    if (ok && ws.listen(s, 5) != 0) {
        fail("ListenError = ");
        ok = false;
    }
    if (ok) {
        sockaddr_in a{};
        int len = sizeof a;
        ws.getsockname(s, &a, &len);
        served = (ws.ntohs)(a.sin_port);
        if (ws.WSAAsyncSelect(s, window.handle(), kListenMsg, FD_ACCEPT | FD_CLOSE) != 0) {
            fail("WSAAsyncSelect Error = ");
            ok = false;
        }
    }
    if (ok) {
        std::lock_guard lock(m_);
        if (ports_.findIf([&](const qIPPort& p) { return p.SPORT == served; })) {
            ok = false;
        } else {
            qIPPort rec;
            rec.SPORT = served;
            rec.HWND = window.handle();
            rec.SZDESC = desc;
            rec.SSOCKET = s;
            rec.PQCONN = std::make_shared<Queue<qIPConn>>();
            ports_.add(rec);
        }
    }
    if (!ok) {
        if (s != INVALID_SOCKET)
            ws.closesocket(s);
        setFlag(0);
        setBound(0);
        return 0;
    }
    setBound(served);
    if (auto* w = SvkWindows::bound())
        w->serverPortOpened(this, served, desc);

    struct Ctx {
        cIPServer* self;
        cWS* ws;
        uint16_t port;
        ConnectionProc* proc;
    } ctx{this, &ws, served, &proc};
    window.userData = reinterpret_cast<intptr_t>(&ctx);
    window.setProc([](intptr_t hwnd, uint32_t msg, intptr_t wParam, intptr_t lParam) -> intptr_t {
        SocketWindow* w = SocketWindow::fromHandle(hwnd);
        auto* c = w ? reinterpret_cast<Ctx*>(w->userData) : nullptr;
        if (!c)
            return 0;
        if (msg == WM_CLOSE && wParam == SocketWindow::kIdleClose)
            return 0; // a quiet hour does not end the server
        if (msg == kStopMsg || msg == WM_CLOSE) {
            w->destroy();
            return 1;
        }
        if (msg != kListenMsg)
            return 0;
        int e = static_cast<int>((lParam >> 16) & 0xFFFF);
        int ev = static_cast<int>(lParam & 0xFFFF);
        if (e) {
            error("Ошибка сервера", "Соединение не принято.||Подробности: CallBack_SocketServer|Accept "
                                     "Error = " +
                                         std::to_string(e) + "|" +
                                               cWS::mGetErrorText(e) + "|Socket " +
                                               std::to_string(wParam));
            w->destroy();
            return 0;
        }
        if (ev & FD_CLOSE) {
            w->destroy();
            return 1;
        }
        if (!(ev & FD_ACCEPT))
            return 1;
        sockaddr_in peer{};
        int len = sizeof peer;
        intptr_t ns = c->ws->accept(wParam, &peer, &len);
        if (ns == INVALID_SOCKET)
            return 1; // a connection the peer gave up before it was taken
        std::shared_ptr<Queue<qIPConn>> conns;
        char ip[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &peer.sin_addr, ip, sizeof ip);
        {
            std::lock_guard lock(c->self->m_);
            std::size_t pos =
                c->self->ports_.findIf([&](const qIPPort& p) { return p.SPORT == c->port; });
            if (pos)
                conns = c->self->ports_[pos].PQCONN;
            // An address at its own cap makes room among its own connections, and waits while
            // as many of them are still ending; only then does the port's cap count.
            constexpr auto perAddress = static_cast<std::size_t>(kMaxPerAddress);
            if (conns && c->self->openFrom(*conns, ip) >= perAddress &&
                (c->self->leavingFrom(*conns, ip) >= perAddress ||
                 !c->self->makeRoomFrom(*conns, ip)))
                conns.reset();
            if (conns &&
                conns->records() - c->self->leavingOn(*conns) >=
                    static_cast<std::size_t>(kMaxConnections) &&
                !c->self->makeRoom(*conns))
                conns.reset();
            // The connections asked to end still hold their workers until they have: never
            // more than twice the cap at once.
            if (conns && conns->records() >= 2 * static_cast<std::size_t>(kMaxConnections))
                conns.reset();
            if (conns) {
                qIPConn rec;
                rec.SOCKET = ns;
                rec.SZREMOTEIP = ip;
                rec.SREMOTEPORT = ntohs(peer.sin_port);
                try {
                    conns->add(rec);
                } catch (...) {
                    conns.reset(); // no memory for its record: refused like one over the cap
                }
            }
        }
        if (!conns) {
            // Over the cap (or the port is going): the connection is refused.
            c->ws->closesocket(ns);
            return 1;
        }
        cIPServer* self = c->self;
        uint16_t port = c->port;
        try {
            ConnectionProc procCopy = *c->proc;
            self->pool_->submit([self, procCopy, ns, port] {
                procCopy(*self, ns);
                self->mConnectionClosed(port, ns);
            });
        } catch (...) {
            // No worker for this connection (a thread or memory limit): it alone is refused,
            // as one over the cap is, and the port goes on listening.
            self->mConnectionClosed(port, ns);
            c->ws->closesocket(ns);
        }
        return 1;
    });
    while (!window.closed())
        window.run(std::chrono::hours(1));
    window.userData = 0;
    ws.WSAAsyncSelect(s, window.handle(), kListenMsg, 0);
    ws.closesocket(s);
    {
        std::lock_guard lock(m_);
        std::size_t pos = ports_.findIf([&](const qIPPort& p) { return p.SPORT == served; });
        if (pos && ports_[pos].HWND == window.handle())
            ports_.del(pos);
    }
    if (auto* w = SvkWindows::bound())
        w->serverPortClosed(this, served);
    setFlag(0);
    return 0;
}

uint16_t cIPServer::mStartServer(uint16_t port, ConnectionProc proc, std::string_view desc) {
    if (!INITED && mInit() != 0)
        return 0;
    auto bound = std::make_shared<std::atomic<int32_t>>(-1);
    auto flag = std::make_shared<std::atomic<int32_t>>(0);
    std::string d(desc);
    try {
        pool_->submit([this, port, proc, d, bound, flag] {
            mRunServer(port, flag.get(), proc, d, bound.get());
        });
    } catch (const std::exception& x) {
        error("Ошибка сервера", "Нет потока для сервера: " + std::string(x.what()));
        return 0;
    }
    // The loop tells its port once it listens (or 0 when it could not).
    for (int i = 0; i < 5000 && bound->load() < 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int32_t b = bound->load();
    return b > 0 ? static_cast<uint16_t>(b) : 0;
}

void cIPServer::stopOne(std::size_t pos) {
    qIPPort& p = ports_[pos];
    if (auto* w = SocketWindow::fromHandle(p.HWND))
        w->postFromAnyThread(kStopMsg, 0, 0);
    if (p.PQCONN)
        for (const qIPConn& c : *p.PQCONN)
            if (auto* w = SocketWindow::fromHandle(c.HWND))
                w->postFromAnyThread(WM_CLOSE, 0, 0);
    ports_.del(pos);
}

int cIPServer::mStopServer(uint16_t port) {
    if (!INITED && mInit() != 0)
        return -1;
    {
        std::lock_guard lock(m_);
        if (port == 0) {
            while (!ports_.empty())
                stopOne(1);
        } else if (std::size_t pos =
                       ports_.findIf([&](const qIPPort& p) { return p.SPORT == port; }))
            stopOne(pos);
    }
    // Every port is told to stop: their loops and connections end before this returns, so
    // nothing of theirs outlives the call.
    if (port == 0 && pool_)
        pool_->waitAll();
    return 0;
}

void cIPServer::mConnectionOpened(uint16_t port, const qIPConn& conn) {
    std::lock_guard lock(m_);
    std::size_t pos = ports_.findIf([&](const qIPPort& p) { return p.SPORT == port; });
    if (!pos || !ports_[pos].PQCONN)
        return;
    auto& q = *ports_[pos].PQCONN;
    if (std::size_t c = q.findIf([&](const qIPConn& r) { return r.SOCKET == conn.SOCKET; }))
        q.put(c, conn);
}

void cIPServer::mConnectionHeard(uint16_t, intptr_t socket) {
    std::lock_guard lock(m_);
    heard_.insert(socket);
}

std::size_t cIPServer::leavingOn(const Queue<qIPConn>& conns) const {
    std::size_t n = 0;
    for (std::size_t i = 1; i <= conns.records(); ++i)
        n += leaving_.count(conns[i].SOCKET);
    return n;
}

std::size_t cIPServer::openFrom(const Queue<qIPConn>& conns, std::string_view ip) const {
    std::size_t n = 0;
    for (std::size_t i = 1; i <= conns.records(); ++i)
        n += conns[i].SZREMOTEIP.view() == ip && !leaving_.count(conns[i].SOCKET);
    return n;
}

std::size_t cIPServer::leavingFrom(const Queue<qIPConn>& conns, std::string_view ip) const {
    std::size_t n = 0;
    for (std::size_t i = 1; i <= conns.records(); ++i)
        n += conns[i].SZREMOTEIP.view() == ip && leaving_.count(conns[i].SOCKET);
    return n;
}

bool cIPServer::makeRoom(Queue<qIPConn>& conns) {
    std::size_t most = 0;
    std::string busiest;
    for (std::size_t i = 1; i <= conns.records(); ++i)
        if (std::size_t n = openFrom(conns, conns[i].SZREMOTEIP.view()); n > most) {
            most = n;
            busiest = conns[i].SZREMOTEIP.str();
        }
    return makeRoomFrom(conns, busiest);
}

bool cIPServer::makeRoomFrom(Queue<qIPConn>& conns, std::string_view ip) {
    // The oldest first: the records keep the order the connections were accepted in.
    for (std::size_t i = 1; i <= conns.records(); ++i) {
        const qIPConn& r = conns[i];
        if (heard_.count(r.SOCKET) || leaving_.count(r.SOCKET) || r.SZREMOTEIP.view() != ip)
            continue;
        auto* w = SocketWindow::fromHandle(r.HWND);
        if (!w)
            continue; // its procedure has not started yet
        w->postFromAnyThread(WM_CLOSE, 0, 0);
        leaving_.insert(r.SOCKET);
        return true;
    }
    return false;
}

void cIPServer::mConnectionClosed(uint16_t port, intptr_t socket) {
    std::lock_guard lock(m_);
    heard_.erase(socket);
    leaving_.erase(socket);
    std::size_t pos = ports_.findIf([&](const qIPPort& p) { return p.SPORT == port; });
    if (!pos || !ports_[pos].PQCONN)
        return;
    auto& q = *ports_[pos].PQCONN;
    if (std::size_t c = q.findIf([&](const qIPConn& r) { return r.SOCKET == socket; }))
        q.del(c);
}

bool cIPServer::mCloseConnection(uint16_t port, intptr_t socket) {
    std::lock_guard lock(m_);
    std::size_t pos = ports_.findIf([&](const qIPPort& p) { return p.SPORT == port; });
    if (!pos || !ports_[pos].PQCONN)
        return false;
    auto& q = *ports_[pos].PQCONN;
    std::size_t c = q.findIf([&](const qIPConn& r) { return r.SOCKET == socket; });
    if (!c)
        return false;
    // The record goes only when the connection's window is gone, so the window is alive here.
    if (auto* w = SocketWindow::fromHandle(q[c].HWND)) {
        w->postFromAnyThread(WM_CLOSE, 0, 0);
        return true;
    }
    return false;
}

Queue<qIPPort> cIPServer::ports() const {
    std::lock_guard lock(m_);
    return ports_;
}

Queue<qIPConn> cIPServer::connections(uint16_t port) const {
    std::lock_guard lock(m_);
    std::size_t pos = ports_.findIf([&](const qIPPort& p) { return p.SPORT == port; });
    if (!pos || !ports_[pos].PQCONN)
        return {};
    return *ports_[pos].PQCONN;
}

} // namespace tq
