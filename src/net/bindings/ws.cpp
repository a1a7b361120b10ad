#include "net/bindings/ws.h"

#include "common/callproc.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstring>

namespace tq {

const char* const cWS::kEntryNames[cWS::kEntries] = {"accept",
                                                     "bind",
                                                     "closesocket",
                                                     "connect",
                                                     "getpeername",
                                                     "getsockname",
                                                     "getsockopt",
                                                     "htonl",
                                                     "htons",
                                                     "inet_addr",
                                                     "inet_ntoa",
                                                     "ioctlsocket",
                                                     "listen",
                                                     "ntohl",
                                                     "ntohs",
                                                     "recv",
                                                     "recvfrom",
                                                     "select",
                                                     "send",
                                                     "sendto",
                                                     "setsockopt",
                                                     "shutdown",
                                                     "socket",
                                                     "gethostbyaddr",
                                                     "gethostbyname",
                                                     "getprotobyname",
                                                     "getprotobynumber",
                                                     "getservbyname",
                                                     "getservbyport",
                                                     "gethostname",
                                                     "WSAAsyncSelect",
                                                     "WSAAsyncGetHostByAddr",
                                                     "WSAAsyncGetHostByName",
                                                     "WSAAsyncGetProtoByNumber",
                                                     "WSAAsyncGetProtoByName",
                                                     "WSAAsyncGetServByPort",
                                                     "WSAAsyncGetServByName",
                                                     "WSACancelAsyncRequest",
                                                     "WSASetBlockingHook",
                                                     "WSAUnhookBlockingHook",
                                                     "WSAGetLastError",
                                                     "WSASetLastError",
                                                     "WSACancelBlockingCall",
                                                     "WSAIsBlocking",
                                                     "WSAStartup",
                                                     "WSACleanup"};

namespace {

// Slot numbers (0-based) of the wrapped entry points.
enum Slot {
    sAccept = 0,
    sBind = 1,
    sClosesocket = 2,
    sConnect = 3,
    sGetpeername = 4,
    sGetsockname = 5,
    sHtons = 8,
    sInetAddr = 9,
    sInetNtoa = 10,
    sListen = 12,
    sNtohs = 14,
    sRecv = 15,
    sSend = 18,
    sSetsockopt = 20,
    sSocket = 22,
    sAsyncSelect = 30,
    sAsyncGetHostByName = 32,
    sCancelAsyncRequest = 37,
    sGetLastError = 40,
    sCancelBlockingCall = 42,
    sIsBlocking = 43,
    sStartup = 44,
    sCleanup = 45
};

constexpr int kWsMissing = -99;

} // namespace

cWS::~cWS() {
    INUSE = 0;
    mKill();
}

const void* cWS::slot(int index, const char* name, bool quiet) {
    const void* fn = FA[static_cast<std::size_t>(index)];
    if (!fn && !quiet)
        error("Ошибка WinSock", std::string("Функция ") + name + " не найдена в библиотеке " +
                                  DLLNAME.str() +
                                  ": действие не выполнено.||Подробности: WS class "
                                  "error|Function \"" +
                                  name + "\"|wasn't found in " + DLLNAME.str());
    return fn;
}

int cWS::mInit() {
    if (DLLHANDLE)
        return 0;
    if (DLLNAME.empty())
        DLLNAME = "wsock32.dll";
    DLLHANDLE = dyn::loadLibrary(DLLNAME.view());
    if (!DLLHANDLE) {
        error("Ошибка библиотеки WinSock",
              "Библиотека " + DLLNAME.str() +
                  " не загружена: действие не выполнено.||Подробности: WinSock dll not loaded|" +
                  DLLNAME.str());
        return -1;
    }
    FA.fill(nullptr);
    for (int i = 0; i < kEntries; ++i) {
        FA[static_cast<std::size_t>(i)] = dyn::getProcAddress(DLLHANDLE, kEntryNames[i]);
        if (!FA[static_cast<std::size_t>(i)]) {
            dyn::freeLibrary(DLLHANDLE);
            DLLHANDLE = nullptr;
            FA.fill(nullptr);
            error("Ошибка библиотеки WinSock",
                  "В библиотеке " + DLLNAME.str() + " нет функции " + kEntryNames[i] +
                      ": действие не выполнено.||Подробности: Function \"" + kEntryNames[i] +
                      "\"|not found in " + DLLNAME.str());
            return -2;
        }
    }
    return 0;
}

int cWS::mStartUp() {
    if (mInit() != 0)
        return -1;
    if (VERSION.empty())
        VERSION = "1.1";
    std::string v = VERSION.str();
    auto dot = v.find('.');
    int major = std::atoi(v.substr(0, dot).c_str());
    int minor = dot == std::string::npos ? 0 : std::atoi(v.substr(dot + 1).c_str());
    LVERSION = (major & 0xFF) | ((minor & 0xFF) << 8);
    int rc = WSAStartup(LVERSION, &GWSADATA);
    if (rc == 0) {
        LOADED = 1;
        showState("Выгрузить WinSock");
        return 0;
    }
    error("Ошибка запуска WinSock",
          "Библиотека WinSock не запущена: действие не выполнено.||Подробности: StartUp Error " +
              std::to_string(rc) + " " + mGetErrorText(rc) + "|Asked Version = " +
              std::to_string(LVERSION) + "|Version = " + std::to_string(GWSADATA.wVersion) +
              "|HighVersion = " + std::to_string(GWSADATA.wHighVersion) + "|Description = " +
              GWSADATA.szDescription + "|SystemStatus = " + GWSADATA.szSystemStatus +
              "|MaxSockets = " + std::to_string(GWSADATA.iMaxSockets) +
              "|MaxUdpDg = " + std::to_string(GWSADATA.iMaxUdpDg));
    return -2;
}

void cWS::showState(std::string_view text) {
    if (EWINSOCK && APPFRAME)
        APPFRAME->setButtonText(EWINSOCK, text);
}

int cWS::mKill() {
    if (INUSE)
        return 0;
    if (LOADED) {
        WSACleanup();
        LOADED = 0;
    }
    showState("Загрузить WinSock");
    if (DLLHANDLE) {
        dyn::freeLibrary(DLLHANDLE);
        DLLHANDLE = nullptr;
    }
    FA.fill(nullptr);
    GWSADATA = winsock::WSADATA{};
    return 0;
}

int cWS::WSAStartup(int version, winsock::WSADATA* data) {
    const void* fn = slot(sStartup, "WSAStartup");
    return fn ? CallProc2(fn, version, reinterpret_cast<CallArg>(data)) : kWsMissing;
}
int cWS::WSACleanup() {
    const void* fn = slot(sCleanup, "WSACleanup");
    return fn ? CallProc0(fn) : kWsMissing;
}
int cWS::WSAGetLastError() {
    const void* fn = slot(sGetLastError, "WSAGetLastError");
    return fn ? CallProc0(fn) : kWsMissing;
}
int cWS::WSAIsBlocking() {
    const void* fn = slot(sIsBlocking, "WSAIsBlocking");
    return fn ? CallProc0(fn) : kWsMissing;
}
int cWS::WSACancelBlockingCall() {
    const void* fn = slot(sCancelBlockingCall, "WSACancelBlockingCall");
    return fn ? CallProc0(fn) : kWsMissing;
}
int cWS::WSACancelAsyncRequest(intptr_t task) {
    const void* fn = slot(sCancelAsyncRequest, "WSACancelAsyncRequest");
    return fn ? CallProc1(fn, task) : kWsMissing;
}
intptr_t cWS::WSAAsyncGetHostByName(intptr_t hwnd, uint32_t msg, const char* name, char* buf,
                                    int buflen) {
    const void* fn = slot(sAsyncGetHostByName, "WSAAsyncGetHostByName");
    return fn ? CallProcPtr(fn, hwnd, static_cast<CallArg>(msg), reinterpret_cast<CallArg>(name),
                            reinterpret_cast<CallArg>(buf), static_cast<CallArg>(buflen))
              : kWsMissing;
}
int cWS::WSAAsyncSelect(intptr_t s, intptr_t hwnd, uint32_t msg, long events) {
    const void* fn = slot(sAsyncSelect, "WSAAsyncSelect");
    // The message number travels as a 16-bit value.
    return fn ? CallProc4S3(fn, s, hwnd, static_cast<CallArg>(msg), events) : kWsMissing;
}
intptr_t cWS::socket(int af, int type, int protocol) {
    const void* fn = slot(sSocket, "socket");
    return fn ? CallProcPtr(fn, static_cast<CallArg>(af), static_cast<CallArg>(type),
                            static_cast<CallArg>(protocol))
              : kWsMissing;
}
int cWS::setsockopt(intptr_t s, int level, int name, const void* value, int len) {
    const void* fn = slot(sSetsockopt, "setsockopt");
    return fn ? CallProc5(fn, s, level, name, reinterpret_cast<CallArg>(value), len) : kWsMissing;
}
int cWS::send(intptr_t s, const void* buf, int len, int flags) {
    const void* fn = slot(sSend, "send");
    return fn ? CallProc4(fn, s, reinterpret_cast<CallArg>(buf), len, flags) : kWsMissing;
}
int cWS::recv(intptr_t s, void* buf, int len, int flags) {
    const void* fn = slot(sRecv, "recv");
    return fn ? CallProc4(fn, s, reinterpret_cast<CallArg>(buf), len, flags) : kWsMissing;
}
int cWS::connect(intptr_t s, const void* addr, int len) {
    const void* fn = slot(sConnect, "connect");
    return fn ? CallProc3(fn, s, reinterpret_cast<CallArg>(addr), len) : kWsMissing;
}
int cWS::bind(intptr_t s, const void* addr, int len) {
    const void* fn = slot(sBind, "bind");
    return fn ? CallProc3(fn, s, reinterpret_cast<CallArg>(addr), len) : kWsMissing;
}
int cWS::listen(intptr_t s, int backlog) {
    const void* fn = slot(sListen, "listen");
    return fn ? CallProc2(fn, s, backlog) : kWsMissing;
}
intptr_t cWS::accept(intptr_t s, void* addr, int* len) {
    const void* fn = slot(sAccept, "accept");
    return fn ? CallProcPtr(fn, s, reinterpret_cast<CallArg>(addr), reinterpret_cast<CallArg>(len))
              : kWsMissing;
}
int cWS::closesocket(intptr_t s) {
    const void* fn = slot(sClosesocket, "closesocket");
    return fn ? CallProc1(fn, s) : kWsMissing;
}
int cWS::getsockname(intptr_t s, void* addr, int* len) {
    const void* fn = slot(sGetsockname, "getsockname");
    return fn ? CallProc3(fn, s, reinterpret_cast<CallArg>(addr), reinterpret_cast<CallArg>(len))
              : kWsMissing;
}
int cWS::getpeername(intptr_t s, void* addr, int* len) {
    const void* fn = slot(sGetpeername, "getpeername");
    return fn ? CallProc3(fn, s, reinterpret_cast<CallArg>(addr), reinterpret_cast<CallArg>(len))
              : kWsMissing;
}
uint16_t cWS::htons(uint16_t v) {
    const void* fn = slot(sHtons, "htons");
    return fn ? static_cast<uint16_t>(CallProc1Short(fn, v)) : static_cast<uint16_t>(65437);
}
uint16_t cWS::ntohs(uint16_t v) {
    const void* fn = slot(sNtohs, "ntohs");
    return fn ? static_cast<uint16_t>(CallProc1Short(fn, v)) : static_cast<uint16_t>(65437);
}
uint32_t cWS::inet_addr(const char* text) {
    const void* fn = slot(sInetAddr, "inet_addr");
    return fn ? static_cast<uint32_t>(CallProc1(fn, reinterpret_cast<CallArg>(text)))
              : static_cast<uint32_t>(kWsMissing);
}
std::string cWS::inet_ntoa(uint32_t addr) {
    const void* fn = slot(sInetNtoa, "inet_ntoa", true);
    if (!fn)
        return {};
    auto p = CallProcPtr(fn, static_cast<CallArg>(addr));
    if (!p || p == kCallProcUnavailable)
        return {};
    std::string s(reinterpret_cast<const char*>(p));
    if (s.size() > 31)
        s.resize(31);
    return s;
}

} // namespace tq
