// cSVK: the TCP connection to the transport server - the attached window, choosing the
// connection entry, the host lookup, connecting, the socket events and the close.
#include "net/bindings/ras.h"
#include "net/bindings/ws.h"
#include "net/svk/ip_server.h"
#include "net/svk/svk.h"
#include "net/svk/svk_connection_view.h"
#include "platform/ini.h"
#include "platform/socket_window.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>
#include <cstring>
#include <netinet/in.h>

namespace tq {

using namespace winsock;

namespace {

// Runs one TCP connection from attaching a window to closing the socket, driven by window messages
// instead of waiting calls. mConnect leads to mOpenConnection, which copies the chosen entry into
// the client's fields and settles the local address, if need be by dialling; ConnectionUp then
// makes the socket and finds the server, and Connecting binds it and starts the connection.
// Answers come back through CallBack_mSVKTCPClient to onSocketEvent, which takes the next step.
// The fields SOCKET, TASKHANDLE and DIALTHREAD tell what is under way, with 0 for nothing, and
// mCloseSocket uses them to undo whatever stage was reached.
constexpr uint32_t kConnLookupMsg = 1079;
// Option numbers as the socket layer takes them (SOL_SOCKET, SO_REUSEADDR).
constexpr int kConnSolSocket = 0xFFFF;
constexpr int kConnSoReuseAddr = 0x0004;
constexpr uint32_t kConnConnectMsg = 1080;
constexpr uint32_t kNetMsg = 1081;
constexpr uint32_t kDialOk = 1224;
constexpr uint32_t kDialBad = 1225;

struct StatusRow {
    int32_t status;
    const char* text;
    const char* button;
    const char* tip; // nullptr: unchanged
};

// The texts of states 1 and 5 end open because mShowConnectStatus adds the server's name or the
// progress to them. A state without a row here leaves the display as it is.
constexpr StatusRow kStatus[] = {
    {0, "Соединения нет", "Связь", "Запросить соединение с банком - F4"},
    {1, "Запрос на IP адрес от ", "Стоп", "Прервать соединение с банком"},
    {2, "Запрос на соединение с банком", "Стоп", "Прервать соединение с банком"},
    {3, "На связи с банком", "Отключ.", "Отключиться от банком"},
    {4, "Отправка данных", "Стоп", "Прервать соединение с банком"},
    {5, "Прием данных: ", "Стоп", "Прервать соединение с банком"},
    {6, "Ожидание ответа", "Стоп", nullptr},
    {7, "Ожидание следующей порции ответа", "Стоп", "Прервать соединение с банком"},
    {31, "Дозвон до Поставщика Интернет услуг (ISP)", "Стоп", "Прервать дозвон"},
};

constexpr const char* kAuthRefused = ": сервер не принял авторизацию";

// Gives the number and its explanation in one text, so code 10061 starts with "10061|".
std::string wsText(int code) {
    return std::to_string(code) + "|" + cWS::mGetErrorText(code);
}

} // namespace

// ---- Attach and detach ---------------------------------------------------------------------

int cSVK::mSVKWindow(tq::GCB_SVK& group, int32_t mode) {
    // Mode 1 attaches the client to the windows in the group, mode 2 detaches it; any other mode
    // does nothing. A second attach, or a detach without an attach, returns 0 and leaves the group
    // unchanged.
    if (mode == 1) {
        if (FGCB_SVK_INITED)
            return 0;
        GCB_SVK = group;
        FGCB_SVK_INITED = 1;
        self_ = this;
        if (auto* w = SocketWindow::fromHandle(GCB_SVK.HCLIENTWND)) {
            // The window keeps the address of the cell self_, not of the object. Clearing self_ on
            // detach is therefore enough to make the callback ignore a message that still finds
            // the cell.
            w->userData = reinterpret_cast<intptr_t>(&self_);
            GCB_SVK.SAVECLIENTWNDPROC = w->setProc(&cSVK::CallBack_mSVKTCPClient);
        }
        // One window may serve as both. Hooking it twice would store the callback itself as the
        // procedure to restore, and the detach would then put the callback back instead of the
        // window's own procedure.
        if (GCB_SVK.HWND && GCB_SVK.HWND != GCB_SVK.HCLIENTWND)
            if (auto* w = SocketWindow::fromHandle(GCB_SVK.HWND)) {
                w->userData = reinterpret_cast<intptr_t>(&self_);
                GCB_SVK.SAVEWNDPROC = w->setProc(&cSVK::CallBack_mSVKTCPClient);
            }
        // The caller's group learns the procedures that were saved, so it matches the client's
        // copy.
        group.HCLIENTWND = GCB_SVK.HCLIENTWND;
        group.SAVECLIENTWNDPROC = GCB_SVK.SAVECLIENTWNDPROC;
        group.HWND = GCB_SVK.HWND;
        group.SAVEWNDPROC = GCB_SVK.SAVEWNDPROC;
        return 0;
    }
    if (mode == 2) {
        if (!FGCB_SVK_INITED)
            return 0;
        // Closed while the windows are still hooked and known, since closing stops the timer and
        // the socket messages through their handles.
        mCloseSocket();
        FGCB_SVK_INITED = 0;
        if (auto* w = SocketWindow::fromHandle(GCB_SVK.HCLIENTWND)) {
            if (GCB_SVK.SAVECLIENTWNDPROC)
                w->setProc(GCB_SVK.SAVECLIENTWNDPROC);
            w->userData = 0;
        }
        GCB_SVK.SAVECLIENTWNDPROC = nullptr;
        if (GCB_SVK.HWND && GCB_SVK.HWND != GCB_SVK.HCLIENTWND)
            if (auto* w = SocketWindow::fromHandle(GCB_SVK.HWND)) {
                if (GCB_SVK.SAVEWNDPROC)
                    w->setProc(GCB_SVK.SAVEWNDPROC);
                w->userData = 0;
            }
        GCB_SVK.SAVEWNDPROC = nullptr;
        GCB_SVK.FINIT = 0;
        self_ = nullptr;
        // Copied last, so the caller sees the group with its saved procedures already cleared.
        group = GCB_SVK;
        return 0;
    }
    return 0;
}

// Static, so it finds its client through the window's userData. The connection's own messages and
// WM_TIMER end here with 0; the rest go on to the procedure the window had before, or answer 0 if
// it had none.
intptr_t cSVK::CallBack_mSVKTCPClient(intptr_t hwnd, uint32_t msg, intptr_t wParam,
                                      intptr_t lParam) {
    SocketWindow* w = SocketWindow::fromHandle(hwnd);
    if (!w)
        return 0;
    // Both levels are checked: userData is 0 on a detached window, and the cell itself is empty
    // once self_ is cleared.
    auto** cell = reinterpret_cast<cSVK**>(w->userData);
    if (!cell || !*cell)
        return 0;
    cSVK* self = *cell;
    switch (msg) {
    case kConnLookupMsg:
    case kConnConnectMsg:
    case kNetMsg:
    case kDialOk:
    case kDialBad:
    case WM_TIMER:
        self->onSocketEvent(msg, wParam, lParam);
        return 0;
    default: {
        // Two windows can be hooked, each with its own earlier procedure, so the handle decides
        // which one gets the message.
        SocketWindow::Proc saved = hwnd == self->GCB_SVK.HCLIENTWND
                                       ? self->GCB_SVK.SAVECLIENTWNDPROC
                                       : self->GCB_SVK.SAVEWNDPROC;
        return saved ? saved(hwnd, msg, wParam, lParam) : 0;
    }
    }
}

// ---- Status
// ---------------------------------------------------------------------------------------

int cSVK::mShowConnectStatus() {
    int32_t s = status();
    for (const StatusRow& r : kStatus) {
        if (r.status != s)
            continue;
        std::string text = r.text;
        // A connection the server refused the authorisation of is up, yet nothing goes through
        // it: its state says so until the next connection.
        if (FAUTHFAILED && (s == 0 || s == 3))
            text += kAuthRefused;
        if (s == 1)
            text += SZREMOTEURL.str();
        else if (s == 5) {
            // The factor 100.0 makes the division a floating one, and an unknown size gives 0
            // instead of a division by zero. With 512 of 2048 bytes taken the value is 25.00, and
            // the text ends in "25.00% (512 из 2048)" once the padding of the format is trimmed.
            double pct = RECVSIZE > 0 ? 100.0 * RECVACCEPTED / RECVSIZE : 0.0;
            char b[64];
            std::snprintf(b, sizeof b, "%7.2f", pct);
            text += std::string(trimLeft(b)) + "% (" + std::to_string(RECVACCEPTED) + " из " +
                    std::to_string(RECVSIZE) + ")";
        }
        if (GCB_SVK.PSZCONNECTSTATUS)
            *GCB_SVK.PSZCONNECTSTATUS = text;
        // A row without a tip is passed on as an empty text, as the window is never given a null
        // pointer here.
        if (GCB_SVK.PWINDOW)
            GCB_SVK.PWINDOW->showConnectStatus(s, text, r.button, r.tip ? r.tip : "", s == 0);
        return 0;
    }
    return 0;
}

void cSVK::showStatus(int32_t s) {
    setStatus(s);
}

// ---- Opening
// --------------------------------------------------------------------------------------

int32_t cSVK::mNewConnectionID(const Queue<gConnection>& q) {
    // One more than the largest number in use: 1, 2 and 7 give 8, and an empty queue gives 1. Gaps
    // are not filled, so 3 is not handed out while 7 exists.
    int32_t top = 0;
    for (const gConnection& c : q)
        top = std::max(top, c.ID_CONNECTION);
    return top + 1;
}

// Fills p from the entry with this number and returns 1. LTYPE starts at -1 and becomes 0 just for
// an HTTP entry that was found; mOpenConnection relies on that field, not on the returned value,
// to decide whether it may connect.
int cSVK::mGetConnectionParams(int32_t id, gConnectParams& p) {
    p = gConnectParams{};
    p.LTYPE = -1;
    if (!GCB_SVK.PQCONNECTIONS)
        return 0;
    // findIf gives a position counted from 1, so 0 means not found.
    std::size_t pos =
        GCB_SVK.PQCONNECTIONS->findIf([&](const gConnection& c) { return c.ID_CONNECTION == id; });
    if (!pos)
        return 0; // an unknown entry gives nothing to connect with
    const gConnection& e = (*GCB_SVK.PQCONNECTIONS)[pos];
    if (trimRight(e.SZPROT.view()) != "HTTP")
        return 0;
    p.LTYPE = 0;
    auto& g = p.GINTERNET;
    // The record holds its numbers as text; mOpenConnection turns the ones it needs back with
    // atoi. The values written as constants here are the same for each entry.
    g.SZWSVERSION = "1.1";
    g.SZLOCALURL = trimRight(e.SZIF.view());
    g.BUSELOCALPORT = "0";
    g.SLOCALLOWPORT = "1024";
    g.SLOCALHIGHPORT = "31000";
    g.RASPHONELIST = trimRight(e.SZPHONES.view()).substr(0, 127);
    g.SZREMOTEURL = trimRight(e.SZADDR.view());
    g.SREMOTEPORT = std::to_string(e.LPORT);
    g.RASPAUSE = "900";
    g.FRASCLOSEONDISCONNECT = "1";
    g.FRASASKFORCLOSE = "1";
    p.SZHTTPUSER = trimRight(e.SZHUSER.view());
    p.SZHTTPPASS = trimRight(e.SZHPASS.view());
    p.SZCUSER = trimRight(e.SZCUSER.view());
    p.SZCPASS = trimRight(e.SZCPASS.view());
    return 1;
}

int cSVK::mLoadWinSock() {
    // Later calls return at once, which lets both mConnect and ConnectionUp ask for the library
    // without caring who came first.
    if (BWSLOADED)
        return 0;
    if (!PCWS) {
        // An object made here is the client's to delete, and FWSDISPOSE remembers that. One that
        // was already set is used but left alone if preparing it fails.
        PCWS = new cWS();
        if (!SZWSDLLNAME.empty())
            PCWS->DLLNAME = SZWSDLLNAME;
        FDISPOSE = 1;
        FWSDISPOSE = 1;
    } else
        FWSDISPOSE = 0;
    int r = 0;
    const char* text = nullptr;
    // mStartUp is tried only after mInit succeeded. The results 252 and 251 tell which of the two
    // failed.
    if (PCWS->mInit() != 0) {
        r = 252;
        text = "Библиотека WinSock не подготовлена: связь не установлена.||Подробности: Error "
               "init WS subclass";
    } else if (PCWS->mStartUp() != 0) {
        r = 251;
        text = "Библиотека WinSock не запущена: связь не установлена.||Подробности: Error Load "
               "Win Socket";
    }
    if (r) {
        mErrorBox(0, text);
        // Removing the object leaves PCWS empty, so the next attempt builds a fresh one instead of
        // reusing one that failed.
        if (FWSDISPOSE) {
            PCWS->mKill();
            delete PCWS;
            PCWS = nullptr;
            FDISPOSE = 0;
        }
        return r;
    }
    BWSLOADED = 1;
    return 0;
}

// The text is cut to 512 characters before the code is added, so a long text cannot push the code
// out. Code 0 adds nothing.
int cSVK::mErrorBox(int32_t code, std::string_view text) {
    error("Ошибка связи", code ? std::string(text.substr(0, 512)) + "|Код ошибки " + std::to_string(code)
                                : std::string(text.substr(0, 512)));
    return 0;
}

// One command both opens and closes. From state 0 it opens a connection, in states 4 and 5 it
// leaves the running transfer alone, and from the others, such as 2 or 3, it closes. The library
// is loaded first because opening needs PCWS to read addresses.
int cSVK::mConnect() {
    if (mLoadWinSock() != 0)
        return -1;
    int32_t s = status();
    if (s == 0)
        return mOpenConnection();
    if (s == 4 || s == 5)
        return 0;
    return mCloseSocket();
}

int cSVK::mOpenConnection() {
    int32_t id = GCB_SVK.PID_CONNECTION ? *GCB_SVK.PID_CONNECTION : 0;
    gConnectParams p;
    mGetConnectionParams(id, p);
    if (p.LTYPE != 0) {
        // Connecting with another entry's (or no) server and password would be worse than
        // not connecting at all.
        error("Ошибка связи",
              "Связь с номером " + std::to_string(id) + " не найдена или не является связью HTTP");
        return -2;
    }
    const auto& g = p.GINTERNET;
    // inet_addr reads dotted numbers, not names, so writing out the loopback address spares a
    // lookup in ConnectionUp.
    SZREMOTEURL =
        g.SZREMOTEURL.view() == "localhost" ? std::string_view("127.0.0.1") : g.SZREMOTEURL.view();
    SREMOTEPORT = static_cast<uint16_t>(std::atoi(g.SREMOTEPORT.c_str()));
    SLOCALHIGHPORT = static_cast<uint16_t>(std::atoi(g.SLOCALHIGHPORT.c_str()));
    SLOCALLOWPORT = static_cast<uint16_t>(std::atoi(g.SLOCALLOWPORT.c_str()));
    BUSELOCALPORT = static_cast<uint8_t>(std::atoi(g.BUSELOCALPORT.c_str()));
    SZLOCALURL = g.SZLOCALURL.view();
    SZRASADDPHONES = g.RASPHONELIST.view();
    FRASCLOSEONDISCONNECT = std::atoi(g.FRASCLOSEONDISCONNECT.c_str());
    FRASASKFORCLOSE = std::atoi(g.FRASASKFORCLOSE.c_str());
    // The mark of a refused authorisation belongs to the previous connection and would otherwise
    // still show in the status of this one.
    FAUTHFAILED = 0;
    SZHTTP_USER = p.SZHTTPUSER.view();
    SZHTTP_PASS = p.SZHTTPPASS.view();
    std::string_view local = SZLOCALURL.view();
    // The interface text chooses the route. With the prefix "RAS:" the connection goes through a
    // dial-up entry; any other text means a network that is already there.
    if (!local.starts_with("RAS:")) {
        ISVIARAS = 0;
        // Address 0 in the bind leaves the choice of interface to the system.
        if (local.empty() || local == "Любой" || local == "Any")
            LLOCALIP = 0;
        else {
            // The local server is started on the port the client is about to connect to, so this
            // must come before ConnectionUp. The name is then replaced by the dotted address that
            // inet_addr can read.
            if (local == "localhost") {
                if (!PCIPSERVER)
                    PCIPSERVER = std::make_unique<cIPServer>();
                mStartTestServer(SREMOTEPORT);
                SZLOCALURL = "127.0.0.1";
            }
            LLOCALIP = PCWS->inet_addr(SZLOCALURL.c_str());
        }
        return ConnectionUp();
    }
    // Drops the four characters of the prefix: "RAS:Office" gives the entry "Office".
    std::string entry(local.substr(4));
    if (!PCRAS)
        PCRAS = std::make_unique<cRAS>();
    // The settings file is asked only while no dialling tool is set.
    if (PCRAS->SZDIALTOOL.empty())
        PCRAS->SZDIALTOOL = ini::getString(INIFILE.view(), "SVK", "DialUpTool", "");
    int r = PCRAS->mInit();
    if (r == -1)
        return 1;
    if (r == -2) {
        PCRAS->mKill();
        return 1;
    }
    BRASLOADED = 1;
    std::string ip;
    int got = PCRAS->mGetIP(entry, ip);
    // -1 means the entry is busy and the attempt ends with a message. 1 means it is already up, so
    // its address is used at once. Any other answer leads to dialling.
    if (got == -1) {
        message("", "Запись RAS занята " + entry + "|Возможно, дозванивается другая программа");
        return 0;
    }
    if (got == 1) {
        LLOCALIP = PCWS->inet_addr(ip.c_str());
        ISVIARAS = 1;
        return ConnectionUp();
    }
    if (!PCRAS->DIALINUSE) {
        gDial d;
        // The outcome of dialling arrives as a message, kDialOk or kDialBad, at this window.
        // ConnectionUp then runs from onSocketEvent and not from here.
        d.HWND = GCB_SVK.HWND ? GCB_SVK.HWND : GCB_SVK.HCLIENTWND;
        d.RASENTRY = entry;
        d.OKEVENT = kDialOk;
        d.BADEVENT = kDialBad;
        PCRAS->GDIAL = d;
        PCRAS->ADDPHONES = SZRASADDPHONES;
        PCRAS->DIALPAUSETIMER = std::atoi(g.RASPAUSE.c_str());
        int t = PCRAS->mDial();
        // A positive result is kept so that mCloseSocket can cancel the dialling; otherwise the
        // state goes back to 0 and nothing is pending.
        DIALTHREAD = t > 0 ? t : 0;
        setStatus(t > 0 ? 31 : 0);
        ISVIARAS = 1;
    }
    return 0;
}

// Reached from mOpenConnection, or from the kDialOk message once dialling is done. LLOCALIP must
// be set by then. Returns 0 when connecting or the lookup is under way, and -1 when no socket
// could be made or the lookup could not start.
int cSVK::ConnectionUp() {
    if (mLoadWinSock() != 0)
        return -1;
    SOCKET = PCWS->socket(AF_INET, SOCK_STREAM, 0);
    if (SOCKET == INVALID_SOCKET) {
        // The rest of the code takes 0 for no socket. Left at INVALID_SOCKET, the field would make
        // mCloseSocket try to close it.
        SOCKET = 0;
        int code = PCWS->WSAGetLastError();
        error("Ошибка связи", "Ошибка создание сокета: " + wsText(code) + "||Подробности: ConnectionUp");
        return -1;
    }
    LREMOTEIP = PCWS->inet_addr(SZREMOTEURL.c_str());
    if (LREMOTEIP != 0xFFFFFFFFu) {
        Connecting();
        return 0;
    }
    // The lookup writes its answer into BUFF after this call has returned, so the buffer must be a
    // member and stay untouched until kConnLookupMsg arrives.
    TASKHANDLE = PCWS->WSAAsyncGetHostByName(GCB_SVK.HCLIENTWND, kConnLookupMsg,
                                             SZREMOTEURL.c_str(), BUFF, sizeof BUFF);
    if (TASKHANDLE) {
        setStatus(1);
        return 0;
    }
    int code = PCWS->WSAGetLastError();
    error("Ошибка связи", "Ошибка GetHostName  = " + wsText(code) + "||Подробности: ConnectionUp");
    mCloseSocket();
    if (GCB_SVK.PWINDOW)
        GCB_SVK.PWINDOW->closeWindow();
    return -1;
}

int cSVK::Connecting() {
    LCHUNKGOTTEN = 0;
    setStatus(2);
    // Asked for before connect so that the outcome is reported by message. The call also makes the
    // socket non-blocking, which is why mTCP_Connect returns without waiting for the server.
    if (PCWS->WSAAsyncSelect(SOCKET, GCB_SVK.HCLIENTWND, kConnConnectMsg, FD_CONNECT) != 0) {
        int code = PCWS->WSAGetLastError();
        error("Ошибка связи", "Соединение не начато.||Подробности: Connecting|WSAAsyncSelect "
                              "(FD_CONNECT) = " +
                                  wsText(code));
        mCloseSocket();
        return -1;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // Port 0 lets the system pick a free one; mTCP_GetNames finds out later which it was.
    a.sin_port = 0;
    a.sin_addr.s_addr = LLOCALIP;
    if (PCWS->bind(SOCKET, &a, sizeof a) != 0) {
        int code = PCWS->WSAGetLastError();
        error("Ошибка связи", "Ошибка привязки местного адреса = " + wsText(code) +
                                  "|Интерфейс = " + SZLOCALURL.str() +
                                  "|Порт = 0||Подробности: Connecting");
        mCloseSocket();
        return -6;
    }
    int one = 1;
    if (PCWS->setsockopt(SOCKET, kConnSolSocket, kConnSoReuseAddr, &one, sizeof one) != 0) {
        int code = PCWS->WSAGetLastError();
        error("Ошибка связи",
              "Порт соединения не настроен для повторного использования: соединение может "
              "не открыться, пока порт занят прежним соединением.|" +
                  wsText(code) + "||Подробности: Ошибка SetSocketOpt SO_REUSEADDR; Connecting");
    }
    mTCP_Connect(1, 0);
    return 0;
}

// Returns 0 when connected at once, 1 when the attempt is pending or the address is in use, and -1
// after a failure that has been shown and has closed the socket. With report other than 1, an
// address in use is not shown.
int cSVK::mTCP_Connect(int32_t report, uint16_t localPort) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // The parentheses around the name keep a macro called htons from being expanded in place of
    // the member call.
    a.sin_port = (PCWS->htons)(SREMOTEPORT);
    a.sin_addr.s_addr = LREMOTEIP;
    if (PCWS->connect(SOCKET, &a, sizeof a) == 0)
        return 0;
    int code = PCWS->WSAGetLastError();
    auto show = [&] {
        error("Ошибка связи", "Соединение с сервером " + SZREMOTEURL.str() +
                                  " не установлено.||Подробности: mTCP_Connect|Local "
                                  "Interface " +
                                  SZLOCALURL.str() + "|Local Port " +
                                  std::to_string(localPort) + "|Remote IP " + SZREMOTEURL.str() +
                                  "|Remote Port " + std::to_string(SREMOTEPORT) +
                                  "|Connection Error =" + wsText(code));
    };
    // The usual result on a non-blocking socket: the connection is still being made, and
    // kConnConnectMsg will bring the outcome.
    if (code == WSAEWOULDBLOCK)
        return 1;
    if (code == WSAEADDRINUSE) {
        if (report == 1)
            show();
        return 1;
    }
    show();
    mCloseSocket();
    return -1;
}

// The socket was bound to port 0 and perhaps to address 0, so the real local values are known only
// once it is connected. If one of the queries fails, the fields it would have filled keep their
// earlier values.
int cSVK::mTCP_GetNames() {
    sockaddr_in a{};
    int len = sizeof a;
    if (PCWS->getsockname(SOCKET, &a, &len) == 0) {
        LLOCALIP = a.sin_addr.s_addr;
        SZLOCALIPSTR = PCWS->inet_ntoa(LLOCALIP);
        SLOCALPORT = (PCWS->ntohs)(a.sin_port);
    }
    // Both calls take the size of the structure in and write the used length back, so it is set
    // again.
    len = sizeof a;
    if (PCWS->getpeername(SOCKET, &a, &len) == 0) {
        LREMOTEIP = a.sin_addr.s_addr;
        SZREMOTEIPSTR = PCWS->inet_ntoa(LREMOTEIP);
        SREMOTEPORT = (PCWS->ntohs)(a.sin_port);
    }
    if (GCB_SVK.PWINDOW)
        GCB_SVK.PWINDOW->showAddresses(SZLOCALIPSTR.view(), SLOCALPORT, SZREMOTEIPSTR.view(),
                                       SREMOTEPORT);
    return 0;
}

// ---- Events
// ----------------------------------------------------------------------------------------

void cSVK::onSocketEvent(uint32_t msg, intptr_t wParam, intptr_t lParam) {
    // Socket messages pack two values into lParam: the error in the upper 16 bits and the event in
    // the lower. 0x274D0010 is error 0x274D, that is 10061, for event 0x10, FD_CONNECT.
    int e = static_cast<int>((lParam >> 16) & 0xFFFF);
    int ev = static_cast<int>(lParam & 0xFFFF);
    switch (msg) {
    case kConnLookupMsg: {
        if (wParam != TASKHANDLE)
            return; // the answer of a lookup given up
        if (e) {
            TASKHANDLE = 0;
            mErrorBox(e, "Адрес сервера " + SZREMOTEURL.str() +
                             " не найден.||Подробности: Lookup DNS for \"" + SZREMOTEURL.str() +
                             "\" failed. " +
                             cWS::mGetErrorText(e));
            // Nothing more can come of this socket: closed at once.
            mCloseSocket();
            return;
        }
        auto* h = reinterpret_cast<HOSTENT*>(BUFF);
        if (h->h_addr_list && h->h_addr_list[0]) {
            // The address is already in network byte order, as s_addr expects, so its four bytes
            // are copied unchanged.
            std::memcpy(&LREMOTEIP, h->h_addr_list[0], 4);
            if (LREMOTEIP) {
                // Cleared before Connecting, so that a close inside it does not try to cancel a
                // finished lookup, and so that the check below can tell success.
                TASKHANDLE = 0;
                Connecting();
            }
        }
        // A handle still set here means the answer held no usable address.
        if (TASKHANDLE)
            mCloseSocket();
        return;
    }
    case kConnConnectMsg:
        TASKHANDLE = 0;
        if (e) {
            error("Ошибка связи",
                  "Ошибка соединения " + wsText(e) + "||Подробности: CallBack_mSVKTCPClient");
            mCloseSocket();
            return;
        }
        if (LTRACELEVEL > 10)
            mTrace(0, "EVENT:Connect");
        setStatus(3);
        mTCP_GetNames();
        // This replaces the earlier request for FD_CONNECT: from now on reading, writing and
        // closing are reported as kNetMsg. The tasks start only after it, since their traffic
        // depends on these events.
        if (PCWS->WSAAsyncSelect(SOCKET, GCB_SVK.HCLIENTWND, kNetMsg,
                                 FD_READ | FD_WRITE | FD_CLOSE) != 0) {
            int code = PCWS->WSAGetLastError();
            error("Ошибка связи", "Соединение не подготовлено к обмену.||Подробности: "
                                  "CallBack_mSVKTCPClient|AsyncSelect error # " +
                                      wsText(code));
            mCloseSocket();
            return;
        }
        mStartTasks();
        return;
    case kNetMsg:
        if (e) {
            if (LTRACELEVEL > 10)
                mTrace(0, "EVENT:NetEvent loc:Error = " + std::to_string(e));
            if (e == WSAECONNRESET)
                mCloseSocket();
            else if (e == WSAECONNABORTED) {
                // Cleared before closing, so mCloseSocket skips the dial-up part and does not ask
                // about hanging up.
                ISVIARAS = 0;
                mTrace(0, "Связь оборвана");
                mCloseSocket();
            } else {
                error("Ошибка связи", "Ошибка обмена по соединению: связь закрыта.||Подробности: "
                                      "CallBack_mSVKTCPClient|NetEvent error = " +
                                          wsText(e));
                mCloseSocket();
            }
            return;
        }
        if (ev & FD_WRITE) {
            if (LTRACELEVEL > 10)
                mTrace(0, "EVENT:NetEvent FD_Write");
            // FD_WRITE says the socket takes data again, so the mark is lifted before sending goes
            // on.
            GHTTP.FWOULDBLOCK = 0;
            mSendNext();
        }
        // Sending may have closed the connection, so SOCKET is checked again before reading, and
        // once more before the close is handled.
        if ((ev & FD_READ) && SOCKET) {
            if (LTRACELEVEL > 10)
                mTrace(0, "EVENT:NetEvent FD_Read");
            mReadNext();
        }
        if ((ev & FD_CLOSE) && SOCKET) {
            if (LTRACELEVEL > 10)
                mTrace(0, "EVENT:NetEvent FD_Close");
            // What the server sent before it closed is still read: a body that runs to the
            // end of the connection ends here.
            for (int i = 0; i < 4096 && SOCKET && GHTTP.FSTATUS != 0; ++i)
                if (mReadNext() != 0)
                    break;
            if (SOCKET)
                mCloseSocket();
        }
        return;
    case kDialOk:
        // The message brings the address the dial-up link received, which Connecting will bind to.
        LLOCALIP = static_cast<uint32_t>(lParam);
        DIALTHREAD = 0;
        ConnectionUp();
        return;
    case kDialBad:
        // The dialling has ended by itself, so the field is cleared first and mCloseSocket does
        // not cancel it.
        DIALTHREAD = 0;
        mCloseSocket();
        return;
    case WM_TIMER:
        // The send the socket refused is tried again.
        if (auto* w = SocketWindow::fromHandle(GCB_SVK.HWND ? GCB_SVK.HWND : GCB_SVK.HCLIENTWND))
            w->killTimer();
        mSend(1);
        return;
    default:
        return;
    }
}

// ---- Closing
// ----------------------------------------------------------------------------------------

int cSVK::mCloseSocket() {
    // Can be called at any stage: each step checks whether there is something to undo. Pending
    // work is stopped first, then the socket is closed, and the dial-up link it ran over comes
    // after that. Without PCWS no socket or lookup can exist.
    if (!PCWS)
        return 0;
    // A retry still waiting must not fire for a connection that is gone.
    if (auto* w = SocketWindow::fromHandle(GCB_SVK.HWND ? GCB_SVK.HWND : GCB_SVK.HCLIENTWND))
        w->killTimer();
    if (DIALTHREAD && PCRAS) {
        PCRAS->mCancelDial();
        DIALTHREAD = 0;
    }
    // An unanswered lookup would still write into BUFF and post its message, so it is withdrawn.
    // The handle is cleared even if that fails, and onSocketEvent then drops a late answer because
    // its handle no longer matches.
    if (TASKHANDLE) {
        if (GCB_SVK.PSZCONNECTSTATUS)
            *GCB_SVK.PSZCONNECTSTATUS = "Отзыв задачи # " + std::to_string(TASKHANDLE);
        if (PCWS->WSACancelAsyncRequest(TASKHANDLE) != 0) {
            int code = PCWS->WSAGetLastError();
            error("Ошибка связи", "Поиск адреса сервера не отменен.||Подробности: Error Cancel Async "
                                  "Request " +
                                      wsText(code));
        }
        TASKHANDLE = 0;
    }
    if (SOCKET) {
        // An event mask of 0 ends the notifications for this socket before it is closed.
        PCWS->WSAAsyncSelect(SOCKET, GCB_SVK.HCLIENTWND, 0, 0);
        PCWS->closesocket(SOCKET);
    }
    SOCKET = 0;
    INIGOT = 0;
    GHTTP.FSTATUS = 0;
    if (PQHTTP2SEND)
        PQHTTP2SEND->free();
    setStatus(0);
    if (ISVIARAS && PCRAS) {
        std::string_view local = SZLOCALURL.view();
        std::string entry(local.starts_with("RAS:") ? local.substr(4) : std::string_view());
        // The link is dropped only if it is up and the settings ask for it. mOpenConnection sets
        // both flags to 1, so the user is then asked; after a "no" the link stays and ISVIARAS
        // keeps its value.
        if (PCRAS->mIsConnected(entry) == 1 && FRASCLOSEONDISCONNECT) {
            bool hang = !FRASASKFORCLOSE ||
                        askYesNo("Вопрос!", "Отключиться от Интернет-Провайдера (" + entry + ") ?");
            if (hang) {
                PCRAS->mHangUp(entry);
                ISVIARAS = 0;
            }
        }
    }
    // The addresses belonged to the closed socket, so both the fields and the window are emptied.
    SZREMOTEIPSTR = "";
    SZLOCALIPSTR = "";
    SLOCALPORT = 0;
    if (GCB_SVK.PWINDOW)
        GCB_SVK.PWINDOW->showAddresses("", 0, "", 0);
    return 0;
}

} // namespace tq
